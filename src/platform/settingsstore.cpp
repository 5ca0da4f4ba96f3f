#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// A save killed between creating QSettings' lock file and writing its owner
// into it leaves an empty lock behind; QSettings would wait that out for 30 s,
// freezing the window, before the next save. Remove such a lock, unless a
// live writer holds it.
void removeOwnerlessLock(const QString& file)
{
    const QString lockPath = file + QStringLiteral(".lock");
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app))
        lock.removeStaleLockFile();
}

} // namespace

QString IniSettingsStore::defaultFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

IniSettingsStore::IniSettingsStore(QString folder) : folder_(std::move(folder)) {}

QString IniSettingsStore::filePath(const QString& app) const
{
    return folder_ + QLatin1Char('/') + app + QStringLiteral(".ini");
}

QString IniSettingsStore::getSetting(const QString& app, const QString& section, const QString& key)
{
    // An explicit file path: no organization folder, no spurious AccessError.
    QSettings s(filePath(app), QSettings::IniFormat);
    const QVariant v = s.value(section + QLatin1Char('/') + key);
    if (!v.isValid())
        return {};
    // A value that parses as a list (an unquoted comma) is text to us.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void IniSettingsStore::saveSetting(const QString& app, const QString& section, const QString& key,
                                   const QString& value)
{
    saveSettings(app, section, {{key, value}});
}

void IniSettingsStore::saveSettings(const QString& app, const QString& section, const Values& values)
{
    QDir().mkpath(folder_);
    removeOwnerlessLock(filePath(app));
    QSettings s(filePath(app), QSettings::IniFormat);
    s.setAtomicSyncRequired(true);  // never fall back to writing the file in place
    s.beginGroup(section);
    for (const auto& [key, value] : values)
        s.setValue(key, value);
    s.endGroup();
    s.sync();
}
