/*
 * Turns the facts that ReadPhotoFacts gives about a file into a list record, and converts EXIF
 * date texts, camera names and clock offsets. A date that cannot be read becomes shot time 0, but
 * a failure in the facts themselves throws. Offsets are TDateTime values counted in days, so
 * TimeOffsetFromParts and PartsOfTimeOffset convert them to and from signed whole days, hours,
 * minutes and seconds.
 */
#include "photolist/FileInfo.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"
#include "photolist/PhotoFacts.h"

namespace kadrum {

namespace {

// Cameras write an empty text, or blanks and colons ("    :  :     :  :  "), when they do not
// know the date; such a photo simply has no shot time.
bool MeansUnknownDate(std::string_view text) {
    // An empty text also passes, since all_of holds on no characters.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == ':'; });
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  Canon " the first kept index is 2 and the last is 6, so substr(2, 5) gives "Canon";
    // an all-blank text returns empty before this.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TDateTime ShotTimeFromDateText(std::string_view text) {
    if (MeansUnknownDate(text)) {
        return 0;
    }
    return TryParseShotTime(text).value_or(0);
}

TFileInfo TFileInfo::FromFile(std::string path) {
    const PhotoFacts facts = ReadPhotoFacts(path);
    if (facts.Failure) {
        // One file of a whole shoot ends the add: the message must say which one.
        throw Exception(MessageCode::FileFailed, {path, *facts.Failure});
    }
    TFileInfo record;
    record.FileName = std::move(path);
    record.FileTime = facts.FileTime;
    record.ShotTime = facts.ShotTime.value_or(0);
    record.Camera = facts.Camera;
    record.Identity = facts.Identity;
    return record;
}

std::string CameraName(std::string_view make, std::string_view model) {
    make = Trimmed(make);
    model = Trimmed(model);
    // An empty make returns the model as it is, even when the model is empty too; a model that
    // already names its make is not prefixed twice.
    if (make.empty() || model.starts_with(make)) {
        return std::string(model);
    }
    if (model.empty()) {
        return std::string(make);
    }
    return std::string(make) + ' ' + std::string(model);
}

TDateTime OffsetForTrueTime(const TFileInfo& record, TDateTime trueTime) {
    return trueTime - (record.ShotTime != 0 ? record.ShotTime : record.FileTime);
}

TDateTime TimeOffsetFromParts(const TimeOffsetParts& parts) {
    const double seconds = parts.hours * 3600.0 + parts.minutes * 60.0 + parts.seconds;
    const TDateTime magnitude = parts.days + seconds / 86400.0;
    return parts.negative ? -magnitude : magnitude;
}

TimeOffsetParts PartsOfTimeOffset(TDateTime offset) {
    TimeOffsetParts parts;
    parts.negative = offset < 0;
    // An offset of -0.0625 days gives 5400 seconds, which is 90 minutes, then 1 hour 30 minutes
    // and 0 days, with negative set.
    auto total = static_cast<long long>(std::llround(std::fabs(offset) * 86400.0));
    parts.seconds = static_cast<int>(total % 60);
    total /= 60;
    parts.minutes = static_cast<int>(total % 60);
    total /= 60;
    parts.hours = static_cast<int>(total % 24);
    parts.days = static_cast<int>(total / 24);
    // A negative offset that rounds to zero, such as -0.1 seconds, loses its sign, so no "-0" is
    // shown.
    parts.negative =
        parts.negative && (parts.days | parts.hours | parts.minutes | parts.seconds) != 0;
    return parts;
}

}  // namespace kadrum
