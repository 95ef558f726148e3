#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
};

// Copies that reach the disk together. Each copy is written under a temporary name of our own
// beside its target (see IsLeftoverCopyName) and its write-back starts at once, so the disk works
// while the next file is copied; PlaceAll then puts the data of the whole batch on the disk with
// one flush of the file system instead of one per file, and only after that gives each copy its
// target name, never replacing an existing one. A crash or a power cut therefore never leaves a
// partial file under a target name, only temporary files that RemoveLeftoverCopies recognises.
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
    explicit DurableCopyBatch(Limits limits = defaultLimits, TemporaryCopies* temporaries = nullptr,
                              PlacementCalls calls = {});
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

    // The batch holds as many files or bytes as its limits allow: time for PlaceAll.
    bool Full() const;
    bool Empty() const { return m_pending.empty(); }

    // Puts the data of every waiting copy on the disk, then gives each its target name, in the
    // order they were added. Throws the first failure (kadrum::Exception): the copies before it
    // stay in place, it and those after it are removed. The batch is empty afterwards.
    void PlaceAll();

    // How many copies PlaceAll has put in place so far, over all its calls, also when one threw.
    std::size_t Placed() const { return m_placed; }

  private:
    struct PendingCopy {
        std::string source;
        std::string temporary;
        std::string target;
        FileDescriptor output;
        dev_t device;  // the file system to flush
    };

    // The index of the first copy whose data could not be put on the disk (the size when all
    // could), with its errno.
    std::size_t MakeDurable(int& error);
    int PutInPlace(const std::string& temporary, const std::string& target) const;
    void Remove(const std::string& temporary) const;
    void RemoveFrom(std::size_t first);

    Limits m_limits;
    TemporaryCopies* m_temporaries;
    PlacementCalls m_calls;
    std::vector<PendingCopy> m_pending;
    std::uint64_t m_bytes = 0;
    std::size_t m_placed = 0;
};

}  // namespace kadrum
