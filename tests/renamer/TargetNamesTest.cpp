/*
 * Tests how a row's target path is built from the target directory, a date part made by applying
 * the template to the row's time, a number counted from the start number, and the file's last
 * extension. Bad inputs come out as Exception messages: an empty or blank directory, a start
 * number that is not a positive int, and a date part that holds "/". Further tests cover shot time
 * against file time with the camera offset. They also check that TargetFileNames gives the same
 * names and the same first failure as row-by-row calls, and that TargetDirectory turns the text
 * into one absolute, lexically normal path.
 */
#include "renamer/TargetNames.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "base/Exception.h"
#include "datetime/DateTime.h"

namespace kadrum {
namespace {

// Expected failure texts: the name cases compare them whole, and the TargetFileNames cases compare
// them as prefixes.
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

// Puts the file at the case's row, with default rows before it, so its number is the start plus
// the row: start "1" at row 9 gives "010". It returns either the name or the message of a thrown
// Exception, so that one table can hold both outcomes.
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
    // Trailing slashes and backslashes on the directory are dropped, but a trailing blank is kept.
    // A directory of only separators, blanks, tabs or a no-break space is refused. Numbers are
    // padded to three digits and grow past 999, and start "2147483647" at row 1 gives 2147483648
    // without wrapping, while "2147483648" as start text is refused. With both the directory and
    // the number bad, the number is reported.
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
        // Blanks alone name no directory: no folder " " in the home directory.
        {" ", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {" \t ", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {"\xC2\xA0", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {" / ", "", "1", "/in/a.jpg", 0, kNoDirectory},
        {"/tmp/ ", "", "1", "/in/a.jpg", 0, "/tmp/ /001.jpg"},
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

// With shot times chosen, a row whose ShotTime is 0 falls back to its own file time, so the clip
// gets 2006-01-03 while the photo before it gets its shot date.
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

// The 20-minute offset moves 23:50 on 2006-01-01 to 00:10 on 2006-01-02 both for a shot time and
// for the movie's file time, so the offset applies whichever time is chosen.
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

TEST(TargetDatePart, AppliesTheTemplateWithBackslashesAsSeparators) {
    const LocaleDateSettings locale;
    // For this moment yyyy, mm, dd, hh, nn, ss and zzz give 2006, 01, 02, 03, 04, 05 and 678, and
    // each backslash in the template turns into "/".
    const TDateTime moment = CombineDateAndTime(EncodeDate(2006, 1, 2), EncodeTime(3, 4, 5, 678));
    EXPECT_EQ(TargetDatePart("yyyy-mm-dd_", moment, locale), "2006-01-02_");
    EXPECT_EQ(TargetDatePart("yyyy\\mm\\dd hh-nn-ss.zzz", moment, locale),
              "2006/01/02 03-04-05.678");
    // An empty template gives no date part, not the default date-time text.
    EXPECT_EQ(TargetDatePart("", moment, locale), "");
}

// A locale whose date separator is "/" ("1/1/06_") would silently make month and day folders:
// only a backslash makes a subdirectory, so the name is refused before anything is copied.
TEST(TargetDatePart, RefusesASlashTheTemplateGives) {
    // Each of the three templates puts a "/" in the date part: through the locale's pattern,
    // directly, or as quoted text. Each must throw with "/" quoted in the message, while the
    // backslash template still works under the same locale.
    LocaleDateSettings locale;
    locale.dateSeparator = "/";
    locale.shortDatePattern = "M/d/yy";
    const TDateTime moment = EncodeDate(2006, 1, 1);
    for (const char* templateText : {"ddddd_", "yyyy/mm_", "\"/\""}) {
        SCOPED_TRACE(templateText);
        try {
            TargetDatePart(templateText, moment, locale);
            ADD_FAILURE() << "no failure";
        } catch (const Exception& failure) {
            EXPECT_NE(std::string(failure.what()).find("\"/\""), std::string::npos);
        }
    }
    EXPECT_EQ(TargetDatePart("yyyy\\mm_", moment, locale), "2006/01_");
}

// Whatever TargetDatePart gives stands exactly between the directory and the number, for subfolder
// templates, an empty one and day or month names.
TEST(TargetDatePart, IsThePartOfTheTargetFileName) {
    const LocaleDateSettings locale;
    const TDateTime moment = CombineDateAndTime(EncodeDate(2006, 1, 2), EncodeTime(3, 4, 5, 0));
    RunInputs inputs;
    inputs.targetDirectoryText = "/tmp/Фото";
    inputs.startNumberText = "1";
    inputs.rows.push_back(TFileInfo{.FileName = "/in/a.jpg", .FileTime = moment});
    for (const char* templateText : {"yyyy-mm-dd_", "yyyy\\mm\\", "d.m.yy.", "", "ddd mmmm"}) {
        SCOPED_TRACE(templateText);
        inputs.templateText = templateText;
        EXPECT_EQ(TargetFileName(inputs, 0, locale),
                  "/tmp/Фото/" + TargetDatePart(templateText, moment, locale) + "001.jpg");
    }
}

// The run makes its names once with TargetFileNames: the same names as row by row, and with
// several inputs wrong the same first failure: start number, then directory, then template.
TEST(TargetFileNames, AreTheRowsNamesWithTheFirstFailureFirst) {
    // The "/" separator plays no part in "yyyy\\mm_", which uses none; the fourth row is numbered
    // 7 + 3 = 10, hence "2007/05_010.mov".
    LocaleDateSettings locale;
    locale.dateSeparator = "/";
    RunInputs inputs;
    inputs.startNumberText = "7";
    inputs.targetDirectoryText = "/tmp/Фото";
    inputs.templateText = "yyyy\\mm_";
    for (int day = 1; day <= 3; ++day) {
        inputs.rows.push_back(TFileInfo{.FileName = "/in/" + std::to_string(day) + ".jpg",
                                        .FileTime = EncodeDate(2006, 1, day)});
    }
    inputs.rows.push_back(
        TFileInfo{.FileName = "/in/clip.mov", .FileTime = EncodeDate(2007, 5, 1)});
    const std::vector<std::string> names = TargetFileNames(inputs, locale);
    ASSERT_EQ(names.size(), inputs.rows.size());
    for (std::size_t row = 0; row < names.size(); ++row) {
        EXPECT_EQ(names[row], TargetFileName(inputs, static_cast<int>(row), locale));
    }
    EXPECT_EQ(names.back(), "/tmp/Фото/2007/05_010.mov");

    struct FailureCase {
        std::string startNumber;
        std::string directory;
        std::string templateText;
        std::string expected;  // the start of the failure message
    };
    // Each case fixes one more input, so the failure reported moves from the start number to the
    // directory and then to the slash in the date part; the whole-list call and the single-row
    // call must both report it.
    const FailureCase cases[] = {
        {"x", "", "yyyy/mm_", kBadNumber},
        {"1", "", "yyyy/mm_", kNoDirectory},
        {"1", "/tmp/Фото", "yyyy/mm_", "Дата в имени файла содержит \"/\""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.startNumber + " " + c.directory + " " + c.templateText);
        inputs.startNumberText = c.startNumber;
        inputs.targetDirectoryText = c.directory;
        inputs.templateText = c.templateText;
        for (const bool all : {true, false}) {
            try {
                if (all) {
                    TargetFileNames(inputs, locale);
                } else {
                    TargetFileName(inputs, 0, locale);
                }
                ADD_FAILURE() << "no failure";
            } catch (const Exception& failure) {
                EXPECT_TRUE(std::string(failure.what()).starts_with(c.expected)) << failure.what();
            }
        }
    }
}

// The conflict check, the clearing and the copies must all see one absolute directory: a
// trailing "/." once emptied the target and then failed the run.
TEST(TargetDirectory, IsAbsoluteAndLexicallyNormal) {
    struct DirectoryCase {
        std::string text;
        std::string base;
        std::string home;
        std::string expected;
    };
    // Relative text is joined to the base directory. A leading "~", alone or before "/", stands
    // for the home directory when one is given, while "~user" stays a plain name. "." and ".." are
    // folded away, trailing separators are dropped, and a backslash inside a name stays part of
    // it.
    const DirectoryCase cases[] = {
        {"/tmp/Фото", "", "", "/tmp/Фото"},
        {"/tmp/Фото/", "", "", "/tmp/Фото"},
        {"/tmp/Фото/\\/", "", "", "/tmp/Фото"},
        {"/tmp/Фото ", "", "", "/tmp/Фото "},
        {"/tmp/Фото/.", "", "", "/tmp/Фото"},
        {"/tmp/./a/../Фото/./", "", "", "/tmp/Фото"},
        {"a\\b", "/base", "", "/base/a\\b"},
        {"Фото/2006", "/home/user", "/home/user", "/home/user/Фото/2006"},
        {"~/Фото", "/home/user", "/home/user", "/home/user/Фото"},
        {"~", "/somewhere", "/home/user", "/home/user"},
        // Without a home directory "~" is a name like any other.
        {"~/Фото", "/work", "", "/work/~/Фото"},
        {"~user/Фото", "/home/user", "/home/user", "/home/user/~user/Фото"},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.text);
        RunInputs inputs;
        inputs.targetDirectoryText = c.text;
        inputs.baseDirectory = c.base;
        inputs.homeDirectory = c.home;
        EXPECT_EQ(TargetDirectory(inputs), c.expected);
    }
    // With no base directory, relative text resolves against the process's current directory.
    RunInputs relative;
    relative.targetDirectoryText = "out";
    EXPECT_EQ(TargetDirectory(relative), (std::filesystem::current_path() / "out").string());
}

}  // namespace
}  // namespace kadrum
