// Real faults injected into real runs; afterwards nothing may be lost: every source keeps its
// bytes and times, no existing file in the target changes, no partial file carries a target
// name, and the start number moves only after a complete run.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RunFaults.h"
#include "RunFiles.h"
#include "common/PrivateMounts.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"
#include "renamer/CopyRun.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

namespace fs = std::filesystem;
using test::ChildLimits;
using test::EntryState;
using test::FaultObserver;
using test::InChild;
using test::RunCopyInChild;
using test::RunOutcome;
using test::Snapshot;
using test::TakeSnapshot;
using test::TempDir;
using test::WriteFile;

// The status text the run reports when it begins copying; the stop-before-the-first-copy case
// waits for exactly this text before stopping the run.
const char* const kCopying = "Переименование...";

// Photos in <root>/in with distinct contents, sizes and times; the target is <root>/out.
struct Scene {
    // Start number "1" is the value every incomplete run must leave unchanged. Each photo's bytes
    // depend on its row, so a copy placed under the wrong row's name shows up as a mismatch.
    explicit Scene(const std::vector<std::size_t>& sizes) {
        inputs.startNumberText = "1";
        inputs.targetDirectoryText = Out();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string path = In("photo" + std::to_string(i) + ".jpg");
            // Byte b of row i is (b * 31 + i * 7) % 251. For example, byte 2 of row 1 is (62 + 7)
            // % 251 = 69, so rows of equal size still differ.
            std::string content(sizes[i], '\0');
            for (std::size_t b = 0; b < content.size(); ++b) {
                content[b] = static_cast<char>((b * 31 + i * 7) % 251);
            }
            WriteFile(path, content);
            // Each row's modification time is one hour after the previous row's, so a copy that
            // kept the wrong time is also caught by the snapshots.
            test::SetModificationTime(path, 1136109600 + static_cast<long>(i) * 3600);
            inputs.rows.push_back(TFileInfo{.FileName = path, .FileTime = 38718.5});
        }
        // The elsewhere directory always exists, so its snapshot is a real baseline even in cases
        // that never use it.
        fs::create_directories(Elsewhere());
    }

    std::string In(const std::string& name = "") const { return Below("in", name); }
    std::string Out(const std::string& name = "") const { return Below("out", name); }
    std::string Elsewhere(const std::string& name = "") const { return Below("elsewhere", name); }
    // at() throws on a row the scene does not have, instead of reading past the rows.
    std::string Source(int row) const {
        return inputs.rows.at(static_cast<std::size_t>(row)).FileName;
    }
    std::string Below(const std::string& directory, const std::string& name) const {
        // An empty name yields the directory itself, which is what the snapshots and permission
        // calls use.
        return name.empty() ? root / directory : root / (directory + "/" + name);
    }

    TempDir root;
    RunInputs inputs;
};

struct FaultCase {
    const char* name;
    std::function<void(Scene&, FaultObserver&, ChildLimits&)> arrange;
    // Only a prefix of rows may be copied, which matches a run that goes through the rows in order
    // and stops at the first failure.
    int copiedRows;         // rows 0 .. copiedRows - 1 have their copies afterwards
    // Matched as a substring of the run's error, so the message may carry a path and more text
    // around it.
    std::string errorPart;  // empty: the run must not fail
    // Whether the run must report that it was stopped rather than failed or completed.
    bool stopped;
    bool clearsTarget = false;  // the user agreed to clear: what was in the target may go
    // The target is a link to the elsewhere directory, which the clearing empties.
    bool targetIsElsewhere = false;
    // System calls of the copying replaced in the run, as a failing card or disk would answer.
    std::function<PlacementCalls()> calls = {};
};

// Reads through which every read of the sources fails with `error` once `good` bytes were read:
// a card pulled or failing in the middle of a file.
PlacementCalls SourceFailsAfter(std::uint64_t good, int error) {
    // Copying reads the source in steps of 4096 bytes, which fixes where `good` falls within a
    // file.
    PlacementCalls calls;
    calls.stepBytes = 4096;
    // The counter sits behind a shared_ptr, so every copy of this lambda counts into the same
    // total. The total covers the reads of all sources, not of one file.
    calls.readSource = [read = std::make_shared<std::uint64_t>(0), good, error](
                           int fd, void* buffer, std::size_t size) -> ssize_t {
        // Once the limit is reached, every later read fails too, so no source read after that
        // point can succeed.
        if (*read >= good) {
            errno = error;
            return -1;
        }
        // A failed or end-of-file read adds nothing to the count.
        const ssize_t got = ::read(fd, buffer, size);
        *read += got > 0 ? static_cast<std::uint64_t>(got) : 0;
        return got;
    };
    return calls;
}

// Reads back through which the copies of `size` bytes give their first byte turned over, the
// first `times` times they are read back: a disk that does not hold what it was given.
PlacementCalls ReadBackOfSizeDiffers(off_t size, int times) {
    // The countdown is shared by all copies of the lambda, so `times` bounds the corrupted reads
    // over the whole run.
    PlacementCalls calls;
    calls.readBack = [left = std::make_shared<int>(times), size](
                         int fd, void* buffer, std::size_t bytes, off_t offset) -> ssize_t {
        const ssize_t got = ::pread(fd, buffer, bytes, offset);
        struct stat status {};
        // Only the read at offset 0 of a file whose size equals `size` is corrupted, so only the
        // copy of that size fails verification. With sizes 4096, 65536, 4096, a size of 65536
        // picks the second photo.
        if (got > 0 && offset == 0 && *left > 0 && ::fstat(fd, &status) == 0 &&
            status.st_size == size) {
            --*left;
            // Flipping every bit of one byte guarantees the buffer no longer equals the source.
            static_cast<unsigned char*>(buffer)[0] ^= 0xFF;
        }
        return got;
    };
    return calls;
}

void ExpectNothingLost(const FaultCase& c, const Scene& scene, const RunOutcome& outcome,
                       const Snapshot& sourcesBefore, const Snapshot& elsewhereBefore,
                       const Snapshot& targetBefore, const std::string& trash) {
    // An empty errorPart means the run must not fail at all, not that any message is accepted.
    if (c.errorPart.empty()) {
        EXPECT_EQ(outcome.error, "");
    } else {
        EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(outcome.stopped, c.stopped);
    // Only a run with no error and no stop counts as complete. That alone lets the start number
    // advance, and it requires every row to have been copied.
    const bool complete = outcome.error.empty() && !outcome.stopped;
    EXPECT_EQ(outcome.startNumberText, complete ? NextStartNumberText(scene.inputs) : "1");
    if (complete) {
        EXPECT_EQ(c.copiedRows, static_cast<int>(scene.inputs.rows.size()));
    }

    // The sources must keep their bytes and times whatever happened to the run.
    EXPECT_EQ(TakeSnapshot(scene.In()), sourcesBefore);
    if (!c.targetIsElsewhere) {
        // When the target is a link to the elsewhere directory, the clearing may empty that
        // directory, so it is not compared then.
        EXPECT_EQ(TakeSnapshot(scene.Elsewhere()), elsewhereBefore);
    }
    // What a clearing took lies whole in the Trash, where it can be restored from.
    if (c.clearsTarget) {
        // A clearing must have moved the whole former target into the Trash. Without one, the
        // Trash must be empty.
        EXPECT_EQ(TakeSnapshot(trash + "/files"), targetBefore);
    } else {
        EXPECT_EQ(TakeSnapshot(trash + "/files"), Snapshot{}) << "nothing was to be cleared";
    }

    // Every entry now in the target is either one that was there and is unchanged, or the
    // complete copy of the row whose name it carries.
    const LocaleDateSettings locale;
    const std::string target = TargetDirectory(scene.inputs);
    const Snapshot targetAfter = TakeSnapshot(target);
    std::set<int> copied;
    std::set<std::string> copyNames;
    for (int row = 0; row < static_cast<int>(scene.inputs.rows.size()); ++row) {
        // Each row's target name is taken relative to the target, because snapshots key their
        // entries by relative path.
        const std::string name =
            fs::relative(TargetFileName(scene.inputs, row, locale), target).string();
        const auto before = targetBefore.find(name);
        // After a clearing, whatever used to be at a name may have been replaced, so an earlier
        // entry there does not count as one that must stay.
        const bool wasThere = before != targetBefore.end() && !c.clearsTarget;
        const auto after = targetAfter.find(name);
        // Rows with no entry at their name, and names that kept their earlier unchanged entry, are
        // neither copies nor damage, so they are skipped.
        if (after == targetAfter.end() || (wasThere && after->second == before->second)) {
            continue;
        }
        SCOPED_TRACE(name);
        EXPECT_FALSE(wasThere) << "an existing target changed";
        // Compared with the source's own state, so a copy must match its source in content and
        // time, not merely exist.
        EXPECT_EQ(after->second, EntryState(scene.Source(row))) << "not a complete copy";
        copied.insert(row);
        copyNames.insert(name);
    }
    std::set<int> expected;
    for (int row = 0; row < c.copiedRows; ++row) {
        expected.insert(row);
    }
    // The copied rows must be exactly 0 .. copiedRows - 1. A copy beyond the failure point is as
    // wrong as one missing before it.
    EXPECT_EQ(copied, expected);
    for (const auto& [name, state] : targetAfter) {
        const auto before = targetBefore.find(name);
        const bool kept = before != targetBefore.end() && before->second == state;
        // Without a clearing, any entry that is neither an unchanged earlier entry nor a row's
        // copy is stray, for example a partial file left under a name. After a clearing, only
        // copies may remain.
        EXPECT_TRUE((kept && !c.clearsTarget) || copyNames.contains(name))
            << "stray entry " << name;
    }
    if (!c.clearsTarget) {
        // Without a clearing, every earlier entry must still be there, unchanged.
        for (const auto& [name, state] : targetBefore) {
            const auto after = targetAfter.find(name);
            EXPECT_TRUE(after != targetAfter.end() && after->second == state)
                << "existing entry changed or gone: " << name;
        }
    }
}

TEST(CopyRunFaults, NothingIsLost) {
    const std::vector<FaultCase> cases = {
        {"a complete run", [](Scene&, FaultObserver&, ChildLimits&) {}, 3, "", false},
        {"the disk fills up part-way through a file",
         [](Scene& scene, FaultObserver&, ChildLimits& limits) {
             // An unrelated file in the target shows that a failing run leaves the target's
             // existing entries alone.
             WriteFile(scene.Out("keep.txt"), "mine");
             // The 4096-byte first photo fits under 16384 bytes, while the 65536-byte second photo
             // hits the limit part-way, so exactly one row is copied.
             limits.fileSizeLimit = 16384;
         },
         1, "файл слишком велик", false},
        {"a read-only target directory",
         [](Scene& scene, FaultObserver&, ChildLimits& limits) {
             WriteFile(scene.Out("keep.txt"), "mine");
             // Write permission is taken away from the target. The child runs unprivileged, since
             // a privileged process would not be held back by it.
             fs::permissions(scene.Out(), fs::perms::owner_read | fs::perms::owner_exec |
                                              fs::perms::group_read | fs::perms::group_exec |
                                              fs::perms::others_read | fs::perms::others_exec);
             limits.unprivileged = true;
         },
         0, ": нет доступа", false},
        // Any entry at a target name is a conflict, found before anything is copied.
        {"a directory has a target name, the user declines to clear",
         [](Scene& scene, FaultObserver&, ChildLimits&) {
             // 002.jpg is a target name of this run, so the directory there is a conflict. The
             // user declining makes the run stop without copying.
             fs::create_directories(scene.Out("002.jpg"));
         },
         0, "", true},
        {"a dangling link has a target name, the user declines to clear",
         [](Scene& scene, FaultObserver&, ChildLimits&) {
             fs::create_directories(scene.Out(""));
             // The link leads nowhere yet still occupies a target name, so it is a conflict all
             // the same.
             fs::create_symlink(scene.Out("nowhere"), scene.Out("003.jpg"));
         },
         0, "", true},
        {"a source deleted after it was added",
         [](Scene& scene, FaultObserver&, ChildLimits&) { fs::remove(scene.Source(1)); }, 1,
         "нет такого файла или каталога", false},
        {"a source made unreadable after it was added",
         [](Scene& scene, FaultObserver&, ChildLimits& limits) {
             // The target is created with full permissions so that the unprivileged child can
             // write into it, and only reading the source fails.
             fs::create_directories(scene.Out());
             fs::permissions(scene.Out(), fs::perms::all);
             fs::permissions(scene.Source(1), fs::perms::none);
             limits.unprivileged = true;
         },
         1, "Не удалось прочитать", false},
        {"a source replaced by a named pipe",
         [](Scene& scene, FaultObserver&, ChildLimits&) {
             // A named pipe now stands at the source path. The run must refuse it as not a regular
             // file instead of blocking on it.
             fs::remove(scene.Source(1));
             ::mkfifo(scene.Source(1).c_str(), 0644);
         },
         1, "это не обычный файл", false},
        {"a stop before the first copy",
         [](Scene&, FaultObserver& observer, ChildLimits&) {
             // Reference capture is sound here because the observer outlives the run that calls
             // back into it.
             observer.onStatus = [&observer](const std::string& text) {
                 if (text == kCopying) {
                     observer.StopRun();
                 }
             };
         },
         0, "", true},
        {"a stop in the middle",
         [](Scene&, FaultObserver& observer, ChildLimits&) {
             observer.onProgress = [&observer](int position) {
                 // Position 1 is reported once the second row is done, so rows 0 and 1 remain and
                 // the run counts as stopped.
                 if (position == 1) {
                     observer.StopRun();
                 }
             };
         },
         2, "", true},
        {"a stop after the last copy, before completion",
         [](Scene&, FaultObserver& observer, ChildLimits&) {
             observer.onProgress = [&observer](int position) {
                 // All three copies are done when position 2 is reported, yet stopping still
                 // counts as incomplete, so the start number must stay "1".
                 if (position == 2) {
                     observer.StopRun();
                 }
             };
         },
         3, "", true},
        {"a conflict and the clearing refused by the user",
         [](Scene& scene, FaultObserver& observer, ChildLimits&) {
             // An existing regular file at a target name is a conflict, and a negative answer
             // refuses the clearing.
             WriteFile(scene.Out("002.jpg"), "earlier");
             observer.answer = false;
         },
         0, "", true},
        {"the clearing refused: the sources lie in the target",
         [](Scene& scene, FaultObserver& observer, ChildLimits&) {
             // The target is the sources' own directory. Agreeing to clear must still be refused
             // with an error, because clearing would take the sources.
             scene.inputs.targetDirectoryText = scene.In();
             WriteFile(scene.In("001.jpg"), "earlier");
             observer.answer = true;
         },
         0, "Нельзя очищать", false},
        {"the target is a link: the directory it leads to is emptied, the link stays",
         [](Scene& scene, FaultObserver& observer, ChildLimits&) {
             // The earlier 001.jpg and keep.txt lie beyond the link. The clearing must move both
             // to the Trash and leave the link itself in place.
             WriteFile(scene.Elsewhere("001.jpg"), "earlier");
             WriteFile(scene.Elsewhere("keep.txt"), "mine");
             fs::create_directory_symlink(scene.Elsewhere(), scene.Out());
             observer.answer = true;
         },
         3, "", false, true, true},
        {"a link in the target to the sources: only the link goes",
         [](Scene& scene, FaultObserver& observer, ChildLimits&) {
             WriteFile(scene.Out("001.jpg"), "earlier");
             // The clearing must take only this link into the Trash. The source snapshot proves
             // that nothing behind the link was touched.
             fs::create_directory_symlink(scene.In(), scene.Out("photos"));
             observer.answer = true;
         },
         3, "", false, true},
        // The second photo's reading fails after two of its steps.
        {"the card fails mid-copy", [](Scene&, FaultObserver&, ChildLimits&) {}, 1,
         "photo1.jpg: ошибка ввода-вывода", false, false, false,
         [] { return SourceFailsAfter(4096 + 8192, EIO); }},
        {"the card is pulled mid-copy", [](Scene&, FaultObserver&, ChildLimits&) {}, 1,
         "photo1.jpg: нет такого устройства", false, false, false,
         [] { return SourceFailsAfter(4096 + 8192, ENODEV); }},
        {"the source vanishes mid-copy", [](Scene&, FaultObserver&, ChildLimits&) {}, 1,
         "photo1.jpg: нет такого файла или каталога", false, false, false,
         [] { return SourceFailsAfter(4096 + 8192, ENOENT); }},
        {"a copy reads back differently once: it is made again",
         [](Scene&, FaultObserver&, ChildLimits&) {}, 3, "", false, false, false,
         [] { return ReadBackOfSizeDiffers(65536, 1); }},
        {"a copy reads back differently every time", [](Scene&, FaultObserver&, ChildLimits&) {}, 1,
         "не совпадает с ним и после повторной записи", false, false, false,
         [] { return ReadBackOfSizeDiffers(65536, 100); }},
        {"without verification a copy is not read back",
         [](Scene& scene, FaultObserver&, ChildLimits&) { scene.inputs.verifyCopies = false; }, 3,
         "", false, false, false, [] { return ReadBackOfSizeDiffers(65536, 100); }},
    };

    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle photo is larger than the 4096-byte read step, so faults can strike part-way
        // through it.
        Scene scene({4096, 65536, 4096});
        const test::ScratchHome home(scene.root);
        FaultObserver observer;
        ChildLimits limits;
        // Arranging runs before the snapshots, so entries a case creates count as what was there
        // before the run.
        c.arrange(scene, observer, limits);
        // The unprivileged child must reach the sources and the target through the temporary root,
        // so the root is opened for reading and traversal by others.
        if (limits.unprivileged) {
            // The unprivileged child must reach the sources and the target.
            fs::permissions(scene.root.path(), fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
        }
        const Snapshot sourcesBefore = TakeSnapshot(scene.In());
        const Snapshot elsewhereBefore = TakeSnapshot(scene.Elsewhere());
        const Snapshot targetBefore = TakeSnapshot(TargetDirectory(scene.inputs));

        // The calls factory is invoked anew for each run, so the shared counters in the injected
        // reads start from zero.
        const RunOutcome outcome = RunCopyInChild(
            scene.inputs, observer, limits,
            {.calls = c.calls ? c.calls() : PlacementCalls(), .before = {}, .after = {}});

        ExpectNothingLost(c, scene, outcome, sourcesBefore, elsewhereBefore, targetBefore,
                          home.Trash());
        if (c.targetIsElsewhere) {
            EXPECT_TRUE(fs::is_symlink(scene.Out())) << "the link to the target is gone";
        }
        std::error_code ignored;
        // Owner rights are restored after cases that took them away. Errors are ignored because
        // the target may be a link or may lack the entry.
        fs::permissions(scene.Out(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

struct BackupCase {
    const char* name;
    // Options for the tmpfs mounted at the volume directory, such as its size.
    std::string volumeOptions;  // the tmpfs of the backup, or of both destinations
    bool oneVolume = false;     // the target and the backup on that one tmpfs
    bool readOnly = false;
    // In the child, once the run has copied its first row.
    std::function<void(const Scene&)> afterFirstRow = {};
    int copiedRows = 0;  // rows 0 .. copiedRows - 1 whole in both afterwards
    std::string errorPart;
};

// A backup on a file system of its own that is short of room, fills up or is read-only: the run
// refuses before copying when it can tell, and otherwise stops with the message; every row it
// finished is whole in both destinations, and nothing else is left in either.
TEST(CopyRunFaults, ABackupThatFailsLeavesEveryFinishedRowWholeInBoth) {
    const std::vector<BackupCase> cases = {
        {.name = "the backup fills up part-way",
         .volumeOptions = "mode=0755,size=1m",
         .afterFirstRow =
             [](const Scene& scene) {
                 // After the first row, the volume is filled until a write fails, so the next
                 // backup copy runs out of room.
                 std::ofstream filler(scene.Below("volume", "filler"), std::ios::binary);
                 const std::string block(4096, 'f');
                 while (filler.write(block.data(), block.size())) {
                 }
             },
         .copiedRows = 1,
         .errorPart = "volume/002.jpg: нет места на устройстве"},
        {.name = "a read-only backup",
         .volumeOptions = "mode=0755",
         .readOnly = true,
         .copiedRows = 0,
         .errorPart = "volume/001.jpg: файловая система только для чтения"},
        {.name = "a backup without room is refused before copying",
         .volumeOptions = "mode=0755,size=64k",
         .copiedRows = 0,
         .errorPart = "Недостаточно места для копий в "},
        {.name = "two destinations on one volume need the room twice",
         .volumeOptions = "mode=0755,size=128k",
         .oneVolume = true,
         .copiedRows = 0,
         .errorPart = "(один том): нужно 1 МБ, свободно 0 МБ, не хватает 1 МБ"},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene({4096, 65536, 4096});
        const test::ScratchHome home(scene.root);
        // The volume directory exists outside the child so that the child can mount over it.
        const std::string volume = scene.Below("volume", "");
        fs::create_directories(volume);
        // With one volume, both the target and the backup lie on the same tmpfs, so they compete
        // for its room.
        const std::string target = c.oneVolume ? scene.Below("volume", "out") : scene.Out();
        const std::string backup = c.oneVolume ? scene.Below("volume", "backup") : volume;
        scene.inputs.targetDirectoryText = target;
        scene.inputs.backupDirectoryText = backup;
        const Snapshot sourcesBefore = TakeSnapshot(scene.In());
        FaultObserver observer;
        observer.onProgress = [&c, &scene](int position) {
            if (position == 0 && c.afterFirstRow) {
                c.afterFirstRow(scene);
            }
        };
        const InChild around{
            .calls = {},
            .before =
                [&c, &volume] {
                    // Mounts happen only within the child's private mount namespace. Any failure
                    // text is returned and ends the run.
                    std::string failure = test::EnterPrivateMounts();
                    return failure.empty() ? test::MountTmpfs(volume, c.volumeOptions, c.readOnly)
                                           : failure;
                },
            .after =
                [&target, &backup] {
                    // Snapshots must be taken in the child, since the mount exists only there. The
                    // two snapshots are joined with a separator byte that is split apart again
                    // below.
                    return test::SnapshotText(TakeSnapshot(target)) + '\x1e' +
                           test::SnapshotText(TakeSnapshot(backup));
                },
        };

        const RunOutcome outcome = RunCopyInChild(scene.inputs, observer, {}, around);

        // A child that cannot set up its mounts reports an error with this prefix, and the case is
        // skipped instead of failed.
        if (outcome.error.starts_with("test: skip: ")) {
            GTEST_SKIP() << outcome.error;
        }
        EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
        // For this case the message must also name the backup path together with the shortfall.
        if (c.name == std::string("a backup without room is refused before copying")) {
            EXPECT_NE(outcome.error.find(backup + ": нужно 1 МБ, свободно 0 МБ, не хватает 1 МБ"),
                      std::string::npos)
                << outcome.error;
        }
        // A backup failure leaves the run incomplete, so the start number stays "1".
        EXPECT_EQ(outcome.startNumberText, "1");
        EXPECT_EQ(TakeSnapshot(scene.In()), sourcesBefore);
        const std::size_t split = outcome.seen.find('\x1e');
        ASSERT_NE(split, std::string::npos) << outcome.seen;
        const Snapshot targetAfter = test::SnapshotFromText(outcome.seen.substr(0, split));
        Snapshot backupAfter = test::SnapshotFromText(outcome.seen.substr(split + 1));
        Snapshot expected;
        const LocaleDateSettings locale;
        // The photos total 4096 + 65536 + 4096 = 73728 bytes, more than a 64k volume holds. Twice
        // that, 147456, exceeds the 131072 bytes of a 128k volume, so both space checks refuse
        // before any row is copied.
        for (int row = 0; row < c.copiedRows; ++row) {
            const std::string name = fs::relative(TargetFileName(scene.inputs, row, locale),
                                                  TargetDirectory(scene.inputs))
                                         .string();
            expected[name] = EntryState(scene.Source(row));
        }
        // The filler belongs to the test, not to the run, so it is removed from the backup
        // snapshot before comparing.
        if (c.afterFirstRow) {
            backupAfter.erase("filler");
        }
        // Both destinations must hold exactly the finished rows, whole, with nothing else left in
        // either.
        EXPECT_EQ(targetAfter, expected);
        EXPECT_EQ(backupAfter, expected);
    }
}

}  // namespace
}  // namespace kadrum
