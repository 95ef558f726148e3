#include "renamer/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "renamer/OsError.h"

namespace kadrum {

namespace {

// Owns one file descriptor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and tells the error, which a write-back file system may report only here.
    int close() {
        const int result = ::close(std::exchange(m_fd, -1));
        return result == 0 ? 0 : errno;
    }

  private:
    int m_fd;
};

// Copies what is left of `from` into `to`; 0 or the errno of the failing call.
int CopyContent(int from, int to) {
    constexpr std::size_t chunk = std::size_t{1} << 30;
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, chunk, 0);
            if (copied > 0) {
                continue;
            }
            if (copied == 0) {
                return 0;
            }
            if (errno == EINTR) {
                continue;
            }
            // Not offered between these files: the file offsets are where the copy stopped.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
                kernelCopy = false;
                continue;
            }
            return errno;
        }
        std::array<char, 65536> buffer{};
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            done += put;
        }
    }
}

// Content, permission bits and times of the open source into the freshly created target.
int FillTarget(int source, const struct stat& sourceStat, FileDescriptor& target) {
    if (const int error = CopyContent(source, target.get()); error != 0) {
        return error;
    }
    if (::fchmod(target.get(), sourceStat.st_mode & 07777) != 0) {
        return errno;
    }
    const std::array<timespec, 2> times{sourceStat.st_atim, sourceStat.st_mtim};
    if (::futimens(target.get(), times.data()) != 0) {
        return errno;
    }
    return target.close();
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void ForceDirectories(const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path), ignored);
}

std::string DirectoryPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void CopyFileExclusive(const std::string& source, const std::string& target) {
    // O_NONBLOCK: a source swapped for a pipe meanwhile must not block the run at opening.
    const FileDescriptor input(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!input.valid()) {
        RaiseOsError(errno);
    }
    struct stat sourceStat {};
    if (::fstat(input.get(), &sourceStat) != 0) {
        RaiseOsError(errno);
    }
    if (S_ISDIR(sourceStat.st_mode)) {
        RaiseOsError(EISDIR);
    }
    // A pipe or a device has no end to copy up to.
    if (!S_ISREG(sourceStat.st_mode)) {
        RaiseOsError(EOPNOTSUPP);
    }
    // O_EXCL: an existing name, a dangling link included, is never opened for writing.
    FileDescriptor output(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!output.valid()) {
        RaiseOsError(errno);
    }
    if (const int error = FillTarget(input.get(), sourceStat, output); error != 0) {
        // This call created the file, so removing it takes nothing that was there before.
        ::unlink(target.c_str());
        RaiseOsError(error);
    }
}

}  // namespace kadrum
