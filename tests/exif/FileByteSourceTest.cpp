#include "exif/bytes/FileByteSource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "TempDir.h"
#include "base/Exception.h"
#include "exif/bytes/ByteWindow.h"
#include "exif/bytes/SourceCursor.h"

namespace kadrum {
namespace {

// 20 000 bytes of `counting`, made as they are read, with the number of bytes read.
class CountingSource final : public ByteSource {
  public:
    std::uint64_t size() const noexcept override { return 20000; }
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
        bytesRead += into.size();
        for (std::size_t i = 0; i < into.size(); ++i) {
            into[i] = static_cast<std::uint8_t>((offset + i) % 251);
        }
        return into.size();
    }
    mutable std::uint64_t bytesRead = 0;
};

std::vector<std::uint8_t> counting(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    }
    return bytes;
}

TEST(FileByteSource, ReadsAtAnyOffsetUpToTheEnd) {
    const testing::TempDir dir;
    const FileByteSource file(dir.write("a.bin", {1, 2, 3, 4, 5}));
    EXPECT_EQ(file.size(), 5u);
    std::array<std::uint8_t, 3> middle{};
    EXPECT_EQ(file.readAt(1, middle), 3u);
    EXPECT_EQ(middle, (std::array<std::uint8_t, 3>{2, 3, 4}));
    std::array<std::uint8_t, 4> rest{};
    EXPECT_EQ(file.readAt(4, rest), 1u);
    EXPECT_EQ(rest[0], 5);
    EXPECT_EQ(file.readAt(5, rest), 0u);
    EXPECT_EQ(file.readAt(UINT64_MAX, rest), 0u);
    EXPECT_EQ(file.blockAt(3, 100).size(), 2u);
    EXPECT_TRUE(file.blockAt(9, 100).empty());
}

TEST(FileByteSource, RefusesWhatIsNotARegularFile) {
    const testing::TempDir dir;
    const std::string fifo = dir.path("pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The failure names the file and why it cannot be read.
    const struct {
        std::string path;
        MessageText message;
    } cases[] = {
        {"/nonexistent/kadrum/a.jpg",
         {MessageCode::FileNotOpened,
          {std::string("/nonexistent/kadrum/a.jpg"), MessageCode::ReasonNoSuchFile}}},
        {"/", {MessageCode::FileNotRegular, {std::string("/")}}},
        {"/dev/null", {MessageCode::FileNotRegular, {std::string("/dev/null")}}},
        // Opening a pipe must fail at once rather than wait for a writer.
        {fifo, {MessageCode::FileNotRegular, {fifo}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            const FileByteSource source(c.path);
            ADD_FAILURE() << "opened";
        } catch (const Exception& failure) {
            EXPECT_EQ(failure.Message(), c.message) << failure.what();
        }
    }
}

// A file that shrinks under the reader gives shorter reads and failed number reads, never a
// fault: nothing of it is mapped.
TEST(FileByteSource, ShrunkFileGivesShortReads) {
    const testing::TempDir dir;
    const std::string path = dir.write("shrinks.tif", counting(20000));
    const auto source = std::make_shared<const FileByteSource>(path);
    const ByteWindow window(source, 8);
    EXPECT_EQ(window.read16(12000, ByteOrder::littleEndian), 12009 % 251 * 256 + 12008 % 251);
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(source->size(), 20000u);  // as opened
    EXPECT_EQ(window.sliceClamped(50, 1000).size(), 42u);
    EXPECT_THROW(window.read32(3000, ByteOrder::bigEndian), ReadPastEnd);
    EXPECT_EQ(window.read16(0, ByteOrder::bigEndian), 0x0809);
}

// A directory walk jumps between a table and the values it points to; each page of the file is
// read once however often the walk and the window's copies come back to it.
TEST(ByteWindow, ReadsEachPageOfASourceOnce) {
    const auto source = std::make_shared<CountingSource>();
    const ByteWindow window(source, 0);
    const ByteWindow copy = window;
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::uint64_t position : {10u, 12'300u, 40u, 8'200u, 12'310u}) {
            EXPECT_EQ(window.read16(position, ByteOrder::bigEndian),
                      (position % 251) << 8 | ((position + 1) % 251));
            EXPECT_EQ(copy.sliceClamped(position + 2, 8).size(), 8u);
        }
    }
    EXPECT_EQ(source->bytesRead, 3u * 4096u);
    // A slice across a page boundary is read as it stands.
    EXPECT_EQ(window.sliceClamped(4090, 12).bytes()[6], 4096 % 251);
    EXPECT_EQ(source->bytesRead, 3u * 4096u + 12u);
}

// A window that reads what is asked reads a kept table once and every other number or slice
// by itself, never a page around it.
TEST(ByteWindow, AskedReadsTakeOnlyTheBytesAsked) {
    struct Step {
        const char* name;
        std::uint64_t position;
        std::size_t length;  // 2 or 4 for a number, else a slice
        std::uint64_t bytesRead;
    };
    const Step steps[] = {
        {"a number inside the kept table", 1010, 2, 0},
        {"a slice inside the kept table", 1020, 30, 0},
        {"a number beyond it", 9000, 4, 4},
        {"a slice beyond it", 12'000, 20, 20},
        {"a number across the table's end", 1118, 4, 4},
    };
    const auto source = std::make_shared<CountingSource>();
    const ByteWindow window(source, 8, WindowReads::asked);
    window.keep(1000, 120);
    EXPECT_EQ(source->bytesRead, 120u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = source->bytesRead;
        const std::uint64_t at = step.position + 8;
        if (step.length == 2) {
            EXPECT_EQ(window.read16(step.position, ByteOrder::bigEndian),
                      (at % 251) << 8 | ((at + 1) % 251));
        } else if (step.length == 4) {
            EXPECT_EQ(window.read32(step.position, ByteOrder::bigEndian) >> 24, at % 251);
        } else {
            const ByteBlock slice = window.sliceClamped(step.position, step.length);
            ASSERT_EQ(slice.size(), step.length);
            EXPECT_EQ(slice.bytes()[0], at % 251);
        }
        EXPECT_EQ(source->bytesRead - before, step.bytesRead);
    }
}

TEST(SourceCursor, ReadsBytesAndBlocksAcrossItsBuffer) {
    const std::vector<std::uint8_t> bytes = counting(10000);
    const MemoryByteSource source(ByteBlock{std::vector<std::uint8_t>(bytes)});
    SourceCursor cursor(source);
    EXPECT_EQ(cursor.readByte(), bytes[0]);
    EXPECT_EQ(cursor.readByte(), bytes[1]);
    // Within the buffer, from a byte already read.
    const ByteBlock near = cursor.takeBlockFrom(1, 100);
    EXPECT_EQ(std::vector<std::uint8_t>(near.begin(), near.end()),
              std::vector<std::uint8_t>(bytes.begin() + 1, bytes.begin() + 101));
    EXPECT_EQ(cursor.position(), 101u);
    // Beyond the buffer and beyond the end.
    const ByteBlock far = cursor.takeBlockFrom(101, 20000);
    EXPECT_EQ(far.size(), bytes.size() - 101);
    EXPECT_EQ(far.bytes().back(), bytes.back());
    EXPECT_EQ(cursor.position(), bytes.size());
    EXPECT_EQ(cursor.readByte(), std::nullopt);
}

}  // namespace
}  // namespace kadrum
