#include "cli/NamesCommand.h"

#include <exception>
#include <string>

#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "datetime/Exception.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/TargetNames.h"

namespace kadrum {

int RunNamesCommand(const PhotoListOptions& options, std::FILE* out, std::FILE* err) {
    RunInputs inputs;
    UnreadablePrinter unreadable(err);
    try {
        inputs = CollectRunInputs(options, {}, unreadable.Function());
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", WithFullStop(CoreTextForCli(failure.what())).c_str());
        return exitFailure;
    }
    // All names first, so that a failure prints no half list; the run meets the same failure
    // at its first name and reports it unchanged.
    std::string lines;
    try {
        const LocaleSnapshot locale = CurrentLocaleDateSettings();
        for (std::size_t n = 0; n < inputs.rows.size(); ++n) {
            lines += inputs.rows[n].FileName;
            lines += '\t';
            lines += TargetFileName(inputs, static_cast<int>(n), *locale);
            lines += '\n';
        }
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", CoreTextForCli(failure.what()).c_str());
        return exitFailure;
    }
    std::fwrite(lines.data(), 1, lines.size(), out);
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fputs(
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "kadrum-cli: не удалось записать вывод\n"))
                .c_str(),
            err);
        return exitFailure;
    }
    return unreadable.Any() ? exitIncomplete : exitSuccess;
}

}  // namespace kadrum
