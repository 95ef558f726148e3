/*
 * Opens a regular file read-only and reads it in one of two ways: in order, or as a whole mapping.
 * readByte and read share one 4096-byte buffer, and read hands out any bytes readByte has buffered
 * before it reads the file again, so the two can be mixed without losing order. rewind empties
 * that buffer along with moving the file offset. mapWhole ignores the read position and returns a
 * block that keeps the mapping alive by itself.
 */
#include "exif/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace kadrum {

namespace {

// Builds the error text from the action, the quoted path and the system's text for the error
// number.
std::string failureText(const char* what, const std::string& path, int error) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

// A read-only mapping, unmapped with its last user.
class FileMapping {
  public:
    // Owns one mapping; it cannot be copied, so munmap runs exactly once, when the last shared
    // owner goes.
    FileMapping(void* address, std::size_t length) noexcept
        : m_address(address), m_length(length) {}
    ~FileMapping() { ::munmap(m_address, m_length); }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    std::span<const std::uint8_t> bytes() const noexcept {
        return {static_cast<const std::uint8_t*>(m_address), m_length};
    }

  private:
    void* m_address;
    std::size_t m_length;
};

}  // namespace

// Each failure after a successful open closes the descriptor before throwing, because the
// destructor does not run for a constructor that throws.
ReadOnlyFile::ReadOnlyFile(const std::string& path) : m_path(path) {
    // O_NONBLOCK keeps opening a pipe from waiting for a writer; regular files ignore it.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        throw FileError(failureText("Cannot open", path, errno));
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        // errno is saved first, because close may overwrite it.
        const int error = errno;
        ::close(m_fd);
        throw FileError(failureText("Cannot open", path, error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw FileError("Cannot open \"" + path + "\": not a regular file");
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(m_fd);
}

// Goes on until the span is full or the file ends. A read cut short by a signal (EINTR) is
// retried, so a short count means only the end of the file.
std::size_t ReadOnlyFile::readFromFile(std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::read(m_fd, into.subspan(done).data(), into.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError(failureText("Cannot read", m_path, errno));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t ReadOnlyFile::read(std::span<std::uint8_t> into) {
    // Bytes that readByte buffered but did not hand out come first; the rest of the span is read
    // from the file behind them.
    const std::size_t buffered = std::min(into.size(), m_bufferEnd - m_bufferPos);
    std::copy_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_bufferPos), buffered,
                into.begin());
    m_bufferPos += buffered;
    return buffered + readFromFile(into.subspan(buffered));
}

ByteBlock ReadOnlyFile::mapWhole() const {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        throw FileError(failureText("Cannot read", m_path, errno));
    }
    // An empty file gives an empty block, because mmap refuses a length of 0.
    if (info.st_size <= 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(info.st_size);
    void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, m_fd, 0);
    if (address == MAP_FAILED) {
        throw FileError(failureText("Cannot map", m_path, errno));
    }
    std::shared_ptr<const FileMapping> mapping;
    // If the owner cannot be allocated, the mapping is unmapped here, since no FileMapping exists
    // to unmap it.
    try {
        mapping = std::make_shared<const FileMapping>(address, length);
    } catch (const std::bad_alloc&) {
        ::munmap(address, length);
        throw;
    }
    // The span is taken before the owner is moved into the block.
    const std::span<const std::uint8_t> bytes = mapping->bytes();
    return ByteBlock(std::move(mapping), bytes);
}

void ReadOnlyFile::rewind() {
    // lseek returns the new offset, so any result other than 0 is a failure.
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        throw FileError(failureText("Cannot read", m_path, errno));
    }
    m_bufferPos = 0;
    m_bufferEnd = 0;
}

std::optional<std::uint8_t> ReadOnlyFile::readByte() {
    // Refills the whole buffer only when it is used up; an empty refill means the end of the file.
    if (m_bufferPos == m_bufferEnd) {
        m_bufferPos = 0;
        m_bufferEnd = readFromFile(m_buffer);
        if (m_bufferEnd == 0) {
            return std::nullopt;
        }
    }
    return m_buffer[m_bufferPos++];
}

}  // namespace kadrum
