/*
 * Builds a JPEG-shaped byte stream for an index. The stream holds a start marker, an EXIF segment,
 * a quantization table, frame and scan headers, pseudo-random entropy data up to the requested
 * size, and an end marker. The EXIF TIFF comes from TiffBuilder with a maker note from
 * MakerNoteBuilder, following one of four camera profiles chosen by index. Where the note counts
 * from the EXIF header, the TIFF is built twice. The same index and size always give the same
 * bytes.
 */
#include "SyntheticPhoto.h"

#include <array>
#include <cstdio>
#include <string>

#include "MakerNoteBuilder.h"
#include "TiffBuilder.h"

namespace kadrum::bench {

namespace {

using testing::exifSegment;
using testing::MakerNoteBuilder;
using testing::offsetOf;
using testing::segment;
using testing::TiffBuilder;

struct Camera {
    const char* make;
    const char* model;
    bool bigEndian;
};

constexpr std::array cameras = {
    Camera{"Canon", "Canon EOS 40D", false},
    Camera{"Canon", "Canon PowerShot S95", false},
    Camera{"NIKON CORPORATION", "NIKON D700", true},
    Camera{"OLYMPUS IMAGING CORP.", "E-M5", false},
};

// Month is 1 + index % 12, and the seconds fold into 28 days, so the day stays valid in any month:
// index 1 gives seconds 7919, that is month 02, day 01, 02:11:59.
std::string DateText(int index, int secondsLater) {
    const int seconds = (index * 7919 + secondsLater) % (86400 * 28);
    char text[32];
    std::snprintf(text, sizeof text, "2011:%02d:%02d %02d:%02d:%02d", 1 + index % 12,
                  1 + seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

// Prefix strings are built with explicit lengths because they hold zero bytes. The last branch
// serves every other make and puts the index's low byte into one entry, so notes differ between
// photos.
MakerNoteBuilder NoteFor(const Camera& camera, int index) {
    const std::string make = camera.make;
    if (make.starts_with("NIKON")) {
        std::string prefix("Nikon\0\x02\x10\0\0", 10);
        prefix += std::string("MM\0\x2A\0\0\0\x08", 8);
        MakerNoteBuilder note(prefix, true);
        note.ascii(0x0004, "FINE").rationals(0x0084, {{240, 10}, {700, 10}, {28, 10}, {28, 10}});
        return note;
    }
    if (make.starts_with("OLYMPUS")) {
        MakerNoteBuilder note(std::string("OLYMP\0\x01\0", 8));
        note.shorts(0x0200, {0, 0, 0}).ascii(0x0207, "D4029").shorts(0x0201, {2});
        return note;
    }
    MakerNoteBuilder note("");
    note.shorts(0x0001, {92, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})
        .ascii(0x0006, "IMG:EOS 40D JPEG")
        .ascii(0x0007, "Firmware Version 1.0.3")
        .shorts(0x0004, {68, 0, 160, 65504, 96, 288, 0, 0, 3, 0, 8, 8, 155, 0, 0, 0, 0, 0})
        .entry(0x000C, 4, 1, {static_cast<std::uint8_t>(index), 0x12, 0x34, 0x00});
    return note;
}

std::vector<std::uint8_t> ExifTiff(int index) {
    const Camera& camera = cameras[static_cast<std::size_t>(index) % cameras.size()];
    const MakerNoteBuilder note = NoteFor(camera, index);
    // Canon and Olympus notes count their offsets from the EXIF TIFF header, Nikon's from its own
    // header at byte 10.
    const bool fromExifHeader = !std::string(camera.make).starts_with("NIKON");
    const auto build = [&](std::int64_t noteOrigin) {
        TiffBuilder builder;
        if (camera.bigEndian) {
            builder.bigEndian();
        }
        builder.ascii(0x010F, camera.make)
            .ascii(0x0110, camera.model)
            .shorts(0x0112, {1})
            .rational(0x011A, 72, 1)
            .rational(0x011B, 72, 1)
            .shorts(0x0128, {2})
            .ascii(0x0131, "Firmware 1.03")
            .ascii(0x0132, DateText(index, 0))
            .pointer(0x8769, 1);
        builder.directory()
            .rational(0x829A, 1, 125)
            .rational(0x829D, 56, 10)
            .shorts(0x8822, {2})
            .shorts(0x8827, {400})
            .undefined(0x9000, {'0', '2', '2', '1'})
            .ascii(0x9003, DateText(index, 0))
            .ascii(0x9004, DateText(index, 0))
            .rational(0x9201, 7, 1, 10)
            .rational(0x9202, 5, 1)
            .rational(0x9204, 0, 3, 10)
            .shorts(0x9207, {5})
            .shorts(0x9209, {16})
            .rational(0x920A, 500, 10)
            .undefined(0x927C, note.build(noteOrigin))
            .undefined(0x9286, std::vector<std::uint8_t>(72, 0))
            .shorts(0xA001, {1})
            .longValue(0xA002, 3888)
            .longValue(0xA003, 2592)
            .shorts(0xA402, {0})
            .shorts(0xA403, {0})
            .shorts(0xA406, {0});
        return builder.build();
    };
    // Notes that count from their own header take a fixed origin and need only one build.
    if (!fromExifHeader) {
        return build(-10);
    }
    // The first build with origin 0 serves only to find, with offsetOf, where the note's bytes sit
    // in the TIFF. The second build uses that position, which holds as long as the note's length
    // does not change with its origin.
    return build(static_cast<std::int64_t>(offsetOf(build(0), note.build(0))));
}

}  // namespace

std::vector<std::uint8_t> SyntheticPhoto(int index, std::size_t size) {
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8};
    const std::vector<std::uint8_t> exif = exifSegment(ExifTiff(index));
    bytes.insert(bytes.end(), exif.begin(), exif.end());
    const std::vector<std::uint8_t> quantTable(65, 0x10);
    const std::vector<std::uint8_t> tables = segment(0xDB, quantTable);
    bytes.insert(bytes.end(), tables.begin(), tables.end());
    const std::vector<std::uint8_t> frame = {8, 0x0F, 0x30, 0x0A, 0x20, 1, 1, 0x11, 0};
    const std::vector<std::uint8_t> start = segment(0xC0, frame);
    bytes.insert(bytes.end(), start.begin(), start.end());
    const std::vector<std::uint8_t> scan = segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
    bytes.insert(bytes.end(), scan.begin(), scan.end());

    // Entropy-coded data: any byte, with every 0xFF stuffed by a zero as a coder writes it.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(index);
    bytes.reserve(size + 16);
    // Stops two bytes short to leave room for the end marker. A stuffed 0xFF can add one more
    // byte, so the photo is size or size + 1 bytes once the headers fit within size.
    while (bytes.size() + 2 < size) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const auto byte = static_cast<std::uint8_t>(state);
        bytes.push_back(byte);
        if (byte == 0xFF) {
            bytes.push_back(0x00);
        }
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

}  // namespace kadrum::bench
