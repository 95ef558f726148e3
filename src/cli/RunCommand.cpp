/*
 * Implements the run command around one TCopyRun. The list is collected with Ctrl+C able to cancel
 * it, and a RunProgress observer draws on err when err is a terminal and writes JSON lines to out
 * when asked. Interrupt handlers are attached only while Execute runs. Afterwards the outcomes are
 * checked in a fixed order (failure, missing confirmation, refused clearing, stop), each with its
 * own message and exit code. Only a complete run prints the next start number or the final JSON
 * object.
 */
#include "cli/RunCommand.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Exception.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/InterruptWatch.h"
#include "cli/JsonText.h"
#include "cli/RunProgress.h"
#include "datetime/LocaleDateSettings.h"
#include "photolist/DirectoryScan.h"
#include "renamer/CopyRun.h"

namespace kadrum {

namespace {

// The end of a complete run as one JSON object (RunCopyCommand).
std::string ResultJson(const TCopyRun& run) {
    // The next start number is text, so it goes out as a quoted JSON string, or as null when the
    // run gives none.
    std::string text = "{\"next_start_number\":";
    if (const std::optional<std::string>& next = run.NextStartNumber()) {
        AppendJsonString(text, *next);
    } else {
        text += "null";
    }
    text += ",\"destinations\":[";
    const bool verified = run.Inputs().verifyCopies;
    const std::vector<DestinationCopies>& destinations = run.VerifiedCopies();
    for (std::size_t index = 0; index < destinations.size(); ++index) {
        text += index == 0 ? "{\"directory\":" : ",{\"directory\":";
        AppendJsonString(text, destinations[index].directory);
        // With verification off, every directory's file count is CopiesInPlace rather than the
        // size of its own list of verified copies.
        text += ",\"files\":" +
                std::to_string(verified ? destinations[index].copies.size()
                                        : static_cast<std::size_t>(run.CopiesInPlace())) +
                ",\"verified\":" + (verified ? "true" : "false") + "}";
    }
    return text + "]}\n";
}

}  // namespace

int RunCopyCommand(const PhotoListOptions& options, bool clear, bool confirmed, bool json,
                   std::FILE* out, std::FILE* err) {
    InterruptWatch interrupt;

    RunInputs inputs;
    UnreadablePrinter unreadable(err);
    try {
        // The stop test lets a Ctrl+C during scanning end the command with exitInterrupted before
        // anything is copied.
        inputs = CollectRunInputs(
            options, [&interrupt] { return interrupt.Interrupted(); }, unreadable.Function());
    } catch (const AddCancelled&) {
        return exitInterrupted;
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", WithFullStop(FailureForCli(failure)).c_str());
        return exitFailure;
    }

    const ClearAnswer answer{.clearAllowed = clear,
                             .confirmed = confirmed,
                             .questionInput = ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1};
    const bool terminal = ::isatty(::fileno(err)) != 0;
    // The bar goes to err only when err is a terminal, and JSON lines go to out only with --json.
    RunProgress progress(terminal ? err : nullptr, answer, json ? out : nullptr);
    TCopyRun run(std::move(inputs), CurrentLocaleDateSettings(), progress);
    progress.SetStopTest([&run] { return run.StopRequested(); });
    // A first Ctrl+C only asks the run to stop, as cancelling does; the run itself decides where
    // it stops.
    interrupt.OnInterrupt([&run] { run.RequestStop(); });
    interrupt.OnRepeatedInterrupt([&run, err] {
        // The user will not wait for the copy under way: take back its partial file and go.
        run.AbandonTemporaryCopies();
        std::fprintf(err, "\n%s\n",
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                               "Прервано сразу: копии, не получившие своих имён, "
                                               "удалены."))
                         .c_str());
        std::fflush(err);
        // _Exit ends the process at once, without destructors or stdio flushing, which is why err
        // is flushed by hand just before it.
        std::_Exit(exitInterrupted);
    });
    // An interrupt that arrived before the handlers were attached would otherwise be lost; it
    // becomes a stop request before Execute.
    if (interrupt.Interrupted()) {
        run.RequestStop();
    }
    run.Execute();
    // The handlers capture run by reference, and run is destroyed before interrupt, so clearing
    // them keeps a late Ctrl+C from reaching a gone run.
    interrupt.OnInterrupt({});
    interrupt.OnRepeatedInterrupt({});
    // Ends the progress line, so the messages below start on a line of their own.
    progress.Finish();

    const auto tellHowFar = [&run, err] {
        if (run.ReachedCopying()) {
            std::fprintf(err, "%s\n", CoreMessageForCli(run.RunSummary()).c_str());
        }
    };
    // A failure is checked first: it is reported, with how far the run got, even when a stop was
    // also requested.
    if (!run.ErrorMessage().empty()) {
        std::fprintf(err, "%s\n", CoreMessageForCli(run.Failure()).c_str());
        tellHowFar();
        return exitFailure;
    }
    if (progress.ConfirmationMissing()) {
        std::fprintf(err, "%s\n",
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                               "Ничего не скопировано: без терминала --clear "
                                               "очищает директорию только вместе с --yes."))
                         .c_str());
        return exitFailure;
    }
    // Missing confirmation was handled above, so a refusal with --clear given comes from the
    // answer to the question (or from a stop during the wait).
    if (progress.ClearRefused() && clear) {
        std::fprintf(err, "%s\n",
                     CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "Ничего не скопировано.")).c_str());
        return exitFailure;
    }
    // Without --clear the refusal is automatic, so the message also explains what --clear would
    // do.
    if (progress.ClearRefused()) {
        std::fprintf(
            err, "%s\n%s\n",
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                      "В целевой директории уже есть файлы с заданными именами."))
                .c_str(),
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli",
                                      "Ничего не скопировано; --clear перемещает содержимое "
                                      "целевой директории в корзину перед копированием."))
                .c_str());
        return exitFailure;
    }
    if (run.StopRequested()) {
        tellHowFar();
        return exitInterrupted;
    }
    // Per-destination summaries are printed only when err is a terminal.
    if (terminal) {
        for (const MessageText& line : run.DestinationSummaries()) {
            std::fprintf(err, "%s\n", CoreMessageForCli(line).c_str());
        }
    }
    if (json) {
        std::fputs(ResultJson(run).c_str(), out);
    } else if (const std::optional<std::string>& next = run.NextStartNumber()) {
        // A run over no rows with a wrong start number has no next one to tell.
        std::fprintf(out, "%s\n", next->c_str());
    }
    std::fflush(out);
    return unreadable.Any() ? exitIncomplete : exitSuccess;
}

}  // namespace kadrum
