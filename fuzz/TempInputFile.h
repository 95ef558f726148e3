#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kadrum::fuzz {

// One file in a directory of its own under the temporary directory, made once per process
// (so parallel fuzzers never share it) and rewritten for every input; removed at exit.
class TempInputFile {
  public:
    explicit TempInputFile(const std::string& fileName);
    ~TempInputFile();
    TempInputFile(const TempInputFile&) = delete;
    TempInputFile& operator=(const TempInputFile&) = delete;

    // Replaces the file's content; gives its path.
    const std::string& write(std::span<const std::uint8_t> bytes) const;

  private:
    std::string m_directory;
    std::string m_path;
};

}  // namespace kadrum::fuzz
