/*
 * Reads for a window in one of three forms: a ByteBlock in memory, a source that shares its bytes
 * (read in place through m_shared), or a file source read through four cached pages that the
 * window's copies share. read16 and read32 choose the path by which of m_source and m_pages is
 * set. bytesAt and readExactly serve the source cases, and fall back to a direct readAt for reads
 * that cross a page end. sliceClamped hands out slices of a kept page when the range fits in one.
 * keep fills the cache only for a window that reads what is asked.
 */
#include "exif/bytes/ByteWindow.h"
#include "exif/bytes/ValueBytes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

namespace kadrum {

namespace {

// Pages start at multiples of this many source bytes: a read at 5000 loads the page starting at
// 4096.
constexpr std::uint64_t pageSize = 4096;

}  // namespace

ByteWindow::ByteWindow(ByteBlock block) noexcept : m_block(std::move(block)) {
    m_size = m_block.size();
}

ByteWindow::ByteWindow(std::shared_ptr<const ByteSource> source, std::uint64_t start,
                       WindowReads reads)
    : m_source(std::move(source)), m_start(start), m_reads(reads) {
    // The window runs from start to the source's end; no source, or a start at or past the end,
    // gives an empty window.
    m_size = m_source && start < m_source->size() ? m_source->size() - start : 0;
    if (m_source && m_source->sharesBlocks()) {
        // Bytes the source holds in memory are read in place; pages are for files.
        m_shared = m_source->blockAt(start, static_cast<std::size_t>(m_size));
    } else {
        // Copies of the window share this cache through the shared_ptr, so each page is read once
        // for all of them.
        m_pages = std::make_shared<PageCache>();
    }
}

std::uint64_t ByteWindow::lengthInside(std::uint64_t pos, std::uint64_t length) const noexcept {
    // Testing pos first keeps m_size - pos from wrapping. Example: with size 100, pos 90 and
    // length 20 give 10, and pos 100 gives 0.
    return pos < m_size ? std::min(length, m_size - pos) : 0;
}

const ByteWindow::Page* ByteWindow::pageHolding(std::uint64_t at, std::uint64_t length) const {
    // Here only kept ranges serve, whatever their start, and nothing is read.
    if (m_reads == WindowReads::asked) {
        for (const Page& kept : m_pages->pages) {
            // start <= at is tested before at - start is taken, and the length is compared against
            // the room left, so no subtraction wraps.
            if (!kept.bytes.empty() && kept.start <= at && at - kept.start <= kept.bytes.size() &&
                length <= kept.bytes.size() - (at - kept.start)) {
                return &kept;
            }
        }
        return nullptr;
    }
    // Example: at 5000 gives pageStart 4096.
    const std::uint64_t pageStart = at - at % pageSize;
    PageCache& cache = *m_pages;
    Page* page = nullptr;
    for (Page& kept : cache.pages) {
        if (!kept.bytes.empty() && kept.start == pageStart) {
            page = &kept;
        }
    }
    // When no kept page has that start, the slot at next is overwritten round-robin, dropping the
    // oldest of the four. Near the source's end, blockAt gives fewer than pageSize bytes.
    if (page == nullptr) {
        page = &cache.pages[cache.next];
        cache.next = (cache.next + 1) % cache.pages.size();
        page->start = pageStart;
        page->bytes = m_source->blockAt(pageStart, pageSize);
    }
    // Null when the bytes run past the page: pageStart 0, at 4094 and length 4 reach 4098 > 4096,
    // so the caller reads them directly.
    return at - pageStart + length <= page->bytes.size() ? page : nullptr;
}

void ByteWindow::keep(std::uint64_t pos, std::uint64_t length) const {
    const std::uint64_t inside = lengthInside(pos, length);
    // Nothing is kept for a page-reading window, for one without a cache (its bytes are already in
    // memory), for a range wholly outside, or for one already held.
    if (m_reads != WindowReads::asked || !m_pages || inside == 0 ||
        pageHolding(m_start + pos, inside) != nullptr) {
        return;
    }
    PageCache& cache = *m_pages;
    Page& page = cache.pages[cache.next];
    cache.next = (cache.next + 1) % cache.pages.size();
    page.start = m_start + pos;
    // The kept range starts at the asked position, not on a page boundary, and holds only the
    // bytes inside the window.
    page.bytes = m_source->blockAt(page.start, static_cast<std::size_t>(inside));
}

void ByteWindow::readExactly(std::uint64_t pos, std::span<std::uint8_t> into) const {
    // Only a read wholly inside the window is tried; a read that is partly outside falls through
    // to the throw.
    if (lengthInside(pos, into.size()) == into.size()) {
        const std::uint64_t at = m_start + pos;
        if (const Page* page = pageHolding(at, into.size())) {
            const auto from =
                page->bytes.bytes().subspan(static_cast<std::size_t>(at - page->start));
            // Numbers of 2 and 4 bytes: a loop costs less than a call to copy memory.
            for (std::size_t i = 0; i < into.size(); ++i) {
                into[i] = from[i];
            }
            return;
        }
        // Across the end of a page, or the file shrank.
        if (m_source->readAt(at, into) == into.size()) {
            return;
        }
    }
    throw pastEnd(pos, into.size());
}

ReadPastEnd ByteWindow::pastEnd(std::uint64_t pos, std::size_t length) const {
    return ReadPastEnd((FailureText() << "Read of " << length << " bytes at " << pos
                                      << " outside a window of " << m_size << " bytes")
                           .c_str());
}

std::optional<ReadPastEnd> ByteWindow::failureOfRead(std::int64_t position,
                                                     std::size_t length) const {
    if (position < 0) {
        // A negative position reports the same failure that windowPosition would throw.
        return beforeStart(position, length);
    }
    const auto pos = static_cast<std::uint64_t>(position);
    if (lengthInside(pos, length) == length) {
        return std::nullopt;
    }
    // A window in memory reports through ByteReader, so the text matches what read16 and read32
    // throw there. The position is capped at the size_t maximum for the cast.
    if (!m_source) {
        return ByteReader(m_block, ByteOrder::littleEndian)
            .pastEnd(static_cast<std::size_t>(
                         std::min<std::uint64_t>(pos, std::numeric_limits<std::size_t>::max())),
                     length);
    }
    return pastEnd(pos, length);
}

template <std::size_t N>
std::array<std::uint8_t, N> ByteWindow::bytesAt(std::uint64_t pos) const {
    std::array<std::uint8_t, N> bytes{};
    // m_pages is set only for sources that do not share blocks. Otherwise the bytes sit in
    // m_shared, and the bounds test there checks pos before subtracting.
    if (m_pages) {
        readExactly(pos, bytes);
    } else if (pos < m_shared.size() && m_shared.size() - pos >= N) {
        std::copy_n(m_shared.bytes().subspan(static_cast<std::size_t>(pos), N).begin(), N,
                    bytes.begin());
    } else {
        throw pastEnd(pos, N);
    }
    return bytes;
}

std::uint16_t ByteWindow::read16(std::uint64_t pos, ByteOrder order) const {
    // A window on a block delegates to ByteReader. A position capped at the size_t maximum still
    // lies past any block, so it throws as it should.
    if (!m_source) {
        return ByteReader(m_block, order)
            .read16(static_cast<std::size_t>(
                std::min<std::uint64_t>(pos, std::numeric_limits<std::size_t>::max())));
    }
    return static_cast<std::uint16_t>(loadUnsigned(bytesAt<2>(pos), order));
}

std::uint32_t ByteWindow::read32(std::uint64_t pos, ByteOrder order) const {
    if (!m_source) {
        return ByteReader(m_block, order)
            .read32(static_cast<std::size_t>(
                std::min<std::uint64_t>(pos, std::numeric_limits<std::size_t>::max())));
    }
    return static_cast<std::uint32_t>(loadUnsigned(bytesAt<4>(pos), order));
}

ByteBlock ByteWindow::sliceClamped(std::uint64_t pos, std::uint64_t length) const {
    const std::uint64_t inside = lengthInside(pos, length);
    if (inside == 0) {
        return {};
    }
    if (!m_source) {
        // inside > 0 implies pos < m_size, which equals the block's size, so the cast keeps its
        // value.
        return m_block.from(static_cast<std::size_t>(pos)).first(static_cast<std::size_t>(inside));
    }
    if (!m_pages) {
        return m_shared.from(static_cast<std::size_t>(pos)).first(static_cast<std::size_t>(inside));
    }
    // Values and tables of a directory lie close together: a short slice within one page
    // comes from the page, so a walk reads each page of the file once.
    const std::uint64_t at = m_start + pos;
    // Here a page-reading window uses a page only for a slice within one page. For example, at
    // 4000 with length 200 spans pages 0 and 1, so it goes straight to blockAt.
    if (m_reads == WindowReads::asked || at / pageSize == (at + inside - 1) / pageSize) {
        if (const Page* page = pageHolding(at, inside)) {
            return page->bytes.from(static_cast<std::size_t>(at - page->start))
                .first(static_cast<std::size_t>(inside));
        }
    }
    return m_source->blockAt(at, static_cast<std::size_t>(inside));
}

ReadPastEnd beforeStart(std::int64_t position, std::size_t length) {
    return ReadPastEnd((FailureText() << "Read of " << length << " bytes at " << position
                                      << " before the start of the block")
                           .c_str());
}

// Turns a signed position from a file into an unsigned window position, after rejecting negatives.
std::uint64_t windowPosition(std::int64_t position, std::size_t length) {
    if (position < 0) {
        throw beforeStart(position, length);
    }
    return static_cast<std::uint64_t>(position);
}

}  // namespace kadrum
