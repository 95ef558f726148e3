#pragma once

#include <exception>

#include <QLocale>
#include <QString>
#include <QTranslator>

#include "base/Exception.h"

namespace kadrum {

// True when the locale's first user-interface language that the program has texts for is
// Russian. Russian is the program's own language; every other language gets the English
// translation, a German desktop included.
bool WantsRussianTexts(const QLocale& locale);

// The program's texts and Qt's own (dialog buttons, file dialogs, edit menus) in the language
// of a locale, installed into the running application for the life of this object. Needs a
// QCoreApplication.
class TTranslations {
  public:
    explicit TTranslations(const QLocale& locale);
    ~TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    // Whether the English translation of the program's texts is in use.
    bool ProgramTranslated() const { return m_programInstalled; }
    // Whether Qt's own translation for the locale was found and is in use.
    bool QtTranslated() const { return m_qtInstalled; }

  private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programInstalled = false;
    bool m_qtInstalled = false;
};

// A message of the core in the language of the installed translation, the one route by which
// the window and kadrum-cli word the core's texts: every fixed text translated, paths and
// counts as they are, a system error in the C library's words for that language.
QString TranslateMessage(const MessageText& message);

// A failure's message (MessageOf) in the language of the installed translation.
QString TranslateFailure(const std::exception& failure);

}  // namespace kadrum
