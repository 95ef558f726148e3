#include "renamer/ShotNumbering.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "base/Utf8Text.h"
#include "photolist/PathText.h"

namespace kadrum {

namespace {

struct Shot {
    std::vector<std::string> extensions;  // folded
    // The paths of its files without their sidecar extension: a sidecar finds its file here.
    std::vector<std::string_view> files;
    std::vector<std::size_t> rows;  // in list order
};

bool IsSidecarExtension(std::string_view extension) {
    return utf8::FoldCase(extension) == ".xmp";
}

// Directory and folded name without the shot extension: equal for the files of one shot.
std::string ShotKey(std::string_view path, std::string_view extension) {
    const std::string directory = DirectoryPrefix(path);
    const std::string_view withoutExtension =
        path.substr(directory.size(), path.size() - directory.size() - extension.size());
    // The directory ends in "/", and a name holds no "/": the key splits one way only.
    return directory + utf8::FoldCase(withoutExtension);
}

// The file a sidecar describes ("IMG_1.CR3" for "IMG_1.CR3.xmp"); any other file itself.
std::string_view DescribedFile(std::string_view path) {
    const std::string_view last = ExtensionOf(path);
    return ShotExtensionOf(path).size() > last.size() ? path.substr(0, path.size() - last.size())
                                                      : path;
}

}  // namespace

std::string_view ShotExtensionOf(std::string_view path) {
    const std::string_view last = ExtensionOf(path);
    if (!IsSidecarExtension(last)) {
        return last;
    }
    const std::string_view inner = ExtensionOf(path.substr(0, path.size() - last.size()));
    return path.substr(path.size() - inner.size() - last.size());
}

std::vector<RowNumber> NumberShots(const std::vector<TFileInfo>& rows, bool useShotTime) {
    std::vector<Shot> shots;
    std::vector<std::size_t> shotOfRow;
    shotOfRow.reserve(rows.size());
    std::unordered_map<std::string, std::vector<std::size_t>> shotsByKey;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string_view path = rows[row].FileName;
        const std::string_view extension = ShotExtensionOf(path);
        const std::string_view file = DescribedFile(path);
        std::string folded = utf8::FoldCase(extension);
        std::vector<std::size_t>& candidates = shotsByKey[ShotKey(path, extension)];
        const auto lacksExtension = [&](std::size_t shot) {
            const std::vector<std::string>& taken = shots[shot].extensions;
            return std::find(taken.begin(), taken.end(), folded) == taken.end();
        };
        const auto holdsFile = [&](std::size_t shot) {
            const std::vector<std::string_view>& files = shots[shot].files;
            return lacksExtension(shot) &&
                   std::find(files.begin(), files.end(), file) != files.end();
        };
        // Only a sidecar and its own file describe the same file: the first choice is for them.
        auto joined = std::find_if(candidates.begin(), candidates.end(), holdsFile);
        if (joined == candidates.end()) {
            joined = std::find_if(candidates.begin(), candidates.end(), lacksExtension);
        }
        std::size_t shot = 0;
        if (joined != candidates.end()) {
            shot = *joined;
        } else {
            shot = shots.size();
            shots.emplace_back();
            candidates.push_back(shot);
        }
        shots[shot].extensions.push_back(std::move(folded));
        shots[shot].files.push_back(file);
        shots[shot].rows.push_back(row);
        shotOfRow.push_back(shot);
    }

    // Every row of a shot is known only now: a later row may hold the shot's first shot time.
    std::vector<int> dateRows;
    dateRows.reserve(shots.size());
    for (const Shot& shot : shots) {
        const auto dated = std::find_if(shot.rows.begin(), shot.rows.end(),
                                        [&](std::size_t row) { return rows[row].ShotTime != 0; });
        const std::size_t dateRow =
            useShotTime && dated != shot.rows.end() ? *dated : shot.rows.front();
        dateRows.push_back(static_cast<int>(dateRow));
    }
    std::vector<RowNumber> numbers;
    numbers.reserve(rows.size());
    for (const std::size_t shot : shotOfRow) {
        numbers.push_back(RowNumber{.place = static_cast<int>(shot), .dateRow = dateRows[shot]});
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
