/*
 * Tests of clearing a directory into a Trash. PlanClear checks the target and either throws a
 * Russian message that names the path and the reason, or returns a plan. The plan holds the
 * resolved directory, counts of files and directories, the Trash to use, the mount points kept,
 * and whether an earlier clearing was cut short. ClearDirectory then moves each top entry into
 * that Trash with a .trashinfo file beside it; a callback can stop it, which leaves a mark file.
 * Tests that mount tmpfs or lower the open-file limit run in a child process that reports failures
 * as text; a child that may not mount makes the test skip.
 */
#include "renamer/ClearDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RunFiles.h"
#include "TrashFiles.h"
#include "base/Exception.h"
#include "common/PrivateMounts.h"
#include "common/TempDir.h"
#include "renamer/FileDescriptor.h"

namespace kadrum {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::RunInChild;
using test::ScratchHome;
using test::Snapshot;
using test::TempDir;
using test::Tree;
using test::WriteFile;

// Resolves links, "." and ".." so that results can be compared with the plan's resolved paths;
// std::filesystem throws if the path does not exist.
std::string Canonical(const std::string& path) {
    return fs::canonical(path).string();
}

// Lists only the direct entries of a directory, not the whole tree.
std::set<std::string> Names(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Uses lstat, so a link counts as existing even when its target is missing.
bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// `levels` directories "d" nested below `directory`, made one at a time from the one above, as
// no single path call could; gives the deepest.
std::string MakeDeepTree(const std::string& directory, int levels) {
    // Each level is created with mkdirat and opened with openat relative to the previous
    // descriptor, so only one directory is held open at a time. The loop stops early if an open
    // fails.
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string path = directory;
    for (int level = 0; level < levels && fd.valid(); ++level) {
        ::mkdirat(fd.get(), "d", 0755);
        fd = FileDescriptor(::openat(fd.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        path += "/d";
    }
    return path;
}

// What PlanClear threw; empty when it planned.
std::string Refusal(const std::string& directory, const std::vector<std::string>& sources,
                    const ClearEnvironment& environment) {
    // Returns the message of a kadrum Exception; any other exception propagates out of the test.
    try {
        PlanClear(directory, sources, environment);
        return {};
    } catch (const Exception& failure) {
        return failure.what();
    }
}

// Runs `body` in a child with a mount namespace of its own and a fresh tmpfs at each of
// `mountPoints`; the mounts end with the child. The body reports its failures; "skip: ..." when
// the child may not mount.
test::ChildResult RunWithTmpfs(const std::vector<std::string>& mountPoints,
                               const std::function<std::string()>& body) {
    // The child first enters its own mount namespace, so the tmpfs mounts are invisible to the
    // parent and end with the child. The body runs only after every mount has succeeded; the first
    // failure text becomes the report.
    return RunInChild([&]() -> std::string {
        if (std::string failure = test::EnterPrivateMounts(); !failure.empty()) {
            return failure;
        }
        for (const std::string& mountPoint : mountPoints) {
            if (std::string failure = test::MountTmpfs(mountPoint, "mode=0755"); !failure.empty()) {
                return failure;
            }
        }
        return body();
    });
}

// A report starting with "skip: " skips the test. Otherwise the child must have ended normally and
// reported nothing, since an empty report means every check passed.
#define EXPECT_CHILD_PASSED(result)                                   \
    do {                                                              \
        const test::ChildResult childResult = (result);               \
        if (childResult.report.starts_with("skip: ")) {               \
            GTEST_SKIP() << childResult.report;                       \
        }                                                             \
        ASSERT_TRUE(childResult.Completed()) << childResult.Ending(); \
        EXPECT_EQ(childResult.report, "");                            \
    } while (false)

// Collects the failed checks of a child's body.
struct Checks {
    // Failed checks accumulate one per line, so the child returns them all at once instead of
    // stopping at the first.
    std::string failures;
    void operator()(bool passed, const std::string& what) {
        if (!passed) {
            failures += what + "\n";
        }
    }
};

TEST(ClearRefusal, DirectoriesThatMustStayAreRefusedAndNothingChanges) {
    struct Setup {
        std::string directory;
        std::vector<std::string> sources;
        std::string named;  // the path the message names
    };
    struct Case {
        const char* name;
        std::function<Setup(const TempDir&, ClearEnvironment&)> make;
        const char* reason;
    };
    // The message shared by the root, the home, directories above the home, and links or spellings
    // that resolve to them.
    constexpr char aboveHome[] = "это корневая или домашняя директория или директория над ней";
    constexpr char holdsSources[] = "в ней лежат исходные файлы списка";
    const std::vector<Case> cases = {
        {"empty text",
         [](const TempDir&, ClearEnvironment&) {
             return Setup{"", {}, ""};
         },
         "Целевая директория не указана"},
        {"the root",
         [](const TempDir&, ClearEnvironment&) {
             return Setup{"/", {}, "/"};
         },
         aboveHome},
        {"/home above a home in it",
         [](const TempDir&, ClearEnvironment& environment) {
             // Only the environment's home is moved to a path under /home, so /home is refused
             // because it lies above that home.
             environment.home = "/home/kadrum-test-user";
             return Setup{"/home", {}, "/home"};
         },
         aboveHome},
        {"the home directory",
         [](const TempDir& dir, ClearEnvironment&) {
             // ScratchHome makes dir/home the home, as the environment test further down checks.
             return Setup{dir / "home", {}, dir / "home"};
         },
         aboveHome},
        {"the home's parent",
         [](const TempDir& dir, ClearEnvironment&) {
             return Setup{dir.path(), {}, dir.path()};
         },
         aboveHome},
        {"a link to the home",
         [](const TempDir& dir, ClearEnvironment&) {
             // The message names the link as given, not the directory it resolves to.
             dir.link(dir / "home", "to-home");
             return Setup{dir / "to-home", {}, dir / "to-home"};
         },
         aboveHome},
        {"a link to the home's parent",
         [](const TempDir& dir, ClearEnvironment&) {
             // A link inside the home that points up to its parent is still refused once resolved.
             dir.link(dir.path(), "home/up");
             return Setup{dir / "home/up", {}, dir / "home/up"};
         },
         aboveHome},
        {"the home spelled with . and ..",
         [](const TempDir& dir, ClearEnvironment&) {
             dir.directory("home/sub");
             // Here the message names the normalised home and not the spelling with "." and "..".
             return Setup{dir / "home/sub/../.", {}, dir / "home"};
         },
         aboveHome},
        {"~",
         [](const TempDir& dir, ClearEnvironment&) {
             // "~" and "~/" expand to the environment's home.
             return Setup{"~", {}, dir / "home"};
         },
         aboveHome},
        {"~/",
         [](const TempDir& dir, ClearEnvironment&) {
             return Setup{"~/", {}, dir / "home"};
         },
         aboveHome},
        {"a source inside",
         [](const TempDir& dir, ClearEnvironment&) {
             return Setup{dir / "target", {dir.write("target/IMG_0001.JPG")}, dir / "target"};
         },
         holdsSources},
        {"a source 300 levels deep",
         [](const TempDir& dir, ClearEnvironment&) {
             // The source sits 300 levels down, so the check for sources must reach past deep
             // nesting.
             const std::string deepest = MakeDeepTree(dir.directory("target"), 300);
             WriteFile(deepest + "/IMG_0001.JPG", "photo");
             return Setup{dir / "target", {deepest + "/IMG_0001.JPG"}, dir / "target"};
         },
         holdsSources},
        {"a hard link of a source 300 levels deep",
         [](const TempDir& dir, ClearEnvironment&) {
             const std::string source = dir.write("card/IMG_0001.JPG");
             const std::string deepest = MakeDeepTree(dir.directory("target"), 300);
             // The source path itself lies outside the target; only its hard link is inside, and
             // that is enough to refuse.
             fs::create_hard_link(source, deepest + "/copy.jpg");
             return Setup{dir / "target", {source}, dir / "target"};
         },
         holdsSources},
        {"a hard link of a source inside",
         [](const TempDir& dir, ClearEnvironment&) {
             const std::string source = dir.write("card/IMG_0001.JPG");
             fs::create_directories(dir / "target/sub");
             fs::create_hard_link(source, dir / "target/sub/001.jpg");
             return Setup{dir / "target", {source}, dir / "target"};
         },
         holdsSources},
        {"a source reached through a link into the directory",
         [](const TempDir& dir, ClearEnvironment&) {
             dir.write("target/sub/IMG_0001.JPG");
             // card is a link to target/sub, so the source path resolves to a file inside the
             // target.
             dir.link(dir / "target/sub", "card");
             return Setup{dir / "target", {dir / "card/IMG_0001.JPG"}, dir / "target"};
         },
         holdsSources},
        {"a source that is a link to a file inside",
         [](const TempDir& dir, ClearEnvironment&) {
             dir.write("target/IMG_0001.JPG");
             // The source is a link whose target is a file inside the directory to clear.
             dir.link(dir / "target/IMG_0001.JPG", "card/IMG_0001.JPG");
             return Setup{dir / "target", {dir / "card/IMG_0001.JPG"}, dir / "target"};
         },
         holdsSources},
        {"a directory named by a link, holding a source",
         [](const TempDir& dir, ClearEnvironment&) {
             const std::string source = dir.write("real/IMG_0001.JPG");
             // The target is a link to real, which holds the source, so the check follows the
             // link.
             dir.link(dir / "real", "target");
             return Setup{dir / "target", {source}, dir / "target"};
         },
         holdsSources},
        {"a file",
         [](const TempDir& dir, ClearEnvironment&) {
             return Setup{dir.write("target"), {}, dir / "target"};
         },
         "это не директория"},
        {"a data home where no Trash can be made",
         [](const TempDir& dir, ClearEnvironment& environment) {
             dir.write("target/001.jpg");
             // The data home is a regular file, so no Trash can be made under it.
             environment.dataHome = dir.write("data-file");
             return Setup{dir / "target", {}, dir / "target"};
         },
         "на этом томе нет корзины"},
        {"the Trash's files",
         [](const TempDir& dir, ClearEnvironment&) {
             // The home Trash's files directory is itself refused.
             return Setup{dir.directory("home/.local/share/Trash/files"),
                          {},
                          dir / "home/.local/share/Trash/files"};
         },
         "это корзина или директория в ней"},
    };
    // Each case gets a fresh temporary tree and home, so one case's links and files cannot affect
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const ScratchHome home(dir);
        ClearEnvironment environment = EnvironmentOf(home);
        const Setup setup = c.make(dir, environment);
        // The whole tree is recorded before planning so that any change a refusal makes, such as a
        // Trash directory being created, is caught.
        const std::set<std::string> before = Tree(dir.path());

        const std::string refusal = Refusal(setup.directory, setup.sources, environment);

        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(setup.named), std::string::npos) << refusal;
        EXPECT_EQ(Tree(dir.path()), before);
    }
}

TEST(ClearDirectory, EmptiesIntoTheHomeTrashAndTheInfoFilesRestoreIt) {
    const TempDir dir;
    const ScratchHome home(dir);
    std::string bytes;
    // The content holds every byte value, to show a file comes back byte for byte.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    dir.write("target/photo 1.jpg", bytes);
    dir.write("target/.hidden", "hidden");
    dir.write("target/sub/inner.txt", "inner");
    dir.write("target/sub/deeper/x.raw", "raw");
    dir.write("target/фото%#.jpg", "unicode");
    dir.directory("target/empty");
    // A relative link, which must still resolve to its neighbour after moving and restoring.
    dir.link("photo 1.jpg", "target/link");
    ::mkfifo((dir / "target/pipe").c_str(), 0600);
    const std::string target = Canonical(dir / "target");
    const auto original = Snapshot(target);
    // The source lies outside the target, so planning accepts it.
    const std::string source = dir.write("card/IMG_0001.JPG");

    const ClearPlan plan = PlanClear(dir / "target", {source}, EnvironmentOf(home));

    EXPECT_EQ(plan.directory, dir / "target");
    EXPECT_EQ(plan.resolvedDirectory, target);
    // Seven non-directories: photo 1.jpg, .hidden, inner.txt, x.raw, фото%#.jpg, the link and the
    // pipe; a link and a pipe count as files.
    EXPECT_EQ(plan.count, (ClearCount{7, 3}));  // sub, sub/deeper, empty
    EXPECT_TRUE(plan.kept.empty());
    // The home Trash has no volume top, so trashTopDirectory is empty.
    EXPECT_EQ(plan.trashDirectory, home.Trash());
    EXPECT_EQ(plan.trashTopDirectory, "");
    EXPECT_FALSE(plan.cutShort);
    // After planning, the Trash and its files and info directories exist with mode 0700.
    for (const char* part : {"", "/files", "/info"}) {
        struct stat status {};
        ASSERT_EQ(::stat((plan.trashDirectory + part).c_str(), &status), 0) << part;
        EXPECT_EQ(status.st_mode & 0777, 0700u) << part;
    }

    // The two readings bracket the clearing, so the DeletionDate it writes must fall between them.
    const std::time_t before = std::time(nullptr);
    EXPECT_TRUE(ClearDirectory(plan));
    const std::time_t after = std::time(nullptr);

    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(ClearingWasCutShort(target));
    // Only the top entries are moved; sub goes with everything beneath it.
    EXPECT_EQ(Names(plan.trashDirectory + "/files"),
              (std::set<std::string>{"photo 1.jpg", ".hidden", "sub", "фото%#.jpg", "empty", "link",
                                     "pipe"}));
    const std::string info = ReadFile(plan.trashDirectory + "/info/photo 1.jpg.trashinfo");
    // Path is absolute, and the space is percent-encoded as %20.
    EXPECT_TRUE(info.starts_with("[Trash Info]\nPath=" + target + "/photo%201.jpg\nDeletionDate="))
        << info;
    const std::string date = test::InfoValue(info, "DeletionDate");
    // DeletionDate is local time to the second, with no zone.
    ASSERT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)"))) << date;
    std::tm local{};
    ::strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S", &local);
    // A value of -1 lets mktime decide whether daylight saving applies to that local time.
    local.tm_isdst = -1;
    const std::time_t deleted = std::mktime(&local);
    // One second of slack on each side, since the date is truncated to whole seconds.
    EXPECT_GE(deleted, before - 1);
    EXPECT_LE(deleted, after + 1);
    // Non-ASCII UTF-8 bytes are percent-encoded, as are % and # themselves.
    EXPECT_EQ(test::InfoValue(ReadFile(plan.trashDirectory + "/info/фото%#.jpg.trashinfo"), "Path"),
              target + "/%D1%84%D0%BE%D1%82%D0%BE%25%23.jpg");

    // The seven moved entries are restored using their info files alone, and the tree matches the
    // snapshot taken before.
    EXPECT_EQ(test::RestoreFromTrash(plan.trashDirectory), 7);
    EXPECT_EQ(Snapshot(target), original);
    EXPECT_TRUE(fs::is_empty(plan.trashDirectory + "/files"));
}

TEST(ClearDirectory, NameClashesInTheTrashTakeTheNextNumber) {
    const TempDir dir;
    const ScratchHome home(dir);
    const std::string trash = home.Trash();
    // Taken: a trashed photo.jpg, an info file whose entry is gone, an entry without info.
    dir.write("home/.local/share/Trash/files/photo.jpg", "older");
    // A name counts as taken if either the entry or its info file exists: photo.jpg, .2 (info
    // only) and .3 (entry only) are all unavailable.
    dir.write("home/.local/share/Trash/info/photo.jpg.trashinfo", "[Trash Info]\n");
    dir.write("home/.local/share/Trash/info/photo.jpg.2.trashinfo", "[Trash Info]\n");
    dir.write("home/.local/share/Trash/files/photo.jpg.3", "stray");
    const std::string target = Canonical(dir.directory("target"));

    // Two clearings of a fresh photo.jpg take the first free numbers in turn, .4 and then .5.
    for (const char* content : {"first", "second"}) {
        SCOPED_TRACE(content);
        dir.write("target/photo.jpg", content);
        EXPECT_TRUE(ClearDirectory(PlanClear(target, {}, EnvironmentOf(home))));
    }

    EXPECT_EQ(ReadFile(trash + "/files/photo.jpg"), "older");
    EXPECT_EQ(ReadFile(trash + "/files/photo.jpg.3"), "stray");
    // Nothing is written into the half-taken .2 and .3 slots.
    EXPECT_FALSE(Exists(trash + "/files/photo.jpg.2"));
    EXPECT_FALSE(Exists(trash + "/info/photo.jpg.3.trashinfo"));
    EXPECT_EQ(ReadFile(trash + "/files/photo.jpg.4"), "first");
    EXPECT_EQ(ReadFile(trash + "/files/photo.jpg.5"), "second");
    for (const char* info : {"photo.jpg.4.trashinfo", "photo.jpg.5.trashinfo"}) {
        // Both info files record the original path, not the numbered name.
        EXPECT_EQ(test::InfoValue(ReadFile(trash + "/info/" + info), "Path"), target + "/photo.jpg")
            << info;
    }
}

TEST(ClearDirectory, ALinkAsTheTargetStaysAndWhereItLeadsIsEmptied) {
    const TempDir dir;
    const ScratchHome home(dir);
    dir.write("real/001.jpg", "photo");
    dir.write("real/sub/002.jpg", "photo");
    dir.link(dir / "real", "target");
    const std::string real = Canonical(dir / "real");

    const ClearPlan plan = PlanClear(dir / "target", {}, EnvironmentOf(home));
    // The plan keeps the path as given but clears the directory it resolves to.
    EXPECT_EQ(plan.directory, dir / "target");
    EXPECT_EQ(plan.resolvedDirectory, real);
    EXPECT_EQ(plan.count, (ClearCount{2, 1}));
    EXPECT_TRUE(ClearDirectory(plan));

    // The link stays and still points to real.
    EXPECT_TRUE(fs::is_symlink(dir / "target"));
    EXPECT_EQ(fs::read_symlink(dir / "target"), dir / "real");
    EXPECT_TRUE(fs::is_empty(real));
    EXPECT_EQ(Names(plan.trashDirectory + "/files"), (std::set<std::string>{"001.jpg", "sub"}));
    // The info Path uses the resolved directory, not the link.
    EXPECT_EQ(test::InfoValue(ReadFile(plan.trashDirectory + "/info/001.jpg.trashinfo"), "Path"),
              real + "/001.jpg");
}

TEST(ClearDirectory, TheHomeTrashInsideTheTargetStaysWithTheWayToIt) {
    const TempDir dir;
    const ScratchHome home(dir);
    dir.write("home/.local/share/notes.txt", "notes");
    dir.write("home/.local/bin/tool", "tool");
    const std::string target = Canonical(dir / "home/.local");

    const ClearPlan plan = PlanClear(target, {}, EnvironmentOf(home));
    EXPECT_EQ(plan.trashDirectory, home.Trash());
    // Only notes.txt, tool and bin are counted; share is the way to the Trash and stays along with
    // it.
    EXPECT_EQ(plan.count, (ClearCount{2, 1}));  // share leads to the Trash: it stays
    EXPECT_TRUE(plan.kept.empty());
    EXPECT_TRUE(ClearDirectory(plan));

    EXPECT_EQ(Names(target), (std::set<std::string>{"share"}));
    EXPECT_EQ(Names(target + "/share"), (std::set<std::string>{"Trash"}));
    // notes.txt goes although it sits beside the Trash; only the path to the Trash is kept.
    EXPECT_EQ(Names(plan.trashDirectory + "/files"), (std::set<std::string>{"notes.txt", "bin"}));
}

TEST(ClearDirectory, AStopLeavesTheRestAndTheMarkUntilAClearingFinishes) {
    const TempDir dir;
    const ScratchHome home(dir);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        dir.write(std::string("target/") + name, name);
    }
    const std::string target = Canonical(dir / "target");
    const ClearPlan plan = PlanClear(target, {}, EnvironmentOf(home));
    int polls = 0;

    // The first poll returns false and the second true, so exactly a.jpg is moved before the stop
    // and ClearDirectory reports false.
    EXPECT_FALSE(ClearDirectory(plan, [&polls] { return ++polls > 1; }));

    EXPECT_EQ(Names(plan.trashDirectory + "/files"), (std::set<std::string>{"a.jpg"}));
    // The stop leaves the mark .kadrum-clearing in the target alongside the entries not yet moved.
    EXPECT_EQ(Names(target), (std::set<std::string>{".kadrum-clearing", "b.jpg", "c.jpg"}));
    EXPECT_TRUE(ClearingWasCutShort(target));
    // A trailing slash names the same directory.
    EXPECT_TRUE(ClearingWasCutShort(dir / "target/"));

    // The mark is neither counted nor moved by the next clearing, which removes it at its end.
    const ClearPlan again = PlanClear(target, {}, EnvironmentOf(home));
    EXPECT_TRUE(again.cutShort);
    // The two remaining photos count, but the mark does not.
    EXPECT_EQ(again.count, (ClearCount{2, 0}));
    // A clearing that runs to its end removes the mark, leaving the target empty.
    EXPECT_TRUE(ClearDirectory(again, [] { return false; }));
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(ClearingWasCutShort(target));
    EXPECT_EQ(Names(plan.trashDirectory + "/files"),
              (std::set<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
}

TEST(ClearEnvironment, ComesFromHomeAndTheDataHome) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        std::string expected;
    };
    const TempDir dir;
    const ScratchHome home(dir);
    const std::vector<Case> cases = {
        {"/data/home", "/data/home"},
        {nullptr, dir / "home/.local/share"},
        {"", dir / "home/.local/share"},
        {"relative/data", dir / "home/.local/share"},
    };
    for (const Case& c : cases) {
        // Each case sets or unsets XDG_DATA_HOME and reads the environment again.
        SCOPED_TRACE(c.dataHome == nullptr ? "unset" : c.dataHome);
        if (c.dataHome == nullptr) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        }
        const ClearEnvironment environment = ClearEnvironment::FromProcess();
        // An absolute XDG_DATA_HOME is used as it is; unset, empty or relative values fall back to
        // home/.local/share.
        EXPECT_EQ(environment.home, dir / "home");
        EXPECT_EQ(environment.dataHome, c.expected);
        EXPECT_EQ(environment.uid, ::getuid());
    }
}

TEST(ClearDirectory, TheMarkHasAFixedHiddenName) {
    // Only this exact name is the mark: no prefix, suffix or missing dot matches.
    EXPECT_TRUE(IsClearingMarkName(".kadrum-clearing"));
    for (const char* name : {"IMG_0001.JPG", ".kadrum-clearing.jpg", "kadrum-clearing", ""}) {
        EXPECT_FALSE(IsClearingMarkName(name)) << name;
    }
}

TEST(ClearDirectory, ATreeDeeperThanTheOpenFileLimitIsCountedAndCleared) {
    const TempDir dir;
    const ScratchHome home(dir);
    const std::string target = Canonical(dir.directory("target"));
    WriteFile(MakeDeepTree(target, 300) + "/bottom.jpg", "photo");
    const ClearEnvironment environment = EnvironmentOf(home);

    // Fewer descriptors than levels: a walk holding one per level would fail.
    const test::ChildResult result = RunInChild([&]() -> std::string {
        // The limit is lowered in the child only, so the parent keeps its descriptors for the
        // checks after it.
        const rlimit limit{32, 32};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return "no limit on open files";
        }
        const ClearPlan plan = PlanClear(target, {}, environment);
        // One file at the bottom and 300 directories "d" must all be counted under a 32-descriptor
        // limit.
        if (plan.count != ClearCount{1, 300}) {
            return "counted " + std::to_string(plan.count.files) + " files and " +
                   std::to_string(plan.count.directories) + " directories";
        }
        return ClearDirectory(plan) ? "" : "stopped";
    });

    ASSERT_TRUE(result.Completed()) << result.Ending();
    EXPECT_EQ(result.report, "");
    EXPECT_TRUE(fs::is_empty(target));
    // The tree goes as the single top entry d.
    EXPECT_EQ(Names(home.Trash() + "/files"), (std::set<std::string>{"d"}));
}

TEST(ClearDirectoryMount, AVolumeTopGoesIntoItsOwnTrashWhichStays) {
    const TempDir dir;
    const ScratchHome home(dir);
    const std::string target = Canonical(dir.directory("target"));
    const ClearEnvironment environment = EnvironmentOf(home);

    EXPECT_CHILD_PASSED(RunWithTmpfs({target}, [&] {
        Checks check;
        // A volume's own Trash is .Trash-<uid> at its top.
        const std::string own = target + "/.Trash-" + std::to_string(environment.uid);
        WriteFile(target + "/photo.jpg", "photo");
        WriteFile(target + "/sub/a.txt", "a");
        // A .Trash without the sticky bit is passed over in favour of .Trash-<uid>.
        fs::create_directory(target + "/.Trash");  // no sticky bit: not a Trash to use
        const ClearPlan plan = PlanClear(target, {}, environment);
        check(plan.trashDirectory == own, "trash " + plan.trashDirectory);
        check(plan.trashTopDirectory == target, "top " + plan.trashTopDirectory);
        // photo.jpg and a.txt are the files and sub the directory; the Trash directories are not
        // counted.
        check(plan.count == ClearCount{2, 1}, "count");
        check(ClearDirectory(plan), "stopped");

        struct stat mounted {};
        struct stat parent {};
        ::stat(target.c_str(), &mounted);
        ::stat(dir.path().c_str(), &parent);
        // The mount point itself stays mounted, since its device still differs from the parent's.
        check(mounted.st_dev != parent.st_dev, "the mount point went");
        // Only the ignored .Trash and the volume's own Trash remain in the target.
        check(Names(target) == std::set<std::string>{".Trash", fs::path(own).filename()},
              "left in the target");
        check(Names(own + "/files") == std::set<std::string>{"photo.jpg", "sub"}, "in the trash");
        // In a volume's Trash the Path is relative to the volume top.
        check(test::InfoValue(ReadFile(own + "/info/photo.jpg.trashinfo"), "Path") == "photo.jpg",
              "relative path");
        // The restore resolves those relative paths against the target as the top.
        check(test::RestoreFromTrash(own, target) == 2 && ReadFile(target + "/sub/a.txt") == "a",
              "restore");
        return check.failures;
    }));
}

TEST(ClearDirectoryMount, AMountInsideStaysWithTheWayToItAndItsSiblingsGo) {
    const TempDir dir;
    const ScratchHome home(dir);
    const std::string target = Canonical(dir.directory("target"));
    const std::string mountPoint = dir.directory("target/sub/my mount");  // \040 in the table
    const ClearEnvironment environment = EnvironmentOf(home);

    EXPECT_CHILD_PASSED(RunWithTmpfs({mountPoint}, [&] {
        Checks check;
        WriteFile(mountPoint + "/keep.jpg", "kept");
        WriteFile(target + "/top.jpg", "top");
        WriteFile(target + "/sub/other.jpg", "other");
        WriteFile(target + "/sub/dir2/x.jpg", "x");
        const ClearPlan plan = PlanClear(target, {}, environment);
        // The mount point is kept and listed in the plan, and nothing inside it is counted.
        check(plan.kept == std::vector<std::string>{mountPoint}, "kept");
        // top.jpg, other.jpg and x.jpg are counted as files and dir2 as a directory; sub is the
        // way to the mount and is not counted.
        check(plan.count == ClearCount{3, 1}, "count");
        check(plan.trashDirectory == home.Trash(), "trash " + plan.trashDirectory);
        check(ClearDirectory(plan), "stopped");

        // sub stays because it leads to the mount; its other entries go.
        check(Names(target) == std::set<std::string>{"sub"}, "left in the target");
        check(Names(target + "/sub") == std::set<std::string>{"my mount"}, "left in sub");
        check(ReadFile(mountPoint + "/keep.jpg") == "kept", "the mount's content");
        check(Names(plan.trashDirectory + "/files") ==
                  std::set<std::string>{"top.jpg", "other.jpg", "dir2"},
              "in the trash");
        // With the home Trash the Path is absolute and includes sub.
        check(test::InfoValue(ReadFile(plan.trashDirectory + "/info/other.jpg.trashinfo"),
                              "Path") == target + "/sub/other.jpg",
              "path of other.jpg");
        return check.failures;
    }));
}

TEST(ClearDirectoryMount, AVolumeWithoutRoomForATrashIsRefused) {
    const TempDir dir;
    const ScratchHome home(dir);
    const std::string target = Canonical(dir.directory("target"));
    const ClearEnvironment environment = EnvironmentOf(home);

    EXPECT_CHILD_PASSED(RunWithTmpfs({target}, [&] {
        Checks check;
        WriteFile(target + "/photo.jpg", "photo");
        // Remounting the fresh tmpfs read-only leaves no room to create a Trash on that volume.
        if (::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return std::string("no read-only remount: ") + std::strerror(errno);
        }
        const std::string refusal = Refusal(target, {}, environment);
        // The refusal names the target and the missing Trash.
        check(refusal.find("Нельзя очищать " + target + ": на этом томе нет корзины") !=
                  std::string::npos,
              "refusal: " + refusal);
        // The refusal leaves the photo where it was.
        check(Names(target) == std::set<std::string>{"photo.jpg"}, "the target changed");
        return check.failures;
    }));
}

}  // namespace
}  // namespace kadrum
