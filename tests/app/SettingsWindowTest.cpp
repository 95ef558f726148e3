/*
 * Tests how the main window loads its settings at start and saves them when it closes. Each test
 * function gets its own config directory through QSettings::setPath. Store writes a [General]
 * file, Started builds a TMainFrm, and Stored reads the file back. Started sets up a ModalAnswer
 * for the whole of construction, so any error box raised while loading is closed and its text
 * kept. The tests cover design values on a first start, round trips of saved values, how a bad
 * value stops loading, the backup copy of a bad file, a failed save, and off-screen positions.
 */
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTest>

#include "ModalAnswer.h"
#include "app/MainFrm.h"
#include "app/SettingsStore.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "renamer/ShotNumbering.h"

namespace kadrum {

using namespace Qt::StringLiterals;

namespace {

// The exact set of keys a close must write, compared after sorting, so a missing key or an extra
// one fails the test.
const QStringList AllValueNames = {
    u"WindowState"_s,
    u"Left"_s,
    u"Top"_s,
    u"Width"_s,
    u"Height"_s,
    u"ListPnlWidth"_s,
    u"FilesLvwColumn0"_s,
    u"FilesLvwColumn1"_s,
    u"FilesLvwColumn2"_s,
    u"FilesLvwColumn3"_s,
    u"LastDirectory"_s,
    u"FileMasks"_s,
    u"TargetDirectory"_s,
    u"Template"_s,
    u"UseFileTime"_s,
    u"OneNumberPerShot"_s,
    u"BackupDirectory"_s,
    u"VerifyCopies"_s,
};

std::vector<std::string> Masks(TMainFrm& frm) {
    return frm.FileMasks().Masks();
}

int ListPnlWidth(TMainFrm& frm) {
    // Finds the panel by its object name; its width is compared with the stored ListPnlWidth.
    return frm.findChild<QWidget*>(u"ListPnl"_s)->width();
}

}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

  private:
    kadrum::test::TempDir m_dir;
    QString m_configDir;

    // Must match SettingsStore::DefaultFilePath for the directory set in init, which init checks.
    QString SettingsPath() const { return m_configDir + u"/Kadrum/Kadrum.conf"_s; }

    // Overwrites the whole file and adds the [General] header, so callers pass only key lines.
    void Store(const QByteArray& values) {
        QDir().mkpath(QFileInfo(SettingsPath()).path());
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + values);
    }

    // Returns an empty array when there is no file, so the contains checks simply fail.
    QByteArray Stored() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A window created as the program creates it; the error box of its start, if any, is
    // answered and its text kept.
    std::unique_ptr<TMainFrm> Started(QString* errorText = nullptr) {
        // The answer closes every modal window. It copies the text only from message boxes, and
        // only when a caller passed errorText.
        const ModalAnswer answer([errorText](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal); box && errorText) {
                *errorText = box->text();
            }
            modal.close();
        });
        // The window is constructed while the answer is alive, which is when the load error box
        // appears.
        return std::make_unique<TMainFrm>();
    }

    // Creates count one-byte files named 0.mov, 1.mov and so on in directory, then adds them in
    // one request.
    static void AddRows(TMainFrm& frm, const QString& directory, int count) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            files.push_back((directory + u"/"_s + QString::number(i) + u".mov"_s).toStdString());
            std::ofstream(files.back()) << "x";
        }
        frm.AddPhotos(AddRequest::Files(files));
    }

  private Q_SLOTS:
    // Stops the application from quitting when a test closes the last window, since later tests
    // still need the event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        // The counter gives each test function a new directory (config1, config2, ...), so no
        // settings file carries over between tests.
        static int round = 0;
        m_configDir = QString::fromStdString(m_dir / ("config" + std::to_string(++round)));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_configDir);
        QCOMPARE(SettingsStore::DefaultFilePath(), SettingsPath());
    }

    void aFirstStartUsesTheDesignValuesAndClosingWritesEveryValue() {
        auto frm = Started();
        QVERIFY(QFileInfo(SettingsPath()).isFile());
        QCOMPARE(frm->FileMasks().GetMaskText(), "*.jpg;*.jpeg;*.mov");
        QCOMPARE(frm->TemplateEdt().text(), u"yyyy-mm-dd_"_s);
        QVERIFY(frm->FileTimeRbt().isChecked());
        QVERIFY(!frm->OneNumberPerShotChk().isChecked());
        QVERIFY(frm->VerifyCopiesChk().isChecked());
        QVERIFY(frm->BackupDirectoryEdt().text().isEmpty());
        QCOMPARE(frm->windowState(), Qt::WindowNoState);
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        // close must succeed, since closing is what writes the settings.
        QVERIFY(frm->close());

        QSettings stored(SettingsPath(), QSettings::IniFormat);
        QStringList keys = stored.allKeys();
        keys.sort();
        QStringList expected = AllValueNames;
        expected.sort();
        QCOMPARE(keys, expected);
        const QByteArray text = Stored();
        // These exact lines show that integers, booleans and empty texts are written as plain
        // values.
        for (const char* line :
             {"\nWindowState=0\n", "\nUseFileTime=1\n", "\nTemplate=yyyy-mm-dd_\n",
              "\nLastDirectory=\n", "\nTargetDirectory=\n", "\nOneNumberPerShot=0\n",
              "\nBackupDirectory=\n", "\nVerifyCopies=1\n"}) {
            QVERIFY2(text.contains(line), line);
        }
        QCOMPARE(stored.value(u"FileMasks"_s).toString(), u"*.jpg;*.jpeg;*.mov"_s);
        QCOMPARE(stored.value(u"Width"_s).toInt(), frm->width());
        QCOMPARE(stored.value(u"ListPnlWidth"_s).toInt(), ListPnlWidth(*frm));
        // The design width of the third column, written unchanged because nothing resized it.
        QCOMPARE(stored.value(u"FilesLvwColumn2"_s).toInt(), 150);
    }

    void whatWasSavedComesBack() {
        {
            auto frm = Started();
            frm->show();
            QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
            frm->move(40, 60);
            frm->resize(700, 520);
            // The list takes whatever the sizes leave over: they add up to the splitter's width.
            auto* const splitter = frm->findChild<QSplitter*>(u"Splitter1"_s);
            // The splitter's sizes must add up to its width less the handle, or the list panel
            // would not keep exactly 250 pixels.
            splitter->setSizes({250, splitter->width() - 250 - splitter->handleWidth()});
            frm->FilesLvw().setColumnWidth(1, 77);
            frm->LastDirectory = "/фото/last";
            frm->FileMasks().SetMaskText("*.nef;*.jpg");
            frm->TargetDirectoryEdt().setText(u"/target, dir\\x"_s);
            frm->TemplateEdt().setText(u"yyyy\\mm\\"_s);
            frm->ShotTimeRbt().setChecked(true);
            frm->BackupDirectoryEdt().setText(u"/media/копия"_s);
            frm->VerifyCopiesChk().setChecked(false);
            QVERIFY(frm->close());
        }
        auto frm = Started();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        QCOMPARE(frm->pos(), QPoint(40, 60));
        QCOMPARE(frm->size(), QSize(700, 520));
        QCOMPARE(ListPnlWidth(*frm), 250);
        QCOMPARE(frm->FilesLvw().columnWidth(1), 77);
        QCOMPARE(frm->LastDirectory, "/фото/last");
        QCOMPARE(frm->FileMasks().GetMaskText(), "*.nef;*.jpg");
        QCOMPARE(frm->TargetDirectoryEdt().text(), u"/target, dir\\x"_s);
        QCOMPARE(frm->TemplateEdt().text(), u"yyyy\\mm\\"_s);
        QVERIFY(frm->ShotTimeRbt().isChecked());
        // The start number is not among the stored values and comes back as 1.
        QCOMPARE(frm->StartNumberEdt().text(), u"1"_s);
        QCOMPARE(frm->BackupDirectoryEdt().text(), u"/media/копия"_s);
        QVERIFY(!frm->VerifyCopiesChk().isChecked());
        // The run reads both.
        const RunInputs inputs = frm->TakeRunInputs();
        QCOMPARE(inputs.backupDirectoryText, "/media/копия");
        QVERIFY(!inputs.verifyCopies);
    }

    // Files written before the option existed lack the value and keep a number per file; a value
    // that fails to load keeps the option off like every value after it.
    void oneNumberPerShotIsStoredAndLoadedAndReachesTheRun() {
        struct Case {
            const char* name;
            QByteArray values;
            bool on;
            QString message;
        };
        const Case cases[] = {
            {"missing", "UseFileTime=0\n", false, {}},
            {"stored on", "OneNumberPerShot=1\n", true, {}},
            {"stored off", "OneNumberPerShot=0\n", false, {}},
            {"any other integer", "OneNumberPerShot=7\n", true, {}},
            {"not an integer", "OneNumberPerShot=yes\n", false,
             u"Неверный тип значения 'OneNumberPerShot'"_s},
            {"after a value that fails", "Top=abc\nOneNumberPerShot=1\n", false,
             u"Неверный тип значения 'Top'"_s},
        };
        const QString in = QString::fromStdString(m_dir / "pairs");
        QVERIFY(QDir().mkpath(in));
        std::vector<std::string> files;
        // IMG_1.CR3 and IMG_1.JPG share the stem of one shot, and IMG_2.JPG is a second shot.
        for (const char* name : {"IMG_1.CR3", "IMG_1.JPG", "IMG_2.JPG"}) {
            files.push_back((in + u"/"_s + QString::fromLatin1(name)).toStdString());
            std::ofstream(files.back()) << name;
        }
        // Each case rewrites the file and builds a new window from it.
        for (const Case& c : cases) {
            Store(c.values);
            QString message;
            auto frm = Started(&message);
            // A failed load adds where the old file was kept; the reason comes first.
            QVERIFY2(c.message.isEmpty() ? message.isEmpty() : message.startsWith(c.message),
                     c.name);
            QVERIFY2(frm->OneNumberPerShotChk().isChecked() == c.on, c.name);
            frm->AddPhotos(AddRequest::Files(files));
            const RunInputs inputs = frm->TakeRunInputs();
            // Numbers are given only when the option is on.
            QVERIFY2(inputs.numbers.empty() == !c.on, c.name);
            if (c.on) {
                // The raw file and the JPEG of one shot share the first number in any order.
                QVERIFY2(NumbersUsed(inputs.numbers) == 2, c.name);
            }
        }

        // Saved as the user left it.
        Store("");
        // The file has only the header, so the window starts with design values.
        auto frm = Started();
        frm->OneNumberPerShotChk().setChecked(true);
        frm->show();
        QVERIFY(frm->close());
        const QByteArray text = Stored();
        QVERIFY2(text.contains("\nOneNumberPerShot=1\n"), text.constData());
        // A temporary window is built from the saved file and destroyed at the end of the
        // statement.
        QVERIFY(Started()->OneNumberPerShotChk().isChecked());
    }

    void theStoredWindowStateDecidesHowItOpens() {
        struct Case {
            const char* stored;
            Qt::WindowStates expected;
        };
        // Only 2 opens maximized; 0, 1 and the out-of-range 7 and -1 all open in the normal state.
        const Case cases[] = {
            {"0", Qt::WindowNoState}, {"1", Qt::WindowNoState},  {"2", Qt::WindowMaximized},
            {"7", Qt::WindowNoState}, {"-1", Qt::WindowNoState},
        };
        for (const Case& c : cases) {
            Store(QByteArray("WindowState=") + c.stored + "\n");
            auto frm = Started();
            QVERIFY2(frm->windowState() == c.expected, c.stored);
            frm->show();
            QVERIFY2(frm->windowState() == c.expected, c.stored);
        }
    }

    void useFileTimeZeroTurnsShotTimeOnAndAnyOtherIntegerFileTime() {
        struct Case {
            const char* stored;
            bool fileTime;
        };
        // Only zero chooses shot time; 1 and 5 both choose file time.
        for (const Case& c : {Case{"0", false}, Case{"5", true}, Case{"1", true}}) {
            Store(QByteArray("UseFileTime=") + c.stored + "\n");
            auto frm = Started();
            QVERIFY2(frm->FileTimeRbt().isChecked() == c.fileTime, c.stored);
            QVERIFY2(frm->ShotTimeRbt().isChecked() == !c.fileTime, c.stored);
        }
    }

    void anEmptyMaskTextGivesNoMasksAndAMissingOneTheDefaults() {
        Store("FileMasks=\n");
        QVERIFY(Masks(*Started()).empty());
        // This file has no FileMasks line at all, unlike the empty value just before.
        Store("Template=x\n");
        QCOMPARE(Masks(*Started()), (std::vector<std::string>{"*.jpg", "*.jpeg", "*.mov"}));
    }

    void aTextWhereAnIntegerBelongsStopsLoadingThere() {
        struct Case {
            const char* left;
            QString message;
        };
        const Case cases[] = {
            {"abc", u"Неверный тип значения 'Left'"_s},
            {"abcd", u"Не удалось прочитать значение 'Left'"_s},
        };
        // The width a first start gives the column: the design width, or more for the font.
        Store("");
        // Measured from a header-only file, because the font can make the column wider than its
        // design width.
        const int firstStartWidth = Started()->FilesLvw().columnWidth(0);
        QVERIFY(firstStartWidth >= 90);
        for (const Case& c : cases) {
            // WindowState comes before Left and must load. Every value after Left must keep its
            // design value.
            Store(QByteArray("WindowState=2\nLeft=") + c.left +
                  "\nTop=30\nWidth=700\nListPnlWidth=200\nFilesLvwColumn0=33\n"
                  "FileMasks=*.png\nTemplate=dd_\nTargetDirectory=/t\nUseFileTime=0\n");
            QString message;
            auto frm = Started(&message);
            QCOMPARE(message.section(u'\n', 0, 0), c.message);
            QCOMPARE(frm->windowState(), Qt::WindowMaximized);
            // 621 x 508 is the first-start size; the stored Width=700 comes after the failure and
            // is ignored.
            QCOMPARE(frm->width(), 621);
            QCOMPARE(frm->height(), 508);
            QCOMPARE(frm->FilesLvw().columnWidth(0), firstStartWidth);
            // The masks come out empty here rather than as the defaults a missing FileMasks gives.
            QVERIFY(Masks(*frm).empty());
            QCOMPARE(frm->TemplateEdt().text(), u"yyyy-mm-dd_"_s);
            QCOMPARE(frm->TargetDirectoryEdt().text(), QString());
            QVERIFY(frm->FileTimeRbt().isChecked());
        }
    }

    // The first close writes every value, those that were not loaded with their design values:
    // the file as it was stays beside it, and the error box says where.
    void aFileWithABadValueIsKeptBesideTheNewOne() {
        const QByteArray values = "WindowState=0\nLeft=abc\nTemplate=mine_\nFileMasks=*.nef\n";
        Store(values);
        // The backup path is the settings path plus .bak; removing it first ensures any copy found
        // was made by this start.
        const QString copy = SettingsPath() + u".bak"_s;
        QFile::remove(copy);
        QString message;
        auto frm = Started(&message);
        QCOMPARE(message,
                 u"Неверный тип значения 'Left'\n"
                 u"Копия файла настроек сохранена в '"_s +
                     copy + u"'"_s);
        QFile kept(copy);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy must hold the bad file exactly, with its header.
        QCOMPARE(kept.readAll(), "[General]\n" + values);

        frm->show();
        QVERIFY(frm->close());
        // Template came after the failure, so the close writes its design value, and the copy
        // stays as it was.
        QVERIFY(Stored().contains("\nTemplate=yyyy-mm-dd_\n"));
        kept.seek(0);
        QCOMPARE(kept.readAll(), "[General]\n" + values);

        // A file that loads whole leaves no copy and says nothing.
        QVERIFY(QFile::remove(copy));
        message.clear();
        // The file written by the close now loads whole. The returned window is destroyed at once;
        // only the message and the absent copy are checked.
        Started(&message);
        QVERIFY(message.isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    void hostileFilesLoadUpToTheFirstBadValue() {
        struct Case {
            const char* name;
            QByteArray values;
            QString message;  // empty: everything loads
        };
        // 4 << 20 is 4,194,304 digits, far beyond any integer.
        const QByteArray huge(4 << 20, '9');
        // WindowState=2 comes first in each case, so a maximized window shows that loading got
        // that far; garbage lines without a valid key give no message.
        const Case cases[] = {
            {"garbage lines", "WindowState=2\n\x01\x02 no value here\n[[[\n=\nTop=30\n", {}},
            {"binary bytes", QByteArray("WindowState=2\nTop=\xff\xfe\x01\x7f\n"),
             u"Не удалось прочитать значение 'Top'"_s},
            {"a huge number", "WindowState=2\nWidth=" + huge + "\n",
             u"Не удалось прочитать значение 'Width'"_s},
            {"a number beyond 32 bits", "WindowState=2\nLeft=99999999999\n",
             u"Не удалось прочитать значение 'Left'"_s},
            {"a list where a number belongs", "WindowState=2\nTop=1,2\n",
             u"Неверный тип значения 'Top'"_s},
            {"a huge text", "WindowState=2\nTemplate=" + QByteArray(1 << 20, 'y') + "\n", {}},
        };
        for (const Case& c : cases) {
            Store(c.values);
            QString message;
            auto frm = Started(&message);
            QVERIFY2(message.section(u'\n', 0, 0) == c.message, c.name);
            QVERIFY2(frm->windowState() == Qt::WindowMaximized, c.name);
        }
    }

    void aStoreThatCannotBeOpenedLoadsNothingAndSavesNothing() {
        // A directory at the file's path keeps the store from opening.
        QVERIFY(QDir().mkpath(SettingsPath()));
        auto frm = Started();
        QVERIFY(Masks(*frm).empty());
        frm->show();
        QVERIFY(frm->close());
        // The path must still be a directory after the close.
        QVERIFY(QFileInfo(SettingsPath()).isDir());
    }

    void aFailedSaveKeepsTheWindowAndItsList() {
        const QByteArray before = "Template=before\n";
        Store(before);
        auto frm = Started();
        frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        // The three rows must still be there after the failed close.
        AddRows(*frm, QString::fromStdString(m_dir.path()), 3);
        QCOMPARE(frm->FileList().Count(), 3);

        QString message;
        bool closed = true;
        {
            // A full disk: no file of this process may grow past a few bytes.
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            // Ignores SIGXFSZ, so the write past the cap fails instead of ending the process.
            const auto savedHandler = signal(SIGXFSZ, SIG_IGN);
            rlimit capped = saved;
            capped.rlim_cur = 256;
            setrlimit(RLIMIT_FSIZE, &capped);
            const ModalAnswer answer([&message](QWidget& modal) {
                if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                    message = box->text();
                }
                modal.close();
            });
            frm->TemplateEdt().setText(QString(2000, QLatin1Char('x')));
            closed = frm->close();
            // The limit is restored right after the close and before any check, so a failing
            // QVERIFY cannot leave the cap in place.
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, savedHandler);
        }
        // The failed save must refuse the close.
        QVERIFY(!closed);
        QCOMPARE(message, u"Не удалось записать значение 'WindowState'"_s);
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->FileList().Count(), 3);
        // The file must be unchanged after the failed save.
        QCOMPARE(Stored(), "[General]\n" + before);

        // Closing again repeats the save.
        frm->TemplateEdt().setText(u"after"_s);
        // The same close, now without a cap, must save and hide the window.
        QVERIFY(frm->close());
        QVERIFY(!frm->isVisible());
        QVERIFY(Stored().contains("\nTemplate=after\n"));
    }

    void aWindowWhoseTitleBarIsOffEveryScreenIsBroughtIntoView() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        Store("Left=-5000\nTop=-5000\n");
        auto lost = Started();
        // A 10-pixel strip across the window's top edge stands for the title bar; it must overlap
        // the screen's available area.
        QVERIFY(screen.intersects(QRect(lost->pos(), QSize(lost->width(), 10))));

        // Partly off the screen, but still within reach: left where it was stored.
        const QPoint partly = screen.bottomRight() - QPoint(100, 100);
        Store(QByteArray("Left=") + QByteArray::number(partly.x()) +
              "\nTop=" + QByteArray::number(partly.y()) + "\n");
        // 100 pixels in from the bottom-right corner, so the title bar is reachable and the stored
        // position is kept.
        QCOMPARE(Started()->pos(), partly);
    }
};

}  // namespace kadrum

QTEST_MAIN(kadrum::SettingsWindowTest)
#include "SettingsWindowTest.moc"
