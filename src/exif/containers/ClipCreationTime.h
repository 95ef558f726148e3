#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "exif/containers/IsoBoxReader.h"

namespace kadrum {

class ByteSource;

// The creation time of a QuickTime or MP4 clip as an EXIF date text "YYYY:MM:DD HH:MM:SS".
struct ClipCreationTime {
    std::string dateText;
    std::string_view tagName;  // which of the clip's fields gave it
    std::string_view tagDescription;
};

// Reads a clip's creation time from its `moov` box. The key com.apple.quicktime.creationdate
// of `moov/meta` (ISO 8601 with its offset) gives its local time as written; without it the
// movie header's creation time (seconds since 1904, UTC) is turned into the computer's local
// time. A creation time of 0 is no date.
class ClipCreationTimeReader {
  public:
    explicit ClipCreationTimeReader(const ByteSource& source) noexcept : m_source(source) {}

    std::optional<ClipCreationTime> read(const IsoBox& moov) const;

  private:
    std::optional<ClipCreationTime> fromKeys(const IsoBox& meta) const;
    std::optional<ClipCreationTime> fromMovieHeader(const IsoBox& mvhd) const;

    const ByteSource& m_source;
};

// "2019-07-24T11:25:40+0300" as "2019:07:24 11:25:40"; none unless the text starts with a date
// and time in that form.
std::optional<std::string> dateTextOfIsoTime(std::string_view text);
// Seconds since 1904-01-01 00:00 UTC as a local date text; none for 0 or a time out of range.
std::optional<std::string> dateTextOfMovieTime(std::uint64_t secondsSince1904);

}  // namespace kadrum
