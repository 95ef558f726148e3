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

    return MakeRunInputs(list, {.templateText = options.templateText,
                                .useShotTime = options.useShotTime,
                                .startNumberText = options.start,
                                .targetDirectoryText = options.target,
                                // A relative target is taken from the working directory.
                                .baseDirectory = {},
                                .homeDirectory = {},
                                .onePerShot = options.onePerShot});
}

}  // namespace kadrum
