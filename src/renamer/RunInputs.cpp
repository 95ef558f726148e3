#include "renamer/RunInputs.h"

#include <utility>

#include "photolist/FileList.h"

namespace kadrum {

RunInputs MakeRunInputs(const TFileList& list, RunSettings settings) {
    RunInputs inputs;
    inputs.rows.reserve(list.Rows().size());
    for (const TFileRow& row : list.Rows()) {
        inputs.rows.push_back(*row.Record);
    }
    inputs.templateText = std::move(settings.templateText);
    inputs.useShotTime = settings.useShotTime;
    inputs.startNumberText = std::move(settings.startNumberText);
    inputs.targetDirectoryText = std::move(settings.targetDirectoryText);
    inputs.baseDirectory = std::move(settings.baseDirectory);
    inputs.homeDirectory = std::move(settings.homeDirectory);
    if (settings.onePerShot) {
        inputs.numbers = NumberShots(inputs.rows);
    }
    return inputs;
}

}  // namespace kadrum
