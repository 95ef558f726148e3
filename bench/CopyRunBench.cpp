// The window's copy run, timed as a whole process: the same run controller, worker thread and
// progress window the main window uses (offscreen), over the photos given on the command line,
// into a target directory. The inputs are taken as `kadrum-cli run` takes them, so that the two
// runs copy the same files to the same names.
//
//   QT_QPA_PLATFORM=offscreen kadrum-bench-copy-window --target DIR [--backup DIR]
//                                                       [--no-verify] PHOTO...
//
// Prints one JSON line: the files, the seconds from the run's start to its end, and the error
// (null after a complete run). Exits with 1 when the run did not copy every file.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "app/RunController.h"
#include "cli/JsonText.h"
#include "cli/PhotoListOptions.h"
#include "qtlocale/QtLocaleDateSettings.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kadrum-bench-copy-window --target DIR PHOTO...\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::PhotoListOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--target" && i + 1 < argc) {
            options.target = argv[++i];
        } else if (argument == "--backup" && i + 1 < argc) {
            options.backup = argv[++i];
        } else if (argument == "--no-verify") {
            options.verify = false;
        } else {
            options.paths.push_back(argument);
        }
    }
    if (options.target.empty() || options.paths.empty()) {
        return Usage();
    }
    kadrum::RunInputs inputs = kadrum::CollectRunInputs(options);
    const std::size_t files = inputs.rows.size();

    QWidget mainWindow;
    kadrum::RunController controller(mainWindow, [&inputs] { return std::move(inputs); });
    bool complete = false;
    QObject::connect(&controller, &kadrum::RunController::finished,
                     [&complete](const QString&) { complete = true; });
    QObject::connect(&controller, &kadrum::RunController::RunEnded, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    // A failure shows its message in a modal box, a conflict asks: take the text and answer no.
    std::string error;
    QTimer modalPoll;
    QObject::connect(&modalPoll, &QTimer::timeout, [&error] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
                error = box->text().toStdString();
            } else {
                error = "the target directory already holds some of the names";
            }
            modal->close();
        }
    });
    modalPoll.start(50);

    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(0, &controller, &kadrum::RunController::GoActExecute);
    QApplication::exec();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    if (!complete && error.empty()) {
        error = "the run was stopped";
    }
    std::string errorJson = "null";
    if (!error.empty()) {
        errorJson.clear();
        kadrum::AppendJsonString(errorJson, error);
    }
    std::printf("{\"files\": %zu, \"seconds\": %.6f, \"error\": %s}\n", files, seconds.count(),
                errorJson.c_str());
    return complete ? 0 : 1;
}
