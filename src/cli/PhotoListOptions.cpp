/*
 * Turns the command-line options into the run's inputs. The paths are collected as one dropped
 * batch with the given masks, reports of what could not be read go to the caller's function, the
 * batch is moved into a file list that is sorted when asked, and MakeRunInputs builds the inputs
 * from that list and the naming options. UnreadablePrinter sets its flag before each line it
 * prints, so Any reflects every report.
 */
#include "cli/PhotoListOptions.h"

#include <utility>

#include <QString>

#include "photolist/AddRequest.h"
#include "photolist/BatchCollector.h"
#include "photolist/FileMasks.h"
#include "qtlocale/Translations.h"

namespace kadrum {

void UnreadablePrinter::Print(const MessageText& message) {
    m_any = true;
    std::fprintf(m_err, "%s\n", WithFullStop(TranslateMessage(message).toStdString()).c_str());
}

RunInputs CollectRunInputs(const PhotoListOptions& options,
                           const StopRequestedFunction& stopRequested,
                           const ReportUnreadableFunction& reportUnreadable) {
    const AddRequest request =
        AddRequest::Dropped(options.paths, FileMaskList::FromText(options.masks));
    // The same batch as AddToBatch per path: the first failure in add order ends the command.
    TFileList list;
    CollectedBatch batch = BatchCollector().Collect(request, stopRequested);
    // Reports are skipped when the batch was cancelled, so an interrupted add prints nothing about
    // what it could not read.
    if (reportUnreadable && !batch.Cancelled()) {
        for (const MessageText& message : batch.unreadable) {
            reportUnreadable(message);
        }
    }
    HandOverBatch(list, std::move(batch));
    // Sorting follows the hand-over, so the list's order is replaced only when --sort was given.
    if (options.sort) {
        list.SortList(*options.sort);
    }

    return MakeRunInputs(list, {.templateText = options.templateText,
                                .useShotTime = options.useShotTime,
                                .startNumberText = options.start,
                                .targetDirectoryText = options.target,
                                // A relative target is taken from the working directory.
                                .baseDirectory = {},
                                .homeDirectory = {},
                                .onePerShot = options.onePerShot,
                                .backupDirectoryText = options.backup,
                                .verifyCopies = options.verify});
}

}  // namespace kadrum
