// The time-shift window: the true time written as the list writes it, and typed at once.

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/TimeShiftFrm.h"
#include "datetime/DateTime.h"
#include "datetime/LocaleDateSettings.h"
#include "datetime/TemplateFormatter.h"
#include "qtlocale/QtLocaleDateSettings.h"

namespace kadrum {

using namespace Qt::StringLiterals;

class TimeShiftFrmTest : public QObject {
    Q_OBJECT

  private:
    static TFileInfo Photo(int hour, int minute, int second) {
        TFileInfo photo;
        photo.FileName = "/card/DCIM/IMG_0001.JPG";
        photo.ShotTime =
            CombineDateAndTime(EncodeDate(2024, 6, 1), EncodeTime(hour, minute, second, 0));
        photo.FileTime = photo.ShotTime;
        return photo;
    }

  private Q_SLOTS:
    void cleanup() { SetCurrentLocaleDateSettings(nullptr); }

    void theFormatFollowsTheLocaleRecord_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("format");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << u"M/d/yy h:mm:ss AP"_s;
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                                 << u"dd.MM.yyyy hh:mm:ss"_s;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << u"dd.MM.yy hh:mm:ss"_s;
    }

    // The field writes a time exactly as the list's time columns do, whatever the locale: the
    // English window once showed dd.MM.yyyy beside a list in M/d/yy.
    void theFormatFollowsTheLocaleRecord() {
        QFETCH(QLocale, locale);
        QFETCH(QString, format);
        const LocaleDateSettings record = LocaleDateSettingsFromQLocale(locale);
        QCOMPARE(QtDateTimeFormat(record).remove(u'\''), format.remove(u'\''));
        SetCurrentLocaleDateSettings(std::make_shared<const LocaleDateSettings>(record));

        for (const TFileInfo& photo : {Photo(9, 8, 7), Photo(21, 45, 3)}) {
            TTimeShiftFrm frm;
            frm.Prepare({&photo}, 0);
            QCOMPARE(frm.TrueTimeEdt().text(),
                     QString::fromStdString(DateTimeText(photo.ShotTime, record)));
        }
    }

    void theTemplateFormsBecomeQtForms() {
        struct Case {
            std::string date;
            std::string time;
            QString expected;
        };
        const Case cases[] = {
            {"m/d/yy", "h:mm:ss AMPM", u"M/d/yy h:mm:ss AP"_s},
            {"dd.mm.yyyy", "hh:nn:ss", u"dd.MM.yyyy hh:mm:ss"_s},
            {"yyyy-mm-dd", "h:mm:ss am/pm", u"yyyy-MM-dd h:mm:ss ap"_s},
            {"d mmm yyyy 'г.'", "h:mm:ss", u"d MMM yyyy 'г.' h:mm:ss"_s},
            {"dddd d/m", "h:mm:ss", u"dddd d/M h:mm:ss"_s},
        };
        for (const Case& c : cases) {
            LocaleDateSettings record;
            record.shortDatePattern = c.date;
            record.longTimePattern = c.time;
            QCOMPARE(QtDateTimeFormat(record), c.expected);
        }
        // A separator of the locale is taken as text, never as a form.
        LocaleDateSettings dashed;
        dashed.dateSeparator = "-";
        dashed.timeSeparator = "h";
        dashed.shortDatePattern = "d/m/yy";
        dashed.longTimePattern = "h:mm";
        QCOMPARE(QtDateTimeFormat(dashed), u"d-M-yy h'h'mm"_s);
    }

    // One click in the true time and the digits typed replace the part clicked, though the
    // window opened in the other way of giving the shift.
    void aClickInTheTrueTimeTakesTypingAtOnce() {
        SetCurrentLocaleDateSettings(std::make_shared<const LocaleDateSettings>(
            LocaleDateSettingsFromQLocale(QLocale(QLocale::Russian, QLocale::Russia))));
        const TFileInfo photo = Photo(9, 8, 7);
        TTimeShiftFrm frm;
        frm.Prepare({&photo}, 0);
        frm.show();
        QApplication::setActiveWindow(&frm);
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QVERIFY(frm.TypedRbt().isChecked());

        QDateTimeEdit& field = frm.TrueTimeEdt();
        auto* const line = field.findChild<QLineEdit*>();
        QVERIFY(line != nullptr);
        const QString text = field.text();
        const qsizetype hour = text.indexOf(u' ') + 1;
        const int x = line->fontMetrics().horizontalAdvance(text.left(hour)) +
                      line->fontMetrics().horizontalAdvance(text.mid(hour, 1)) / 2 + 3;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        QVERIFY(frm.ReferenceRbt().isChecked());
        QCOMPARE(field.currentSection(), QDateTimeEdit::HourSection);
        QTest::keyClicks(&field, u"11"_s);
        QCOMPARE(field.dateTime().time(), QTime(11, 8, 7));
        // The shift is the true time less the camera's.
        QCOMPARE(PartsOfTimeOffset(frm.Offset()).hours, 2);
        QCOMPARE(PartsOfTimeOffset(frm.Offset()).minutes, 0);

        // The keyboard into a field of the typed way takes that way back.
        frm.DaysSpn().setFocus();
        QVERIFY(frm.TypedRbt().isChecked());
    }

    // Alt with the marked letter of a label takes the keyboard to its field and its way.
    void theLabelsLeadToTheirFields() {
        const TFileInfo photo = Photo(9, 8, 7);
        TTimeShiftFrm frm;
        frm.Prepare({&photo}, 0);
        frm.show();
        QApplication::setActiveWindow(&frm);
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        for (QLabel* const label : {&frm.TrueTimeLbl(), &frm.ReferenceLbl()}) {
            frm.TypedRbt().setChecked(true);
            frm.DaysSpn().setFocus();
            const QKeySequence key = QKeySequence::mnemonic(label->text());
            QVERIFY2(!key.isEmpty(), qPrintable(label->text()));
            QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), key[0].key(), QString(),
                                Qt::AltModifier);
            QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), key[0].key(),
                                QString(), Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget() == label->buddy() ||
                         label->buddy()->isAncestorOf(QApplication::focusWidget()),
                     true);
            QVERIFY(frm.ReferenceRbt().isChecked());
        }
    }
};

}  // namespace kadrum

QTEST_MAIN(kadrum::TimeShiftFrmTest)
#include "TimeShiftFrmTest.moc"
