// Reading the photo list: names whole or cut in the middle, the width the list takes, the
// status bar's summary and the marks of shifted times.

#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "app/MainFrm.h"
#include "app/NamesPreviewFrm.h"
#include "cli/CliFixtures.h"
#include "common/TempDir.h"
#include "datetime/DateTime.h"
#include "datetime/TemplateFormatter.h"
#include "photolist/AddRequest.h"

namespace kadrum {

using namespace Qt::StringLiterals;
using namespace kadrum::testing;

class PhotoListReadingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<TMainFrm> m_frm;

    struct Photo {
        std::string name;
        std::string shotTime;  // EXIF text; empty: a JPEG without one
        int minute;            // its file time: 2025-07-12 09:<minute>
        std::size_t extraBytes = 0;
    };

    void Add(const std::vector<Photo>& photos) {
        std::vector<std::string> files;
        for (const Photo& photo : photos) {
            const std::string path = *m_dir / photo.name;
            std::vector<std::uint8_t> bytes = JpegWithShotTime(photo.shotTime);
            bytes.resize(bytes.size() + photo.extraBytes, 0);
            WriteBytes(path, bytes);
            SetLocalFileTime(path, 2025, 7, 12, 9, photo.minute);
            files.push_back(path);
        }
        m_frm->AddPhotos(AddRequest::Files(files));
    }

    QString Cell(int row, int column) const {
        return m_frm->Model().index(row, column).data(Qt::DisplayRole).toString();
    }
    QString Tip(int row, int column) const {
        return m_frm->Model().index(row, column).data(Qt::ToolTipRole).toString();
    }

    QString Order() const {
        QStringList names;
        for (const TFileRow row : m_frm->FileList().Rows()) {
            names.append(QString::fromStdString(row.Caption()));
        }
        return names.join(u' ');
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
    }

    // A wider window gives the list, and in it the name column, the width; the inputs keep theirs.
    void theListTakesTheSpareWidth() {
        Add({{"IMG_20250712_091403_0001.CR3", "", 1}});
        m_frm->resize(700, 500);
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        auto* const splitter = m_frm->findChild<QSplitter*>(u"Splitter1"_s);
        const int listBefore = splitter->widget(0)->width();
        const int inputsBefore = splitter->widget(1)->width();
        FilesListView& list = m_frm->FilesLvw();
        const int nameBefore = list.columnWidth(0);

        m_frm->resize(1300, 500);
        QTRY_COMPARE(splitter->widget(0)->width(), listBefore + 600);
        QCOMPARE(splitter->widget(1)->width(), inputsBefore);
        int columns = 0;
        for (int column = 0; column < list.model()->columnCount(); ++column) {
            columns += list.columnWidth(column);
        }
        QVERIFY2(list.columnWidth(0) > nameBefore,
                 qPrintable(QString::number(list.columnWidth(0))));
        QCOMPARE(columns, list.viewport()->width());
        // The name column's own width is what the settings keep.
        QCOMPARE(list.ChosenColumnWidth(0), nameBefore);

        m_frm->resize(700, 500);
        QTRY_COMPARE(list.columnWidth(0), nameBefore);
    }

    // A cut name is cut in the middle, so that its extension shows, and shows whole in a tool
    // tip; a name shown whole has none.
    void aCutNameKeepsItsExtensionAndShowsWholeInATip() {
        const QString longName = u"IMG_20250712_091403_0001.CR3"_s;
        Add({{longName.toStdString(), "", 1}, {"A.JPG", "", 2}});
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        FilesListView& list = m_frm->FilesLvw();
        QCOMPARE(list.textElideMode(), Qt::ElideMiddle);
        list.setColumnWidth(0, list.fontMetrics().horizontalAdvance(longName) / 2);
        const QPoint cut = list.visualRect(m_frm->Model().index(0, 0)).center();
        const QPoint whole = list.visualRect(m_frm->Model().index(1, 0)).center();
        QCOMPARE(list.CutTextAt(cut), longName);
        QCOMPARE(list.CutTextAt(whole), QString());
        const QString shown =
            list.fontMetrics().elidedText(longName, list.textElideMode(), list.columnWidth(0) - 8);
        QVERIFY2(shown.endsWith(u".CR3"_s), qPrintable(shown));

        QHelpEvent help(QEvent::ToolTip, cut, list.viewport()->mapToGlobal(cut));
        QApplication::sendEvent(list.viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), longName);
        QToolTip::hideText();
        QHelpEvent noHelp(QEvent::ToolTip, whole, list.viewport()->mapToGlobal(whole));
        QApplication::sendEvent(list.viewport(), &noHelp);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The names preview cuts the card's path and the new name in the middle, so that their
    // ends show, and shows them whole in tips.
    void theNamesPreviewCutsInTheMiddleAndShowsWholeInTips() {
        const std::string deep =
            "DCIM/100CANON/a folder with a long name/and another one/IMG_20250712_091403.CR3";
        Add({{deep, "", 1}});
        const std::string out = *m_dir / "out/a target folder with a long name";
        m_frm->TargetDirectoryEdt().setText(QString::fromStdString(out));
        m_frm->TemplateEdt().setText(u"yyyy\\mm\\dd_'a long part of the name'_"_s);
        m_frm->UpdateActions();
        m_frm->show();
        m_frm->RunAction(m_frm->NamesPreviewAct);
        TNamesPreviewFrm* const preview = m_frm->NamesPreviewFrm();
        QVERIFY(preview != nullptr && preview->isVisible());
        QTableView& names = preview->NamesLvw();
        QCOMPARE(names.textElideMode(), Qt::ElideMiddle);
        for (const int column :
             {NamesPreviewModel::SourceColumn, NamesPreviewModel::TargetColumn}) {
            const QModelIndex cell = preview->Model().index(0, column);
            const QString text = cell.data(Qt::DisplayRole).toString();
            const QString shown = names.fontMetrics().elidedText(text, names.textElideMode(),
                                                                 names.columnWidth(column) - 8);
            QVERIFY2(shown != text, qPrintable(text));
            QVERIFY2(shown.endsWith(text.right(4)), qPrintable(shown));
            QVERIFY(cell.data(Qt::ToolTipRole).toString().endsWith(text));
        }
    }

    // The status bar counts the list and the selection, sums the selection's sizes and spans
    // the shoot from its first to its last time.
    void theStatusBarSumsUpTheListAndTheSelection() {
        m_frm->UpdateActions();
        QTRY_VERIFY(!m_frm->CountLbl().isVisible());
        Add({{"a.jpg", "2025:07:12 10:00:00", 1, 1000},
             {"b.jpg", "2025:07:12 08:30:05", 2, 2000},
             {"c.jpg", "", 40, 3000}});
        QTRY_COMPARE(m_frm->CountLbl().text(), u"Файлов: 3"_s);
        QCOMPARE(m_frm->SelectionLbl().text(), QString());
        const QString first = QString::fromStdString(
            DateTimeText(CombineDateAndTime(EncodeDate(2025, 7, 12), EncodeTime(8, 30, 5, 0))));
        const QString last = QString::fromStdString(
            DateTimeText(CombineDateAndTime(EncodeDate(2025, 7, 12), EncodeTime(10, 0, 0, 0))));
        QCOMPARE(m_frm->ShootSpanLbl().text(), u"Съемка: "_s + first + u" – "_s + last);

        m_frm->SelectRows({0, 2});
        qint64 bytes = 0;
        for (const int row : {0, 2}) {
            bytes +=
                QFileInfo(QString::fromStdString(m_frm->FileList().RecordOf(row).FileName)).size();
        }
        QVERIFY(bytes > 3000);
        QTRY_COMPARE(m_frm->SelectionLbl().text(),
                     u"Выделено: 2 ("_s +
                         QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat) +
                         u")"_s);
        m_frm->SelectRows({});
        QTRY_COMPARE(m_frm->SelectionLbl().text(), QString());
        m_frm->RunAction(m_frm->ClearAct);
        QTRY_COMPARE(m_frm->CountLbl().text(), QString());
        QCOMPARE(m_frm->ShootSpanLbl().text(), QString());
    }

    // A shifted photo shows the shift: a marker after its time and the shift in a tool tip.
    void aShiftedRowShowsItsShift() {
        // In time order: b (a file time of 9:02 alone), a (shot at 10:00), c (10:05).
        Add({{"a.jpg", "2025:07:12 10:00:00", 1},
             {"b.jpg", "", 2},
             {"c.jpg", "2025:07:12 10:05:00", 3}});
        QCOMPARE(Order(), u"b.jpg a.jpg c.jpg"_s);
        const QString marker = PhotoListModel::ShiftMarker();
        const TDateTime hourAndTwo = TimeOffsetFromParts({false, 0, 1, 2, 0});
        m_frm->Model().SetTimeOffset({0, 1}, hourAndTwo);
        // The shot time carries the marker; without a shot time, the file time does.
        QVERIFY2(Cell(1, PhotoListModel::ShotTimeColumn).endsWith(marker),
                 qPrintable(Cell(1, PhotoListModel::ShotTimeColumn)));
        QVERIFY(!Cell(1, PhotoListModel::FileTimeColumn).endsWith(marker));
        QCOMPARE(Cell(0, PhotoListModel::ShotTimeColumn), QString());
        QVERIFY(Cell(0, PhotoListModel::FileTimeColumn).endsWith(marker));
        QVERIFY(!Cell(2, PhotoListModel::ShotTimeColumn).endsWith(marker));
        QCOMPARE(Cell(1, PhotoListModel::ShotTimeColumn),
                 QString::fromStdString(m_frm->FileList().Row(1).ShotTimeText()) + marker);
        for (const int column : {PhotoListModel::ShotTimeColumn, PhotoListModel::FileTimeColumn}) {
            QCOMPARE(Tip(1, column), u"Время сдвинуто на +1 ч 2 мин"_s);
            QCOMPARE(Tip(2, column), QString());
        }
        QCOMPARE(Tip(1, PhotoListModel::FileColumn), QString());

        m_frm->Model().SetTimeOffset({2}, TimeOffsetFromParts({true, 1, 0, 0, 30}));
        QCOMPARE(Tip(2, PhotoListModel::ShotTimeColumn), u"Время сдвинуто на \u22121 дн. 30 с"_s);
        // A shift back to none takes the marker away.
        m_frm->Model().SetTimeOffset({1}, 0);
        QVERIFY(!Cell(1, PhotoListModel::ShotTimeColumn).endsWith(marker));
        QCOMPARE(Tip(1, PhotoListModel::ShotTimeColumn), QString());
        // The order was made by the add, not by a sort: it stays.
        QCOMPARE(Order(), u"b.jpg a.jpg c.jpg"_s);
    }

    // A list sorted by shot time is sorted again after a shift; an order made by hand stays.
    void aShiftResortsOnlyASortedList() {
        Add({{"a.jpg", "2025:07:12 10:00:00", 1},
             {"b.jpg", "2025:07:12 10:10:00", 2},
             {"c.jpg", "2025:07:12 10:20:00", 3}});
        m_frm->RunAction(m_frm->ShotTimeSortAct);
        QCOMPARE(Order(), u"a.jpg b.jpg c.jpg"_s);
        m_frm->SelectRows({0});
        // a.jpg was really taken at 10:15.
        m_frm->Model().SetTimeOffset({0}, TimeOffsetFromParts({false, 0, 0, 15, 0}));
        QCOMPARE(Order(), u"b.jpg a.jpg c.jpg"_s);
        QVERIFY(m_frm->ShotTimeSortAct.isChecked());
        // The selection follows its row.
        QCOMPARE(m_frm->SelectedRows(), std::vector<int>{1});

        // Moved by hand: the order is the user's.
        m_frm->UpdateActions();
        m_frm->RunAction(m_frm->DownAct);
        QCOMPARE(Order(), u"b.jpg c.jpg a.jpg"_s);
        QVERIFY(!m_frm->ShotTimeSortAct.isChecked());
        m_frm->Model().SetTimeOffset({2}, TimeOffsetFromParts({true, 0, 1, 0, 0}));
        QCOMPARE(Order(), u"b.jpg c.jpg a.jpg"_s);
    }
};

}  // namespace kadrum

QTEST_MAIN(kadrum::PhotoListReadingTest)
#include "PhotoListReadingTest.moc"
