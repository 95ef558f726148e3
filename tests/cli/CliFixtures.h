/*
 * Test helpers that prepare files on disk for command-line runs and inspect what those runs leave
 * behind. They write byte buffers to paths that may not exist yet, read files back whole, and
 * build small JPEGs through TiffBuilder, with or without an EXIF capture date. Tests can also
 * backdate a file's last-write time from local calendar fields and list every regular file under
 * an output tree.
 */
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "exif/TiffBuilder.h"

namespace kadrum::testing {

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Parent directories are created first, so a path deep inside a fresh temporary tree can be
    // written without the test setting it up.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A JPEG whose EXIF block holds DateTimeOriginal; an empty text gives a JPEG without EXIF.
inline std::vector<std::uint8_t> JpegWithShotTime(const std::string& dateText) {
    if (dateText.empty()) {
        // A lone 0xE0 segment keeps the result a JPEG while giving readers no EXIF block to find.
        return jpegFile({segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0})});
    }
    // The 0x9003 text goes into the directory built after the 0x8769 pointer entry, not into the
    // first directory beside 0x010F.
    const std::vector<std::uint8_t> tiff = TiffBuilder()
                                               .ascii(0x010F, "Kadrum")
                                               .pointer(0x8769, 1)
                                               .directory()
                                               .ascii(0x9003, dateText)
                                               .build();
    return jpegFile({exifSegment(tiff)});
}

// Sets the last-write time to a local date and time.
inline void SetLocalFileTime(const std::string& path, int year, int month, int day, int hour = 12,
                             int minute = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A value of -1 lets mktime decide whether daylight saving applies on that date, so the given
    // wall-clock hour is kept in either season.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // Access and modification times both get the same whole second.
    const std::array<timespec, 2> times{timespec{when, 0}, timespec{when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times.data(), 0);
}

// The names of the regular files below a directory, relative to it.
inline std::set<std::string> FilesBelow(const std::string& directory) {
    std::set<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing directory yield an empty set instead of throwing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory, error)) {
        if (entry.is_regular_file()) {
            names.insert(std::filesystem::relative(entry.path(), directory).string());
        }
    }
    return names;
}

}  // namespace kadrum::testing
