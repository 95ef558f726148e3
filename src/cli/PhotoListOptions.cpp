#include "cli/PhotoListOptions.h"

#include "photolist/AddRequest.h"
#include "photolist/BatchCollector.h"
#include "photolist/FileMasks.h"

namespace kadrum {

RunInputs CollectRunInputs(const PhotoListOptions& options,
                           const StopRequestedFunction& stopRequested) {
    const AddRequest request =
        AddRequest::Dropped(options.paths, FileMaskList::FromText(options.masks));
    // The same batch as AddToBatch per path: the first failure in add order ends the command.
    TFileList list;
    HandOverBatch(list, BatchCollector().Collect(request, stopRequested));
    if (options.sort) {
        list.SortList(*options.sort);
    }

    RunInputs inputs;
    inputs.rows.reserve(static_cast<std::size_t>(list.Count()));
    for (const TFileRow& row : list.Rows()) {
        inputs.rows.push_back(*row.Record);
    }
    inputs.templateText = options.templateText;
    inputs.useShotTime = options.useShotTime;
    inputs.startNumberText = options.start;
    inputs.targetDirectoryText = options.target;
    return inputs;
}

std::string ErrorBoxMessage(std::string message) {
    // Any byte of a multi-byte UTF-8 character stands for a character beyond ".".
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

}  // namespace kadrum
