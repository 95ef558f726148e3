#include "renamer/DurableCopyBatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <set>
#include <span>
#include <utility>

#include "base/Exception.h"
#include "base/OsError.h"
#include "photolist/PathText.h"
#include "renamer/FileOperations.h"
#include "renamer/TemporaryCopies.h"
#include "renamer/Xxh64Hasher.h"

namespace kadrum {

namespace {

// How much of the next copy the disk reads ahead while one copy is read back.
constexpr off_t readAheadBytes = off_t{64} << 20;

// The copy's data is on the disk, so its pages are clean and may go: a reading then comes from
// the disk, where the file system honours the advice.
void DropPages(int fd) {
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// Asks the disk to start reading the beginning of the copy back.
void StartReadingBack(int fd) {
    ::posix_fadvise(fd, 0, readAheadBytes, POSIX_FADV_WILLNEED);
}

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

// How a copy of the content ended; `error` is 0 unless a call failed: the read of the source
// when `readFailed`, else the write of the copy at `failedOutput`.
struct ContentCopy {
    int error = 0;
    bool readFailed = false;
    std::size_t failedOutput = 0;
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
                        const std::function<bool()>& stopRequested, CopyCounters* counters) {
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
        if (counters != nullptr) {
            counters->copied += static_cast<std::uint64_t>(copied);
        }
        if (copied == 0 || result.copied > size) {
            return result;
        }
        if (calls.afterStep) {
            calls.afterStep(result.copied);
        }
    }
}

ssize_t ReadSource(const PlacementCalls& calls, int fd, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got =
            calls.readSource ? calls.readSource(fd, buffer, size) : ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

ssize_t ReadBackAt(const PlacementCalls& calls, int fd, void* buffer, std::size_t size,
                   off_t offset) {
    for (;;) {
        const ssize_t got = calls.readBack ? calls.readBack(fd, buffer, size, offset)
                                           : ::pread(fd, buffer, size, offset);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return 0;
}

// Copies the source through memory to every one of `to`, hashing it on the way when a hasher is
// given; reads as CopyContent does, each step at most the buffer's size.
ContentCopy CopyThroughMemory(int from, const std::vector<int>& to, std::uint64_t size,
                              const PlacementCalls& calls,
                              const std::function<bool()>& stopRequested, Xxh64Hasher* hasher,
                              CopyCounters* counters, std::vector<std::byte>& buffer) {
    ContentCopy result;
    const std::uint64_t step =
        std::min<std::uint64_t>(buffer.size(), std::max<std::size_t>(calls.stepBytes, 1));
    for (;;) {
        if (result.copied < size && stopRequested && stopRequested()) {
            result.stopped = true;
            return result;
        }
        const std::uint64_t wanted =
            std::min(step, result.copied <= size ? size - result.copied + 1 : 1);
        const ssize_t got =
            ReadSource(calls, from, buffer.data(), static_cast<std::size_t>(wanted));
        if (got < 0) {
            result.error = errno;
            result.readFailed = true;
            return result;
        }
        if (got == 0) {
            return result;
        }
        const std::span<const std::byte> bytes(buffer.data(), static_cast<std::size_t>(got));
        if (hasher != nullptr) {
            hasher->Update(bytes);
        }
        for (std::size_t output = 0; output < to.size(); ++output) {
            if (const int error = WriteAll(to[output], bytes); error != 0) {
                result.error = error;
                result.failedOutput = output;
                return result;
            }
        }
        result.copied += bytes.size();
        if (counters != nullptr) {
            counters->copied += bytes.size();
        }
        if (result.copied > size) {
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

// The file at the source's path is the one copied, as it was then.
bool SameSource(const struct stat& now, const struct stat& opened) {
    return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
           now.st_size == opened.st_size && now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
}

}  // namespace

DurableCopyBatch::DurableCopyBatch(Limits limits, TemporaryCopies* temporaries,
                                   PlacementCalls calls, bool verify, CopyCounters* counters)
    : m_limits(limits),
      m_temporaries(temporaries),
      m_calls(std::move(calls)),
      m_verify(verify),
      m_counters(counters) {}

DurableCopyBatch::DurableCopyBatch(DurableCopyBatch&& other) noexcept
    : m_limits(other.m_limits),
      m_temporaries(other.m_temporaries),
      m_calls(std::move(other.m_calls)),
      m_verify(other.m_verify),
      m_counters(other.m_counters),
      m_pending(std::exchange(other.m_pending, {})),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_files(std::exchange(other.m_files, 0)),
      m_placed(std::exchange(other.m_placed, 0)),
      m_placedCopies(std::exchange(other.m_placedCopies, {})),
      m_buffer(std::exchange(other.m_buffer, {})) {}

DurableCopyBatch& DurableCopyBatch::operator=(DurableCopyBatch&& other) noexcept {
    if (this != &other) {
        RemoveFrom(0);
        m_limits = other.m_limits;
        m_temporaries = other.m_temporaries;
        m_calls = std::move(other.m_calls);
        m_verify = other.m_verify;
        m_counters = other.m_counters;
        m_pending = std::exchange(other.m_pending, {});
        m_bytes = std::exchange(other.m_bytes, 0);
        m_files = std::exchange(other.m_files, 0);
        m_placed = std::exchange(other.m_placed, 0);
        m_placedCopies = std::exchange(other.m_placedCopies, {});
        m_buffer = std::exchange(other.m_buffer, {});
    }
    return *this;
}

DurableCopyBatch::~DurableCopyBatch() {
    RemoveFrom(0);
}

std::vector<std::byte>& DurableCopyBatch::Buffer() {
    // Made once per batch: a fresh megabyte per file would cost its page faults every time.
    if (m_buffer.empty()) {
        m_buffer.resize(bufferBytes);
    }
    return m_buffer;
}

DurableCopyBatch::AddResult DurableCopyBatch::Add(const std::string& source,
                                                  const std::string& target,
                                                  const std::function<bool()>& stopRequested) {
    return Add(source, std::vector<std::string>{target}, stopRequested);
}

std::optional<DurableCopyBatch::Output> DurableCopyBatch::CreateOutput(
    const std::string& source, const std::string& target) const {
    const std::string directory = DirectoryPart(target);
    Output output{.temporary = {}, .target = target, .file = FileDescriptor(), .device = 0};
    for (int attempt = 0; attempt < 100 && !output.file.valid(); ++attempt) {
        output.temporary =
            (directory.empty() ? std::string(".") : directory) + '/' + NewTemporaryCopyName();
        // Noted as it is made, so that an emergency removal never misses the file.
        output.file =
            FileDescriptor(m_temporaries != nullptr
                               ? m_temporaries->Create(output.temporary)
                               : ::open(output.temporary.c_str(),
                                        O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!output.file.valid()) {
            const int error = errno;
            if (error == ECANCELED) {
                return std::nullopt;
            }
            if (error != EEXIST || attempt == 99) {
                RaiseFileError(MessageCode::CopyFailed, {source, target}, error);
            }
        }
    }
    return output;
}

DurableCopyBatch::AddResult DurableCopyBatch::Add(const std::string& source,
                                                  const std::vector<std::string>& targets,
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
    for (const std::string& target : targets) {
        if (EntryExists(target) ||
            std::any_of(m_pending.begin(), m_pending.end(), [&target](const PendingCopy& copy) {
                return std::any_of(
                    copy.outputs.begin(), copy.outputs.end(),
                    [&target](const Output& output) { return output.target == target; });
            })) {
            RaiseFileError(MessageCode::CopyFailed, {source, target}, EEXIST);
        }
    }
    PendingCopy copy{.source = source, .sourceStat = sourceStat, .outputs = {}, .xxh64 = {}};
    try {
        for (const std::string& target : targets) {
            std::optional<Output> output = CreateOutput(source, target);
            if (!output) {
                RemoveOutputs(copy.outputs);
                return AddResult::stopped;
            }
            copy.outputs.push_back(std::move(*output));
        }
    } catch (...) {
        RemoveOutputs(copy.outputs);
        throw;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(sourceStat.st_size);
    std::optional<Xxh64Hasher> hasher;
    if (m_verify) {
        hasher.emplace();
    }
    ContentCopy content;
    if (!hasher && copy.outputs.size() == 1 && !m_calls.readSource) {
        // The kernel copies between the files without passing the bytes through memory.
        content = CopyContent(input.get(), copy.outputs.front().file.get(), size, m_calls,
                              stopRequested, m_counters);
    } else {
        std::vector<int> outputs;
        for (const Output& output : copy.outputs) {
            outputs.push_back(output.file.get());
        }
        content = CopyThroughMemory(input.get(), outputs, size, m_calls, stopRequested,
                                    hasher ? &*hasher : nullptr, m_counters, Buffer());
    }
    int error = content.error;
    std::size_t failedOutput = content.failedOutput;
    for (std::size_t index = 0; error == 0 && !content.stopped && index < copy.outputs.size();
         ++index) {
        struct stat outputStat {};
        if (::fstat(copy.outputs[index].file.get(), &outputStat) != 0) {
            error = errno;
            failedOutput = index;
        }
        copy.outputs[index].device = outputStat.st_dev;
    }
    const bool changed =
        error == 0 && !content.stopped && !SourceUnchanged(input.get(), sourceStat, content.copied);
    if (error != 0 || content.stopped || changed) {
        RemoveOutputs(copy.outputs);
        if (error != 0 && content.readFailed) {
            RaiseFileError(MessageCode::ReadFailed, {source}, error);
        }
        if (error != 0) {
            RaiseFileError(MessageCode::CopyFailed, {source, targets.at(failedOutput)}, error);
        }
        if (changed) {
            throw Exception(MessageCode::SourceChanged, {source});
        }
        return AddResult::stopped;
    }
    for (const Output& output : copy.outputs) {
        KeepModeAndTimes(m_calls, output.file.get(), sourceStat);
        // The disk starts on this copy while the next one is made. A failure here shows again
        // when the batch waits for the data.
        ::sync_file_range(output.file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (hasher) {
        copy.xxh64 = hasher->Digest();
    }
    m_bytes += size * copy.outputs.size();
    m_files += copy.outputs.size();
    m_pending.push_back(std::move(copy));
    return AddResult::added;
}

bool DurableCopyBatch::Full() const {
    return m_files >= m_limits.files || m_bytes >= m_limits.bytes;
}

std::size_t DurableCopyBatch::MakeDurable(std::optional<MessageText>& failure) {
    if (m_pending.size() == 1 && m_pending.front().outputs.size() == 1) {
        // One file alone: its own flush touches nothing else on the file system.
        const PendingCopy& copy = m_pending.front();
        if (::fdatasync(copy.outputs.front().file.get()) != 0) {
            failure = FileFailure(MessageCode::CopyFailed,
                                  {copy.source, copy.outputs.front().target}, errno);
            return 0;
        }
        return 1;
    }
    // Waiting for each file's write-back tells that file's write errors; the copies before a
    // failing one still go in place.
    std::size_t durable = m_pending.size();
    for (std::size_t i = 0; i < m_pending.size() && !failure; ++i) {
        for (const Output& output : m_pending[i].outputs) {
            if (::sync_file_range(output.file.get(), 0, 0,
                                  SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                      SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
                failure = FileFailure(MessageCode::CopyFailed, {m_pending[i].source, output.target},
                                      errno);
                durable = i;
                break;
            }
        }
    }
    // One flush per file system puts the written data and its block maps on the disk.
    std::set<dev_t> flushed;
    for (std::size_t i = 0; i < durable; ++i) {
        for (const Output& output : m_pending[i].outputs) {
            if (flushed.insert(output.device).second && ::syncfs(output.file.get()) != 0) {
                // Nothing in this batch is known to be on the disk.
                failure = FileFailure(MessageCode::CopyFailed, {m_pending[i].source, output.target},
                                      errno);
                return 0;
            }
        }
    }
    return durable;
}

std::optional<std::uint64_t> DurableCopyBatch::ReadBack(const Output& output, int& error,
                                                        const std::function<void()>& betweenSteps) {
    const int fd = output.file.get();
    std::vector<std::byte>& buffer = Buffer();
    Xxh64Hasher hasher;
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ReadBackAt(m_calls, fd, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            error = errno;
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        hasher.Update(std::span<const std::byte>(buffer.data(), static_cast<std::size_t>(got)));
        offset += got;
        if (m_counters != nullptr) {
            m_counters->verified += static_cast<std::uint64_t>(got);
        }
        if (betweenSteps) {
            betweenSteps();
        }
    }
    // Checked, the copy need not stay in memory.
    DropPages(fd);
    return hasher.Digest();
}

std::optional<MessageText> DurableCopyBatch::Verify(PendingCopy& copy,
                                                    const std::function<void()>& betweenSteps) {
    std::vector<std::size_t> differing;
    for (std::size_t index = 0; index < copy.outputs.size(); ++index) {
        int error = 0;
        const std::optional<std::uint64_t> hash =
            ReadBack(copy.outputs[index], error, betweenSteps);
        if (!hash) {
            return FileFailure(MessageCode::CopyNotReadBack, {copy.outputs[index].target}, error);
        }
        if (*hash != copy.xxh64) {
            differing.push_back(index);
        }
    }
    if (differing.empty()) {
        return std::nullopt;
    }
    return CopyAgain(copy, differing, betweenSteps);
}

std::optional<MessageText> DurableCopyBatch::CopyAgain(PendingCopy& copy,
                                                       const std::vector<std::size_t>& differing,
                                                       const std::function<void()>& betweenSteps) {
    const std::string& source = copy.source;
    const FileDescriptor input(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat now {};
    if (!input.valid() || ::fstat(input.get(), &now) != 0) {
        return FileFailure(MessageCode::ReadFailed, {source}, errno);
    }
    if (!SameSource(now, copy.sourceStat)) {
        return MessageText{MessageCode::SourceChanged, {source}};
    }
    // From the card, not from what the first reading left in memory.
    ::posix_fadvise(input.get(), 0, 0, POSIX_FADV_DONTNEED);
    std::vector<Output> fresh;
    std::optional<MessageText> failure;
    try {
        for (const std::size_t index : differing) {
            std::optional<Output> output = CreateOutput(source, copy.outputs[index].target);
            if (!output) {
                failure = FileFailure(MessageCode::CopyFailed, {source, copy.outputs[index].target},
                                      ECANCELED);
                break;
            }
            fresh.push_back(std::move(*output));
        }
    } catch (const Exception& creating) {
        failure = creating.Message();
    }
    if (!failure) {
        std::vector<int> outputs;
        for (const Output& output : fresh) {
            outputs.push_back(output.file.get());
        }
        Xxh64Hasher hasher;
        const std::uint64_t size = static_cast<std::uint64_t>(copy.sourceStat.st_size);
        const ContentCopy content =
            CopyThroughMemory(input.get(), outputs, size, m_calls, {}, &hasher, nullptr, Buffer());
        const std::uint64_t again = hasher.Digest();
        if (content.error != 0 && content.readFailed) {
            failure = FileFailure(MessageCode::ReadFailed, {source}, content.error);
        } else if (content.error != 0) {
            failure = FileFailure(MessageCode::CopyFailed,
                                  {source, fresh[content.failedOutput].target}, content.error);
        } else if (content.copied != size) {
            failure = MessageText{MessageCode::SourceChanged, {source}};
        } else if (again != copy.xxh64) {
            failure = MessageText{MessageCode::SourceReadsDiffer,
                                  {source, Xxh64Text(*copy.xxh64), Xxh64Text(again),
                                   copy.outputs[differing.front()].target}};
        }
    }
    for (std::size_t index = 0; !failure && index < fresh.size(); ++index) {
        KeepModeAndTimes(m_calls, fresh[index].file.get(), copy.sourceStat);
        if (::fdatasync(fresh[index].file.get()) != 0) {
            failure = FileFailure(MessageCode::CopyFailed, {source, fresh[index].target}, errno);
        }
    }
    for (std::size_t index = 0; !failure && index < fresh.size(); ++index) {
        int error = 0;
        DropPages(fresh[index].file.get());
        const std::optional<std::uint64_t> hash = ReadBack(fresh[index], error, betweenSteps);
        if (!hash) {
            failure = FileFailure(MessageCode::CopyNotReadBack, {fresh[index].target}, error);
        } else if (*hash != copy.xxh64) {
            failure = MessageText{
                MessageCode::CopyDiffers,
                {source, fresh[index].target, Xxh64Text(*copy.xxh64), Xxh64Text(*hash)}};
        }
    }
    if (failure) {
        RemoveOutputs(fresh);
        return failure;
    }
    // The new copies stand in for those that differed.
    for (std::size_t index = 0; index < fresh.size(); ++index) {
        Output& former = copy.outputs[differing[index]];
        former.file = FileDescriptor();
        Remove(former.temporary);
        fresh[index].device = former.device;
        former = std::move(fresh[index]);
    }
    return std::nullopt;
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

std::optional<MessageText> DurableCopyBatch::PlaceCopy(PendingCopy& copy) {
    PlacedCopy placed{.source = copy.source, .outputs = {}, .xxh64 = copy.xxh64};
    for (const Output& output : copy.outputs) {
        struct stat status {};
        ::fstat(output.file.get(), &status);
        placed.outputs.push_back({.target = output.target,
                                  .size = static_cast<std::uint64_t>(status.st_size),
                                  .modified = status.st_mtim});
    }
    std::size_t named = 0;
    int error = 0;
    for (; named < copy.outputs.size(); ++named) {
        Output& output = copy.outputs[named];
        error = output.file.close();
        if (error == 0) {
            error = PutInPlace(output.temporary, output.target);
        }
        if (error != 0) {
            break;
        }
        if (m_temporaries != nullptr) {
            m_temporaries->Forget(output.temporary);
        }
        output.temporary.clear();
    }
    if (error != 0) {
        // A copy is in place only when every destination holds it: the names this copy got just
        // now go again, and what stays is whole in every destination.
        for (std::size_t index = 0; index < named; ++index) {
            ::unlink(copy.outputs[index].target.c_str());
        }
        return FileFailure(MessageCode::CopyFailed, {copy.source, copy.outputs[named].target},
                           error);
    }
    m_placedCopies.push_back(std::move(placed));
    return std::nullopt;
}

void DurableCopyBatch::PlaceAll(const std::function<void()>& betweenSteps) {
    std::optional<MessageText> durabilityFailure;
    const std::size_t durable = MakeDurable(durabilityFailure);
    if (m_verify) {
        // Every copy is read back from the disk, those read ahead too.
        for (std::size_t index = 0; index < durable; ++index) {
            for (const Output& output : m_pending[index].outputs) {
                DropPages(output.file.get());
            }
        }
    }
    std::optional<MessageText> failure;
    std::size_t placed = 0;
    // Only a copy whose data is on the disk, and which reads back as its source, gets its names.
    while (!failure && placed < durable) {
        PendingCopy& copy = m_pending[placed];
        if (m_verify) {
            // The disk reads this copy and the next while this one is hashed.
            for (std::size_t ahead = placed; ahead < std::min(placed + 2, durable); ++ahead) {
                for (const Output& output : m_pending[ahead].outputs) {
                    StartReadingBack(output.file.get());
                }
            }
            failure = Verify(copy, betweenSteps);
        }
        if (!failure) {
            failure = PlaceCopy(copy);
        }
        if (!failure) {
            ++placed;
            ++m_placed;
        }
    }
    // The failure of the earliest copy: a name refused comes before the data of a later copy.
    if (!failure) {
        failure = std::move(durabilityFailure);
    }
    RemoveFrom(placed);
    m_bytes = 0;
    m_files = 0;
    if (failure) {
        throw Exception(std::move(*failure));
    }
}

void DurableCopyBatch::Remove(const std::string& temporary) const {
    ::unlink(temporary.c_str());
    if (m_temporaries != nullptr) {
        m_temporaries->Forget(temporary);
    }
}

void DurableCopyBatch::RemoveOutputs(std::vector<Output>& outputs) const {
    for (Output& output : outputs) {
        output.file = FileDescriptor();
        if (!output.temporary.empty()) {
            Remove(output.temporary);
        }
    }
    outputs.clear();
}

void DurableCopyBatch::RemoveFrom(std::size_t first) {
    for (std::size_t i = first; i < m_pending.size(); ++i) {
        RemoveOutputs(m_pending[i].outputs);
    }
    m_pending.clear();
}

}  // namespace kadrum
