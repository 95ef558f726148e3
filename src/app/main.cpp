#include <QApplication>

#include "app/ApplicationIdentity.h"
#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kadrum::SetApplicationIdentity();
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::TMainFrm mainFrm;
    mainFrm.show();
    return QApplication::exec();
}
