#include "renamer/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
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
    // The data is on the disk before the copy gets its name.
    if (::fdatasync(target.get()) != 0) {
        return errno;
    }
    return target.close();
}

constexpr std::string_view leftoverPrefix = ".kadrum-copy-";
constexpr std::size_t leftoverLetters = 6;

// A free temporary name in `directory`, created exclusively; -1 with errno on failure.
int CreateTemporary(const std::string& directory, std::string& path) {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(leftoverPrefix);
        for (std::size_t i = 0; i < leftoverLetters; ++i) {
            name += letters[pick(random)];
        }
        path = (directory.empty() ? std::string(".") : directory) + '/' + name;
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Gives the finished temporary copy the target name without ever replacing one: 0, or the
// errno; ENOTSUP when this file system offers no way to do so.
int PutInPlace(const std::string& temporary, const std::string& target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return errno;
    }
    // No exclusive rename here: a link fails on an existing name just as well.
    if (::link(temporary.c_str(), target.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (errno == EPERM || errno == ENOTSUP || errno == ENOSYS) {
        return ENOTSUP;
    }
    return errno;
}

// The source's content written straight to an exclusively created target.
void CopyUnderTargetName(int input, const struct stat& sourceStat, const std::string& target) {
    // O_EXCL: an existing name, a dangling link included, is never opened for writing.
    FileDescriptor output(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!output.valid()) {
        RaiseOsError(errno);
    }
    if (const int error = FillTarget(input, sourceStat, output); error != 0) {
        // This call created the file, so removing it takes nothing that was there before.
        ::unlink(target.c_str());
        RaiseOsError(error);
    }
}

}  // namespace

bool EntryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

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
    // An existing name is refused before anything is written.
    if (EntryExists(target)) {
        RaiseOsError(EEXIST);
    }
    std::string temporary;
    FileDescriptor output(CreateTemporary(DirectoryPart(target), temporary));
    if (!output.valid()) {
        RaiseOsError(errno);
    }
    if (const int error = FillTarget(input.get(), sourceStat, output); error != 0) {
        ::unlink(temporary.c_str());
        RaiseOsError(error);
    }
    const int placed = PutInPlace(temporary, target);
    if (placed == ENOTSUP) {
        ::unlink(temporary.c_str());
        if (::lseek(input.get(), 0, SEEK_SET) != 0) {
            RaiseOsError(errno);
        }
        CopyUnderTargetName(input.get(), sourceStat, target);
    } else if (placed != 0) {
        ::unlink(temporary.c_str());
        RaiseOsError(placed);
    }
}

bool IsLeftoverCopyName(std::string_view name) {
    if (name.size() != leftoverPrefix.size() + leftoverLetters ||
        !name.starts_with(leftoverPrefix)) {
        return false;
    }
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(leftoverPrefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

void RemoveLeftoverCopies(const std::string& directory) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        struct stat status {};
        const std::string path = entry.path().string();
        if (IsLeftoverCopyName(entry.path().filename().string()) &&
            ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            ::unlink(path.c_str());
        }
    }
}

void SyncFileSystemOf(const std::string& path) {
    const FileDescriptor directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) {
        RaiseOsError(errno);
    }
    if (::syncfs(directory.get()) != 0) {
        RaiseOsError(errno);
    }
}

}  // namespace kadrum
