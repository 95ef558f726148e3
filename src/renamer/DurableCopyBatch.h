#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "renamer/FileDescriptor.h"

namespace kadrum {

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

    explicit DurableCopyBatch(Limits limits = defaultLimits) : m_limits(limits) {}
    DurableCopyBatch(const DurableCopyBatch&) = delete;
    DurableCopyBatch& operator=(const DurableCopyBatch&) = delete;
    // The copies move along; the batch moved from is empty.
    DurableCopyBatch(DurableCopyBatch&& other) noexcept;
    DurableCopyBatch& operator=(DurableCopyBatch&& other) noexcept;
    // Removes the temporary files of copies that were never put in place.
    ~DurableCopyBatch();

    // Writes the copy of `source`, with its permission bits and times, under a temporary name
    // beside `target`. An existing target name, or one already waiting in this batch, is refused
    // before anything is written; so is a source that is not a regular file (without blocking
    // on a pipe). Throws the system error (kadrum::Exception); a copy that fails leaves nothing.
    void Add(const std::string& source, const std::string& target);

    // The batch holds as many files or bytes as its limits allow: time for PlaceAll.
    bool Full() const;
    bool Empty() const { return m_pending.empty(); }

    // Puts the data of every waiting copy on the disk, then gives each its target name, in the
    // order they were added. Throws the first failure (kadrum::Exception): the copies before it
    // stay in place, it and those after it are removed. The batch is empty afterwards.
    void PlaceAll();

  private:
    struct PendingCopy {
        std::string temporary;
        std::string target;
        FileDescriptor output;
        struct stat source;  // permission bits and times, for a copy made again by name
        dev_t device;        // the file system to flush
    };

    // The index of the first copy whose data could not be put on the disk (the size when all
    // could), with its errno.
    std::size_t MakeDurable(int& error);
    void RemoveFrom(std::size_t first);

    Limits m_limits;
    std::vector<PendingCopy> m_pending;
    std::uint64_t m_bytes = 0;
};

}  // namespace kadrum
