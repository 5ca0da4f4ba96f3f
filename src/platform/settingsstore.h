#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

#include "platform/inifile.h"

// Why a save did not reach its file, or why a file that is there could not
// be read.
struct SaveFailure {
    QString file;    // the file that could not be written or read
    QString reason;  // in the system's words ("Permission denied", ...)
    bool operator==(const SaveFailure&) const = default;
};

// A store file that does not read whole, and the copy that keeps it as it was.
struct DamagedFile {
    QString file;                            // the store's file
    QString copy;                            // where it is kept; empty when no copy could be made
    std::optional<SaveFailure> copyFailure;  // why no copy could be made
    bool operator==(const DamagedFile&) const = default;
};

// Per-user settings addressed by application, section and key, with text
// values. An absent value reads as empty text.
class SettingsStore {
public:
    using Values = QList<QPair<QString, QString>>;
    virtual ~SettingsStore() = default;
    virtual QString getSetting(const QString& app, const QString& section, const QString& key) = 0;
    // Saves give nothing back when the values reached the store, and why not
    // when they did not; a caller that goes on regardless says so.
    [[nodiscard]] virtual std::optional<SaveFailure> saveSetting(const QString& app, const QString& section,
                                                                 const QString& key,
                                                                 const QString& value) = 0;
    // Several keys of one section that reach the store together: either all
    // of them are written or none is.
    [[nodiscard]] virtual std::optional<SaveFailure> saveSettings(const QString& app,
                                                                  const QString& section,
                                                                  const Values& values) = 0;
    // Reads give text. Why the last read found the store's file there but
    // could not read it (it read as empty); nothing when it was read, or is
    // not there at all.
    virtual std::optional<SaveFailure> lastReadFailure() const = 0;
    // A store file that reads only in part is copied aside, once, before
    // anything is saved over it. Where that copy is, or why none could be
    // made; nothing when the file reads whole or is not there.
    virtual std::optional<DamagedFile> keepDamaged(const QString& app) = 0;
    // Why no save could reach the store now, as far as can be told without
    // writing: its folder takes no new file, or the file cannot be written.
    // Nothing when saves may go through.
    virtual std::optional<SaveFailure> savesBlocked(const QString& app) = 0;
};

// INI files, one per application: <folder>/<app>.ini, read and written by
// our own reader and writer (platform/inifile.h) from bytes in memory, so
// every read is of what the file holds now. A save replaces the file whole or
// leaves it as it was:
//  - saves are taken in turn under a lock on the lock file beside the file,
//    which the kernel releases when a saving process dies;
//  - the new file is made under a fresh name beside the old one, never
//    through a link, written, synced and renamed over it; what a killed save
//    left under such a name is cleared by the next one;
//  - a file that does not read whole (not text, a line that is no section,
//    key or comment, a quote left open, a section or a key written twice, a
//    value the owner's check refuses) is first copied aside, once, to
//    <name>.damaged-<date and time>, and standard error says where; what
//    cannot be written back as it was read is left out of the new file.
// Only a regular file is read or replaced: anything else in its place (a
// fifo, a socket, a device) reads as empty and fails every save, without
// ever being waited on. Nothing is ever staged, parsed or looked up in a
// folder other users can write to (the temporary folder).
// Where <app>.ini is a symbolic link, or a chain of them, the file a save
// replaces is the one at its end, the links all stay links, and the lock file
// lies beside that file, so that every store leading to one file shares one
// lock.
class IniSettingsStore final : public SettingsStore {
public:
    // Whether a value, as getSetting() gives it, is one its owner can read
    // back; a refused one makes the file count as damaged at the next save.
    using ValueCheck =
        std::function<bool(const QString& section, const QString& key, const QString& value)>;

    // The bytes of the lock file: one stands for a running copy of the game,
    // the other for a save under way.
    static constexpr int kRunningByte = 0;
    static constexpr int kSavingByte = 1;

    // Builds now what saves share process-wide and the toolkit keeps until
    // the process ends (the calendar of a damaged copy's name). Such things go
    // at exit in the reverse order they were built: an exit hook registered
    // after this call can still save.
    static void prepareSavesAtExit();

    // $XDG_CONFIG_HOME, or ~/.config when that is not set.
    static QString defaultFolder();

    explicit IniSettingsStore(QString folder = defaultFolder());
    QString filePath(const QString& app) const;
    // <folder>/<app>.lock; where <app>.ini is a link, beside the file at the
    // end of its links, named after it: <name>.lock for <name>.ini, else
    // <name>.lock with the whole name.
    QString lockFilePath(const QString& app) const;

    QString getSetting(const QString& app, const QString& section, const QString& key) override;
    [[nodiscard]] std::optional<SaveFailure> saveSetting(const QString& app, const QString& section,
                                                         const QString& key, const QString& value) override;
    [[nodiscard]] std::optional<SaveFailure> saveSettings(const QString& app, const QString& section,
                                                          const Values& values) override;
    std::optional<SaveFailure> lastReadFailure() const override { return lastReadFailure_; }
    std::optional<DamagedFile> keepDamaged(const QString& app) override;
    std::optional<SaveFailure> savesBlocked(const QString& app) override;
    void setValueCheck(ValueCheck check) { valueCheck_ = std::move(check); }

private:
    QString folder_;
    ValueCheck valueCheck_;
    std::optional<SaveFailure> lastReadFailure_;
    // The bytes last read and what they hold.
    QString readFile_;
    QByteArray readBytes_;
    ini::Values readValues_;
    bool readParsed_ = false;
};
