#include "exif/ImgData.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "datetime/DateTimeFormats.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FileByteSource.h"
#include "exif/bytes/SliceByteSource.h"
#include "exif/containers/ClipCreationTime.h"
#include "exif/containers/ContainerFileReader.h"
#include "exif/containers/FileKind.h"
#include "exif/jpeg/JpegSectionScanner.h"
#include "exif/makernote/TmsInfo.h"
#include "exif/tiff/ExifSegmentReader.h"
#include "exif/tiff/TiffFileReader.h"

namespace kadrum {

namespace {

// Clears TiffFormat however the read ends, an open failure included.
class TiffFormatScope {
  public:
    explicit TiffFormatScope(bool& flag) noexcept : m_flag(flag) { m_flag = true; }
    ~TiffFormatScope() { m_flag = false; }
    TiffFormatScope(const TiffFormatScope&) = delete;
    TiffFormatScope& operator=(const TiffFormatScope&) = delete;

  private:
    bool& m_flag;
};

}  // namespace

TimgData::TimgData(int buildCode) : BuildCode(buildCode) {
    Reset();
}

std::unique_ptr<TimgData> TimgData::Create(int buildCode) {
    return std::make_unique<TimgData>(buildCode);
}

TimgData::~TimgData() {
    // Segments are let go in file order, lowest address first, so that the allocator merges
    // them into one free block and gives memory back to the system once per file rather than
    // once per segment (the reverse order of member destruction would do the latter).
    for (tSection& section : Sections) {
        section.Data = {};
    }
}

void TimgData::Reset() {
    SectionCount = 0;
    ExifSection.reset();
    IptcSection.reset();
    CommentSection.reset();
    JfifSection.reset();
    SourceFile.clear();
    SourceFileTime = 0;
    SourceFileSize = 0;
    SourceFileDevice = 0;
    SourceFileInode = 0;
    StatusText.clear();
    FailureText.clear();
    ExifInfo.reset();
    IptcInfo.reset();
    BigEndian = false;
    DataBlock = {};  // the bytes read from the file go with the results of the read
}

void TimgData::ReadFileInfo(const std::string& fileName, const struct ::stat& info) {
    SourceFile = fileName;
    SourceFileTime = FileTimeFromStatus(info);
    SourceFileSize = static_cast<std::int64_t>(info.st_size);
    SourceFileDevice = static_cast<std::uint64_t>(info.st_dev);
    SourceFileInode = static_cast<std::uint64_t>(info.st_ino);
}

bool TimgData::ProcessFile(const std::string& fileName) {
    Reset();
    // One look-up serves both the existence test (a name that is not a directory; symbolic
    // links are followed) and the file information.
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    ReadFileInfo(fileName, info);
    // An open failure is reported as a broken file is.
    return ReadGuarded([&fileName] { return std::make_shared<const FileByteSource>(fileName); },
                       fileKindOf(fileName));
}

bool TimgData::ProcessBytes(std::span<const std::uint8_t> bytes, FileKind kindByName) {
    Reset();
    SourceFileSize = static_cast<std::int64_t>(bytes.size());
    return ReadGuarded(
        [bytes] { return std::make_shared<const MemoryByteSource>(ByteBlock::keptByOwner(bytes)); },
        kindByName);
}

bool TimgData::ReadGuarded(const std::function<std::shared_ptr<const ByteSource>()>& open,
                           FileKind kindByName) {
    try {
        StatusText = statusNotExifFile;
        return ReadSource(open(), kindByName);
    } catch (const std::exception& failure) {
        // Whatever was made before the failure stays until the next Reset.
        NoteFailure(failure);
        StatusText = statusIllegalConstruction;
        return false;
    } catch (...) {  // no std::exception: there is no reason text to keep
        StatusText = statusIllegalConstruction;
        return false;
    }
}

bool TimgData::ReadSource(const std::shared_ptr<const ByteSource>& source, FileKind kindByName) {
    std::array<std::uint8_t, fileKindBytes> firstBytes{};
    const std::size_t got = source->readAt(0, firstBytes);
    const FileKind kind = fileKindOf(std::span(firstBytes).first(got), kindByName);
    switch (kind) {
        case FileKind::jpeg:
            if (!ReadJpegFile(*source)) {
                return false;
            }
            break;
        case FileKind::tiff:
            if (!ReadTiffFile(source)) {
                return false;
            }
            break;
        case FileKind::isoMedia:
        case FileKind::raf:
        case FileKind::mrw:
        case FileKind::png:
        case FileKind::webp:
            if (!ReadContainerFile(kind, source)) {
                return false;
            }
            break;
        case FileKind::other:
            return false;
    }
    StatusText = statusNone;
    return true;
}

bool TimgData::ReadJpegFile(const ByteSource& source) {
    TiffFormat = false;
    try {
        return ReadJpegSections(source);
    } catch (const std::exception& failure) {
        NoteFailure(failure);
        return false;
    }
}

bool TimgData::ReadJpegSections(const ByteSource& source) {
    JpegSectionScanner scanner(source);
    try {
        // The EXIF segment is walked as soon as the scan meets it: one whose first directory
        // cannot be read ends the read there.
        while (scanner.scanToNextExif()) {
            TakeSections(scanner.found());
            if (!ProcessExif()) {
                return false;
            }
        }
    } catch (const std::exception&) {
        TakeSections(scanner.found());  // the segments met before the failure stay
        throw;
    }
    TakeSections(scanner.found());
    return scanner.foundMetaData();
}

void TimgData::TakeSections(const JpegSections& found) {
    std::copy_n(found.sections.begin(), found.count, Sections.begin());
    SectionCount = found.count;
    ExifSection = found.exif;
    IptcSection = found.iptc;
    CommentSection = found.comment;
    JfifSection = found.jfif;
    if (IptcSection && !IptcInfo) {
        IptcInfo = std::make_unique<TIPTCdata>();
    }
}

bool TimgData::ProcessExif() {
    if (!ExifSection) {
        return true;
    }
    const tSection& section = Sections[*ExifSection];
    ExifInfo = std::make_unique<TImageInfo>(BuildCode);
    DataBlock = section.Data;  // shared, not copied
    StatusText = statusNotExifFile;
    const ExifSegmentFindings found =
        ExifSegmentReader(ReadMakerNoteOf).read(section.Data, section.Size, *ExifInfo);
    if (found.bigEndian) {
        BigEndian = *found.bigEndian;
    }
    if (!found.status.empty()) {
        StatusText = found.status;
    }
    TakeWalkStatus();
    return !found.readFailed;
}

bool TimgData::ReadTiffFile(const std::shared_ptr<const ByteSource>& source) {
    return ReadTiff(source, TiffInto::newInfo);
}

bool TimgData::ReadTiff(const std::shared_ptr<const ByteSource>& source, TiffInto into) {
    const TiffFormatScope scope(TiffFormat);
    try {
        return WalkTiff(source, into);
    } catch (const std::exception& failure) {
        NoteFailure(failure);
        return false;
    }
}

bool TimgData::ReadTiffSections(const std::shared_ptr<const ByteSource>& source) {
    return WalkTiff(source, TiffInto::newInfo);
}

bool TimgData::WalkTiff(const std::shared_ptr<const ByteSource>& source, TiffInto into) {
    const TiffFileReader tiff(buildPartsOf(BuildCode), ReadMakerNoteOf);
    const std::optional<TiffFile> file = tiff.open(source);
    if (!file) {
        return false;
    }
    if (into == TiffInto::newInfo || !ExifInfo) {
        StartExifOfWholeFile().TiffFormat = true;
    }
    DataBlock = file->window;
    const bool walked = tiff.walk(*file, *ExifInfo);
    TakeWalkStatus();
    return walked;
}

TImageInfo& TimgData::StartExifOfWholeFile() {
    SectionCount = 1;
    ExifSection = 0;
    Sections[0].Data = {};
    ExifInfo = std::make_unique<TImageInfo>(BuildCode);
    return *ExifInfo;
}

bool TimgData::ReadContainerFile(FileKind kind, const std::shared_ptr<const ByteSource>& source) {
    const ContainerMetadata found = ContainerFileReader(*source).locate(kind);
    const auto slice = [&source](const ByteRange& range) {
        return std::make_shared<const SliceByteSource>(source, range.offset, range.length);
    };
    if (found.jpeg) {
        return ReadJpegFile(*slice(*found.jpeg));
    }
    if (found.clipTime) {
        return TakeClipTime(*found.clipTime);
    }
    bool read = found.tiff && ReadTiff(slice(*found.tiff), TiffInto::newInfo);
    // A CR3 file's EXIF directory joins its first one: the camera comes from the first, the date
    // text is the last date met.
    if (found.furtherTiff) {
        read = ReadTiff(slice(*found.furtherTiff), TiffInto::sameInfo) || read;
    }
    return read;
}

bool TimgData::TakeClipTime(const ClipCreationTime& time) {
    TImageInfo& info = StartExifOfWholeFile();
    info.ExifDateText = time.dateText;
    const BuildParts parts = buildPartsOf(BuildCode);
    if (parts.tagList) {
        TTagEntry entry;
        entry.Source = TagSource::quickTime;
        entry.Format = formatAscii;
        entry.Name = time.tagName;
        entry.Description = time.tagDescription;
        if (parts.texts) {
            entry.Text = time.dateText;
        }
        info.TagList.push_back(std::move(entry));
    }
    return true;
}

bool TimgData::ReadIptcFile(const std::string& fileName) {
    ProcessFile(fileName);  // a file whose EXIF cannot be read may still hold IPTC records
    if (!IptcInfo || !IptcSection) {
        return false;
    }
    IptcInfo->ParseIptc(Sections[*IptcSection].Data.bytes());
    return IptcInfo->HasData();
}

void TimgData::TakeWalkStatus() {
    if (!ExifInfo) {
        return;
    }
    if (!ExifInfo->StatusText.empty()) {
        StatusText = ExifInfo->StatusText;
    }
    if (!ExifInfo->FailureText.empty()) {
        FailureText = ExifInfo->FailureText;
    }
}

void TimgData::NoteFailure(const std::exception& failure) {
    FailureText = failure.what();
    if (ExifInfo) {
        ExifInfo->NoteFailure(failure);
    }
}

}  // namespace kadrum
