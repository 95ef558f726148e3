/*
 * Tests how TimgData reads maker notes: each make picks its note layout and tag table, the same
 * note gives the same values from a TIFF file and a JPEG file, and a broken or unknown note leaves
 * the rest of the EXIF read intact. tiffWithNote places a MakerNoteBuilder note in the EXIF
 * directory of a TiffBuilder structure, with value offsets counted from the point an Origin names.
 * readAs writes that structure as a TIFF file or as a JPEG EXIF segment and reads it. makerTags
 * and makerText then pick out the tags whose source is the maker note.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JpegReading.h"
#include "MakerNoteBuilder.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "exif/ImgData.h"

namespace kadrum {
namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::MakerNoteBuilder;
using testing::offsetOf;
using testing::TempDir;
using testing::TiffBuilder;

// Where the value offsets of a maker note count from.
enum class Origin { exifHeader, ownHeaderAt10, noteStart };

// The make, model and optional version that tiffWithNote writes before the note, and the byte
// order of the outer structure.
struct Camera {
    std::string make;
    std::string model;
    std::string exifVersion;  // none when empty
    bool bigEndian = false;
};

// A TIFF structure whose EXIF directory holds the maker note, followed by an ExifImageWidth.
std::vector<std::uint8_t> tiffWithNote(const Camera& camera, const MakerNoteBuilder& note,
                                       Origin origin) {
    // Builds the whole structure for one origin; it runs twice because exifHeader offsets need the
    // note's place in the file, and that place is the same in both builds since the origin changes
    // only the numbers inside the note.
    const auto build = [&](std::int64_t noteOrigin) {
        TiffBuilder builder;
        if (camera.bigEndian) {
            builder.bigEndian();
        }
        // The pointer to directory 1 followed by directory() makes the entries added after it form
        // the EXIF directory.
        builder.ascii(0x010F, camera.make).ascii(0x0110, camera.model).pointer(0x8769, 1);
        builder.directory();
        if (!camera.exifVersion.empty()) {
            builder.undefined(0x9000, std::vector<std::uint8_t>(camera.exifVersion.begin(),
                                                                camera.exifVersion.end()));
        }
        // The width entry after the note checks that the outer directory is still read correctly
        // once the note is done.
        builder.undefined(0x927C, note.build(noteOrigin)).shorts(0xA002, {640});
        return builder.build();
    };
    const std::size_t noteOffset = offsetOf(build(0), note.build(0));
    // For ownHeaderAt10 a value at note byte 40 is stored as 30, counted from a header 10 bytes
    // in; noteStart stores 40 itself.
    const std::int64_t noteOrigin = origin == Origin::exifHeader      ? std::int64_t(noteOffset)
                                    : origin == Origin::ownHeaderAt10 ? -10
                                                                      : 0;
    return build(noteOrigin);
}

// Writes the structure as a.nef, or as the EXIF segment of a JPEG a.jpg, and reads that file; the
// read result is checked here while the reader is still returned for inspection.
std::unique_ptr<TimgData> readAs(const std::vector<std::uint8_t>& tiff, bool fromTiff) {
    const TempDir dir;
    auto reader = TimgData::Create(BuildEverything);
    const bool read = fromTiff
                          ? reader->ProcessFile(dir.write("a.nef", tiff))
                          : reader->ProcessFile(dir.write("a.jpg", jpegFile({exifSegment(tiff)})));
    EXPECT_TRUE(read);
    return reader;
}

// Keeps only tags marked as maker-note tags, in TagList order, as name and text pairs; ExifInfo
// must be set.
std::vector<std::pair<std::string, std::string>> makerTags(const TimgData& reader) {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const TTagEntry& entry : reader.ExifInfo->TagList) {
        if (entry.Source == TagSource::makerNote) {
            tags.emplace_back(entry.Name, entry.Text);
        }
    }
    return tags;
}

// Returns the text of the first tag with that name, or "<absent>" when there is none.
std::string makerText(const TimgData& reader, const std::string& name) {
    for (const auto& [tagName, text] : makerTags(reader)) {
        if (tagName == name) {
            return text;
        }
    }
    return "<absent>";
}

// A 10-byte signature followed by the note's own 8-byte TIFF header in the chosen order, hence
// Origin::ownHeaderAt10; the rationals 180/10, 700/10, 35/10 and 45/10 read as 18.0-70.0(mm) and
// F3.5-F4.5.
MakerNoteBuilder newNikonNote(bool bigEndian) {
    std::string prefix("Nikon\0\x02\x10\0\0", 10);
    prefix +=
        bigEndian ? std::string("MM\0\x2A\0\0\0\x08", 8) : std::string("II\x2A\0\x08\0\0\0", 8);
    MakerNoteBuilder note(prefix, bigEndian);
    note.rationals(0x0084, {{180, 10}, {700, 10}, {35, 10}, {45, 10}});
    return note;
}

// Lets a case build its note with its entries in place, from a prefix, a byte order and a lambda
// that adds the entries.
MakerNoteBuilder prefixed(const std::string& prefix, bool bigEndian,
                          const std::function<void(MakerNoteBuilder&)>& entries) {
    MakerNoteBuilder note(prefix, bigEndian);
    entries(note);
    return note;
}

// fromJpegToo false limits a case to the TIFF file read.
struct NoteCase {
    const char* name;
    Camera camera;
    MakerNoteBuilder note;
    Origin origin;
    bool fromJpegToo;
    const char* tag;
    const char* text;
};

TEST(MakerNotes, EachMakeChoosesItsTableAndDirectory) {
    const std::string lens = "18.0-70.0(mm)  F3.5-F4.5";
    const auto oldNikon = [](MakerNoteBuilder& n) {
        n.shorts(0x0003, {1}).rationals(0x000A, {{2, 1}});
    };
    // Each case pairs a make, model and version with one note, the origin its offsets count from,
    // and one maker tag with its expected text: ASCII values read back quoted, some shorts as
    // translated words, rationals as raw fractions.
    const NoteCase cases[] = {
        {"NIKON CORPORATION 0220",
         {"NIKON CORPORATION", "NIKON D70", "0220"},
         newNikonNote(false),
         Origin::ownHeaderAt10,
         true,
         "LensInformation",
         lens.c_str()},
        {"Nikon in small letters",
         {"Nikon", "E5700", "0221", true},
         newNikonNote(true),
         Origin::ownHeaderAt10,
         true,
         "LensInformation",
         lens.c_str()},
        {"NIKON without version in a TIFF file, model D",
         {"NIKON CORPORATION", "NIKON D2X", ""},
         newNikonNote(false),
         Origin::ownHeaderAt10,
         false,
         "LensInformation",
         lens.c_str()},
        {"NIKON 0210 with Nikon",
         {"NIKON", "E990", "0210"},
         prefixed(std::string("Nikon\0\x01\0", 8), false, oldNikon),
         Origin::exifHeader,
         true,
         "Quality",
         "Vga Basic"},
        {"NIKON 0210 with Nikon, digital zoom",
         {"NIKON", "E990", "0210", true},
         prefixed(std::string("Nikon\0\x01\0", 8), true, oldNikon),
         Origin::exifHeader,
         true,
         "DigitalZoom",
         "2/1"},
        {"NIKON 0210 without Nikon",
         {"NIKON", "E880", "0210"},
         prefixed("", false,
                  [](MakerNoteBuilder& n) {
                      // The same lens entry as newNikonNote but without a prefix, so the directory
                      // starts at the note's first byte.
                      n.rationals(0x0084, {{180, 10}, {700, 10}, {35, 10}, {45, 10}});
                  }),
         Origin::exifHeader,
         true,
         "LensInformation",
         lens.c_str()},
        {"OLYMPUS",
         {"OLYMPUS OPTICAL CO.,LTD", "C3030Z", "0210"},
         prefixed(std::string("OLYMP\0\x01\0", 8), false,
                  [](MakerNoteBuilder& n) {
                      n.shorts(0x0201, {2}).rationals(0x0204, {{150, 100}});
                  }),
         Origin::exifHeader,
         true,
         "DigiZoom",
         "150/100"},
        {"CASIO QVC",
         {"CASIO COMPUTER CO.,LTD.", "EX-Z3", "0221", true},
         prefixed(std::string("QVC\0\0\0", 6), true,
                  [](MakerNoteBuilder& n) {
                      n.shorts(0x0008, {2}).rationals(0x2022, {{1200, 1}});
                  }),
         Origin::exifHeader,
         true,
         "ObjectDistance",
         "1200/1"},
        {"CASIO",
         {"CASIO", "QV-3000EX", "0210"},
         prefixed("", false,
                  [](MakerNoteBuilder& n) {
                      n.shorts(0x0002, {3}).shorts(0x0014, {64, 0, 0});
                  }),
         Origin::exifHeader,
         true,
         "Quality",
         "Fine"},
        {"FUJIFILM in big-endian data",
         {"FUJIFILM", "FinePix S2Pro", "0220", true},
         prefixed(std::string("FUJIFILM\x0C\0\0\0", 12), false,
                  [](MakerNoteBuilder& n) { n.shorts(0x1001, {3}).ascii(0x1000, "NORMAL "); }),
         Origin::noteStart,
         true,
         "Quality",
         "\"NORMAL \""},
        {"Canon",
         {"Canon", "Canon EOS 10D", "0221"},
         prefixed("", false,
                  [](MakerNoteBuilder& n) {
                      // The custom-functions shorts sit beside the firmware string; only the
                      // quoted firmware text is checked.
                      n.shorts(0x000F, {8, 257, 513, 769}).ascii(0x0007, "Firmware 1.0.0");
                  }),
         Origin::exifHeader,
         true,
         "FirmwareVersion",
         "\"Firmware 1.0.0\""},
        {"SEIKO EPSON",
         {"SEIKO EPSON CORP.", "PhotoPC 3000Z", "0210"},
         prefixed(std::string("EPSON\0\x01\0", 8), false,
                  [](MakerNoteBuilder& n) { n.ascii(0x0209, "EPSONCAM"); }),
         Origin::exifHeader,
         true,
         "CameraID",
         "\"EPSONCAM\""},
        {"SANYO",
         {"SANYO Electric Co.,Ltd.", "SR6", "0210", true},
         prefixed(std::string("SANYO\0\x01\0", 8), true,
                  [](MakerNoteBuilder& n) {
                      n.rationals(0x0204, {{3, 2}});
                  }),
         Origin::exifHeader,
         true,
         "DigiZoom",
         "3/2"},
        {"MINOLTA",
         {"Minolta Co., Ltd.", "DiMAGE 7", "0220"},
         prefixed("", false,
                  [](MakerNoteBuilder& n) {
                      // Four bytes fit inside the entry itself, and the zero byte reads back as a
                      // dot.
                      n.entry(0x0E00, 7, 4, {'P', 'I', 'M', 0});
                  }),
         Origin::exifHeader,
         true,
         "PIMdata",
         "\"PIM.\""},
    };
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> tiff = tiffWithNote(c.camera, c.note, c.origin);
        // Every case is read from the TIFF file; the JPEG read runs only when fromJpegToo is set.
        for (const bool fromTiff : {true, false}) {
            if (!fromTiff && !c.fromJpegToo) {
                continue;
            }
            SCOPED_TRACE(fromTiff ? "TIFF file" : "JPEG file");
            const auto reader = readAs(tiff, fromTiff);
            ASSERT_TRUE(reader->HasExif());
            const TImageInfo& info = *reader->ExifInfo;
            EXPECT_TRUE(info.MakerNoteRead);
            EXPECT_EQ(makerText(*reader, c.tag), c.text);
            // Fuji's own byte order ends with its note: the width behind it reads as before.
            EXPECT_EQ(info.BigEndian, c.camera.bigEndian);
            // 640 is the shorts entry tiffWithNote puts after the note, read back from the outer
            // directory.
            EXPECT_EQ(info.Width, 640);
            EXPECT_EQ(reader->StatusText, "<none>");
        }
    }
}

TEST(MakerNotes, FujiNoteIsReadLittleEndian) {
    const Camera fuji{"FUJIFILM", "FinePix S2Pro", "0220", true};
    // A little-endian note inside big-endian data: the value 3 is stored as 03 00, which a
    // big-endian read would give as 768, so Normal shows the note was read in its own order.
    const auto note = prefixed(std::string("FUJIFILM\x0C\0\0\0", 12), false,
                               [](MakerNoteBuilder& n) { n.shorts(0x1001, {3}); });
    const auto reader = readAs(tiffWithNote(fuji, note, Origin::noteStart), false);
    EXPECT_EQ(makerText(*reader, "Sharpness"), "Normal");
}

TEST(MakerNotes, UnknownMakesAreNotRead) {
    const auto note = prefixed("", false, [](MakerNoteBuilder& n) {
        n.entry(0x0000, 7, 4, {'M', 'L', 'T', '0'});
    });
    // The note holds one readable entry, yet none of these makes, the empty one included, leads to
    // a read: no maker tags and no maker trace.
    for (const char* make : {"KONICA MINOLTA", "Panasonic", ""}) {
        SCOPED_TRACE(make);
        const auto reader =
            readAs(tiffWithNote({make, "X", "0220"}, note, Origin::exifHeader), true);
        EXPECT_FALSE(reader->ExifInfo->MakerNoteRead);
        EXPECT_TRUE(makerTags(*reader).empty());
        EXPECT_TRUE(reader->ExifInfo->MakerTraceText.empty());
    }
}

TEST(MakerNotes, SameCanonNoteFromJpegAndTiffGivesTheSameValues) {
    // Only the listed elements are non-zero; they give the translated settings checked below, and
    // the rest stay 0.
    std::vector<std::uint16_t> settings(33, 0);
    settings[0] = 66;
    settings[1] = 2;
    settings[17] = 3;
    std::vector<std::uint16_t> shotInfo(20, 0);
    shotInfo[7] = 1;
    const auto note = prefixed("", true, [&](MakerNoteBuilder& n) {
        n.shorts(0x0001, settings)
            .shorts(0x0004, shotInfo)
            .ascii(0x0006, "IMG:EOS 10D JPEG")
            .shorts(0x000F, {8, 257, 513, 769});
    });
    const auto tiff =
        tiffWithNote({"Canon", "Canon EOS 10D", "0221", true}, note, Origin::exifHeader);
    const auto fromTiff = readAs(tiff, true);
    const auto fromJpeg = readAs(tiff, false);
    // Comparing the whole tag lists and traces shows that both file forms agree on every maker
    // tag, not only the ones checked below.
    EXPECT_EQ(makerTags(*fromTiff), makerTags(*fromJpeg));
    EXPECT_EQ(fromTiff->ExifInfo->MakerTraceText, fromJpeg->ExifInfo->MakerTraceText);
    EXPECT_EQ(makerText(*fromTiff, "ImageType"), "\"IMG:EOS 10D JPEG\"");
    EXPECT_EQ(makerText(*fromTiff, "Macro mode"), "Normal");
    EXPECT_EQ(makerText(*fromTiff, "Metering Mode"), "Evaluative");
    EXPECT_EQ(makerText(*fromTiff, "White balance"), "Sunny");
    EXPECT_EQ(makerText(*fromTiff, "Mirror Lockup"), "Enable");
    // The three translated lines each start with CRLF.
    const std::string custom = makerText(*fromTiff, "CustomFunctions");
    EXPECT_EQ(custom,
              "\r\nNoise Reduction =  On\r\nShutter AE Lock Button = AE lock/AF"
              "\r\nMirror Lockup = Enable");
    // The translation's lines come before the tag's own line.
    EXPECT_NE(fromTiff->ExifInfo->MakerTraceText.find(custom + "\r\nCustomFunctions = 8, 257"),
              std::string::npos);
    // A maker tag's value outlives the walk that lent it the note's bytes.
    for (const auto* reader : {fromTiff.get(), fromJpeg.get()}) {
        // The first 17 bytes are the 16 characters plus the zero that ascii appends.
        const ByteBlock raw = reader->ExifInfo->TagByName("ImageType").Raw;
        EXPECT_EQ(std::string(raw.begin(), raw.end()).substr(0, 17),
                  std::string("IMG:EOS 10D JPEG\0", 17));
    }
}

TEST(MakerNotes, ReadersOnSeveralThreadsKeepTheirOwnValues) {
    const auto canonNote = prefixed("", false, [](MakerNoteBuilder& n) {
        n.shorts(0x000F, {8, 257, 513, 769});
    });
    const auto nikonNote = newNikonNote(false);
    const TempDir dir;
    const std::string canon =
        dir.write("canon.jpg", jpegFile({exifSegment(tiffWithNote(
                                   {"Canon", "EOS", "0221"}, canonNote, Origin::exifHeader))}));
    const std::string nikon =
        dir.write("nikon.nef",
                  tiffWithNote({"NIKON", "NIKON D70", "0220"}, nikonNote, Origin::ownHeaderAt10));
    // Atomic because all four threads add to it.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value so each thread keeps its own number; the rest is captured by
        // reference, and the joins below keep it valid.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                TimgData reader(BuildEverything);
                // Alternating by the parity of t + i sends each thread to both files, each read on
                // its own TimgData.
                const bool isCanon = (t + i) % 2 == 0;
                reader.ProcessFile(isCanon ? canon : nikon);
                const std::string expected =
                    isCanon ? "Mirror Lockup=Enable" : "LensInformation=18.0-70.0(mm)  F3.5-F4.5";
                std::vector<std::string> tags;
                for (const auto& [name, text] : makerTags(reader)) {
                    tags.push_back(name + "=" + text);
                }
                // The note built with canonNote yields four maker tags from its one entry, and
                // newNikonNote's note yields one.
                const std::size_t expectedCount = isCanon ? 4 : 1;
                if (std::ranges::find(tags, expected) == tags.end() ||
                    tags.size() != expectedCount) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(MakerNotes, BrokenNoteEndsItsWalkOnly) {
    // A directory of 5000 entries in a note of a few bytes: the walk ends at the first read
    // past the note's end, which is reported.
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{0x88, 0x13, 0, 0, 0, 0},
         "Read of 4 bytes at offset 6 past the end of a block of 6 bytes"},
        {{0x88, 0x13, 0}, "Read of 2 bytes at offset 2 past the end of a block of 3 bytes"},
    };
    // 0x88, 0x13 is the count 5000: in six bytes the first entry's tag at 2 and format at 4 fit,
    // but its 4-byte count at 6 does not; in three bytes the 2-byte tag at 2 already overruns.
    for (const auto& [note, failure] : cases) {
        TiffBuilder builder;
        builder.ascii(0x010F, "Canon").pointer(0x8769, 1).directory();
        builder.undefined(0x927C, note).ascii(0x9003, "2005:06:07 08:00:00");
        const auto reader = readAs(builder.build(), false);
        // The note counts as read although its walk failed, and the date entry after it in the
        // EXIF directory is still read, with the status unchanged.
        EXPECT_TRUE(reader->ExifInfo->MakerNoteRead);
        EXPECT_EQ(reader->ExifInfo->ExifDateText, "2005:06:07 08:00:00");
        EXPECT_EQ(reader->FailureText, failure);
        EXPECT_NE(reader->ExifInfo->TraceText.find("\r\nRead failure = " + failure),
                  std::string::npos);
        EXPECT_EQ(reader->StatusText, "<none>");
    }
}

// A maker note's directory counts by where it lies in the file, not by the offsets inside the
// note: a Nikon note's directory stands at 8 from the note's own header, and a Canon note's at
// the note's first byte, the numbers of the outer first directory in a TIFF file, and each is
// walked all the same.
TEST(MakerNotes, NoteDirectoryIsNotTakenForTheOuterDirectoryOfTheSameOffset) {
    struct Case {
        const char* name;
        Camera camera;
        MakerNoteBuilder note;
        Origin origin;
        bool fromTiff;
        const char* tag;
        const char* text;
    };
    const auto canonNote = prefixed("", false, [](MakerNoteBuilder& n) {
        n.shorts(0x000F, {8, 257, 513, 769}).ascii(0x0007, "Firmware 1.0.0");
    });
    const Case cases[] = {
        {"Nikon, directory at 8 from its own header, in a TIFF file",
         {"NIKON CORPORATION", "NIKON D70", "0221"},
         newNikonNote(false),
         Origin::ownHeaderAt10,
         true,
         "LensInformation",
         "18.0-70.0(mm)  F3.5-F4.5"},
        {"Nikon, directory at 8 from its own header, in a JPEG file",
         {"NIKON CORPORATION", "NIKON D70", "0221"},
         newNikonNote(false),
         Origin::ownHeaderAt10,
         false,
         "LensInformation",
         "18.0-70.0(mm)  F3.5-F4.5"},
        {"Canon, directory at the note's first byte, in a TIFF file",
         {"Canon", "Canon EOS 10D", "0221"},
         canonNote,
         Origin::exifHeader,
         true,
         "FirmwareVersion",
         "\"Firmware 1.0.0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // fromTiff is set per case, so the newNikonNote note is checked in both file forms and the
        // prefix-less note only in a TIFF file.
        const auto reader = readAs(tiffWithNote(c.camera, c.note, c.origin), c.fromTiff);
        EXPECT_TRUE(reader->ExifInfo->MakerNoteRead);
        EXPECT_EQ(makerText(*reader, c.tag), c.text);
    }
}

// An EXIF directory reached twice holds its maker note once: the note is walked once.
TEST(MakerNotes, NoteInADirectoryReachedTwiceIsWalkedOnce) {
    const auto note =
        prefixed("", false, [](MakerNoteBuilder& n) { n.ascii(0x0007, "Firmware 1.0.0"); });
    // Entry 0x014A points to directory 1 just as 0x8769 does, so the directory holding the note is
    // reached twice.
    const auto build = [&](std::int64_t noteOrigin) {
        return TiffBuilder()
            .ascii(0x010F, "Canon")
            .pointer(0x014A, 1)
            .pointer(0x8769, 1)
            .directory()
            .undefined(0x927C, note.build(noteOrigin))
            .build();
    };
    // Builds once to find the note's offset, then again with that offset as origin, as
    // tiffWithNote does for Origin::exifHeader.
    const auto tiff = build(static_cast<std::int64_t>(offsetOf(build(0), note.build(0))));
    const auto reader = readAs(tiff, true);
    // One tag and a single trace line show the second visit did not walk the note again.
    EXPECT_EQ(makerTags(*reader).size(), 1U);
    EXPECT_EQ(reader->ExifInfo->MakerTraceText, "\r\nFirmwareVersion = \"Firmware 1.0.0\"");
}

}  // namespace
}  // namespace kadrum
