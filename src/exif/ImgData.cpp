#include "exif/ImgData.h"

#include <sys/stat.h>

#include "datetime/DateTimeFormats.h"
#include "exif/FileKind.h"

namespace kadrum {

namespace {

// A name that exists and is not a directory; symbolic links are followed.
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

TimgData::TimgData(int buildCode) : BuildCode(buildCode) {
    Reset();
}

std::unique_ptr<TimgData> TimgData::Create(int buildCode) {
    return std::make_unique<TimgData>(buildCode);
}

TimgData::~TimgData() = default;

void TimgData::Reset() {
    SectionCount = 0;
    ExifSection.reset();
    IptcSection.reset();
    CommentSection.reset();
    JfifSection.reset();
    SourceFile.clear();
    SourceFileTime = 0;
    SourceFileSize = 0;
    StatusText.clear();
    ExifInfo.reset();
    IptcInfo.reset();
    BigEndian = false;
    DataBlock = {};  // a mapped file is let go with the results of its read
}

void TimgData::ReadFileInfo(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0) {
        return;
    }
    SourceFile = fileName;
    SourceFileTime = ReadFileTime(fileName);
    SourceFileSize = static_cast<std::int64_t>(info.st_size);
}

bool TimgData::ProcessFile(const std::string& fileName) {
    Reset();
    if (!fileExists(fileName)) {
        return false;
    }
    ReadFileInfo(fileName);
    try {
        StatusText = statusNotExifFile;
        switch (fileKindOf(fileName)) {
            case FileKind::jpeg:
                if (!ReadJpegFile(fileName)) {
                    return false;
                }
                break;
            case FileKind::tiff:
                if (!ReadTiffFile(fileName)) {
                    return false;
                }
                break;
            case FileKind::other:
                return false;
        }
        StatusText = statusNone;
        return true;
    } catch (...) {
        // Whatever was made before the failure stays until the next Reset.
        StatusText = statusIllegalConstruction;
        return false;
    }
}

}  // namespace kadrum
