// Starts the program as its own entry does (translations, identity, locale, the main window),
// shows the window and ends as soon as it is idle.
//
// It ends with QCoreApplication::exit, which leaves the event loop without closing the window:
// closing would save the settings (a durable write with a disk flush), which is the cost of
// closing the program, not of starting it. The yardstick ends the same way.

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include "app/ApplicationIdentity.h"
#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"
#include "qtlocale/Translations.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const kadrum::TTranslations translations(QLocale::system());
    kadrum::SetApplicationIdentity();
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::TMainFrm mainFrm;
    mainFrm.show();
    // A zero timer fires once every pending event, the window's first paint among them, is served.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
