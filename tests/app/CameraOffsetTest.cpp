/*
 * Checks that a per-camera clock offset puts two cameras' shots in their true order. Photos are
 * built as JPEGs that carry a make, a model and a shot time, then added to a TMainFrm. The slow
 * camera's shots are selected by camera and shifted through the time-shift window. Sorting by shot
 * time then interleaves the two cameras, the offset is proposed again on the next shift, and a run
 * names its copies from the corrected times. Modal windows are handled by ModalAnswer callbacks
 * that get the window.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "app/MainFrm.h"
#include "app/ModalAnswer.h"
#include "app/RunController.h"
#include "app/TimeShiftFrm.h"
#include "cli/CliFixtures.h"
#include "common/TempDir.h"
#include "datetime/DateTime.h"
#include "photolist/AddRequest.h"

using namespace kadrum;
using namespace kadrum::testing;

// Two cameras at one shoot: the Nikon's clock runs an hour and two minutes slow.
class CameraOffsetTest : public QObject {
    Q_OBJECT

  private:
    // Builds a TIFF whose first directory holds the make and the model and points to a second
    // directory holding the shot time. It wraps that TIFF in an EXIF segment of a JPEG, writes it
    // under dir and returns the path.
    std::string WritePhoto(const kadrum::test::TempDir& dir, const std::string& name,
                           const std::string& make, const std::string& model,
                           const std::string& shotTime) {
        const std::vector<std::uint8_t> tiff = TiffBuilder()
                                                   .ascii(0x010F, make)
                                                   .ascii(0x0110, model)
                                                   .pointer(0x8769, 1)
                                                   .directory()
                                                   .ascii(0x9003, shotTime)
                                                   .build();
        const std::string path = dir / name;
        WriteBytes(path, jpegFile({exifSegment(tiff)}));
        return path;
    }

    // Captions in list order, joined by single spaces, e.g. "b1.jpg b2.jpg a1.jpg".
    static QString Order(TMainFrm& frm) {
        QStringList captions;
        for (const TFileRow row : frm.FileList().Rows()) {
            captions.append(QString::fromStdString(row.Caption()));
        }
        return captions.join(QLatin1Char(' '));
    }

  private Q_SLOTS:
    void aShiftedCameraInterleavesInShootingOrder() {
        kadrum::test::TempDir dir;
        const std::vector<std::string> files = {
            WritePhoto(dir, "a1.jpg", "Canon", "Canon EOS 5D", "2024:06:01 10:00:00"),
            WritePhoto(dir, "a2.jpg", "Canon", "Canon EOS 5D", "2024:06:01 10:20:00"),
            WritePhoto(dir, "a3.jpg", "Canon", "Canon EOS 5D", "2024:06:01 10:40:00"),
            WritePhoto(dir, "b1.jpg", "NIKON CORPORATION", "NIKON D70", "2024:06:01 09:08:00"),
            WritePhoto(dir, "b2.jpg", "NIKON CORPORATION", "NIKON D70", "2024:06:01 09:28:00"),
        };
        TMainFrm frm;
        frm.AddPhotos(AddRequest::Files(files));
        // As added, the slow camera's two files lead the list, because its clock shows 09:08 and
        // 09:28 against the other camera's 10:00 to 10:40.
        QCOMPARE(Order(frm), QStringLiteral("b1.jpg b2.jpg a1.jpg a2.jpg a3.jpg"));

        frm.SelectRows({0});
        frm.UpdateActions();
        // Starting from one selected row of the slow camera, selecting by camera takes both of its
        // rows and none of the other camera's.
        frm.RunAction(frm.SelectCameraAct);
        QCOMPARE(frm.SelectedRows(), (std::vector<int>{0, 1}));

        // b1 shows a clock that really said 10:10.
        ModalAnswer answer([](QWidget& window) {
            auto& shift = dynamic_cast<TTimeShiftFrm&>(window);
            shift.ReferenceRbt().setChecked(true);
            shift.ReferenceCbx().setCurrentIndex(0);
            // Reference mode: b1's shown 09:08 is declared to be 10:10, an offset of 1 h 2 min,
            // which also moves b2 from 09:28 to 10:30.
            shift.TrueTimeEdt().setDateTime(QDateTime(QDate(2024, 6, 1), QTime(10, 10)));
            shift.accept();
        });
        frm.RunAction(frm.TimeShiftAct);
        QVERIFY(answer.Answered());
        QCOMPARE(QString::fromStdString(frm.FileList().Row(0).ShotTimeText())
                     .contains(QStringLiteral("10:10")),
                 true);
        // A shift alone leaves the order as it was; only the sort below reorders the rows.
        QCOMPARE(Order(frm), QStringLiteral("b1.jpg b2.jpg a1.jpg a2.jpg a3.jpg"));

        frm.RunAction(frm.ShotTimeSortAct);
        // Sorted by corrected times: a1 10:00, b1 10:10, a2 10:20, b2 10:30, a3 10:40.
        QCOMPARE(Order(frm), QStringLiteral("a1.jpg b1.jpg a2.jpg b2.jpg a3.jpg"));

        // The camera's offset is offered first the next time.
        frm.SelectRows({1});
        ModalAnswer look([](QWidget& window) {
            auto& shift = dynamic_cast<TTimeShiftFrm&>(window);
            // Opened for row 1, which is now b1, the window proposes the same 1 h 2 min offset;
            // rejecting it changes nothing.
            QCOMPARE(shift.HoursSpn().value(), 1);
            QCOMPARE(shift.MinutesSpn().value(), 2);
            shift.reject();
        });
        frm.RunAction(frm.TimeShiftAct);
        QVERIFY(look.Answered());

        const std::string target = dir / "out";
        frm.TargetDirectoryEdt().setText(QString::fromStdString(target));
        // With shot time chosen, "hhnn_" names each copy by the hour and minute of its corrected
        // time, followed by its three-digit number in list order, so b1 becomes 1010_002.jpg.
        frm.TemplateEdt().setText(QStringLiteral("hhnn_"));
        frm.ShotTimeRbt().setChecked(true);
        frm.UpdateActions();
        frm.RunAction(frm.GoAct);
        // The run goes on after RunAction returns; this waits up to 10 s, processing events, for
        // it to end.
        QTRY_VERIFY_WITH_TIMEOUT(!frm.Runs().Running(), 10000);
        const std::set<std::string> expected = {"1000_001.jpg", "1010_002.jpg", "1020_003.jpg",
                                                "1030_004.jpg", "1040_005.jpg"};
        QCOMPARE(FilesBelow(target), expected);
        // The copy named 1010_002.jpg is b1 itself, with the same content.
        QCOMPARE(ReadText(target + "/1010_002.jpg"), ReadText(dir / "b1.jpg"));
    }
};

QTEST_MAIN(CameraOffsetTest)
#include "CameraOffsetTest.moc"
