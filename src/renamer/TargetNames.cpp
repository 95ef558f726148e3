#include "renamer/TargetNames.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"
#include "photolist/PathText.h"
#include "renamer/IntegerText.h"

namespace kadrum {

namespace {

// The row's place in the numbering and the row that dates its name.
RowNumber NumberOfRow(const RunInputs& inputs, int row) {
    return inputs.numbers.empty() ? RowNumber{.place = row, .dateRow = row}
                                  : inputs.numbers.at(static_cast<std::size_t>(row));
}

std::string NumberText(std::int64_t number) {
    std::string text = std::to_string(number);
    if (text.size() < 3) {
        text.insert(0, 3 - text.size(), '0');
    }
    return text;
}

}  // namespace

std::string TargetDatePart(const std::string& templateText, TDateTime time,
                           const LocaleDateSettings& locale) {
    // An empty format would give the full default date-time text, not an empty date part.
    if (templateText.empty()) {
        return {};
    }
    std::string part = FormatByTemplate(templateText, time, locale);
    if (part.find('/') != std::string::npos) {
        throw Exception(MessageCode::DateHoldsSlash, {part});
    }
    std::replace(part.begin(), part.end(), '\\', '/');
    return part;
}

bool TargetDirectoryGiven(std::string_view text) {
    constexpr std::string_view noBreakSpace = "\xC2\xA0";
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.substr(pos).starts_with(noBreakSpace)) {
            pos += noBreakSpace.size();
        } else if (std::string_view(" \t\n\r\v\f/\\").find(text[pos]) != std::string_view::npos) {
            ++pos;
        } else {
            return true;
        }
    }
    return false;
}

namespace {

// A directory text without its trailing separators, "~" and a relative path taken as the inputs
// say, absolute and lexically normal; empty when nothing is left of the text.
std::string AbsoluteDirectory(std::string directory, const RunInputs& inputs) {
    while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) {
        directory.pop_back();
    }
    if (directory.empty()) {
        return {};
    }
    namespace fs = std::filesystem;
    if (!inputs.homeDirectory.empty() && (directory == "~" || directory.starts_with("~/"))) {
        directory = inputs.homeDirectory + directory.substr(1);
    }
    fs::path path(directory);
    if (path.is_relative()) {
        std::error_code error;
        const fs::path base =
            inputs.baseDirectory.empty() ? fs::current_path(error) : fs::path(inputs.baseDirectory);
        path = base / path;
    }
    directory = path.lexically_normal().string();
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    return directory;
}

// Whether one of the two directories is the other or lies inside it.
bool Nested(const std::string& a, const std::string& b) {
    const auto inside = [](const std::string& inner, const std::string& outer) {
        return inner == outer || outer == "/" || inner.starts_with(outer + '/');
    };
    return inside(a, b) || inside(b, a);
}

// The directory with the links on its existing part followed.
std::string Resolved(const std::string& directory) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(directory, error);
    return error ? directory : resolved.string();
}

}  // namespace

std::string TargetDirectory(const RunInputs& inputs) {
    if (!TargetDirectoryGiven(inputs.targetDirectoryText)) {
        throw Exception(MessageCode::TargetDirectoryMissing);
    }
    std::string directory = AbsoluteDirectory(inputs.targetDirectoryText, inputs);
    if (directory.empty()) {
        throw Exception(MessageCode::TargetDirectoryMissing);
    }
    return directory;
}

std::string BackupDirectory(const RunInputs& inputs) {
    std::string backup = AbsoluteDirectory(inputs.backupDirectoryText, inputs);
    if (backup.empty()) {
        return {};
    }
    const std::string target = TargetDirectory(inputs);
    if (Nested(backup, target) || Nested(Resolved(backup), Resolved(target))) {
        throw Exception(MessageCode::BackupInsideTarget, {backup});
    }
    return backup;
}

std::string BackupFileName(const std::string& targetName, const std::string& targetDirectory,
                           const std::string& backupDirectory) {
    // Every target name is the directory, "/" and the name below it.
    return backupDirectory + '/' + targetName.substr(targetDirectory.size() + 1);
}

std::int32_t StartNumber(const RunInputs& inputs) {
    const std::optional<std::int32_t> number = ParseInteger(inputs.startNumberText);
    if (!number || *number < 1) {
        throw Exception(MessageCode::StartNumberNotPositive);
    }
    return *number;
}

namespace {

// The name of `row` once the start number and the directory are known good.
std::string NameOfRow(const RunInputs& inputs, int row, const LocaleDateSettings& locale,
                      std::int32_t startNumber, const std::string& directory) {
    const TFileInfo& record = inputs.rows.at(static_cast<std::size_t>(row));
    const RowNumber rowNumber = NumberOfRow(inputs, row);
    // The numbering picks the row that dates all the files of a shot.
    const TFileInfo& dating = inputs.rows.at(static_cast<std::size_t>(rowNumber.dateRow));
    const TDateTime time = inputs.useShotTime && dating.ShotTime != 0 ? dating.ShiftedShotTime()
                                                                      : dating.ShiftedFileTime();
    const std::string datePart = TargetDatePart(inputs.templateText, time, locale);
    // 64 bits: the largest start number plus a row index must not wrap to a negative name.
    const std::string number = NumberText(std::int64_t{startNumber} + rowNumber.place);
    const std::string_view extension =
        inputs.numbers.empty() ? ExtensionOf(record.FileName) : ShotExtensionOf(record.FileName);
    return directory + '/' + datePart + number + std::string(extension);
}

}  // namespace

std::string TargetFileName(const RunInputs& inputs, int row, const LocaleDateSettings& locale) {
    const std::int32_t startNumber = StartNumber(inputs);
    return NameOfRow(inputs, row, locale, startNumber, TargetDirectory(inputs));
}

std::vector<std::string> TargetFileNames(const RunInputs& inputs,
                                         const LocaleDateSettings& locale) {
    const std::int32_t startNumber = StartNumber(inputs);
    const std::string directory = TargetDirectory(inputs);
    std::vector<std::string> names;
    names.reserve(inputs.rows.size());
    for (std::size_t row = 0; row < inputs.rows.size(); ++row) {
        names.push_back(NameOfRow(inputs, static_cast<int>(row), locale, startNumber, directory));
    }
    return names;
}

std::string NextStartNumberText(const RunInputs& inputs) {
    const std::size_t used =
        inputs.numbers.empty() ? inputs.rows.size() : NumbersUsed(inputs.numbers);
    return std::to_string(std::int64_t{StartNumber(inputs)} + static_cast<std::int64_t>(used));
}

}  // namespace kadrum
