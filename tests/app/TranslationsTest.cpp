#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include "app/MainFrm.h"
#include "qtlocale/Translations.h"

using namespace kadrum;

// The window in the language of the locale: the English translation for every language but
// Russian, the program's own texts for Russian.
class TranslationsTest : public QObject {
    Q_OBJECT

    // The menu bar's titles without their mnemonic marks.
    static QStringList MenuTitles(TMainFrm& frm) {
        QStringList titles;
        for (const QAction* action : frm.menuBar()->actions()) {
            titles.append(QString(action->text()).remove(QLatin1Char('&')));
        }
        return titles;
    }

  private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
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

        QLocale::setDefault(locale);
        const TTranslations translations{QLocale()};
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
        QCOMPARE(WantsRussianTexts(QLocale(name)), russian);
    }

    // Qt's own texts (the buttons of its dialogs) follow the locale when Qt's translations are
    // installed (Debian's qt6-translations-l10n).
    void QtsOwnTextsFollowTheLocale() {
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QDir(translations).exists(QStringLiteral("qtbase_ru.qm"))) {
            QSKIP("Qt's translations are not installed");
        }
        const char* const context = "QPlatformTheme";
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        {
            const TTranslations russian{QLocale()};
            QVERIFY(russian.QtTranslated());
            QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Отмена"));
        }
        QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
