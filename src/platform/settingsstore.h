#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Per-user settings addressed by application, section and key, with text
// values. An absent value reads as empty text.
class SettingsStore {
public:
    using Values = QList<QPair<QString, QString>>;
    virtual ~SettingsStore() = default;
    virtual QString getSetting(const QString& app, const QString& section, const QString& key) = 0;
    virtual void saveSetting(const QString& app, const QString& section, const QString& key,
                             const QString& value) = 0;
    // Several keys of one section that reach the store together: either all
    // of them are written or none is.
    virtual void saveSettings(const QString& app, const QString& section, const Values& values) = 0;
};

// INI files, one per application: <folder>/<app>.ini. Writes go to a
// temporary file that replaces the old one, so a save interrupted half way
// leaves the previous file whole.
class IniSettingsStore final : public SettingsStore {
public:
    // $XDG_CONFIG_HOME, or ~/.config when that is not set.
    static QString defaultFolder();

    explicit IniSettingsStore(QString folder = defaultFolder());
    QString filePath(const QString& app) const;

    QString getSetting(const QString& app, const QString& section, const QString& key) override;
    void saveSetting(const QString& app, const QString& section, const QString& key,
                     const QString& value) override;
    void saveSettings(const QString& app, const QString& section, const Values& values) override;

private:
    QString folder_;
};
