/*
 * Builds a run's snapshot from the file list and the user's settings.
 */
#include "renamer/RunInputs.h"

#include <cstddef>
#include <utility>

#include "photolist/FileList.h"

namespace kadrum {

RunInputs MakeRunInputs(const TFileList& list, RunSettings settings) {
    RunInputs inputs;
    inputs.rows.reserve(static_cast<std::size_t>(list.Count()));
    for (int row = 0; row < list.Count(); ++row) {
        // Records are copied in list order, so row indexes here match the list's rows.
        inputs.rows.push_back(list.RecordOf(row));
    }
    inputs.templateText = std::move(settings.templateText);
    inputs.useShotTime = settings.useShotTime;
    inputs.startNumberText = std::move(settings.startNumberText);
    inputs.targetDirectoryText = std::move(settings.targetDirectoryText);
    inputs.baseDirectory = std::move(settings.baseDirectory);
    inputs.homeDirectory = std::move(settings.homeDirectory);
    inputs.backupDirectoryText = std::move(settings.backupDirectoryText);
    inputs.verifyCopies = settings.verifyCopies;
    // Without one number per shot, `numbers` stays empty and each row takes its own place.
    if (settings.onePerShot) {
        inputs.numbers = NumberShots(inputs.rows, inputs.useShotTime);
    }
    return inputs;
}

}  // namespace kadrum
