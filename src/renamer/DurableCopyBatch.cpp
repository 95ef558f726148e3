#include "renamer/DurableCopyBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include "renamer/FileOperations.h"
#include "base/OsError.h"

namespace kadrum {

namespace {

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
int WriteCopy(int source, const struct stat& sourceStat, int target) {
    if (const int error = CopyContent(source, target); error != 0) {
        return error;
    }
    if (::fchmod(target, sourceStat.st_mode & 07777) != 0) {
        return errno;
    }
    const std::array<timespec, 2> times{sourceStat.st_atim, sourceStat.st_mtim};
    if (::futimens(target, times.data()) != 0) {
        return errno;
    }
    return 0;
}

// A free temporary name in `directory`, created exclusively; -1 with errno on failure.
int CreateTemporary(const std::string& directory, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = (directory.empty() ? std::string(".") : directory) + '/' + NewTemporaryCopyName();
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

// Where neither an exclusive rename nor a link is offered: the durable temporary copy written
// again straight to an exclusively created target, and its data put on the disk; 0 or the errno.
int CopyUnderTargetName(const std::string& temporary, const struct stat& sourceStat,
                        const std::string& target) {
    const FileDescriptor input(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input.valid()) {
        return errno;
    }
    // O_EXCL: an existing name, a dangling link included, is never opened for writing.
    FileDescriptor output(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!output.valid()) {
        return errno;
    }
    int error = WriteCopy(input.get(), sourceStat, output.get());
    if (error == 0 && ::fdatasync(output.get()) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = output.close();
    }
    if (error != 0) {
        // This call created the file, so removing it takes nothing that was there before.
        ::unlink(target.c_str());
    }
    return error;
}

}  // namespace

DurableCopyBatch::DurableCopyBatch(DurableCopyBatch&& other) noexcept
    : m_limits(other.m_limits),
      m_pending(std::exchange(other.m_pending, {})),
      m_bytes(std::exchange(other.m_bytes, 0)) {}

DurableCopyBatch& DurableCopyBatch::operator=(DurableCopyBatch&& other) noexcept {
    if (this != &other) {
        RemoveFrom(0);
        m_limits = other.m_limits;
        m_pending = std::exchange(other.m_pending, {});
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

DurableCopyBatch::~DurableCopyBatch() {
    RemoveFrom(0);
}

void DurableCopyBatch::Add(const std::string& source, const std::string& target) {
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
    // An existing name is refused before anything is written, as is one this batch will give.
    if (EntryExists(target) ||
        std::any_of(m_pending.begin(), m_pending.end(),
                    [&target](const PendingCopy& copy) { return copy.target == target; })) {
        RaiseOsError(EEXIST);
    }
    PendingCopy copy{.temporary = {},
                     .target = target,
                     .output = FileDescriptor(),
                     .source = sourceStat,
                     .device = 0};
    copy.output = FileDescriptor(CreateTemporary(DirectoryPart(target), copy.temporary));
    if (!copy.output.valid()) {
        RaiseOsError(errno);
    }
    struct stat outputStat {};
    int error = WriteCopy(input.get(), sourceStat, copy.output.get());
    if (error == 0 && ::fstat(copy.output.get(), &outputStat) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(copy.temporary.c_str());
        RaiseOsError(error);
    }
    copy.device = outputStat.st_dev;
    // The disk starts on this copy while the next one is made. A failure here shows again when
    // the batch waits for the data.
    ::sync_file_range(copy.output.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    m_bytes += static_cast<std::uint64_t>(sourceStat.st_size);
    m_pending.push_back(std::move(copy));
}

bool DurableCopyBatch::Full() const {
    return m_pending.size() >= m_limits.files || m_bytes >= m_limits.bytes;
}

std::size_t DurableCopyBatch::MakeDurable(int& error) {
    if (m_pending.size() == 1) {
        // One file alone: its own flush touches nothing else on the file system.
        if (::fdatasync(m_pending.front().output.get()) != 0) {
            error = errno;
            return 0;
        }
        return 1;
    }
    // Waiting for each file's write-back tells that file's write errors; the copies before a
    // failing one still go in place.
    std::size_t durable = m_pending.size();
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        if (::sync_file_range(m_pending[i].output.get(), 0, 0,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            error = errno;
            durable = i;
            break;
        }
    }
    // One flush per file system puts the written data and its block maps on the disk.
    std::set<dev_t> flushed;
    for (std::size_t i = 0; i < durable; ++i) {
        if (flushed.insert(m_pending[i].device).second &&
            ::syncfs(m_pending[i].output.get()) != 0) {
            // Nothing in this batch is known to be on the disk.
            error = errno;
            return 0;
        }
    }
    return durable;
}

void DurableCopyBatch::PlaceAll() {
    int durabilityError = 0;
    const std::size_t durable = MakeDurable(durabilityError);
    int error = 0;
    std::size_t placed = 0;
    // Only a copy whose data is on the disk gets its name.
    while (error == 0 && placed < durable) {
        PendingCopy& copy = m_pending[placed];
        error = copy.output.close();
        if (error == 0) {
            error = PutInPlace(copy.temporary, copy.target);
        }
        if (error == ENOTSUP) {
            error = CopyUnderTargetName(copy.temporary, copy.source, copy.target);
            if (error == 0) {
                ::unlink(copy.temporary.c_str());
            }
        }
        if (error == 0) {
            ++placed;
        }
    }
    RemoveFrom(placed);
    m_bytes = 0;
    // The failure of the earliest copy: a name refused comes before the data of a later copy.
    if (error == 0) {
        error = durabilityError;
    }
    if (error != 0) {
        RaiseOsError(error);
    }
}

void DurableCopyBatch::RemoveFrom(std::size_t first) {
    for (std::size_t i = first; i < m_pending.size(); ++i) {
        ::unlink(m_pending[i].temporary.c_str());
    }
    m_pending.clear();
}

}  // namespace kadrum
