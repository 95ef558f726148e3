#include "renamer/DurableCopyBatch.h"

#include "renamer/BatchPlacer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "RunFiles.h"
#include "base/Exception.h"
#include "common/TempDir.h"
#include "renamer/FileOperations.h"
#include "renamer/TemporaryCopies.h"
#include "renamer/Xxh64Hasher.h"

namespace kadrum {
namespace {

using test::ModificationTime;
using test::ReadFile;
using test::SetModificationTime;
using test::TempDir;
using test::Tree;
using test::WriteFile;

// Sources in <dir>/in, each with its own content, permission bits and time; targets in <dir>/out.
class DurableCopyBatchTest : public testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(m_dir / "out"); }

    std::string Source(int photo) const { return m_dir / ("in/" + std::to_string(photo) + ".jpg"); }
    std::string Target(int photo) const {
        return m_dir / ("out/00" + std::to_string(photo) + ".jpg");
    }
    std::string Content(int photo) const {
        return "photo " + std::to_string(photo) +
               std::string(static_cast<std::size_t>(photo) * 1000, 'x');
    }
    void MakeSources(int count) {
        for (int photo = 1; photo <= count; ++photo) {
            WriteFile(Source(photo), Content(photo));
            ::chmod(Source(photo).c_str(), photo % 2 == 0 ? 0640 : 0444);
            SetModificationTime(Source(photo), 1136109600 + photo * 3600);
        }
    }
    // The names in the target directory: the copies' names, and "temporary" for each of ours.
    std::multiset<std::string> TargetEntries() const {
        std::multiset<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "out")) {
            const std::string name = entry.path().filename().string();
            names.insert(IsLeftoverCopyName(name) ? "temporary" : name);
        }
        return names;
    }
    static std::string PlaceFailure(DurableCopyBatch& batch) {
        try {
            batch.PlaceAll();
            return {};
        } catch (const Exception& failure) {
            return failure.what();
        }
    }

    TempDir m_dir;
};

// A copy carries its name only once the whole batch is on the disk; until then it stands under
// a temporary name that the next run would clear away.
TEST_F(DurableCopyBatchTest, TheCopiesGetTheirNamesOnlyWhenTheBatchIsPlaced) {
    MakeSources(3);
    DurableCopyBatch batch;
    for (int photo = 1; photo <= 3; ++photo) {
        batch.Add(Source(photo), Target(photo));
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary", "temporary", "temporary"}));

    batch.PlaceAll();

    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(batch.Placed(), 3u);
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
    for (int photo = 1; photo <= 3; ++photo) {
        SCOPED_TRACE(photo);
        EXPECT_EQ(ReadFile(Target(photo)), Content(photo));
        EXPECT_EQ(ModificationTime(Target(photo)), 1136109600 + photo * 3600);
        struct stat status {};
        ::stat(Target(photo).c_str(), &status);
        EXPECT_EQ(status.st_mode & 07777, photo % 2 == 0 ? 0640u : 0444u);
    }
}

// A name that another program takes while its copy waits: the copies before it keep their
// names, that copy and the ones after it go, and the other program's file stays as it is.
TEST_F(DurableCopyBatchTest, ANameTakenMeanwhileEndsThePlacingThere) {
    MakeSources(4);
    DurableCopyBatch batch;
    for (int photo = 1; photo <= 4; ++photo) {
        batch.Add(Source(photo), Target(photo));
    }
    WriteFile(Target(2), "someone else's");

    EXPECT_EQ(PlaceFailure(batch), "Не удалось скопировать " + Source(2) + " в " + Target(2) +
                                       ": файл с таким именем уже существует");
    EXPECT_EQ(batch.Placed(), 1u);

    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg"}));
    EXPECT_EQ(ReadFile(Target(1)), Content(1));
    EXPECT_EQ(ReadFile(Target(2)), "someone else's");
    EXPECT_TRUE(batch.Empty());
}

TEST_F(DurableCopyBatchTest, ANameWaitingInTheBatchIsRefusedBeforeAnythingIsWritten) {
    MakeSources(2);
    DurableCopyBatch batch;
    batch.Add(Source(1), Target(1));
    try {
        batch.Add(Source(2), Target(1));
        ADD_FAILURE() << "the second copy to one name was accepted";
    } catch (const Exception& failure) {
        EXPECT_EQ(std::string(failure.what()), "Не удалось скопировать " + Source(2) + " в " +
                                                   Target(1) +
                                                   ": файл с таким именем уже существует");
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary"}));

    batch.PlaceAll();
    EXPECT_EQ(ReadFile(Target(1)), Content(1));
}

// A run that ends by an exception between Add and PlaceAll leaves no temporary file behind.
TEST_F(DurableCopyBatchTest, ABatchNeverPlacedLeavesNothing) {
    MakeSources(2);
    {
        DurableCopyBatch batch;
        batch.Add(Source(1), Target(1));
        batch.Add(Source(2), Target(2));
    }
    EXPECT_TRUE(TargetEntries().empty());
    EXPECT_EQ(Tree(m_dir / "in"), (std::set<std::string>{"1.jpg", "2.jpg"}));
}

TEST_F(DurableCopyBatchTest, IsFullAtItsLimitOfFilesOrOfBytes) {
    struct Case {
        const char* name;
        DurableCopyBatch::Limits limits;
        std::vector<bool> fullAfterEach;  // after adding photos 1, 2, 3 (sizes 1007, 2007, 3007)
    };
    const std::vector<Case> cases = {
        {"three files", {3, 1 << 20}, {false, false, true}},
        {"two files", {2, 1 << 20}, {false, true}},
        {"3000 bytes", {100, 3000}, {false, true}},
        {"500 bytes", {100, 500}, {true}},
    };
    MakeSources(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DurableCopyBatch batch(c.limits);
        EXPECT_FALSE(batch.Full());
        for (std::size_t i = 0; i < c.fullAfterEach.size(); ++i) {
            batch.Add(Source(static_cast<int>(i) + 1), Target(static_cast<int>(i) + 1));
            EXPECT_EQ(batch.Full(), c.fullAfterEach[i]) << "after photo " << i + 1;
        }
        // Placed, the batch takes copies again.
        EXPECT_TRUE(batch.Full());
        batch.PlaceAll();
        EXPECT_FALSE(batch.Full());
        std::filesystem::remove_all(m_dir / "out");
        std::filesystem::create_directories(m_dir / "out");
    }
}

// Batches handed to the placer are placed in order while the caller goes on; a failure in one
// removes the copies of every batch handed after it.
TEST_F(DurableCopyBatchTest, ThePlacerPlacesBatchesInOrderAndNoneAfterAFailure) {
    MakeSources(6);
    const DurableCopyBatch::Limits two{2, 1 << 20};
    BatchPlacer placer;
    for (int first = 1; first <= 5; first += 2) {
        DurableCopyBatch batch(two);
        batch.Add(Source(first), Target(first));
        batch.Add(Source(first + 1), Target(first + 1));
        if (first == 3) {
            // Taken after its copy was written, before the placer gets to it.
            WriteFile(Target(4), "someone else's");
        }
        placer.Hand(std::move(batch));
    }

    const std::exception_ptr failure = placer.Finish();

    ASSERT_TRUE(failure);
    EXPECT_TRUE(placer.Failed());
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& placing) {
        EXPECT_EQ(std::string(placing.what()), "Не удалось скопировать " + Source(4) + " в " +
                                                   Target(4) +
                                                   ": файл с таким именем уже существует");
    }
    // 001 and 002, then 003 of the batch that failed at 004.
    EXPECT_EQ(placer.Placed(), 3u);
    EXPECT_EQ(TargetEntries(),
              (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg", "004.jpg"}));
    EXPECT_EQ(ReadFile(Target(3)), Content(3));
    EXPECT_EQ(ReadFile(Target(4)), "someone else's");
}

TEST_F(DurableCopyBatchTest, ThePlacerPlacesWhatItHoldsBeforeItEnds) {
    MakeSources(3);
    {
        BatchPlacer placer;
        for (int photo = 1; photo <= 3; ++photo) {
            DurableCopyBatch batch;
            batch.Add(Source(photo), Target(photo));
            placer.Hand(std::move(batch));
        }
        EXPECT_FALSE(placer.Finish());
        EXPECT_FALSE(placer.Failed());
        EXPECT_EQ(placer.Placed(), 3u);
    }
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
}

// Where the file system offers no rename that refuses an existing name, or no links either,
// each copy still gets its name by a rename of its own temporary file: never a partial file
// under a target name, never a second write, and never an existing name replaced.
TEST_F(DurableCopyBatchTest, WithoutAnExclusiveRenameTheTemporaryCopyItselfGetsTheName) {
    struct Case {
        const char* name;
        int renameError;
        int linkError;  // -1: the system's own link
    };
    const std::vector<Case> cases = {
        {"links only", EINVAL, -1},
        {"neither, as exFAT through FUSE", EINVAL, EPERM},
        {"neither, calls missing", ENOSYS, ENOSYS},
        {"neither, not supported", EOPNOTSUPP, EOPNOTSUPP},
    };
    MakeSources(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, ino_t> temporaryInodes;  // by the target name asked for
        int renames = 0;
        int links = 0;
        PlacementCalls calls;
        calls.renameNoReplace = [&](const std::string& from, const std::string& to) {
            ++renames;
            struct stat status {};
            ::lstat(from.c_str(), &status);
            temporaryInodes[to] = status.st_ino;
            return c.renameError;
        };
        calls.link = [&](const std::string& existing, const std::string& name) {
            ++links;
            if (c.linkError >= 0) {
                return c.linkError;
            }
            return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno;
        };
        TemporaryCopies temporaries;
        DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls);
        for (int photo = 1; photo <= 3; ++photo) {
            batch.Add(Source(photo), Target(photo));
        }
        // Taken after its copy was written, before the copies get their names.
        WriteFile(Target(3), "someone else's");

        EXPECT_EQ(PlaceFailure(batch), "Не удалось скопировать " + Source(3) + " в " + Target(3) +
                                           ": файл с таким именем уже существует");

        EXPECT_EQ(renames, 3);
        EXPECT_EQ(links, 3);
        EXPECT_EQ(batch.Placed(), 2u);
        EXPECT_EQ(temporaries.Count(), 0u);
        EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg", "002.jpg", "003.jpg"}));
        EXPECT_EQ(ReadFile(Target(3)), "someone else's");
        for (int photo = 1; photo <= 2; ++photo) {
            SCOPED_TRACE(photo);
            EXPECT_EQ(ReadFile(Target(photo)), Content(photo));
            struct stat status {};
            ::lstat(Target(photo).c_str(), &status);
            // The file written once under its temporary name, not a second copy of it.
            EXPECT_EQ(status.st_ino, temporaryInodes[Target(photo)]);
            EXPECT_EQ(status.st_nlink, 1u);
        }
        std::filesystem::remove_all(m_dir / "out");
        std::filesystem::create_directories(m_dir / "out");
    }
}

// Some FUSE file systems refuse permission bits and times: the copy is good all the same.
TEST_F(DurableCopyBatchTest, PermissionBitsAndTimesRefusedDoNotFailTheCopy) {
    MakeSources(2);
    std::vector<mode_t> modesAsked;
    std::vector<time_t> timesAsked;
    PlacementCalls calls;
    calls.setMode = [&](int, mode_t mode) {
        modesAsked.push_back(mode);
        return EPERM;
    };
    calls.setTimes = [&](int, const timespec&, const timespec& modified) {
        timesAsked.push_back(modified.tv_sec);
        return EOPNOTSUPP;
    };
    DurableCopyBatch batch(DurableCopyBatch::defaultLimits, nullptr, calls);
    for (int photo = 1; photo <= 2; ++photo) {
        EXPECT_EQ(batch.Add(Source(photo), Target(photo)), DurableCopyBatch::AddResult::added);
    }
    batch.PlaceAll();

    EXPECT_EQ(modesAsked, (std::vector<mode_t>{0444, 0640}));
    EXPECT_EQ(timesAsked, (std::vector<time_t>{1136109600 + 3600, 1136109600 + 7200}));
    EXPECT_EQ(batch.Placed(), 2u);
    for (int photo = 1; photo <= 2; ++photo) {
        EXPECT_EQ(ReadFile(Target(photo)), Content(photo));
    }
}

// A source written to while it is copied gives no copy: what was copied is not what the file
// holds. Each change comes after the first step of the copy.
TEST_F(DurableCopyBatchTest, ASourceThatChangesWhileItIsCopiedFailsItsCopy) {
    struct Case {
        const char* name;
        std::function<void(const std::string& source)> change;
    };
    const std::vector<Case> cases = {
        {"grows",
         [](const std::string& source) {
             std::ofstream(source, std::ios::binary | std::ios::app) << "more";
         }},
        {"shrinks", [](const std::string& source) { ::truncate(source.c_str(), 2000); }},
        {"rewritten, the same size",
         [](const std::string& source) {
             const int fd = ::open(source.c_str(), O_WRONLY);
             EXPECT_EQ(::pwrite(fd, "X", 1, 0), 1);
             ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = Source(1);
        WriteFile(source, std::string(3 * 4096 + 100, 's'));
        SetModificationTime(source, 1136109600);
        int steps = 0;
        PlacementCalls calls;
        calls.stepBytes = 4096;
        calls.afterStep = [&](std::uint64_t) {
            if (++steps == 1) {
                c.change(source);
            }
        };
        TemporaryCopies temporaries;
        DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls);
        try {
            batch.Add(source, Target(1));
            ADD_FAILURE() << "the copy of a changed source was kept";
        } catch (const Exception& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "Файл " + source + " изменился во время копирования; копия не сохранена");
        }
        EXPECT_GE(steps, 1);
        EXPECT_TRUE(batch.Empty());
        EXPECT_EQ(temporaries.Count(), 0u);
        EXPECT_TRUE(TargetEntries().empty());
    }
}

// The copies' step hook: once armed, the next step of a copy waits until Release, so that the
// test acts while that copy is certainly under way.
class StepGate {
  public:
    std::function<void(std::uint64_t)> Hook() {
        return [this](std::uint64_t) {
            std::unique_lock lock(m_mutex);
            ++m_steps;
            if (!m_armed) {
                return;
            }
            m_armed = false;
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        };
    }
    void Arm() {
        const std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void Release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }
    int Steps() {
        const std::lock_guard lock(m_mutex);
        return m_steps;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_held = false;
    bool m_released = false;
    int m_steps = 0;
};

// A stop asked while a long copy is under way is seen at its next step: the partial copy goes
// and the batch is as before.
TEST_F(DurableCopyBatchTest, AStopIsSeenBetweenTheStepsOfACopy) {
    MakeSources(1);
    WriteFile(Source(2), std::string(8 * 4096, 'b'));
    StepGate gate;
    PlacementCalls calls;
    calls.stepBytes = 4096;
    calls.afterStep = gate.Hook();
    TemporaryCopies temporaries;
    DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls);
    std::atomic<bool> stop{false};
    const auto stopRequested = [&stop] { return stop.load(); };
    ASSERT_EQ(batch.Add(Source(1), Target(1), stopRequested), DurableCopyBatch::AddResult::added);

    gate.Arm();
    auto copying = std::async(std::launch::async,
                              [&] { return batch.Add(Source(2), Target(2), stopRequested); });
    gate.WaitUntilHeld();
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary", "temporary"}));
    const int stepsBefore = gate.Steps();
    stop.store(true);
    gate.Release();
    EXPECT_EQ(copying.get(), DurableCopyBatch::AddResult::stopped);

    // No step after the one that waited for the stop.
    EXPECT_EQ(gate.Steps(), stepsBefore);
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary"}));
    EXPECT_EQ(temporaries.Count(), 1u);
    batch.PlaceAll();
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg"}));
    EXPECT_EQ(ReadFile(Target(1)), Content(1));
    EXPECT_EQ(temporaries.Count(), 0u);
}

// An emergency stop removes every temporary copy from another thread while a copy is under
// way, those waiting in the batch too; afterwards no copy makes a new one.
TEST_F(DurableCopyBatchTest, TheTemporaryCopiesGoFromAnotherThreadWhileACopyIsUnderWay) {
    MakeSources(3);
    WriteFile(Source(2), std::string(8 * 4096, 'b'));
    StepGate gate;
    PlacementCalls calls;
    calls.stepBytes = 4096;
    calls.afterStep = gate.Hook();
    TemporaryCopies temporaries;
    {
        DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls);
        ASSERT_EQ(batch.Add(Source(1), Target(1)), DurableCopyBatch::AddResult::added);
        gate.Arm();
        std::atomic<bool> stop{false};
        auto copying = std::async(std::launch::async, [&] {
            return batch.Add(Source(2), Target(2), [&stop] { return stop.load(); });
        });
        gate.WaitUntilHeld();
        EXPECT_EQ(temporaries.Count(), 2u);
        EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"temporary", "temporary"}));

        auto removing = std::async(std::launch::async, [&temporaries] { temporaries.RemoveAll(); });
        removing.get();

        // The copy still waits in its step.
        EXPECT_TRUE(TargetEntries().empty());
        EXPECT_EQ(temporaries.Count(), 0u);
        stop.store(true);
        gate.Release();
        EXPECT_EQ(copying.get(), DurableCopyBatch::AddResult::stopped);
        EXPECT_EQ(batch.Add(Source(3), Target(3)), DurableCopyBatch::AddResult::stopped);
        EXPECT_TRUE(TargetEntries().empty());
    }
    EXPECT_TRUE(TargetEntries().empty());
    EXPECT_EQ(Tree(m_dir / "in"), (std::set<std::string>{"1.jpg", "2.jpg", "3.jpg"}));
}

// Reads with a byte turned over where `corrupt` says, to stand for a disk or a card that gives
// other bytes than it was given.
ssize_t ReadBackCorrupted(int fd, void* buffer, std::size_t size, off_t offset, bool corrupt) {
    const ssize_t got = ::pread(fd, buffer, size, offset);
    if (corrupt && got > 0 && offset == 0) {
        static_cast<unsigned char*>(buffer)[0] ^= 0xFF;
    }
    return got;
}

std::uint64_t HashOf(const std::string& bytes) {
    return Xxh64Of(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

// A verifying batch with a backup directory: each source read once, each copy read back from
// the disk through the seam and named in both directories, with the source's hash kept.
TEST_F(DurableCopyBatchTest, AVerifyingBatchReadsEveryCopyBackAndNamesItInEveryDestination) {
    MakeSources(2);
    std::filesystem::create_directories(m_dir / "backup");
    const auto backup = [this](int photo) -> std::string {
        return m_dir / ("backup/00" + std::to_string(photo) + ".jpg");
    };
    std::uint64_t sourceBytesRead = 0;
    std::uint64_t bytesReadBack = 0;
    PlacementCalls calls;
    calls.readSource = [&](int fd, void* buffer, std::size_t size) {
        const ssize_t got = ::read(fd, buffer, size);
        sourceBytesRead += got > 0 ? static_cast<std::uint64_t>(got) : 0;
        return got;
    };
    calls.readBack = [&](int fd, void* buffer, std::size_t size, off_t offset) {
        const ssize_t got = ::pread(fd, buffer, size, offset);
        bytesReadBack += got > 0 ? static_cast<std::uint64_t>(got) : 0;
        return got;
    };
    CopyCounters counters;
    DurableCopyBatch batch(DurableCopyBatch::defaultLimits, nullptr, calls, true, &counters);
    for (int photo = 1; photo <= 2; ++photo) {
        batch.Add(Source(photo), std::vector<std::string>{Target(photo), backup(photo)});
    }
    batch.PlaceAll();

    const std::uint64_t bytes = Content(1).size() + Content(2).size();
    EXPECT_EQ(sourceBytesRead, bytes);
    EXPECT_EQ(bytesReadBack, 2 * bytes);
    EXPECT_EQ(counters.copied.load(), bytes);
    EXPECT_EQ(counters.verified.load(), 2 * bytes);
    const std::vector<PlacedCopy> placed = batch.TakePlacedCopies();
    ASSERT_EQ(placed.size(), 2u);
    for (int photo = 1; photo <= 2; ++photo) {
        SCOPED_TRACE(photo);
        const PlacedCopy& copy = placed[static_cast<std::size_t>(photo) - 1];
        EXPECT_EQ(copy.source, Source(photo));
        EXPECT_EQ(copy.xxh64, HashOf(Content(photo)));
        ASSERT_EQ(copy.outputs.size(), 2u);
        EXPECT_EQ(copy.outputs[0].target, Target(photo));
        EXPECT_EQ(copy.outputs[1].target, backup(photo));
        for (const PlacedCopy::Output& output : copy.outputs) {
            EXPECT_EQ(ReadFile(output.target), Content(photo));
            EXPECT_EQ(output.size, Content(photo).size());
            EXPECT_EQ(output.modified.tv_sec, 1136109600 + photo * 3600);
        }
    }
    EXPECT_EQ(Tree(m_dir / "backup"), (std::set<std::string>{"001.jpg", "002.jpg"}));
}

// A copy that reads back other bytes is made once more from a second reading of the source.
// When that copy reads back right, it is kept; when it differs again, the destination is at
// fault; when the source itself gives other bytes the second time, the card is. Either failure
// names the file, the copy and both hashes, and leaves nothing of the copy.
TEST_F(DurableCopyBatchTest, ACopyThatReadsBackDifferentlyIsMadeAgainOnce) {
    struct Case {
        const char* name;
        int corruptReadBacks;     // the first read-backs (at the copy's start) that go wrong
        bool sourceChangesAfter;  // the source gives other bytes once it was read whole
        std::string expected;     // empty: the copy is kept
    };
    MakeSources(1);
    const std::string content = Content(1);
    std::string turned = content;
    turned[0] = static_cast<char>(turned[0] ^ 0xFF);
    const std::vector<Case> cases = {
        {"once", 1, false, ""},
        {"every time", 100, false,
         "Копия файла " + Source(1) + " в " + Target(1) +
             " не совпадает с ним и после повторной записи: XXH64 файла " +
             Xxh64Text(HashOf(content)) + ", копии " + Xxh64Text(HashOf(turned))},
        {"and the source reads otherwise", 1, true,
         "Не удалось прочитать " + Source(1) +
             ": при повторном чтении получены другие данные (XXH64 " + Xxh64Text(HashOf(content)) +
             ", затем " + Xxh64Text(HashOf(turned)) + "); копия в " + Target(1) + " не сохранена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int readBacks = 0;
        std::uint64_t sourceRead = 0;
        PlacementCalls calls;
        calls.readBack = [&](int fd, void* buffer, std::size_t size, off_t offset) {
            if (offset == 0) {
                ++readBacks;
            }
            return ReadBackCorrupted(fd, buffer, size, offset, readBacks <= c.corruptReadBacks);
        };
        calls.readSource = [&](int fd, void* buffer, std::size_t size) {
            const ssize_t got = ::read(fd, buffer, size);
            if (c.sourceChangesAfter && got > 0 && sourceRead >= content.size()) {
                static_cast<unsigned char*>(buffer)[0] ^= 0xFF;
            }
            sourceRead += got > 0 ? static_cast<std::uint64_t>(got) : 0;
            return got;
        };
        TemporaryCopies temporaries;
        DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls, true);
        batch.Add(Source(1), Target(1));

        EXPECT_EQ(PlaceFailure(batch), c.expected);

        EXPECT_GE(sourceRead, 2 * content.size()) << "the source was not read again";
        EXPECT_EQ(temporaries.Count(), 0u);
        if (c.expected.empty()) {
            EXPECT_EQ(readBacks, 2);
            EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg"}));
            EXPECT_EQ(ReadFile(Target(1)), content);
            EXPECT_EQ(batch.Placed(), 1u);
        } else {
            EXPECT_TRUE(TargetEntries().empty());
            EXPECT_EQ(batch.Placed(), 0u);
        }
        std::filesystem::remove_all(m_dir / "out");
        std::filesystem::create_directories(m_dir / "out");
    }
}

// A card pulled or failing in the middle of a copy: the copy fails as a read of the source, and
// nothing of it stays in any destination, with or without verification.
TEST_F(DurableCopyBatchTest, ASourceThatFailsToReadMidCopyLeavesNothing) {
    struct Case {
        int error;
        bool verify;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {EIO, true, "ошибка ввода-вывода"},
        {ENODEV, true, "нет такого устройства"},
        {ENOENT, true, "нет такого файла или каталога"},
        {EIO, false, "ошибка ввода-вывода"},
    };
    std::filesystem::create_directories(m_dir / "backup");
    const std::string source = Source(1);
    WriteFile(source, std::string(3 * 4096, 's'));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + (c.verify ? " verified" : ""));
        int reads = 0;
        PlacementCalls calls;
        calls.stepBytes = 4096;
        calls.readSource = [&](int fd, void* buffer, std::size_t size) -> ssize_t {
            if (++reads == 2) {
                errno = c.error;
                return -1;
            }
            return ::read(fd, buffer, size);
        };
        TemporaryCopies temporaries;
        DurableCopyBatch batch(DurableCopyBatch::defaultLimits, &temporaries, calls, c.verify);
        try {
            batch.Add(source, std::vector<std::string>{Target(1), m_dir / "backup/001.jpg"});
            ADD_FAILURE() << "the copy of a failing source was kept";
        } catch (const Exception& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      "Не удалось прочитать " + source + ": " + c.reason);
        }
        EXPECT_EQ(reads, 2);
        EXPECT_TRUE(batch.Empty());
        EXPECT_EQ(temporaries.Count(), 0u);
        EXPECT_TRUE(TargetEntries().empty());
        EXPECT_TRUE(Tree(m_dir / "backup").empty());
    }
}

// A backup name taken while its copy waits: the row is in place nowhere, as a row is done only
// when every destination holds it, and the rows before it stay whole in both.
TEST_F(DurableCopyBatchTest, ARowWhoseBackupCannotBeNamedIsInPlaceNowhere) {
    MakeSources(3);
    std::filesystem::create_directories(m_dir / "backup");
    const auto backup = [this](int photo) -> std::string {
        return m_dir / ("backup/00" + std::to_string(photo) + ".jpg");
    };
    DurableCopyBatch batch(DurableCopyBatch::defaultLimits, nullptr, {}, true);
    for (int photo = 1; photo <= 3; ++photo) {
        batch.Add(Source(photo), std::vector<std::string>{Target(photo), backup(photo)});
    }
    WriteFile(backup(2), "someone else's");

    EXPECT_EQ(PlaceFailure(batch), "Не удалось скопировать " + Source(2) + " в " + backup(2) +
                                       ": файл с таким именем уже существует");

    EXPECT_EQ(batch.Placed(), 1u);
    EXPECT_EQ(TargetEntries(), (std::multiset<std::string>{"001.jpg"}));
    EXPECT_EQ(Tree(m_dir / "backup"), (std::set<std::string>{"001.jpg", "002.jpg"}));
    EXPECT_EQ(ReadFile(backup(1)), Content(1));
    EXPECT_EQ(ReadFile(backup(2)), "someone else's");
}

}  // namespace
}  // namespace kadrum
