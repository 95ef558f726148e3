#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kadrum::test {

// A fresh directory under the system's temporary directory (TMPDIR), removed with everything in
// it at the end: links go as links, and directories a test made unwritable are opened first.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadrum-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory from " + pattern);
        }
        m_root = pattern;
    }
    ~TempDir() {
        reopen(m_root);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return m_root.string(); }
    std::string path(std::string_view relative) const { return (m_root / relative).string(); }
    std::string operator/(std::string_view relative) const { return path(relative); }

    // A file with its missing directories; by default a small one that no reader takes for a
    // photo. Gives its path.
    std::string write(std::string_view relative,
                      std::string_view content = "not a picture\n") const {
        const std::string file = makeParent(relative);
        std::ofstream(file, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return file;
    }
    std::string write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const {
        return write(relative,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    std::string directory(std::string_view relative) const {
        const std::string made = path(relative);
        std::filesystem::create_directories(made);
        return made;
    }

    // A symbolic link at `relative` to `target`, which need not exist.
    std::string link(const std::string& target, std::string_view relative) const {
        const std::string made = makeParent(relative);
        std::filesystem::create_symlink(target, made);
        return made;
    }

  private:
    std::string makeParent(std::string_view relative) const {
        const std::filesystem::path file = m_root / relative;
        std::filesystem::create_directories(file.parent_path());
        return file.string();
    }

    // Gives the owner full rights on every directory below `directory` (links not followed), so
    // that removing the tree cannot stop at one the test made read-only or unlistable.
    static void reopen(const std::filesystem::path& directory) {
        std::error_code ignored;
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::error_code error;
        for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                reopen(it->path());
            }
        }
    }

    std::filesystem::path m_root;
};

}  // namespace kadrum::test
