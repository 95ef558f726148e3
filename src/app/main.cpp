#include <QApplication>
#include <QLocale>

#include "app/ApplicationIdentity.h"
#include "app/MainFrm.h"
#include "qtlocale/QtLocaleDateSettings.h"
#include "qtlocale/Translations.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Before the first window and the first text: English unless the desktop speaks Russian.
    const kadrum::TTranslations translations(QLocale::system());
    kadrum::SetApplicationIdentity();
    kadrum::ReloadSystemLocaleDateSettings();

    kadrum::TMainFrm mainFrm;
    mainFrm.show();
    return QApplication::exec();
}
