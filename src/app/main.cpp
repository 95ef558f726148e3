#include <QApplication>

#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kadrum"));
    QApplication::setApplicationName(QStringLiteral("Kadrum"));
    QApplication::setApplicationDisplayName(QStringLiteral("Кадрум"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kadrum"));
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::TMainFrm mainFrm;
    mainFrm.show();
    return QApplication::exec();
}
