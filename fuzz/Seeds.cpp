/*
 * Builds the starting inputs of every fuzz target, chosen by its name, with the test builders of
 * TiffBuilder.h and ContainerBuilder.h. The photo targets get whole files (JPEG, TIFF, HEIF, CR3,
 * clips, WebP, PNG, RAF, MRW) whose EXIF blocks carry dates, directories and maker notes; the raw
 * preview target gets raws with embedded JPEG streams; the IPTC target gets APP13 section bytes.
 * The date, template and mask targets get inputs in the byte layout their bodies read, with the
 * leading locale, year, form or choice bytes described in FuzzBodies.h.
 */
#include "Seeds.h"

#include <bit>
#include <string>

#include "ContainerBuilder.h"
#include "TiffBuilder.h"

namespace kadrum::fuzz {

namespace {

using testing::exifSegment;
using testing::jpegFile;
using testing::segment;
using testing::TiffBuilder;

// Tag numbers of the TIFF and EXIF fields the seeds name; the other tags are written as bare
// numbers.
constexpr std::uint16_t kMake = 0x010F;
constexpr std::uint16_t kModel = 0x0110;
constexpr std::uint16_t kDateTime = 0x0132;
constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kGpsPointer = 0x8825;
constexpr std::uint16_t kInteropPointer = 0xA005;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kDateTimeDigitized = 0x9004;
constexpr std::uint16_t kMakerNote = 0x927C;
constexpr std::uint16_t kUserComment = 0x9286;

// Copies the view's bytes, so a text built with an explicit length keeps its zero bytes.
Seed Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Concatenates the parts in order; no parts give an empty seed.
Seed Joined(std::initializer_list<Seed> parts) {
    Seed bytes;
    for (const Seed& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// A maker note's own small directory, as the camera makers write them.
Seed MakerDirectory(bool big) {
    // Little-endian unless `big`; four entries of different value types: shorts, text, a long and
    // a rational.
    TiffBuilder builder;
    if (big) {
        builder.bigEndian();
    }
    builder.shorts(0x0001, {0, 2, 0, 4, 1, 0})
        .ascii(0x0002, "FINE")
        .longValue(0x0007, 12345)
        .rational(0x0084, 180, 10);
    return builder.build();
}

// An EXIF block: make, model, date, the EXIF directory with its dates, a maker note.
Seed ExifBlock(bool big, const std::string& make, const Seed& makerNote) {
    // The same TiffBuilder orders both byte orders from `big`.
    TiffBuilder builder;
    if (big) {
        builder.bigEndian();
    }
    // The directories follow in the order their pointers number them: 1 the EXIF one, 2 the GPS
    // one, 3 the interop one, whose pointer sits in the EXIF directory; the user comment's literal
    // has an explicit length of 17 (an 8-byte code of ASCII and zeros, then 9 characters) because
    // its zero bytes would end a plain C string.
    builder.ascii(kMake, make)
        .ascii(kModel, make + " model")
        .ascii(kDateTime, "2006:01:01 12:34:56")
        .pointer(kExifPointer, 1)
        .pointer(kGpsPointer, 2)
        .directory()
        .ascii(kDateTimeOriginal, "2006:01:01 12:00:00")
        .ascii(kDateTimeDigitized, "2006:01:01 12:00:01")
        .rational(0x829A, 1, 125)
        .rational(0x829D, 28, 10)
        .shorts(0x8827, {200})
        .rational(0x920A, 180, 10)
        .undefined(kUserComment, Bytes(std::string("ASCII\0\0\0a comment", 17)))
        .undefined(kMakerNote, makerNote)
        .pointer(kInteropPointer, 3)
        .directory()
        .entry(0x0000, 1, 4, {2, 2, 0, 0})
        .ascii(0x0001, "N")
        .rationals(0x0002, {{56, 1}, {57, 1}, {3000, 100}})
        .directory()
        .ascii(0x0001, "R98")
        .undefined(0x0002, {'0', '1', '0', '0'});
    return builder.build();
}

// An IPTC dataset: tag marker, record, dataset, 16-bit big-endian length, data.
Seed Dataset(std::uint8_t record, std::uint8_t dataset, std::string_view text) {
    // Built byte by byte: GCC 12 warns wrongly about an insert after a short initializer list.
    Seed bytes;
    // Five header bytes: the marker, record, dataset and two length bytes.
    bytes.reserve(5 + text.size());
    // The length goes high byte first: "Sunset" gives 0x00 0x06.
    for (const std::uint8_t head :
         {std::uint8_t{0x1C}, record, dataset, static_cast<std::uint8_t>(text.size() >> 8),
          static_cast<std::uint8_t>(text.size() & 0xFF)}) {
        bytes.push_back(head);
    }
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    return bytes;
}

// The payload of an APP13 segment: the "Photoshop 3.0" signature and one image resource
// (type 0x0404, IPTC) that holds the datasets.
Seed PhotoshopPayload(const Seed& datasets) {
    // The datasets' size, written below as 4 bytes, high first.
    const auto size = static_cast<std::uint32_t>(datasets.size());
    // An explicit length of 22 (14 for the signature with its zero, 4 for the resource tag, 2 for
    // its type, 2 zero bytes) because the literal holds zero bytes.
    Seed payload =
        Bytes(std::string("Photoshop 3.0\0"
                          "8BIM\x04\x04\0\0",
                          22));
    for (const int shift : {24, 16, 8, 0}) {
        payload.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    payload.insert(payload.end(), datasets.begin(), datasets.end());
    // The 26 bytes before the datasets are even, so an odd dataset size gets one zero byte to make
    // the payload even: 41 bytes of datasets give 67, padded to 68.
    if (payload.size() % 2 == 1) {
        payload.push_back(0);
    }
    return payload;
}

// A mix for the parser: two datasets under the same number (2, 25), a high dataset number 200,
// datasets of records 1 and 8, and a multi-byte Cyrillic text.
Seed IptcDatasets() {
    return Joined({Dataset(2, 0, std::string("\0\x02", 2)), Dataset(2, 5, "Sunset"),
                   Dataset(2, 25, "sea"), Dataset(2, 25, "sky"), Dataset(2, 90, "Riga"),
                   Dataset(2, 200, "custom"), Dataset(1, 90, "\x1b%G"),
                   Dataset(2, 120, "Закат над морем"), Dataset(8, 10, "01")});
}

// The segment as a kept section holds it: the two length bytes, then the payload.
Seed SectionBytes(const Seed& payload) {
    // Drops the first two bytes of the built segment, the ones before its length.
    Seed bytes = segment(0xED, payload);
    return {bytes.begin() + 2, bytes.end()};
}

// Both byte orders, JFIF, comment and IPTC segments before or after the EXIF one, maker notes with
// different leading signatures, a date of blanks and colons, a file without EXIF, and an empty
// jpegFile.
std::vector<Seed> JpegSeeds() {
    const Seed nikonNote =
        Joined({Bytes(std::string("Nikon\0\x02\x10\0\0", 10)), MakerDirectory(true)});
    const Seed fujiNote = Joined({Bytes("FUJIFILM"), {12, 0, 0, 0}, MakerDirectory(false)});
    const Seed olympusNote =
        Joined({Bytes(std::string("OLYMP\0\x01\0", 8)), MakerDirectory(false)});
    const Seed jfif = segment(0xE0, Bytes(std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)));
    const Seed comment = segment(0xFE, Bytes("a comment"));
    const Seed iptc = segment(0xED, PhotoshopPayload(IptcDatasets()));
    return {
        jpegFile({exifSegment(ExifBlock(false, "Canon", MakerDirectory(false)))}),
        jpegFile({jfif, exifSegment(ExifBlock(true, "NIKON CORPORATION", nikonNote)), iptc}),
        jpegFile({exifSegment(ExifBlock(true, "FUJIFILM", fujiNote)), comment}),
        jpegFile({exifSegment(ExifBlock(false, "OLYMPUS OPTICAL CO.,LTD", olympusNote))}),
        jpegFile({exifSegment(TiffBuilder().ascii(kDateTime, "    :  :     :  :  ").build())}),
        jpegFile({comment, iptc}, false),
        jpegFile({}),
    };
}

// Bare TIFF blocks read under the TIFF kind, one holding only a date, and a JPEG given under that
// kind to reach the branch where the bytes and the name disagree.
std::vector<Seed> TiffSeeds() {
    const Seed nikonNote =
        Joined({Bytes(std::string("Nikon\0\x02\x10\0\0", 10)), MakerDirectory(false)});
    return {
        ExifBlock(false, "NIKON CORPORATION", nikonNote),
        ExifBlock(true, "Canon", MakerDirectory(true)),
        ExifBlock(false, "KONICA MINOLTA", MakerDirectory(false)),
        TiffBuilder().bigEndian().ascii(kDateTime, "2006:01:01 12:34:56").build(),
        jpegFile({}),
    };
}

// A clip's movie header creation time: 2005-08-11 14:03:54 UTC in seconds since 1904.
constexpr std::uint64_t kMovieTime = 3206613834;

// HEIF files in several item-location layouts (iloc versions, field sizes, data in idat, no EXIF
// header), a CR3 with its two TIFF blocks, clips with version 0 or 1 movie headers, with a
// creation-date key before or after them, and bare "qt  " files whose moov box is a large or an
// open box.
std::vector<Seed> IsoMediaSeeds() {
    using namespace testing;
    const Seed exif = ExifBlock(false, "Apple", MakerDirectory(false));
    const Seed creationDate =
        keysMeta("com.apple.quicktime.creationdate", "2019-07-24T11:25:40+0300", false);
    return {
        heifFile(exif),
        heifFile(ExifBlock(true, "Canon", MakerDirectory(true)), {.ilocVersion = 1,
                                                                  .offsetSize = 8,
                                                                  .lengthSize = 8,
                                                                  .baseOffsetSize = 4,
                                                                  .indexSize = 4}),
        heifFile(exif, {.ilocVersion = 2, .infeVersion = 3, .exifHeader = false}),
        heifFile(exif, {.ilocVersion = 1, .inIdat = true}),
        cr3File(TiffBuilder().ascii(kMake, "Canon").ascii(kDateTime, "2018:02:21 12:00:00").build(),
                TiffBuilder().ascii(kDateTimeOriginal, "2018:02:21 12:08:56").build()),
        clipFile(movieHeader(0, kMovieTime)),
        clipFile(movieHeader(1, kMovieTime), false),
        clipFile(Joined({movieHeader(0, kMovieTime), creationDate})),
        clipFile(
            Joined({keysMeta("com.apple.quicktime.creationdate", "2019-07-24T11:25:40+0300", true),
                    movieHeader(0, kMovieTime)})),
        Joined({fileType("qt  "), largeBox("moov", movieHeader(0, kMovieTime))}),
        Joined({fileType("qt  "), openBox("moov", movieHeader(0, kMovieTime))}),
    };
}

// One per byte order, the second with the builder's extra flag set.
std::vector<Seed> WebpSeeds() {
    using namespace testing;
    return {
        webpFile(ExifBlock(false, "HTC", MakerDirectory(false))),
        webpFile(ExifBlock(true, "Canon", MakerDirectory(true)), true),
    };
}

// One per byte order, the second with the builder's extra flag set.
std::vector<Seed> PngSeeds() {
    using namespace testing;
    return {
        pngFile(ExifBlock(true, "Apple", MakerDirectory(true))),
        pngFile(ExifBlock(false, "Canon", MakerDirectory(false)), true),
    };
}

// The first byte chooses RAF (even) or MRW (odd) as the kind a name would give.
std::vector<Seed> RafMrwSeeds() {
    using namespace testing;
    // The leading byte is 0 for the RAF seed, which wraps a JPEG holding the EXIF, and 1 for the
    // MRW one.
    const Seed fujiNote = Joined({Bytes("FUJIFILM"), {12, 0, 0, 0}, MakerDirectory(false)});
    return {
        Joined({{0}, rafFile(jpegFile({exifSegment(ExifBlock(false, "FUJIFILM", fujiNote))}))}),
        Joined({{1}, mrwFile(ExifBlock(true, "MINOLTA", MakerDirectory(true)))}),
    };
}

// A JPEG stream of a baseline frame `width` x `height`, as raws carry their previews.
Seed PreviewJpeg(std::uint16_t width, std::uint16_t height) {
    // One 0xC0 frame header: 8-bit precision, height and width high byte first (1600 gives 0x06
    // 0x40), and one component.
    return jpegFile(
        {segment(0xC0, {8, static_cast<std::uint8_t>(height >> 8),
                        static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                        static_cast<std::uint8_t>(width), 1, 1, 0x11, 0})});
}

// A raw with a thumbnail pair and a JPEG strip in a sub-directory, a big-endian one with only the
// pair, and a RAF around the large preview.
std::vector<Seed> RawPreviewSeeds() {
    using namespace testing;
    // The TIFF LONG value type.
    constexpr std::uint16_t formatLong = 4;
    const Seed thumbnail = PreviewJpeg(160, 120);
    const Seed large = PreviewJpeg(1600, 1200);
    const auto length = [](const Seed& jpeg) { return static_cast<std::uint32_t>(jpeg.size()); };
    // A thumbnail pair in the first directory, a strip of JPEG compression in a sub-directory.
    TiffBuilder both;
    // nearEnd values count back from the end of the built block, where tail puts the thumbnail and
    // then the large preview: the thumbnail's length plus the large one's reaches back to the
    // thumbnail, the large one's length alone to the large preview.
    both.nearEnd(0x0201, formatLong, 1, length(thumbnail) + length(large))
        .longValue(0x0202, length(thumbnail))
        .shorts(0x0112, {6})
        .pointer(0x014A, 1)
        .directory()
        .shorts(0x0103, {6})
        .nearEnd(0x0111, formatLong, 1, length(large))
        .longValue(0x0117, length(large));
    TiffBuilder pair;
    pair.bigEndian()
        .nearEnd(0x0201, formatLong, 1, length(thumbnail))
        .longValue(0x0202, length(thumbnail));
    return {
        both.tail(Joined({thumbnail, large})).build(),
        pair.tail(thumbnail).build(),
        rafFile(large),
    };
}

// The full payload, a single dataset, and the signature alone without its zero byte and with
// nothing after it.
std::vector<Seed> IptcSeeds() {
    return {
        SectionBytes(PhotoshopPayload(IptcDatasets())),
        SectionBytes(PhotoshopPayload(Dataset(2, 25, "one"))),
        SectionBytes(Bytes("Photoshop 3.0")),
    };
}

// Locale byte, current year (little-endian), text.
Seed DateSeed(std::uint8_t locale, std::string_view text) {
    return Joined({{locale, 0xD6, 0x07}, Bytes(text)});  // 2006
}

// The default locale with a full date, a date alone, an all-zero date, one-digit fields, a time
// alone and a slash date with pm; then one text per other locale in its own patterns.
std::vector<Seed> ShotTimeSeeds() {
    return {
        DateSeed(0, "2006:01:01 12:34:56"),
        DateSeed(0, "2006:02:28"),
        DateSeed(0, "0000:00:00 00:00:00"),
        DateSeed(0, "06:1:2 3:4:5"),
        DateSeed(0, "12:34:56"),
        DateSeed(0, "1/2/06 1:02:03 pm"),
        DateSeed(1, "01.02.2006 10:00"),
        DateSeed(2, "2006-01-01 13:02"),
        DateSeed(3, "060102 午後 1ч02"),
    };
}

// Locale byte, the value as a double's bits, template.
Seed TemplateSeed(std::uint8_t locale, double value, std::string_view text) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Form byte 1 is odd, so the body reads the next 8 bytes as the double's bits, low byte first
    // as takeU64 puts them together.
    Seed bytes = {locale, 1};
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    return Joined({bytes, Bytes(text)});
}

std::vector<Seed> TemplateSeeds() {
    const double noon = 38718.5;  // 2006-01-01 12:00
    // Values with fractions (noon + 0.25 is 18:00), just before midnight, negative, and the noon
    // of the last day before kAfterLatest; the last template is 300 characters long, beyond the
    // body's 256-character limit on the result.
    return {
        TemplateSeed(0, noon, "yyyy-mm-dd_"),
        TemplateSeed(0, noon, "yyyy\\mm\\"),
        TemplateSeed(0, noon, "c"),
        TemplateSeed(1, noon + 0.25, "dddddd tt"),
        TemplateSeed(0, 38718.999, "\"quoted\" hh:nn:ss.zzz am/pm"),
        TemplateSeed(1, noon, "'Фото' dd mmmm yyyy, dddd"),
        TemplateSeed(3, -1.25, "ddddd t gg ee"),
        TemplateSeed(2, 2958465.5, "yy/mm/dd hh:nn ampm a/p"),
        TemplateSeed(0, noon, std::string(300, 'y')),
    };
}

std::vector<Seed> MaskTextSeeds() {
    // Leading byte 0 reads the rest as mask text; the last seed's leading 1 makes a list, read as
    // lengths 5, 0, 3 and 3: "*.jpg", an empty mask, "a b" and "\"q\"".
    return {
        Joined({{0}, Bytes("*.jpg;*.jpeg;*.mov")}),
        Joined({{0}, Bytes(" *.jpg ; *.mov ")}),
        Joined({{0}, Bytes("\"my photos *.jpg\";*.JPG")}),
        Joined({{0}, Bytes("a;;b;")}),
        Joined({{0}, Bytes("\"\"")}),
        Joined({{0}, Bytes("\"un\"\"closed")}),
        Joined({{1, 5}, Bytes("*.jpg"), {0, 3}, Bytes("a b"), {3}, Bytes("\"q\"")}),
    };
}

}  // namespace

// Names as in FuzzTargetList.h; any other name gives no seeds.
std::vector<Seed> SeedsFor(std::string_view target) {
    if (target == "jpeg_reader") {
        return JpegSeeds();
    }
    if (target == "tiff_reader") {
        return TiffSeeds();
    }
    if (target == "iso_media_reader") {
        return IsoMediaSeeds();
    }
    if (target == "webp_reader") {
        return WebpSeeds();
    }
    if (target == "png_reader") {
        return PngSeeds();
    }
    if (target == "raf_mrw_reader") {
        return RafMrwSeeds();
    }
    if (target == "raw_preview") {
        return RawPreviewSeeds();
    }
    if (target == "iptc") {
        return IptcSeeds();
    }
    if (target == "shot_time") {
        return ShotTimeSeeds();
    }
    if (target == "template") {
        return TemplateSeeds();
    }
    if (target == "mask_text") {
        return MaskTextSeeds();
    }
    return {};
}

}  // namespace kadrum::fuzz
