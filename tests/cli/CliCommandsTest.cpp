// kadrum-cli run as a process on files and folders made here.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CliFixtures.h"
#include "CliProcess.h"
#include "common/DeepFolder.h"
#include "common/ScopedTimeZone.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"

namespace kadrum::testing {
namespace {

using Files = std::set<std::string>;

// Each test gets fresh temporary folders. Inputs and outputs both live below m_dir, and every
// command runs as a child process whose results are then checked on stdout, stderr, the exit
// status and the files it left.
class CliCommandsTest : public ::testing::Test {
  protected:
    // Writes a JPEG carrying shotText as its shot time, then sets its file time to local
    // 2005-06-fileDay at fileHour. The tests use an empty shotText for a photo that the exif
    // command reports without EXIF.
    std::string Photo(const std::string& name, const std::string& shotText, int fileDay,
                      int fileHour = 12) {
        const std::string path = m_dir / name;
        WriteBytes(path, JpegWithShotTime(shotText));
        // The file time is set after writing, since writing stamps the current time. The names and
        // run commands fall back on this time when a file has no shot time.
        SetLocalFileTime(path, 2005, 6, fileDay, fileHour);
        return path;
    }

    // The children inherit a scratch home, whose Trash a clearing fills.
    test::TempDir m_scratch;
    // m_scratch is declared before m_home, so it is built first and destroyed last, and the home's
    // folder outlives the home that points into it.
    test::ScratchHome m_home{m_scratch};
    test::TempDir m_dir;
};

// --- exif ---------------------------------------------------------------------------------

TEST_F(CliCommandsTest, ExifPrintsPathTabDateTextPerFile) {
    const std::string withExif = Photo("with.jpg", "2006:01:02 03:04:05", 1);
    const std::string withoutExif = Photo("without.jpg", "", 1);
    const std::string missing = m_dir / "missing.jpg";

    // A missing file is not an error for exif: it gets a line with an empty date like a photo
    // without EXIF, the status stays 0 and stderr stays empty.
    const CliResult result = RunCli({"exif", withExif, withoutExif, missing});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              withExif + "\t2006:01:02 03:04:05\n" + withoutExif + "\t\n" + missing + "\t\n");
    EXPECT_EQ(result.err, "");
}

// A clip's movie header time is UTC and shown in local time; the QuickTime creation date key
// keeps the local time it was written in, in any zone.
TEST_F(CliCommandsTest, ExifGivesClipTimesInTheComputersZone) {
    // KADRUM_CORPUS names a folder of sample camera files. The test skips when it is unset or
    // lacks either clip, so it runs only where the corpus is present.
    const char* corpus = std::getenv("KADRUM_CORPUS");
    const std::string clips =
        corpus == nullptr ? std::string() : std::string(corpus) + "/formats/mei";
    if (clips.empty() || !std::filesystem::exists(clips + "/with-gps.mp4") ||
        !std::filesystem::exists(clips + "/with-gps.mov")) {
        GTEST_SKIP() << "no corpus of camera files (KADRUM_CORPUS)";
    }
    const std::string mp4 = clips + "/with-gps.mp4";
    const std::string mov = clips + "/with-gps.mov";
    {
        const test::ScopedTimeZone tokyo("Asia/Tokyo");
        const CliResult result = RunCli({"exif", mp4, mov});
        // In the Tokyo zone (UTC+9) the mp4's time is its header's UTC moment shifted to local
        // time. The mov's time is the creation date text as written.
        EXPECT_EQ(result.out, mp4 + "\t2017:02:22 17:20:28\n" + mov + "\t2019:07:24 11:25:40\n");
    }
    // The mov gives the same text in UTC and in Los Angeles as in Tokyo. That only holds if no
    // zone conversion is applied to it.
    for (const char* zone : {"UTC", "America/Los_Angeles"}) {
        const test::ScopedTimeZone other(zone);
        EXPECT_EQ(RunCli({"exif", mov}).out, mov + "\t2019:07:24 11:25:40\n") << zone;
    }
    // With --tags, each tag follows on its own line as tab-separated fields: source, key,
    // description and value.
    const CliResult tags = RunCli({"exif", "--tags", mov});
    EXPECT_NE(tags.out.find("\tquicktime\tCreationDate\tCreation Date\t2019:07:24 11:25:40\n"),
              std::string::npos)
        << tags.out;
}

// --json writes one object per file, in argument order. A file without EXIF gets result false and
// the status "Not an EXIF file". An all-zero date text is kept as date_text, but shot_time is null
// since it is no moment. A missing file gets an empty status and its failure text in error. The
// exit status stays 0 throughout.
TEST_F(CliCommandsTest, ExifJsonReportsEachFileAsThePhotoListSeesIt) {
    const std::string withExif = Photo("with.jpg", "2006:01:02 03:04:05", 1);
    const std::string withoutExif = Photo("without.jpg", "", 1);
    const std::string badDate = Photo("bad.jpg", "0000:00:00 00:00:00", 1);
    const std::string missing = m_dir / "missing.jpg";

    const CliResult result = RunCli({"exif", "--json", withExif, withoutExif, badDate, missing});
    EXPECT_EQ(result.status, 0);
    const std::string expected =
        "{\"path\":\"" + withExif +
        "\",\"result\":true,\"status\":\"<none>\",\"has_exif\":true,"
        "\"date_text\":\"2006:01:02 03:04:05\",\"shot_time\":\"2006-01-02T03:04:05\","
        "\"error\":null}\n"
        "{\"path\":\"" +
        withoutExif +
        "\",\"result\":false,\"status\":\"Not an EXIF file\",\"has_exif\":false,"
        "\"date_text\":\"\",\"shot_time\":null,\"error\":null}\n"
        "{\"path\":\"" +
        badDate +
        "\",\"result\":true,\"status\":\"<none>\",\"has_exif\":true,"
        "\"date_text\":\"0000:00:00 00:00:00\",\"shot_time\":null,\"error\":null}\n"
        "{\"path\":\"" +
        missing +
        "\",\"result\":false,\"status\":\"\",\"has_exif\":false,"
        "\"date_text\":\"\",\"shot_time\":null,\"error\":\"Invalid argument to date encode\"}\n";
    EXPECT_EQ(result.out, expected);
}

// --tags adds a "tags" array of name, description, value and source objects. --trace adds the
// trace text, whose line breaks appear escaped as \r\n, and a maker_trace, which is empty for this
// photo.
TEST_F(CliCommandsTest, ExifJsonListsTagsAndTracesWhenAsked) {
    const std::string withExif = Photo("with.jpg", "2006:01:02 03:04:05", 1);

    const CliResult result = RunCli({"exif", "--json", "--tags", "--trace", withExif});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\"tags\":[{\"name\":\"Make\",\"description\":\"Make\","
                              "\"value\":\"Kadrum\",\"source\":\"exif\"}"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("{\"name\":\"DateTimeOriginal\",\"description\":\"Date Time "
                              "Original\",\"value\":\"2006:01:02 03:04:05\",\"source\":\"exif\"}"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\"trace\":\"\\r\\nMake = Kadrum"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"maker_trace\":\"\"}\n"), std::string::npos) << result.out;
}

TEST_F(CliCommandsTest, ExifPlainTagsFollowTheFileLineIndented) {
    const std::string withExif = Photo("with.jpg", "2006:01:02 03:04:05", 1);

    const CliResult result = RunCli({"exif", "--tags", withExif});
    EXPECT_EQ(result.status, 0);
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // the file's line directly followed by its first indented tag line.
    EXPECT_EQ(result.out.rfind(withExif + "\t2006:01:02 03:04:05\n\texif\tMake\tMake\tKadrum\n", 0),
              0U)
        << result.out;
}

TEST_F(CliCommandsTest, ExifJsonStaysValidForAPathThatIsNotUtf8) {
    const std::string odd = Photo("\xCF\xEE.jpg", "2006:01:02 03:04:05", 1);

    const CliResult result = RunCli({"exif", "--json", odd});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("/\\ufffd\\ufffd.jpg\",\"result\":true"), std::string::npos)
        << result.out;
}

// 300 files are read by four jobs. Every seventh file has no date, and the seconds cycle from 10
// to 59 so neighbouring lines differ. The output must still follow the argument order line by
// line.
TEST_F(CliCommandsTest, ExifKeepsTheOrderOfManyFilesReadInParallel) {
    std::vector<std::string> args = {"exif", "--jobs", "4"};
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        const std::string date = "2006:01:02 03:04:" + std::to_string(10 + i % 50);
        args.push_back(Photo("p" + std::to_string(i) + ".jpg", i % 7 == 0 ? "" : date, 1));
        expected += args.back() + "\t" + (i % 7 == 0 ? "" : date) + "\n";
    }
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected);
}

// --- names ---------------------------------------------------------------------------------

// Shot times 2006-01-03 (a) and 2006-01-01 (b); c.mov and d.jpg have none and go by their file
// times, 2005-06-05 and 2005-06-04.
class CliNamesTest : public CliCommandsTest {
  protected:
    // The input folder holds a and b with shot times, c as a three-byte clip and d as a photo
    // without EXIF, on file days 1, 2, 5 and 4. ignored.txt is left out by the default masks, as
    // every listing of "in" shows only four files.
    void SetUp() override {
        a = Photo("in/a.jpg", "2006:01:03 10:00:00", 1);
        b = Photo("in/b.jpg", "2006:01:01 10:00:00", 2);
        c = m_dir / "in/c.mov";
        WriteBytes(c, {1, 2, 3});
        SetLocalFileTime(c, 2005, 6, 5);
        d = Photo("in/d.jpg", "", 4);
        Photo("in/ignored.txt", "", 3);
    }
    std::string a, b, c, d;
};

TEST_F(CliNamesTest, ListsTheBatchInTimeOrderWithNamesFromTheFileTime) {
    const CliResult result = RunCli({"names", "--target", m_dir / "out", m_dir / "in"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The batch goes by shot time, else file time: d (06-04), c (06-05), b, a.
    const std::string out = m_dir / "out";
    // The order follows shot time, else file time, but the names take the file time: a is shot in
    // 2006 yet named 2005-06-01. Numbers start at 1 with three digits.
    EXPECT_EQ(result.out, d + "\t" + out + "/2005-06-04_001.jpg\n" + c + "\t" + out +
                              "/2005-06-05_002.mov\n" + b + "\t" + out + "/2005-06-02_003.jpg\n" +
                              a + "\t" + out + "/2005-06-01_004.jpg\n");
}

TEST_F(CliNamesTest, SortByShotPutsPhotosWithoutOneFirstAndNamesByShotTime) {
    const std::string out = m_dir / "out";
    // Backslashes in the template become folder separators. With --time shot, files that lack a
    // shot time still get their file time in the name (c becomes 2005/06/05). --start 9 numbers
    // the four files 009 to 012.
    const CliResult result = RunCli({"names", "--target", out, "--sort", "shot", "--time", "shot",
                                     "--template", "yyyy\\mm\\dd_", "--start", "9", m_dir / "in"});
    EXPECT_EQ(result.status, 0) << result.err;
    // No shot time sorts first, by name among equals: c, d; then b, a.
    EXPECT_EQ(result.out, c + "\t" + out + "/2005/06/05_009.mov\n" + d + "\t" + out +
                              "/2005/06/04_010.jpg\n" + b + "\t" + out + "/2006/01/01_011.jpg\n" +
                              a + "\t" + out + "/2006/01/03_012.jpg\n");
}

TEST_F(CliNamesTest, MasksChooseTheFilesOfADirectoryAndFilesNamedAreTakenAsTheyAre) {
    const std::string out = m_dir / "out";
    // The mask *.MOV matches c.mov despite the case, so only c comes from the folder. a, named on
    // the command line, is taken although it matches no mask. An empty template leaves just the
    // number and the extension.
    const CliResult result =
        RunCli({"names", "--target", out, "--template", "", "--masks", "*.MOV", m_dir / "in", a});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c + "\t" + out + "/001.mov\n" + a + "\t" + out + "/002.jpg\n");
}

TEST_F(CliNamesTest, FailuresAreWordedAsTheProgramWordsThem) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Start 0 is refused, and a target made only of slashes counts as none given. The third row
    // adds a missing file next to the folder, and the whole add fails on it.
    const Case cases[] = {
        {{"names", "--target", m_dir / "out", "--start", "0", m_dir / "in"},
         "Стартовый номер должен быть положительным числом\n"},
        {{"names", "--target", "///", m_dir / "in"}, "Целевая директория не указана\n"},
        // The add fails as a whole, and its message, naming the file, reaches the user as the
        // error box shows it.
        {{"names", "--target", m_dir / "out", m_dir / "in", m_dir / "gone.jpg"},
         m_dir / "gone.jpg" + ": Не удалось прочитать время файла.\n"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.err);
        // The second argument sets the interface language of the child; each failure exits 1 with
        // nothing on stdout and only the message on stderr.
        const CliResult result = RunCli(failure.args, "ru");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, failure.err);
    }
}

// --- run -----------------------------------------------------------------------------------

TEST_F(CliNamesTest, RunCopiesToTheNamesThatNamesPrintsAndTellsTheNextStartNumber) {
    // The target folder out/new does not exist yet; run creates it.
    const std::string out = m_dir / "out/new";
    // names and run get the same options, so the preview can be compared with what run actually
    // wrote.
    const std::vector<std::string> options = {"--target", out, "--sort", "name", m_dir / "in"};
    std::vector<std::string> names = {"names"};
    names.insert(names.end(), options.begin(), options.end());
    const CliResult preview = RunCli(names);
    ASSERT_EQ(preview.status, 0) << preview.err;

    std::vector<std::string> run = {"run"};
    run.insert(run.end(), options.begin(), options.end());
    const CliResult result = RunCli(run);
    EXPECT_EQ(result.status, 0) << result.err;
    // run prints the next start number: four files numbered from 1 leave 5.
    EXPECT_EQ(result.out, "5\n");
    EXPECT_EQ(result.err, "");  // stderr is no terminal: no progress
    // With --sort name the order is a, b, c, d, so the numbers follow the names while the dates
    // still come from the file times.
    EXPECT_EQ(FilesBelow(out), (Files{"2005-06-01_001.jpg", "2005-06-02_002.jpg",
                                      "2005-06-05_003.mov", "2005-06-04_004.jpg"}));
    EXPECT_EQ(preview.out, a + "\t" + out + "/2005-06-01_001.jpg\n" + b + "\t" + out +
                               "/2005-06-02_002.jpg\n" + c + "\t" + out + "/2005-06-05_003.mov\n" +
                               d + "\t" + out + "/2005-06-04_004.jpg\n");
    // Comparing contents shows that the file placed under c's name is c itself, not merely a file
    // with that name.
    EXPECT_EQ(ReadText(out + "/2005-06-05_003.mov"), ReadText(c));
}

// --backup: names prints the backup's name as a third field, and run writes there the same
// copies; --json gives the progress as JSON lines and the end as one object.
TEST_F(CliNamesTest, ABackupGetsTheSameNamesAndJsonTellsTheProgressAndTheEnd) {
    const std::string out = m_dir / "out";
    const std::string backup = m_dir / "backup";
    // With --backup, names adds the backup path as a third tab-separated field, and it carries the
    // same file name as the target.
    const CliResult preview = RunCli(
        {"names", "--template", "", "--sort", "name", "--backup", backup, "--target", out, a, b});
    EXPECT_EQ(preview.status, 0) << preview.err;
    EXPECT_EQ(preview.out, a + "\t" + out + "/001.jpg\t" + backup + "/001.jpg\n" + b + "\t" + out +
                               "/002.jpg\t" + backup + "/002.jpg\n");

    const CliResult result = RunCli({"run", "--template", "", "--sort", "name", "--json",
                                     "--backup", backup, "--target", out, a, b});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(FilesBelow(backup), (Files{"001.jpg", "002.jpg"}));
    EXPECT_EQ(ReadText(backup + "/002.jpg"), ReadText(b));
    EXPECT_EQ(ReadText(out + "/001.jpg"), ReadText(a));
    // The byte total is the size of both sources together. The last progress line of copying and
    // the last of verifying must both show 2 of 2 files and this total of bytes.
    const std::string total = std::to_string(ReadText(a).size() + ReadText(b).size());
    EXPECT_NE(result.out.find("{\"phase\":\"copying\",\"files_done\":2,\"files_total\":2,"
                              "\"bytes_done\":" +
                              total + ",\"bytes_total\":" + total),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("{\"phase\":\"verifying\",\"files_done\":2,\"files_total\":2,"
                              "\"bytes_done\":" +
                              total + ",\"bytes_total\":" + total),
              std::string::npos)
        << result.out;
    // The closing object gives the next start number as a string. It lists each destination,
    // target first and then backup, with its file count and whether it was verified.
    const std::string end = "{\"next_start_number\":\"3\",\"destinations\":[{\"directory\":\"" +
                            out + "\",\"files\":2,\"verified\":true},{\"directory\":\"" + backup +
                            "\",\"files\":2,\"verified\":true}]}\n";
    EXPECT_TRUE(result.out.ends_with(end)) << result.out;
}

// --no-verify writes no verifying phase, marks the destination verified false, and still copies a.
// One file leaves the next start number at 2.
TEST_F(CliNamesTest, NoVerifyCopiesWithoutReadingBack) {
    const std::string out = m_dir / "out";
    const CliResult result = RunCli(
        {"run", "--no-verify", "--json", "--template", "", "--sort", "name", "--target", out, a});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.find("verifying"), std::string::npos) << result.out;
    EXPECT_TRUE(
        result.out.ends_with("{\"next_start_number\":\"2\",\"destinations\":[{"
                             "\"directory\":\"" +
                             out + "\",\"files\":1,\"verified\":false}]}\n"))
        << result.out;
    EXPECT_EQ(ReadText(out + "/001.jpg"), ReadText(a));
}

TEST_F(CliNamesTest, RunRefusesAConflictWithoutClearAndClearsWithIt) {
    const std::string out = m_dir / "out";
    // The target already holds a file under the first name run would give, plus an unrelated file
    // in a subfolder.
    WriteBytes(out + "/2005-06-04_001.jpg", {9});
    WriteBytes(out + "/unrelated/keep.txt", {9});

    // Refused with status 1. Nothing goes to stdout, stderr begins with the Russian refusal, and
    // both files stay as they were.
    const CliResult refused = RunCli({"run", "--target", out, m_dir / "in"}, "ru");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("В целевой директории уже есть файлы с заданными именами.\n", 0),
              0U)
        << refused.err;
    EXPECT_EQ(FilesBelow(out), (Files{"2005-06-04_001.jpg", "unrelated/keep.txt"}));

    // Without a terminal to ask on, --clear alone changes nothing.
    const CliResult unconfirmed = RunCli({"run", "--clear", "--target", out, m_dir / "in"});
    EXPECT_EQ(unconfirmed.status, 1);
    // Without a terminal, stderr names the directory that would be cleared and points to --yes;
    // the exit is 1 and nothing moves.
    EXPECT_NE(unconfirmed.err.find("Directory: " + out + "\n"), std::string::npos)
        << unconfirmed.err;
    EXPECT_NE(unconfirmed.err.find("--yes"), std::string::npos) << unconfirmed.err;
    EXPECT_EQ(FilesBelow(out), (Files{"2005-06-04_001.jpg", "unrelated/keep.txt"}));

    // With --clear and --yes, everything in the target goes, including the unrelated subfolder,
    // and the four copies follow; the next start number is 5.
    const CliResult cleared = RunCli({"run", "--clear", "--yes", "--target", out, m_dir / "in"});
    EXPECT_EQ(cleared.status, 0) << cleared.err;
    EXPECT_EQ(cleared.out, "5\n");
    EXPECT_EQ(FilesBelow(out), (Files{"2005-06-04_001.jpg", "2005-06-05_002.mov",
                                      "2005-06-02_003.jpg", "2005-06-01_004.jpg"}));
    // The name that was taken now holds d's content, not the one byte written there before.
    EXPECT_EQ(ReadText(out + "/2005-06-04_001.jpg"), ReadText(d));
    // What was there went to the Trash, whole.
    EXPECT_EQ(FilesBelow(m_home.Trash() + "/files"),
              (Files{"2005-06-04_001.jpg", "unrelated/keep.txt"}));
}

TEST_F(CliNamesTest, RunFailureEndsWithTheRunsMessageUnchanged) {
    // A start number that is not a number fails with the same message as 0, and the target folder
    // is never created: the run stops before touching the disk.
    const CliResult result =
        RunCli({"run", "--target", m_dir / "out", "--start", "x", m_dir / "in"}, "ru");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Стартовый номер должен быть положительным числом\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out"));
}

// A Linux file name may hold a tab and a newline, and bytes that are not UTF-8: -0 and --json
// keep every name whole, byte for byte.
TEST_F(CliCommandsTest, NamesForScriptsKeepNamesWithTabsAndNewlinesWhole) {
    const std::string in = m_dir / "in";
    const std::string out = m_dir / "out";
    const std::string odd = in + "/a\tb\nc.jpg";
    const std::string notUtf8 = in + "/\xCF\xEE.jpg";
    WriteBytes(odd, {1});
    // Hours 10 and 11 put odd before notUtf8, so it gets 001 and the other 002.
    SetLocalFileTime(odd, 2005, 6, 1, 10);
    WriteBytes(notUtf8, {2});
    SetLocalFileTime(notUtf8, 2005, 6, 1, 11);
    struct Case {
        std::string flag;
        std::string expected;
    };
    const Case cases[] = {
        {"-0", odd + '\0' + out + "/001.jpg" + '\0' + notUtf8 + '\0' + out + "/002.jpg" + '\0'},
        {"--json", "{\"source\":\"" + in + "/a\\tb\\nc.jpg\",\"target\":\"" + out +
                       "/001.jpg\"}\n{\"source\":\"" + in + "/\\ufffd\\ufffd.jpg\",\"target\":\"" +
                       out + "/002.jpg\"}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // --masks * takes every file, whatever its extension.
        const CliResult result =
            RunCli({"names", c.flag, "--target", out, "--template", "", "--masks", "*", in});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(CliNamesTest, WhatCannotBeReadIsNamedOnStderrAndEndsWithThreeAfterTheWork) {
    // A folder whose path is too long for the system cannot be read, root or not.
    const test::DeepFolder deep(m_dir / "in", "deep.jpg");
    // The expected stderr line names the first folder whose path is too long, with the reason, and
    // ends with a full stop.
    const std::string unreadable =
        "Не удалось прочитать папку " + deep.FirstTooLong() + ": слишком длинное имя.\n";
    const std::string out = m_dir / "out";
    const std::string names = d + "\t" + out + "/2005-06-04_001.jpg\n" + c + "\t" + out +
                              "/2005-06-05_002.mov\n" + b + "\t" + out + "/2005-06-02_003.jpg\n" +
                              a + "\t" + out + "/2005-06-01_004.jpg\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // names and run still handle the four readable files, report the unreadable folder, and exit
    // 3. A start of x fails with 1, the unreadable folder still named before the failure.
    const Case cases[] = {
        {{"names", "--target", out, m_dir / "in"}, 3, names, unreadable},
        {{"run", "--target", out, m_dir / "in"}, 3, "5\n", unreadable},
        // A failure keeps its own status; what could not be read is still named first.
        {{"run", "--target", out, "--start", "x", m_dir / "in"},
         1,
         "",
         unreadable + "Стартовый номер должен быть положительным числом\n"},
    };
    for (const Case& command : cases) {
        SCOPED_TRACE(command.args.front() + " " + command.args[2]);
        // The target is removed before each case, so every run starts from an empty folder and the
        // previous case's copies cannot cause a conflict.
        std::filesystem::remove_all(out);
        const CliResult result = RunCli(command.args, "ru");
        EXPECT_EQ(result.status, command.status) << result.err;
        EXPECT_EQ(result.out, command.out);
        EXPECT_EQ(result.err, command.err);
    }
    // The loop's last case is the failed run, so an empty target here shows that it copied
    // nothing.
    EXPECT_EQ(FilesBelow(out).size(), 0U) << "the failed run copied nothing";
    // A run without errors to stop it copies all four files, and its exit status is still 3
    // because of the unreadable folder.
    const CliResult run = RunCli({"run", "--target", out, m_dir / "in"}, "ru");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(FilesBelow(out), (Files{"2005-06-04_001.jpg", "2005-06-05_002.mov",
                                      "2005-06-02_003.jpg", "2005-06-01_004.jpg"}));
}

// --- names and run --pairs ------------------------------------------------------------------

TEST_F(CliCommandsTest, PairsGiveTheFilesOfOneShotOneNumberInNamesAndRun) {
    struct File {
        std::string path;  // below the case's folder
        int hour;          // of its file time, which orders the batch
        std::string name;  // its target name
    };
    struct Case {
        std::string what;
        std::string start;
        std::vector<File> files;  // in list order
        std::string next;
    };
    // Files with the same base name in the same folder share one number. A sidecar named after its
    // whole file keeps both extensions. The same name in two folders, or extensions differing only
    // in case, make separate shots. A shot keeps the number of its first row even when other rows
    // lie between. From 41, the shots get 041 and 042, so the next number is 43.
    const Case cases[] = {
        {"raw and JPEG pairs",
         "1",
         {{"IMG_0001.CR3", 10, "001.CR3"},
          {"IMG_0001.JPG", 11, "001.JPG"},
          {"IMG_0002.CR3", 12, "002.CR3"},
          {"IMG_0002.JPG", 13, "002.JPG"}},
         "3"},
        {"a triple with a sidecar",
         "1",
         {{"IMG_0001.CR3", 10, "001.CR3"},
          {"IMG_0001.JPG", 11, "001.JPG"},
          {"IMG_0001.xmp", 12, "001.xmp"},
          {"IMG_0002.JPG", 13, "002.JPG"}},
         "3"},
        {"sidecars that name their file keep both extensions",
         "1",
         {{"IMG_0001.CR3", 10, "001.CR3"},
          {"IMG_0001.CR3.xmp", 11, "001.CR3.xmp"},
          {"IMG_0001.JPG.xmp", 12, "001.JPG.xmp"},
          {"IMG_0001.JPG", 13, "001.JPG"}},
         "2"},
        {"one name in two directories",
         "1",
         {{"card1/IMG_0001.JPG", 10, "001.JPG"},
          {"card2/IMG_0001.JPG", 11, "002.JPG"},
          {"card1/IMG_0001.CR3", 12, "001.CR3"}},
         "3"},
        {"extensions that differ only in case",
         "1",
         {{"IMG_1.jpg", 10, "001.jpg"}, {"IMG_1.JPG", 11, "002.JPG"}},
         "3"},
        {"a shot whose rows stand apart",
         "1",
         {{"IMG_1.CR3", 10, "001.CR3"}, {"IMG_2.JPG", 11, "002.JPG"}, {"IMG_1.JPG", 12, "001.JPG"}},
         "3"},
        {"the start number moves on by the shots",
         "41",
         {{"a.CR3", 10, "041.CR3"}, {"a.JPG", 11, "041.JPG"}, {"b.JPG", 12, "042.JPG"}},
         "43"},
    };
    // A counter gives each case its own in and out folders, so earlier cases leave nothing behind
    // in later ones.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = m_dir / ("in" + std::to_string(++round));
        const std::string out = m_dir / ("out" + std::to_string(round));
        std::string lines;
        Files targets;
        for (const File& file : c.files) {
            const std::string path = in + "/" + file.path;
            // Each file holds its own relative path as bytes. Reading a target back then tells
            // which source was copied there.
            WriteBytes(path, std::vector<std::uint8_t>(file.path.begin(), file.path.end()));
            SetLocalFileTime(path, 2005, 6, 1, file.hour);
            lines += path + "\t" + out + "/" + file.name + "\n";
            targets.insert(file.name);
        }
        const std::vector<std::string> options = {
            "--pairs", "--target", out, "--template", "", "--start", c.start, "--masks", "*", in};
        std::vector<std::string> names = {"names"};
        names.insert(names.end(), options.begin(), options.end());
        const CliResult preview = RunCli(names);
        EXPECT_EQ(preview.status, 0) << preview.err;
        EXPECT_EQ(preview.out, lines);

        std::vector<std::string> run = {"run"};
        run.insert(run.end(), options.begin(), options.end());
        const CliResult result = RunCli(run);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.next + "\n");
        EXPECT_EQ(FilesBelow(out), targets);
        for (const File& file : c.files) {
            EXPECT_EQ(ReadText(out + "/" + file.name), file.path);
        }
    }
}

// Without --pairs, the CR3 and JPG of one shot get 001 and 002 in file-time order.
TEST_F(CliCommandsTest, WithoutPairsEveryFileHasItsOwnNumber) {
    const std::string in = m_dir / "in";
    for (const char* name : {"IMG_1.CR3", "IMG_1.JPG"}) {
        WriteBytes(in + "/" + name, {1});
    }
    SetLocalFileTime(in + "/IMG_1.CR3", 2005, 6, 1, 10);
    SetLocalFileTime(in + "/IMG_1.JPG", 2005, 6, 1, 11);
    const std::string out = m_dir / "out";
    const CliResult result =
        RunCli({"names", "--target", out, "--template", "", "--masks", "*", in});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              in + "/IMG_1.CR3\t" + out + "/001.CR3\n" + in + "/IMG_1.JPG\t" + out + "/002.JPG\n");
}

// A pair whose JPEG name exists already is refused though its raw file's name is free: the
// names are checked one by one.
TEST_F(CliCommandsTest, PairsAreCheckedForConflictsNameByName) {
    const std::string in = m_dir / "in";
    WriteBytes(in + "/IMG_1.CR3", {1});
    WriteBytes(in + "/IMG_1.JPG", {2});
    SetLocalFileTime(in + "/IMG_1.CR3", 2005, 6, 1, 10);
    SetLocalFileTime(in + "/IMG_1.JPG", 2005, 6, 1, 11);
    const std::string out = m_dir / "out";
    // The JPEG's target name 001.JPG is taken while 001.CR3 is free, and run refuses the whole
    // batch: only the file that was there before remains.
    WriteBytes(out + "/001.JPG", {9});
    const CliResult refused =
        RunCli({"run", "--pairs", "--target", out, "--template", "", "--masks", "*", in}, "ru");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("В целевой директории уже есть файлы с заданными именами.\n", 0),
              0U)
        << refused.err;
    EXPECT_EQ(FilesBelow(out), Files{"001.JPG"});
}

// Russian is kadrum-cli's own language; every other language gets the English translation, the
// core's fixed messages included.
TEST_F(CliNamesTest, TextsFollowTheUserInterfaceLanguage) {
    const std::string in = m_dir / "in";
    const std::string out = m_dir / "out";
    struct Case {
        std::string language;
        std::vector<std::string> args;
        bool onStdout;
        std::string expected;
    };
    // German has no texts of its own, so it gets the English help. Usage and failure messages
    // follow the language on stderr, and help goes to stdout.
    const std::vector<Case> cases = {
        {"en", {"names", "--help"}, true, "Target directory"},
        {"ru", {"names", "--help"}, true, "Целевая директория"},
        {"de", {"names", "--help"}, true, "Target directory"},
        {"en", {"template"}, false, "\nUsage: kadrum-cli template "},
        {"ru", {"template"}, false, "\nИспользование: kadrum-cli template "},
        {"en", {"names", "--target", "", in}, false, "No target directory given\n"},
        {"ru", {"names", "--target", "", in}, false, "Целевая директория не указана\n"},
        {"en",
         {"run", "--target", out, "--start", "x", in},
         false,
         "The start number must be a positive number\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.language + " " + each.args.front() + " " + each.args.back());
        const CliResult result = RunCli(each.args, each.language);
        const std::string& text = each.onStdout ? result.out : result.err;
        EXPECT_NE(text.find(each.expected), std::string::npos) << text;
    }

    // In English the refusal is the full two-line message, which also says that nothing was copied
    // and what --clear does.
    WriteBytes(out + "/2005-06-04_001.jpg", {9});
    const CliResult refused = RunCli({"run", "--target", out, in}, "en");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "The target directory already holds files with the given names.\n"
              "Nothing was copied; --clear moves what the target directory holds to the Trash "
              "before copying.\n");
}

// A run of 400 clips of 256 KiB, held (SIGSTOP) once its copying has begun, so that signals sent
// now surely come before the last copy.
class CliHeldRunTest : public CliCommandsTest {
  protected:
    static constexpr int count = 400;
    // Every clip has the same 256 KiB of 0x5A, so the size of a copy shows whether it is whole.
    const std::vector<std::uint8_t> content = std::vector<std::uint8_t>(256 * 1024, 0x5A);
    std::string out = m_dir / "out";

    std::unique_ptr<CliProcess> StartAndHold() {
        for (int i = 0; i < count; ++i) {
            WriteBytes(m_dir / ("in/f" + std::to_string(1000 + i) + ".mov"), content);
        }
        auto process = std::make_unique<CliProcess>(std::vector<std::string>{
            "run", "--template", "", "--sort", "name", "--target", out, m_dir / "in"});
        // The parent polls every 200 µs, for up to 30 seconds, until the first copy has its final
        // name, then holds the process.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(out + "/001.mov") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Each of the three checks covers a way the test could prove nothing: the run had already
        // ended, had not yet begun copying, or had already started its last copy.
        EXPECT_TRUE(process->Pause()) << "the run ended before the signal came";
        EXPECT_TRUE(std::filesystem::exists(out + "/001.mov")) << "the copying did not begin";
        EXPECT_LT(FilesBelow(out).size(), static_cast<std::size_t>(count))
            << "the last copy had begun before the signal came";
        return process;
    }
};

TEST_F(CliHeldRunTest, CtrlCStopsTheRunAndLeavesOnlyWholeCopies) {
    const std::unique_ptr<CliProcess> held = StartAndHold();
    // A failed hold means the run's state is unknown, so the test stops before sending signals.
    ASSERT_FALSE(HasFailure());
    CliProcess& process = *held;
    process.Signal(SIGINT);
    process.Resume();
    const int status = process.Wait();

    // 130 is 128 plus SIGINT's number 2, the exit status for an interrupt.
    EXPECT_EQ(status, 130) << process.Err();
    EXPECT_EQ(process.Out(), "");  // no next start number after a stop
    const Files copied = FilesBelow(out);
    EXPECT_LT(copied.size(), static_cast<std::size_t>(count));
    // How far it got, and never a start number that would copy the placed rows again.
    EXPECT_NE(process.Err().find("Copied " + std::to_string(copied.size()) + " of 400, " +
                                 std::to_string(count - copied.size()) + " left"),
              std::string::npos)
        << process.Err();
    // The copies are the first rows, each one whole.
    std::size_t n = 1;
    // The set is sorted by name, so the copies must be exactly 001.mov to N, with no gaps, and
    // each must be the full size of a clip.
    for (const std::string& name : copied) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%03zu.mov", n++);
        EXPECT_EQ(name, expected);
        EXPECT_EQ(std::filesystem::file_size(out + "/" + name), content.size()) << name;
    }
}

// A second Ctrl+C (or SIGTERM) does not wait for anything: the program ends at once, and the
// temporary copies not yet in place go with it. Both signals arrive while the run is held.
TEST_F(CliHeldRunTest, ASecondInterruptEndsAtOnceLeavingNoPartialFile) {
    const std::unique_ptr<CliProcess> held = StartAndHold();
    ASSERT_FALSE(HasFailure());
    CliProcess& process = *held;
    process.Signal(SIGINT);
    // Both signals wait while the process is held and arrive once it resumes, so the second one
    // comes while the stop asked for by the first is still under way.
    process.Signal(SIGTERM);
    process.Resume();
    const int status = process.Wait();

    EXPECT_EQ(status, 130) << process.Err();
    EXPECT_EQ(process.Out(), "");
    // It ended by the second signal, not by the stop the first one asked for.
    EXPECT_NE(process.Err().find("Ended at once: the copies that had not got their names were "
                                 "removed."),
              std::string::npos)
        << process.Err();
    // No "Copied" line: the program did not reach the orderly stop's report.
    EXPECT_EQ(process.Err().find("Copied "), std::string::npos) << process.Err();
    // Whatever has a target name is whole; nothing else is left, no temporary copy either.
    for (const std::string& name : FilesBelow(out)) {
        // No file may keep the .kadrum-copy- prefix that unfinished copies carry. Every file left
        // must be a whole clip.
        EXPECT_EQ(name.rfind(".kadrum-copy-", 0), std::string::npos) << "a temporary copy stayed";
        EXPECT_EQ(std::filesystem::file_size(out + "/" + name), content.size()) << name;
    }
}

// The clearing question is asked on a terminal, and only "y" (or "д") clears.
TEST_F(CliNamesTest, RunAsksOnATerminalBeforeClearing) {
    const std::string out = m_dir / "out";
    struct Case {
        std::string answer;
        int status;
        Files after;
    };
    const Case cases[] = {
        {"\n", 1, Files{"2005-06-04_001.jpg", "mine.txt"}},
        {"n\n", 1, Files{"2005-06-04_001.jpg", "mine.txt"}},
        {"y\n", 0,
         Files{"2005-06-04_001.jpg", "2005-06-05_002.mov", "2005-06-02_003.jpg",
               "2005-06-01_004.jpg"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        std::filesystem::remove_all(out);
        WriteBytes(out + "/2005-06-04_001.jpg", {9});
        WriteBytes(out + "/mine.txt", {9});
        // A pseudo-terminal pair: the parent writes the answer into one end, and the child gets
        // the other end, opened from its ptsname, as its terminal.
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(::grantpt(terminal), 0);
        ASSERT_EQ(::unlockpt(terminal), 0);
        const int user = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
        ASSERT_GE(user, 0);
        // Typed ahead: the terminal keeps the line until the question reads it.
        ASSERT_EQ(::write(terminal, each.answer.data(), each.answer.size()),
                  static_cast<ssize_t>(each.answer.size()));
        // An empty line and "n" both refuse (exit 1, nothing changes); only "y" clears the folder
        // and copies the four files.
        CliProcess process({"run", "--clear", "--target", out, m_dir / "in"}, "en", user);
        const int status = process.Wait();
        ::close(user);
        ::close(terminal);
        // Both ends are closed only after Wait, so the child never loses its terminal
        // mid-question.
        EXPECT_EQ(status, each.status) << process.Err();
        EXPECT_NE(process.Err().find("Clear the directory? [y/N]"), std::string::npos)
            << process.Err();
        EXPECT_EQ(FilesBelow(out), each.after);
    }
}

// --- template and usage ----------------------------------------------------------------------

TEST_F(CliCommandsTest, TemplatePrintsTheDatePartOfAMoment) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Backslashes print as slashes, and zzz gives milliseconds. An empty template prints only the
    // newline.
    const Case cases[] = {
        {{"template", "yyyy-mm-dd_", "2006-01-02T03:04:05"}, "2006-01-02_\n"},
        {{"template", "yyyy\\mm\\dd hh-nn-ss.zzz", "2006-01-02T03:04:05.678"},
         "2006/01/02 03-04-05.678\n"},
        {{"template", "", "2006-01-02T03:04:05"}, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const CliResult result = RunCli(c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
    // Without a moment, the current time is used: yyyy gives four digits plus the newline, 5
    // bytes.
    const CliResult now = RunCli({"template", "yyyy"});
    EXPECT_EQ(now.status, 0);
    EXPECT_EQ(now.out.size(), 5U);
}

TEST_F(CliCommandsTest, UsageErrorsExitWithTwoAndAShortUsage) {
    // Each row is one kind of usage error: no command, an unknown command or option, exif without
    // files, names without a target or without inputs, a bad --time or --sort value, -0 together
    // with --json in either order, a moment without its time part, and an extra argument.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"rename"},
        {"exif"},
        {"exif", "--colour", "x.jpg"},
        {"names", m_dir.path()},
        {"names", "--target", "out"},
        {"names", "--target", "out", "--time", "exif", m_dir.path()},
        {"names", "-0", "--json", "--target", "out", m_dir.path()},
        {"names", "--target", "out", "--json", m_dir.path(), "-0"},
        {"run", "--target", "out", "--sort", "size", m_dir.path()},
        {"template"},
        {"template", "yyyy", "2006-01-02"},
        {"template", "yyyy", "2006-01-02T03:04:05", "extra"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.empty() ? std::string("(none)") : args.back());
        const CliResult result = RunCli(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: kadrum-cli"), std::string::npos) << result.err;
    }
}

TEST_F(CliCommandsTest, HelpOfEachCommandExitsWithZero) {
    for (const char* command : {"exif", "names", "run", "template"}) {
        SCOPED_TRACE(command);
        const CliResult result = RunCli({command, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find(std::string("kadrum-cli ") + command), std::string::npos)
            << result.out;
    }
    // The Russian help of names and run explains exit code 3, the code for input that could not be
    // read.
    for (const char* command : {"names", "run"}) {
        SCOPED_TRACE(command);
        const CliResult result = RunCli({command, "--help"}, "ru");
        EXPECT_NE(result.out.find("Код возврата 3:"), std::string::npos) << result.out;
    }
}

}  // namespace
}  // namespace kadrum::testing
