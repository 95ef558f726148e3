/*
 * Chooses between the program's Russian source texts and its English translation, installs that
 * choice and Qt's own translation into the running application, and translates the core's messages
 * through them. The core hands over a MessageText, a pattern plus arguments, and each fixed text
 * is looked up under one context. The array of texts only marks them for the translation tools and
 * is never read at run time. Until a TTranslations object has installed a translator under a
 * QCoreApplication, TranslateCoreText and TranslateMessage return the Russian source texts.
 */
#include "qtlocale/Translations.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>

namespace kadrum {

namespace {

// Context of the core's fixed texts in the translation files.
constexpr char coreTextContext[] = "kadrum::CoreText";

// The core's fixed texts, listed here so that the translation tools find them; the core itself
// stays free of Qt.
[[maybe_unused]] constexpr const char* coreTexts[] = {
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Целевая директория не указана"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Стартовый номер должен быть положительным числом"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Проверка на конфликты"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Очистка директории..."),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Переименование..."),
    // How far a run got, and the target held by another run (renamer/CopyRun.cpp,
    // renamer/TargetLock.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Скопировано %1 из %2, осталось %3"),
    // Verified copies and the backup (renamer/DurableCopyBatch.cpp, renamer/CopyRun.cpp,
    // renamer/TargetNames.cpp, renamer/FreeSpace.cpp, renamer/CopyProgress.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось прочитать копию %1 для проверки: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Не удалось прочитать %1: при повторном чтении получены другие данные "
                      "(XXH64 %2, затем %3); копия в %4 не сохранена"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Копия файла %1 в %2 не совпадает с ним и после повторной записи: XXH64 "
                      "файла %3, копии %4"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "%1: скопировано и проверено файлов: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "%1: скопировано файлов: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "В директории резервной копии %1 уже есть файлы с заданными именами; её "
                      "Кадрум не очищает. Ничего не скопировано"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Резервную копию нельзя делать в %1: это целевая директория, директория в "
                      "ней или над ней"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Недостаточно места для копий в %1: нужно %2 МБ, свободно %3 МБ, не хватает "
                      "%4 МБ"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Недостаточно места для копий в %1 и %2 (один том): нужно %3 МБ, свободно "
                      "%4 МБ, не хватает %5 МБ"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Копирование: %1 из %2 МБ, %3 МБ/с"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Проверка копий: %1 из %2 МБ, %3 МБ/с"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось открыть целевую директорию %1: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "В %1 сейчас пишет другой запуск Кадрума; дождитесь его окончания"),
    // The copies' failures (renamer/DurableCopyBatch.cpp, renamer/FileOperations.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось скопировать %1 в %2: %3"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось прочитать %1: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось скопировать %1: это не обычный файл"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Файл %1 изменился во время копирования; копия не сохранена"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось записать на диск содержимое каталога %1: %2"),
    // Clearing the target directory into the Trash (renamer/ClearDirectory.cpp, TrashCan.cpp,
    // MountTable.cpp).
    QT_TRANSLATE_NOOP(
        "kadrum::CoreText",
        "Нельзя очищать %1: это корневая или домашняя директория или директория над ней"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Нельзя очищать %1: в ней лежат исходные файлы списка"),
    QT_TRANSLATE_NOOP("kadrum::CoreText",
                      "Нельзя очищать %1: на этом томе нет корзины (%2: %3); ничего не удалено"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Нельзя очищать %1: это не директория"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Нельзя очищать %1: это корзина или директория в ней"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Директория %1 изменилась во время очистки"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось завести корзину %1: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось переместить %1 в корзину %2: %3"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось записать %1: %2"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось удалить %1: %2"),
    // Why a volume's Trash cannot be used (the last part of the message above it).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "это символьная ссылка"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "это не каталог"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "владелец — другой пользователь"),
    // What adding photos could not read (photolist/DirectoryScan.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Не удалось прочитать папку %1: %2"),
    // The reasons of system errors (base/OsError.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "нет места на устройстве"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "превышена дисковая квота"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "нет доступа"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "операция не позволена"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "нет такого файла или каталога"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "ошибка ввода-вывода"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "файловая система только для чтения"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "файл с таким именем уже существует"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "это каталог"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "часть пути не является каталогом"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "слишком длинное имя"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "устройство или ресурс занято"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "слишком много открытых файлов"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "файл слишком велик"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "операция не поддерживается"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "слишком много уровней символьных ссылок"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "недопустимый аргумент"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "каталог не пуст"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "ссылка между разными устройствами"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "нет такого устройства"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "устаревший дескриптор файла"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "время ожидания истекло"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "ресурс временно недоступен"),
    QT_TRANSLATE_NOOP("kadrum::CoreText", "недостаточно памяти"),
};

}  // namespace

bool WantsRussianTexts(const QLocale& locale) {
    // uiLanguages follows LANGUAGE before LC_MESSAGES and LANG, as the desktop's own programs do.
    for (const QString& language : locale.uiLanguages()) {
        // Only the primary subtag counts: "ru-RU" and "ru" both give "ru", and "pt-BR" gives "pt".
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        // The first "ru" or "en" decides and other languages are skipped, so ["de-DE", "en-US",
        // "ru-RU"] gives false at "en-US".
        if (code == QLatin1String("ru")) {
            return true;
        }
        if (code == QLatin1String("en")) {
            return false;
        }
    }
    // When the list names neither language, the locale's own language decides.
    return locale.language() == QLocale::Russian;
}

TTranslations::TTranslations(const QLocale& locale) {
    // The English file is loaded only when Russian is not wanted. If it cannot be loaded, nothing
    // is installed and the Russian source texts show.
    if (!WantsRussianTexts(locale) && m_program.load(QStringLiteral(":/i18n/kadrum_en.qm"))) {
        // The flag records a successful install, so the destructor removes only what was
        // installed.
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
    }
    // Qt ships its own texts as qtbase_<language>.qm; an English locale needs none.
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Qt's translation follows the locale whatever WantsRussianTexts says, so a German desktop
        // gets German dialog buttons (when Qt ships that file) with English program texts.
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
    }
}

TTranslations::~TTranslations() {
    // Translators are removed here, before the members are destroyed, Qt's first and then the
    // program's, the reverse of installation.
    if (m_qtInstalled) {
        QCoreApplication::removeTranslator(&m_qt);
    }
    if (m_programInstalled) {
        QCoreApplication::removeTranslator(&m_program);
    }
}

QString TranslateCoreText(const QString& text) {
    // The text is passed as UTF-8 bytes. The QByteArray must outlive the call because translate
    // gets only its pointer.
    const QByteArray source = text.toUtf8();
    // The context must equal the one used in QT_TRANSLATE_NOOP above. When no installed translator
    // has this context and text, translate returns the text unchanged, which is how the Russian
    // mode shows the core's texts.
    return QCoreApplication::translate(coreTextContext, source.constData());
}

QString TranslateMessage(const MessageText& message) {
    std::vector<std::string> arguments;
    arguments.reserve(message.arguments.size());
    // Arguments go through translation too: a fixed text given as an argument, such as a system
    // error reason, is translated, while paths and counts find no entry and come back as they are.
    for (const std::string& argument : message.arguments) {
        arguments.push_back(TranslateCoreText(QString::fromStdString(argument)).toStdString());
    }
    // The pattern is looked up with its %1, %2 placeholders still in it and filled only
    // afterwards, so the key is the bare pattern and a translation may move the placeholders.
    const std::string pattern =
        TranslateCoreText(QString::fromStdString(message.pattern)).toStdString();
    // The translated pattern is filled with the translated arguments, and the result is converted
    // back to a QString.
    return QString::fromStdString(FillPattern(pattern, arguments));
}

}  // namespace kadrum
