#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kadrum::testing {

// A directory tree made for one test under the system's temporary directory, removed with it.
class TempTree {
  public:
    TempTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kadrum-add-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
    }
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);  // does not follow links
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return m_root; }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }

    // A small text file; its time is now, which every photo time accepts.
    std::string File(const std::string& relative) const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "not a picture\n";
        return path;
    }
    std::string Directory(const std::string& relative) const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(path);
        return path;
    }
    std::string Link(const std::string& target, const std::string& relative) const {
        const std::string path = Path(relative);
        std::filesystem::create_symlink(target, path);
        return path;
    }

  private:
    std::string m_root;
};

}  // namespace kadrum::testing
