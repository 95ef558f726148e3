/*
 * Reads a byte vector as a JPEG file through a new TimgData and keeps the reader together with its
 * ProcessFile result. readJpeg first writes the bytes into a temporary directory because
 * ProcessFile takes a file path.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "exif/ImgData.h"

namespace kadrum::testing {

// What reading one JPEG file left in its reader.
struct JpegRead {
    std::unique_ptr<TimgData> reader;
    bool result = false;

    // Returns an empty string unless the read succeeded and left EXIF info, so ExifInfo is only
    // dereferenced when present.
    std::string dateText() const {
        return result && reader->HasExif() && reader->ExifInfo ? reader->ExifInfo->ExifDateText
                                                               : std::string();
    }
};

inline JpegRead readJpeg(const std::vector<std::uint8_t>& bytes, int buildCode = BuildEverything) {
    const TempDir dir;
    JpegRead read{TimgData::Create(buildCode)};
    read.result = read.reader->ProcessFile(dir.write("photo.jpg", bytes));
    return read;
}

}  // namespace kadrum::testing
