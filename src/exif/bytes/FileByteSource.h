#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "exif/bytes/ByteSource.h"

namespace kadrum {

// A file that cannot be opened or read.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A regular file opened read-only and read on demand at any offset; nothing is mapped, so a
// file that shrinks under the reader only gives shorter reads. Anything that is not a regular
// file (a directory, a pipe, a device) is refused at opening, so that a read never blocks.
class FileByteSource final : public ByteSource {
  public:
    explicit FileByteSource(const std::string& path);  // FileError when it cannot be opened
    ~FileByteSource() override;

    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::uint64_t size() const noexcept override { return m_size; }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override;

  private:
    int m_fd = -1;
    std::string m_path;
    std::uint64_t m_size = 0;
};

}  // namespace kadrum
