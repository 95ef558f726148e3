#include "renamer/TargetNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Exception.h"
#include "datetime/DateTime.h"

namespace kadrum {
namespace {

const char* const kNoDirectory = "Целевая директория не указана";
const char* const kBadNumber = "Стартовый номер должен быть положительным числом";

struct Case {
    std::string directory;
    std::string templateText;
    std::string startNumber;
    std::string fileName;
    int row;
    std::string expected;  // the name, or the failure message
};

std::string NameOrFailure(const Case& c) {
    RunInputs inputs;
    inputs.targetDirectoryText = c.directory;
    inputs.templateText = c.templateText;
    inputs.startNumberText = c.startNumber;
    inputs.rows.resize(static_cast<std::size_t>(c.row) + 1);
    inputs.rows.back() = TFileInfo{.FileName = c.fileName, .FileTime = EncodeDate(2006, 1, 1)};
    try {
        return TargetFileName(inputs, c.row, LocaleDateSettings{});
    } catch (const Exception& failure) {
        return failure.what();
    }
}

TEST(TargetFileName, JoinsDirectoryDateNumberAndExtension) {
    const Case cases[] = {
        {"/tmp/Фото", "yyyy-mm-dd_", "1", "/in/IMG_0001.JPG", 0, "/tmp/Фото/2006-01-01_001.JPG"},
        {"/tmp/Фото///", "yyyy-mm-dd_", "1", "/in/IMG_0001.JPG", 9, "/tmp/Фото/2006-01-01_010.JPG"},
        {"/tmp/Фото\\\\", "yyyy-mm-dd_", "1", "/in/IMG_0001.JPG", 0,
         "/tmp/Фото/2006-01-01_001.JPG"},
        {"/tmp/Фото", "d.m.yy.", "1", "/in/a.jpg", 0, "/tmp/Фото/1.1.06.001.jpg"},
        {"/tmp/Фото", "yyyy\\mm\\", "1", "/in/a.jpg", 0, "/tmp/Фото/2006/01/001.jpg"},
        {"/tmp/Фото", "", "998", "/in/a.jpg", 0, "/tmp/Фото/998.jpg"},
        {"/tmp/Фото", "", "998", "/in/a.jpg", 1, "/tmp/Фото/999.jpg"},
        {"/tmp/Фото", "", "998", "/in/a.jpg", 2, "/tmp/Фото/1000.jpg"},
        {"/tmp/Фото", "", "42", "/in/a.jpg", 0, "/tmp/Фото/042.jpg"},
        {"/tmp/Фото", "", "2147483647", "/in/a.jpg", 1, "/tmp/Фото/2147483648.jpg"},
        {"/tmp/Фото", "", "1", "/in/clip.MOV", 0, "/tmp/Фото/001.MOV"},
        {"/tmp/Фото", "", "1", "/in/README", 0, "/tmp/Фото/001"},
        {"/tmp/Фото", "", "1", "/in.d/README", 0, "/tmp/Фото/001"},
        {"/tmp/Фото", "", "1", "/in/photo.2006.jpg", 0, "/tmp/Фото/001.jpg"},
        {"/tmp/Фото ", "", "1", "/in/a.jpg", 0, "/tmp/Фото /001.jpg"},
        {"///", "yyyy", "1", "/in/a.jpg", 0, kNoDirectory},
        {"/", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {"\\\\\\", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {"", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {"/tmp/Фото", "", "0", "/in/a.jpg", 0, kBadNumber},
        {"/tmp/Фото", "", "-5", "/in/a.jpg", 0, kBadNumber},
        {"/tmp/Фото", "", "abc", "/in/a.jpg", 0, kBadNumber},
        {"/tmp/Фото", "", "", "/in/a.jpg", 0, kBadNumber},
        {"/tmp/Фото", "", "1.5", "/in/a.jpg", 0, kBadNumber},
        {"/tmp/Фото", "", "2147483648", "/in/a.jpg", 0, kBadNumber},
        {"", "", "abc", "/in/a.jpg", 0, kBadNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("directory \"" + c.directory + "\", template \"" + c.templateText +
                     "\", start \"" + c.startNumber + "\", " + c.fileName + ", row " +
                     std::to_string(c.row));
        EXPECT_EQ(NameOrFailure(c), c.expected);
    }
}

TEST(TargetFileName, ShotTimeChoiceFallsBackToFileTimeRowByRow) {
    RunInputs inputs;
    inputs.targetDirectoryText = "/tmp/Фото";
    inputs.templateText = "yyyy-mm-dd_";
    inputs.startNumberText = "1";
    inputs.rows = {
        TFileInfo{.FileName = "/in/a.jpg",
                  .FileTime = EncodeDate(2007, 5, 5),
                  .ShotTime = EncodeDate(2006, 1, 2)},
        TFileInfo{.FileName = "/in/clip.mov", .FileTime = EncodeDate(2006, 1, 3), .ShotTime = 0},
    };
    const LocaleDateSettings locale;
    inputs.useShotTime = true;
    EXPECT_EQ(TargetFileName(inputs, 0, locale), "/tmp/Фото/2006-01-02_001.jpg");
    EXPECT_EQ(TargetFileName(inputs, 1, locale), "/tmp/Фото/2006-01-03_002.mov");
    inputs.useShotTime = false;
    EXPECT_EQ(TargetFileName(inputs, 0, locale), "/tmp/Фото/2007-05-05_001.jpg");
}

TEST(TargetFileName, NamesUseTheTimesWithTheCameraOffset) {
    RunInputs inputs;
    inputs.targetDirectoryText = "/tmp/out";
    inputs.templateText = "yyyy-mm-dd_hhnn_";
    inputs.startNumberText = "1";
    const TDateTime lateEvening = EncodeDate(2006, 1, 1) + EncodeTime(23, 50, 0, 0);
    inputs.rows = {
        TFileInfo{.FileName = "/in/a.jpg", .FileTime = lateEvening, .ShotTime = lateEvening},
        TFileInfo{.FileName = "/in/b.mov", .FileTime = lateEvening, .ShotTime = 0},
    };
    for (TFileInfo& row : inputs.rows) {
        row.TimeOffset = EncodeTime(0, 20, 0, 0);
    }
    const LocaleDateSettings locale;
    inputs.useShotTime = true;
    EXPECT_EQ(TargetFileName(inputs, 0, locale), "/tmp/out/2006-01-02_0010_001.jpg");
    EXPECT_EQ(TargetFileName(inputs, 1, locale), "/tmp/out/2006-01-02_0010_002.mov");
    inputs.useShotTime = false;
    EXPECT_EQ(TargetFileName(inputs, 0, locale), "/tmp/out/2006-01-02_0010_001.jpg");
}

TEST(TargetDirectory, StripsTrailingSeparatorsOnly) {
    struct DirectoryCase {
        std::string text;
        std::string expected;
    };
    const DirectoryCase cases[] = {
        {"/tmp/Фото", "/tmp/Фото"},
        {"/tmp/Фото/", "/tmp/Фото"},
        {"/tmp/Фото/\\/", "/tmp/Фото"},
        {"/tmp/Фото ", "/tmp/Фото "},
        {"a\\b", "a\\b"},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.text);
        RunInputs inputs;
        inputs.targetDirectoryText = c.text;
        EXPECT_EQ(TargetDirectory(inputs), c.expected);
    }
}

}  // namespace
}  // namespace kadrum
