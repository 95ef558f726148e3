// Reading the files that carry their metadata inside a container, built in code: HEIC, CR3,
// QuickTime and MP4 clips, RAF, MRW, PNG and WebP, the hostile forms included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "common/ScopedTimeZone.h"
#include "exif/ImgData.h"
#include "exif/TagListing.h"
#include "exif/bytes/ByteSource.h"
#include "exif/containers/ContainerFileReader.h"

namespace kadrum {
namespace {

using namespace testing;

// Tag numbers from the TIFF and Exif standards: the make, the file's change date, the pointer to
// the Exif sub-directory, and the date the picture was taken, which sits in that sub-directory.
constexpr std::uint16_t tagMake = 0x010F;
constexpr std::uint16_t tagDateTime = 0x0132;
constexpr std::uint16_t tagExifPointer = 0x8769;
constexpr std::uint16_t tagDateTimeOriginal = 0x9003;

// 2005-08-11 14:03:54 UTC in seconds since 1904.
constexpr std::uint64_t movieTime = 3206613834;

// Builds the photo TIFF that most cases wrap. The first directory holds the make, a change date
// and a pointer to directory 1, which holds an original date six seconds earlier, so every case
// expecting the text ending 04:05:00 shows that the original date wins. With big set, the TIFF is
// written big-endian; otherwise it uses the builder's default order.
Bytes photoTiff(bool big = false) {
    TiffBuilder builder;
    if (big) {
        builder.bigEndian();
    }
    return builder.ascii(tagMake, "Canon")
        .ascii(tagDateTime, "2001:02:03 04:05:06")
        .pointer(tagExifPointer, 1)
        .directory()
        .ascii(tagDateTimeOriginal, "2001:02:03 04:05:00")
        .build();
}

// What one reading yields. dateText and make stay empty unless the read succeeded and produced
// Exif information, so an empty text covers both failure and a missing date; the tags are listed
// in either case.
struct Read {
    bool result = false;
    std::string dateText;
    std::string make;
    std::vector<TagListing> tags;
};

// Reads in-memory bytes with everything built. No case here passes a kind, so every case relies on
// the reader finding the container from the bytes alone.
Read readBytes(const Bytes& bytes, FileKind kindByName = FileKind::other) {
    TimgData reader(BuildEverything);
    Read read;
    read.result = reader.ProcessBytes(bytes, kindByName);
    if (read.result && reader.HasExif() && reader.ExifInfo) {
        read.dateText = reader.ExifInfo->ExifDateText;
        read.make = reader.ExifInfo->CameraMake;
    }
    read.tags = ListTags(reader);
    return read;
}

// One file and what reading it must give. Clips expect an empty make because the built movies
// carry none.
struct FileCase {
    const char* name;
    Bytes bytes;
    const char* dateText;
    const char* make;
};

// The fixture pins the zone to UTC, so that movie header times, which are turned into local time,
// give the same text on every machine.
class ContainerFiles : public ::testing::Test {
  protected:
    // Movie header times are UTC, turned into the local time of this zone.
    test::ScopedTimeZone m_zone{"UTC"};
};

TEST_F(ContainerFiles, EveryKindGivesItsDateText) {
    const Bytes tiff = photoTiff();
    // The HEIC cases vary the item location box's version and field widths, store the item in
    // idat, and drop the Exif header before the TIFF; each still yields the photo's date. For the
    // keyed clip dates the offset is not applied: the key's clock time 11:25:40 with +0300 comes
    // out as 11:25:40. The creation date key wins over the movie header, while another key, or a
    // date text that cannot be parsed, falls back to the header's time.
    const FileCase cases[] = {
        {"HEIC, iloc version 0", heifFile(tiff), "2001:02:03 04:05:00", "Canon"},
        {"HEIC, big-endian TIFF", heifFile(photoTiff(true)), "2001:02:03 04:05:00", "Canon"},
        {"HEIC, iloc version 1, 64-bit fields, a base offset",
         heifFile(tiff, {.ilocVersion = 1,
                         .offsetSize = 8,
                         .lengthSize = 8,
                         .baseOffsetSize = 4,
                         .indexSize = 4}),
         "2001:02:03 04:05:00", "Canon"},
        {"HEIC, iloc version 2, infe version 3",
         heifFile(tiff, {.ilocVersion = 2, .infeVersion = 3}), "2001:02:03 04:05:00", "Canon"},
        {"HEIC, the item in idat", heifFile(tiff, {.ilocVersion = 1, .inIdat = true}),
         "2001:02:03 04:05:00", "Canon"},
        {"HEIC, no Exif header in the item", heifFile(tiff, {.exifHeader = false}),
         "2001:02:03 04:05:00", "Canon"},
        {"CR3: the camera from CMT1, the date from CMT2",
         cr3File(TiffBuilder()
                     .ascii(tagMake, "Canon")
                     .ascii(tagDateTime, "2018:02:21 12:00:00")
                     .build(),
                 TiffBuilder().ascii(tagDateTimeOriginal, "2018:02:21 12:08:56").build()),
         "2018:02:21 12:08:56", "Canon"},
        {"MOV, movie header version 0", clipFile(movieHeader(0, movieTime)), "2005:08:11 14:03:54",
         ""},
        {"MP4, movie header version 1", clipFile(movieHeader(1, movieTime)), "2005:08:11 14:03:54",
         ""},
        {"MOV starting with a wide box", clipFile(movieHeader(0, movieTime), false),
         "2005:08:11 14:03:54", ""},
        {"MOV, QuickTime meta with the creation date key",
         clipFile(joined({movieHeader(0, movieTime), keysMeta("com.apple.quicktime.creationdate",
                                                              "2019-07-24T11:25:40+0300", false)})),
         "2019:07:24 11:25:40", ""},
        {"MP4, ISO meta with the creation date key",
         clipFile(
             joined({keysMeta("com.apple.quicktime.creationdate", "2019-07-24T11:25:40+0300", true),
                     movieHeader(0, movieTime)})),
         "2019:07:24 11:25:40", ""},
        {"MOV, other keys only: the movie header",
         clipFile(joined({movieHeader(0, movieTime), keysMeta("com.apple.quicktime.model",
                                                              "2019-07-24T11:25:40+0300", false)})),
         "2005:08:11 14:03:54", ""},
        {"MOV, a creation date that is no date: the movie header",
         clipFile(joined({movieHeader(0, movieTime),
                          keysMeta("com.apple.quicktime.creationdate", "yesterday", false)})),
         "2005:08:11 14:03:54", ""},
        {"MOV, moov with a 64-bit size",
         joined({fileType("qt  "), largeBox("moov", movieHeader(0, movieTime))}),
         "2005:08:11 14:03:54", ""},
        {"MOV, moov to the end of the file (size 0)",
         joined({fileType("qt  "), openBox("moov", movieHeader(0, movieTime))}),
         "2005:08:11 14:03:54", ""},
        {"RAF", rafFile(jpegFile({exifSegment(tiff)})), "2001:02:03 04:05:00", "Canon"},
        {"MRW", mrwFile(photoTiff(true)), "2001:02:03 04:05:00", "Canon"},
        {"PNG", pngFile(tiff), "2001:02:03 04:05:00", "Canon"},
        {"PNG, Exif header in eXIf", pngFile(tiff, true), "2001:02:03 04:05:00", "Canon"},
        {"WebP", webpFile(tiff), "2001:02:03 04:05:00", "Canon"},
        {"WebP, Exif header in EXIF", webpFile(tiff, true), "2001:02:03 04:05:00", "Canon"},
    };
    for (const FileCase& c : cases) {
        // One test body runs every case, so the case name is attached to each failure.
        SCOPED_TRACE(c.name);
        const Read read = readBytes(c.bytes);
        EXPECT_TRUE(read.result);
        EXPECT_EQ(read.dateText, c.dateText);
        EXPECT_EQ(read.make, c.make);
    }
}

// The container reader only says where the metadata lies; the reader reads it there. The bytes
// of each range are those the container was built around.
TEST_F(ContainerFiles, TheContainerReaderSaysWhereTheMetadataLies) {
    const Bytes tiff = photoTiff();
    // A TIFF holding only an original date, used as the second metadata block of the CR3 case.
    const Bytes second = TiffBuilder().ascii(tagDateTimeOriginal, "2018:02:21 12:08:56").build();
    // The RAF case expects its range to cover this whole JPEG, not only the TIFF inside it.
    const Bytes jpeg = jpegFile({exifSegment(tiff)});
    // Each case gives the kind the caller names and the exact bytes each range must cover; an
    // empty expectation means no range.
    const struct {
        const char* name;
        FileKind kind;
        Bytes file;
        Bytes tiff;
        Bytes furtherTiff;
        Bytes jpeg;
        std::string clipDate;
    } cases[] = {
        {"HEIC", FileKind::isoMedia, heifFile(tiff), tiff, {}, {}, ""},
        {"CR3", FileKind::isoMedia, cr3File(tiff, second), tiff, second, {}, ""},
        {"MOV",
         FileKind::isoMedia,
         clipFile(movieHeader(0, movieTime)),
         {},
         {},
         {},
         "2005:08:11 14:03:54"},
        {"RAF", FileKind::raf, rafFile(jpeg), {}, {}, jpeg, ""},
        {"MRW", FileKind::mrw, mrwFile(tiff), tiff, {}, {}, ""},
        {"PNG, Exif header in eXIf", FileKind::png, pngFile(tiff, true), tiff, {}, {}, ""},
        {"WebP", FileKind::webp, webpFile(tiff), tiff, {}, {}, ""},
        {"a WebP read as a PNG", FileKind::png, webpFile(tiff), {}, {}, {}, ""},
        {"a TIFF-family file is no container", FileKind::tiff, tiff, {}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The locator works on a byte source over the file rather than on a TimgData, so these
        // cases test finding the ranges apart from decoding them.
        const MemoryByteSource source{ByteBlock(c.file)};
        // locate follows the kind it is given: a WebP named as PNG, and a plain TIFF named as
        // TIFF, yield no range and no clip time.
        const ContainerMetadata found = ContainerFileReader(source).locate(c.kind);
        // Maps a range back to the file's bytes. An absent range gives empty bytes, so an absent
        // range and a zero-length range compare alike here.
        const auto bytesOf = [&c](const std::optional<ByteRange>& range) {
            if (!range) {
                return Bytes();
            }
            const auto from = c.file.begin() + static_cast<std::ptrdiff_t>(range->offset);
            return Bytes(from, from + static_cast<std::ptrdiff_t>(range->length));
        };
        EXPECT_EQ(bytesOf(found.tiff), c.tiff);
        EXPECT_EQ(bytesOf(found.furtherTiff), c.furtherTiff);
        EXPECT_EQ(bytesOf(found.jpeg), c.jpeg);
        // Only the date text of a clip time is checked; an absent clip time counts as an empty
        // text.
        EXPECT_EQ(found.clipTime ? found.clipTime->dateText : std::string(), c.clipDate);
    }
}

// A clip lists exactly one tag of the "quicktime" group: CreateDate when the time comes from the
// movie header, CreationDate when it comes from the creation date key. With both present, the
// header's time is not listed beside the key's.
TEST_F(ContainerFiles, AClipsCreationTimeIsListedAsAQuickTimeTag) {
    const Read fromHeader = readBytes(clipFile(movieHeader(0, movieTime)));
    ASSERT_EQ(fromHeader.tags.size(), 1U);
    EXPECT_EQ(fromHeader.tags[0],
              (TagListing{"CreateDate", "Create Date", "2005:08:11 14:03:54", "quicktime"}));

    const Read fromKey = readBytes(
        clipFile(joined({movieHeader(0, movieTime), keysMeta("com.apple.quicktime.creationdate",
                                                             "2019-07-24T11:25:40+0300", false)})));
    ASSERT_EQ(fromKey.tags.size(), 1U);
    EXPECT_EQ(fromKey.tags[0],
              (TagListing{"CreationDate", "Creation Date", "2019:07:24 11:25:40", "quicktime"}));
}

TEST_F(ContainerFiles, TheMovieHeaderTimeIsTurnedIntoLocalTime) {
    const Bytes clip = clipFile(movieHeader(0, movieTime));
    // This zone overrides the fixture's UTC until the test ends. The header's UTC time moves nine
    // hours ahead, so 14:03:54 becomes 23:03:54, while the key's text keeps its clock time
    // whatever the zone.
    const test::ScopedTimeZone tokyo("Asia/Tokyo");
    EXPECT_EQ(readBytes(clip).dateText, "2005:08:11 23:03:54");
    const Bytes withKey =
        clipFile(joined({movieHeader(0, movieTime), keysMeta("com.apple.quicktime.creationdate",
                                                             "2019-07-24T11:25:40+0300", false)}));
    EXPECT_EQ(readBytes(withKey).dateText, "2019:07:24 11:25:40");
}

// Copies `bytes` with `at`..`at + 4` replaced by the big-endian `value`.
Bytes patched32(Bytes bytes, std::size_t at, std::uint32_t value) {
    // Writes the most significant byte first: i = 0 shifts by 24, so 0x7FFFFFFF puts 0x7F at at
    // and 0xFF after it. at() throws std::out_of_range if the patch would run past the end,
    // instead of growing the bytes.
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) =
            static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
    return bytes;
}

// Wraps the movie header in depth moov boxes inside a movie file. Depth 1 is an ordinary clip and
// reads, while depth 10000 gives no date.
Bytes nested(std::size_t depth) {
    Bytes inner = movieHeader(0, movieTime);
    for (std::size_t i = 0; i < depth; ++i) {
        inner = box("moov", inner);
    }
    return joined({fileType("qt  "), inner});
}

// A movie file type box, then count empty free boxes, then last. moov is still read behind 4000
// boxes but not behind 5000, so the number of top-level boxes scanned has a bound between the two.
Bytes manyBoxesThen(std::size_t count, const Bytes& last) {
    Bytes out = fileType("qt  ");
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes freeBox = box("free", {});
        out.insert(out.end(), freeBox.begin(), freeBox.end());
    }
    return joined({out, last});
}

// A PNG signature, then count empty tEXt chunks, then an eXIf chunk holding the photo TIFF. 60000
// chunks still read and 70000 do not, which places the chunk bound between them.
Bytes manyPngChunksThenExif(std::size_t count) {
    using namespace std::string_view_literals;
    Bytes out = textBytes("\x89PNG\r\n\x1A\n"sv);
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes chunk = pngChunk("tEXt", {});
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return joined({out, pngChunk("eXIf", photoTiff())});
}

// Only the date text and make are pinned, not the result, so a hostile file may fail or succeed as
// long as reading it ends and yields no date.
TEST_F(ContainerFiles, HostileStructuresEndCleanlyWithoutADate) {
    const Bytes tiff = photoTiff();
    const Bytes heif = heifFile(tiff);
    const Bytes clip = clipFile(movieHeader(0, movieTime));
    const Bytes moov = box("moov", movieHeader(0, movieTime));
    const Bytes mrw = mrwFile(tiff);
    const Bytes png = pngFile(tiff);
    // A HEIC whose item location box claims 4 billion items still yields its date, so a huge count
    // does not keep the reader from the Exif item. A box of size 0 takes the rest of the file, so
    // a free box of size 0 hides the moov after it. The WebP patches at 4 and 16 hit the RIFF
    // length and the first chunk's size, which follow the RIFF and WEBP tags of the header.
    const FileCase cases[] = {
        {"HEIC cut in its meta box", Bytes(heif.begin(), heif.begin() + 60), "", ""},
        {"HEIC cut in its Exif item",
         Bytes(heif.begin(), heif.end() - static_cast<long>(tiff.size())), "", ""},
        {"HEIC, no item of type Exif", heifFile(tiff, {.itemType = "mime"}), "", ""},
        {"HEIC, infe version 1 names no type", heifFile(tiff, {.infeVersion = 1}), "", ""},
        {"HEIC, iloc counts 4 billion items",
         heifFile(tiff, {.ilocVersion = 2, .ilocItemCount = 0xFFFFFFFF}), "2001:02:03 04:05:00",
         "Canon"},
        {"HEIC, the item's offset points back at the meta box",
         heifFile(tiff, {.extentOffset = 20}), "", ""},
        {"HEIC, the item's offset lies past the end", heifFile(tiff, {.extentOffset = 0xFFFFFFF0}),
         "", ""},
        {"HEIC, offset and length fields of no bytes",
         heifFile(tiff, {.offsetSize = 0, .lengthSize = 0, .ilocItemCount = 0xFFFF}), "", ""},
        {"HEIC, field sizes that do not exist", heifFile(tiff, {.offsetSize = 3}), "", ""},
        {"clip cut in its movie header", Bytes(clip.begin(), clip.end() - 90), "", ""},
        {"clip, movie header time 0", clipFile(movieHeader(0, 0)), "", ""},
        {"clip, movie header time beyond year 9999", clipFile(movieHeader(1, ~std::uint64_t{0})),
         "", ""},
        {"clip, mvhd larger than moov", clipFile(boxSized("mvhd", 0x7FFFFFFF, Bytes(100, 0))), "",
         ""},
        {"clip, a box smaller than its header",
         joined({fileType("qt  "), boxSized("moov", 4, moov)}), "", ""},
        {"clip, a 64-bit size beyond the file",
         joined({fileType("qt  "),
                 patched32(largeBox("moov", movieHeader(0, movieTime)), 8, 0x7FFFFFFF)}),
         "", ""},
        {"clip, a 64-bit size smaller than its header",
         joined({fileType("qt  "), patched32(largeBox("moov", movieHeader(0, movieTime)), 12, 8)}),
         "", ""},
        {"clip, a box of size 0 before moov: it takes the rest",
         joined({fileType("qt  "), openBox("free", {}), moov}), "", ""},
        {"clip, 10000 nested moov boxes", nested(10000), "", ""},
        {"clip, moov behind more boxes than are looked at", manyBoxesThen(5000, moov), "", ""},
        // The key count stands behind the meta header, the handler and the keys box's header.
        {"clip, 4 billion keys",
         clipFile(
             patched32(keysMeta("com.apple.quicktime.model", "2019-07-24T11:25:40+0300", false),
                       8 + 33 + 12, 0xFFFFFFFF)),
         "", ""},
        {"RAF, the JPEG offset points at the header",
         patched32(rafFile(jpegFile({exifSegment(tiff)})), 84, 0), "", ""},
        {"RAF, the JPEG offset lies past the end",
         patched32(rafFile(jpegFile({exifSegment(tiff)})), 84, 0xFFFFFF00), "", ""},
        {"RAF cut in its header", textBytes("FUJIFILMCCD-RAW 0201"), "", ""},
        {"MRW, a block longer than the header blocks", patched32(mrwFile(tiff), 12, 0xFFFFFFF0), "",
         ""},
        {"MRW cut in its first block", Bytes(mrw.begin(), mrw.begin() + 12), "", ""},
        {"PNG, a chunk of 4 GB before eXIf", patched32(pngFile(tiff), 8 + 25, 0xFFFFFFFF), "", ""},
        {"PNG, eXIf behind more chunks than are looked at", manyPngChunksThenExif(70000), "", ""},
        {"PNG cut in eXIf", Bytes(png.begin(), png.begin() + 100), "", ""},
        {"WebP, a chunk of 4 GB before EXIF", patched32(webpFile(tiff), 16, 0xFFFFFFFF), "", ""},
        {"WebP, a RIFF length of 0", patched32(webpFile(tiff), 4, 0), "", ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.dateText, c.dateText);
        EXPECT_EQ(read.make, c.make);
    }
}

// The builders of the hostile cases give a date when kept within the bounds, so those cases
// fail for their hostility alone.
TEST_F(ContainerFiles, HostileBuildersWithinTheBoundsGiveTheDate) {
    const Bytes moov = box("moov", movieHeader(0, movieTime));
    // Each case mirrors a hostile one with its bound kept: depth 1 against 10000, 4000 boxes
    // against 5000, 60000 chunks against 70000, and the keys count patched at the same offset to 2
    // instead of 0xFFFFFFFF.
    const FileCase cases[] = {
        {"one moov", nested(1), "2005:08:11 14:03:54", ""},
        {"moov behind 4000 boxes", manyBoxesThen(4000, moov), "2005:08:11 14:03:54", ""},
        {"eXIf behind 60000 chunks", manyPngChunksThenExif(60000), "2001:02:03 04:05:00", "Canon"},
        {"keys counted right",
         clipFile(joined({patched32(
             keysMeta("com.apple.quicktime.creationdate", "2019-07-24T11:25:40+0300", false),
             8 + 33 + 12, 2)})),
         "2019:07:24 11:25:40", ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readBytes(c.bytes);
        EXPECT_EQ(read.dateText, c.dateText);
        EXPECT_EQ(read.make, c.make);
    }
}

// Each file's extension names a wrong kind or none, yet each file reads by its bytes. The ORF and
// RW2 cases replace the TIFF's first four bytes, the byte order mark and the number 42, with IIRO
// or with IIU plus a zero byte, and the rest of the TIFF still reads.
TEST_F(ContainerFiles, ExtensionsThatLieDoNotMatter) {
    const TempDir dir;
    struct NamedCase {
        const char* name;
        Bytes bytes;
        const char* dateText;
    };
    const Bytes tiff = photoTiff();
    const NamedCase cases[] = {
        {"photo.jpg", pngFile(tiff), "2001:02:03 04:05:00"},
        {"photo.mov", heifFile(tiff), "2001:02:03 04:05:00"},
        {"clip.heic", clipFile(movieHeader(0, movieTime)), "2005:08:11 14:03:54"},
        {"photo.png", webpFile(tiff), "2001:02:03 04:05:00"},
        {"photo.txt", rafFile(jpegFile({exifSegment(tiff)})), "2001:02:03 04:05:00"},
        {"photo", mrwFile(tiff), "2001:02:03 04:05:00"},
        {"photo.ARW", tiff, "2001:02:03 04:05:00"},
        {"photo.PEF", tiff, "2001:02:03 04:05:00"},
        {"photo.SRW", tiff, "2001:02:03 04:05:00"},
        {"photo.NRW", tiff, "2001:02:03 04:05:00"},
        {"photo.orf", joined({textBytes("IIRO"), Bytes(tiff.begin() + 4, tiff.end())}),
         "2001:02:03 04:05:00"},
        {"photo.rw2", joined({textBytes("IIU"), Bytes{0}, Bytes(tiff.begin() + 4, tiff.end())}),
         "2001:02:03 04:05:00"},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // BuildTexts suffices here, since only the date text is checked.
        TimgData reader(BuildTexts);
        // dir.write stores the bytes under the case's file name and gives back the path that is
        // read.
        ASSERT_TRUE(reader.ProcessFile(dir.write(c.name, c.bytes)));
        ASSERT_TRUE(reader.HasExif());
        EXPECT_EQ(reader.ExifInfo->ExifDateText, c.dateText);
    }
}

}  // namespace
}  // namespace kadrum
