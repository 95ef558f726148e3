#include "renamer/ShotNumbering.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Utf8Text.h"
#include "photolist/PathText.h"

namespace kadrum {

namespace {

struct Shot {
    RowNumber number;
    std::vector<std::string> extensions;  // folded
};

// Directory and folded name without the extension: equal for the files of one shot.
std::string ShotKey(std::string_view path, std::string_view extension) {
    const std::string directory = DirectoryPartOf(path);
    const std::string_view withoutExtension =
        path.substr(directory.size(), path.size() - directory.size() - extension.size());
    // The directory ends in "/", and a name holds no "/": the key splits one way only.
    return directory + utf8::FoldCase(withoutExtension);
}

}  // namespace

std::vector<RowNumber> NumberShots(const std::vector<TFileInfo>& rows) {
    std::vector<Shot> shots;
    std::unordered_map<std::string, std::vector<std::size_t>> shotsByKey;
    std::vector<RowNumber> numbers;
    numbers.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string_view path = rows[row].FileName;
        const std::string_view extension = ExtensionOf(path);
        std::string folded = utf8::FoldCase(extension);
        std::vector<std::size_t>& candidates = shotsByKey[ShotKey(path, extension)];
        const auto lacksExtension = [&](std::size_t shot) {
            const std::vector<std::string>& taken = shots[shot].extensions;
            return std::find(taken.begin(), taken.end(), folded) == taken.end();
        };
        const auto joined = std::find_if(candidates.begin(), candidates.end(), lacksExtension);
        std::size_t shot = 0;
        if (joined != candidates.end()) {
            shot = *joined;
        } else {
            shot = shots.size();
            shots.push_back(
                Shot{.number = {.place = static_cast<int>(shot), .firstRow = static_cast<int>(row)},
                     .extensions = {}});
            candidates.push_back(shot);
        }
        shots[shot].extensions.push_back(std::move(folded));
        numbers.push_back(shots[shot].number);
    }
    return numbers;
}

std::size_t NumbersUsed(const std::vector<RowNumber>& numbers) {
    int highest = -1;
    for (const RowNumber& number : numbers) {
        highest = std::max(highest, number.place);
    }
    return static_cast<std::size_t>(highest + 1);
}

}  // namespace kadrum
