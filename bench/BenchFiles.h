#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kadrum::bench {

// A fresh directory under TMPDIR (else the system's temporary directory), removed with all it
// holds when it goes.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string pathOf(const std::string& name) const { return m_path + '/' + name; }

  private:
    std::string m_path;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The photos to read: every regular file of the directory that KADRUM_BENCH_SET names, by name;
// without it, `fallbackCount` synthetic photos written into `scratch`.
std::vector<std::string> BenchPhotoPaths(const ScratchDir& scratch, int fallbackCount);

// `count` distinct paths in `scratch`, each a hard link to the next of `photos` in turn (a copy
// where the file system refuses the link).
std::vector<std::string> LinkedPaths(const std::vector<std::string>& photos,
                                     const ScratchDir& scratch, int count);

}  // namespace kadrum::bench
