/*
 * Implements the names command. It builds the run's inputs from the options, computes every target
 * name (and a backup name when a backup directory is set), formats all rows into one buffer in the
 * chosen format, and writes that buffer with a single call. Inputs that could not be read are
 * reported on err while the list is collected, and they turn a successful end into exitIncomplete.
 * A failure in collecting or naming prints one message and returns exitFailure before anything
 * reaches out.
 */
#include "cli/NamesCommand.h"

#include <exception>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "cli/CliText.h"
#include "cli/ExitCodes.h"
#include "cli/JsonText.h"
#include "datetime/LocaleDateSettings.h"
#include "renamer/TargetNames.h"

namespace kadrum {

namespace {

// `backup` empty: the run has no backup directory.
void AppendRow(std::string& lines, NamesFormat format, const std::string& source,
               const std::string& target, const std::string& backup) {
    // Only Lines can be read wrongly: a tab or newline inside a name shifts the fields. In
    // NulSeparated, NUL ends each field including the last, so a reader can split on NUL alone; in
    // Json the escaping keeps such characters apart.
    switch (format) {
        case NamesFormat::Lines:
            lines += source;
            lines += '\t';
            lines += target;
            if (!backup.empty()) {
                lines += '\t';
                lines += backup;
            }
            lines += '\n';
            break;
        case NamesFormat::NulSeparated:
            lines += source;
            lines += '\0';
            lines += target;
            lines += '\0';
            if (!backup.empty()) {
                lines += backup;
                lines += '\0';
            }
            break;
        case NamesFormat::Json:
            lines += "{\"source\":";
            AppendJsonString(lines, source);
            lines += ",\"target\":";
            AppendJsonString(lines, target);
            if (!backup.empty()) {
                lines += ",\"backup\":";
                AppendJsonString(lines, backup);
            }
            lines += "}\n";
            break;
    }
}

}  // namespace

int RunNamesCommand(const PhotoListOptions& options, NamesFormat format, std::FILE* out,
                    std::FILE* err) {
    RunInputs inputs;
    UnreadablePrinter unreadable(err);
    try {
        // An empty stop test is passed, so the collection is not cancelled from here; any
        // exception it throws is reported as a failure.
        inputs = CollectRunInputs(options, {}, unreadable.Function());
    } catch (const std::exception& failure) {
        // Collection failures get a full stop added; the naming failure below is printed as
        // FailureForCli returns it.
        std::fprintf(err, "%s\n", WithFullStop(FailureForCli(failure)).c_str());
        return exitFailure;
    }
    // All names first, so that a failure prints no half list; the run makes its names the same
    // way and reports the same failure unchanged.
    std::string lines;
    try {
        const std::vector<std::string> names =
            TargetFileNames(inputs, *CurrentLocaleDateSettings());
        const std::string backupDirectory = BackupDirectory(inputs);
        // The target directory is only used to derive backup names, so it is resolved only when a
        // backup directory is set.
        const std::string targetDirectory =
            backupDirectory.empty() ? std::string() : TargetDirectory(inputs);
        // names is indexed in step with inputs.rows, so it must hold one entry per row, in row
        // order.
        for (std::size_t n = 0; n < inputs.rows.size(); ++n) {
            AppendRow(lines, format, inputs.rows[n].FileName, names[n],
                      backupDirectory.empty()
                          ? std::string()
                          : BackupFileName(names[n], targetDirectory, backupDirectory));
        }
    } catch (const std::exception& failure) {
        std::fprintf(err, "%s\n", FailureForCli(failure).c_str());
        return exitFailure;
    }
    std::fwrite(lines.data(), 1, lines.size(), out);
    // fflush reports an error from writing the one large buffer; ferror also catches an error left
    // earlier on the stream.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fputs(
            CliText(QT_TRANSLATE_NOOP("kadrum::Cli", "kadrum-cli: не удалось записать вывод\n"))
                .c_str(),
            err);
        return exitFailure;
    }
    // Every row that was read got its name, but any printed unreadable report still makes the end
    // exitIncomplete.
    return unreadable.Any() ? exitIncomplete : exitSuccess;
}

}  // namespace kadrum
