#include "qtlocale/Translations.h"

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

}  // namespace kadrum
