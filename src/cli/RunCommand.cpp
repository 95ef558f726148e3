#include "cli/RunCommand.h"

#include <unistd.h>

#include <exception>
#include <string>
#include <utility>

#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/InterruptWatch.h"
#include "cli/RunProgress.h"
#include "datetime/Exception.h"
#include "datetime/LocaleDateSettings.h"
#include "photolist/DirectoryScan.h"
#include "renamer/CopyRun.h"
#include "renamer/TargetNames.h"

namespace kadrum {

int RunCopyCommand(const PhotoListOptions& options, bool clear, std::FILE* out, std::FILE* err) {
    InterruptWatch interrupt;

    RunInputs inputs;
    UnreadablePrinter unreadable(err);
    try {
        inputs = CollectRunInputs(
            options, [&interrupt] { return interrupt.Interrupted(); }, unreadable.Function());
    } catch (const AddCancelled&) {
        return exitInterrupted;
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", WithFullStop(CoreTextForCli(failure.what())).c_str());
        return exitFailure;
    }

    RunProgress progress(::isatty(::fileno(err)) ? err : nullptr, clear);
    TCopyRun run(std::move(inputs), CurrentLocaleDateSettings(), progress);
    interrupt.OnInterrupt([&run] { run.RequestStop(); });
    if (interrupt.Interrupted()) {
        run.RequestStop();
    }
    run.Execute();
    interrupt.OnInterrupt({});
    progress.Finish();

    if (!run.ErrorMessage().empty()) {
        std::fprintf(err, "%s\n", CoreTextForCli(run.ErrorMessage()).c_str());
        return exitFailure;
    }
    if (progress.ClearRefused()) {
        std::fprintf(
            err, "%s\n%s\n",
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                      "В целевой директории уже есть файлы с заданными именами."))
                .c_str(),
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                      "Ничего не скопировано; --clear очищает целевую директорию "
                                      "перед копированием."))
                .c_str());
        return exitFailure;
    }
    if (run.StopRequested()) {
        return exitInterrupted;
    }
    try {
        std::fprintf(out, "%s\n", NextStartNumberText(run.Inputs()).c_str());
    } catch (const std::exception&) {
        // A run over no rows reads no start number; there is no next one to tell.
    }
    std::fflush(out);
    return unreadable.Any() ? exitIncomplete : exitSuccess;
}

}  // namespace kadrum
