#pragma once

#include <memory>
#include <optional>

#include <QMap>
#include <QString>
#include <QVariant>

class QSettings;

namespace kadrum {

// The user's settings file: named integers and texts in INI form. Each Open starts one load or
// one save. A save writes a new file beside the old one, reads it back, and only then puts it in
// the old one's place, so a save cut short (a crash, a full disk) leaves the previous file whole.
class SettingsStore {
  public:
    // Kadrum/Kadrum.conf in the user's configuration directory ($XDG_CONFIG_HOME or ~/.config).
    static QString DefaultFilePath();

    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;

    // Opens the file, creating it and its directory when missing; false when it can be neither
    // read nor created.
    bool Open();
    const QString& FilePath() const { return m_filePath; }

    bool ValueExists(const QString& name) const;

    // Fail with MessageCode::SettingTypeWrong and the name when the value is no integer, or with
    // SettingNotRead when its text is too long to be one (four or more characters).
    int ReadInteger(const QString& name) const;
    // Fails with MessageCode::SettingTypeWrong when the value is no single text.
    QString ReadString(const QString& name) const;
    // An integer; any value but 0 is true.
    bool ReadBool(const QString& name) const;

    // The value when it exists, nothing when it is missing; failures as the reads above.
    std::optional<int> IntegerIfExists(const QString& name) const;
    std::optional<QString> StringIfExists(const QString& name) const;
    std::optional<bool> BoolIfExists(const QString& name) const;

    // Values written wait in the store until Flush.
    void WriteInteger(const QString& name, int value);
    void WriteString(const QString& name, const QString& value);
    // Written as the integer 0 or 1.
    void WriteBool(const QString& name, bool value);
    // Copies the file as it stands to Kadrum.conf.bak beside it, replacing an older copy, so that
    // values a load could not take survive the next save. The copy's path; empty on failure.
    QString KeepCopy() const;

    // Writes the file with every value written since Open; when that fails, the file stays as it
    // was, and the failure MessageCode::SettingNotWritten names the first value written.
    void Flush();

  private:
    void Write(const QString& name, const QVariant& value);
    bool ReplaceFile(const QMap<QString, QVariant>& values) const;

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;  // read only: QSettings does not notice short writes
    QMap<QString, QVariant> m_pending;
    QString m_firstWritten;
};

}  // namespace kadrum
