// Many small files, runs stopped at random moments from another thread, then a run to the end:
// every target a complete copy, the numbering without gap or duplicate.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "RunFaults.h"
#include "RunFiles.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"
#include "renamer/CopyRun.h"
#include "renamer/TargetNames.h"

namespace kadrum {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::FaultObserver;
using test::Outcome;
using test::ReadFile;
using test::RunOutcome;
using test::TempDir;
using test::WriteFile;

// KADRUM_SOAK_FILES scales the run down where a build is too slow for 20 000 files.
int SoakFileCount() {
    const char* text = std::getenv("KADRUM_SOAK_FILES");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 20000;
}

std::string Content(int photo) {
    return "photo " + std::to_string(photo) + std::string(static_cast<std::size_t>(photo % 7), '.');
}

// Runs once; a stop request arrives from another thread after `delay` unless the run has
// ended before.
RunOutcome RunWithStopAfter(const RunInputs& inputs, Clock::duration delay) {
    FaultObserver observer;
    observer.answer = true;  // a stopped run leaves copies: the next one clears them
    TCopyRun run(inputs, std::make_shared<const LocaleDateSettings>(), observer);
    std::mutex mutex;
    std::condition_variable_any wake;
    std::jthread stopper([&](std::stop_token ended) {
        std::unique_lock lock(mutex);
        if (!wake.wait_for(lock, ended, delay, [] { return false; }) && !ended.stop_requested()) {
            run.RequestStop();
        }
    });
    run.Execute();
    stopper.request_stop();
    stopper.join();
    return Outcome(inputs, run.ErrorMessage(), run.StopRequested());
}

// The copies in the target: a run, stopped or not, leaves rows 0 .. k - 1 complete and nothing
// else. Gives k. A clearing that a stop cut short (its mark is there) leaves part of the earlier
// copies behind: each of them whole, under its own name, and nothing else.
int CheckCopiesArePrefix(const RunInputs& inputs) {
    const LocaleDateSettings locale;
    const std::string target = TargetDirectory(inputs);
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(target, error)) {
        // A stop during a clearing leaves its mark, which the next run reads.
        if (!IsClearingMarkName(entry.path().filename().string())) {
            names.insert(entry.path().filename().string());
        }
    }
    int copies = 0;
    while (copies < static_cast<int>(inputs.rows.size()) &&
           names.contains(fs::path(TargetFileName(inputs, copies, locale)).filename().string())) {
        ++copies;
    }
    if (!ClearingWasCutShort(target)) {
        EXPECT_EQ(names.size(), static_cast<std::size_t>(copies)) << "a gap or a stray file";
    }
    std::size_t whole = 0;
    for (int row = 0; row < static_cast<int>(inputs.rows.size()); ++row) {
        const std::string copy = TargetFileName(inputs, row, locale);
        if (!names.contains(fs::path(copy).filename().string())) {
            continue;
        }
        if (ReadFile(copy) != Content(row)) {
            ADD_FAILURE() << copy << " is not a complete copy";
            break;
        }
        ++whole;
    }
    EXPECT_EQ(whole, names.size()) << "a stray file";
    return copies;
}

TEST(CopyRunSoak, StopsAtRandomMomentsLoseNothing) {
    const int count = SoakFileCount();
    TempDir dir;
    // Each clearing fills a Trash: a scratch one.
    const test::ScratchHome home(dir);
    RunInputs inputs;
    inputs.startNumberText = "1";
    inputs.targetDirectoryText = dir / "out";
    for (int photo = 0; photo < count; ++photo) {
        const std::string path = dir / ("in/" + std::to_string(photo) + ".jpg");
        WriteFile(path, Content(photo));
        inputs.rows.push_back(TFileInfo{.FileName = path, .FileTime = 38718.5});
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Stops land anywhere in a run: in the check, the clearing or the copying.
    Clock::duration longest = std::chrono::milliseconds(200);
    bool complete = false;
    for (int round = 0; round < 5 && !complete; ++round) {
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count())(random));
        const Clock::time_point start = Clock::now();
        const RunOutcome outcome = RunWithStopAfter(inputs, delay);
        longest = std::max(longest, (Clock::now() - start) * 3 / 2);

        ASSERT_EQ(outcome.error, "");
        complete = !outcome.stopped;
        const int copies = CheckCopiesArePrefix(inputs);
        if (complete) {
            EXPECT_EQ(copies, count);
        }
        // The start number moves only after a complete run.
        EXPECT_EQ(outcome.startNumberText, complete ? std::to_string(count + 1) : "1");
    }
    if (!complete) {
        const RunOutcome last = RunWithStopAfter(inputs, std::chrono::hours(1));
        ASSERT_EQ(last.error, "");
        ASSERT_FALSE(last.stopped);
        EXPECT_EQ(last.startNumberText, std::to_string(count + 1));
    }

    EXPECT_EQ(CheckCopiesArePrefix(inputs), count);
    for (int photo = 0; photo < count; ++photo) {
        if (ReadFile(inputs.rows[static_cast<std::size_t>(photo)].FileName) != Content(photo)) {
            ADD_FAILURE() << "source " << photo << " changed";
            break;
        }
    }
}

}  // namespace
}  // namespace kadrum
