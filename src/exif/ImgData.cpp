#include "exif/ImgData.h"

#include <sys/stat.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "datetime/DateTimeFormats.h"
#include "exif/bytes/ByteSource.h"
#include "exif/bytes/FileByteSource.h"
#include "exif/containers/ContainerFileReader.h"
#include "exif/containers/FileKind.h"
#include "exif/jpeg/JpegSectionScanner.h"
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
            if (!ContainerFileReader(*this).read(kind, source)) {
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
    return JpegSectionScanner(*this).scan(source);
}

void TimgData::ProcessExif() {
    ExifSegmentReader(*this).read();
}

bool TimgData::ReadTiffFile(const std::shared_ptr<const ByteSource>& source) {
    const TiffFormatScope scope(TiffFormat);
    try {
        return ReadTiffSections(source);
    } catch (const std::exception& failure) {
        NoteFailure(failure);
        return false;
    }
}

bool TimgData::ReadTiffSections(const std::shared_ptr<const ByteSource>& source) {
    return TiffFileReader(*this).read(source);
}

void TimgData::NoteFailure(const std::exception& failure) {
    FailureText = failure.what();
    if (ExifInfo) {
        ExifInfo->appendTrace(ExifInfo->TraceText, "\r\nRead failure = " + FailureText);
    }
}

}  // namespace kadrum
