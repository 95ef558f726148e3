#include "exif/containers/ClipDuration.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"
#include "exif/containers/IsoBoxReader.h"

namespace kadrum {

namespace {

// A clip longer than a year is a broken header, not a clip.
constexpr std::uint64_t longestClipSeconds = 366ULL * 24 * 3600;

}  // namespace

std::optional<std::chrono::milliseconds> clipDuration(const ByteSource& source) {
    const IsoBoxReader boxes(source);
    const std::optional<IsoBox> moov = IsoBoxReader::first(boxes.topLevel(), "moov");
    if (!moov) {
        return std::nullopt;
    }
    const std::optional<IsoBox> mvhd = IsoBoxReader::first(boxes.children(*moov), "mvhd");
    if (!mvhd) {
        return std::nullopt;
    }
    // Version and flags, then the creation and modification times, the time scale and the
    // duration: 4-byte times and duration in version 0, 8-byte ones in version 1.
    std::array<std::uint8_t, 32> header{};
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(mvhd->contentSize(), header.size()));
    const std::size_t got =
        source.readAt(mvhd->contentStart, std::span<std::uint8_t>(header).first(wanted));
    FieldCursor fields(std::span<const std::uint8_t>(header).first(got));
    const std::optional<std::uint64_t> version = fields.number(1);
    if (!version || *version > 1) {
        return std::nullopt;
    }
    const std::size_t timeSize = *version == 0 ? 4 : 8;
    fields.skip(3 + 2 * timeSize);
    const std::optional<std::uint64_t> timeScale = fields.number(4);
    const std::optional<std::uint64_t> duration = fields.number(timeSize);
    if (!timeScale || !duration || *timeScale == 0 || *duration == 0) {
        return std::nullopt;
    }
    const std::uint64_t unknown = timeSize == 4 ? 0xFFFF'FFFFULL : ~0ULL;
    const std::uint64_t seconds = *duration / *timeScale;
    if (*duration == unknown || seconds > longestClipSeconds) {
        return std::nullopt;
    }
    // Whole seconds and the rest apart, so that nothing overflows.
    const std::uint64_t milliseconds =
        seconds * 1000 + (*duration % *timeScale) * 1000 / *timeScale;
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(milliseconds));
}

}  // namespace kadrum
