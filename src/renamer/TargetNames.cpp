#include "renamer/TargetNames.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/Exception.h"
#include "datetime/DateTimeFormats.h"
#include "renamer/IntegerText.h"

namespace kadrum {

namespace {

// From the last dot of the file's own name, the dot included; empty without such a dot.
std::string Extension(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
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
        throw Exception("Дата в имени файла содержит \"/\": \"" + part +
                        "\". Подкаталоги задаются только знаком \"\\\"");
    }
    std::replace(part.begin(), part.end(), '\\', '/');
    return part;
}

std::string TargetDirectory(const RunInputs& inputs) {
    std::string directory = inputs.targetDirectoryText;
    while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) {
        directory.pop_back();
    }
    if (directory.empty()) {
        throw Exception("Целевая директория не указана");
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

std::int32_t StartNumber(const RunInputs& inputs) {
    const std::optional<std::int32_t> number = ParseInteger(inputs.startNumberText);
    if (!number || *number < 1) {
        throw Exception("Стартовый номер должен быть положительным числом");
    }
    return *number;
}

std::string TargetFileName(const RunInputs& inputs, int row, const LocaleDateSettings& locale) {
    const TFileInfo& record = inputs.rows.at(static_cast<std::size_t>(row));
    const TDateTime time = inputs.useShotTime && record.ShotTime != 0 ? record.ShiftedShotTime()
                                                                      : record.ShiftedFileTime();
    const std::string datePart = TargetDatePart(inputs.templateText, time, locale);
    // 64 bits: the largest start number plus a row index must not wrap to a negative name.
    const std::string number = NumberText(std::int64_t{StartNumber(inputs)} + row);
    const std::string directory = TargetDirectory(inputs);
    return directory + '/' + datePart + number + Extension(record.FileName);
}

std::string NextStartNumberText(const RunInputs& inputs) {
    return std::to_string(std::int64_t{StartNumber(inputs)} +
                          static_cast<std::int64_t>(inputs.rows.size()));
}

}  // namespace kadrum
