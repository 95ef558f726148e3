#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "datetime/DateTime.h"
#include "exif/bytes/EndInd.h"
#include "exif/bytes/WalkLimits.h"
#include "exif/containers/FileKind.h"
#include "exif/iptc/IptcData.h"
#include "exif/jpeg/Section.h"
#include "exif/tiff/BuildParts.h"
#include "exif/tiff/ImageInfo.h"

struct stat;

namespace kadrum {

class ByteSource;
struct ClipCreationTime;
struct JpegSections;

// The reader's status texts; the stages that set the others name them
// (statusIllegallySizedDirectory in ImageInfo.h, the EXIF header's in ExifSegmentReader.h).
inline constexpr std::string_view statusNotExifFile = "Not an EXIF file";
inline constexpr std::string_view statusIllegalConstruction = "Illegal Exif construction";
inline constexpr std::string_view statusNone = "<none>";

// The metadata reader of one photo file at a time, and the front of the stages that read it: it
// chooses the stages by the file's kind, hands each its bytes and keeps what they found; no stage
// writes the reader's fields. ProcessFile never lets a failure of the read out: it answers false
// and leaves the reason in StatusText.
//
//     TimgData reader(BuildEverything);
//     if (reader.ProcessFile(path) && reader.HasExif()) { use(reader.ExifInfo->ExifDateText); }
class TimgData : public tEndInd {
  public:
    explicit TimgData(int buildCode);
    static std::unique_ptr<TimgData> Create(int buildCode);
    ~TimgData();

    // Not copied: what a read found belongs to its reader.
    TimgData(const TimgData&) = delete;
    TimgData& operator=(const TimgData&) = delete;

    // Empties the reader; BuildCode, TiffFormat and the contents of Sections stay.
    void Reset();
    // Reads the file at `fileName`; true when it was read. A missing file gives false with an
    // empty StatusText. Only a file time that cannot be converted fails (kadrum::Exception).
    bool ProcessFile(const std::string& fileName);
    // Reads a photo held in memory, as ProcessFile reads a file of that content: the bytes
    // decide its kind, `kindByName` only where they cannot tell. There is no file name, time
    // or status of a file system; SourceFileSize is the number of bytes. The reader looks at
    // the bytes in place, without a copy (its sections may point into them): they must stay
    // alive and unchanged until the next read, Reset or the reader's end.
    bool ProcessBytes(std::span<const std::uint8_t> bytes, FileKind kindByName);
    // Reads the file as ProcessFile does (its answer aside) and decodes its IPTC segment into
    // IptcInfo; true when that holds datasets.
    bool ReadIptcFile(const std::string& fileName);
    bool HasExif() const noexcept { return ExifSection.has_value(); }
    bool HasMetaData() const noexcept {
        return ExifSection.has_value() || CommentSection.has_value() || IptcSection.has_value();
    }

    // The kept segments in file order: Sections[i] is segment i + 1; SectionCount are in use.
    std::array<tSection, maxJpegSections> Sections{};
    bool TiffFormat = false;  // true only while a TIFF-family file is being read
    int BuildCode = 0;
    int SectionCount = 0;
    // Indexes into Sections.
    std::optional<std::size_t> ExifSection;
    std::optional<std::size_t> IptcSection;
    std::optional<std::size_t> CommentSection;
    std::optional<std::size_t> JfifSection;
    std::string SourceFile;
    TDateTime SourceFileTime = 0;
    std::int64_t SourceFileSize = 0;
    // The device and inode of the file read; both 0 for bytes in memory or a file not found.
    std::uint64_t SourceFileDevice = 0;
    std::uint64_t SourceFileInode = 0;
    std::string StatusText;
    // Why the read last went wrong, wherever it did (also in the trace); empty when it did not.
    std::string FailureText;
    std::unique_ptr<TImageInfo> ExifInfo;
    std::unique_ptr<TIPTCdata> IptcInfo;

    // Scans a JPEG file's marker segments up to the image data and keeps them in Sections,
    // walking the EXIF one as the scan meets it; true when an EXIF, IPTC or comment segment was
    // found. A stored segment length below 2, or an EXIF segment whose first directory cannot be
    // read, gives false. Read failures are let out.
    bool ReadJpegSections(const ByteSource& source);
    // Checks the header of the EXIF section and walks its directories into a new ExifInfo;
    // false when its first directory cannot be read.
    bool ProcessExif();
    // Reads a TIFF-family file ("II" or "MM" first): walks its directories from the first one
    // that its header names, with the whole file in reach. False for any other file, and when
    // the first directory cannot be read.
    bool ReadTiffSections(const std::shared_ptr<const ByteSource>& source);

    // Read a JPEG or a TIFF-family file, or one held inside a container file; a failure
    // inside is recorded and gives false.
    bool ReadJpegFile(const ByteSource& source);
    bool ReadTiffFile(const std::shared_ptr<const ByteSource>& source);

    // The one way a failure inside the read is recorded: its reason goes to FailureText and to
    // the trace, whether the read goes on past it or ends.
    void NoteFailure(const std::exception& failure);

  private:
    // Where a walk of a TIFF structure goes: into a new ExifInfo, or into the one there is (a
    // CR3 file's second directory; a new one when there is none yet).
    enum class TiffInto { newInfo, sameInfo };

    void ReadFileInfo(const std::string& fileName, const struct ::stat& info);
    // Opens the source and reads it; no failure gets out: it gives false and a status text.
    bool ReadGuarded(const std::function<std::shared_ptr<const ByteSource>()>& open,
                     FileKind kindByName);
    // Reads the source by the kind its first bytes show.
    bool ReadSource(const std::shared_ptr<const ByteSource>& source, FileKind kindByName);
    // Reads what a container file keeps, where the container reader found it.
    bool ReadContainerFile(FileKind kind, const std::shared_ptr<const ByteSource>& source);
    // ReadTiffFile into a new or the present ExifInfo.
    bool ReadTiff(const std::shared_ptr<const ByteSource>& source, TiffInto into);
    bool WalkTiff(const std::shared_ptr<const ByteSource>& source, TiffInto into);
    // Keeps the segments the JPEG scan has found so far as Sections and their roles.
    void TakeSections(const JpegSections& found);
    // A file without segments (a TIFF-family file, a clip) has its image information stand
    // where a JPEG file's EXIF segment would, as segment 0, whose bytes are the file itself and
    // not a copy. Gives the new ExifInfo.
    TImageInfo& StartExifOfWholeFile();
    // A clip's creation time stands in ExifInfo as its date text and as a tag.
    bool TakeClipTime(const ClipCreationTime& time);
    // The status and the failure that the walks left in ExifInfo become the reader's.
    void TakeWalkStatus();
};

}  // namespace kadrum
