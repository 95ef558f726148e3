// File names that trip up careless code travel through adding, the row texts, the target names
// and the copy unharmed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunFaults.h"
#include "RunFiles.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "photolist/FileList.h"
#include "renamer/CopyRun.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

namespace fs = std::filesystem;
using test::FaultObserver;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Each name ends in ".jpg" so that the mask finds it; the longest has 255 bytes, the limit of
// one name.
std::vector<std::string> HostileNames() {
    // Assuming UTF-8 source text, each "я" takes two bytes: 125 × 2 + 5 bytes for "x.jpg" gives
    // 255, the longest allowed name, as do the 251 'a's plus ".jpg".
    std::string cyrillic;
    for (int i = 0; i < 125; ++i) {
        cyrillic += "я";
    }
    // Shell syntax, leading dashes, control characters, byte sequences that are not valid UTF-8,
    // glob characters, a hidden name and a backslash.
    return {
        "with space.jpg",
        "  two  spaces  .jpg",
        "quote\"d.jpg",
        "it's.jpg",
        "$(echo x) `y` ;z.jpg",
        "-leading-dash.jpg",
        "--.jpg",
        "-n.jpg",
        "new\nline.jpg",
        "tab\tand\rreturn.jpg",
        "bad\xff\xfeutf8.jpg",
        "cut\xd0.jpg",
        "*?[a].jpg",
        ".hidden.jpg",
        "back\\slash.jpg",
        std::string(251, 'a') + ".jpg",
        cyrillic + "x.jpg",
    };
}

class HostileNamesTest : public testing::Test {
  protected:
    // The content "photo " + name ties every copy to its source, so a mix-up between rows shows up
    // as wrong content.
    std::string Add(const std::string& name) {
        const std::string path = m_dir / ("in/" + name);
        WriteFile(path, "photo " + name);
        return path;
    }

    // The rows of the list in order, as a run takes them.
    RunInputs InputsFrom(const TFileList& list) const {
        RunInputs inputs;
        inputs.startNumberText = "1";
        inputs.targetDirectoryText = m_dir / "out";
        // Rows are taken in list order with start number 1, so the first row becomes number 001.
        for (const TFileRow row : list.Rows()) {
            inputs.rows.push_back(*row.Record);
        }
        return inputs;
    }

    TempDir m_dir;
};

TEST_F(HostileNamesTest, TravelThroughAddingTheRowsTheNamesAndTheCopy) {
    const std::vector<std::string> names = HostileNames();
    std::set<std::string> paths;
    for (const std::string& name : names) {
        // Stops before writing anything if a name exceeds the single-name limit.
        ASSERT_LE(name.size(), 255u);
        paths.insert(Add(name));
    }

    // A directory scan, the picked files and a drop each find every name exactly once.
    const std::vector<AddRequest> requests = {
        AddRequest::Directory(m_dir / "in", FileMaskList::FromText("*.jpg")),
        AddRequest::Files({paths.begin(), paths.end()}),
        AddRequest::Dropped({paths.begin(), paths.end()}, FileMaskList::FromText("*.jpg")),
    };
    for (const AddRequest& request : requests) {
        // A fresh list for each request, so the rows of one way of adding cannot mask another.
        TFileList list;
        AddToList(list, request);
        std::set<std::string> captions;
        for (const TFileRow row : list.Rows()) {
            EXPECT_EQ(row.Directory(), m_dir / "in/");
            // Splitting the file name into directory and caption loses no bytes, even for control
            // characters or invalid UTF-8.
            EXPECT_EQ(row.Directory() + row.Caption(), row.Record->FileName);
            EXPECT_FALSE(row.FileTimeText().empty());
            captions.insert(row.Caption());
        }
        // Every name is found, and no other, whichever way the files were added.
        EXPECT_EQ(captions, std::set<std::string>(names.begin(), names.end()));
    }

    TFileList list;
    AddToList(list, AddRequest::Directory(m_dir / "in", FileMaskList::FromText("*.jpg")));
    const RunInputs inputs = InputsFrom(list);
    FaultObserver observer;
    TCopyRun run(inputs, std::make_shared<const LocaleDateSettings>(), observer);
    run.Execute();

    EXPECT_EQ(run.ErrorMessage(), "");
    const LocaleDateSettings locale;
    std::set<std::string> targets;
    for (int row = 0; row < list.Count(); ++row) {
        // Recomputing the target from the same inputs and a default locale gives the name the run
        // used for this row.
        const std::string target = TargetFileName(inputs, row, locale);
        targets.insert(fs::path(target).filename().string());
        EXPECT_EQ(ReadFile(target), "photo " + list.Row(row).Caption()) << target;
    }
    // Distinct target names, one per row, and the output directory holds exactly that many
    // entries, so no temporary copy remained.
    EXPECT_EQ(targets.size(), names.size());
    EXPECT_EQ(test::Tree(m_dir / "out").size(), names.size());
    // The sources are left unchanged.
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFile(m_dir / ("in/" + name)), "photo " + name);
    }
}

TEST_F(HostileNamesTest, ExtensionsCarryOverAndATooLongNameFailsCleanly) {
    struct Case {
        std::string name;
        std::string targetName;  // empty: the copy fails
    };
    // The text after the last dot is carried over byte for byte after the row number, and a name
    // with no dot gets no extension, as "005" shows.
    const std::vector<Case> cases = {
        {"x.j pg", "001.j pg"},
        {"x.-rf", "002.-rf"},
        {"x.\n", "003.\n"},
        {"x.\xff", "004.\xff"},
        {"no extension", "005"},
        // The copy's name would be "006." and 253 bytes: beyond the limit of one name.
        {"x." + std::string(253, 'e'), ""},
        {"after.jpg", ""},
    };
    RunInputs inputs;
    inputs.startNumberText = "1";
    inputs.targetDirectoryText = m_dir / "out";
    for (const Case& c : cases) {
        // A fixed file time given directly, so these rows need no list.
        inputs.rows.push_back(TFileInfo{.FileName = Add(c.name), .FileTime = 38718.5});
    }
    FaultObserver observer;
    TCopyRun run(inputs, std::make_shared<const LocaleDateSettings>(), observer);

    run.Execute();

    // The message names the failing source (row index 5) and the 257-byte target it could not
    // create.
    EXPECT_EQ(run.ErrorMessage(), "Не удалось скопировать " + inputs.rows[5].FileName + " в " +
                                      m_dir / ("out/006." + std::string(253, 'e')) +
                                      ": слишком длинное имя");
    std::set<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.targetName.empty()) {
            expected.insert(c.targetName);
            EXPECT_EQ(ReadFile(m_dir / ("out/" + c.targetName)), "photo " + c.name);
        }
        EXPECT_EQ(ReadFile(m_dir / ("in/" + c.name)), "photo " + c.name);
    }
    // Exactly the five copies, with no partial file for the failed row.
    EXPECT_EQ(test::Tree(m_dir / "out"), expected);
}

}  // namespace
}  // namespace kadrum
