// The main window driven from the keyboard: the focus chain, the access keys, the keys of the
// list and the menus' marks.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include "ModalAnswer.h"
#include "app/MainFrm.h"
#include "app/Mnemonics.h"
#include "app/TimeShiftFrm.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "qtlocale/Translations.h"

namespace kadrum {

using namespace Qt::StringLiterals;

class MainFrmKeyboardTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;
    int m_added = 0;

    // One file per letter, named after it, its file time a minute after the one before, so
    // that the list takes them in the order of the letters.
    void AddRows(const QString& names) {
        std::vector<std::string> files;
        const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (int i = 0; i < names.size(); ++i) {
            const std::string path = *m_dir / (names.mid(i, 1) + u".mov"_s).toStdString();
            std::ofstream(path) << std::string(std::size_t(i + 1) * 100, 'x');
            std::filesystem::last_write_time(path, start + std::chrono::minutes(m_added++));
            files.push_back(path);
        }
        m_frm->AddPhotos(AddRequest::Files(files));
    }

    QString Order() const {
        QString order;
        for (const TFileRow row : m_frm->FileList().Rows()) {
            order += QString::fromStdString(row.Caption()).left(1);
        }
        return order;
    }

    void ShowActive() {
        m_frm->show();
        QApplication::setActiveWindow(m_frm.get());
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
    }

    // A key as the keyboard sends it; QTest makes the text of Latin keys only, and an access key
    // is matched by its key code.
    static void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), QString(), modifiers);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), QString(), modifiers);
    }

    // Alt with the marked letter of `caption`.
    static void PressAccessKey(QWidget* target, const QString& caption) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        QVERIFY2(!key.isEmpty(), qPrintable(caption));
        PressKey(target, key[0].key(), Qt::AltModifier);
    }

    // Every access key a window offers, with the caption that marks it: the menu bar's titles,
    // the labels that lead to a field, the buttons and the group boxes.
    static QList<std::pair<QKeySequence, QString>> AccessKeys(QWidget& window) {
        QList<std::pair<QKeySequence, QString>> keys;
        const auto add = [&keys](const QString& caption) {
            const QKeySequence key = QKeySequence::mnemonic(caption);
            if (!key.isEmpty()) {
                keys.append({key, caption});
            }
        };
        if (auto* const main = qobject_cast<QMainWindow*>(&window)) {
            for (const QAction* const menu : main->menuBar()->actions()) {
                add(menu->text());
            }
        }
        for (const QLabel* const label : window.findChildren<QLabel*>()) {
            if (label->buddy() != nullptr) {
                add(label->text());
            }
        }
        for (const QAbstractButton* const button : window.findChildren<QAbstractButton*>()) {
            add(button->text());
        }
        for (const QGroupBox* const box : window.findChildren<QGroupBox*>()) {
            add(box->title());
        }
        return keys;
    }

    static void CheckAccessKeysAreDistinct(QWidget& window) {
        const QList<std::pair<QKeySequence, QString>> keys = AccessKeys(window);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            for (qsizetype j = i + 1; j < keys.size(); ++j) {
                QVERIFY2(keys[i].first != keys[j].first,
                         qPrintable(keys[i].second + u" / "_s + keys[j].second));
            }
        }
    }

  private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_frm = std::make_unique<TMainFrm>();
    }

    void cleanup() {
        m_frm.reset();
        m_dir.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Tab and Ctrl+Tab leave the list at once, whichever row is current, and walk the window's
    // controls in their order; the selection and the preview stay as they were.
    void tabLeavesTheListAndWalksTheControlsInOrder() {
        AddRows(u"ABC"_s);
        m_frm->TargetDirectoryEdt().setText(u"/photos"_s);
        m_frm->StartNumberEdt().setText(u"5"_s);
        m_frm->UpdateActions();
        ShowActive();
        QWidget* const list = &m_frm->FilesLvw();
        QWidget* const help = m_frm->findChild<QWidget*>(u"ToolBar1"_s)->findChild<QToolButton*>();
        QVERIFY(help != nullptr);
        const QList<QWidget*> expected = {
            &m_frm->TargetDirectoryEdt(),
            m_frm->findChild<QPushButton*>(u"Button1"_s),
            m_frm->findChild<QLineEdit*>(u"BackupDirectoryEdt"_s),
            m_frm->findChild<QPushButton*>(u"BackupBrowseButton"_s),
            m_frm->findChild<QCheckBox*>(u"VerifyCopiesChk"_s),
            &m_frm->TemplateEdt(),
            // One stop for the two radio buttons: the one that is on.
            &m_frm->FileTimeRbt(),
            help,
            m_frm->findChild<QPushButton*>(u"Button2"_s),
            &m_frm->StartNumberEdt(),
            m_frm->findChild<QPushButton*>(u"Button3"_s),
            &m_frm->OneNumberPerShotChk(),
            list,
        };
        for (const auto modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            list->setFocus();
            m_frm->SelectRows({1});
            m_frm->FilesLvw().setCurrentIndex(m_frm->Model().index(1, 1));
            QList<QWidget*> walked;
            for (qsizetype step = 0; step < expected.size(); ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
                walked.append(QApplication::focusWidget());
                // Only the list takes Ctrl+Tab; the fields after it get plain Tab.
                if (modifiers != Qt::KeyboardModifiers()) {
                    break;
                }
            }
            QCOMPARE(walked, expected.mid(0, walked.size()));
            QCOMPARE(m_frm->SelectedRows(), std::vector<int>{1});
        }

        // Back again with Shift+Tab and Ctrl+Shift+Tab.
        m_frm->TargetDirectoryEdt().setFocus();
        QTest::keyClick(&m_frm->TargetDirectoryEdt(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), &m_frm->OneNumberPerShotChk());
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{1});
    }

    // Alt with a label's marked letter takes the keyboard to its field; a button's letter
    // presses it.
    void accessKeysReachEveryControl() {
        AddRows(u"AB"_s);
        ShowActive();
        QWidget* const from = &m_frm->FilesLvw();
        from->setFocus();
        struct Case {
            const char* label;
            QWidget* field;
        };
        const Case fields[] = {
            {"Label1", &m_frm->TargetDirectoryEdt()},
            {"GroupBox1", &m_frm->TemplateEdt()},
            {"Label3", &m_frm->StartNumberEdt()},
        };
        for (const Case& c : fields) {
            QObject* const owner = m_frm->findChild<QObject*>(QLatin1String(c.label));
            QVERIFY2(owner != nullptr, c.label);
            const QString caption = qobject_cast<QLabel*>(owner) != nullptr
                                        ? qobject_cast<QLabel*>(owner)->text()
                                        : qobject_cast<QGroupBox*>(owner)->title();
            from->setFocus();
            PressAccessKey(QApplication::focusWidget(), caption);
            QCOMPARE(QApplication::focusWidget(), c.field);
        }

        PressAccessKey(QApplication::focusWidget(), m_frm->ShotTimeRbt().text());
        QTRY_VERIFY(m_frm->ShotTimeRbt().isChecked());
        PressAccessKey(QApplication::focusWidget(), m_frm->FileTimeRbt().text());
        QTRY_VERIFY(m_frm->FileTimeRbt().isChecked());
        PressAccessKey(QApplication::focusWidget(), m_frm->OneNumberPerShotChk().text());
        QTRY_VERIFY(m_frm->OneNumberPerShotChk().isChecked());

        m_frm->StartNumberEdt().setText(u"7"_s);
        m_frm->UpdateActions();
        auto* const reset = m_frm->findChild<QPushButton*>(u"Button3"_s);
        PressAccessKey(QApplication::focusWidget(), reset->text());
        QTRY_COMPARE(m_frm->StartNumberEdt().text(), u"1"_s);
    }

    void noTwoControlsOfAWindowShareAnAccessKey_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    }

    void noTwoControlsOfAWindowShareAnAccessKey() {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        const TTranslations translations{QLocale()};
        TMainFrm frm;
        CheckAccessKeysAreDistinct(frm);
        // Each field is reached by a label's or its group's key.
        const QList<std::pair<QKeySequence, QString>> keys = AccessKeys(frm);
        QVERIFY(keys.size() >= 11);
        CheckAccessKeysAreDistinct(frm.TimeShiftFrm());
        QCOMPARE(AccessKeys(frm.TimeShiftFrm()).size(), 4);
    }

    void theRussianFieldLabelsAreMarked() {
        QCOMPARE(m_frm->findChild<QLabel*>(u"Label1"_s)->text(), u"&Целевая директория"_s);
        QCOMPARE(m_frm->findChild<QGroupBox*>(u"GroupBox1"_s)->title(), u"&Шаблон"_s);
        QCOMPARE(m_frm->findChild<QLabel*>(u"Label3"_s)->text(), u"&Нумерация с"_s);
    }

    // Ctrl+Up and Ctrl+Down run the arrow buttons' commands while the list has the keyboard;
    // Home and End go to the ends; letters typed find a name.
    void theListsKeysMoveAndFindRows() {
        AddRows(u"ABCDE"_s);
        ShowActive();
        FilesListView& list = m_frm->FilesLvw();
        list.setFocus();
        m_frm->SelectRows({2});
        m_frm->UpdateActions();
        QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Order(), u"ACBDE"_s);
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{1});
        m_frm->UpdateActions();
        QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
        m_frm->UpdateActions();
        QTest::keyClick(&list, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(Order(), u"ABDCE"_s);
        QCOMPARE(m_frm->UpAct.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
        QCOMPARE(m_frm->DownAct.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Down));

        // In a field the keys are the field's.
        m_frm->TemplateEdt().setFocus();
        m_frm->UpdateActions();
        QTest::keyClick(&m_frm->TemplateEdt(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(Order(), u"ABDCE"_s);

        list.setFocus();
        // From a cell of another column: Home and End go to the first and the last row.
        list.setCurrentIndex(m_frm->Model().index(2, 3));
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{0});
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{4});

        list.setCurrentIndex(m_frm->Model().index(4, 1));
        QTest::keyClicks(&list, u"d"_s);
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{2});
        QCOMPARE(QString::fromStdString(m_frm->FileList().Row(2).Caption()), u"D.mov"_s);
    }

    // Menu items that open a window end with "..."; Exit has Ctrl+Q.
    void theMenusTellWhatOpensAWindow() {
        for (QAction* const opens :
             {&m_frm->AddFilesAct, &m_frm->AddDirectoryAct, &m_frm->OptionsAct, &m_frm->HelpAct,
              &m_frm->AboutAct, &m_frm->NamesPreviewAct, &m_frm->MetadataAct,
              &m_frm->TimeShiftAct}) {
            QVERIFY2(opens->text().endsWith(u"..."_s), qPrintable(opens->text()));
        }
        for (QAction* const acts : {&m_frm->DeleteAct, &m_frm->ClearAct, &m_frm->ExitAct,
                                    &m_frm->NameSortAct, &m_frm->SelectCameraAct}) {
            QVERIFY2(!acts->text().endsWith(u"..."_s), qPrintable(acts->text()));
        }
        QCOMPARE(WithoutMnemonic(m_frm->ExitAct.text()), u"Выход"_s);
        QCOMPARE(m_frm->ExitAct.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        ShowActive();
        QTest::keyClick(m_frm.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!m_frm->isVisible());
    }

    // The sort last applied is checked until a move, a drag or an add changes the order.
    void theAppliedSortIsCheckedUntilTheOrderChanges() {
        AddRows(u"CAB"_s);
        QAction* const sorts[] = {&m_frm->NameSortAct, &m_frm->FileTimeSortAct,
                                  &m_frm->ShotTimeSortAct};
        for (QAction* const sort : sorts) {
            QVERIFY(sort->isCheckable());
        }
        const auto checkedNow = [&] {
            QList<bool> marks;
            for (QAction* const sort : sorts) {
                marks.append(sort->isChecked());
            }
            return marks;
        };
        QCOMPARE(checkedNow(), (QList<bool>{false, false, false}));
        m_frm->NameSortAct.trigger();
        QCOMPARE(Order(), u"ABC"_s);
        QCOMPARE(checkedNow(), (QList<bool>{true, false, false}));
        // Run again, the command keeps its mark.
        m_frm->NameSortAct.trigger();
        QCOMPARE(checkedNow(), (QList<bool>{true, false, false}));
        m_frm->FileTimeSortAct.trigger();
        QCOMPARE(Order(), u"CAB"_s);
        QCOMPARE(checkedNow(), (QList<bool>{false, true, false}));

        m_frm->SelectRows({2});
        m_frm->UpdateActions();
        m_frm->RunAction(m_frm->UpAct);
        QCOMPARE(checkedNow(), (QList<bool>{false, false, false}));

        m_frm->ShotTimeSortAct.trigger();
        QCOMPARE(checkedNow(), (QList<bool>{false, false, true}));
        AddRows(u"D"_s);
        QCOMPARE(checkedNow(), (QList<bool>{false, false, false}));

        // A drag inside the list is a move by hand too.
        m_frm->NameSortAct.trigger();
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        FilesListView& view = m_frm->FilesLvw();
        m_frm->SelectRows({0});
        const QPoint from = view.visualRect(m_frm->Model().index(0, 0)).center();
        const QPoint to(from.x(), view.viewport()->height() - 2);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.viewport(), from + QPoint(0, 10));
        QTest::mouseMove(view.viewport(), to);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
        QVERIFY(Order() != u"ABCD"_s);
        QCOMPARE(checkedNow(), (QList<bool>{false, false, false}));
    }

    // A greyed names preview says what it waits for.
    void aGreyedNamesPreviewSaysWhy() {
        m_frm->UpdateActions();
        QVERIFY(!m_frm->NamesPreviewAct.isEnabled());
        QCOMPARE(m_frm->NamesPreviewAct.toolTip(), u"Список файлов пуст"_s);
        AddRows(u"A"_s);
        m_frm->UpdateActions();
        QCOMPARE(m_frm->NamesPreviewAct.toolTip(), u"Не указана целевая директория"_s);
        m_frm->TargetDirectoryEdt().setText(u"   "_s);
        m_frm->UpdateActions();
        QCOMPARE(m_frm->NamesPreviewAct.toolTip(), u"Не указана целевая директория"_s);
        m_frm->TargetDirectoryEdt().setText(u"/photos"_s);
        m_frm->UpdateActions();
        QVERIFY(m_frm->NamesPreviewAct.isEnabled());
        // An enabled command has no tool tip in the menu.
        QCOMPARE(m_frm->NamesPreviewAct.toolTip(), u"Предпросмотр имён"_s);
    }
};

}  // namespace kadrum

QTEST_MAIN(kadrum::MainFrmKeyboardTest)
#include "MainFrmKeyboardTest.moc"
