// The drawn tool pictures and the tool buttons of the main window.

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/Icons.h"
#include "app/MainFrm.h"
#include "app/ToolStrip.h"
#include "common/TempDir.h"

namespace kadrum {

using namespace Qt::StringLiterals;

namespace {

// Stops at the first pixel with non-zero alpha, so a fully transparent image, or one with zero
// width or height, yields false; this tells a drawn icon from a blank one.
bool HasVisiblePixels(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// Takes the default action of each tool button that is a direct child of the strip, in child
// order; buttons nested deeper are not collected, and a button with no default action adds a null
// pointer, so the list comparison would not match.
QList<QAction*> ButtonActions(const QWidget& strip) {
    QList<QAction*> actions;
    for (const QToolButton* const button :
         strip.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        actions.append(button->defaultAction());
    }
    return actions;
}

}  // namespace

class ToolIconsTest : public QObject {
    Q_OBJECT

  private:
    // Pointed to by QSettings for the whole test case, so it has to outlive every window the tests
    // create.
    kadrum::test::TempDir m_dir;

  private Q_SLOTS:
    // Keeps the application alive when a test window closes, and sends native user-scope settings
    // to the temporary directory so the main window reads and writes none of the user's real
    // settings.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.path()));
    }

    void everyIconIsDrawnAtTheSizeAskedFor() {
        const std::pair<QIcon, const char*> icons[] = {{HelpIcon(), "help"},
                                                       {UpIcon(), "up"},
                                                       {DownIcon(), "down"},
                                                       {ProgramIcon(), "program"}};
        for (const auto& [icon, name] : icons) {
            // Each icon is asked for at a small, an in-between and a large side at device ratio 1,
            // so the pixmap must match the side exactly and still hold at least one visible pixel.
            for (const int side : {16, 20, 48}) {
                const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
                QVERIFY2(pixmap.size() == QSize(side, side), name);
                QVERIFY2(HasVisiblePixels(pixmap.toImage()), name);
            }
            // The sizes a window system picks the program's icon from.
            QCOMPARE(icon.availableSizes(),
                     QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
        }
    }

    void aDisabledIconLooksDifferentFromTheEnabledOne() {
        const QIcon icon = UpIcon();
        const QImage normal = icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
        QVERIFY(HasVisiblePixels(disabled));
        // Whole images are compared: a disabled pixmap equal to the normal one fails here, and an
        // empty one has already failed at the check above.
        QVERIFY(normal != disabled);
    }

    void aToolStripButtonRunsItsActionAndFollowsItsState() {
        ToolStrip strip;
        QAction action(u"Вверх"_s);
        action.setToolTip(u"Передвинуть вверх"_s);
        action.setIcon(UpIcon());
        strip.AddButton(action);
        strip.show();
        auto* const button = strip.findChild<QToolButton*>();
        QVERIFY(button != nullptr);
        QCOMPARE(button->toolTip(), u"Передвинуть вверх"_s);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button->iconSize(), QSize(16, 16));
        // As on a tool bar: flat, and not in the focus chain.
        QVERIFY(button->autoRaise());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);

        // A click on the enabled button triggers the action once; after the action is disabled,
        // the button follows it, and a second click leaves the count at 1.
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        action.setEnabled(false);
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
    }

    void theMainWindowsToolButtonsRunItsActions() {
        TMainFrm frm;
        const auto* const listTools = frm.findChild<QWidget*>(u"ToolBar2"_s);
        const auto* const templateTools = frm.findChild<QWidget*>(u"ToolBar1"_s);
        QVERIFY(listTools != nullptr && templateTools != nullptr);
        // The list strip must carry exactly Up and then Down, in the order of its direct child
        // buttons, and the template strip only Help.
        QCOMPARE(ButtonActions(*listTools), QList<QAction*>({&frm.UpAct, &frm.DownAct}));
        QCOMPARE(ButtonActions(*templateTools), QList<QAction*>({&frm.HelpAct}));
    }
};

}  // namespace kadrum

// QTEST_MAIN creates a QApplication, which the widget tests need, and runs the private slots in
// the order they are declared.
QTEST_MAIN(kadrum::ToolIconsTest)
#include "ToolIconsTest.moc"
