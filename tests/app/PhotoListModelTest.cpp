/*
 * Unit test of PhotoListModel over a TFileList, with QAbstractItemModelTester watching every
 * change for consistent model signals. Records are added to the list between list.BeginBatch and
 * model.EndBatch, so the model announces the new rows at the end of the batch. One test checks
 * that a selection model keeps the same photos selected across sorting and moving, and that
 * deleting, re-adding a listed file and clearing change the row count as expected. The other
 * checks when the shot-time cell of a photo without a shot time carries its icon and tooltip, and
 * how many dataChanged signals that costs.
 */
#include <vector>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include "app/PhotoListModel.h"
#include "datetime/DateTime.h"

using namespace kadrum;

class PhotoListModelTest : public QObject {
    Q_OBJECT

  private:
    // Paths are "/d/" plus the name, and FileTime is 2006-01-01 plus fileTime, so a larger
    // fileTime means a later file time; no ShotTime is set.
    static TFileInfo Photo(const char* name, double fileTime) {
        TFileInfo record;
        record.FileName = std::string("/d/") + name;
        record.FileTime = EncodeDate(2006, 1, 1) + fileTime;
        return record;
    }

    // Joins the file column's text of each row, for example "CAEBD", so a whole order is compared
    // in one string.
    static QString Order(const PhotoListModel& model) {
        QString order;
        for (int row = 0; row < model.rowCount(); ++row) {
            order += model.index(row, PhotoListModel::FileColumn).data().toString();
        }
        return order;
    }

  private Q_SLOTS:
    void operationsKeepTheModelConsistentAndTheSelectionWithItsRows() {
        TFileList list;
        PhotoListModel model(list);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QItemSelectionModel selection(&model);

        list.BeginBatch();
        for (const auto& [name, time] : std::vector<std::pair<const char*, double>>{
                 {"C", 0}, {"A", 1}, {"E", 2}, {"B", 3}, {"D", 4}}) {
            list.AddRecordToBatch(Photo(name, time));
        }
        model.EndBatch();
        QCOMPARE(Order(model), QStringLiteral("CAEBD"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Время съемки"));

        // "A" and "B" stay selected as the rows move.
        selection.select(model.index(1, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.select(model.index(3, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        model.SortList(SortKind::ByName);
        QCOMPARE(Order(model), QStringLiteral("ABCDE"));
        QVERIFY(selection.isRowSelected(0) && selection.isRowSelected(1));
        QCOMPARE(selection.selectedRows().size(), 2);

        // Moves rows 0 and 1 (A and B) to position 5, the end of five rows, and returns their new
        // rows 3 and 4.
        QCOMPARE(model.MoveSelected(5, {0, 1}), (std::vector<int>{3, 4}));
        QCOMPARE(Order(model), QStringLiteral("CDEAB"));
        QVERIFY(selection.isRowSelected(3) && selection.isRowSelected(4));

        // Deletes rows 0 and 4, that is C and B, leaving "DEA".
        model.DeleteRows({0, 4});
        QCOMPARE(Order(model), QStringLiteral("DEA"));

        list.BeginBatch();
        // A file name already in the list is not added again, so the count stays 3.
        list.AddRecordToBatch(Photo("D", 9));  // already listed
        model.EndBatch();
        QCOMPARE(model.rowCount(), 3);

        model.Clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // A photo without a shot time goes by its file time; while shot times sort or name the
    // list, its row says so.
    void rowsWithoutShotTimeAreMarkedWhileShotTimesMatter() {
        TFileList list;
        PhotoListModel model(list);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.BeginBatch();
        TFileInfo shot = Photo("A", 0);
        shot.ShotTime = EncodeDate(2006, 1, 1);
        list.AddRecordToBatch(shot);
        list.AddRecordToBatch(Photo("B", 1));
        model.EndBatch();
        // Per photo, A then B: "-" without the mark, "!" with its icon and its tooltip.
        const auto marks = [&model] {
            // Each photo writes its own slot by name, so the result does not depend on the current
            // row order; a "?" left over means a cell was not recognised.
            QString shown = QStringLiteral("??");
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex cell = model.index(row, PhotoListModel::ShotTimeColumn);
                const bool icon = !cell.data(Qt::DecorationRole).value<QIcon>().isNull();
                const QString tip = cell.data(Qt::ToolTipRole).toString();
                const bool photoB =
                    model.index(row, PhotoListModel::FileColumn).data().toString() == u"B";
                shown[photoB ? 1 : 0] =
                    !icon && tip.isEmpty() ? u'-'
                    : icon && tip == QStringLiteral("Нет времени съёмки, используется время файла")
                        ? u'!'
                        : u'?';
            }
            return shown;
        };
        QCOMPARE(marks(), QStringLiteral("--"));
        // No other cell is marked.
        QVERIFY(!model.index(1, PhotoListModel::FileColumn).data(Qt::DecorationRole).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Sorting by shot time marks B in one dataChanged emission.
        model.SortList(SortKind::ByShotTime);
        QVERIFY(model.SortedByShotTime());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(marks(), QStringLiteral("-!"));
        model.SortList(SortKind::ByName);
        QCOMPARE(marks(), QStringLiteral("--"));
        QCOMPARE(changed.count(), 2);

        // Naming by shot time marks B on its own, and a file-time sort keeps the mark while naming
        // still uses shot times.
        model.SetNamedByShotTime(true);
        QCOMPARE(marks(), QStringLiteral("-!"));
        model.SortList(SortKind::ByFileTime);
        QCOMPARE(marks(), QStringLiteral("-!"));
        model.SetNamedByShotTime(false);
        QCOMPARE(marks(), QStringLiteral("--"));
        // The three calls since the last check add only two emissions, four in all.
        QCOMPARE(changed.count(), 4);
    }
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(PhotoListModelTest)
#include "PhotoListModelTest.moc"
