#include <cerrno>
#include <string>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include "base/MessageCode.h"
#include "base/OsError.h"
#include "qtlocale/Translations.h"

using namespace kadrum;

namespace {

QSet<QString> Markers(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    QSet<QString> markers;
    for (const QRegularExpressionMatch& match : marker.globalMatch(text)) {
        markers.insert(match.captured());
    }
    return markers;
}

bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Every text of the core's table has its English form, with the same parts, and the window and
// kadrum-cli word a message by it.
class CoreTextsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Reads the compiled translation, so it fails while translations/kadrum_en.ts lacks a text.
    void everyCoreTextHasItsEnglishForm() {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/kadrum_en.qm")));
        QStringList missing;
        for (const MessageCode code : AllMessageCodes()) {
            const std::string russian(RussianText(code));
            const QString translation = english.translate("kadrum::CoreText", russian.c_str());
            const QString source = QString::fromStdString(russian);
            if (translation.isEmpty() || HasCyrillic(translation) ||
                Markers(translation) != Markers(source)) {
                missing << source + QStringLiteral("\t") + translation;
            }
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("texts of the core without a fitting English form:\n") +
                            missing.join(QLatin1Char('\n'))));
        // System errors in English take the C library's English words.
        QCOMPARE(english.translate("kadrum::CoreText", "ru_RU.UTF-8"), QStringLiteral("C"));
    }

    void aMessageIsWordedInTheLanguageOfTheTranslation_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral(
                                        "Could not copy /card/a.jpg to /фото/001.jpg: no space "
                                        "left on the device");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia)
                                 << QStringLiteral(
                                        "Не удалось скопировать /card/a.jpg в /фото/001.jpg: нет "
                                        "места на устройстве");
    }

    void aMessageIsWordedInTheLanguageOfTheTranslation() {
        QFETCH(QLocale, locale);
        QFETCH(QString, message);
        const TTranslations translations(locale);
        const MessageText copyFailed =
            FileFailure(MessageCode::CopyFailed,
                        {std::string("/card/a.jpg"), std::string("/фото/001.jpg")}, ENOSPC);
        QCOMPARE(TranslateMessage(copyFailed), message);
    }

    // A system error without a reason of the program's own takes the C library's words: the C
    // locale's in English, the Russian locale's where the system has it.
    void aSystemErrorTakesTheCLibrarysWordsOfTheLanguage() {
        const QString cWords = QString::fromStdString(SystemErrorText(EPROTO, "C"));
        {
            const TTranslations english(QLocale(QLocale::English, QLocale::UnitedStates));
            QVERIFY(english.ProgramTranslated());
            QCOMPARE(TranslateMessage(OsErrorReason(EPROTO)), cWords);
        }
        const TTranslations russian(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(TranslateMessage(OsErrorReason(EPROTO)),
                 QString::fromStdString(SystemErrorText(EPROTO, "ru_RU.UTF-8")));
    }
};

QTEST_GUILESS_MAIN(CoreTextsTest)
#include "CoreTextsTest.moc"
