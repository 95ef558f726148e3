/*
 * Drives a fresh TMainFrm through its actions, widgets and hooks in each test slot. It checks the
 * file list, which commands are enabled, the preview, and the boxes an add shows. init makes a new
 * temporary directory and window and replaces OpenFile so opened paths land in m_opened; cleanup
 * destroys the window before the directory. Helpers write small files or red JPEGs whose file
 * times are a minute apart from one fixed base, so adding "ABCDE" lists A to E, and Order reads
 * the list back as those letters. Modal boxes are handled by ModalAnswer callbacks, and runs are
 * awaited with QTRY macros while events are processed.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "ModalAnswer.h"
#include "app/AddFilesDlg.h"
#include "app/AddFilesFilters.h"
#include "app/MainFrm.h"
#include "app/Mnemonics.h"
#include "app/RunController.h"
#include "common/Corpus.h"
#include "common/DeepFolder.h"
#include "common/ScopedTimeZone.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "photolist/ReadableKinds.h"

using namespace kadrum;

class MainFrmTest : public QObject {
    Q_OBJECT

  private:
    // Recreated by init for each slot; cleanup resets m_frm first, so the window is destroyed
    // before its directory and files are removed.
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;

    // Absolute path of name inside the test's temporary directory; name may include subfolders, as
    // in "in/a.jpg".
    QString Path(const QString& name) const {
        return QString::fromStdString(*m_dir / name.toStdString());
    }

    // A plain file with a distinct file time per name, so the list order is A..E.
    QString WriteFile(const QString& name, int minute = 0) {
        const QString path = Path(name);
        // Parent folders are made first, so names such as "card/sub/IMG_4.CR3" need no separate
        // step to create their folder.
        std::filesystem::create_directories(
            std::filesystem::path(path.toStdString()).parent_path());
        std::ofstream(path.toStdString()) << "x";
        SetFileTime(path, minute);
        return path;
    }

    static void SetFileTime(const QString& path, int minute) {
        // Access and modification times are both set to a fixed base plus minute * 60 s; for
        // example, minute 3 gives base + 180 s.
        const time_t when = 1136113200 + minute * 60;  // 2006-01-01
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.toStdString().c_str(), times, 0);
    }

    QString WriteJpeg(const QString& name, int minute = 0) {
        // A real, decodable 40 x 20 picture, so the preview and the add dialog's pane have an
        // image to show.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(Path(name), "JPEG");
        SetFileTime(Path(name), minute);
        return Path(name);
    }

    // Each letter becomes "<letter>.mov" with minute equal to its index, so "ABCDE" gets times
    // from base to base + 4 min; all files go in one add request.
    void AddRows(const QString& names) {
        std::vector<std::string> files;
        for (int i = 0; i < names.size(); ++i) {
            files.push_back(WriteFile(names.mid(i, 1) + QStringLiteral(".mov"), i).toStdString());
        }
        m_frm->AddPhotos(AddRequest::Files(files));
    }

    // First character of each caption in list order; after AddRows("ABCDE") it reads "ABCDE".
    QString Order() const {
        QString order;
        for (const TFileRow row : m_frm->FileList().Rows()) {
            order += QString::fromStdString(row.Caption()).left(1);
        }
        return order;
    }

    void Select(const std::vector<int>& rows) {
        // The enabled state is recomputed right after selecting, because the checks read the
        // actions at once.
        m_frm->SelectRows(rows);
        m_frm->UpdateActions();
    }

  private Q_SLOTS:
    // A shoot of phones, cameras and clips in one folder, added with the masks of every kind and
    // sorted by shot time, comes out in the order the files were taken.
    void aMixedFolderSortsByTheShotTimesOfEveryKind() {
        // CorpusDirectory may return null; formats is then a bare relative path, the probe file is
        // not found, and the test is skipped.
        const char* corpus = kadrum::testing::CorpusDirectory();
        const std::filesystem::path formats =
            corpus == nullptr ? std::filesystem::path() : std::filesystem::path(corpus) / "formats";
        if (!std::filesystem::exists(formats / "mei/with-gps.mov")) {
            QSKIP("no corpus of camera files (KADRUM_CORPUS)");
        }
        // Clips hold UTC; in UTC their order among the photos is the one expected here.
        const test::ScopedTimeZone utc("UTC");
        const std::vector<std::string> takenOrder = {
            "exiftool-t/Minolta.mrw",  "exiftool-t/CanonRaw.cr2", "exiftool-t/QuickTime.mov",
            "mei/sample_mpeg4.mp4",    "exiftool-t/FujiFilm.raf", "exiftool-t/Panasonic.rw2",
            "mei/HTC Desire.webp",     "exiftool-t/PhaseOne.iiq", "mei/with-gps.mp4",
            "exiftool-t/CanonRaw.cr3", "mei/with-gps.mov",        "mei/IMG_2927.HEIC",
        };
        QStringList expected;
        for (std::size_t i = 0; i < takenOrder.size(); ++i) {
            // Names whose order is the reverse of the shots', so that only the times can sort.
            const std::filesystem::path source = formats / takenOrder[i];
            // Prefixes run from 50 for the first shot down to 39 for the twelfth. All have two
            // digits, so the name order is the exact reverse of the shot order.
            const std::string name = std::to_string(50 - i) + "_" + source.filename().string();
            std::filesystem::copy_file(source, *m_dir / name);
            expected.append(QString::fromStdString(name));
        }
        // The whole directory is added with the masks of every readable kind, and all twelve files
        // must be taken.
        m_frm->AddPhotos(AddRequest::Directory(m_dir->path(), ReadableFileMaskList()));
        QCOMPARE(m_frm->FileList().Count(), static_cast<int>(takenOrder.size()));
        m_frm->RunAction(m_frm->ShotTimeSortAct);
        QStringList order;
        for (const TFileRow row : m_frm->FileList().Rows()) {
            // Every row must have read a shot time; the failing row's caption is the message.
            QVERIFY2(!row.ShotTimeText().empty(), row.Caption().c_str());
            order.append(QString::fromStdString(row.Caption()));
        }
        QCOMPARE(order, expected);
    }

    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_frm = std::make_unique<TMainFrm>();
        // Opening a file only records its path, so the tests can see which paths Enter and
        // double-click would open.
        m_frm->OpenFile = [this](const QString& path) { m_opened.append(path); };
        m_opened.clear();
    }
    void cleanup() {
        m_frm.reset();
        m_dir.reset();
    }

    void enableRulesFollowTheListAndTheInputs() {
        // With an empty list only adding is possible: deleting, clearing, moving, opening, running
        // and resetting the start number are all off.
        m_frm->UpdateActions();
        for (QAction* action : {&m_frm->DeleteAct, &m_frm->ClearAct, &m_frm->UpAct, &m_frm->DownAct,
                                &m_frm->OpenAct, &m_frm->GoAct, &m_frm->ResetStartAct}) {
            QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        }
        QVERIFY(m_frm->AddFilesAct.isEnabled());

        AddRows(QStringLiteral("ABCDE"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->ClearAct.isEnabled());
        QVERIFY(!m_frm->GoAct.isEnabled());
        // A target of blanks alone names no directory: 28 files once went into a folder " ".
        for (const QString& blank : {QStringLiteral(" "), QStringLiteral(" \t "),
                                     QStringLiteral("\u00A0"), QStringLiteral(" / ")}) {
            m_frm->TargetDirectoryEdt().setText(blank);
            m_frm->UpdateActions();
            QVERIFY2(!m_frm->GoAct.isEnabled(), qPrintable(blank));
            QVERIFY(!m_frm->NamesPreviewAct.isEnabled());
        }
        // Text with a leading blank but other characters still names a directory and enables the
        // run.
        m_frm->TargetDirectoryEdt().setText(QStringLiteral(" photos"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->GoAct.isEnabled());

        // One middle row can move either way and can be opened.
        Select({2});
        QVERIFY(m_frm->UpAct.isEnabled() && m_frm->DownAct.isEnabled() &&
                m_frm->OpenAct.isEnabled());
        // With row 0 in the selection the block cannot go up, and two selected rows cannot be
        // opened.
        Select({0, 2});
        QVERIFY(!m_frm->UpAct.isEnabled() && m_frm->DownAct.isEnabled() &&
                !m_frm->OpenAct.isEnabled());
        // With the last row, row 4, in the selection, the block cannot go down.
        Select({2, 4});
        QVERIFY(m_frm->UpAct.isEnabled() && !m_frm->DownAct.isEnabled());

        // Reset is enabled for "01" even though it means 1, and disabled once the text is exactly
        // "1".
        m_frm->StartNumberEdt().setText(QStringLiteral("01"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->ResetStartAct.isEnabled());
        m_frm->RunAction(m_frm->ResetStartAct);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));
        m_frm->UpdateActions();
        QVERIFY(!m_frm->ResetStartAct.isEnabled());
    }

    // A move gathers the selection into one block next to its first row (up) or its last row
    // (down). B and D moved up give B at 0 and D at 1, "BDACE"; moved down they give B at 3 and D
    // at 4, "ACEBD". The selection follows the moved rows.
    void upAndDownMoveTheSelectedBlock_data() {
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::vector<int>>("selectedAfter");
        QTest::newRow("C up") << std::vector<int>{2} << true << "ACBDE" << std::vector<int>{1};
        QTest::newRow("C down") << std::vector<int>{2} << false << "ABDCE" << std::vector<int>{3};
        QTest::newRow("B D up") << std::vector<int>{1, 3} << true << "BDACE"
                                << std::vector<int>{0, 1};
        QTest::newRow("B D down") << std::vector<int>{1, 3} << false << "ACEBD"
                                  << std::vector<int>{3, 4};
    }
    void upAndDownMoveTheSelectedBlock() {
        QFETCH(std::vector<int>, selected);
        QFETCH(bool, up);
        QFETCH(QString, expected);
        QFETCH(std::vector<int>, selectedAfter);
        AddRows(QStringLiteral("ABCDE"));
        Select(selected);
        m_frm->RunAction(up ? m_frm->UpAct : m_frm->DownAct);
        QCOMPARE(Order(), expected);
        QCOMPARE(m_frm->SelectedRows(), selectedAfter);
    }

    void everyRowSelectedDisablesUpAndDown() {
        AddRows(QStringLiteral("ABC"));
        // Ctrl+A selects all three rows, and a block that fills the list has nowhere to move;
        // Delete then removes every row.
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_A, Qt::ControlModifier);
        m_frm->UpdateActions();
        QCOMPARE(m_frm->SelectedRows().size(), size_t(3));
        QVERIFY(!m_frm->UpAct.isEnabled() && !m_frm->DownAct.isEnabled());
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Delete);
        QCOMPARE(m_frm->FileList().Count(), 0);
    }

    void draggingRowsDropsThemAtThePointedRow() {
        AddRows(QStringLiteral("ABCDE"));
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        FilesListView& view = m_frm->FilesLvw();
        // DropPosition maps a point to an insert index: the middle of row D gives 3, a point below
        // the last row gives the row count 5, and a point above the top gives 0.
        const QRect rowD = view.visualRect(m_frm->Model().index(3, 2));
        QCOMPARE(view.DropPosition(QPoint(300, rowD.center().y())), 3);
        QCOMPARE(view.DropPosition(QPoint(5, view.viewport()->height() - 2)), 5);
        QCOMPARE(view.DropPosition(QPoint(5, -3)), 0);

        Select({1});
        QWidget* viewport = view.viewport();
        // Row B is dragged from its centre to the bottom of the viewport, so it lands after E and
        // stays selected at its new index 4.
        const QPoint fromB = view.visualRect(m_frm->Model().index(1, 0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, fromB);
        QTest::mouseMove(viewport, fromB + QPoint(0, 10));
        QTest::mouseMove(viewport, QPoint(fromB.x(), view.viewport()->height() - 2));
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            QPoint(fromB.x(), viewport->height() - 2));
        QCOMPARE(Order(), QStringLiteral("ACDEB"));
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{4});
    }

    void enterAndDoubleClickOpenOnlyOneSelectedRow() {
        AddRows(QStringLiteral("AB"));
        // Enter with two rows selected opens nothing; with one row selected it opens that row's
        // file.
        Select({0, 1});
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Return);
        QVERIFY(m_opened.isEmpty());
        Select({1});
        QTest::keyClick(&m_frm->FilesLvw(), Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{Path(QStringLiteral("B.mov"))});
    }

    // The release of the Enter that closed a dialog reaches the list once the dialog is gone.
    void aKeyReleaseActsOnlyAfterAPressInTheList() {
        AddRows(QStringLiteral("AB"));
        Select({1});
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Delete}) {
            // Releases with no press before them: Return must not open a file and Delete must not
            // remove a row.
            QTest::keyRelease(&m_frm->FilesLvw(), key);
        }
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_frm->FileList().Count(), 2);

        // A press that the list saw before it lost the focus does not count either.
        QTest::keyPress(&m_frm->FilesLvw(), Qt::Key_Return);
        QFocusEvent focusOut(QEvent::FocusOut);
        QCoreApplication::sendEvent(&m_frm->FilesLvw(), &focusOut);
        QTest::keyRelease(&m_frm->FilesLvw(), Qt::Key_Return);
        QVERIFY(m_opened.isEmpty());

        // A matching press and release open the file once; a second bare release after it opens
        // nothing, so each press counts for one release only.
        QTest::keyPress(&m_frm->FilesLvw(), Qt::Key_Return);
        QTest::keyRelease(&m_frm->FilesLvw(), Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{Path(QStringLiteral("B.mov"))});
        QTest::keyRelease(&m_frm->FilesLvw(), Qt::Key_Return);
        QCOMPARE(m_opened.size(), 1);
    }

    void theColumnsShowAUsualNameAndTimeWhole_data() {
        QTest::addColumn<int>("pointSize");
        // Size 0 keeps the application's font; 20 points checks that the columns widen with a
        // larger font.
        QTest::newRow("default font") << 0;
        QTest::newRow("large font") << 20;
    }

    void theColumnsShowAUsualNameAndTimeWhole() {
        QFETCH(int, pointSize);
        const QFont before = QApplication::font();
        if (pointSize > 0) {
            QFont large = before;
            large.setPointSize(pointSize);
            QApplication::setFont(large);
        }
        // The window is built after the font is set, so its column widths come from that font.
        m_frm = std::make_unique<TMainFrm>();
        const FilesListView& list = m_frm->FilesLvw();
        // Room taken by the focus frame: its horizontal margin plus one pixel, on each of the two
        // sides.
        const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        const QString time = QStringLiteral("00.00.0000 00:00:00");
        const std::pair<int, QString> widest[] = {{0, QStringLiteral("IMG_0000.JPG")},
                                                  {0, QStringLiteral("DSC_0000.JPG")},
                                                  {1, time},
                                                  {3, time}};
        for (const auto& [column, text] : widest) {
            const int room = list.columnWidth(column) - margin;
            // A text that fits in the room comes back from elidedText unchanged; a text that does
            // not fit is cut and gains an ellipsis.
            QVERIFY2(list.fontMetrics().elidedText(text, Qt::ElideRight, room) == text,
                     qPrintable(QStringLiteral("%1 in %2").arg(text).arg(room)));
        }
        QVERIFY(list.columnWidth(2) >= 150);
        // Restores the application font for the slots that follow.
        QApplication::setFont(before);
    }

    void theMenusAndTheirItemsHaveAccessKeys() {
        const QStringList titles = {QStringLiteral("Файл"), QStringLiteral("Сортировка"),
                                    QStringLiteral("Справка")};
        QStringList shownTitles;
        QSet<QChar> titleKeys;
        // Every menu title has an access key, and within one menu no two items share one;
        // separators are skipped.
        for (QAction* menuAction : m_frm->menuBar()->actions()) {
            shownTitles.append(WithoutMnemonic(menuAction->text()));
            const QKeySequence key = QKeySequence::mnemonic(menuAction->text());
            QVERIFY2(!key.isEmpty(), qPrintable(menuAction->text()));
            QSet<QKeySequence> itemKeys;
            for (QAction* item : menuAction->menu()->actions()) {
                if (item->isSeparator()) {
                    continue;
                }
                const QKeySequence itemKey = QKeySequence::mnemonic(item->text());
                QVERIFY2(!itemKey.isEmpty(), qPrintable(item->text()));
                QVERIFY2(!itemKeys.contains(itemKey), qPrintable(item->text()));
                itemKeys.insert(itemKey);
            }
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(WithoutMnemonic(m_frm->AddFilesAct.text()), QStringLiteral("Добавить файлы..."));
        QCOMPARE(WithoutMnemonic(m_frm->SelectCameraAct.text()),
                 QStringLiteral("Выделить снимки этой камеры"));
        QCOMPARE(WithoutMnemonic(m_frm->NameSortAct.text()), QStringLiteral("по Названию"));
        // A doubled ampersand is a literal ampersand, not an access-key mark.
        QCOMPARE(WithoutMnemonic(QStringLiteral("A && B")), QStringLiteral("A & B"));
    }

    void f10AndAltOpenTheMenus() {
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
        QMenuBar* bar = m_frm->menuBar();
        // F10 opens the first menu's popup; closing it must leave no popup open.
        QTest::keyClick(m_frm.get(), Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().front()->menu());
        QApplication::activePopupWidget()->close();
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);

        // Alt with the marked letter of "Сортировка".
        const QKeyCombination sortKey = QKeySequence::mnemonic(bar->actions().at(1)->text())[0];
        QCOMPARE(sortKey.keyboardModifiers(), Qt::AltModifier);
        // QTest makes the text of Latin keys only.
        QTest::sendKeyEvent(QTest::Press, m_frm.get(), sortKey.key(), QString(), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, m_frm.get(), sortKey.key(), QString(), Qt::AltModifier);
        // Alt with that letter opens the second menu.
        QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().at(1)->menu());
        QApplication::activePopupWidget()->close();
    }

    void aChangedTargetDirectoryResetsTheStartNumber() {
        m_frm->TargetDirectoryEdt().setText(QStringLiteral("/photos"));
        m_frm->StartNumberEdt().setText(QStringLiteral("25"));
        // The folder picker returns the text already in the field, so nothing changes and the
        // start number stays at 25.
        m_frm->PickFolder = [](const QString&, const QString&) {
            return QStringLiteral("/photos");
        };
        QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("25"));

        // A picked path that differs only by a trailing slash still counts as a change and resets
        // the start number to 1.
        m_frm->PickFolder = [](const QString&, const QString&) {
            return QStringLiteral("/photos/");
        };
        QTest::mouseClick(m_frm->findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));

        m_frm->StartNumberEdt().setText(QStringLiteral("25"));
        // Typing in the field also resets the start number.
        QTest::keyClick(&m_frm->TargetDirectoryEdt(), Qt::Key_X);
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("1"));
    }

    void theStartNumberFieldTakesTheNumberAFinishedRunGives() {
        AddRows(QStringLiteral("ABC"));
        const QString target = Path(QStringLiteral("target"));
        m_frm->TargetDirectoryEdt().setText(target);
        m_frm->TemplateEdt().setText(QString());
        // The number a finished run reports is written into the start field.
        Q_EMIT m_frm->Runs().finished(QStringLiteral("42"));
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("42"));

        // With an empty template and a start of 42, the last of the three files is named 044.mov.
        // When the run ends it leaves 45 in the field, the number after the last one used.
        m_frm->RunAction(m_frm->GoAct);
        QVERIFY(m_frm->Runs().Running());
        QTRY_VERIFY_WITH_TIMEOUT(!m_frm->Runs().Running(), 10000);
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/044.mov")));
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("45"));
    }

    void previewShowsOneSelectedPicture() {
        const QString jpeg = WriteJpeg(QStringLiteral("a.jpg"));
        const QString clip = WriteFile(QStringLiteral("b.mov"), 5);
        m_frm->AddPhotos(AddRequest::Files({jpeg.toStdString(), clip.toStdString()}));
        m_frm->resize(800, 600);

        Select({0});
        // A single selected JPEG is decoded into the preview with no note.
        QCOMPARE(m_frm->PreviewFileName(), jpeg);
        QVERIFY(!m_frm->PreviewImg().image().isNull());
        QVERIFY(m_frm->PreviewImg().Note().isEmpty());
        // A clip shows what it is instead of a picture.
        Select({1});
        QCOMPARE(m_frm->PreviewFileName(), clip);
        QVERIFY(m_frm->PreviewImg().image().isNull());
        QCOMPARE(m_frm->PreviewImg().Note(), QStringLiteral("Видео"));
        Select({0});
        QVERIFY(!m_frm->PreviewImg().image().isNull());
        // Two selected rows show neither a picture nor a note.
        Select({0, 1});
        QVERIFY(m_frm->PreviewImg().image().isNull());
        QVERIFY(m_frm->PreviewImg().Note().isEmpty());
    }

    void removingTheShownRowEmptiesThePreview() {
        const QString first = WriteJpeg(QStringLiteral("a.jpg"));
        const QString second = WriteJpeg(QStringLiteral("b.jpg"), 1);
        m_frm->AddPhotos(AddRequest::Files({first.toStdString(), second.toStdString()}));
        m_frm->resize(800, 600);

        Select({0});
        QCOMPARE(m_frm->PreviewFileName(), first);
        // Deleting the row under preview clears both the file name and the picture; clearing the
        // whole list does the same below.
        m_frm->RunAction(m_frm->DeleteAct);
        QCOMPARE(m_frm->FileList().Count(), 1);
        QVERIFY(m_frm->PreviewFileName().isEmpty());
        QVERIFY(m_frm->PreviewImg().image().isNull());

        Select({0});
        QCOMPARE(m_frm->PreviewFileName(), second);
        m_frm->RunAction(m_frm->ClearAct);
        QCOMPARE(m_frm->FileList().Count(), 0);
        QVERIFY(m_frm->PreviewFileName().isEmpty());
        QVERIFY(m_frm->PreviewImg().image().isNull());
    }

    void theAddFilesDialogShowsThePictureUnderTheCursor() {
        const QString clip = WriteFile(QStringLiteral("pick/b.mov"));
        const QString jpeg = WriteJpeg(QStringLiteral("pick/a.jpg"));
        // The dialog opens on the pick folder in multi-file mode and uses Qt's own widget dialog,
        // so the picture pane can be a child of it.
        TAddFilesDlg dialog(m_frm.get(), Path(QStringLiteral("pick")));
        QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFiles);
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog.nameFilters(), AddFilesFilters());
        QVERIFY(dialog.selectedNameFilter().startsWith(
            QStringLiteral("Все поддерживаемые (*.jpg *.jpeg")));
        QVERIFY(dialog.selectedNameFilter().contains(QStringLiteral(" *.cr3 ")));
        QVERIFY(dialog.isAncestorOf(&dialog.PicturePane()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.PicturePane().isVisible());
        // The pane sits in the right half of the dialog.
        QVERIFY(dialog.PicturePane().x() > dialog.width() / 2);

        // The cursor moved in Qt's list of files.
        QAbstractItemView* files = nullptr;
        // Qt's dialog has a list view and a tree view for its two display modes; the visible one
        // is the view the cursor moves in.
        for (const QString& name : {QStringLiteral("listView"), QStringLiteral("treeView")}) {
            auto* const view = dialog.findChild<QAbstractItemView*>(name);
            if (view != nullptr && view->isVisible()) {
                files = view;
            }
        }
        QVERIFY(files != nullptr);
        const auto rowOf = [files](const QString& name) {
            const QAbstractItemModel& model = *files->model();
            for (int row = 0; row < model.rowCount(files->rootIndex()); ++row) {
                const QModelIndex index = model.index(row, 0, files->rootIndex());
                if (index.data().toString() == name) {
                    return index;
                }
            }
            return QModelIndex();
        };
        // The dialog's file model fills in after the dialog is shown, so the check waits until
        // both names are listed.
        QTRY_VERIFY(rowOf(QStringLiteral("a.jpg")).isValid() &&
                    rowOf(QStringLiteral("b.mov")).isValid());
        files->setCurrentIndex(rowOf(QStringLiteral("a.jpg")));
        QVERIFY(!dialog.PicturePane().image().isNull());
        files->setCurrentIndex(rowOf(QStringLiteral("b.mov")));
        QVERIFY(dialog.PicturePane().image().isNull());
        // currentChanged with the JPEG's path shows its picture; with a folder's path the pane
        // empties.
        Q_EMIT dialog.currentChanged(jpeg);
        QVERIFY(!dialog.PicturePane().image().isNull());
        Q_EMIT dialog.currentChanged(Path(QStringLiteral("pick")));
        QVERIFY(dialog.PicturePane().image().isNull());
    }

    // A file that vanished since it was added is told in the preview area, not in a box at
    // every selection.
    void aVanishedFileIsToldInThePreviewArea() {
        const QString shown = WriteJpeg(QStringLiteral("a.jpg"));
        const QString gone = WriteJpeg(QStringLiteral("b.jpg"), 1);
        m_frm->AddPhotos(AddRequest::Files({shown.toStdString(), gone.toStdString()}));
        m_frm->resize(800, 600);
        Select({0});
        QFile::remove(gone);
        // Closes any modal that appears; Answered staying false shows that no box was opened.
        const ModalAnswer noBox([](QWidget& modal) { modal.close(); });
        // Two passes: each time the missing row is selected, the note must come back and no box
        // may appear.
        for (int pass = 0; pass < 2; ++pass) {
            Select({1});
            QCOMPARE(m_frm->PreviewFileName(), gone);
            QVERIFY(m_frm->PreviewImg().image().isNull());
            QCOMPARE(m_frm->PreviewImg().Note(),
                     QStringLiteral("Файл не найден: он удалён или перемещён после добавления"));
            Select({0});
            QCOMPARE(m_frm->PreviewFileName(), shown);
            QVERIFY(!m_frm->PreviewImg().image().isNull());
            QVERIFY(m_frm->PreviewImg().Note().isEmpty());
        }
        QVERIFY(!noBox.Answered());
    }

    void aFailedAddLeavesTheList() {
        AddRows(QStringLiteral("A"));
        const std::string missing = Path(QStringLiteral("gone.jpg")).toStdString();
        const std::string present = WriteFile(QStringLiteral("b.mov")).toStdString();
        // One missing file makes the whole request throw, and the present file is not added
        // either, so the list keeps its one row.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 m_frm->AddPhotos(AddRequest::Files({present, missing})));
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

    // Root reads every folder it may, so the unreadable ones are a folder whose path is too long
    // for the system and a link that leads into itself.
    void anAddTellsWhatItCouldNotReadAndAddsTheRest() {
        AddRows(QStringLiteral("A"));
        const QString a = WriteFile(QStringLiteral("in/a.jpg"), 1);
        const QString b = WriteFile(QStringLiteral("in/sub/b.jpg"), 2);
        // DeepFolder makes a folder under in/sub whose path is too long for the system, and the
        // relative link "loop" points at itself.
        const test::DeepFolder deep(Path(QStringLiteral("in/sub")).toStdString(), "deep.jpg");
        std::filesystem::create_symlink("loop", Path(QStringLiteral("in/loop")).toStdString());
        QString shownName;
        QString text;
        QString details;
        ModalAnswer answer([&](QWidget& modal) {
            shownName = modal.objectName();
            if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                text = box->text();
                details = box->detailedText();
                QCOMPARE(m_frm->FileList().Count(), 3);  // the rows are in before the warning
            }
            modal.close();
        });
        m_frm->AddPhotos(AddRequest::Directory(Path(QStringLiteral("in")).toStdString(),
                                               FileMaskList::FromText("*.jpg")));
        // Both failures are listed in the details, one line each. The readable a.jpg and b.jpg
        // were added, which with A makes 3 rows.
        QVERIFY(answer.Answered());
        QCOMPARE(shownName, QStringLiteral("AddSummaryBox"));
        QCOMPARE(text, QStringLiteral(
                           "Не удалось прочитать папок и файлов: 2. Остальные файлы добавлены."));
        QCOMPARE(details.split(QLatin1Char('\n')).size(), 2);
        QVERIFY2(details.contains(QStringLiteral("Не удалось прочитать папку ") +
                                  QString::fromStdString(deep.FirstTooLong()) +
                                  QStringLiteral(": слишком длинное имя.")),
                 qPrintable(details));
        QVERIFY2(details.contains(QStringLiteral("Не удалось прочитать ") +
                                  Path(QStringLiteral("in/loop")) + QStringLiteral(": ")),
                 qPrintable(details));
        QCOMPARE(m_frm->FileList().Count(), 3);
        QVERIFY(m_frm->FileList().Contains(a.toStdString()));
        QVERIFY(m_frm->FileList().Contains(b.toStdString()));
    }

    // A card of a camera that writes JPEG and raw, added with the default masks: the box says
    // what the masks left out, and its button adds exactly those files, the masks unchanged.
    void theMasksLeaveNothingOutInSilence() {
        // These masks take only JPEG and MOV names.
        m_frm->FileMasks() = FileMaskList::FromText("*.jpg;*.jpeg;*.mov");
        // Eight files: three match the masks regardless of letter case, and three raw files (two
        // CR2, one CR3) are left out by them. The THM and TXT files are counted neither way.
        for (const char* name :
             {"card/IMG_1.JPG", "card/IMG_2.JPG", "card/MVI_3.MOV", "card/MVI_3.THM",
              "card/IMG_1.CR2", "card/sub/IMG_2.CR2", "card/sub/IMG_4.CR3", "card/sub/notes.txt"}) {
            WriteFile(QLatin1String(name));
        }
        QString shownName;
        QString text;
        bool hasDetails = true;
        const ModalAnswer answer([&](QWidget& modal) {
            shownName = modal.objectName();
            auto* const box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            text = box->text();
            hasDetails = !box->detailedText().isEmpty();
            QCOMPARE(m_frm->FileList().Count(), 3);
            auto* const addSkipped =
                box->findChild<QPushButton*>(QStringLiteral("AddSkippedButton"));
            QVERIFY(addSkipped != nullptr);
            QCOMPARE(addSkipped->text(), QStringLiteral("Добавить пропущенные"));
            // Adding the skipped files is offered, but not as the default button.
            QVERIFY(box->defaultButton() != addSkipped);
            addSkipped->click();
        });
        m_frm->AddPhotos(
            AddRequest::Directory(Path(QStringLiteral("card")).toStdString(), m_frm->FileMasks()));
        QVERIFY(answer.Answered());
        QCOMPARE(shownName, QStringLiteral("AddSummaryBox"));
        QCOMPARE(text, QStringLiteral("Добавлено 3, пропущено масками 3 (CR2: 2, CR3: 1)"));
        QVERIFY(!hasDetails);
        // The button added the three raw files, giving 3 + 3 = 6 rows. The thumbnail stays out,
        // and the masks are unchanged.
        QCOMPARE(m_frm->FileList().Count(), 6);
        for (const char* name : {"card/IMG_1.CR2", "card/sub/IMG_2.CR2", "card/sub/IMG_4.CR3"}) {
            QVERIFY2(m_frm->FileList().Contains(Path(QLatin1String(name)).toStdString()), name);
        }
        QVERIFY(!m_frm->FileList().Contains(Path(QStringLiteral("card/MVI_3.THM")).toStdString()));
        QCOMPARE(m_frm->FileMasks().GetMaskText(), std::string("*.jpg;*.jpeg;*.mov"));

        // Closing the box keeps the list as the masks made it; masks that take every kind
        // leave nothing out and show no box at all.
        m_frm->RunAction(m_frm->ClearAct);
        // Closing the box instead keeps only the three files the masks took.
        const ModalAnswer close([](QWidget& modal) { modal.close(); });
        m_frm->AddPhotos(
            AddRequest::Directory(Path(QStringLiteral("card")).toStdString(), m_frm->FileMasks()));
        QVERIFY(close.Answered());
        QCOMPARE(m_frm->FileList().Count(), 3);
        m_frm->RunAction(m_frm->ClearAct);
        const ModalAnswer none([](QWidget& modal) { modal.close(); });
        // Masks of every readable kind take all six files, leave nothing out and show no box.
        m_frm->AddPhotos(AddRequest::Directory(Path(QStringLiteral("card")).toStdString(),
                                               ReadableFileMaskList()));
        QVERIFY(!none.Answered());
        QCOMPARE(m_frm->FileList().Count(), 6);
    }

    // One box tells both what the masks left out and what could not be read.
    void oneBoxTellsTheSkippedAndTheUnreadable() {
        // One matching JPEG, one DNG that the mask leaves out, and a link that points at itself
        // and cannot be read.
        WriteFile(QStringLiteral("in/a.jpg"));
        WriteFile(QStringLiteral("in/a.dng"));
        std::filesystem::create_symlink("loop", Path(QStringLiteral("in/loop")).toStdString());
        QString text;
        QString details;
        int boxes = 0;
        const ModalAnswer answer([&](QWidget& modal) {
            ++boxes;
            auto* const box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            text = box->text();
            details = box->detailedText();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            modal.close();
        });
        m_frm->AddPhotos(AddRequest::Directory(Path(QStringLiteral("in")).toStdString(),
                                               FileMaskList::FromText("*.jpg")));
        QCOMPARE(boxes, 1);
        // A single warning box gives both lines, the mask summary first, and its details begin
        // with the unreadable link.
        QCOMPARE(text, QStringLiteral("Добавлено 1, пропущено масками 1 (DNG: 1)\n"
                                      "Не удалось прочитать папок и файлов: 1. Остальные файлы "
                                      "добавлены."));
        QVERIFY2(details.startsWith(QStringLiteral("Не удалось прочитать ") +
                                    Path(QStringLiteral("in/loop"))),
                 qPrintable(details));
    }

    void aDropOfAFileAndItsFolderAddsTheFileOnce() {
        const QString file = WriteFile(QStringLiteral("in/a.jpg"));
        // The folder contains the file that was also dropped, yet the list gets that file only
        // once.
        Drop({QUrl::fromLocalFile(file), QUrl::fromLocalFile(Path(QStringLiteral("in")))});
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

    void aDropDuringARunChangesNothing() {
        AddRows(QStringLiteral("A"));
        // A conflict holds the run at its question while the drop arrives.
        const QString target = Path(QStringLiteral("target"));
        m_frm->TargetDirectoryEdt().setText(target);
        m_frm->TemplateEdt().setText(QString());
        // With an empty template the first copy is named 001.mov, which already exists in the
        // target, so the run stops at a question.
        WriteFile(QStringLiteral("target/001.mov"));
        const QString dropped = WriteFile(QStringLiteral("b.jpg"));
        bool asked = false;
        QTimer watcher;
        // Polls every 10 ms for the run's modal question. Once it appears, the callback records
        // that the run is still going, drops a file and closes the question.
        connect(&watcher, &QTimer::timeout, [&] {
            QWidget* question = QApplication::activeModalWidget();
            if (question == nullptr) {
                return;
            }
            watcher.stop();
            asked = m_frm->Runs().Running();
            Drop({QUrl::fromLocalFile(dropped)});
            question->close();
        });
        watcher.start(10);
        m_frm->RunAction(m_frm->GoAct);
        QTRY_VERIFY(!m_frm->Runs().Running());
        QVERIFY(asked);
        // The drop made during the run added nothing.
        QCOMPARE(m_frm->FileList().Count(), 1);
    }

  private:
    // Sends a drag-enter and then a drop at the same point of the list's viewport. The drop must
    // be taken as a copy, and queued events are then run so its effects are in place before the
    // caller checks.
    void Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* viewport = m_frm->FilesLvw().viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        {});
        QCoreApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCoreApplication::processEvents();
    }

    // Paths passed to OpenFile, in call order; init empties it before each slot.
    QStringList m_opened;
};

// Builds the QApplication and runs every private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(MainFrmTest)
#include "MainFrmTest.moc"
