// Adding a directory of photos in the window, against `kadrum-cli exif` reading the same files.
//
//   kadrum-bench-window-add DIRECTORY [--runs N] [--cli PATH]
//
// Each run empties the list, then runs the window's add-directory command on DIRECTORY (its
// folder chooser answered with DIRECTORY): the collector's parallel reads on a worker thread,
// the hand-over of the records, the rows made and appended through the list's model with the
// list view attached and shown. "rows" is the time from the command to its return, when the
// rows are in the model; "idle" goes on until the window has served the events the add left
// (the view's layout and paint). With --cli, each run also times `kadrum-cli exif` on the same
// files (their names as arguments, run in DIRECTORY, output discarded: what
// `xargs kadrum-cli exif` does), interleaved with the adds so that both see the same load.
//
// Prints one JSON object: medians, minima and maxima in milliseconds, and the ratios of the
// medians (add over cli).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
    std::string directory;
    int runs = 7;
    std::string cli;
};

Options ParseOptions(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::stoi(argv[++i]));
        } else if (arg == "--cli" && i + 1 < argc) {
            options.cli = argv[++i];
        } else if (options.directory.empty() && !arg.starts_with("--")) {
            options.directory = arg;
        } else {
            throw std::invalid_argument("unknown argument: " + arg);
        }
    }
    if (options.directory.empty()) {
        throw std::invalid_argument(
            "usage: kadrum-bench-window-add DIRECTORY [--runs N] [--cli PATH]");
    }
    return options;
}

// The names of the directory's regular files, sorted: the files `kadrum-cli exif` is given.
std::vector<std::string> FileNames(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `cli exif NAMES...` in `directory` with its output discarded; gives its wall time.
double TimeCli(const std::string& cli, const std::string& directory,
               const std::vector<std::string>& names) {
    std::vector<std::string> args = {cli, "exif"};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, cli.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + cli);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double elapsed = MillisecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(cli + " exif failed");
    }
    return elapsed;
}

// Serves every event pending now, and those they post, until the window would wait.
void RunUntilIdle() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void PrintSpread(const char* name, const Spread& spread) {
    std::printf("\"%s_ms\": {\"median\": %.2f, \"min\": %.2f, \"max\": %.2f}, ", name,
                spread.median, spread.min, spread.max);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    // The window reads and writes its settings in a scratch place, not the user's.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    kadrum::ReloadSystemLocaleDateSettings();

    const std::string directory = std::filesystem::absolute(options.directory).string();
    const std::vector<std::string> names = FileNames(directory);

    kadrum::TMainFrm mainFrm;
    mainFrm.PickFolder = [&](const QString&, const QString&) {
        return QString::fromStdString(directory);
    };
    mainFrm.show();
    RunUntilIdle();

    std::vector<double> rowsTimes;
    std::vector<double> idleTimes;
    std::vector<double> cliTimes;
    int rows = 0;
    // One unmeasured round first, so that every measured one starts with the files cached.
    for (int run = -1; run < options.runs; ++run) {
        mainFrm.RunAction(mainFrm.ClearAct);
        RunUntilIdle();
        const Clock::time_point start = Clock::now();
        mainFrm.RunAction(mainFrm.AddDirectoryAct);
        const double toRows = MillisecondsSince(start);
        RunUntilIdle();
        const double toIdle = MillisecondsSince(start);
        rows = mainFrm.Model().rowCount();
        const double cli = options.cli.empty() ? 0 : TimeCli(options.cli, directory, names);
        if (run >= 0) {
            rowsTimes.push_back(toRows);
            idleTimes.push_back(toIdle);
            cliTimes.push_back(cli);
        }
    }
    if (rows != static_cast<int>(names.size())) {
        std::fprintf(stderr, "error: %d rows for %zu files\n", rows, names.size());
        return 1;
    }

    const Spread rowsSpread = SpreadOf(rowsTimes);
    const Spread idleSpread = SpreadOf(idleTimes);
    std::printf("{\"files\": %zu, \"rows\": %d, \"runs\": %d, ", names.size(), rows, options.runs);
    PrintSpread("add_to_rows", rowsSpread);
    PrintSpread("add_to_idle", idleSpread);
    if (!options.cli.empty()) {
        const Spread cliSpread = SpreadOf(cliTimes);
        PrintSpread("cli_exif", cliSpread);
        std::printf("\"ratio_rows\": %.3f, \"ratio_idle\": %.3f, ",
                    rowsSpread.median / cliSpread.median, idleSpread.median / cliSpread.median);
    }
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    std::printf("\"load\": %.2f}\n", load);
    return 0;
}
