#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "renamer/CopyProgress.h"
#include "renamer/FileDescriptor.h"

namespace kadrum {

class TemporaryCopies;

// The system calls in which file systems differ, and a look at each step of a copy: tests
// replace them. An empty member means the system's own call. Each call gives 0 or the errno.
struct PlacementCalls {
    // Gives `from` the name `to` unless `to` exists (renameat2 with RENAME_NOREPLACE).
    std::function<int(const std::string& from, const std::string& to)> renameNoReplace;
    // Makes `name` a second name of `existing`, failing on an existing `name` (link).
    std::function<int(const std::string& existing, const std::string& name)> link;
    // Permission bits and times of the open copy (fchmod, futimens).
    std::function<int(int fd, mode_t mode)> setMode;
    std::function<int(int fd, const timespec& accessed, const timespec& modified)> setTimes;
    // Between the steps of a copy, with the bytes copied so far.
    std::function<void(std::uint64_t copied)> afterStep;
    // The most one step copies; a stop is seen between steps.
    std::size_t stepBytes = std::size_t{8} << 20;
    // Reads the next bytes of a source, as read(2) does: tests fail it as a pulled card would,
    // or change what it gives.
    std::function<ssize_t(int fd, void* buffer, std::size_t size)> readSource;
    // Reads part of a copy back, as pread(2) does: tests change what it gives, since dropping a
    // copy's pages is only advice, and on tmpfs, FUSE or NFS the memory may answer.
    std::function<ssize_t(int fd, void* buffer, std::size_t size, off_t offset)> readBack;
};

// A copy put in place: its source, and for each destination the copy's name and what its file
// system keeps of it.
struct PlacedCopy {
    struct Output {
        std::string target;
        std::uint64_t size = 0;
        timespec modified{};
    };
    std::string source;
    std::vector<Output> outputs;         // in the order of the targets given to Add
    std::optional<std::uint64_t> xxh64;  // when every copy was verified against this hash
};

// Copies that reach the disk together. Each copy is written under a temporary name of our own
// beside its target (see IsLeftoverCopyName) and its write-back starts at once, so the disk works
// while the next file is copied; PlaceAll then puts the data of the whole batch on the disk with
// one flush of the file system instead of one per file, and only after that gives each copy its
// target name, never replacing an existing one. A crash or a power cut therefore never leaves a
// partial file under a target name, only temporary files that RemoveLeftoverCopies recognises.
//
// A source may go to several targets (a backup directory beside the target directory): it is
// read once and each step written to every copy, and a copy is in place only when all its
// targets have their names. A verifying batch hashes the source (XXH64) while it copies it, and
// PlaceAll reads each copy back from the disk, its pages first dropped from the cache, before it
// gets its name. A copy that differs is made again from a second read of the source: when that
// read gives other bytes, the source is failing; when the new copy still differs, the
// destination is.
class DurableCopyBatch {
  public:
    // How much a batch holds before it must be put in place: open files and unflushed bytes.
    struct Limits {
        std::size_t files;
        std::uint64_t bytes;
    };
    static constexpr Limits defaultLimits{128, std::uint64_t{256} << 20};

    // How Add ended: the copy waits in the batch, or a stop came first and left nothing.
    enum class AddResult { added, stopped };

    // `temporaries`, when given, learns of every temporary copy while it exists, and must
    // outlive the batch.
    // `counters`, when given, learns of the bytes copied and verified, and must outlive the
    // batch.
    explicit DurableCopyBatch(Limits limits = defaultLimits, TemporaryCopies* temporaries = nullptr,
                              PlacementCalls calls = {}, bool verify = false,
                              CopyCounters* counters = nullptr);
    DurableCopyBatch(const DurableCopyBatch&) = delete;
    DurableCopyBatch& operator=(const DurableCopyBatch&) = delete;
    // The copies move along; the batch moved from is empty.
    DurableCopyBatch(DurableCopyBatch&& other) noexcept;
    DurableCopyBatch& operator=(DurableCopyBatch&& other) noexcept;
    // Removes the temporary files of copies that were never put in place.
    ~DurableCopyBatch();

    // Writes the copy of `source` under a temporary name beside `target`, with the source's
    // permission bits and times where the file system keeps them. An existing target name, or
    // one already waiting in this batch, is refused before anything is written; so is a source
    // that is not a regular file (without blocking on a pipe), and one that changes while it is
    // copied. `stopRequested` is asked between the steps of the copy; when it says yes, the
    // partial copy is removed and the result is `stopped`. Throws a message that names the file
    // (kadrum::Exception); a copy that fails leaves nothing.
    AddResult Add(const std::string& source, const std::string& target,
                  const std::function<bool()>& stopRequested = {});
    // The same to every one of `targets` at once; a failure names the target it happened in,
    // and a read failure the source alone.
    AddResult Add(const std::string& source, const std::vector<std::string>& targets,
                  const std::function<bool()>& stopRequested = {});

    // The batch holds as many files or bytes as its limits allow: time for PlaceAll.
    bool Full() const;
    bool Empty() const { return m_pending.empty(); }

    // Puts the data of every waiting copy on the disk, verifies each when the batch verifies,
    // then gives each its target names, in the order they were added. Throws the first failure
    // (kadrum::Exception): the copies before it stay in place, it and those after it are
    // removed. The batch is empty afterwards. `betweenSteps` is called between the steps of the
    // reading back, on the calling thread.
    void PlaceAll(const std::function<void()>& betweenSteps = {});

    // How many copies PlaceAll has put in place so far, over all its calls, also when one threw.
    std::size_t Placed() const { return m_placed; }
    // The copies PlaceAll has put in place since the last call, in order.
    std::vector<PlacedCopy> TakePlacedCopies() { return std::exchange(m_placedCopies, {}); }

  private:
    struct Output {
        std::string temporary;
        std::string target;
        FileDescriptor file;
        dev_t device = 0;  // the file system to flush
    };
    struct PendingCopy {
        std::string source;
        struct stat sourceStat {};  // as the source was when it was copied
        std::vector<Output> outputs;
        std::optional<std::uint64_t> xxh64;  // of the source's bytes, when verifying
    };

    // A new temporary file beside `target`, noted while it exists; nullopt after the emergency
    // removal of the temporary copies. Throws a message naming `source` and `target`.
    std::optional<Output> CreateOutput(const std::string& source, const std::string& target) const;
    // The index of the first copy whose data could not be put on the disk (the size when all
    // could); `failure` says why.
    std::size_t MakeDurable(std::optional<MessageText>& failure);
    // Reads the copies of `copy` back and makes again, once, those that differ.
    std::optional<MessageText> Verify(PendingCopy& copy, const std::function<void()>& betweenSteps);
    std::optional<MessageText> CopyAgain(PendingCopy& copy,
                                         const std::vector<std::size_t>& differing,
                                         const std::function<void()>& betweenSteps);
    // The XXH64 of the copy read back from the disk, or nullopt with `error`. The copy's pages
    // must have been dropped since its data reached the disk (DropPages); they are dropped again
    // once it is read.
    std::optional<std::uint64_t> ReadBack(const Output& output, int& error,
                                          const std::function<void()>& betweenSteps);
    std::vector<std::byte>& Buffer();
    // Gives every output of `copy` its target name, or none of them.
    std::optional<MessageText> PlaceCopy(PendingCopy& copy);
    int PutInPlace(const std::string& temporary, const std::string& target) const;
    void Remove(const std::string& temporary) const;
    void RemoveOutputs(std::vector<Output>& outputs) const;
    void RemoveFrom(std::size_t first);

    Limits m_limits;
    TemporaryCopies* m_temporaries;
    PlacementCalls m_calls;
    bool m_verify;
    CopyCounters* m_counters;
    std::vector<PendingCopy> m_pending;
    std::uint64_t m_bytes = 0;
    std::size_t m_files = 0;  // open copies
    std::size_t m_placed = 0;
    std::vector<PlacedCopy> m_placedCopies;
    std::vector<std::byte> m_buffer;  // for the steps that pass through memory
};

}  // namespace kadrum
