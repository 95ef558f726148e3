/*
 * Tests the settings store on files in a temporary directory. Each test writes a file, opens a
 * store on it, and checks what the read, write and flush calls return, raise or leave on disk.
 * FailureOf turns a raised Exception into its message, so failures can be compared as text.
 * FileSizeCap simulates a full disk so that a flush must fail. The init slot runs before each test
 * and removes the config directory, so every test starts with no settings file.
 */
#include <signal.h>
#include <sys/resource.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include "app/SettingsStore.h"
#include "base/Exception.h"
#include "common/TempDir.h"

namespace kadrum {

using namespace Qt::StringLiterals;

namespace {

// Returns a marker text when the file cannot be read, so a later comparison fails and shows that
// text instead of an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& content) {
    // Creates the parent directories first, because tests write under config/Kadrum, which init
    // has just removed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The message of the failure `action` raises, or nothing when it raises none.
template <typename Action>
std::optional<QString> FailureOf(Action action) {
    // Only Exception is caught; any other exception leaves the test as an error rather than as a
    // compared message.
    try {
        action();
    } catch (const Exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

// Caps the size of files this process writes, as a full disk would; lifted when it goes.
class FileSizeCap {
  public:
    // The old limit is saved first, so the destructor can restore it whole, including the hard
    // limit.
    explicit FileSizeCap(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process, so the store sees an ordinary write failure.
        m_savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    // Restores the limit before the handler, so no write between the two steps can raise the
    // signal under a cap.
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_savedHandler);
    }
    // Copying is deleted because each copy would restore the limit and handler again when it was
    // destroyed.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

  private:
    // Holds the process limit from before the cap and the SIGXFSZ handler that signal returned.
    rlimit m_saved{};
    sighandler_t m_savedHandler = nullptr;
};

}  // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

  private:
    kadrum::test::TempDir m_dir;
    QString m_path;

    QString InDir(const char* relative) const {
        return QString::fromStdString(m_dir.path(relative));
    }

    // Uses qFatal rather than QVERIFY, because QVERIFY returns from the enclosing function on
    // failure and cannot do so from one that must return a store.
    SettingsStore Opened(const QByteArray& content) {
        WriteAll(m_path, content);
        SettingsStore store(m_path);
        if (!store.Open()) {
            qFatal("the store did not open");
        }
        return store;
    }

  private Q_SLOTS:
    void init() {
        m_path = InDir("config/Kadrum/Kadrum.conf");
        // Only the config directory is removed; m_path lies inside it, so every test begins with
        // no file.
        QDir(InDir("config")).removeRecursively();
    }

    void theDefaultFileFollowsTheConfigurationDirectory() {
        // Points the user-scope native settings path into the temporary directory; DefaultFilePath
        // is expected to add Kadrum/Kadrum.conf to it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, InDir("xdg"));
        QCOMPARE(SettingsStore::DefaultFilePath(), InDir("xdg/Kadrum/Kadrum.conf"));
    }

    void openingCreatesTheFileAndItsDirectory() {
        SettingsStore store(m_path);
        QVERIFY(store.Open());
        QVERIFY(QFileInfo(m_path).isFile());
        QVERIFY(!store.ValueExists(QStringLiteral("Left")));
    }

    void aStoreThatIsNoFileDoesNotOpen() {
        // Makes a directory at the file's own path, so the store finds a directory where its file
        // belongs.
        QVERIFY(QDir().mkpath(m_path));
        SettingsStore store(m_path);
        QVERIFY(!store.Open());
    }

    void integersAreReadByTheirText() {
        struct Case {
            const char* stored;
            std::optional<int> value;
            const char* failure;
        };
        // The table fixes which of the two messages each text raises. 2147483647 is the largest
        // int and reads back; 2147483648, one more, fails. A sign, a comma or non-digit text also
        // fails.
        const Case cases[] = {
            {"100", 100, nullptr},
            {"-8", -8, nullptr},
            {"0", 0, nullptr},
            {"2147483647", 2147483647, nullptr},
            {"", std::nullopt, "Неверный тип значения 'Left'"},
            {"abc", std::nullopt, "Неверный тип значения 'Left'"},
            {"+5", std::nullopt, "Неверный тип значения 'Left'"},
            {"абв", std::nullopt, "Неверный тип значения 'Left'"},
            {"abcd", std::nullopt, "Не удалось прочитать значение 'Left'"},
            {"абвг", std::nullopt, "Не удалось прочитать значение 'Left'"},
            {"1 2 3", std::nullopt, "Не удалось прочитать значение 'Left'"},
            {"2147483648", std::nullopt, "Не удалось прочитать значение 'Left'"},
            {"1,2", std::nullopt, "Неверный тип значения 'Left'"},
        };
        for (const Case& c : cases) {
            // Each case writes a new file and opens a new store, so no value left from an earlier
            // case can be read.
            const SettingsStore store =
                Opened(QByteArray("[General]\nLeft=") + c.stored + QByteArray("\n"));
            int read = 0;
            // read keeps 0 when the call raises, so only the failure is checked in those cases.
            const auto failure = FailureOf([&] { read = store.ReadInteger(u"Left"_s); });
            if (c.value) {
                QVERIFY2(!failure, c.stored);
                QCOMPARE(read, *c.value);
            } else {
                QVERIFY2(failure, c.stored);
                QCOMPARE(*failure, QString::fromUtf8(c.failure));
            }
        }
    }

    // Any nonzero integer is true, as C=5 shows; the word true is not an integer and raises.
    void truthValuesAreIntegers() {
        const SettingsStore store = Opened("[General]\nA=0\nB=1\nC=5\nD=true\n");
        QCOMPARE(store.ReadBool(u"A"_s), false);
        QCOMPARE(store.ReadBool(u"B"_s), true);
        QCOMPARE(store.ReadBool(u"C"_s), true);
        QCOMPARE(FailureOf([&] { store.ReadBool(u"D"_s); }),
                 std::optional<QString>(u"Не удалось прочитать значение 'D'"_s));
    }

    void aMissingValueIsNoFailure() {
        const SettingsStore store = Opened("[General]\nLeft=abc\n");
        QVERIFY(!store.IntegerIfExists(u"Top"_s));
        QVERIFY(!store.StringIfExists(u"Template"_s));
        QVERIFY(!store.BoolIfExists(u"UseFileTime"_s));
        // A value that exists but cannot be read still raises; only an absent value gives an empty
        // optional.
        QVERIFY(FailureOf([&] { store.IntegerIfExists(u"Left"_s); }));
    }

    void aTextThatIsAListIsNoText() {
        // QSettings reads an unquoted comma in an INI value as a list, so "a, b" comes back as a
        // list rather than as text.
        const SettingsStore store = Opened("[General]\nTemplate=a, b\nEmpty=\n");
        QCOMPARE(FailureOf([&] { store.ReadString(u"Template"_s); }),
                 std::optional<QString>(u"Неверный тип значения 'Template'"_s));
        // An empty value is present and gives an empty string, not an empty optional.
        QCOMPARE(store.StringIfExists(u"Empty"_s), std::optional<QString>(QString()));
    }

    void writtenValuesKeepTheirTypesAndTexts() {
        // These texts need quoting or escaping in an INI file: a comma, a leading or trailing
        // space, a leading @, quotes and backslashes. Each must read back unchanged.
        const QString texts[] = {
            QString(),
            u"*.jpg;*.jpeg;*.mov"_s,
            u"C:\\Фото\\2006, лето"_s,
            u" leading and trailing "_s,
            u"@at"_s,
            u"\"quoted\""_s,
        };
        // Values the store never wrote, in [General] and in another group, must survive the
        // rewrite.
        WriteAll(m_path, "[General]\nForeign=kept\n\n[Other]\nKey=7\n");
        {
            SettingsStore store(m_path);
            QVERIFY(store.Open());
            store.WriteInteger(u"Left"_s, -20);
            store.WriteBool(u"UseFileTime"_s, true);
            for (int i = 0; i < int(std::size(texts)); ++i) {
                store.WriteString(u"Text"_s + QString::number(i), texts[i]);
            }
            // The store is destroyed at the end of this block, before the file is read and
            // reopened.
            store.Flush();
        }
        const QByteArray file = ReadAll(m_path);
        // Integers and booleans must appear on disk as plain numbers, not in any type-tagged form.
        QVERIFY2(file.contains("\nLeft=-20\n"), file.constData());
        QVERIFY2(file.contains("\nUseFileTime=1\n"), file.constData());

        SettingsStore store(m_path);
        QVERIFY(store.Open());
        QCOMPARE(store.ReadInteger(u"Left"_s), -20);
        QCOMPARE(store.ReadBool(u"UseFileTime"_s), true);
        QCOMPARE(store.ReadString(u"Foreign"_s), u"kept"_s);
        QCOMPARE(store.ReadInteger(u"Other/Key"_s), 7);
        // Only the settings file may remain, with no leftover temporary or backup file beside it.
        QCOMPARE(QDir(QFileInfo(m_path).path()).entryList(QDir::Files),
                 QStringList{u"Kadrum.conf"_s});
        for (int i = 0; i < int(std::size(texts)); ++i) {
            QCOMPARE(store.ReadString(u"Text"_s + QString::number(i)), texts[i]);
        }
    }

    void aFailedWriteNamesTheFirstValueAndLeavesTheOldFileWhole() {
        const QByteArray before = "[General]\nLeft=10\nTemplate=old\n";
        WriteAll(m_path, before);
        SettingsStore store(m_path);
        QVERIFY(store.Open());
        // WindowState is written first, so the flush must fail on it and name it, even though the
        // oversized Template is what exceeds the cap.
        store.WriteInteger(u"WindowState"_s, 0);
        store.WriteString(u"Template"_s, QString(2000, QLatin1Char('x')));
        std::optional<QString> failure;
        {
            // 256 bytes is enough for the old file but not for the 2000-character template, so the
            // flush must fail.
            const FileSizeCap cap(256);
            failure = FailureOf([&] { store.Flush(); });
        }
        QCOMPARE(failure, std::optional<QString>(u"Не удалось записать значение 'WindowState'"_s));
        // The old file must be unchanged byte for byte after the failed flush.
        QCOMPARE(ReadAll(m_path), before);
        const QStringList left = QDir(QFileInfo(m_path).path()).entryList(QDir::Files);
        QCOMPARE(left, QStringList{u"Kadrum.conf"_s});
    }
};

}  // namespace kadrum

QTEST_GUILESS_MAIN(kadrum::SettingsStoreTest)
#include "SettingsStoreTest.moc"
