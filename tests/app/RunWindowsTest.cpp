/*
 * Tests the windows of a rename-and-copy run and the RunController that drives them. GoActExecute
 * disables the main window, shows the progress window (TWaitFrm) and runs a TWorker. The worker
 * may stop at the clear-the-target question (TConfirmClearFrm), copies the source rows into the
 * target directory under numbered names, and ends with finished (carrying the next start number)
 * and RunEnded. Modal windows open in their own event loops, so AnswerNextModal answers them from
 * a polling timer. Each test gets three fresh source files, a scratch home whose Trash receives
 * cleared entries, and a controller whose input callback reads the current sources and
 * start-number field on every run.
 */
#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "QtTestFiles.h"
#include "app/ConfirmClearFrm.h"
#include "app/RunController.h"
#include "app/WaitFrm.h"
#include "app/Worker.h"
#include "common/ScratchHome.h"
#include "common/TempDir.h"
#include "renamer/RunInputs.h"

namespace kadrum {

using namespace Qt::StringLiterals;

namespace {

using test::WriteFile;

// Lists every entry, including hidden ones, sorted by name, so comparisons with expected lists do
// not depend on directory order.
QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

}  // namespace

class RunWindowsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void waitFrmResetsAndFinishes();
    void waitFrmCloseBoxOnlyHides();
    void waitFrmStopCommandOnlyAsksForTheStop();
    void confirmClearFrmAcceptsOnlyWithItsFirstButton_data();
    void confirmClearFrmAcceptsOnlyWithItsFirstButton();

    void successfulRunLeavesTheFinishedWindowOpen();
    void refusedQuestionChangesNothing();
    void confirmedQuestionClearsAndCopies();
    void stopDuringTheQuestionCopiesNothing();
    void failureIsShownInTheErrorDialog();
    void aStopDuringCopyingSaysHowFarTheRunGot();

  private:
    // Serves the next modal window that opens, from inside its own event loop.
    void AnswerNextModal(std::function<void(QWidget&)> answer);
    void startRunAndWait();
    // The target directory's name is non-ASCII, so path conversion through std::string and QString
    // is exercised on every run.
    QString Target() const { return QString::fromStdString(*m_dir / "Фото"); }
    QWidget* ConfirmButton(const char* name) {
        return m_confirmFrm->findChild<QPushButton*>(QLatin1String(name));
    }
    QPushButton* WaitButton() { return m_waitFrm->findChild<QPushButton*>(u"Button1"_s); }

    std::unique_ptr<kadrum::test::TempDir> m_scratch;
    std::unique_ptr<kadrum::test::ScratchHome> m_home;
    std::unique_ptr<kadrum::test::TempDir> m_dir;
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<QLineEdit> m_startNumberEdt;
    std::unique_ptr<RunController> m_controller;
    TWaitFrm* m_waitFrm = nullptr;
    TConfirmClearFrm* m_confirmFrm = nullptr;
    QStringList m_sources;
    QStringList m_finished;  // what the finished signals carried
    // Polls for the modal window that AnswerNextModal is waiting to serve.
    QTimer m_modalPoll;
    std::function<void(QWidget&)> m_answer;
};

void RunWindowsTest::AnswerNextModal(std::function<void(QWidget&)> answer) {
    // Any earlier timer connection is dropped first, so only the newest answer can run.
    m_answer = std::move(answer);
    m_modalPoll.disconnect();
    m_modalPoll.setInterval(5);
    connect(&m_modalPoll, &QTimer::timeout, this, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The timer is stopped and m_answer emptied before the answer runs, so a modal opened
            // by the answer itself is never served by the same function again.
            m_modalPoll.stop();
            std::exchange(m_answer, nullptr)(*modal);
        }
    });
    m_modalPoll.start();
}

void RunWindowsTest::init() {
    // Clearing moves entries into the home Trash: a scratch one.
    m_scratch = std::make_unique<kadrum::test::TempDir>();
    // The scratch home sits inside m_scratch, so cleanup must reset it before that directory is
    // removed.
    m_home = std::make_unique<kadrum::test::ScratchHome>(*m_scratch);
    m_dir = std::make_unique<kadrum::test::TempDir>();
    m_sources.clear();
    // Three sources under in/, two JPGs and a clip, so the copies are expected as 001.JPG, 002.JPG
    // and 003.mov.
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "clip.mov"}) {
        const QString path = QString::fromStdString(*m_dir / (std::string("in/") + name));
        WriteFile(path, QByteArray("photo ") + name);
        m_sources << path;
    }
    m_mainWindow = std::make_unique<QWidget>();
    m_startNumberEdt = std::make_unique<QLineEdit>(u"1"_s, m_mainWindow.get());
    m_mainWindow->show();
    // The callback is called at each run start, so changes to m_sources or to the field's text
    // between runs reach the next run.
    m_controller = std::make_unique<RunController>(*m_mainWindow, [this] {
        RunInputs inputs;
        for (const QString& source : m_sources) {
            inputs.rows.push_back(TFileInfo{.FileName = source.toStdString()});
        }
        inputs.startNumberText = m_startNumberEdt->text().toStdString();
        inputs.targetDirectoryText = Target().toStdString();
        return inputs;
    });
    // The main window's part: the field takes the next start number.
    connect(m_controller.get(), &RunController::finished, m_startNumberEdt.get(),
            &QLineEdit::setText);
    m_finished.clear();
    connect(m_controller.get(), &RunController::finished, this,
            [this](const QString& nextStartNumber) { m_finished << nextStartNumber; });
    // The controller owns both windows; these pointers stay valid until m_controller is reset in
    // cleanup.
    m_waitFrm = &m_controller->WaitFrm();
    m_confirmFrm = &m_controller->ConfirmClearFrm();
}

void RunWindowsTest::cleanup() {
    // Teardown runs in reverse order of creation: the poll stops first so no answer fires during
    // teardown, and the controller goes before the main window it was built on.
    m_modalPoll.stop();
    m_controller.reset();
    m_startNumberEdt.reset();
    m_mainWindow.reset();
    m_dir.reset();
    m_home.reset();
    m_scratch.reset();
}

void RunWindowsTest::startRunAndWait() {
    QSignalSpy ended(m_controller.get(), &RunController::RunEnded);
    // The main window must already be disabled and the progress window shown when GoActExecute
    // returns, before any event is processed. RunEnded is then awaited for up to 10 s.
    m_controller->GoActExecute();
    QVERIFY(!m_mainWindow->isEnabled());
    QVERIFY(m_waitFrm->isVisible());
    QVERIFY(m_waitFrm->isEnabled());
    QVERIFY(ended.wait(10000));
    QVERIFY(m_mainWindow->isEnabled());
}

void RunWindowsTest::waitFrmResetsAndFinishes() {
    TWaitFrm& frm = *m_waitFrm;
    QCOMPARE(frm.windowTitle(), u"Выполнение..."_s);
    QVERIFY(frm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* const label = frm.findChild<QLabel*>(u"MessageLbl"_s);
    auto* const bar = frm.findChild<QProgressBar*>(u"WorkPbr"_s);
    QVERIFY(label && bar && WaitButton());
    QVERIFY(frm.findChild<QAction*>(u"StopAct"_s));
    QVERIFY(frm.findChild<QAction*>(u"OkAct"_s));

    auto* const count = frm.findChild<QLabel*>(u"CountLbl"_s);
    auto* const file = frm.findChild<QLabel*>(u"FileLbl"_s);
    auto* const openFolder = frm.findChild<QPushButton*>(u"OpenFolderButton"_s);
    QVERIFY(count && file && openFolder);
    QStringList opened;
    // OpenFolder is replaced, so clicking the button records the directory instead of opening a
    // file manager.
    frm.OpenFolder = [&opened](const QString& directory) { opened << directory; };

    frm.Start();
    QVERIFY(frm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(openFolder->isHidden());
    frm.SetMessage(u"Переименование..."_s);
    // The index is zero-based, so row 1 of 3 is shown as the second file. The label shows only the
    // file name, and the full path goes into its tooltip.
    frm.SetCurrentFile(1, 3, u"/card/DCIM/IMG_0002.JPG"_s);
    frm.SetProgress(1, 3);
    // The status stays; the count and the file's name come under it.
    QCOMPARE(label->text(), u"Переименование..."_s);
    QCOMPARE(count->text(), u"2 из 3"_s);
    QCOMPARE(file->text(), u"IMG_0002.JPG"_s);
    QCOMPARE(file->toolTip(), u"/card/DCIM/IMG_0002.JPG"_s);
    frm.SetProgress(2, 3);
    // Finish sets the bar to the total (3) even though the last progress reported was 2.
    frm.Finish(3, u"/home/user/Фото"_s);
    QCOMPARE(label->text(), u"Готово"_s);
    QCOMPARE(count->text(), u"Скопировано файлов: 3 в /home/user/Фото"_s);
    QVERIFY(file->isHidden());
    QCOMPARE(bar->value(), 3);
    QCOMPARE(WaitButton()->text(), u"Закрыть"_s);
    QVERIFY(frm.isVisible());
    QVERIFY(!openFolder->isHidden());
    QCOMPARE(openFolder->text(), u"Открыть папку"_s);
    // The run is over: the window no longer stays above the others.
    QVERIFY(!frm.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(openFolder, Qt::LeftButton);
    QCOMPARE(opened, QStringList{u"/home/user/Фото"_s});
    QVERIFY(frm.isVisible());

    // Once finished, the button reads Close and hides the window.
    QTest::mouseClick(WaitButton(), Qt::LeftButton);
    QVERIFY(!frm.isVisible());
    // A run over no rows names no folder and offers none to open.
    frm.Start();
    frm.Finish(0, QString());
    QCOMPARE(count->text(), u"Скопировано файлов: 0"_s);
    QVERIFY(openFolder->isHidden());
    frm.hide();
    // The layouts keep at least the designed client areas, 355 x 118 and 404 x 114 (narrower with a
    // narrow font).
    QVERIFY(frm.width() >= 355 && frm.height() >= 100);
    QVERIFY(m_confirmFrm->sizeHint().width() >= 300 && m_confirmFrm->sizeHint().height() >= 100);
}

void RunWindowsTest::waitFrmCloseBoxOnlyHides() {
    m_waitFrm->show();
    // close() reports success, yet the window is only hidden, not destroyed, so the controller can
    // show it again.
    QVERIFY(m_waitFrm->close());
    QVERIFY(!m_waitFrm->isVisible());
    QVERIFY(m_waitFrm->isHidden());
}

void RunWindowsTest::waitFrmStopCommandOnlyAsksForTheStop() {
    QSignalSpy stopRequested(m_waitFrm, &TWaitFrm::stopRequested);
    m_waitFrm->Start();
    m_waitFrm->SetMessage(u"Переименование..."_s);
    // While running, the button only emits stopRequested. The window, its label and the button
    // text stay as they were until the run ends.
    QTest::mouseClick(WaitButton(), Qt::LeftButton);
    QCOMPARE(stopRequested.count(), 1);
    QVERIFY(m_waitFrm->isVisible());
    QCOMPARE(WaitButton()->text(), u"Отмена"_s);
    QCOMPARE(m_waitFrm->findChild<QLabel*>(u"MessageLbl"_s)->text(), u"Переименование..."_s);

    // The finished window's button closes it and asks for nothing.
    m_waitFrm->Finish(0, QString());
    QTest::mouseClick(WaitButton(), Qt::LeftButton);
    QCOMPARE(stopRequested.count(), 1);
    QVERIFY(!m_waitFrm->isVisible());
}

void RunWindowsTest::confirmClearFrmAcceptsOnlyWithItsFirstButton_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    // Only the first button accepts. Escape, Enter, the second button and the close box all
    // reject.
    QTest::newRow("Очистить директорию") << u"button1"_s << int(QDialog::Accepted);
    QTest::newRow("Отмена") << u"button2"_s << int(QDialog::Rejected);
    QTest::newRow("Esc") << u"escape"_s << int(QDialog::Rejected);
    QTest::newRow("Enter") << u"enter"_s << int(QDialog::Rejected);
    QTest::newRow("close box") << u"close"_s << int(QDialog::Rejected);
}

void RunWindowsTest::confirmClearFrmAcceptsOnlyWithItsFirstButton() {
    QFETCH(QString, answer);
    QFETCH(int, result);
    TConfirmClearFrm& frm = *m_confirmFrm;
    QCOMPARE(frm.windowTitle(), u"Очистка директории"_s);
    QCOMPARE(frm.findChild<QLabel*>(u"Label1"_s)->text(),
             u"В целевой директории уже есть файлы с заданными именами."_s);
    QVERIFY(!frm.findChild<QLabel*>(u"Image1"_s)->pixmap().isNull());
    QCOMPARE(static_cast<QPushButton*>(ConfirmButton("Button1"))->text(), u"Очистить директорию"_s);
    QCOMPARE(static_cast<QPushButton*>(ConfirmButton("Button2"))->text(), u"Отмена"_s);

    QWidget* focused = nullptr;
    // The answer captures the focused widget first, so the test can check afterwards which button
    // a plain Enter would press.
    AnswerNextModal([&](QWidget& modal) {
        focused = modal.focusWidget();
        if (answer == u"button1"_s) {
            QTest::mouseClick(ConfirmButton("Button1"), Qt::LeftButton);
        } else if (answer == u"button2"_s) {
            QTest::mouseClick(ConfirmButton("Button2"), Qt::LeftButton);
        } else if (answer == u"escape"_s) {
            QTest::keyClick(&modal, Qt::Key_Escape);
        } else if (answer == u"enter"_s) {
            QTest::keyClick(modal.focusWidget(), Qt::Key_Return);
        } else {
            modal.close();
        }
    });
    // exec() blocks until the timer's answer closes the dialog, then returns the dialog's result.
    QCOMPARE(frm.exec(), result);
    // A blind Enter must keep everything: the harmless answer has the focus.
    QCOMPARE(focused, ConfirmButton("Button2"));
}

void RunWindowsTest::successfulRunLeavesTheFinishedWindowOpen() {
    // What the window showed each time a copy began; the last copy's start always arrives.
    QStringList shown;
    // Each run makes a new worker, announced by workerStarting. Its copyStarted signal is used to
    // sample the progress labels at each copy.
    connect(m_controller.get(), &RunController::workerStarting, this, [&](TWorker* worker) {
        connect(worker, &TWorker::copyStarted, this, [&] {
            shown << m_waitFrm->findChild<QLabel*>(u"CountLbl"_s)->text() + u' ' +
                         m_waitFrm->findChild<QLabel*>(u"FileLbl"_s)->text();
        });
    });
    QStringList opened;
    m_waitFrm->OpenFolder = [&opened](const QString& directory) { opened << directory; };
    startRunAndWait();
    QVERIFY(!shown.isEmpty());
    // The last sample shows the third file of three, clip.mov.
    QCOMPARE(shown.back(), u"3 из 3 clip.mov"_s);
    QCOMPARE(m_waitFrm->findChild<QLabel*>(u"CountLbl"_s)->text(),
             u"Скопировано файлов: 3 в "_s + Target());
    QVERIFY(!m_waitFrm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m_waitFrm->findChild<QPushButton*>(u"OpenFolderButton"_s)->click();
    QCOMPARE(opened, QStringList{Target()});

    // Numbering starts at the field's value 1 and keeps each source's extension, and finished
    // carries 1 + 3 = 4 into the field.
    QCOMPARE(Entries(Target()), (QStringList{u"001.JPG"_s, u"002.JPG"_s, u"003.mov"_s}));
    QCOMPARE(m_finished, QStringList{u"4"_s});
    QCOMPARE(m_startNumberEdt->text(), u"4"_s);
    QVERIFY(m_waitFrm->isVisible());
    // What each destination holds, and the bytes of the last phase.
    QCOMPARE(m_waitFrm->findChild<QLabel*>(u"MessageLbl"_s)->text(),
             u"Готово\n"_s + Target() + u": скопировано и проверено файлов: 3"_s);
    // Only the start of the bytes label is compared, because its tail varies from run to run.
    QVERIFY(m_waitFrm->findChild<QLabel*>(u"BytesLbl"_s)
                ->text()
                .startsWith(u"Проверка копий: 0 из 1 МБ, "_s));
    auto* const bar = m_waitFrm->findChild<QProgressBar*>(u"WorkPbr"_s);
    QCOMPARE(bar->maximum(), 3);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(WaitButton()->text(), u"Закрыть"_s);
    QTest::mouseClick(WaitButton(), Qt::LeftButton);
    QVERIFY(!m_waitFrm->isVisible());

    // The next run continues the numbering and starts with the stop command on the button.
    QSignalSpy ended(m_controller.get(), &RunController::RunEnded);
    // The second run reads 4 from the field, so copies 004 to 006 are added: six entries in all,
    // and the next number is 7.
    m_controller->GoActExecute();
    QCOMPARE(WaitButton()->text(), u"Отмена"_s);
    QVERIFY(ended.wait(10000));
    QCOMPARE(Entries(Target()).size(), 6);
    QCOMPARE(m_finished, (QStringList{u"4"_s, u"7"_s}));
    QCOMPARE(m_startNumberEdt->text(), u"7"_s);
}

void RunWindowsTest::refusedQuestionChangesNothing() {
    // The existing 002.JPG clashes with a planned name and so raises the question. Notes.txt shows
    // that a refusal leaves unrelated files alone too.
    WriteFile(Target() + u"/002.JPG"_s, "earlier");
    WriteFile(Target() + u"/notes.txt"_s, "mine");
    bool asked = false;
    AnswerNextModal([&](QWidget& modal) {
        asked = &modal == m_confirmFrm;
        QTest::keyClick(&modal, Qt::Key_Escape);
    });

    startRunAndWait();

    QVERIFY(asked);
    QCOMPARE(Entries(Target()), (QStringList{u"002.JPG"_s, u"notes.txt"_s}));
    QVERIFY(m_finished.isEmpty());
    // A refused question ends the run without finished, so the start number stays 1 and the
    // progress window closes.
    QCOMPARE(m_startNumberEdt->text(), u"1"_s);
    QVERIFY(!m_waitFrm->isVisible());
}

void RunWindowsTest::confirmedQuestionClearsAndCopies() {
    WriteFile(Target() + u"/001.JPG"_s, "earlier");
    // The hidden subdirectory does not clash with anything, yet confirming moves it to the Trash
    // as well. The count covers two files (001.JPG and the nested notes.txt) and one subdirectory.
    WriteFile(Target() + u"/.hidden/notes.txt"_s, "mine");
    QString question;
    QString directory;
    QString count;
    QWidget* parent = nullptr;
    bool progressOnTop = true;
    AnswerNextModal([&](QWidget& modal) {
        // QCOMPARE in a lambda returns only from the lambda; a mismatch is still recorded as a
        // failure.
        QCOMPARE(&modal, static_cast<QWidget*>(m_confirmFrm));
        question = modal.findChild<QLabel*>(u"Label1"_s)->text();
        directory = modal.findChild<QLabel*>(u"DirectoryLbl"_s)->text();
        count = modal.findChild<QLabel*>(u"CountLbl"_s)->text();
        // The question opens above the progress window, which stops staying on top meanwhile.
        parent = modal.parentWidget();
        progressOnTop = m_waitFrm->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::mouseClick(ConfirmButton("Button1"), Qt::LeftButton);
    });
    bool onTopWhileCopying = false;
    // Samples whether the progress window is back on top once copying begins after the question.
    connect(m_controller.get(), &RunController::workerStarting, this, [&](TWorker* worker) {
        connect(worker, &TWorker::copyStarted, this, [&] {
            onTopWhileCopying = m_waitFrm->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
    });

    startRunAndWait();
    QCOMPARE(question, u"В целевой директории уже есть файлы с заданными именами."_s);
    QCOMPARE(directory, u"Директория: "_s + Target());
    QCOMPARE(count,
             u"В корзину будет перемещено файлов: 2, поддиректорий: 1. Место на диске "
             u"освободится, когда корзину очистят."_s);
    QCOMPARE(parent, static_cast<QWidget*>(m_waitFrm));
    QVERIFY(!progressOnTop);
    // Back on top for the copying after the question, and no longer once the run is over.
    QVERIFY(onTopWhileCopying);
    QVERIFY(!m_waitFrm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QCOMPARE(Entries(Target()), (QStringList{u"001.JPG"_s, u"002.JPG"_s, u"003.mov"_s}));
    // Cleared entries go to the scratch home's Trash/files directory, which holds the top-level
    // entries that were moved.
    const QString trash = QString::fromStdString(m_home->Trash() + "/files");
    QCOMPARE(Entries(trash), (QStringList{u".hidden"_s, u"001.JPG"_s}));
    QCOMPARE(m_startNumberEdt->text(), u"4"_s);
    QVERIFY(m_waitFrm->isVisible());
}

void RunWindowsTest::stopDuringTheQuestionCopiesNothing() {
    WriteFile(Target() + u"/001.JPG"_s, "earlier");
    // Both the stop command and the close box are used while the question is open. The close box
    // only hides the window, while the stop makes the confirmed clearing do nothing.
    AnswerNextModal([&](QWidget&) {
        QCOMPARE(WaitButton()->text(), u"Отмена"_s);
        QTest::mouseClick(WaitButton(), Qt::LeftButton);  // the stop command
        m_waitFrm->close();                               // and the close box: the run goes on
        QTest::mouseClick(ConfirmButton("Button1"), Qt::LeftButton);
    });

    startRunAndWait();

    // The clearing sees the stop before its first entry: nothing moved, nothing copied.
    QCOMPARE(Entries(Target()).filter(u"001"_s), QStringList{u"001.JPG"_s});
    // Only the earlier 001.JPG remains among the numbered names, so no copy was made.
    QCOMPARE(Entries(Target()).filter(u"00"_s).size(), 1);
    QVERIFY(m_finished.isEmpty());
    QCOMPARE(m_startNumberEdt->text(), u"1"_s);
    QVERIFY(!m_waitFrm->isVisible());
}

void RunWindowsTest::failureIsShownInTheErrorDialog() {
    // A start number that is not a positive number fails before anything is touched, so the target
    // directory is never created.
    m_startNumberEdt->setText(u"abc"_s);
    QString title;
    QString text;
    bool mainWindowEnabled = false;
    bool waitFrmVisible = true;
    AnswerNextModal([&](QWidget& modal) {
        auto* const box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        // Captured inside the dialog: by the time the error is shown, the main window is enabled
        // again and the progress window is hidden.
        mainWindowEnabled = m_mainWindow->isEnabled();
        waitFrmVisible = m_waitFrm->isVisible();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->button(QMessageBox::Ok)->click();
    });

    startRunAndWait();

    QCOMPARE(title, u"Ошибка"_s);
    QCOMPARE(text, u"Стартовый номер должен быть положительным числом"_s);
    QVERIFY(mainWindowEnabled);
    QVERIFY(!waitFrmVisible);
    QVERIFY(m_finished.isEmpty());
    QCOMPARE(m_startNumberEdt->text(), u"abc"_s);
    QVERIFY(!QFileInfo::exists(Target()));
}

void RunWindowsTest::aStopDuringCopyingSaysHowFarTheRunGot() {
    // Progress does not wait for the window, so the run itself holds on after its second copy
    // until the bar shows it and the stop command has been given: the stop comes before row 2.
    QSemaphore stopGiven;
    // Atomics, because the progressMade handler below runs on the worker's thread while the test
    // reads these flags on the main thread.
    std::atomic<bool> heldAtOne = false;
    std::atomic<bool> releasedByStop = false;
    connect(m_controller.get(), &RunController::workerStarting, this, [&](TWorker* worker) {
        connect(
            worker, &TWorker::progressMade, this,
            [&](int position) {
                if (position == 1) {
                    heldAtOne = true;
                    releasedByStop = stopGiven.tryAcquire(1, 30000);
                }
            },
            Qt::DirectConnection);
    });
    auto* const bar = m_waitFrm->findChild<QProgressBar*>(u"WorkPbr"_s);
    // Runs on the GUI thread when the bar reaches 1: it clicks Cancel and only then releases the
    // worker, so the stop is in place before the worker goes on.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (value == 1) {
            QTest::mouseClick(WaitButton(), Qt::LeftButton);
            stopGiven.release();
        }
    });
    QString title;
    QString text;
    AnswerNextModal([&](QWidget& modal) {
        auto* const box = qobject_cast<QMessageBox*>(&modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });

    startRunAndWait();

    QVERIFY(heldAtOne);
    QVERIFY(releasedByStop);
    // Two of the three rows were copied before the stop, so the message reports 2 of 3 with 1
    // left. No finished is sent, and the start number stays 1.
    QCOMPARE(Entries(Target()), (QStringList{u"001.JPG"_s, u"002.JPG"_s}));
    QCOMPARE(title, u"Копирование остановлено"_s);
    QCOMPARE(text, u"Копирование остановлено.\nСкопировано 2 из 3, осталось 1"_s);
    QCOMPARE(m_startNumberEdt->text(), u"1"_s);
    QVERIFY(!m_waitFrm->isVisible());
}

}  // namespace kadrum

QTEST_MAIN(kadrum::RunWindowsTest)
#include "RunWindowsTest.moc"
