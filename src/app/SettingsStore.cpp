/*
 * Keeps settings in an INI file through QSettings, reading typed values at once and holding writes
 * until Flush. Open makes sure the file exists and loads it; reads go to that QSettings, writes go
 * to m_pending. Flush merges the file's keys with the pending values, writes them to a temporary
 * file, renames it to a second fresh name, reads it back and compares, syncs it to disk and
 * renames it over the settings file. Failures throw Exception with the setting's name.
 */
#include "app/SettingsStore.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include "base/Exception.h"

namespace kadrum {

namespace {

[[noreturn]] void Fail(MessageCode code, const QString& name) {
    throw Exception(code, {name.toStdString()});
}

bool IsInteger(const QString& text, int& value) {
    // The pattern allows only an optional minus and digits; "99999999999" passes it but overflows
    // int, so toInt's ok makes the result false.
    static const QRegularExpression integerText(QStringLiteral("^-?[0-9]+$"));
    if (!integerText.match(text).hasMatch()) {
        return false;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Creates the file when it is missing, without touching one that appears meanwhile.
bool OpenOrCreate(const QString& filePath) {
    const QFileInfo info(filePath);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    QFile file(filePath);
    // A file that opens for reading must still be a regular file, not a directory.
    if (file.open(QIODevice::ReadOnly)) {
        return QFileInfo(filePath).isFile();
    }
    if (info.exists()) {
        return false;
    }
    // NewOnly fails when the file appeared since the read attempt, so another process's file is
    // never truncated; it is then read instead.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return true;
    }
    return file.open(QIODevice::ReadOnly) && QFileInfo(filePath).isFile();
}

// Replaces `to` by `from` in one step.
bool RenameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool SyncToDisk(const QString& path) {
    QFile file(path);
    // fsync needs an open handle; true only when the file's data reached the disk.
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

// Whether a value read back from the file is the one written; integers come back as texts.
bool SameValue(const QVariant& read, const QVariant& written) {
    // INI keeps every value as text: WriteInteger with 5 reads back as "5", which matches.
    if (written.typeId() == QMetaType::Int) {
        return read.typeId() == QMetaType::QString &&
               read.toString() == QString::number(written.toInt());
    }
    return read == written;
}

}  // namespace

QString SettingsStore::DefaultFilePath() {
    // The native form on Linux is INI text in Kadrum/Kadrum.conf under the user's configuration
    // directory; QSettings::setPath redirects it for tests.
    const QSettings location(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Kadrum"), QStringLiteral("Kadrum"));
    return location.fileName();
}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

bool SettingsStore::Open() {
    // Earlier state goes first, so a failed Open leaves no QSettings: reads then fail with
    // SettingTypeWrong and writes with SettingNotWritten.
    m_settings.reset();
    m_firstWritten.clear();
    if (!OpenOrCreate(m_filePath)) {
        return false;
    }
    auto settings = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError) {
        return false;
    }
    m_settings = std::move(settings);
    return true;
}

bool SettingsStore::ValueExists(const QString& name) const {
    return m_settings && m_settings->contains(name);
}

int SettingsStore::ReadInteger(const QString& name) const {
    const QVariant value = m_settings ? m_settings->value(name) : QVariant();
    // Values written by this process come back with the type they were written with.
    if (value.typeId() == QMetaType::Int) {
        return value.toInt();
    }
    // Any other type, such as the list that a comma-separated value reads as, is a wrong type.
    if (value.typeId() != QMetaType::QString) {
        Fail(MessageCode::SettingTypeWrong, name);
    }
    const QString text = value.toString();
    int integer = 0;
    if (IsInteger(text, integer)) {
        return integer;
    }
    // A text of four characters or more would not fit where a 32-bit integer belongs.
    if (text.toUcs4().size() >= 4) {
        Fail(MessageCode::SettingNotRead, name);
    }
    Fail(MessageCode::SettingTypeWrong, name);
}

QString SettingsStore::ReadString(const QString& name) const {
    const QVariant value = m_settings ? m_settings->value(name) : QVariant();
    if (value.typeId() != QMetaType::QString) {
        Fail(MessageCode::SettingTypeWrong, name);
    }
    return value.toString();
}

bool SettingsStore::ReadBool(const QString& name) const {
    // Any nonzero integer is true; a text such as "yes" throws.
    return ReadInteger(name) != 0;
}

std::optional<int> SettingsStore::IntegerIfExists(const QString& name) const {
    if (!ValueExists(name)) {
        return std::nullopt;
    }
    return ReadInteger(name);
}

std::optional<QString> SettingsStore::StringIfExists(const QString& name) const {
    if (!ValueExists(name)) {
        return std::nullopt;
    }
    return ReadString(name);
}

std::optional<bool> SettingsStore::BoolIfExists(const QString& name) const {
    if (!ValueExists(name)) {
        return std::nullopt;
    }
    return ReadBool(name);
}

QString SettingsStore::KeepCopy() const {
    // QFile::copy will not overwrite, so the old backup goes first; an empty result means no copy
    // was made.
    const QString copy = m_filePath + QStringLiteral(".bak");
    QFile::remove(copy);
    return QFile::copy(m_filePath, copy) ? copy : QString();
}

void SettingsStore::WriteInteger(const QString& name, int value) {
    Write(name, value);
}

void SettingsStore::WriteString(const QString& name, const QString& value) {
    Write(name, value);
}

void SettingsStore::WriteBool(const QString& name, bool value) {
    Write(name, value ? 1 : 0);
}

void SettingsStore::Write(const QString& name, const QVariant& value) {
    if (!m_settings) {
        Fail(MessageCode::SettingNotWritten, name);
    }
    // The first name written since the last Flush is the one a failed Flush reports.
    if (m_firstWritten.isEmpty()) {
        m_firstWritten = name;
    }
    // A later write of the same name replaces the pending one; nothing reaches the file before
    // Flush, and the Read methods do not see pending values.
    m_pending.insert(name, value);
}

void SettingsStore::Flush() {
    if (!m_settings || m_pending.isEmpty()) {
        return;
    }
    QMap<QString, QVariant> values;
    // Every key of the loaded settings first, then the pending values over them, so the new file
    // holds both.
    for (const QString& key : m_settings->allKeys()) {
        values.insert(key, m_settings->value(key));
    }
    values.insert(m_pending);
    if (!ReplaceFile(values)) {
        Fail(MessageCode::SettingNotWritten, m_firstWritten);
    }
    // Pending values are dropped only after success; a failed Flush keeps them for the next one.
    m_pending.clear();
    m_firstWritten.clear();
}

bool SettingsStore::ReplaceFile(const QMap<QString, QVariant>& values) const {
    // Two fresh names beside the file: one to write, one to read back under a name that
    // QSettings has never seen, so that the check reads the disk and not its cache.
    const QString pattern = m_filePath + QStringLiteral(".XXXXXX");
    // Each XXXXXX becomes a unique suffix; both files are removed when the objects go out of scope
    // unless told otherwise.
    QTemporaryFile writing(pattern);
    QTemporaryFile checking(pattern);
    if (!writing.open() || !checking.open()) {
        return false;
    }
    writing.close();
    checking.close();
    {
        QSettings out(writing.fileName(), QSettings::IniFormat);
        for (auto value = values.begin(); value != values.end(); ++value) {
            out.setValue(value.key(), value.value());
        }
        out.sync();
        if (out.status() != QSettings::NoError) {
            return false;
        }
    }
    if (!RenameOver(writing.fileName(), checking.fileName())) {
        return false;
    }
    {
        const QSettings check(checking.fileName(), QSettings::IniFormat);
        // The file read back must hold exactly as many keys as were written, each with the same
        // value.
        if (check.status() != QSettings::NoError || check.allKeys().size() != values.size()) {
            return false;
        }
        for (auto value = values.begin(); value != values.end(); ++value) {
            if (!SameValue(check.value(value.key()), value.value())) {
                return false;
            }
        }
    }
    // Synced before it replaces the settings file, so the file is never replaced by contents still
    // only in memory.
    if (!SyncToDisk(checking.fileName())) {
        return false;
    }
    // Kept from removal so the renamed file stays; if the rename fails, the temporary file is
    // removed again.
    checking.setAutoRemove(false);
    if (!RenameOver(checking.fileName(), m_filePath)) {
        checking.setAutoRemove(true);
        return false;
    }
    return true;
}

}  // namespace kadrum
