#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "exif/bytes/ByteBlock.h"
#include "exif/bytes/ByteReader.h"
#include "exif/bytes/ByteSource.h"

namespace kadrum {

// How a window on a file reads: whole pages, kept for the reads near them (a walk that reads
// most of what a directory holds), or only the bytes asked for (one that wants a few values of
// a large file).
enum class WindowReads { pages, asked };

// The bytes a directory walk reads from: a block in memory (an EXIF segment, a maker note), or
// a byte source from some offset to its end, read on demand (a TIFF-family file, whose values
// may lie anywhere in it). Positions count from 0. Copies share the bytes; a window is used by
// one thread at a time.
class ByteWindow {
  public:
    ByteWindow() = default;
    ByteWindow(ByteBlock block) noexcept;  // NOLINT(google-explicit-constructor)
    // The source's bytes from `start` to its end.
    ByteWindow(std::shared_ptr<const ByteSource> source, std::uint64_t start,
               WindowReads reads = WindowReads::pages);

    std::uint64_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    bool inMemory() const noexcept { return !m_source; }
    // The bytes when they are held in memory; empty for a window on a source.
    const ByteBlock& memory() const noexcept { return m_block; }

    // Numbers in `order`; ReadPastEnd unless all their bytes lie inside the window (a file
    // that shrank since it was opened fails here too).
    std::uint16_t read16(std::uint64_t pos, ByteOrder order) const;
    std::uint32_t read32(std::uint64_t pos, ByteOrder order) const;

    // How many of the `length` bytes from `pos` on lie inside the window.
    std::uint64_t lengthInside(std::uint64_t pos, std::uint64_t length) const noexcept;
    // Up to `length` bytes from `pos` on, cut at the end; empty when `pos` lies at or past the
    // end. A window in memory shares them; a source is read.
    ByteBlock sliceClamped(std::uint64_t pos, std::uint64_t length) const;

    // Reads the `length` bytes at `pos` (those inside) at once and keeps them for the reads
    // among them that follow, such as a directory's table. Only a window that reads what is
    // asked does so; one that reads pages has them already.
    void keep(std::uint64_t pos, std::uint64_t length) const;

    // The failure a read of `length` bytes at `position` meets, as read16 and read32 (behind
    // windowPosition) report it, when they do not all lie inside the window; none when they do.
    // Broken files point outside often, and a test is cheaper than a throw.
    std::optional<ReadPastEnd> failureOfRead(std::int64_t position, std::size_t length) const;

  private:
    // The `N` bytes at `pos`, read in place from bytes in memory or through readExactly.
    template <std::size_t N>
    std::array<std::uint8_t, N> bytesAt(std::uint64_t pos) const;
    // Reads a file's bytes through the page cache.
    void readExactly(std::uint64_t pos, std::span<std::uint8_t> into) const;
    // The failure of a read from a source of `length` bytes at `pos` outside the window.
    ReadPastEnd pastEnd(std::uint64_t pos, std::size_t length) const;

    ByteBlock m_block;
    std::shared_ptr<const ByteSource> m_source;
    std::uint64_t m_start = 0;
    std::uint64_t m_size = 0;
    WindowReads m_reads = WindowReads::pages;
    // The pages of the source read last, shared by the copies of a window (they walk the same
    // directories): a directory's table and the values it points to are read once each, even
    // when they lie in different pages.
    struct Page {
        ByteBlock bytes;
        std::uint64_t start = 0;
    };
    struct PageCache {
        std::array<Page, 4> pages;
        std::size_t next = 0;  // the page to replace next
    };
    std::shared_ptr<PageCache> m_pages;  // none for a source that holds its bytes in memory
    ByteBlock m_shared;                  // the bytes of such a source, from `m_start` on

    // The kept page that holds the `length` bytes at source position `at`; null when they do
    // not all lie in it. A window that reads pages reads the page-aligned one first when none is
    // kept; one that reads what is asked only looks among those kept.
    const Page* pageHolding(std::uint64_t at, std::uint64_t length) const;
};

// `position` as a place in a window; ReadPastEnd for one in front of it.
std::uint64_t windowPosition(std::int64_t position, std::size_t length);
// The failure windowPosition throws for a position in front of the window.
ReadPastEnd beforeStart(std::int64_t position, std::size_t length);

}  // namespace kadrum
