#include "exif/bytes/FileByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kadrum {

namespace {

std::string failureText(const char* what, const std::string& path, int error) {
    return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace

FileByteSource::FileByteSource(const std::string& path) : m_path(path) {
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
    m_size = static_cast<std::uint64_t>(info.st_size);
}

FileByteSource::~FileByteSource() {
    ::close(m_fd);
}

std::size_t FileByteSource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        if (at > static_cast<std::uint64_t>(INT64_MAX)) {
            break;  // no file reaches so far
        }
        const ssize_t got =
            ::pread(m_fd, into.subspan(done).data(), into.size() - done, static_cast<off_t>(at));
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

}  // namespace kadrum
