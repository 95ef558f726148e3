#pragma once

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

// A fixed text of the core (a status or a message without a file name in it) in the language
// of the installed translation; any other text, and every text in Russian, comes back as it is.
QString TranslateCoreText(const QString& text);

// A core message in the language of the installed translation: its fixed text translated, each
// of its parts too when it is a fixed text of the core (a system error's reason), paths as they
// are.
QString TranslateMessage(const MessageText& message);

}  // namespace kadrum
