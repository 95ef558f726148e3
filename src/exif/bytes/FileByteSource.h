#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "exif/bytes/ByteSource.h"

namespace kadrum {

// A regular file opened read-only and read on demand at any offset; nothing is mapped, so a
// file that shrinks under the reader only gives shorter reads. Anything that is not a regular
// file (a directory, a pipe, a device) is refused at opening, so that a read never blocks.
class FileByteSource final : public ByteSource {
  public:
    // Throws kadrum::Exception (MessageCode::FileNotOpened, FileNotRegular) when it cannot be
    // opened, and from readAt MessageCode::ReadFailed.
    explicit FileByteSource(const std::string& path);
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
