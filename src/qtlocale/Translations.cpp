#include "qtlocale/Translations.h"

#include <string>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>

namespace kadrum {

namespace {

// Context of the core's fixed texts in the translation files.
constexpr char coreTextContext[] = "kadrum::CoreText";

std::string TranslatedText(MessageCode code) {
    const std::string russian(RussianText(code));
    return QCoreApplication::translate(coreTextContext, russian.c_str()).toStdString();
}

// The C library locale whose words a system error gets. The program's own language is Russian;
// a translation names the locale of its own language, as Qt's translations name their layout
// direction.
std::string SystemErrorLocale() {
    //: The C library locale for the texts of system errors; "C" for English.
    return QCoreApplication::translate("kadrum::CoreText", "ru_RU.UTF-8").toStdString();
}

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

QString TranslateMessage(const MessageText& message) {
    const MessageWording wording{TranslatedText, SystemErrorLocale()};
    return QString::fromStdString(message.Filled(wording));
}

QString TranslateFailure(const std::exception& failure) {
    return TranslateMessage(MessageOf(failure));
}

}  // namespace kadrum
