// A screen whose available area is smaller than the windows' design sizes: at a scale of 2 a
// 1 000-pixel screen is 500 pixels high, and the main window's first-start size (621 x 508)
// would not fit.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/MetadataFrm.h"
#include "app/SettingsStore.h"
#include "app/TemplateHelpFrm.h"
#include "app/WindowPlacement.h"

namespace kadrum {

using namespace Qt::StringLiterals;

class SmallScreenTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void theScreenIsTheSmallOne() {
        const QScreen* const screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->devicePixelRatio(), 2.0);
        QCOMPARE(screen->geometry().size(), QSize(960, 500));
    }

    void theMainWindowIsNeverLargerThanTheScreen() {
        TMainFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const QRect area = ScreenAreaOf(&frm);
        QVERIFY2(
            frm.frameGeometry().height() <= area.height(),
            qPrintable(
                QStringLiteral("%1 in %2").arg(frm.frameGeometry().height()).arg(area.height())));
        QVERIFY(frm.frameGeometry().width() <= area.width());
        // Narrower than the screen, it keeps its design width.
        QCOMPARE(frm.width(), 621);
    }

    // A size stored on a larger screen is fitted too.
    void aStoredSizeIsFittedToTheScreen() {
        {
            QSettings settings(SettingsStore::DefaultFilePath(), QSettings::IniFormat);
            settings.setValue(u"Width"_s, 1800);
            settings.setValue(u"Height"_s, 1200);
        }
        TMainFrm frm;
        const QRect area = ScreenAreaOf(&frm);
        QVERIFY(frm.width() <= area.width());
        QVERIFY(frm.height() <= area.height());
        QSettings(SettingsStore::DefaultFilePath(), QSettings::IniFormat).clear();
    }

    void theSecondaryWindowsFitTheScreen() {
        TMainFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        const QRect area = ScreenAreaOf(&frm);
        TMetadataFrm metadata(&frm);
        metadata.resize(560, 900);
        metadata.show();
        QVERIFY(QTest::qWaitForWindowExposed(&metadata));
        QVERIFY2(area.contains(metadata.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(metadata.frameGeometry().x())
                                .arg(metadata.frameGeometry().y())
                                .arg(metadata.frameGeometry().width())
                                .arg(metadata.frameGeometry().height())));
    }
};

}  // namespace kadrum

int main(int argc, char* argv[]) {
    // One screen of 1 920 x 1 000 device pixels, at a scale of 2 as on a high-density display.
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screens.json"));
    QFile json(file);
    if (!json.open(QIODevice::WriteOnly)) {
        return 1;
    }
    json.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1920, "height": 1000,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    json.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    kadrum::SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SmallScreenTest.moc"
