/*
 * Checks that the windows and messages appear in the language of the locale: English for any
 * locale but Russian, the program's own Russian texts for Russian. Each test sets the default
 * locale or builds a TTranslations from a locale, then creates the windows, so the translation is
 * in place before the widgets that take their texts from it; cleanup puts the default locale back
 * to C after every test. The error box, the names preview, the vanished-file note and the about
 * window are each checked in both languages through the rows of AddLanguageRows, and
 * VerifyLanguage rejects any letter of the other script. Source files get a fixed file time
 * through utimensat, so the dates their names are built from never depend on when the test runs.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "ModalAnswer.h"
#include "app/AboutFrm.h"
#include "app/MainFrm.h"
#include "app/NamesPreviewFrm.h"
#include "app/RunController.h"
#include "base/MessageCode.h"
#include "common/TempDir.h"
#include "photolist/AddRequest.h"
#include "qtlocale/Translations.h"

using namespace kadrum;
using namespace Qt::StringLiterals;

namespace {

// Only the basic Cyrillic block, U+0400 to U+04FF, is counted; letters from the supplement blocks
// are not seen.
bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
            return true;
        }
    }
    return false;
}

// Only the ASCII letters count as Latin, so accented letters pass in either language.
bool HasLatin(const QString& text) {
    for (const QChar c : text) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            return true;
        }
    }
    return false;
}

// The fixed text of a window is all in its language: no Cyrillic letter in the English window,
// no Latin letter in the Russian one. `parts` (paths) are no fixed text and do not count.
void VerifyLanguage(const QString& text, bool english, const QStringList& parts = {}) {
    // A failing QVERIFY2 here returns only from this helper; the failure is still recorded against
    // the calling test, which goes on running.
    QVERIFY2(!text.isEmpty(), "no text");
    // Every occurrence of each part is removed before the check, so a path that holds letters of
    // the other script cannot fail it.
    QString fixed = text;
    for (const QString& part : parts) {
        fixed.remove(part);
    }
    if (english) {
        QVERIFY2(!HasCyrillic(fixed), qPrintable(u"Russian in the English window: "_s + text));
    } else {
        QVERIFY2(!HasLatin(fixed), qPrintable(u"English in the Russian window: "_s + text));
    }
}

// The English and the Russian window, for the tests of every route a message takes.
void AddLanguageRows() {
    // Test functions whose _data slot calls this fetch "locale" and "english"; the bool is true
    // only in the English row.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << false;
}

// Sets the file's time to `seconds` after the start of 2006.
void SetFileTime(const QString& path, time_t seconds) {
    const time_t when = 1136113200 + seconds;
    // The first timespec is the access time and the second the modification time; both get the
    // same value, and flag 0 follows a symbolic link.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.toStdString().c_str(), times, 0);
}

// A file with a file time in 2006, for a photo list.
QString WriteClip(const std::string& path) {
    // The temporary stream writes one byte and is closed at the end of this statement, before the
    // time is set, so the close cannot change the time again.
    std::ofstream(path) << "x";
    const QString written = QString::fromStdString(path);
    SetFileTime(written, 0);
    return written;
}

}  // namespace

// The window in the language of the locale: the English translation for every language but
// Russian, the program's own texts for Russian.
class TranslationsTest : public QObject {
    Q_OBJECT

    // The menu bar's titles without their mnemonic marks.
    static QStringList MenuTitles(TMainFrm& frm) {
        QStringList titles;
        for (const QAction* action : frm.menuBar()->actions()) {
            // Every '&' is removed, so "&File" becomes "File"; an escaped "&&" would lose both
            // signs.
            titles.append(QString(action->text()).remove(QLatin1Char('&')));
        }
        return titles;
    }

  private Q_SLOTS:
    // QStandardPaths then returns test locations, so the windows do not write into the user's own
    // directories.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after every test function, failed ones included, so a locale set by one row never leaks
    // into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void TheWindowSpeaksTheLanguageOfTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstColumn");
        QTest::addColumn<QString>("coreStatus");

        const QStringList english = {QStringLiteral("File"), QStringLiteral("Sort"),
                                     QStringLiteral("Help")};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << true
                                 << english << QStringLiteral("Kadrum") << QStringLiteral("File")
                                 << QStringLiteral("Renaming...");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << false
                                 << QStringList{QStringLiteral("Файл"),
                                                QStringLiteral("Сортировка"),
                                                QStringLiteral("Справка")}
                                 << QStringLiteral("Кадрум") << QStringLiteral("Файл")
                                 << QStringLiteral("Переименование...");
        // A language the program has no texts for gets English, not Russian.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true << english
                                << QStringLiteral("Kadrum") << QStringLiteral("File")
                                << QStringLiteral("Renaming...");
    }

    void TheWindowSpeaksTheLanguageOfTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(bool, translated);
        QFETCH(QStringList, menus);
        QFETCH(QString, title);
        QFETCH(QString, firstColumn);
        QFETCH(QString, coreStatus);

        // The default locale is set first because QLocale() reads it; TTranslations is then built
        // before TMainFrm, so the window's texts are translated while it is being constructed.
        QLocale::setDefault(locale);
        const TTranslations translations{QLocale()};
        // The English and German rows expect a translation to be loaded; the Russian row keeps the
        // program's built-in texts and expects false.
        QCOMPARE(translations.ProgramTranslated(), translated);

        TMainFrm frm;
        QCOMPARE(MenuTitles(frm), menus);
        QCOMPARE(frm.windowTitle(), title);
        const auto* list = frm.findChild<QTableView*>(QStringLiteral("FilesLvw"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 firstColumn);
        // A fixed status of the copy run, translated where the window shows it.
        QCOMPARE(TranslateMessage(MessageCode::Renaming), coreStatus);
        // A text shown as it is (a path) stays as it is.
        QCOMPARE(TranslateMessage(std::string("/фото/Переименование...")),
                 QStringLiteral("/фото/Переименование..."));
    }

    // The English translation lasts only while `translations` lives: the window built inside the
    // block is English, and the one built after it is Russian, even though the default locale is
    // still English.
    void TheTranslationLeavesWithItsObject() {
        QLocale::setDefault(QLocale(QLocale::English));
        {
            const TTranslations translations{QLocale()};
            TMainFrm english;
            QCOMPARE(MenuTitles(english).value(0), QStringLiteral("File"));
        }
        TMainFrm russian;
        QCOMPARE(MenuTitles(russian).value(0), QStringLiteral("Файл"));
    }

    void TheLanguageListChoosesTheFirstKnownLanguage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("russian");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << true;
        QTest::newRow("ru_UA") << QStringLiteral("ru_UA") << true;
        QTest::newRow("en_US") << QStringLiteral("en_US") << false;
        QTest::newRow("en_GB") << QStringLiteral("en_GB") << false;
        QTest::newRow("uk_UA") << QStringLiteral("uk_UA") << false;
        QTest::newRow("C") << QStringLiteral("C") << false;
    }

    void TheLanguageListChoosesTheFirstKnownLanguage() {
        QFETCH(QString, name);
        QFETCH(bool, russian);
        // The language decides, not the country: ru_UA gives Russian texts, while uk_UA and the C
        // locale do not.
        QCOMPARE(WantsRussianTexts(QLocale(name)), russian);
    }

    // The run's error box: its title and the core's failures that a run meets first, a wrong
    // start number and a date part with "/".
    void theRunsErrorBoxSpeaksTheLanguage_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("startNumber");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("russian");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The Russian text expected for a non-positive start number is taken from RussianText
        // itself, so the rows do not repeat it.
        const QString startNumber =
            QString::fromUtf8(RussianText(MessageCode::StartNumberNotPositive).data());
        // The start number "x" is rejected before the template matters; in the slash rows the
        // start number "1" passes, and the quoted "/" in the date part fails instead.
        QTest::newRow("start number, English")
            << english << true << u"x"_s << u"yyyy_"_s << startNumber;
        QTest::newRow("start number, Russian")
            << russian << false << u"x"_s << u"yyyy_"_s << startNumber;
        const QString slash =
            u"Дата в имени файла содержит \"/\": \"2006/\". Подкаталоги задаются только "
            u"знаком \"\\\""_s;
        QTest::newRow("slash, English") << english << true << u"1"_s << u"yyyy'/'"_s << slash;
        QTest::newRow("slash, Russian") << russian << false << u"1"_s << u"yyyy'/'"_s << slash;
    }

    void theRunsErrorBoxSpeaksTheLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        QFETCH(QString, startNumber);
        QFETCH(QString, templateText);
        QFETCH(QString, russian);
        // Built before the window and kept until the end of the test, so the box shown during the
        // run is already translated.
        const TTranslations translations(locale);
        const test::TempDir dir;
        TMainFrm frm;
        frm.AddPhotos(AddRequest::Files({WriteClip(dir / "a.mov").toStdString()}));
        frm.TargetDirectoryEdt().setText(QString::fromStdString(dir / "out"));
        frm.StartNumberEdt().setText(startNumber);
        frm.TemplateEdt().setText(templateText);
        QString title;
        QString text;
        // The callback receives each modal window; only a QMessageBox is read and closed with OK,
        // which lets the run go on to its end.
        const ModalAnswer answer([&](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                title = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        // The spy is connected before GoActExecute so that an early RunEnded is not missed; wait
        // runs the event loop for up to 10 seconds, which lets the box open and be answered.
        QSignalSpy ended(&frm.Runs(), &RunController::RunEnded);
        frm.Runs().GoActExecute();
        QVERIFY(ended.wait(10000));
        QVERIFY(answer.Answered());
        QCOMPARE(title, english ? u"Error"_s : u"Ошибка"_s);
        VerifyLanguage(text, english);
        // English is checked only as differing from the Russian text, while Russian must match it
        // exactly.
        if (english) {
            QVERIFY2(text != russian, qPrintable(text));
        } else {
            QCOMPARE(text, russian);
        }
    }

    // The names preview shows the failure that every row meets in place of the names.
    void theNamesPreviewShowsItsFailureInTheLanguage_data() { AddLanguageRows(); }

    void theNamesPreviewShowsItsFailureInTheLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        const TTranslations translations(locale);
        const test::TempDir dir;
        TMainFrm frm;
        frm.AddPhotos(AddRequest::Files({WriteClip(dir / "a.mov").toStdString()}));
        frm.TargetDirectoryEdt().setText(QString::fromStdString(dir / "out"));
        frm.TemplateEdt().setText(u"yyyy'/'"_s);
        // Refreshes the actions from the edits set just above, before the preview action is run.
        frm.UpdateActions();
        frm.RunAction(frm.NamesPreviewAct);
        TNamesPreviewFrm* preview = frm.NamesPreviewFrm();
        QVERIFY(preview != nullptr);
        // The failure appears only after the event loop has run, so QTRY_VERIFY polls until it
        // shows or the default timeout ends.
        QTRY_VERIFY(preview->ShowsFailure());
        VerifyLanguage(preview->FailureText(), english);
        // The quoted date part comes from the file time and the template, not from a translation,
        // so it is the same in both languages.
        QVERIFY(preview->FailureText().contains(u"\"2006/\""_s));
    }

    // A file that vanished after it was added is told in the preview area, in the language of
    // the window, with no box at every selection.
    void aVanishedFileIsToldInTheLanguage_data() { AddLanguageRows(); }

    void aVanishedFileIsToldInTheLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        const TTranslations translations(locale);
        const test::TempDir dir;
        const QString shown = QString::fromStdString(dir / "a.jpg");
        const QString gone = QString::fromStdString(dir / "b.jpg");
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(shown, "JPEG") && image.save(gone, "JPEG"));
        SetFileTime(shown, 0);
        SetFileTime(gone, 60);  // the later one, so that it is the second row
        TMainFrm frm;
        frm.AddPhotos(AddRequest::Files({shown.toStdString(), gone.toStdString()}));
        QCOMPARE(frm.FileList().Count(), 2);
        // Removed only after it was added, so the list holds a row whose file no longer exists.
        QVERIFY(QFile::remove(gone));
        // Any modal that opens is closed at once; Answered() at the end shows that none opened.
        const ModalAnswer noBox([](QWidget& modal) { modal.close(); });
        // Row index 1 is the removed file, since its later file time sorts it second.
        frm.SelectRows({1});
        QCOMPARE(frm.PreviewFileName(), gone);
        VerifyLanguage(frm.PreviewImg().Note(), english);
        QCOMPARE(frm.PreviewImg().Note(),
                 english ? u"File not found: it was deleted or moved after it was added"_s
                         : u"Файл не найден: он удалён или перемещён после добавления"_s);
        QVERIFY(!noBox.Answered());
    }

    // The about window: its version line and every label but the two links.
    void theAboutWindowSpeaksTheLanguage_data() { AddLanguageRows(); }

    void theAboutWindowSpeaksTheLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(bool, english);
        const TTranslations translations(locale);
        const TAboutFrm about(nullptr, u"https://example.org"_s, u"mail@example.org"_s);
        // The version line is compared exactly in each language; the other labels are only checked
        // for their script.
        QCOMPARE(about.findChild<QLabel*>(u"VersionLbl"_s)->text(),
                 english ? u"Version 1.1"_s : u"Версия 1.1"_s);
        VerifyLanguage(about.windowTitle(), english);
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            // Empty labels are skipped because VerifyLanguage rejects empty text.
            if (label->text().isEmpty() || label->objectName() == u"Label4"_s ||
                label->objectName() == u"Label6"_s) {
                continue;
            }
            VerifyLanguage(label->text(), english);
        }
    }

    // Qt's own texts (the buttons of its dialogs) follow the locale when Qt's translations are
    // installed (Debian's qt6-translations-l10n).
    void QtsOwnTextsFollowTheLocale() {
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The test is skipped, not failed, when the Russian qtbase catalogue is missing from Qt's
        // translations path.
        if (!QDir(translations).exists(QStringLiteral("qtbase_ru.qm"))) {
            QSKIP("Qt's translations are not installed");
        }
        // The context in which Qt translates the buttons of its dialogs.
        const char* const context = "QPlatformTheme";
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        {
            const TTranslations russian{QLocale()};
            QVERIFY(russian.QtTranslated());
            QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Отмена"));
        }
        // Once the Russian TTranslations is gone, Qt's own translation goes with it and "Cancel"
        // is no longer translated.
        QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
    }
};

// Creates the QApplication the widget tests need before the slots run in the order they are
// declared.
QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
