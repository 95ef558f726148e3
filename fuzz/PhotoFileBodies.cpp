#include <exception>
#include <string>

#include "FuzzBodies.h"
#include "base/Utf8Text.h"
#include "exif/ImgData.h"
#include "exif/iptc/IptcData.h"
#include "photolist/PhotoFacts.h"

namespace kadrum::fuzz {

namespace {

// A summary text must be valid UTF-8 of at most `limit` characters.
Finding CheckSummaryText(const char* field, const std::string& text, std::size_t limit) {
    if (!utf8::IsValid(text)) {
        return std::string(field) + " is not valid UTF-8";
    }
    if (utf8::CharCount(text) > limit) {
        return std::string(field) + " holds more than " + std::to_string(limit) + " characters";
    }
    return {};
}

// Reads the bytes as a photo enters the list: the reader, then its date text as a shot time.
Finding ReadPhoto(Bytes input, FileKind kindByName) {
    TimgData reader(BuildEverything);
    PhotoFacts facts;
    try {
        facts = ReadPhotoFactsOfBytes(reader, input, kindByName);
    } catch (const std::exception& failure) {
        return std::string("reading the photo let a failure out: ") + failure.what();
    }
    // Bytes have no file time to fail, and no date text refuses a photo.
    if (facts.Failure) {
        return "a photo in memory was refused: " + facts.Failure->Filled();
    }
    if (!facts.Read || !facts.HasExif) {
        return {};
    }
    if (!reader.ExifInfo) {
        return "HasExif without ExifInfo";
    }
    const TImageInfo& info = *reader.ExifInfo;
    for (const Finding& finding : {CheckSummaryText("ExifDateText", info.ExifDateText, 20),
                                   CheckSummaryText("CameraMake", info.CameraMake, 32),
                                   CheckSummaryText("CameraModel", info.CameraModel, 40)}) {
        if (!finding.empty()) {
            return finding;
        }
    }
    return {};
}

}  // namespace

Finding ReadAsJpeg(Bytes input) {
    return ReadPhoto(input, FileKind::jpeg);
}

Finding ReadAsTiff(Bytes input) {
    return ReadPhoto(input, FileKind::tiff);
}

Finding ReadAsIsoMedia(Bytes input) {
    return ReadPhoto(input, FileKind::isoMedia);
}

Finding ReadAsWebp(Bytes input) {
    return ReadPhoto(input, FileKind::webp);
}

Finding ReadAsPng(Bytes input) {
    return ReadPhoto(input, FileKind::png);
}

// The first byte chooses the kind a name would give, RAF or MRW; the rest is the file.
Finding ReadAsRafOrMrw(Bytes input) {
    if (input.empty()) {
        return {};
    }
    return ReadPhoto(input.subspan(1), input[0] % 2 == 0 ? FileKind::raf : FileKind::mrw);
}

Finding ParseIptcSegment(Bytes input) {
    TIPTCdata iptc;
    try {
        iptc.ParseIptc(input);
        for (int i = 0; i < iptc.TagCount(); ++i) {
            const TTagEntry entry = iptc.TagAt(i);
            if (iptc.IndexOfTag(entry.Name) < 0) {
                return "an entry cannot be found by its own name";
            }
        }
        iptc.TagValue("Keywords", "");
    } catch (const std::exception& failure) {
        return std::string("ParseIptc let a failure out: ") + failure.what();
    }
    return {};
}

}  // namespace kadrum::fuzz
