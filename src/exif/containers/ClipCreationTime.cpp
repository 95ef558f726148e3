/*
 * Turns a clip's `moov` box into an EXIF date text. read first looks for the creation-date key in
 * `moov/meta` and falls back to the `mvhd` creation time. fromKeys finds the key's index in the
 * `keys` list, then the `ilst` item whose type, read as a big-endian number, equals that index. It
 * reformats that item's text with dateTextOfIsoTime. fromMovieHeader reads the header's version
 * and creation time and converts the time through local time with dateTextOfMovieTime.
 */
#include "exif/containers/ClipCreationTime.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "exif/bytes/ByteOrder.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FieldCursor.h"
#include "exif/bytes/WalkLimits.h"

namespace kadrum {

namespace {

// Matched byte for byte against each key's name.
constexpr std::string_view creationDateKey = "com.apple.quicktime.creationdate";
// Seconds from 1904-01-01 to 1970-01-01.
constexpr std::int64_t secondsFrom1904To1970 = 2082844800;
// Beyond year 9999 a date text no longer has its form.
constexpr std::uint64_t maxMovieTime = 255'000'000'000;

}  // namespace

// Only the first 19 characters are checked, with '0' in the form meaning any digit. A trailing
// offset or fraction is dropped, not applied to the time.
std::optional<std::string> dateTextOfIsoTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS
    constexpr std::string_view form = "0000-00-00T00:00:00";
    if (text.size() < form.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == '0' ? !digit : text[i] != form[i]) {
            return std::nullopt;
        }
    }
    std::string dateText(text.substr(0, form.size()));
    // Positions 4 and 7 hold the date's dashes and 10 the 'T'. Example: "2019-07-24T11:25:40+0300"
    // becomes "2019:07:24 11:25:40".
    dateText[4] = ':';
    dateText[7] = ':';
    dateText[10] = ' ';
    return dateText;
}

std::optional<std::string> dateTextOfMovieTime(std::uint64_t secondsSince1904) {
    // The upper bound keeps the year within four digits before localtime_r is called.
    if (secondsSince1904 == 0 || secondsSince1904 > maxMovieTime) {
        return std::nullopt;
    }
    // Example: 2082844800 gives 0, which is 1970-01-01 00:00:00 UTC shown in the process's time
    // zone.
    const auto seconds = static_cast<std::time_t>(static_cast<std::int64_t>(secondsSince1904) -
                                                  secondsFrom1904To1970);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    const int year = local.tm_year + 1900;
    // Guards the four-digit width of the year in the text.
    if (year < 1 || year > 9999) {
        return std::nullopt;
    }
    std::array<char, 80> text{};
    // A leap second (tm_sec 60) is written as 59 so the text keeps a valid form.
    std::snprintf(text.data(), text.size(), "%04d:%02d:%02d %02d:%02d:%02d", year, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    return std::string(text.data());
}

std::optional<ClipCreationTime> ClipCreationTimeReader::read(const IsoBox& moov) const {
    const IsoBoxReader boxes(m_source);
    // Listed once and searched for both `meta` and `mvhd`.
    const std::vector<IsoBox> parts = boxes.children(moov);
    if (const std::optional<IsoBox> meta = IsoBoxReader::first(parts, "meta")) {
        // A `meta` without the key falls through to the movie header instead of ending with none.
        if (std::optional<ClipCreationTime> time = fromKeys(*meta)) {
            return time;
        }
    }
    if (const std::optional<IsoBox> mvhd = IsoBoxReader::first(parts, "mvhd")) {
        return fromMovieHeader(*mvhd);
    }
    return std::nullopt;
}

std::optional<ClipCreationTime> ClipCreationTimeReader::fromKeys(const IsoBox& meta) const {
    const IsoBoxReader boxes(m_source);
    // QuickTime's `meta` holds its boxes at once; the ISO one is a full box, whose version and
    // flags (zero) come first where QuickTime has the size of its first box.
    std::array<std::uint8_t, 4> first{};
    // The first four content bytes being all zero marks the ISO full-box form. A QuickTime `meta`
    // starts with a nonzero box size there.
    const bool fullBox = meta.contentSize() >= 4 &&
                         m_source.readAt(meta.contentStart, first) == 4 &&
                         std::ranges::all_of(first, [](std::uint8_t b) { return b == 0; });
    const std::vector<IsoBox> parts = boxes.children(meta, fullBox ? 4 : 0);
    const std::optional<IsoBox> keys = IsoBoxReader::first(parts, "keys");
    const std::optional<IsoBox> items = IsoBoxReader::first(parts, "ilst");
    if (!keys || !items) {
        return std::nullopt;
    }
    const ByteBlock keyBytes = boxes.content(*keys);
    FieldCursor keyFields(keyBytes);
    keyFields.skip(4);  // version and flags
    const std::optional<std::uint64_t> keyCount = keyFields.number(4);
    std::optional<std::uint32_t> keyIndex;
    // Every key takes at least its 8-byte header, so a larger count ends at the list's end.
    for (std::uint32_t index = 1; keyCount && index <= *keyCount && !keyIndex; ++index) {
        const std::optional<std::uint64_t> size = keyFields.number(4);
        // A size under 8 cannot cover its own header. Any malformed key ends the whole search with
        // none, not just that key.
        if (!size || *size < 8 || !keyFields.skip(4)) {
            return std::nullopt;
        }
        const auto name = keyFields.bytes(static_cast<std::size_t>(*size - 8));
        if (!name) {
            return std::nullopt;
        }
        if (bytesSpell(*name, creationDateKey)) {
            keyIndex = index;
        }
    }
    if (!keyIndex) {
        return std::nullopt;
    }
    for (const IsoBox& item : boxes.children(*items)) {
        // The item's four type bytes are taken as a big-endian number, the key index it refers to.
        if (loadUnsigned(item.type, ByteOrder::bigEndian) != *keyIndex) {
            continue;
        }
        const std::optional<IsoBox> data = IsoBoxReader::first(boxes.children(item), "data");
        if (!data) {
            return std::nullopt;
        }
        // The data box: its value type and locale, 4 bytes each, then the text.
        const ByteBlock value =
            m_source.blockAt(data->contentStart, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                     data->contentSize(), 8 + maxDateValueBytes)));
        const std::span<const std::uint8_t> text =
            ByteReader(value).sliceClamped(8, maxDateValueBytes);
        if (std::optional<std::string> dateText =
                dateTextOfIsoTime(std::string(text.begin(), text.end()))) {
            return ClipCreationTime{std::move(*dateText), "CreationDate", "Creation Date"};
        }
        // The first matching item decides. An unreadable text there gives none without looking at
        // later items.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ClipCreationTime> ClipCreationTimeReader::fromMovieHeader(const IsoBox& mvhd) const {
    // Holds the version byte, 3 flag bytes and the creation time of 4 or 8 bytes.
    std::array<std::uint8_t, 12> header{};
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(mvhd.contentSize(), header.size()));
    const std::span<std::uint8_t> into = std::span<std::uint8_t>(header).first(wanted);
    const std::size_t got = m_source.readAt(mvhd.contentStart, into);
    // The cursor covers only what was read, so a short header makes the number reads fail.
    FieldCursor fields(std::span<const std::uint8_t>(header).first(got));
    const std::optional<std::uint64_t> version = fields.number(1);
    fields.skip(3);  // flags
    if (!version || *version > 1) {
        return std::nullopt;
    }
    // Version 0 stores 4-byte times, version 1 stores 8-byte ones.
    const std::optional<std::uint64_t> created = fields.number(*version == 0 ? 4 : 8);
    if (!created) {
        return std::nullopt;
    }
    if (std::optional<std::string> dateText = dateTextOfMovieTime(*created)) {
        return ClipCreationTime{std::move(*dateText), "CreateDate", "Create Date"};
    }
    return std::nullopt;
}

}  // namespace kadrum
