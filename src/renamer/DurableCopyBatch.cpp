#include "renamer/DurableCopyBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <utility>

#include "base/Exception.h"
#include "base/OsError.h"
#include "photolist/PathText.h"
#include "renamer/FileOperations.h"
#include "renamer/TemporaryCopies.h"

namespace kadrum {

namespace {

// The read and write steps, where the kernel cannot copy between the two files, use at most
// this much memory.
constexpr std::size_t bufferBytes = std::size_t{1} << 20;

int RenameNoReplace(const PlacementCalls& calls, const std::string& from, const std::string& to) {
    if (calls.renameNoReplace) {
        return calls.renameNoReplace(from, to);
    }
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0
                                                                                            : errno;
}

int Link(const PlacementCalls& calls, const std::string& existing, const std::string& name) {
    if (calls.link) {
        return calls.link(existing, name);
    }
    return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno;
}

// Permission bits and times are kept where the file system allows: some FUSE file systems
// refuse them, and the copy's data matters more than either.
void KeepModeAndTimes(const PlacementCalls& calls, int fd, const struct stat& source) {
    const mode_t mode = source.st_mode & 07777;
    if (calls.setMode) {
        calls.setMode(fd, mode);
    } else {
        ::fchmod(fd, mode);
    }
    if (calls.setTimes) {
        calls.setTimes(fd, source.st_atim, source.st_mtim);
    } else {
        const std::array<timespec, 2> times{source.st_atim, source.st_mtim};
        ::futimens(fd, times.data());
    }
}

// How a copy of the content ended; `error` is 0 unless a call failed.
struct ContentCopy {
    int error = 0;
    bool stopped = false;
    std::uint64_t copied = 0;
};

// One step of at most `limit` bytes from `from` to `to`: the bytes copied (0 at the end of the
// source), or -1 with errno. `kernelCopy` turns false where the kernel cannot copy.
ssize_t CopyStep(int from, int to, std::size_t limit, bool& kernelCopy, std::vector<char>& buffer) {
    while (kernelCopy) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, limit, 0);
        if (copied >= 0) {
            return copied;
        }
        if (errno == EINTR) {
            continue;
        }
        // Not offered between these files: the file offsets are where the copy stopped.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            kernelCopy = false;
            break;
        }
        return -1;
    }
    buffer.resize(bufferBytes);
    ssize_t got = 0;
    do {
        got = ::read(from, buffer.data(), std::min(limit, buffer.size()));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        return got;
    }
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        done += put;
    }
    return got;
}

// Copies the source, `size` bytes long when it was opened, in steps. It reads at most one byte
// past that size, enough to see that the source grew without copying all it grew by.
ContentCopy CopyContent(int from, int to, std::uint64_t size, const PlacementCalls& calls,
                        const std::function<bool()>& stopRequested) {
    ContentCopy result;
    bool kernelCopy = true;
    std::vector<char> buffer;
    const std::uint64_t step = std::max<std::uint64_t>(calls.stepBytes, 1);
    for (;;) {
        if (result.copied < size && stopRequested && stopRequested()) {
            result.stopped = true;
            return result;
        }
        const std::uint64_t wanted =
            std::min(step, result.copied <= size ? size - result.copied + 1 : 1);
        const ssize_t copied =
            CopyStep(from, to, static_cast<std::size_t>(wanted), kernelCopy, buffer);
        if (copied < 0) {
            result.error = errno;
            return result;
        }
        result.copied += static_cast<std::uint64_t>(copied);
        if (copied == 0 || result.copied > size) {
            return result;
        }
        if (calls.afterStep) {
            calls.afterStep(result.copied);
        }
    }
}

// The source is as it was when it was opened: the same size, all of it copied, and no write
// since (the modification time, which any write moves).
bool SourceUnchanged(int source, const struct stat& opened, std::uint64_t copied) {
    struct stat now {};
    return ::fstat(source, &now) == 0 && now.st_size == opened.st_size &&
           now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec &&
           copied == static_cast<std::uint64_t>(opened.st_size);
}

}  // namespace

DurableCopyBatch::DurableCopyBatch(Limits limits, TemporaryCopies* temporaries,
                                   PlacementCalls calls)
    : m_limits(limits), m_temporaries(temporaries), m_calls(std::move(calls)) {}

DurableCopyBatch::DurableCopyBatch(DurableCopyBatch&& other) noexcept
    : m_limits(other.m_limits),
      m_temporaries(other.m_temporaries),
      m_calls(std::move(other.m_calls)),
      m_pending(std::exchange(other.m_pending, {})),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_placed(std::exchange(other.m_placed, 0)) {}

DurableCopyBatch& DurableCopyBatch::operator=(DurableCopyBatch&& other) noexcept {
    if (this != &other) {
        RemoveFrom(0);
        m_limits = other.m_limits;
        m_temporaries = other.m_temporaries;
        m_calls = std::move(other.m_calls);
        m_pending = std::exchange(other.m_pending, {});
        m_bytes = std::exchange(other.m_bytes, 0);
        m_placed = std::exchange(other.m_placed, 0);
    }
    return *this;
}

DurableCopyBatch::~DurableCopyBatch() {
    RemoveFrom(0);
}

DurableCopyBatch::AddResult DurableCopyBatch::Add(const std::string& source,
                                                  const std::string& target,
                                                  const std::function<bool()>& stopRequested) {
    // O_NONBLOCK: a source swapped for a pipe meanwhile must not block the run at opening.
    const FileDescriptor input(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!input.valid()) {
        RaiseFileError(MessageCode::ReadFailed, {source}, errno);
    }
    struct stat sourceStat {};
    if (::fstat(input.get(), &sourceStat) != 0) {
        RaiseFileError(MessageCode::ReadFailed, {source}, errno);
    }
    if (S_ISDIR(sourceStat.st_mode)) {
        RaiseFileError(MessageCode::ReadFailed, {source}, EISDIR);
    }
    // A pipe or a device has no end to copy up to.
    if (!S_ISREG(sourceStat.st_mode)) {
        throw Exception(MessageCode::SourceNotRegular, {source});
    }
    // An existing name is refused before anything is written, as is one this batch will give.
    if (EntryExists(target) ||
        std::any_of(m_pending.begin(), m_pending.end(),
                    [&target](const PendingCopy& copy) { return copy.target == target; })) {
        RaiseFileError(MessageCode::CopyFailed, {source, target}, EEXIST);
    }
    const std::string directory = DirectoryPart(target);
    PendingCopy copy{.source = source,
                     .temporary = {},
                     .target = target,
                     .output = FileDescriptor(),
                     .device = 0};
    for (int attempt = 0; attempt < 100 && !copy.output.valid(); ++attempt) {
        copy.temporary =
            (directory.empty() ? std::string(".") : directory) + '/' + NewTemporaryCopyName();
        // Noted as it is made, so that an emergency removal never misses the file.
        copy.output = FileDescriptor(m_temporaries != nullptr
                                         ? m_temporaries->Create(copy.temporary)
                                         : ::open(copy.temporary.c_str(),
                                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                                  S_IRUSR | S_IWUSR));
        if (!copy.output.valid()) {
            const int error = errno;
            if (error == ECANCELED) {
                return AddResult::stopped;
            }
            if (error != EEXIST || attempt == 99) {
                RaiseFileError(MessageCode::CopyFailed, {source, target}, error);
            }
        }
    }
    const std::uint64_t size = static_cast<std::uint64_t>(sourceStat.st_size);
    const ContentCopy content =
        CopyContent(input.get(), copy.output.get(), size, m_calls, stopRequested);
    struct stat outputStat {};
    int error = content.error;
    if (error == 0 && !content.stopped && ::fstat(copy.output.get(), &outputStat) != 0) {
        error = errno;
    }
    const bool changed =
        error == 0 && !content.stopped && !SourceUnchanged(input.get(), sourceStat, content.copied);
    if (error != 0 || content.stopped || changed) {
        copy.output = FileDescriptor();
        Remove(copy.temporary);
        if (error != 0) {
            RaiseFileError(MessageCode::CopyFailed, {source, target}, error);
        }
        if (changed) {
            throw Exception(MessageCode::SourceChanged, {source});
        }
        return AddResult::stopped;
    }
    KeepModeAndTimes(m_calls, copy.output.get(), sourceStat);
    copy.device = outputStat.st_dev;
    // The disk starts on this copy while the next one is made. A failure here shows again when
    // the batch waits for the data.
    ::sync_file_range(copy.output.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    m_bytes += size;
    m_pending.push_back(std::move(copy));
    return AddResult::added;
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

// Gives the finished temporary copy the target name without ever replacing one: 0 or the errno.
int DurableCopyBatch::PutInPlace(const std::string& temporary, const std::string& target) const {
    int error = RenameNoReplace(m_calls, temporary, target);
    if (error != EINVAL && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) {
        return error;
    }
    // No exclusive rename here: a link fails on an existing name just as well.
    error = Link(m_calls, temporary, target);
    if (error == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (error != EPERM && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) {
        return error;
    }
    // Neither (exFAT and other FAT file systems through FUSE): a plain rename, after a look
    // that the name is free. The run holds the lock of the target directory, so no run of ours
    // takes the name meanwhile, and a crash leaves either the whole temporary copy or the whole
    // copy under its name. Only another program that creates the very name in the instant
    // between the look and the rename would lose its file to the copy.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno;
    }
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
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
        if (error == 0) {
            if (m_temporaries != nullptr) {
                m_temporaries->Forget(copy.temporary);
            }
            ++placed;
            ++m_placed;
        }
    }
    // The failure of the earliest copy: a name refused comes before the data of a later copy.
    const std::size_t failing = placed;
    if (error == 0) {
        error = durabilityError;
    }
    std::string failedSource;
    std::string failedTarget;
    if (error != 0 && failing < m_pending.size()) {
        failedSource = m_pending[failing].source;
        failedTarget = m_pending[failing].target;
    }
    RemoveFrom(placed);
    m_bytes = 0;
    if (error != 0) {
        RaiseFileError(MessageCode::CopyFailed, {failedSource, failedTarget}, error);
    }
}

void DurableCopyBatch::Remove(const std::string& temporary) const {
    ::unlink(temporary.c_str());
    if (m_temporaries != nullptr) {
        m_temporaries->Forget(temporary);
    }
}

void DurableCopyBatch::RemoveFrom(std::size_t first) {
    for (std::size_t i = first; i < m_pending.size(); ++i) {
        m_pending[i].output = FileDescriptor();
        Remove(m_pending[i].temporary);
    }
    m_pending.clear();
}

}  // namespace kadrum
