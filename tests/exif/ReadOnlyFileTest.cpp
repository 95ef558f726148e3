/*
 * Checks ReadOnlyFile, which reads a file byte by byte or in blocks. readByte yields an empty
 * optional at the end, read fills a span and returns how many bytes it got, and opening anything
 * but a regular file throws FileError.
 */
#include "exif/ReadOnlyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <vector>

#include "TempDir.h"

namespace kadrum {
namespace {

TEST(ReadOnlyFile, ReadsBytesThenBlocksUpToTheEnd) {
    const testing::TempDir dir;
    ReadOnlyFile file(dir.write("a.bin", {1, 2, 3, 4, 5}));
    EXPECT_EQ(file.readByte(), std::uint8_t{1});
    std::array<std::uint8_t, 3> middle{};
    EXPECT_EQ(file.read(middle), 3u);
    EXPECT_EQ(middle, (std::array<std::uint8_t, 3>{2, 3, 4}));
    std::array<std::uint8_t, 4> rest{};
    // Only one byte is left, so a four-byte request returns 1; after that, reads return nullopt
    // and 0.
    EXPECT_EQ(file.read(rest), 1u);
    EXPECT_EQ(rest[0], 5);
    EXPECT_EQ(file.readByte(), std::nullopt);
    EXPECT_EQ(file.read(rest), 0u);
}

TEST(ReadOnlyFile, ReadsPastItsBuffer) {
    const testing::TempDir dir;
    // 10000 bytes, far more than one buffer, with a pattern that repeats every 251 bytes so a
    // misplaced block shows as a mismatch.
    std::vector<std::uint8_t> bytes(10000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    }
    ReadOnlyFile file(dir.write("big.bin", bytes));
    std::vector<std::uint8_t> back(bytes.size());
    // A single byte is taken first so the block read starts part way into the buffer.
    back[0] = *file.readByte();
    EXPECT_EQ(file.read(std::span(back).subspan(1)), bytes.size() - 1);
    EXPECT_EQ(back, bytes);
}

TEST(ReadOnlyFile, RefusesWhatIsNotARegularFile) {
    const testing::TempDir dir;
    const std::string fifo = dir.path("pipe.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A missing path, a directory and a device each throw.
    const char* const paths[] = {"/nonexistent/kadrum/a.jpg", "/", "/dev/null"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_THROW(ReadOnlyFile{path}, FileError);
    }
    // Opening a pipe must fail at once rather than wait for a writer.
    EXPECT_THROW(ReadOnlyFile{fifo}, FileError);
}

}  // namespace
}  // namespace kadrum
