#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "RunFiles.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"
#include "renamer/ClearDirectory.h"

namespace kadrum::test {

// What the clearing tests need around the Trash: a home and a data home in scratch, the info
// files read back, a restore done by the info files alone.

inline ClearEnvironment EnvironmentOf(const ScratchHome& home) {
    return {home.Home(), home.DataHome(), ::getuid()};
}

// The value of `key` in an info file's text; empty when it has none.
inline std::string InfoValue(const std::string& info, const std::string& key) {
    const std::size_t start = info.find("\n" + key + "=");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t value = start + key.size() + 2;
    return info.substr(value, info.find('\n', value) - value);
}

// A percent-encoded path turned back into its bytes.
inline std::string DecodePercent(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// Puts every entry of the Trash at `trash` back where its info file says, as a file manager
// would: a relative Path lies below `top`; nothing is replaced. Gives how many came back.
inline int RestoreFromTrash(const std::string& trash, const std::string& top = {}) {
    int restored = 0;
    for (const auto& info : std::filesystem::directory_iterator(trash + "/info")) {
        const std::string name = info.path().stem().string();  // without ".trashinfo"
        std::string path = DecodePercent(InfoValue(ReadFile(info.path().string()), "Path"));
        if (!path.starts_with('/')) {
            path = top + "/" + path;
        }
        if (::renameat2(AT_FDCWD, (trash + "/files/" + name).c_str(), AT_FDCWD, path.c_str(),
                        RENAME_NOREPLACE) == 0) {
            std::filesystem::remove(info.path());
            ++restored;
        }
    }
    return restored;
}

// Every entry below `directory` with what it holds: a file's bytes, a link's target, the type
// of anything else, and the permission bits; links not followed.
inline std::map<std::string, std::string> Snapshot(const std::string& directory) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (fs::recursive_directory_iterator it(directory), end; it != end; ++it) {
        const std::string name = fs::relative(it->path(), directory).string();
        struct stat status {};
        ::lstat(it->path().c_str(), &status);
        std::string what = std::to_string(status.st_mode) + " ";
        if (S_ISREG(status.st_mode)) {
            what += "file " + ReadFile(it->path().string());
        } else if (S_ISLNK(status.st_mode)) {
            what += "link " + fs::read_symlink(it->path()).string();
        }
        entries[name] = what;
    }
    return entries;
}

}  // namespace kadrum::test
