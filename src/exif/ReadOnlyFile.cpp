#include "exif/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kadrum {

namespace {

std::string failureText(const char* what, const std::string& path, int error) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : m_path(path) {
    // O_NONBLOCK keeps opening a pipe from waiting for a writer; regular files ignore it.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        throw FileError(failureText("Cannot open", path, errno));
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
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
    const std::size_t buffered = std::min(into.size(), m_bufferEnd - m_bufferPos);
    std::copy_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_bufferPos), buffered,
                into.begin());
    m_bufferPos += buffered;
    return buffered + readFromFile(into.subspan(buffered));
}

std::optional<std::uint8_t> ReadOnlyFile::readByte() {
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
