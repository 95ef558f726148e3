#include "photolist/PhotoFacts.h"

#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"
#include "exif/ImgData.h"
#include "photolist/FileInfo.h"

namespace kadrum {

namespace {

// The reader has been given the photo (and `read` is its answer); what follows is the same for
// files and bytes.
void TakeFromReader(const TimgData& reader, bool read, PhotoFacts& facts) {
    facts.Read = read;
    facts.Status = reader.StatusText;
    facts.HasExif = reader.HasExif();
    if (!read || !facts.HasExif || !reader.ExifInfo) {
        return;
    }
    facts.DateText = reader.ExifInfo->ExifDateText;
    facts.Camera = CameraName(reader.ExifInfo->CameraMake, reader.ExifInfo->CameraModel);
    const TDateTime shot = ShotTimeFromDateText(facts.DateText);
    if (shot != 0) {
        facts.ShotTime = shot;
    }
}

}  // namespace

PhotoFacts ReadPhotoFacts(TimgData& reader, const std::string& path) {
    PhotoFacts facts;
    try {
        const bool read = reader.ProcessFile(path);
        // The reader has the file time of every file it found; the rest fail as the file time
        // of a missing file does.
        facts.FileTime = reader.SourceFile.empty() ? ReadFileTime(path) : reader.SourceFileTime;
        facts.Identity = {reader.SourceFileDevice, reader.SourceFileInode};
        TakeFromReader(reader, read, facts);
    } catch (const Exception& failure) {
        facts.Status = reader.StatusText;
        facts.Failure = failure.Message();
        facts.ShotTime.reset();
    }
    return facts;
}

PhotoFacts ReadPhotoFacts(const std::string& path) {
    TimgData reader(BuildSummary);
    return ReadPhotoFacts(reader, path);
}

PhotoFacts ReadPhotoFactsOfBytes(TimgData& reader, std::span<const std::uint8_t> bytes,
                                 FileKind kindByName) {
    PhotoFacts facts;
    try {
        TakeFromReader(reader, reader.ProcessBytes(bytes, kindByName), facts);
    } catch (const Exception& failure) {
        facts.Status = reader.StatusText;
        facts.Failure = failure.Message();
        facts.ShotTime.reset();
    }
    return facts;
}

}  // namespace kadrum
