// Starts the program's window, shows it and quits as soon as it is idle.

#include <QApplication>
#include <QTimer>

#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kadrum"));
    QApplication::setApplicationName(QStringLiteral("Kadrum"));
    QApplication::setApplicationDisplayName(QStringLiteral("Кадрум"));
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::TMainFrm mainFrm;
    mainFrm.show();
    // A zero timer fires once every pending event, the window's first paint among them, is served.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
