#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kadrum::test {

// Files of the copy runs under test: their content, their times, the tree they end up in.

inline void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void SetModificationTime(const std::string& path, std::time_t seconds) {
    const std::array<timespec, 2> times{timespec{seconds, 0}, timespec{seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times.data(), 0);
}

inline std::time_t ModificationTime(const std::string& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mtim.tv_sec;
}

// Every entry below `directory`, relative, with "/" after directories; links not followed.
inline std::set<std::string> Tree(const std::string& directory) {
    std::set<std::string> entries;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(directory, error), end; it != end;
         it.increment(error)) {
        std::string name = std::filesystem::relative(it->path(), directory).string();
        if (it->is_directory() && !it->is_symlink()) {
            name += '/';
        }
        entries.insert(name);
    }
    return entries;
}

}  // namespace kadrum::test
