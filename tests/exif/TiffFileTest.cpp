#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <memory>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "TiffBuilder.h"
#include "exif/ImgData.h"
#include "exif/bytes/FileByteSource.h"

namespace kadrum {
namespace {

using testing::TempDir;
using testing::TiffBuilder;

constexpr std::uint16_t make = 0x010F;
constexpr std::uint16_t model = 0x0110;
constexpr std::uint16_t dateTime = 0x0132;
constexpr std::uint16_t exifOffset = 0x8769;
constexpr std::uint16_t dateTimeOriginal = 0x9003;
constexpr std::uint16_t exifImageWidth = 0xA002;
const std::string modified = "2004:06:09 16:00:00";
const std::string shot = "2004:06:09 16:02:35";
constexpr std::uint32_t megabyte = 1 << 20;

struct TiffRead {
    std::unique_ptr<TimgData> reader;
    bool result = false;

    std::string dateText() const {
        return result && reader->HasExif() ? reader->ExifInfo->ExifDateText : std::string();
    }
};

TiffRead readTiff(const std::vector<std::uint8_t>& bytes, const std::string& name = "a.tif") {
    const TempDir dir;
    TiffRead read{TimgData::Create(BuildEverything)};
    read.result = read.reader->ProcessFile(dir.write(name, bytes));
    return read;
}

TiffBuilder camera(TiffBuilder builder) {
    builder.ascii(make, "NIKON CORPORATION")
        .ascii(model, "NIKON D70")
        .ascii(dateTime, modified)
        .pointer(exifOffset, 1)
        .directory()
        .ascii(dateTimeOriginal, shot)
        .shorts(exifImageWidth, {3008});
    return builder;
}

struct DateCase {
    const char* name;
    TiffBuilder builder;
    std::string file;
};

TEST(TiffFile, ReadsTheDateOfTheExifDirectory) {
    const DateCase cases[] = {
        {"NEF-like, little-endian", camera(TiffBuilder()), "DSC_0001.NEF"},
        {"big-endian throughout", camera(TiffBuilder().bigEndian()), "scan.tif"},
        {"first directory behind junk, where the header says",
         camera(TiffBuilder().gapBeforeDirectories(100, 0xFF)), "scan.tiff"},
        {"date several megabytes into the file",
         camera(TiffBuilder().bigEndian().gapBeforeValues(6 * megabyte)), "big.tif"},
        {"directories behind the image data",
         camera(TiffBuilder().gapBeforeDirectories(5 * megabyte)), "behind.nef"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRead read = readTiff(c.builder.build(), c.file);
        EXPECT_TRUE(read.result);
        EXPECT_EQ(read.reader->StatusText, "<none>");
        ASSERT_TRUE(read.reader->HasExif());
        EXPECT_EQ(read.dateText(), shot);
        EXPECT_EQ(read.reader->ExifInfo->CameraMake, "NIKON CORPORATION");
        EXPECT_EQ(read.reader->ExifInfo->Width, 3008);  // a SHORT read in the file's byte order
        EXPECT_TRUE(read.reader->ExifInfo->TiffFormat);
        EXPECT_FALSE(read.reader->TiffFormat);  // only while reading
        EXPECT_EQ(read.reader->SectionCount, 1);
    }
}

// The photo list's read takes the date and the camera and passes over the rest: a maker note and
// DNG private data of hundreds of kilobytes cost it nothing, while a full read still decodes
// the note. The bytes are those the reader asks of the file.
TEST(TiffFile, SummaryReadsOnlyTheDateAndTheCamera) {
    class CountingSource final : public ByteSource {
      public:
        explicit CountingSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
        std::uint64_t size() const noexcept override { return m_bytes.size(); }
        std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
            const std::size_t got =
                offset < m_bytes.size() ? std::min(into.size(), m_bytes.size() - offset) : 0;
            std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), got, into.begin());
            bytesRead += got;
            return got;
        }
        mutable std::uint64_t bytesRead = 0;

      private:
        std::vector<std::uint8_t> m_bytes;
    };
    constexpr std::uint16_t makerNote = 0x927C;
    constexpr std::uint16_t dngPrivateData = 0xC634;
    constexpr std::size_t large = 300'000;
    std::vector<std::uint8_t> note(large, 0);
    note[0] = 1;  // a Canon note of one entry, whose value lies far behind it
    const std::vector<std::uint8_t> file =
        TiffBuilder()
            .ascii(make, "Canon")
            .ascii(model, "Canon EOS 5D")
            .undefined(dngPrivateData, std::vector<std::uint8_t>(large, 'x'))
            .ascii(dateTime, modified)
            .pointer(exifOffset, 1)
            .directory()
            .ascii(dateTimeOriginal, shot)
            .undefined(makerNote, note)
            .shorts(exifImageWidth, {3008})
            .build();
    struct Case {
        const char* name;
        int buildCode;
        std::uint64_t mostBytes;
        bool makerNoteRead;
    };
    // The header (8), the first directory's table (2 + 5 * 12), the EXIF directory's (2 + 3 * 12)
    // and the values of the date and the camera (6 + 13 + 20 + 20) make 167 bytes.
    const Case cases[] = {
        {"summary", BuildSummary, 2 * 167, false},
        {"everything", BuildEverything, 2 * large + 3 * 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = std::make_shared<CountingSource>(file);
        TimgData reader(c.buildCode);
        std::array<std::uint8_t, 16> firstBytes{};
        source->readAt(0, firstBytes);  // as the reader takes the file's kind
        ASSERT_TRUE(reader.ReadTiffSections(source));
        EXPECT_EQ(reader.ExifInfo->ExifDateText, shot);
        EXPECT_EQ(reader.ExifInfo->CameraMake, "Canon");
        EXPECT_EQ(reader.ExifInfo->CameraModel, "Canon EOS 5D");
        EXPECT_EQ(reader.ExifInfo->MakerNoteRead, c.makerNoteRead);
        EXPECT_LE(source->bytesRead, c.mostBytes);
    }
}

TEST(TiffFile, ValuesAreTakenFromTheWholeFile) {
    // A value offset beyond the first 256000 bytes after the header is in reach.
    const TiffRead read =
        readTiff(TiffBuilder().ascii(dateTime, modified).gapBeforeValues(300000).build());
    EXPECT_EQ(read.dateText(), modified);
    // A value that runs past the end of the file is cut there.
    const TiffRead cut =
        readTiff(TiffBuilder().nearEnd(dateTime, 2, 20, 4).tail({'2', '0', '0', '4'}).build());
    EXPECT_TRUE(cut.result);
    EXPECT_EQ(cut.dateText(), "2004");
}

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes `bytes`, built with placedAt(place), as the file they stand for: the header, a hole,
// and the rest from `place` on.
std::string writeWithHole(const TempDir& dir, const std::string& name,
                          const std::vector<std::uint8_t>& bytes, std::uint32_t place) {
    const std::string path = dir.path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), 8);
    out.seekp(place);
    out.write(reinterpret_cast<const char*>(bytes.data()) + 8,
              static_cast<std::streamsize>(bytes.size() - 8));
    return path;
}

TEST(TiffFile, LargeFileCostsOnlyThePagesRead) {
    // 600 MB, almost all of it a hole, with the directories at its end.
    constexpr std::uint32_t place = 600 * megabyte;
    const TempDir dir;
    const std::string path =
        writeWithHole(dir, "huge.tif", camera(TiffBuilder().placedAt(place)).build(), place);
    const long before = peakResidentKilobytes();
    TimgData reader(BuildEverything);
    ASSERT_TRUE(reader.ProcessFile(path));
    EXPECT_EQ(reader.ExifInfo->ExifDateText, shot);
    EXPECT_LT(peakResidentKilobytes() - before, 64 * 1024);
}

// The reader runs in a child process: a file that shrinks under it must give a result, where a
// mapped file would end the process with SIGBUS.
TEST(TiffFile, FileThatShrankAfterOpeningGivesAResultNotASignal) {
    constexpr std::uint32_t place = 64 * megabyte;
    const TempDir dir;
    const std::string path =
        writeWithHole(dir, "shrinks.nef", camera(TiffBuilder().placedAt(place)).build(), place);
    const auto source = std::make_shared<const FileByteSource>(path);
    ASSERT_GT(source->size(), place);
    // Only the header stays; the directories it points to are gone.
    ASSERT_EQ(::truncate(path.c_str(), 8), 0);

    const test::ChildResult child = test::RunInChild([&source] {
        TimgData reader(BuildEverything);
        try {
            const bool read = reader.ReadTiffSections(source);
            return std::string(read ? "read " : "not read ") +
                   (reader.ExifInfo ? reader.ExifInfo->ExifDateText : std::string());
        } catch (const std::exception& failure) {
            return std::string("failed: ") + failure.what();
        }
    });

    // False, a read without the date or a failure are all answers; only a signal is not.
    ASSERT_TRUE(child.Completed()) << child.Ending();
    EXPECT_THAT(child.report, ::testing::Not(::testing::HasSubstr(shot)));
}

// Another thread cuts the file down and writes it back while it is read, round after round.
// Rounds in which the file shrank between opening and reading must occur, and none may end the
// process.
TEST(TiffFile, FileShrinkingDuringReadsNeverEndsTheProcess) {
    constexpr std::uint32_t place = 64 * megabyte;
    const std::vector<std::uint8_t> bytes = camera(TiffBuilder().placedAt(place)).build();
    const TempDir dir;
    const std::string path = writeWithHole(dir, "race.nef", bytes, place);
    const std::uint64_t wholeWindow = place + (bytes.size() - 8) - 8;

    const test::ChildResult child = test::RunInChild([&] {
        std::atomic<bool> done{false};
        std::jthread shrinker([&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            while (!done.load()) {
                if (::ftruncate(fd, 8) != 0 ||
                    ::pwrite(fd, bytes.data() + 8, bytes.size() - 8, place) < 0) {
                    break;
                }
            }
            ::close(fd);
        });
        int whole = 0;
        int shrank = 0;
        int rounds = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        TimgData reader(BuildEverything);
        while (shrank < 20 && std::chrono::steady_clock::now() < end) {
            ++rounds;
            const bool read = reader.ProcessFile(path);
            if (read && reader.ExifInfo && reader.ExifInfo->ExifDateText == shot) {
                ++whole;
            } else if (reader.DataBlock.size() == wholeWindow) {
                ++shrank;  // opened whole, read short
            }
        }
        done.store(true);
        return std::to_string(shrank) + " " + std::to_string(whole) + " " + std::to_string(rounds);
    });

    ASSERT_TRUE(child.Completed()) << child.Ending();
    int shrank = 0;
    int whole = 0;
    int rounds = 0;
    std::istringstream(child.report) >> shrank >> whole >> rounds;
    EXPECT_GT(shrank, 0) << "rounds: " << rounds << ", whole reads: " << whole;
}

struct RefusedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* status;
};

TEST(TiffFile, OtherContentGivesFalse) {
    const std::uint32_t beyondEnd = 4000;
    std::vector<std::uint8_t> farDirectory = {'I', 'I', 42, 0};
    for (int shift = 0; shift < 32; shift += 8) {
        farDirectory.push_back(static_cast<std::uint8_t>(beyondEnd >> shift));
    }
    farDirectory.resize(40, 0);
    const RefusedCase cases[] = {
        {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9}, "Not an EXIF file"},
        {"mixed byte order", {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0}, "Not an EXIF file"},
        {"one byte", {'I'}, "Not an EXIF file"},
        {"header cut short", {'M', 'M', 0, 42, 0}, "Not an EXIF file"},
        {"header alone", {'M', 'M', 0, 42, 0, 0, 0, 8}, "Not an EXIF file"},
        {"first directory beyond the end", farDirectory, "Not an EXIF file"},
        {"first directory inside the header",
         {'I', 'I', 42, 0, 2, 0, 0, 0, 0, 0},
         "Not an EXIF file"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRead read = readTiff(c.bytes);
        EXPECT_FALSE(read.result);
        EXPECT_EQ(read.reader->StatusText, c.status);
        EXPECT_FALSE(read.reader->TiffFormat);
    }
}

// The TIFF walk notes why its first directory could not be read in the image information, and
// the reader takes the reason over: the read fails, naming it in FailureText and the trace.
TEST(TiffFile, FirstDirectoryThatCannotBeReadIsTheReadsFailure) {
    std::vector<std::uint8_t> bytes = {'I', 'I', 42, 0, 0xA0, 0x0F, 0, 0};  // directory at 4000
    bytes.resize(40, 0);
    const TiffRead read = readTiff(bytes);
    EXPECT_FALSE(read.result);
    const TimgData& reader = *read.reader;
    EXPECT_EQ(reader.StatusText, "Not an EXIF file");
    EXPECT_TRUE(std::regex_match(
        reader.FailureText, std::regex("Read of 2 bytes at \\d+ outside a window of \\d+ bytes")))
        << reader.FailureText;
    ASSERT_NE(reader.ExifInfo, nullptr);
    EXPECT_EQ(reader.ExifInfo->TraceText, "\r\nRead failure = " + reader.FailureText);
    EXPECT_EQ(reader.SectionCount, 1);
}

TEST(TiffFile, SecondFileLeavesNothingOfTheFirst) {
    const TempDir dir;
    TimgData reader(BuildEverything);
    ASSERT_TRUE(reader.ProcessFile(dir.write("a.tif", camera(TiffBuilder()).build())));
    EXPECT_EQ(reader.ExifInfo->ExifDateText, shot);
    EXPECT_FALSE(reader.ProcessFile(dir.write("b.tif", {'I', 'I', 42, 0})));
    EXPECT_EQ(reader.ExifInfo, nullptr);
    EXPECT_TRUE(reader.DataBlock.empty());
}

}  // namespace
}  // namespace kadrum
