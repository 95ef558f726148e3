#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/MessageText.h"
#include "datetime/DateTime.h"
#include "exif/containers/FileKind.h"
#include "photolist/FileIdentity.h"

namespace kadrum {

class TimgData;

// What the photo list makes of one file: its file time, its EXIF date text and shot time, its
// camera, what the reader said, and the failure with which the list refuses the file.
struct PhotoFacts {
    TDateTime FileTime = 0;
    bool Read = false;  // the reader understood the file
    bool HasExif = false;
    std::string Status;    // the reader's status text
    std::string DateText;  // the EXIF date text; empty when there is none
    std::optional<TDateTime> ShotTime;
    std::string Camera;     // EXIF make and model; empty when unknown
    FileIdentity Identity;  // from the look-up that gave the file time; unknown for bytes
    // The message with which adding the file fails (its file time cannot be read); then
    // ShotTime is none.
    std::optional<MessageText> Failure;
};

// Reads the file at `path` with `reader`, which keeps the tags for callers that show them. Only
// failures of our own (kadrum::Exception) become Failure; anything else is let out.
PhotoFacts ReadPhotoFacts(TimgData& reader, const std::string& path);
// The same with a reader of its own.
PhotoFacts ReadPhotoFacts(const std::string& path);
// The facts of a photo held in memory, as of a file of that content: no file time. The reader
// looks at the bytes in place, so they must outlive its use (TimgData::ProcessBytes).
PhotoFacts ReadPhotoFactsOfBytes(TimgData& reader, std::span<const std::uint8_t> bytes,
                                 FileKind kindByName);

}  // namespace kadrum
