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
    // What the masks left out of an add (photolist/ReadableKinds.cpp).
    QT_TRANSLATE_NOOP("kadrum::CoreText", "Добавлено %1, пропущено масками %2 (%3)"),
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
        const QString code = language.section(QLatin1Char('-'), 0, 0).toLower();
        if (code == QLatin1String("ru")) {
            return true;
        }
        if (code == QLatin1String("en")) {
            return false;
        }
    }
    return locale.language() == QLocale::Russian;
}

TTranslations::TTranslations(const QLocale& locale) {
    if (!WantsRussianTexts(locale) && m_program.load(QStringLiteral(":/i18n/kadrum_en.qm"))) {
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
    }
    // Qt ships its own texts as qtbase_<language>.qm; an English locale needs none.
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
    }
}

TTranslations::~TTranslations() {
    if (m_qtInstalled) {
        QCoreApplication::removeTranslator(&m_qt);
    }
    if (m_programInstalled) {
        QCoreApplication::removeTranslator(&m_program);
    }
}

QString TranslateCoreText(const QString& text) {
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(coreTextContext, source.constData());
}

QString TranslateMessage(const MessageText& message) {
    std::vector<std::string> arguments;
    arguments.reserve(message.arguments.size());
    for (const std::string& argument : message.arguments) {
        arguments.push_back(TranslateCoreText(QString::fromStdString(argument)).toStdString());
    }
    const std::string pattern =
        TranslateCoreText(QString::fromStdString(message.pattern)).toStdString();
    return QString::fromStdString(FillPattern(pattern, arguments));
}

}  // namespace kadrum
