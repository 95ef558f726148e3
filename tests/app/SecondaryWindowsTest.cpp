/*
 * Exercises the program's secondary windows through a real main window: the options dialog and its
 * file masks, the template help, about, metadata and names preview windows, and the add-files
 * dialog's filters. Each test slot gets a fresh TMainFrm from init, shown and exposed, and loses
 * it in cleanup, while settings go to one temporary directory set in initTestCase. Modal windows
 * are driven through ModalAnswer, whose callback receives the modal window and acts on it;
 * Answered() is checked after RunAction returns. Non-modal windows are inspected directly after
 * RunAction, and placement checks compare frame centres with a few pixels of slack.
 */
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QWindow>

#include "ModalAnswer.h"
#include "app/AboutFrm.h"
#include "app/AddFilesFilters.h"
#include "app/ApplicationIdentity.h"
#include "app/MainFrm.h"
#include "app/MetadataFrm.h"
#include "app/NamesPreviewFrm.h"
#include "app/OptionsFrm.h"
#include "app/RunController.h"
#include "app/TemplateHelpFrm.h"
#include "app/WindowPlacement.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"

namespace kadrum {

using namespace Qt::StringLiterals;

class SecondaryWindowsTest : public QObject {
    Q_OBJECT

  private:
    // Shared by every slot in the run: it holds the settings path given to QSettings and the
    // photos and output folder made by the placement test.
    kadrum::test::TempDir m_dir;
    // Replaced in init before each slot and reset in cleanup, so no window state carries from one
    // test to the next.
    std::unique_ptr<TMainFrm> m_frm;

    // Runs the options command, editing the mask text and leaving the window with `leave`.
    void RunOptions(const QString& typed, const std::function<void(TOptionsFrm&)>& leave,
                    QString* shown = nullptr) {
        TOptionsFrm& options = m_frm->OptionsFrm();
        // The callback runs against the modal window: it records the masks shown on opening, then
        // types `typed` over them, so `leave` decides alone whether the typed text is applied.
        const ModalAnswer answer([&](QWidget& modal) {
            QCOMPARE(&modal, &options);
            if (shown) {
                *shown = options.FileMasksEdt().text();
            }
            options.FileMasksEdt().setText(typed);
            leave(options);
        });
        m_frm->RunAction(m_frm->OptionsAct);
        QVERIFY(answer.Answered());
        // Whatever `leave` does, the dialog must be hidden afterwards, or a later RunOptions would
        // find it still open.
        QVERIFY(!options.isVisible());
    }

  private Q_SLOTS:
    void initTestCase() {
        // Needed because theHelpWindowDoesNotBlock… closes the main window, and this keeps that
        // close from ending the application loop.
        QApplication::setQuitOnLastWindowClosed(false);
        // Settings written by the windows land in the test's temporary directory, shared by all
        // slots in this run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_dir.path()));
    }

    void init() {
        m_frm = std::make_unique<TMainFrm>();
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
    }

    void cleanup() { m_frm.reset(); }

    void optionsOkAppliesTheMasksAndCancelLeavesThem() {
        QCOMPARE(m_frm->OptionsFrm().windowTitle(), u"Настройки"_s);
        // Cancel and then Escape must both leave the default masks untouched even though "*.png"
        // was typed.
        RunOptions(u"*.png"_s, [](TOptionsFrm& options) { options.CancelButton().click(); });
        QCOMPARE(m_frm->FileMasks().GetMaskText(), "*.jpg;*.jpeg;*.mov");
        RunOptions(u"*.png"_s, [](TOptionsFrm& options) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&options, &escape);
        });
        QCOMPARE(m_frm->FileMasks().GetMaskText(), "*.jpg;*.jpeg;*.mov");

        QString shown;
        // "*.png; *.tif" is split at the semicolon with the space trimmed, giving two masks, while
        // `shown` proves the dialog opened with the previous masks.
        RunOptions(
            u"*.png; *.tif"_s, [](TOptionsFrm& options) { options.OkButton().click(); }, &shown);
        QCOMPARE(shown, u"*.jpg;*.jpeg;*.mov"_s);
        QCOMPARE(m_frm->FileMasks().Masks(), (std::vector<std::string>{"*.png", "*.tif"}));

        // An empty text confirmed with OK clears the masks, and the dialog first shows the last
        // ones rejoined without spaces, "*.png;*.tif".
        RunOptions(
            QString(), [](TOptionsFrm& options) { options.OkButton().click(); }, &shown);
        QCOMPARE(shown, u"*.png;*.tif"_s);
        QVERIFY(m_frm->FileMasks().empty());
    }

    void optionsOkIsTheDefaultButton() {
        // Return in the mask edit only confirms because OK is the default button; the result
        // "*.raw" shows the typed text was applied.
        QVERIFY(m_frm->OptionsFrm().OkButton().isDefault());
        RunOptions(u"*.raw"_s, [](TOptionsFrm& options) {
            QTest::keyClick(&options.FileMasksEdt(), Qt::Key_Return);
        });
        QCOMPARE(m_frm->FileMasks().GetMaskText(), "*.raw");
    }

    // One click fills the masks with every kind read; the add-files dialog's first filter shows
    // the same kinds.
    void optionsFillAllKindsWithOneClick() {
        const QString allKinds =
            u"*.jpg;*.jpeg;*.jpe;*.tif;*.tiff;*.nef;*.cr2;*.nrw;*.arw;*.sr2;*.srf;*.dng;*.orf;"
            u"*.rw2;*.pef;*.srw;*.3fr;*.erf;*.kdc;*.mef;*.mos;*.iiq;*.heic;*.heif;*.hif;*.avif;"
            u"*.cr3;*.mov;*.mp4;*.m4v;*.3gp;*.3g2;*.raf;*.mrw;*.png;*.webp;*.qt"_s;
        TOptionsFrm& options = m_frm->OptionsFrm();
        QCOMPARE(options.AllKindsButton().text(), u"Все поддерживаемые"_s);
        // Not auto-default, so Return in the mask edit still goes to OK rather than pressing this
        // button again.
        QVERIFY(!options.AllKindsButton().autoDefault());

        QString filled;
        // The first pass cancels after filling, so the masks stay at the defaults, and the second
        // confirms with Return, so they become the full list; both passes see the same filled
        // text.
        for (const bool confirm : {false, true}) {
            const ModalAnswer answer([&](QWidget&) {
                QTest::mouseClick(&options.AllKindsButton(), Qt::LeftButton);
                filled = options.FileMasksEdt().text();
                if (confirm) {
                    QTest::keyClick(&options.FileMasksEdt(), Qt::Key_Return);
                } else {
                    options.CancelButton().click();
                }
            });
            m_frm->RunAction(m_frm->OptionsAct);
            QVERIFY(answer.Answered());
            QCOMPARE(filled, allKinds);
            QCOMPARE(m_frm->FileMasks().GetMaskText(),
                     confirm ? allKinds.toStdString() : std::string("*.jpg;*.jpeg;*.mov"));
        }
        // The full list has 37 patterns, from "*.jpg" to "*.qt", one per readable extension.
        QCOMPARE(m_frm->FileMasks().size(), 37u);

        // The dialog's filters: every kind, then each kind with its rows of the one table.
        const QStringList filters = AddFilesFilters();
        // Six filters: index 0 is every kind, 1 to 4 are photo, raw, HEIC/HEIF/AVIF and video, and
        // the last matches all files.
        QCOMPARE(filters.size(), 6);
        QCOMPARE(filters.front(),
                 u"Все поддерживаемые ("_s + QString(allKinds).replace(u';', u' ') + u")"_s);
        QCOMPARE(filters[1], u"Фото (*.jpg *.jpeg *.jpe *.tif *.tiff *.png *.webp)"_s);
        QVERIFY(filters[2].startsWith(u"Raw (*.nef *.cr2 "_s));
        QVERIFY(filters[2].contains(u" *.cr3 *.raf *.mrw)"_s));
        QCOMPARE(filters[3], u"HEIC/HEIF/AVIF (*.heic *.heif *.hif *.avif)"_s);
        QCOMPARE(filters[4], u"Видео (*.mov *.mp4 *.m4v *.3gp *.3g2 *.qt)"_s);
        QCOMPARE(filters.back(), u"Все файлы (*)"_s);
        // Each readable extension in exactly one kind's filter, and no by-product in any.
        int kindPatterns = 0;
        // Only the four kind filters are counted; the counts are 7 photo, 20 raw, 4 HEIC family
        // and 6 video, which add up to 37, so no extension appears twice or is left out.
        for (qsizetype kind = 1; kind <= 4; ++kind) {
            kindPatterns += int(filters[kind].count(u"*."_s));
        }
        QCOMPARE(kindPatterns, 37);
        // The "*.thm" pattern must appear in no filter at all.
        QVERIFY(!filters.join(u' ').contains(u"*.thm"_s));
    }

    void theHelpTextIsMadeOfItsRuns() {
        TTemplateHelpFrm& help = m_frm->TemplateHelpFrm();
        QCOMPARE(help.windowTitle(), u"Формат шаблона"_s);
        QVERIFY(help.HelpRed().isReadOnly());
        const QTextDocument& document = *help.HelpRed().document();
        QCOMPARE(document.toPlainText(),
                 u"Формат простой:\n"
                 u"yyyy-mm-dd_\t2006-01-01_<nnn>.jpg\n"
                 u"d.m.yy.\t\t1.1.06.<nnn>.jpg\n"
                 u"\n"
                 u"Можно создавать поддиректории:\n"
                 u"yyyy\\mm\\\t2006\\01\\<nnn>.jpg"_s);

        QStringList bold;
        QStringList regular;
        // Every fragment of the help text, bold or not, must use the palette's Link colour.
        const QColor hotTrack = help.palette().color(QPalette::Link);
        // Fragments are collected block by block in order; the empty line between the two sections
        // is a block with no fragments, so it adds to neither list.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QCOMPARE(fragment.charFormat().foreground().color(), hotTrack);
                (fragment.charFormat().fontWeight() == QFont::Bold ? bold : regular)
                    .append(fragment.text());
            }
        }
        // Only the template patterns are bold, while their example names and the two headings are
        // regular, each with its leading tabs.
        QCOMPARE(bold, (QStringList{u"yyyy-mm-dd_"_s, u"d.m.yy."_s, u"yyyy\\mm\\"_s}));
        QCOMPARE(regular,
                 (QStringList{u"Формат простой:"_s, u"\t2006-01-01_<nnn>.jpg"_s,
                              u"\t\t1.1.06.<nnn>.jpg"_s, u"Можно создавать поддиректории:"_s,
                              u"\t2006\\01\\<nnn>.jpg"_s}));
    }

    void theHelpWindowDoesNotBlockAndOutlivesADisabledMainWindow() {
        TTemplateHelpFrm& help = m_frm->TemplateHelpFrm();
        QVERIFY(!help.isVisible());
        m_frm->RunAction(m_frm->HelpAct);
        QVERIFY(help.isVisible());
        // Non-modal and with no modal widget active, so the main window stays usable while help is
        // open.
        QVERIFY(!help.isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The Tool flag makes it a tool window; disabling the main window, as a run does, must
        // leave it enabled.
        QVERIFY(help.windowFlags().testFlag(Qt::Tool));

        // A run disables the main window; the help window stays usable.
        m_frm->setEnabled(false);
        QVERIFY(help.isEnabled());
        m_frm->setEnabled(true);

        // Showing it again while it is open keeps it open where it is.
        const QPoint where = help.pos();
        // Running the help command on an open window must not recentre it.
        m_frm->RunAction(m_frm->HelpAct);
        QVERIFY(help.isVisible());
        QCOMPARE(help.pos(), where);

        // Closed and shown again: it reappears where it was last.
        help.move(where + QPoint(15, 25));
        help.close();
        QVERIFY(!help.isVisible());
        m_frm->RunAction(m_frm->HelpAct);
        QCOMPARE(help.pos(), where + QPoint(15, 25));

        // Closing the main window closes it too.
        QVERIFY(m_frm->close());
        QVERIFY(!help.isVisible());
    }

    void theHelpWindowIsFirstCentredOverTheMainWindow() {
        TTemplateHelpFrm& help = m_frm->TemplateHelpFrm();
        m_frm->RunAction(m_frm->HelpAct);
        // Frame geometries include window decorations, so both centres are measured the same way.
        const QPoint helpCentre = help.frameGeometry().center();
        const QPoint mainCentre = m_frm->frameGeometry().center();
        // A Manhattan distance of at most 4 px allows rounding in centring; the message prints
        // both centres and the help frame's size.
        QVERIFY2((helpCentre - mainCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2 %3,%4 %5x%6")
                                .arg(helpCentre.x())
                                .arg(helpCentre.y())
                                .arg(mainCentre.x())
                                .arg(mainCentre.y())
                                .arg(help.frameGeometry().width())
                                .arg(help.frameGeometry().height())));
    }

    void theAboutWindowShowsTheVersionAndClosesWithOk() {
        TAboutFrm& about = m_frm->AboutFrm();
        QCOMPARE(about.windowTitle(), u"О программе \"Кадрум\""_s);
        // Version text is read from the label as the window builds it, before the window is shown.
        QCOMPARE(about.VersionLbl().text(), u"Версия 1.1"_s);
        const ModalAnswer answer([&](QWidget& modal) {
            QCOMPARE(&modal, &about);
            // Escape must close the modal about window, and it must be hidden once RunAction
            // returns.
            QTest::keyClick(&modal, Qt::Key_Escape);
        });
        m_frm->RunAction(m_frm->AboutAct);
        QVERIFY(answer.Answered());
        QVERIFY(!about.isVisible());
    }

    // The layout sizes a window when it is first shown, larger with a larger font; the window
    // is centred at that size.
    void theAboutAndOptionsWindowsAreCentredAtTheirLaidOutSize() {
        const QFont before = QApplication::font();
        // The point size is raised so the laid-out size differs from the design size; a window
        // centred at a stale size would be off.
        QFont large = before;
        // Larger than the design, still within the test screen (a window larger than the screen
        // goes to its left or top edge).
        large.setPointSize(14);
        QApplication::setFont(large);
        // Replaces the window made in init so the new main window and its dialogs are built under
        // the larger font.
        m_frm = std::make_unique<TMainFrm>();
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        const QPoint screenCentre = ScreenAreaOf(m_frm.get()).center();
        // The about window is centred on the main window, the options window on the screen.
        const QPoint mainCentre = m_frm->frameGeometry().center();

        struct Shown {
            QRect frame;
            QSize laidOut;
        };
        // Measures inside the callback while the window is open, since its frame is only known
        // then; Escape then closes it.
        const auto showAndMeasure = [&](QAction& command) {
            Shown shown;
            const ModalAnswer answer([&](QWidget& modal) {
                shown = {modal.frameGeometry(), modal.size()};
                // Holds only if neither dimension is smaller than minimumSizeHint, so the layout
                // never squeezes the window.
                QCOMPARE(modal.size(), modal.size().expandedTo(modal.minimumSizeHint()));
                QTest::keyClick(&modal, Qt::Key_Escape);
            });
            m_frm->RunAction(command);
            return shown;
        };
        for (QAction* command : {&m_frm->AboutAct, &m_frm->OptionsAct}) {
            const Shown shown = showAndMeasure(*command);
            // Before its first showing a window has no frame yet: half the frame is allowed.
            const QSize frame = shown.frame.size() - shown.laidOut;
            QVERIFY(ScreenAreaOf(m_frm.get()).contains(shown.frame));
            // About is expected around the main window's centre and options around the screen's,
            // so each is compared with its own target.
            const QPoint offset =
                shown.frame.center() - (command == &m_frm->AboutAct ? mainCentre : screenCentre);
            // With a frame 8 px wider and 30 px taller than the laid-out size, offsets up to 5
            // across and 16 down pass.
            QVERIFY2(std::abs(offset.x()) <= frame.width() / 2 + 1 &&
                         std::abs(offset.y()) <= frame.height() / 2 + 1,
                     qPrintable(QStringLiteral("%1: off by %2,%3 at %4x%5")
                                    .arg(command->objectName())
                                    .arg(offset.x())
                                    .arg(offset.y())
                                    .arg(shown.frame.width())
                                    .arg(shown.frame.height())));
        }
        // Destroyed while the large font is still set, then the original application font is
        // restored for later slots.
        m_frm.reset();
        QApplication::setFont(before);
    }

    // Qt appends the application's display name to every title that does not already end with
    // it; the program's windows show their captions alone.
    void theWindowTitlesAreTheCaptionsAlone() {
        SetApplicationIdentity();
        const QString displayName = QGuiApplication::applicationDisplayName();
        // Qt adds " — " and the display name unless the title already ends with it.
        const auto titleShown = [&displayName](const QString& title) {
            return title.endsWith(displayName) ? title
                                               : title + QStringLiteral(" \u2014 ") + displayName;
        };
        const std::pair<QWidget*, QString> windows[] = {
            {m_frm.get(), u"Кадрум"_s},
            {&m_frm->AboutFrm(), u"О программе \"Кадрум\""_s},
            {&m_frm->OptionsFrm(), u"Настройки"_s},
            {&m_frm->TemplateHelpFrm(), u"Формат шаблона"_s},
            {&m_frm->Runs().ConfirmClearFrm(), u"Очистка директории"_s},
            {&m_frm->Runs().WaitFrm(), u"Выполнение..."_s},
        };
        for (const auto& [window, caption] : windows) {
            QCOMPARE(window->windowTitle(), caption);
            // This holds only when the title already ends with the display name, so Qt would add
            // nothing and the caption is shown as it stands.
            QCOMPARE(titleShown(window->windowTitle()), caption);
        }
        // A window without a caption still shows the program's name.
        QCOMPARE(QCoreApplication::applicationName(), u"Kadrum"_s);
    }

    // The metadata, names preview and template help windows do not block; each closes with Esc
    // and with its Close button, opens centred on the main window and inside the screen, and
    // stays in front of the main window. The about window does the same, modally.
    void theSecondaryWindowsCloseCentreAndStayInFront() {
        // A small 40×20 JPEG gives the main window one real photo, selected as row 0, with an
        // output folder set before the commands are refreshed.
        const QString photo = QString::fromStdString(m_dir / "IMG_0001.JPG");
        QImage(40, 20, QImage::Format_RGB32).save(photo, "JPEG");
        m_frm->AddPhotos(AddRequest::Files({photo.toStdString()}));
        m_frm->SelectRows({0});
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(m_dir / "out"));
        // A fixed 640×480 at 120,90 keeps the main window and anything centred on it well inside
        // the screen.
        m_frm->setGeometry(120, 90, 640, 480);
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        m_frm->UpdateActions();

        const QRect screen = ScreenAreaOf(m_frm.get());
        const auto checkPlace = [&](QWidget& window) {
            QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(window.objectName()));
            const QPoint offset = window.frameGeometry().center() - m_frm->frameGeometry().center();
            QVERIFY2(offset.manhattanLength() <= 4,
                     qPrintable(window.objectName() + u" off by "_s + QString::number(offset.x()) +
                                u","_s + QString::number(offset.y())));
            QVERIFY(window.windowHandle() != nullptr);
            // Being transient for the main window is what keeps each window in front of it.
            QCOMPARE(window.windowHandle()->transientParent(), m_frm->windowHandle());
        };
        struct NonModal {
            QAction* command;
            std::function<QWidget*()> window;
            std::function<QPushButton&()> closeButton;
        };
        // Each window and Close button is fetched through a function so it is read after
        // RunAction; the metadata and names preview windows are reached through pointers that are
        // checked for null after running.
        const NonModal windows[] = {
            {&m_frm->MetadataAct, [&] { return static_cast<QWidget*>(m_frm->MetadataFrm()); },
             [&]() -> QPushButton& { return m_frm->MetadataFrm()->CloseBtn(); }},
            {&m_frm->NamesPreviewAct,
             [&] { return static_cast<QWidget*>(m_frm->NamesPreviewFrm()); },
             [&]() -> QPushButton& { return m_frm->NamesPreviewFrm()->CloseBtn(); }},
            {&m_frm->HelpAct, [&] { return static_cast<QWidget*>(&m_frm->TemplateHelpFrm()); },
             [&]() -> QPushButton& { return m_frm->TemplateHelpFrm().CloseBtn(); }},
        };
        for (const NonModal& entry : windows) {
            m_frm->RunAction(*entry.command);
            // Read after running the command, since the pointer is only checked once the command
            // has run.
            QWidget* const window = entry.window();
            QVERIFY2(window != nullptr && window->isVisible(),
                     qPrintable(entry.command->objectName()));
            QVERIFY(!window->isModal());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            checkPlace(*window);
            QCOMPARE(entry.closeButton().text(), u"Закрыть"_s);
            // The offscreen platform activates no window by itself.
            QApplication::setActiveWindow(window);
            QTRY_COMPARE(QApplication::activeWindow(), window);

            // Escape must hide the window; running the command again must reopen it, and its Close
            // button must hide it once more.
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
            m_frm->RunAction(*entry.command);
            QVERIFY(window->isVisible());
            entry.closeButton().click();
            QVERIFY(!window->isVisible());
        }

        TAboutFrm& about = m_frm->AboutFrm();
        const ModalAnswer answer([&](QWidget& modal) {
            QCOMPARE(&modal, &about);
            QVERIFY(about.isModal());
            checkPlace(about);
            QTest::keyClick(&modal, Qt::Key_Escape);
        });
        m_frm->RunAction(m_frm->AboutAct);
        QVERIFY(answer.Answered());
        QVERIFY(!about.isVisible());
    }

    // A window centred on a main window near the screen's edge is kept inside the screen.
    void aWindowCentredNearTheEdgeStaysInsideTheScreen() {
        const QRect screen = ScreenAreaOf(m_frm.get());
        // Top-left 200 px from the right edge and 150 px from the bottom with size 400×300 puts
        // the main centre exactly on the screen's bottom-right corner, so plain centring would
        // push help half off screen.
        m_frm->setGeometry(screen.right() - 200, screen.bottom() - 150, 400, 300);
        m_frm->RunAction(m_frm->HelpAct);
        TTemplateHelpFrm& help = m_frm->TemplateHelpFrm();
        QVERIFY(help.isVisible());
        QVERIFY2(screen.contains(help.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8 main %9,%10")
                                .arg(help.frameGeometry().x())
                                .arg(help.frameGeometry().y())
                                .arg(help.frameGeometry().width())
                                .arg(help.frameGeometry().height())
                                .arg(screen.x())
                                .arg(screen.y())
                                .arg(screen.width())
                                .arg(screen.height())
                                .arg(m_frm->frameGeometry().x())
                                .arg(m_frm->frameGeometry().y())));
    }

    void aboutLinksOpenTheirAddressesAndEmptyOnesAreLeftOut() {
        // Built directly rather than through the main window, so the home page and email can be
        // given and OpenUrl replaced before showing.
        TAboutFrm withLinks(nullptr, u"https://example.org/kadrum"_s, u"someone@example.org"_s);
        QList<QUrl> opened;
        // Records each address instead of opening it; the email click must yield a mailto: URL
        // built from the bare address.
        withLinks.OpenUrl = [&opened](const QUrl& url) { opened.append(url); };
        withLinks.show();
        QVERIFY(withLinks.HomePageLbl().isVisible());
        QVERIFY(withLinks.EmailLbl().isVisible());
        QTest::mouseClick(&withLinks.HomePageLbl(), Qt::LeftButton);
        QTest::mouseClick(&withLinks.EmailLbl(), Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl>{QUrl(u"https://example.org/kadrum"_s),
                                      QUrl(u"mailto:someone@example.org"_s)}));

        // With both strings empty the two link labels are hidden while the version label still
        // shows.
        TAboutFrm withoutLinks(nullptr, QString(), QString());
        withoutLinks.show();
        QVERIFY(!withoutLinks.HomePageLbl().isVisible());
        QVERIFY(!withoutLinks.EmailLbl().isVisible());
        QVERIFY(withoutLinks.VersionLbl().isVisible());
    }
};

}  // namespace kadrum

// QTEST_MAIN creates the QApplication and runs the slots in order, and the moc include supplies
// the Q_OBJECT code for this class defined in a .cpp file.
QTEST_MAIN(kadrum::SecondaryWindowsTest)
#include "SecondaryWindowsTest.moc"
