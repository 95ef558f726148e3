// The main window starts alone: its secondary windows are made when a command first needs them.

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTest>

#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/OptionsFrm.h"
#include "app/RunController.h"
#include "app/TemplateHelpFrm.h"
#include "app/TimeShiftFrm.h"
#include "common/TempDir.h"

namespace kadrum {

// Each slot builds its own TMainFrm and counts the top-level dialogs and help windows that exist,
// shown or hidden, to see when the window's accessors make them.
class FirstUseWindowsTest : public QObject {
    Q_OBJECT

  private:
    // Holds the settings files for the whole run, so the tests neither read nor change the user's
    // own settings.
    kadrum::test::TempDir m_dir;

    // The dialogs and tool windows that exist now, shown or hidden.
    static QWidgetList SecondaryWindows() {
        QWidgetList found;
        // Top-level widgets include hidden ones, so a window that was made but never shown still
        // counts.
        for (QWidget* const window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(window) != nullptr ||
                qobject_cast<TTemplateHelpFrm*>(window) != nullptr) {
                found.append(window);
            }
        }
        return found;
    }

  private Q_SLOTS:
    void initTestCase() {
        // Keeps the application from quitting when a test closes a window.
        QApplication::setQuitOnLastWindowClosed(false);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.path()));
    }

    void aShownMainWindowHasMadeNoSecondaryWindow() {
        TMainFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(SecondaryWindows(), QWidgetList());
    }

    // The help command makes exactly one secondary window, the one its accessor returns, and shows
    // it. Run again after a close, it shows that same window and makes no new one.
    void theHelpCommandMakesItsWindowOnceAndShowsIt() {
        TMainFrm frm;
        frm.show();
        frm.RunAction(frm.HelpAct);
        const QWidgetList made = SecondaryWindows();
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.front(), &frm.TemplateHelpFrm());
        QVERIFY(frm.TemplateHelpFrm().isVisible());

        frm.TemplateHelpFrm().close();
        frm.RunAction(frm.HelpAct);
        QCOMPARE(SecondaryWindows(), made);
        QVERIFY(frm.TemplateHelpFrm().isVisible());
    }

    void eachWindowIsMadeOnItsFirstUseAndKeptThen() {
        TMainFrm frm;
        // Each accessor called twice returns the same object, and the five accessors together make
        // exactly five secondary windows, none of them shown.
        const QList<QWidget*> first = {&frm.AboutFrm(), &frm.OptionsFrm(), &frm.TimeShiftFrm(),
                                       &frm.Runs().WaitFrm(), &frm.Runs().ConfirmClearFrm()};
        const QList<QWidget*> again = {&frm.AboutFrm(), &frm.OptionsFrm(), &frm.TimeShiftFrm(),
                                       &frm.Runs().WaitFrm(), &frm.Runs().ConfirmClearFrm()};
        QCOMPARE(again, first);
        QCOMPARE(SecondaryWindows().size(), first.size());
        for (const QWidget* const window : first) {
            QVERIFY(!window->isVisible());
        }
    }
};

}  // namespace kadrum

QTEST_MAIN(kadrum::FirstUseWindowsTest)
#include "FirstUseWindowsTest.moc"
