/*
 * Tests the metadata window opened from the main window against real JPEG files. Before each test,
 * init makes a fresh temporary directory and main window and adds two photos written by
 * WritePhoto; cleanup destroys them again. OpenMetadata selects one row, refreshes the action
 * states and runs the metadata action. The tests then check the window's tag model, its filtered
 * model, its status label and the clipboard. RowOf maps a file name to its row, and ValueOf finds
 * a tag's value by its description.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QStandardPaths>
#include <QTest>

#include "app/MainFrm.h"
#include "app/MetadataFrm.h"
#include "app/Mnemonics.h"
#include "cli/CliFixtures.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"

using namespace kadrum;
using namespace kadrum::testing;

class MetadataFrmTest : public QObject {
    Q_OBJECT

  private:
    // Rebuilt in every init, and reset after m_frm in cleanup so the window goes before its files.
    std::unique_ptr<kadrum::test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;

    // A JPEG with a camera make (bytes as stored), a shot time and an IPTC caption.
    std::string WritePhoto(const std::string& name, const std::string& make) {
        // The make and the shot time are both written as ASCII TIFF entries, the shot time inside
        // a pointed-to sub-directory; only the make differs between the two photos.
        const std::vector<std::uint8_t> tiff = TiffBuilder()
                                                   .ascii(0x010F, make)
                                                   .pointer(0x8769, 1)
                                                   .directory()
                                                   .ascii(0x9003, "2006:01:02 03:04:05")
                                                   .build();
        std::vector<std::uint8_t> photoshop = {'P',  'h',  'o', 't', 'o', 's', 'h', 'o', 'p',
                                               ' ',  '3',  '.', '0', 0,   '8', 'B', 'I', 'M',
                                               0x04, 0x04, 0,   0,   0,   0,   0,   10,  0x1C,
                                               2,    0x78, 0,   5,   'H', 'a', 'l', 'l', 'o'};
        // Joins the directory and the name through TempDir's path operator, giving a std::string.
        const std::string path = *m_dir / name;
        // The Photoshop block goes into a JPEG APP13 segment after the EXIF one; the caption test
        // expects "Hallo" from it.
        WriteBytes(path, jpegFile({exifSegment(tiff), segment(0xED, photoshop)}));
        return path;
    }

    // The row is selected and the actions refreshed before running, so the metadata action's
    // enabled state matches that single selection. qFatal stops the whole run instead of
    // dereferencing a null window.
    TMetadataFrm& OpenMetadata(int row) {
        m_frm->SelectRows({row});
        m_frm->UpdateActions();
        m_frm->RunAction(m_frm->MetadataAct);
        TMetadataFrm* window = m_frm->MetadataFrm();
        if (window == nullptr) {
            qFatal("the metadata window did not open");
        }
        return *window;
    }

    // Both photos have the same shot time, so the batch order does not tell which row is which.
    int RowOf(const std::string& name) const {
        // Compares full paths, so the lookup does not depend on the order the batch was loaded in;
        // returns -1 when no record matches.
        for (int row = 0; row < m_frm->FileList().Count(); ++row) {
            if (m_frm->FileList().RecordOf(row).FileName == *m_dir / name) {
                return row;
            }
        }
        return -1;
    }

    static QString ValueOf(QAbstractItemModel& model, const QString& description) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, MetadataModel::DescriptionColumn).data().toString() ==
                description) {
                return model.index(row, MetadataModel::ValueColumn).data().toString();
            }
        }
        return QStringLiteral("<none>");
    }

  private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, keeping the user's real settings and data
    // out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<kadrum::test::TempDir>();
        m_frm = std::make_unique<TMainFrm>();
        // Both files go in one add request; the second make is stored as raw bytes that the window
        // must show as the Cyrillic text checked later.
        m_frm->AddPhotos(AddRequest::Files(
            {WritePhoto("a.jpg", "Kadrum"), WritePhoto("b.jpg", "\xCA\xE0\xE4\xF0\xF3\xEC")}));
    }
    void cleanup() {
        m_frm.reset();
        m_dir.reset();
    }

    // The action is disabled with no selection and with two rows, and enabled only with exactly
    // one.
    void theCommandNeedsOneSelectedPhotoAndSitsInTheContextMenu() {
        QCOMPARE(WithoutMnemonic(m_frm->MetadataAct.text()), QStringLiteral("Метаданные..."));
        QCOMPARE(m_frm->MetadataAct.shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(m_frm->FilesLvw().contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(m_frm->FilesLvw().actions().contains(&m_frm->MetadataAct));
        m_frm->UpdateActions();
        QVERIFY(!m_frm->MetadataAct.isEnabled());
        m_frm->SelectRows({0, 1});
        m_frm->UpdateActions();
        QVERIFY(!m_frm->MetadataAct.isEnabled());
        m_frm->SelectRows({1});
        m_frm->UpdateActions();
        QVERIFY(m_frm->MetadataAct.isEnabled());
    }

    // The window must be non-modal, because the test changes the main window's selection while it
    // stays open.
    void theWindowListsTheTagsOfTheSelectedPhoto() {
        TMetadataFrm& window = OpenMetadata(RowOf("a.jpg"));
        QVERIFY(window.isVisible());
        QVERIFY(!window.isModal());
        QCOMPARE(window.FileName(), QString::fromStdString(*m_dir / "a.jpg"));
        QCOMPARE(ValueOf(window.Tags(), QStringLiteral("Date Time Original")),
                 QStringLiteral("2006:01:02 03:04:05"));
        QCOMPARE(ValueOf(window.Tags(), QStringLiteral("Make")), QStringLiteral("Kadrum"));
        QCOMPARE(ValueOf(window.Tags(), QStringLiteral("Image caption")), QStringLiteral("Hallo"));

        // While it is open the window follows the selection.
        m_frm->SelectRows({RowOf("b.jpg")});
        QCOMPARE(window.FileName(), QString::fromStdString(*m_dir / "b.jpg"));
        QCOMPARE(ValueOf(window.Tags(), QStringLiteral("Make")), QStringLiteral("Кадрум"));
    }

    void theFilterNarrowsTheRowsAndCopyTakesWhatIsShown() {
        TMetadataFrm& window = OpenMetadata(RowOf("a.jpg"));
        QVERIFY(window.Tags().rowCount() > 2);
        // "time orig" matches only the shot-time description, so exactly one row stays shown.
        window.FilterEdt().setText(QStringLiteral("time orig"));
        QCOMPARE(window.ShownTags().rowCount(), 1);
        // Copy writes only the filtered rows, each as description, tab and value, followed by a
        // newline.
        window.CopyActExecute();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Date Time Original\t2006:01:02 03:04:05\n"));
        window.FilterEdt().clear();
        QCOMPARE(window.ShownTags().rowCount(), window.Tags().rowCount());
    }

    void theCountFollowsTheFilterAndRowsAreOneLineHigh() {
        TMetadataFrm& window = OpenMetadata(RowOf("a.jpg"));
        const QString all = QString::number(window.Tags().rowCount());
        // With no filter the label shows the total alone; a filter changes it to shown "из" total,
        // even when zero rows match.
        QCOMPARE(window.StatusLbl().text(), QStringLiteral("Тегов: ") + all);
        window.FilterEdt().setText(QStringLiteral("time orig"));
        QCOMPARE(window.StatusLbl().text(), QStringLiteral("Тегов: 1 из ") + all);
        window.FilterEdt().setText(QStringLiteral("no tag is called so"));
        QCOMPARE(window.StatusLbl().text(), QStringLiteral("Тегов: 0 из ") + all);
        window.FilterEdt().clear();
        QCOMPARE(window.StatusLbl().text(), QStringLiteral("Тегов: ") + all);

        // Each shown row may be at most 6 pixels taller than one font line, so wrapped multi-line
        // rows fail.
        const int line = window.TagsLvw().fontMetrics().height();
        for (int row = 0; row < window.ShownTags().rowCount(); ++row) {
            QVERIFY2(window.TagsLvw().rowHeight(row) <= line + 6,
                     qPrintable(QStringLiteral("%1 for a line of %2")
                                    .arg(window.TagsLvw().rowHeight(row))
                                    .arg(line)));
        }
    }

    void aFileThatCannotBeReadSaysSoAndWhy() {
        const std::string gone = *m_dir / "a.jpg";
        const int row = RowOf("a.jpg");
        // Selected while it was there, so that the preview does not stop on it.
        m_frm->SelectRows({row});
        // The file is deleted after it was selected, so opening the window reads a path that no
        // longer exists.
        std::filesystem::remove(gone);
        TMetadataFrm& window = OpenMetadata(row);
        QCOMPARE(window.Tags().rowCount(), 0);
        const QString text = window.StatusLbl().text();
        const QString lead = QStringLiteral("Файл не удаётся прочитать: ");
        // The status must carry a reason after the fixed lead, not just the lead.
        QVERIFY2(text.startsWith(lead) && text.size() > lead.size(), qPrintable(text));

        // A readable file without tags still says it has none.
        const std::string plain = *m_dir / "plain.jpg";
        // A JPEG with no segments, so it can be read but carries no tags.
        WriteBytes(plain, jpegFile({}));
        window.ShowFile(QString::fromStdString(plain));
        QVERIFY2(window.StatusLbl().text().startsWith(QStringLiteral("Метаданных нет")),
                 qPrintable(window.StatusLbl().text()));
    }
};

// QTEST_MAIN supplies main and the QApplication; the moc include is needed because this Q_OBJECT
// class lives in a .cpp file.
QTEST_MAIN(MetadataFrmTest)
#include "MetadataFrmTest.moc"
