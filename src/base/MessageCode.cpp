/*
 * Maps each MessageCode to its Russian text through one constant table in which row i holds the
 * code whose value is i, so a lookup is a plain index. Two compile-time checks hold the table to
 * the enumeration: it has exactly messageCodeCount rows, and each row's code equals its position.
 * A code added without its row in the matching place therefore stops the build. The list of all
 * codes is also built from the table at compile time, so RussianText and AllMessageCodes agree on
 * which codes exist and in what order.
 */
#include "base/MessageCode.h"

#include <array>
#include <iterator>

// The translation tools read the table through this name (lupdate's
// -tr-function-alias QT_TRANSLATE_NOOP+=CORE_TEXT_NOOP, see src/qtlocale/CMakeLists.txt), so the
// translation file knows every text while the core stays free of Qt.
#define CORE_TEXT_NOOP(context, text) text

namespace kadrum {

namespace {

// Each row keeps its code beside its text so that the order check and the list of all codes can
// read it; RussianText reads only the text and finds the row by position.
struct MessageRow {
    MessageCode code;
    // Always a string literal with static storage, so the string_view that RussianText returns
    // stays valid for the whole run of the program.
    const char* russian;
};

// One row per code, in the order of the enumeration.
constexpr MessageRow messageTable[] = {
    {MessageCode::CheckingConflicts, CORE_TEXT_NOOP("kadrum::CoreText", "Проверка на конфликты")},
    {MessageCode::ClearingDirectory, CORE_TEXT_NOOP("kadrum::CoreText", "Очистка директории...")},
    {MessageCode::Renaming, CORE_TEXT_NOOP("kadrum::CoreText", "Переименование...")},
    {MessageCode::CopiedSoFar,
     CORE_TEXT_NOOP("kadrum::CoreText", "Скопировано %1 из %2, осталось %3")},

    {MessageCode::TargetDirectoryMissing,
     CORE_TEXT_NOOP("kadrum::CoreText", "Целевая директория не указана")},
    {MessageCode::StartNumberNotPositive,
     CORE_TEXT_NOOP("kadrum::CoreText", "Стартовый номер должен быть положительным числом")},
    {MessageCode::DateHoldsSlash,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Дата в имени файла содержит \"/\": \"%1\". Подкаталоги задаются только "
                    "знаком \"\\\"")},

    {MessageCode::TargetNotOpened,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось открыть целевую директорию %1: %2")},
    {MessageCode::TargetInUse,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "В %1 сейчас пишет другой запуск Кадрума; дождитесь его окончания")},
    {MessageCode::CopyFailed,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось скопировать %1 в %2: %3")},
    {MessageCode::ReadFailed, CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось прочитать %1: %2")},
    {MessageCode::WriteFailed, CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось записать %1: %2")},
    {MessageCode::RemoveFailed, CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось удалить %1: %2")},
    {MessageCode::SourceNotRegular,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось скопировать %1: это не обычный файл")},
    {MessageCode::SourceChanged,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Файл %1 изменился во время копирования; копия не сохранена")},
    {MessageCode::DirectoryNotSynced,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось записать на диск содержимое каталога %1: %2")},
    {MessageCode::CopyNotReadBack,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось прочитать копию %1 для проверки: %2")},
    {MessageCode::SourceReadsDiffer,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Не удалось прочитать %1: при повторном чтении получены другие данные "
                    "(XXH64 %2, затем %3); копия в %4 не сохранена")},
    {MessageCode::CopyDiffers,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Копия файла %1 в %2 не совпадает с ним и после повторной записи: XXH64 "
                    "файла %3, копии %4")},
    {MessageCode::DestinationCopiedAndVerified,
     CORE_TEXT_NOOP("kadrum::CoreText", "%1: скопировано и проверено файлов: %2")},
    {MessageCode::DestinationCopied,
     CORE_TEXT_NOOP("kadrum::CoreText", "%1: скопировано файлов: %2")},
    {MessageCode::BackupHoldsNames,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "В директории резервной копии %1 уже есть файлы с заданными именами; её "
                    "Кадрум не очищает. Ничего не скопировано")},
    {MessageCode::BackupInsideTarget,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Резервную копию нельзя делать в %1: это целевая директория, директория в "
                    "ней или над ней")},
    {MessageCode::NotEnoughRoom,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Недостаточно места для копий в %1: нужно %2 МБ, свободно %3 МБ, не хватает "
                    "%4 МБ")},
    {MessageCode::NotEnoughRoomOnOneVolume,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Недостаточно места для копий в %1 и %2 (один том): нужно %3 МБ, свободно "
                    "%4 МБ, не хватает %5 МБ")},
    {MessageCode::CopyingBytes,
     CORE_TEXT_NOOP("kadrum::CoreText", "Копирование: %1 из %2 МБ, %3 МБ/с")},
    {MessageCode::VerifyingBytes,
     CORE_TEXT_NOOP("kadrum::CoreText", "Проверка копий: %1 из %2 МБ, %3 МБ/с")},

    {MessageCode::ClearingRootOrHome,
     CORE_TEXT_NOOP(
         "kadrum::CoreText",
         "Нельзя очищать %1: это корневая или домашняя директория или директория над ней")},
    {MessageCode::ClearingSources,
     CORE_TEXT_NOOP("kadrum::CoreText", "Нельзя очищать %1: в ней лежат исходные файлы списка")},
    {MessageCode::ClearingWithoutTrash,
     CORE_TEXT_NOOP("kadrum::CoreText",
                    "Нельзя очищать %1: на этом томе нет корзины (%2: %3); ничего не удалено")},
    {MessageCode::ClearingNotDirectory,
     CORE_TEXT_NOOP("kadrum::CoreText", "Нельзя очищать %1: это не директория")},
    {MessageCode::ClearingTrash,
     CORE_TEXT_NOOP("kadrum::CoreText", "Нельзя очищать %1: это корзина или директория в ней")},
    {MessageCode::ClearedDirectoryChanged,
     CORE_TEXT_NOOP("kadrum::CoreText", "Директория %1 изменилась во время очистки")},
    {MessageCode::TrashNotMade,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось завести корзину %1: %2")},
    {MessageCode::TrashMoveFailed,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось переместить %1 в корзину %2: %3")},

    {MessageCode::ReasonSymbolicLink, CORE_TEXT_NOOP("kadrum::CoreText", "это символьная ссылка")},
    {MessageCode::ReasonNotDirectory, CORE_TEXT_NOOP("kadrum::CoreText", "это не каталог")},
    {MessageCode::ReasonOtherOwner,
     CORE_TEXT_NOOP("kadrum::CoreText", "владелец — другой пользователь")},

    {MessageCode::FolderNotRead,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось прочитать папку %1: %2")},
    {MessageCode::FileFailed, CORE_TEXT_NOOP("kadrum::CoreText", "%1: %2")},
    {MessageCode::AddCancelled,
     CORE_TEXT_NOOP("kadrum::CoreText", "Добавление фотографий отменено")},
    {MessageCode::SkippedByMasks,
     CORE_TEXT_NOOP("kadrum::CoreText", "Добавлено %1, пропущено масками %2 (%3)")},
    {MessageCode::FileTimeUnreadable,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось прочитать время файла")},
    {MessageCode::NotDateTime,
     CORE_TEXT_NOOP("kadrum::CoreText", "'%1' не является датой и временем")},

    {MessageCode::FileNotOpened,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось открыть файл \"%1\": %2")},
    {MessageCode::FileNotRegular,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось открыть файл \"%1\": это не обычный файл")},
    {MessageCode::FileDamaged, CORE_TEXT_NOOP("kadrum::CoreText", "Файл повреждён")},
    {MessageCode::NotInteger, CORE_TEXT_NOOP("kadrum::CoreText", "'%1' не является целым числом")},

    {MessageCode::PictureExtensionUnknown,
     CORE_TEXT_NOOP("kadrum::CoreText", "Неизвестное расширение файла изображения (.%1)")},
    {MessageCode::PictureNotDecoded,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось разобрать изображение: %1")},
    {MessageCode::RowIndexInvalid, CORE_TEXT_NOOP("kadrum::CoreText", "Недопустимый индекс")},
    {MessageCode::SettingNotRead,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось прочитать значение '%1'")},
    {MessageCode::SettingTypeWrong,
     CORE_TEXT_NOOP("kadrum::CoreText", "Неверный тип значения '%1'")},
    {MessageCode::SettingNotWritten,
     CORE_TEXT_NOOP("kadrum::CoreText", "Не удалось записать значение '%1'")},
    {MessageCode::UnexpectedFailure,
     CORE_TEXT_NOOP("kadrum::CoreText", "Непредвиденная ошибка: %1")},

    {MessageCode::ReasonNoSpace, CORE_TEXT_NOOP("kadrum::CoreText", "нет места на устройстве")},
    {MessageCode::ReasonDiskQuota, CORE_TEXT_NOOP("kadrum::CoreText", "превышена дисковая квота")},
    {MessageCode::ReasonNoAccess, CORE_TEXT_NOOP("kadrum::CoreText", "нет доступа")},
    {MessageCode::ReasonNotPermitted, CORE_TEXT_NOOP("kadrum::CoreText", "операция не позволена")},
    {MessageCode::ReasonNoSuchFile,
     CORE_TEXT_NOOP("kadrum::CoreText", "нет такого файла или каталога")},
    {MessageCode::ReasonInputOutput, CORE_TEXT_NOOP("kadrum::CoreText", "ошибка ввода-вывода")},
    {MessageCode::ReasonReadOnlyFileSystem,
     CORE_TEXT_NOOP("kadrum::CoreText", "файловая система только для чтения")},
    {MessageCode::ReasonFileExists,
     CORE_TEXT_NOOP("kadrum::CoreText", "файл с таким именем уже существует")},
    {MessageCode::ReasonIsDirectory, CORE_TEXT_NOOP("kadrum::CoreText", "это каталог")},
    {MessageCode::ReasonPathNotDirectory,
     CORE_TEXT_NOOP("kadrum::CoreText", "часть пути не является каталогом")},
    {MessageCode::ReasonNameTooLong, CORE_TEXT_NOOP("kadrum::CoreText", "слишком длинное имя")},
    {MessageCode::ReasonBusy, CORE_TEXT_NOOP("kadrum::CoreText", "устройство или ресурс занято")},
    {MessageCode::ReasonTooManyOpenFiles,
     CORE_TEXT_NOOP("kadrum::CoreText", "слишком много открытых файлов")},
    {MessageCode::ReasonFileTooLarge, CORE_TEXT_NOOP("kadrum::CoreText", "файл слишком велик")},
    {MessageCode::ReasonNotSupported,
     CORE_TEXT_NOOP("kadrum::CoreText", "операция не поддерживается")},
    {MessageCode::ReasonTooManyLinks,
     CORE_TEXT_NOOP("kadrum::CoreText", "слишком много уровней символьных ссылок")},
    {MessageCode::ReasonInvalidArgument,
     CORE_TEXT_NOOP("kadrum::CoreText", "недопустимый аргумент")},
    {MessageCode::ReasonDirectoryNotEmpty, CORE_TEXT_NOOP("kadrum::CoreText", "каталог не пуст")},
    {MessageCode::ReasonCrossDevice,
     CORE_TEXT_NOOP("kadrum::CoreText", "ссылка между разными устройствами")},
    {MessageCode::ReasonNoDevice, CORE_TEXT_NOOP("kadrum::CoreText", "нет такого устройства")},
    {MessageCode::ReasonStaleHandle,
     CORE_TEXT_NOOP("kadrum::CoreText", "устаревший дескриптор файла")},
    {MessageCode::ReasonTimedOut, CORE_TEXT_NOOP("kadrum::CoreText", "время ожидания истекло")},
    {MessageCode::ReasonTryAgain, CORE_TEXT_NOOP("kadrum::CoreText", "ресурс временно недоступен")},
    {MessageCode::ReasonOutOfMemory, CORE_TEXT_NOOP("kadrum::CoreText", "недостаточно памяти")},
};

// Compares every row's code with its index at compile time. If the row of code 5 were left out,
// row 5 would hold code 6 and this would return false. Two swapped rows fail the same way at the
// first of them.
constexpr bool RowsInCodeOrder() {
    for (std::size_t i = 0; i < std::size(messageTable); ++i) {
        if (static_cast<std::size_t>(messageTable[i].code) != i) {
            return false;
        }
    }
    return true;
}

// Together with the order check, this makes the rows and the codes match one to one. With equal
// counts and row i holding code i, no code can be missing, doubled or out of place.
static_assert(std::size(messageTable) == messageCodeCount, "every code has its row");
static_assert(RowsInCodeOrder(), "the rows follow the order of the codes");

// Built by a lambda that is called at once, so the array is a constexpr value filled before the
// program starts. Because row i holds code i, codes[i] is the code whose value is i, and the array
// is in enumeration order.
constexpr std::array<MessageCode, messageCodeCount> allCodes = [] {
    std::array<MessageCode, messageCodeCount> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        codes[i] = messageTable[i].code;
    }
    return codes;
}();

}  // namespace

// Uses the code's numeric value directly as the row index, which the static_asserts above make
// equal to its row for every enumerator. Takes no search and does no check at run time.
std::string_view RussianText(MessageCode code) {
    return messageTable[static_cast<std::size_t>(code)].russian;
}

// Returns a view of a constant array at namespace scope, so the span stays valid for the whole
// program and always has messageCodeCount elements.
std::span<const MessageCode> AllMessageCodes() {
    return allCodes;
}

}  // namespace kadrum
