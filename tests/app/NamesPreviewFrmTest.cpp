/*
 * Qt Test case that drives the main window to open the names preview and checks that the preview
 * shows the exact paths a run then creates, and that it follows later changes to the list, the
 * naming inputs and the backup directory. Each test gets a fresh temporary directory and a fresh
 * TMainFrm from init(), and cleanup() destroys the window before the directory. Photos are written
 * as JPEGs with a given shot time text and a June 2005 file time, and the preview is opened
 * through NamesPreviewAct. The preview catches up after an input changes rather than at once,
 * which is why most checks after a change use the QTRY_ macros. Runs started with GoAct are
 * awaited until Runs().Running() turns false.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>

#include "app/MainFrm.h"
#include "app/Mnemonics.h"
#include "app/NamesPreviewFrm.h"

#include <QDir>

#include "app/RunController.h"
#include "cli/CliFixtures.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "renamer/TargetNames.h"

using namespace kadrum;
using namespace kadrum::testing;

class NamesPreviewFrmTest : public QObject {
    Q_OBJECT

  private:
    // Holds the "in" photos and the "out" and "backup" targets; cleanup() resets it only after the
    // window is gone.
    std::unique_ptr<kadrum::test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;

    // Writes a JPEG carrying shotText as its shot time, or none when shotText is empty, and sets
    // its file time to 2005-06-fileDay, so every file time is earlier than any 2006 shot time used
    // here; returns the absolute path.
    std::string Photo(const std::string& name, const std::string& shotText, int fileDay) {
        const std::string path = *m_dir / name;
        WriteBytes(path, JpegWithShotTime(shotText));
        SetLocalFileTime(path, 2005, 6, fileDay);
        return path;
    }

    // The expected names below rely on the add ordering these as c, a, b: c has no shot time and
    // is placed by its 2005 file time ahead of the 2006 shots. Named by file time with start 1
    // this gives c 2005-06-03_001, a 2005-06-01_002, b 2005-06-02_003.
    void AddThreePhotos() {
        m_frm->AddPhotos(AddRequest::Files({Photo("in/a.jpg", "2006:01:03 10:00:00", 1),
                                            Photo("in/b.jpg", "2006:02:01 10:00:00", 2),
                                            Photo("in/c.jpg", "", 3)}));
    }

    // UpdateActions runs first so that NamesPreviewAct's enabled state reflects the current list
    // and target. qFatal aborts the whole test run, not only this test, when no preview window
    // exists.
    TNamesPreviewFrm& OpenPreview() {
        m_frm->UpdateActions();
        m_frm->RunAction(m_frm->NamesPreviewAct);
        TNamesPreviewFrm* preview = m_frm->NamesPreviewFrm();
        if (preview == nullptr) {
            qFatal("the preview did not open");
        }
        return *preview;
    }

    // Reads the full target path of each row, in the model's row order, which the tests compare
    // against the list's row order.
    static std::vector<std::string> Names(TNamesPreviewFrm& preview) {
        std::vector<std::string> names;
        const NamesPreviewModel& model = preview.Model();
        for (int row = 0; row < model.rowCount(); ++row) {
            names.push_back(model.TargetName(row));
        }
        return names;
    }

  private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, keeping the user's real settings
    // untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<kadrum::test::TempDir>();
        m_frm = std::make_unique<TMainFrm>();
    }
    void cleanup() {
        m_frm.reset();
        m_dir.reset();
    }

    void theCommandStandsBelowClearListAndIsEnabledLikeGo() {
        // The File menu is the menu bar's first action; the preview command must sit directly
        // below Clear.
        QMenu* fileMenu = m_frm->menuBar()->actions().front()->menu();
        const QList<QAction*> actions = fileMenu->actions();
        QCOMPARE(actions.indexOf(&m_frm->NamesPreviewAct), actions.indexOf(&m_frm->ClearAct) + 1);
        // It opens a window.
        QCOMPARE(WithoutMnemonic(m_frm->NamesPreviewAct.text()),
                 QStringLiteral("Предпросмотр имён..."));

        m_frm->UpdateActions();
        QVERIFY(!m_frm->NamesPreviewAct.isEnabled());
        // Photos alone are not enough: the command stays disabled until a target directory is also
        // set, exactly as GoAct.
        AddThreePhotos();
        m_frm->UpdateActions();
        QVERIFY(!m_frm->NamesPreviewAct.isEnabled());
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(*m_dir / "out"));
        m_frm->UpdateActions();
        QVERIFY(m_frm->NamesPreviewAct.isEnabled());
        QCOMPARE(m_frm->NamesPreviewAct.isEnabled(), m_frm->GoAct.isEnabled());
    }

    void thePreviewShowsTheNamesARunThenCreates() {
        AddThreePhotos();
        const std::string out = *m_dir / "out";
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(out));
        m_frm->TemplateEdt().setText(QStringLiteral("yyyy\\mm\\dd_"));
        m_frm->ShotTimeRbt().setChecked(true);
        // With start 7 and shot-time naming, row 0 is c, which has no shot time and so is dated by
        // its file time 2005-06-03; each backslash in the template becomes a folder level.
        m_frm->StartNumberEdt().setText(QStringLiteral("7"));
        TNamesPreviewFrm& preview = OpenPreview();
        QVERIFY(preview.isVisible());
        QVERIFY(!preview.isModal());
        QVERIFY(!preview.ShowsFailure());
        const std::vector<std::string> names = Names(preview);
        QCOMPARE(names.size(), size_t(3));
        QCOMPARE(QString::fromStdString(names[0]),
                 QString::fromStdString(out + "/2005/06/03_007.jpg"));
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!preview.Model().TargetExists(row));
        }
        // The window shows the names below the target directory, the whole path as a tip, and
        // shortens a long name in its middle, where the number is not.
        const QModelIndex shown = preview.Model().index(0, NamesPreviewModel::TargetColumn);
        QCOMPARE(shown.data().toString(), QStringLiteral("2005/06/03_007.jpg"));
        QCOMPARE(shown.data(Qt::ToolTipRole).toString(), QString::fromStdString(names[0]));
        QCOMPARE(preview.NamesLvw().textElideMode(), Qt::ElideMiddle);
        // The spare width goes to the new names.
        QHeaderView& columns = *preview.NamesLvw().horizontalHeader();
        const int targetBefore = columns.sectionSize(NamesPreviewModel::TargetColumn);
        const int sourceBefore = columns.sectionSize(NamesPreviewModel::SourceColumn);
        // The widened window must give all 200 pixels to the target column and none to the source
        // column; QTRY waits for the deferred layout.
        preview.resize(preview.width() + 200, preview.height());
        QTRY_COMPARE(columns.sectionSize(NamesPreviewModel::TargetColumn), targetBefore + 200);
        QCOMPARE(columns.sectionSize(NamesPreviewModel::SourceColumn), sourceBefore);

        m_frm->RunAction(m_frm->GoAct);
        QTRY_VERIFY(!m_frm->Runs().Running());
        std::set<std::string> created;
        for (const std::string& name : FilesBelow(out)) {
            created.insert(out + "/" + name);
        }
        // Comparing sets proves the run created every previewed name and nothing else.
        QCOMPARE(created, std::set<std::string>(names.begin(), names.end()));
        // Row n's copy holds row n's photo.
        for (int row = 0; row < 3; ++row) {
            // Contents, not only names: the file at row n's previewed path has the same bytes as
            // row n's source photo.
            QCOMPARE(ReadText(names[size_t(row)]),
                     ReadText(m_frm->FileList().RecordOf(row).FileName));
        }

        // The run advanced the start number and made the old names exist: the preview follows.
        QTRY_VERIFY(preview.Model().rowCount() == 3 &&
                    preview.Model().TargetName(0) == out + "/2005/06/03_010.jpg");
        // Going back to 7 makes the preview produce the names the run just wrote, so row 0 must
        // now be reported as existing.
        m_frm->StartNumberEdt().setText(QStringLiteral("7"));
        QTRY_VERIFY(preview.Model().TargetExists(0));
        QCOMPARE(preview.Model().index(0, NamesPreviewModel::StateColumn).data().toString(),
                 QStringLiteral("уже существует"));
    }

    // "~/Фото" once made a folder named "~" wherever the program was started, and a relative
    // target landed there too: the window takes both from the home directory, and the preview
    // shows the absolute names the run makes.
    void aTargetIsTakenFromTheHomeDirectory() {
        AddThreePhotos();
        const std::string home = QDir::homePath().toStdString();
        m_frm->TargetDirectoryEdt().setText(QStringLiteral("Фото"));
        TNamesPreviewFrm& preview = OpenPreview();
        // Two cases: "~/" is expanded to the home directory with "." and the trailing slash
        // dropped, and a bare relative name is resolved below home.
        for (const auto& [text, directory] :
             {std::pair{QStringLiteral("~/Фото/./2006/"), home + "/Фото/2006"},
              std::pair{QStringLiteral("Фото"), home + "/Фото"}}) {
            m_frm->TargetDirectoryEdt().setText(text);
            QTRY_COMPARE(QString::fromStdString(preview.Model().TargetName(0)),
                         QString::fromStdString(directory + "/2005-06-03_001.jpg"));
            // The run's inputs must resolve to the same directory the preview showed, so the
            // preview and the run cannot disagree.
            QCOMPARE(TargetDirectory(m_frm->TakeRunInputs()), directory);
        }
    }

    void thePreviewFollowsTheListAndTheInputs() {
        AddThreePhotos();
        const std::string out = *m_dir / "out";
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(out));
        TNamesPreviewFrm& preview = OpenPreview();
        QCOMPARE(QString::fromStdString(Names(preview).front()),
                 QString::fromStdString(out + "/2005-06-03_001.jpg"));

        // A non-numeric start number turns the whole preview into a failure message instead of
        // names.
        m_frm->StartNumberEdt().setText(QStringLiteral("abc"));
        QTRY_VERIFY(preview.ShowsFailure());
        QCOMPARE(preview.FailureText(),
                 QStringLiteral("Стартовый номер должен быть положительным числом"));
        m_frm->StartNumberEdt().setText(QStringLiteral("42"));
        QTRY_VERIFY(!preview.ShowsFailure());
        // With start 42 the last row, b, gets 044.
        QCOMPARE(QString::fromStdString(Names(preview).back()),
                 QString::fromStdString(out + "/2005-06-02_044.jpg"));

        // Name sort puts a first, so row 0 becomes a's file date with 042.
        m_frm->RunAction(m_frm->NameSortAct);
        QTRY_COMPARE(QString::fromStdString(Names(preview).front()),
                     QString::fromStdString(out + "/2005-06-01_042.jpg"));
        // An empty template leaves only the number and the extension.
        m_frm->TemplateEdt().clear();
        QTRY_COMPARE(QString::fromStdString(Names(preview).front()),
                     QString::fromStdString(out + "/042.jpg"));
        m_frm->ShotTimeRbt().setChecked(true);
        // a's shot time is in 2006, so with shot-time naming the year part switches from 2005 to
        // 2006.
        m_frm->TemplateEdt().setText(QStringLiteral("yyyy_"));
        QTRY_COMPARE(QString::fromStdString(Names(preview).front()),
                     QString::fromStdString(out + "/2006_042.jpg"));

        m_frm->SelectRows({0});
        m_frm->RunAction(m_frm->DeleteAct);
        QTRY_COMPARE(preview.Model().rowCount(), 2);

        // "/" alone is treated as no target directory at all.
        m_frm->TargetDirectoryEdt().setText(QStringLiteral("/"));
        QTRY_VERIFY(preview.ShowsFailure());
        QCOMPARE(preview.FailureText(), QStringLiteral("Целевая директория не указана"));
    }

    // c.jpg has no shot time: the preview counts it while shot times name or sort the list.
    void thePreviewCountsTheFilesWithoutShotTime() {
        AddThreePhotos();
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(*m_dir / "out"));
        // While file times name the list, the count of files without shot time stays hidden.
        m_frm->FileTimeRbt().setChecked(true);
        TNamesPreviewFrm& preview = OpenPreview();
        const QLabel& count = preview.NoShotTimeLbl();
        QVERIFY(count.isHidden());
        m_frm->ShotTimeRbt().setChecked(true);
        QTRY_VERIFY(!count.isHidden());
        QCOMPARE(count.text(),
                 QStringLiteral("Файлов без времени съёмки: 1, для них используется время файла"));
        // The list marks the same row.
        int row = 0;
        // Finds c's row by its caption; the loop stops at Count() if no row matches.
        while (row < m_frm->FileList().Count() && m_frm->FileList().Row(row).Caption() != "c.jpg") {
            ++row;
        }
        QCOMPARE(m_frm->Model()
                     .index(row, PhotoListModel::ShotTimeColumn)
                     .data(Qt::ToolTipRole)
                     .toString(),
                 QStringLiteral("Нет времени съёмки, используется время файла"));
        m_frm->FileTimeRbt().setChecked(true);
        QTRY_VERIFY(count.isHidden());
        // Sorting by shot time shows the count even while file times name the files; name sort
        // hides it again.
        m_frm->RunAction(m_frm->ShotTimeSortAct);
        QTRY_VERIFY(!count.isHidden());
        m_frm->RunAction(m_frm->NameSortAct);
        QTRY_VERIFY(count.isHidden());
    }

    // The raw file has no shot time the list can read, so it sorts first and is dated by its
    // file time; the JPEG of its shot still gets its number and its date.
    void oneNumberPerShotReachesThePreviewAndTheRun() {
        const std::string raw = *m_dir / "in/IMG_1.CR3";
        // Three bytes that are not a JPEG: the list reads no shot time from it, so it is placed
        // and dated by its file day 1, the same day as both JPEGs.
        WriteBytes(raw, {1, 2, 3});
        SetLocalFileTime(raw, 2005, 6, 1);
        m_frm->AddPhotos(AddRequest::Files({Photo("in/IMG_1.JPG", "2006:01:01 10:00:00", 1), raw,
                                            Photo("in/IMG_2.JPG", "2006:01:02 10:00:00", 1)}));
        const std::string out = *m_dir / "out";
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(out));
        m_frm->TemplateEdt().setText(QStringLiteral("yyyy-mm-dd_"));
        QVERIFY(!m_frm->OneNumberPerShotChk().isChecked());
        TNamesPreviewFrm& preview = OpenPreview();
        QCOMPARE(Names(preview),
                 (std::vector<std::string>{out + "/2005-06-01_001.CR3", out + "/2005-06-01_002.JPG",
                                           out + "/2005-06-01_003.JPG"}));

        // With one number per shot IMG_1.CR3 and IMG_1.JPG share 001, and IMG_2.JPG takes 002
        // instead of 003.
        m_frm->OneNumberPerShotChk().setChecked(true);
        const std::vector<std::string> paired = {
            out + "/2005-06-01_001.CR3", out + "/2005-06-01_001.JPG", out + "/2005-06-01_002.JPG"};
        QTRY_VERIFY(Names(preview) == paired);

        m_frm->RunAction(m_frm->GoAct);
        QTRY_VERIFY(!m_frm->Runs().Running());
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(ReadText(paired[size_t(row)]),
                     ReadText(m_frm->FileList().RecordOf(row).FileName));
        }
        QCOMPARE(FilesBelow(out).size(), size_t(3));
        // The next run continues after the two shots.
        QCOMPARE(m_frm->StartNumberEdt().text(), QStringLiteral("3"));
    }

    // With a backup directory the preview shows each row's name there too, marks a name taken
    // there, and the run from the window copies to both; without one the column is hidden.
    void theBackupsNamesAreShownAndTheRunWritesThem() {
        AddThreePhotos();
        const std::string out = *m_dir / "out";
        const std::string backup = *m_dir / "backup";
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(out));
        // An empty template makes every name just its number, so backup names are 001.jpg to
        // 003.jpg.
        m_frm->TemplateEdt().setText(QString());
        TNamesPreviewFrm& preview = OpenPreview();
        // Without a backup directory the backup column is hidden.
        QVERIFY(preview.NamesLvw().isColumnHidden(NamesPreviewModel::BackupColumn));

        m_frm->BackupDirectoryEdt().setText(QString::fromStdString(backup));
        QTRY_VERIFY(preview.Model().HasBackup());
        QVERIFY(!preview.NamesLvw().isColumnHidden(NamesPreviewModel::BackupColumn));
        QCOMPARE(preview.Model().BackupName(0), backup + "/001.jpg");
        QCOMPARE(preview.Model().index(2, NamesPreviewModel::BackupColumn).data().toString(),
                 QString::fromStdString(backup + "/003.jpg"));

        std::vector<std::string> backupNames;
        for (int row = 0; row < 3; ++row) {
            backupNames.push_back(preview.Model().BackupName(row));
        }
        m_frm->RunAction(m_frm->GoAct);
        QTRY_VERIFY(!m_frm->Runs().Running());
        // Both directories must hold the same relative file set, three files each.
        QCOMPARE(FilesBelow(backup), FilesBelow(out));
        QCOMPARE(FilesBelow(backup).size(), size_t(3));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(ReadText(backupNames[size_t(row)]),
                     ReadText(m_frm->FileList().RecordOf(row).FileName));
        }
        // The old names are taken in both now.
        m_frm->StartNumberEdt().setText(QStringLiteral("1"));
        QTRY_VERIFY(preview.Model().rowCount() == 3 && preview.Model().TargetExists(0));
        QVERIFY(preview.Model().BackupExists(0));

        // A backup inside the target is refused in the preview as in the run.
        m_frm->BackupDirectoryEdt().setText(QString::fromStdString(out + "/copy"));
        QTRY_VERIFY(preview.ShowsFailure());
        QVERIFY(preview.FailureText().contains(QStringLiteral("Резервную копию нельзя делать")));
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test, with init and
// cleanup around every one.
QTEST_MAIN(NamesPreviewFrmTest)
#include "NamesPreviewFrmTest.moc"
