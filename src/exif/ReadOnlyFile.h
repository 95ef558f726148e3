#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "exif/ByteBlock.h"

namespace kadrum {

// A file that cannot be opened or read.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A regular file opened read-only, read front to back. Anything that is not a regular file
// (a directory, a pipe, a device) is refused at opening, so that a read never blocks.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::string& path);  // FileError when it cannot be opened
    ~ReadOnlyFile();

    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Fills `into` from the current position; gives the number of bytes read, fewer than asked
    // only at the end of the file. FileError on a read error.
    std::size_t read(std::span<std::uint8_t> into);

    // Back to the first byte.
    void rewind();

    // The next byte, or none at the end of the file.
    std::optional<std::uint8_t> readByte();

    // The whole file as a read-only mapping: only the pages that are read are loaded, and the
    // mapping outlives the file object. Empty for an empty file; FileError when it cannot be
    // mapped. The file must not shrink while the block is read.
    ByteBlock mapWhole() const;

  private:
    std::size_t readFromFile(std::span<std::uint8_t> into);

    int m_fd = -1;
    std::string m_path;
    // Only the bytes from m_bufferPos to m_bufferEnd are ever read, so it starts unfilled.
    std::array<std::uint8_t, 4096> m_buffer;
    std::size_t m_bufferPos = 0;
    std::size_t m_bufferEnd = 0;
};

}  // namespace kadrum
