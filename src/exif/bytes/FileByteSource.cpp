/*
 * Opens a path with POSIX calls and refuses anything that is not a regular file. The size is
 * recorded once, at opening. Reads use pread, so they move no shared file offset; the descriptor
 * is closed in the destructor.
 */
#include "exif/bytes/FileByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/OsError.h"

namespace kadrum {

FileByteSource::FileByteSource(const std::string& path) : m_path(path) {
    // O_NONBLOCK keeps opening a pipe from waiting for a writer; regular files ignore it.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        RaiseFileError(MessageCode::FileNotOpened, {path}, errno);
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(m_fd);
        RaiseFileError(MessageCode::FileNotOpened, {path}, error);
    }
    // The descriptor is closed here by hand, since the destructor does not run when the
    // constructor throws.
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw Exception(MessageCode::FileNotRegular, {path});
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
}

FileByteSource::~FileByteSource() {
    ::close(m_fd);
}

std::size_t FileByteSource::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    // pread may return fewer bytes than asked, so the loop goes on until into is full, the file
    // ends (got is 0), or the offset passes what off_t can hold.
    while (done < into.size()) {
        const std::uint64_t at = offset + done;
        if (at > static_cast<std::uint64_t>(INT64_MAX)) {
            break;  // no file reaches so far
        }
        const ssize_t got =
            ::pread(m_fd, into.subspan(done).data(), into.size() - done, static_cast<off_t>(at));
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            RaiseFileError(MessageCode::ReadFailed, {m_path}, errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace kadrum
