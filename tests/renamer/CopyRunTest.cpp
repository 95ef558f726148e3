#include "renamer/CopyRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RunFiles.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"
#include "datetime/DateTime.h"
#include "renamer/DurableCopyBatch.h"
#include "renamer/TargetLock.h"
#include "renamer/Xxh64Hasher.h"

namespace kadrum {
namespace {

using test::ModificationTime;
using test::ReadFile;
using test::SetModificationTime;
using test::TempDir;
using test::Tree;
using test::WriteFile;

const char* const kChecking = "Проверка на конфликты";
const char* const kClearing = "Очистка директории...";
const char* const kCopying = "Переименование...";

// Records what the run shows and answers the question as told.
class ScriptedObserver : public IRunObserver {
  public:
    void SetStatus(MessageCode status) override {
        const std::string text(RussianText(status));
        statuses.push_back(text);
        if (onStatus) {
            onStatus(text);
        }
    }
    void SetProgress(int position, int max) override {
        progress.emplace_back(position, max);
        if (onProgress) {
            onProgress(position);
        }
    }
    // Each copy's start, with how many progress steps had come before it.
    void CopyStarting(int row, int rowCount) override {
        started.push_back({row, rowCount, static_cast<int>(progress.size())});
    }
    void SetCopyProgress(const CopyProgress& bytes) override { copyProgress.push_back(bytes); }
    bool ConfirmClear(const ClearPlan& plan) override {
        ++questions;
        lastPlan = plan;
        return answer;
    }

    bool answer = false;
    int questions = 0;
    ClearPlan lastPlan;
    std::vector<std::string> statuses;
    std::vector<std::pair<int, int>> progress;
    struct Start {
        int row;
        int rowCount;
        int progressBefore;
        bool operator==(const Start&) const = default;
    };
    std::vector<Start> started;
    std::vector<CopyProgress> copyProgress;
    std::function<void(const std::string&)> onStatus;
    std::function<void(int)> onProgress;
};

class CopyRunTest : public testing::Test {
  protected:
    // What the home Trash holds, by name in files/.
    std::set<std::string> Trashed() const { return Tree(m_home.Trash() + "/files"); }

    // The target's entries without the mark of a clearing under way.
    std::set<std::string> TargetEntries() const {
        std::set<std::string> entries = Tree(Target());
        std::erase_if(entries, [](const std::string& name) { return IsClearingMarkName(name); });
        return entries;
    }

    // Photos in the source directory, each with its own content and modification time.
    std::string AddPhoto(const std::string& name, TDateTime fileTime = 0) {
        const std::string path = m_dir / ("in/" + name);
        WriteFile(path, "photo " + name);
        SetModificationTime(path, 1136109600 + static_cast<long>(m_inputs.rows.size()) * 3600);
        m_inputs.rows.push_back(TFileInfo{.FileName = path, .FileTime = fileTime});
        return path;
    }

    // Runs to the end; the observer can stop the run through `run`.
    void Run() {
        TCopyRun run(m_inputs, std::make_shared<const LocaleDateSettings>(), m_observer);
        m_run = &run;
        run.Execute();
        m_run = nullptr;
        m_error = run.ErrorMessage();
        m_stopped = run.StopRequested();
        m_summary = run.ReachedCopying() ? run.RunSummary().Filled() : std::string();
        m_next = run.NextStartNumber();
        m_verified = run.VerifiedCopies();
        m_destinationSummaries.clear();
        for (const MessageText& line : run.DestinationSummaries()) {
            m_destinationSummaries.push_back(line.Filled());
        }
    }

    void StopRun() { m_run->RequestStop(); }

    std::string Target() const { return m_inputs.targetDirectoryText; }

    // Clearing moves entries into the Trash of the home directory: a scratch one here.
    TempDir m_scratch;
    test::ScratchHome m_home{m_scratch};
    TempDir m_dir;
    RunInputs m_inputs{.rows = {},
                       .templateText = "",
                       .useShotTime = false,
                       .startNumberText = "1",
                       .targetDirectoryText = m_dir / "Фото",
                       .baseDirectory = {},
                       .homeDirectory = {},
                       .numbers = {},
                       .backupDirectoryText = {},
                       .verifyCopies = true};
    ScriptedObserver m_observer;
    TCopyRun* m_run = nullptr;
    std::string m_error;
    bool m_stopped = false;
    std::string m_summary;              // how far a run that reached copying got
    std::optional<std::string> m_next;  // the next start number the run handed back
    std::vector<DestinationCopies> m_verified;
    std::vector<std::string> m_destinationSummaries;
};

TEST_F(CopyRunTest, CreatesAFreshDirectoryAndNumbersTheCopies) {
    const std::string a = AddPhoto("IMG_0001.JPG");
    const std::string b = AddPhoto("IMG_0002.jpg");
    const std::string c = AddPhoto("clip.mov");

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_FALSE(m_stopped);
    EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking, kCopying}));
    EXPECT_EQ(m_observer.progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.JPG", "002.jpg", "003.mov"}));
    EXPECT_EQ(ReadFile(Target() + "/002.jpg"), "photo IMG_0002.jpg");
    EXPECT_EQ(ModificationTime(Target() + "/001.JPG"), ModificationTime(a));
    EXPECT_EQ(ModificationTime(Target() + "/003.mov"), ModificationTime(c));
    EXPECT_NE(ModificationTime(b), ModificationTime(c));
    EXPECT_EQ(m_next, "4");
}

// The progress window names each file as its copy begins, before that copy's progress step, and
// says at the end how many copies went where.
TEST_F(CopyRunTest, EachCopyIsAnnouncedBeforeItsProgressAndTheTargetIsKept) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    AddPhoto("c.mov");
    m_inputs.templateText = "yyyy\\";
    TCopyRun run(m_inputs, std::make_shared<const LocaleDateSettings>(), m_observer);
    EXPECT_EQ(run.TargetDirectoryPath(), "");
    run.Execute();
    EXPECT_EQ(run.ErrorMessage(), "");
    EXPECT_EQ(m_observer.started,
              (std::vector<ScriptedObserver::Start>{{0, 3, 0}, {1, 3, 1}, {2, 3, 2}}));
    EXPECT_EQ(run.TargetDirectoryPath(), Target());
    EXPECT_EQ(run.CopiesInPlace(), 3);
}

TEST_F(CopyRunTest, ASecondRunContinuesTheNumbering) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    AddPhoto("c.jpg");
    Run();
    ASSERT_TRUE(m_next);
    m_inputs.startNumberText = *m_next;

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg", "002.jpg", "003.jpg", "004.jpg",
                                                     "005.jpg", "006.jpg"}));
    EXPECT_EQ(m_next, "7");
}

TEST_F(CopyRunTest, ARefusedConflictChangesNothing) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    WriteFile(Target() + "/002.jpg", "earlier");
    WriteFile(Target() + "/notes.txt", "mine");
    const std::set<std::string> before = Tree(m_dir.path());
    m_observer.answer = false;

    Run();

    EXPECT_EQ(m_observer.questions, 1);
    EXPECT_TRUE(m_stopped);  // so the start number stays
    EXPECT_EQ(m_next, std::nullopt);
    EXPECT_EQ(m_error, "");
    EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking}));
    EXPECT_EQ(Tree(m_dir.path()), before);
    EXPECT_EQ(ReadFile(Target() + "/002.jpg"), "earlier");
}

// Everything that was in the directory goes to the Trash, where a file manager can restore it;
// the question names the directory and what goes.
TEST_F(CopyRunTest, AConfirmedConflictEmptiesTheDirectoryIntoTheTrashFirst) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    WriteFile(Target() + "/001.jpg", "earlier");
    WriteFile(Target() + "/notes.txt", "mine");
    WriteFile(Target() + "/.hidden", "mine");
    WriteFile(Target() + "/sub/deeper/x", "mine");
    m_observer.answer = true;

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_FALSE(m_stopped);
    EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking, kClearing, kCopying}));
    EXPECT_EQ(m_observer.lastPlan.directory, Target());
    EXPECT_EQ(m_observer.lastPlan.count, (ClearCount{.files = 4, .directories = 2}));
    EXPECT_FALSE(m_observer.lastPlan.cutShort);
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg", "002.jpg"}));
    EXPECT_EQ(ReadFile(Target() + "/001.jpg"), "photo a.jpg");
    EXPECT_EQ(Trashed(), (std::set<std::string>{"001.jpg", "notes.txt", ".hidden", "sub/",
                                                "sub/deeper/", "sub/deeper/x"}));
    EXPECT_EQ(ReadFile(m_home.Trash() + "/files/001.jpg"), "earlier");
}

TEST_F(CopyRunTest, RefusesToClearADirectoryHoldingItsSources) {
    m_inputs.targetDirectoryText = m_dir / "in";
    AddPhoto("a.jpg");
    WriteFile(Target() + "/001.jpg", "earlier");
    const std::set<std::string> before = Tree(m_dir.path());
    m_observer.answer = true;

    Run();

    EXPECT_NE(m_error.find(Target()), std::string::npos) << m_error;
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_EQ(Tree(m_dir.path()), before);
}

// Two card readers, two runs into one directory: the second is refused before it does
// anything, and names the directory.
TEST_F(CopyRunTest, ASecondRunIntoTheSameDirectoryIsRefused) {
    AddPhoto("a.jpg");
    const TargetLock first(Target());

    Run();

    EXPECT_NE(m_error.find(Target()), std::string::npos) << m_error;
    EXPECT_NE(m_error.find("другой запуск"), std::string::npos) << m_error;
    EXPECT_EQ(Tree(Target()), std::set<std::string>{});
    EXPECT_TRUE(m_summary.empty());
}

TEST_F(CopyRunTest, ALinkInTheTargetGoesButNotWhatItPointsTo) {
    AddPhoto("a.jpg");
    WriteFile(m_dir / "elsewhere/keep.jpg", "keep");
    WriteFile(Target() + "/001.jpg", "earlier");
    std::filesystem::create_directory_symlink(m_dir / "elsewhere", Target() + "/link");
    m_observer.answer = true;

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg"}));
    EXPECT_EQ(ReadFile(m_dir / "elsewhere/keep.jpg"), "keep");
}

TEST_F(CopyRunTest, TemplateSubdirectoriesAreCreated) {
    m_inputs.templateText = "yyyy\\mm\\";
    AddPhoto("a.jpg", EncodeDate(2006, 1, 31));
    AddPhoto("b.jpg", EncodeDate(2006, 2, 1));
    AddPhoto("c.jpg", EncodeDate(2006, 2, 2));

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_EQ(Tree(Target()),
              (std::set<std::string>{"2006/", "2006/01/", "2006/01/001.jpg", "2006/02/",
                                     "2006/02/002.jpg", "2006/02/003.jpg"}));
}

// The stop comes while the copies written so far wait for their batch's flush: they all get
// their names, whole, and no temporary file stays.
TEST_F(CopyRunTest, AStopDuringCopyingKeepsTheCopiesMadeSoFar) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    AddPhoto("c.jpg");
    AddPhoto("d.jpg");
    m_observer.onProgress = [this](int position) {
        if (position == 2) {
            StopRun();
        }
    };

    Run();

    EXPECT_TRUE(m_stopped);
    EXPECT_EQ(m_error, "");
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
    EXPECT_EQ(ReadFile(Target() + "/001.jpg"), "photo a.jpg");
    EXPECT_EQ(ReadFile(Target() + "/002.jpg"), "photo b.jpg");
    EXPECT_EQ(ReadFile(Target() + "/003.jpg"), "photo c.jpg");
    EXPECT_EQ(m_summary, "Скопировано 3 из 4, осталось 1");
    EXPECT_EQ(m_next, std::nullopt);
}

// More rows than one batch holds: every batch is put in place, and the copies keep their times.
TEST_F(CopyRunTest, ARunLongerThanABatchPlacesEveryCopy) {
    const int count = static_cast<int>(DurableCopyBatch::defaultLimits.files) * 2 + 5;
    for (int photo = 0; photo < count; ++photo) {
        AddPhoto("p" + std::to_string(photo) + ".jpg");
    }

    Run();

    EXPECT_EQ(m_error, "");
    const std::set<std::string> tree = Tree(Target());
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(count));
    for (int photo = 0; photo < count; ++photo) {
        const std::string name = std::string(photo + 1 < 10    ? "00"
                                             : photo + 1 < 100 ? "0"
                                                               : "") +
                                 std::to_string(photo + 1) + ".jpg";
        ASSERT_TRUE(tree.contains(name)) << name;
        ASSERT_EQ(ReadFile(Target() + "/" + name), "photo p" + std::to_string(photo) + ".jpg");
        ASSERT_EQ(ModificationTime(Target() + "/" + name),
                  ModificationTime(m_inputs.rows[static_cast<std::size_t>(photo)].FileName));
    }
    EXPECT_EQ(m_observer.progress.size(), static_cast<std::size_t>(count));
}

TEST_F(CopyRunTest, AStopDuringTheCheckEndsBeforeAnyCopy) {
    AddPhoto("a.jpg");
    WriteFile(Target() + "/001.jpg", "earlier");
    m_observer.onStatus = [this](const std::string& text) {
        if (text == kChecking) {
            StopRun();
        }
    };

    Run();

    EXPECT_TRUE(m_stopped);
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking, kCopying}));
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg"}));
}

TEST_F(CopyRunTest, AStopDuringClearingEndsItAndCopiesNothing) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    WriteFile(Target() + "/001.jpg", "earlier");
    WriteFile(Target() + "/sub/notes.txt", "mine");
    m_observer.answer = true;
    m_observer.onStatus = [this](const std::string& text) {
        if (text == kClearing) {
            StopRun();
        }
    };

    Run();

    EXPECT_TRUE(m_stopped);
    EXPECT_EQ(m_error, "");
    EXPECT_EQ(m_observer.questions, 1);
    EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking, kClearing}));
    // The stop came before the first entry: nothing moved, nothing copied.
    EXPECT_EQ(TargetEntries(), (std::set<std::string>{"001.jpg", "sub/", "sub/notes.txt"}));
    EXPECT_TRUE(m_observer.progress.empty());
    EXPECT_TRUE(m_summary.empty());

    // The next run finds the clearing cut short and asks again, though no name is taken now.
    std::filesystem::remove(Target() + "/001.jpg");
    m_observer.onStatus = nullptr;
    m_observer.answer = false;
    Run();
    EXPECT_EQ(m_observer.questions, 2);
    EXPECT_TRUE(m_observer.lastPlan.cutShort);
    EXPECT_EQ(TargetEntries(), (std::set<std::string>{"sub/", "sub/notes.txt"}));

    m_observer.answer = true;
    Run();
    EXPECT_EQ(m_error, "");
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg", "002.jpg"}));
}

TEST_F(CopyRunTest, AVanishedSourceEndsTheRunAfterTheRowsBeforeIt) {
    AddPhoto("a.jpg");
    const std::string b = AddPhoto("b.jpg");
    std::filesystem::remove(b);
    AddPhoto("c.jpg");

    Run();

    EXPECT_EQ(m_error, "Не удалось прочитать " + b + ": нет такого файла или каталога");
    EXPECT_FALSE(m_stopped);
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg"}));
    EXPECT_EQ(m_observer.progress, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(m_summary, "Скопировано 1 из 3, осталось 2");
    EXPECT_EQ(m_next, std::nullopt);
}

TEST_F(CopyRunTest, InputFailuresComeBeforeAnythingOnDisk) {
    struct Case {
        std::string startNumber;
        std::string directory;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", "", "Стартовый номер должен быть положительным числом"},
        {"0", "/", "Стартовый номер должен быть положительным числом"},
        {"1", "//", "Целевая директория не указана"},
    };
    AddPhoto("a.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startNumber + " " + c.directory);
        m_inputs.startNumberText = c.startNumber;
        m_inputs.targetDirectoryText = c.directory;
        m_observer.statuses.clear();

        Run();

        EXPECT_EQ(m_error, c.expected);
        EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking}));
        EXPECT_EQ(Tree(m_dir.path()), (std::set<std::string>{"in/", "in/a.jpg"}));
        EXPECT_EQ(m_next, std::nullopt);
    }
}

// A run over no rows copies nothing and needs no start number: a valid one comes back as the
// next one, a wrong one is no failure and gives none.
TEST_F(CopyRunTest, ARunOverNoRowsHandsBackAValidStartNumber) {
    struct Case {
        std::string startNumber;
        std::optional<std::string> next;
    };
    const Case cases[] = {{"7", "7"}, {"007", "7"}, {"abc", std::nullopt}, {"0", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startNumber);
        m_inputs.startNumberText = c.startNumber;
        m_observer.statuses.clear();

        Run();

        EXPECT_EQ(m_error, "");
        EXPECT_EQ(m_next, c.next);
        EXPECT_EQ(m_observer.statuses, (std::vector<std::string>{kChecking, kCopying}));
        EXPECT_FALSE(std::filesystem::exists(Target()));
    }
}

// A crash or a power cut can leave a temporary copy behind, never a partial file under a
// target name; the next run into the directory removes what is ours and nothing else.
TEST_F(CopyRunTest, LeftoversOfAnInterruptedRunGoAtTheNextRun) {
    AddPhoto("a.jpg");
    WriteFile(Target() + "/.kadrum-copy-Ab12Cd", "half a photo");
    WriteFile(Target() + "/.kadrum-copy-notes", "mine");
    Run();
    EXPECT_EQ(m_error, "");
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_FALSE(std::filesystem::exists(Target() + "/.kadrum-copy-Ab12Cd"));
    EXPECT_EQ(ReadFile(Target() + "/.kadrum-copy-notes"), "mine");
    EXPECT_EQ(ReadFile(Target() + "/001.jpg"), "photo a.jpg");
}

// A name that another program takes while the copy for it waits for its batch: the copies
// before it keep their names, the run ends with the error of that row, and the copies already
// written after it go with their temporary files. Progress counts the copies written.
TEST_F(CopyRunTest, ANameTakenWhileItsCopyWaitsEndsTheRunThere) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        AddPhoto(name);
    }
    m_observer.onProgress = [this](int position) {
        if (position == 2) {
            WriteFile(Target() + "/003.jpg", "someone else's");
        }
    };

    Run();

    EXPECT_EQ(m_error, "Не удалось скопировать " + m_inputs.rows[2].FileName + " в " + Target() +
                           "/003.jpg: файл с таким именем уже существует");
    EXPECT_FALSE(m_stopped);
    EXPECT_EQ(m_observer.progress,
              (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    EXPECT_EQ(Tree(Target()), (std::set<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
    EXPECT_EQ(ReadFile(Target() + "/002.jpg"), "photo b.jpg");
    EXPECT_EQ(ReadFile(Target() + "/003.jpg"), "someone else's");
}

// The same in a batch that was handed over while the next one is copied: the copying stops
// soon after, and no copy after the failing row keeps a name or a temporary file.
TEST_F(CopyRunTest, ANameTakenInAnEarlierBatchEndsTheRunThere) {
    const int count = static_cast<int>(DurableCopyBatch::defaultLimits.files) * 3;
    for (int photo = 0; photo < count; ++photo) {
        AddPhoto("p" + std::to_string(photo) + ".jpg");
    }
    m_observer.onProgress = [this](int position) {
        if (position == 10) {
            WriteFile(Target() + "/011.jpg", "someone else's");
        }
    };

    Run();

    EXPECT_EQ(m_error, "Не удалось скопировать " + m_inputs.rows[10].FileName + " в " + Target() +
                           "/011.jpg: файл с таким именем уже существует");
    EXPECT_FALSE(m_stopped);
    std::set<std::string> expected;
    for (int row = 1; row <= 11; ++row) {
        expected.insert((row < 10 ? "00" : "0") + std::to_string(row) + ".jpg");
    }
    EXPECT_EQ(Tree(Target()), expected);
    EXPECT_EQ(ReadFile(Target() + "/010.jpg"), "photo p9.jpg");
    EXPECT_EQ(ReadFile(Target() + "/011.jpg"), "someone else's");
}

TEST_F(CopyRunTest, AnExistingTargetIsNeverOverwritten) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    // Appears after the check found no conflict.
    m_observer.onStatus = [this](const std::string& text) {
        if (text == kCopying) {
            WriteFile(Target() + "/002.jpg", "someone else's");
        }
    };

    Run();

    EXPECT_EQ(m_error, "Не удалось скопировать " + m_inputs.rows[1].FileName + " в " + Target() +
                           "/002.jpg: файл с таким именем уже существует");
    EXPECT_EQ(ReadFile(Target() + "/002.jpg"), "someone else's");
    EXPECT_EQ(ReadFile(Target() + "/001.jpg"), "photo a.jpg");
}

// Whatever stands at a target name, a directory or a dangling link too, is a conflict: the
// question comes before anything is copied.
TEST_F(CopyRunTest, AnyEntryAtATargetNameIsAConflict) {
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    std::filesystem::create_directories(Target());
    std::filesystem::create_symlink(Target() + "/nowhere", Target() + "/002.jpg");
    Run();
    EXPECT_EQ(m_observer.questions, 1);
    EXPECT_EQ(m_error, "");
    EXPECT_FALSE(std::filesystem::exists(Target() + "/001.jpg"));

    std::filesystem::remove(Target() + "/002.jpg");
    std::filesystem::create_directories(Target() + "/001.jpg");
    Run();
    EXPECT_EQ(m_observer.questions, 2);
    EXPECT_FALSE(std::filesystem::exists(Target() + "/002.jpg"));
}

// A backup directory gets every copy under the same name below it, template subdirectories
// too; each copy in each destination is verified, and the run lists them with their sizes,
// times and hashes.
TEST_F(CopyRunTest, TheBackupGetsEveryCopyUnderTheSameNameAndBothAreVerified) {
    m_inputs.templateText = "yyyy\\";
    m_inputs.backupDirectoryText = m_dir / "Копия";
    const std::string a = AddPhoto("a.jpg", EncodeDate(2006, 1, 31));
    const std::string b = AddPhoto("b.mov", EncodeDate(2007, 2, 1));

    Run();

    EXPECT_EQ(m_error, "");
    const std::set<std::string> tree{"2006/", "2006/001.jpg", "2007/", "2007/002.mov"};
    EXPECT_EQ(Tree(Target()), tree);
    EXPECT_EQ(Tree(m_dir / "Копия"), tree);
    EXPECT_EQ(ReadFile(m_dir / "Копия/2007/002.mov"), "photo b.mov");
    EXPECT_EQ(ModificationTime(m_dir / "Копия/2006/001.jpg"), ModificationTime(a));
    ASSERT_EQ(m_verified.size(), 2u);
    EXPECT_EQ(m_verified[0].directory, Target());
    EXPECT_FALSE(m_verified[0].backup);
    EXPECT_EQ(m_verified[1].directory, m_dir / "Копия");
    EXPECT_TRUE(m_verified[1].backup);
    for (const DestinationCopies& destination : m_verified) {
        SCOPED_TRACE(destination.directory);
        ASSERT_EQ(destination.copies.size(), 2u);
        const VerifiedCopy& second = destination.copies[1];
        EXPECT_EQ(second.relativePath, "2007/002.mov");
        EXPECT_EQ(second.size, std::string("photo b.mov").size());
        EXPECT_EQ(second.modified.tv_sec, ModificationTime(b));
        EXPECT_EQ(second.xxh64, Xxh64Of(std::as_bytes(std::span(std::string_view("photo b.mov")))));
        EXPECT_EQ(destination.copies[0].relativePath, "2006/001.jpg");
    }
    EXPECT_EQ(m_destinationSummaries,
              (std::vector<std::string>{Target() + ": скопировано и проверено файлов: 2",
                                        m_dir / "Копия" + ": скопировано и проверено файлов: 2"}));
}

TEST_F(CopyRunTest, WithoutVerificationNoCopyIsListedAsVerified) {
    m_inputs.verifyCopies = false;
    AddPhoto("a.jpg");

    Run();

    EXPECT_EQ(m_error, "");
    EXPECT_EQ(ReadFile(Target() + "/001.jpg"), "photo a.jpg");
    ASSERT_EQ(m_verified.size(), 1u);
    EXPECT_TRUE(m_verified[0].copies.empty());
    EXPECT_EQ(m_destinationSummaries,
              (std::vector<std::string>{Target() + ": скопировано файлов: 1"}));
    for (const CopyProgress& progress : m_observer.copyProgress) {
        EXPECT_EQ(progress.phase, CopyPhase::copying);
    }
}

// A taken name in the backup is never cleared: the run stops before it asks about the target or
// copies anything, and says so.
TEST_F(CopyRunTest, ATakenNameInTheBackupStopsTheRunBeforeAnything) {
    m_inputs.backupDirectoryText = m_dir / "backup";
    AddPhoto("a.jpg");
    AddPhoto("b.jpg");
    WriteFile(m_dir / "backup/002.jpg", "earlier");
    WriteFile(Target() + "/001.jpg", "earlier too");
    m_observer.answer = true;
    const std::set<std::string> before = Tree(m_dir.path());

    Run();

    EXPECT_EQ(m_error, "В директории резервной копии " + m_dir / "backup" +
                           " уже есть файлы с заданными именами; её Кадрум не очищает. Ничего не "
                           "скопировано");
    EXPECT_EQ(m_observer.questions, 0);
    EXPECT_EQ(Tree(m_dir.path()), before);
    EXPECT_EQ(ReadFile(m_dir / "backup/002.jpg"), "earlier");
    EXPECT_TRUE(m_summary.empty());
}

// A backup that is the target, lies in it or holds it would mix the two destinations, and
// clearing the target would reach it.
TEST_F(CopyRunTest, ABackupInOrAroundTheTargetIsRefused) {
    AddPhoto("a.jpg");
    std::filesystem::create_directories(Target());
    std::filesystem::create_directory_symlink(Target(), m_dir / "link");
    const std::vector<std::string> backups = {Target(), Target() + "/copy/", m_dir.path(),
                                              m_dir / "link"};
    for (const std::string& backup : backups) {
        SCOPED_TRACE(backup);
        m_inputs.backupDirectoryText = backup;

        Run();

        std::string shown = backup;
        while (shown.back() == '/') {
            shown.pop_back();
        }
        EXPECT_EQ(m_error, "Резервную копию нельзя делать в " + shown +
                               ": это целевая директория, директория в ней или над ней");
        EXPECT_EQ(Tree(Target()), std::set<std::string>{});
    }
}

// The run tells the bytes of the copying, then of the reading back, each growing to the total
// of the sources.
TEST_F(CopyRunTest, ProgressTellsThePhaseAndTheBytes) {
    m_inputs.backupDirectoryText = m_dir / "backup";
    AddPhoto("a.jpg");
    AddPhoto("bb.jpg");
    const std::uint64_t total =
        std::string("photo a.jpg").size() + std::string("photo bb.jpg").size();

    Run();

    EXPECT_EQ(m_error, "");
    const std::vector<CopyProgress>& seen = m_observer.copyProgress;
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), (CopyProgress{CopyPhase::copying, 0, total}));
    EXPECT_EQ(seen.back(), (CopyProgress{CopyPhase::verifying, total, total}));
    const auto verifying = std::find_if(seen.begin(), seen.end(), [](const CopyProgress& p) {
        return p.phase == CopyPhase::verifying;
    });
    ASSERT_NE(verifying, seen.begin());
    EXPECT_EQ(*(verifying - 1), (CopyProgress{CopyPhase::copying, total, total}));
    for (auto it = seen.begin(); it + 1 != seen.end(); ++it) {
        if (it->phase == (it + 1)->phase) {
            EXPECT_LE(it->bytesDone, (it + 1)->bytesDone);
        }
    }
}

}  // namespace
}  // namespace kadrum
