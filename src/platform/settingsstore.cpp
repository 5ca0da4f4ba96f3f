#include "platform/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/lockfile.h"
#include "platform/regularfile.h"

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

SaveFailure failure(const QString& file, int error)
{
    return {file, fileErrorText(error)};
}

// mkdir -p, with the reason when a folder cannot be made.
int makeFolders(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    struct stat st {};
    if (stat(nativePath(clean).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return 0;
    // Each folder of the path from the top down.
    for (qsizetype slash = clean.startsWith(QLatin1Char('/')) ? 0 : -1;;) {
        const qsizetype next = clean.indexOf(QLatin1Char('/'), slash + 1);
        const QByteArray path = nativePath(next < 0 ? clean : clean.left(next));
        if (mkdir(path.constData(), 0777) != 0) {
            if (errno != EEXIST)
                return errno;
            if (stat(path.constData(), &st) != 0)
                return errno;
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
        }
        if (next < 0)
            return 0;
        slash = next;
    }
}

// The file a store reads and replaces: the name at the end of the links from
// its own name, in its folder.
struct Target {
    QString folder;
    QString name;
    int error = 0;  // the links could not be followed to an end
    QString path() const
    {
        return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    }
};

Target targetOf(const QString& file)
{
    const LinkEnd end = followLinks(file);
    const qsizetype slash = end.path.lastIndexOf(QLatin1Char('/'));
    Target t{slash <= 0 ? end.path.left(slash + 1) : end.path.left(slash), end.path.mid(slash + 1), end.error};
    if (t.folder.isEmpty())
        t.folder = QStringLiteral(".");
    // Reached through links: the folder as the system finds it, so that
    // every way to one file names it alike.
    char real[PATH_MAX];
    if (end.path != file && realpath(nativePath(t.folder).constData(), real))
        t.folder = QFile::decodeName(real);
    if (!t.error && (t.name.isEmpty() || t.name == QLatin1String(".") || t.name == QLatin1String("..")))
        t.error = EISDIR;
    return t;
}

// <name>.lock for <name>.ini, else <name>.lock with the whole name.
QString lockFileBeside(const Target& target)
{
    QString name = target.name;
    if (name.endsWith(QStringLiteral(".ini")))
        name.chop(4);
    Target lock = target;
    lock.name = name + QStringLiteral(".lock");
    return lock.path();
}

// Why something other than a regular file has the name, if it does.
int kindError(const Folder& folder, const QString& name)
{
    const std::optional<struct stat> st = folder.status(name);
    if (!st || S_ISREG(st->st_mode))
        return 0;
    return S_ISDIR(st->st_mode) ? EISDIR : kNotRegularFile;
}

// The values the owner's check refuses, by their full key ("section/key").
ini::Values unreadableValues(const ini::Values& values, const IniSettingsStore::ValueCheck& check)
{
    ini::Values out;
    if (!check)
        return out;
    for (const auto& [key, text] : values.entries()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        if (!check(section, key.mid(slash + 1), text))
            out.set(key, text);
    }
    return out;
}

// The time in a damaged copy's name.
QString copyTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

// Where a damaged file is kept as it was, or why it could not be copied.
struct KeptCopy {
    QString copy;
    std::optional<SaveFailure> failure;
};

// Copies a file that does not read whole next to it, once. A copy with the
// same bytes already there is enough; so is, when all that is wrong with the
// file is values its reader refuses (`onlyValues`), a copy that holds every
// one of them: a save rewrites the file but keeps the values of the sections
// it does not touch.
KeptCopy keepDamagedCopy(const Folder& folder, const QString& name, const FileContent& content,
                         const ini::Values* onlyValues)
{
    const QString prefix = name + QStringLiteral(".damaged-");
    for (const QString& copy : folder.names(prefix)) {
        FileContent kept;
        if (folder.read(copy, kept) != 0 || !kept.exists)
            continue;
        if (kept.bytes == content.bytes)
            return {folder.filePath(copy), {}};
        if (!onlyValues)
            continue;
        const ini::Values keptValues = ini::parse(kept.bytes).values;
        bool holdsAll = true;
        for (const auto& [key, text] : onlyValues->entries())
            holdsAll = holdsAll && keptValues.contains(key) && keptValues.value(key) == text;
        if (holdsAll)
            return {folder.filePath(copy), {}};
    }
    const QString stem = prefix + copyTime();
    QString copy = stem;
    int error;
    for (int n = 2; (error = folder.writeNew(copy, content.bytes, content.mode)) == EEXIST; ++n)
        copy = stem + QLatin1Char('-') + QString::number(n);
    if (error)
        return {{}, failure(folder.filePath(copy), error)};
    folder.sync();
    std::fprintf(stderr, "dak: %s could not be read whole; it is kept as it was in %s\n",
                 qPrintable(QDir::toNativeSeparators(folder.filePath(name))),
                 qPrintable(QDir::toNativeSeparators(folder.filePath(copy))));
    return {folder.filePath(copy), {}};
}

// Copies the file aside when a save would lose some of it: what the reader
// does not take in whole, or a value the owner cannot read back.
std::optional<KeptCopy> keepIfDamaged(const Folder& folder, const QString& name, const FileContent& content,
                                      const ini::Parsed& parsed, const IniSettingsStore::ValueCheck& check)
{
    const ini::Values unreadable = unreadableValues(parsed.values, check);
    if (parsed.whole && unreadable.isEmpty())
        return {};
    return keepDamagedCopy(folder, name, content, parsed.whole ? &unreadable : nullptr);
}

// The bytes of these values, less any that would not read back as they are
// (a damaged file's, whose copy keeps them); nothing where what is left still
// would not.
std::optional<QByteArray> writableBytes(ini::Values& values)
{
    for (int round = 0; round < 3; ++round) {
        const QByteArray bytes = ini::write(values);
        const ini::Values back = ini::parse(bytes).values;
        if (back == values)
            return bytes;
        ini::Values kept;
        for (const auto& [key, text] : values.entries())
            if (back.contains(key) && back.value(key) == text)
                kept.set(key, text);
        values = kept;
    }
    return std::nullopt;
}

// The part of a save's own name that no other save has used: a name made in
// advance by someone else only makes it pick another.
QString freshName(const QString& name)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[8] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        static unsigned counter = 0;
        const unsigned long long mixed = (unsigned long long)getpid() << 32 ^ ++counter ^ (unsigned long long)clock();
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = (unsigned char)(mixed >> (8 * i));
    }
    QString out = name + QStringLiteral(".saving-");
    for (const unsigned char byte : random)
        out += QLatin1Char(digits[byte % (sizeof digits - 1)]);
    return out;
}

// Where a save made its new file and was killed before the rename, that file
// is left. Only such files of this user's own are removed, under the save's
// lock, so never one a save still writes.
void clearLeftovers(const Folder& folder, const QString& name)
{
    for (const QString& left : folder.names(name + QStringLiteral(".saving-")))
        folder.removeOwnFile(left);
}

} // namespace

void IniSettingsStore::prepareSavesAtExit()
{
    // The calendar a damaged copy's name is written in.
    copyTime();
}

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

QString IniSettingsStore::lockFilePath(const QString& app) const
{
    return lockFileBeside(targetOf(filePath(app)));
}

std::optional<DamagedFile> IniSettingsStore::keepDamaged(const QString& app)
{
    const Target target = targetOf(filePath(app));
    if (target.error)
        return {};
    const Folder folder(target.folder);
    FileContent content;
    if (folder.read(target.name, content) != 0 || !content.exists)
        return {};
    const auto kept = keepIfDamaged(folder, target.name, content, ini::parse(content.bytes), valueCheck_);
    if (!kept)
        return {};
    return DamagedFile{target.path(), kept->copy, kept->failure};
}

std::optional<SaveFailure> IniSettingsStore::savesBlocked(const QString& app)
{
    // What a save needs before it writes: the folder made, the links followed
    // to a regular file or to none, a new file and a rename in that file's
    // folder, room for it there, and the file writable.
    if (const int error = makeFolders(folder_))
        return failure(folder_, error);
    const Target target = targetOf(filePath(app));
    if (target.error)
        return failure(filePath(app), target.error);
    const QByteArray folderName = nativePath(target.folder);
    if (access(folderName.constData(), W_OK | X_OK) != 0)
        return failure(target.folder, errno);
    const Folder folder(target.folder);
    if (folder.error())
        return failure(target.folder, folder.error());
    if (const int error = kindError(folder, target.name))
        return failure(target.path(), error);
    if (folder.status(target.name) && access(nativePath(target.path()).constData(), W_OK) != 0)
        return failure(target.path(), errno);
    // Root may write into the blocks and inodes kept for it.
    struct statvfs room {};
    if (statvfs(folderName.constData(), &room) == 0) {
        const bool root = geteuid() == 0;
        const auto blocks = root ? room.f_bfree : room.f_bavail;
        const auto inodes = root ? room.f_ffree : room.f_favail;
        if (blocks == 0 || (room.f_files != 0 && inodes == 0))
            return failure(target.folder, ENOSPC);
    }
    return {};
}

QString IniSettingsStore::getSetting(const QString& app, const QString& section, const QString& key)
{
    const QString file = filePath(app);
    const Target target = targetOf(file);
    FileContent content;
    int error = target.error;
    if (!error) {
        const Folder folder(target.folder);
        // No folder yet, or below something that is no folder: no file yet.
        error = folder.error() == ENOENT || folder.error() == ENOTDIR ? 0 : folder.error();
        if (!error && !folder.error())
            error = folder.read(target.name, content);
    }
    if (error)
        lastReadFailure_ = failure(target.error ? file : target.path(), error);
    else
        lastReadFailure_.reset();
    if (error || !content.exists)
        return {};
    if (!readParsed_ || readFile_ != file || readBytes_ != content.bytes) {
        readValues_ = ini::parse(content.bytes).values;
        readBytes_ = content.bytes;
        readFile_ = file;
        readParsed_ = true;
    }
    return readValues_.value(section.isEmpty() ? key : section + QLatin1Char('/') + key);
}

std::optional<SaveFailure> IniSettingsStore::saveSetting(const QString& app, const QString& section,
                                                         const QString& key, const QString& value)
{
    return saveSettings(app, section, {{key, value}});
}

std::optional<SaveFailure> IniSettingsStore::saveSettings(const QString& app, const QString& section,
                                                          const Values& values)
{
    const QString file = filePath(app);
    if (const int error = makeFolders(folder_))
        return failure(file, error);
    const Target target = targetOf(file);
    if (target.error)
        return failure(file, target.error);
    const Folder folder(target.folder);
    // Nothing, not even a lock, beside what is no regular file.
    if (const int error = folder.error() ? 0 : kindError(folder, target.name))
        return failure(target.path(), error);

    const QString lockFile = lockFileBeside(target);
    const LockFile lock(lockFile, kSavingByte, LockFile::Wait::Yes);
    if (!lock.held()) {
        // A lock file that cannot be made says no more than the store file
        // would: the folder takes no new files. Whatever has the lock file's
        // name is named, a link too.
        struct stat st {};
        const bool named = lstat(nativePath(lockFile).constData(), &st) == 0;
        return failure(named ? lockFile : file, lock.error());
    }
    if (folder.error())
        return failure(target.path(), folder.error());
    clearLeftovers(folder, target.name);
    FileContent old;
    if (const int error = folder.read(target.name, old))
        return failure(target.path(), error);
    // Permissions stop a save as they would stop writing the file in place.
    if (old.exists && access(nativePath(target.path()).constData(), W_OK) != 0)
        return failure(target.path(), errno);

    ini::Values meant;
    if (old.exists) {
        const ini::Parsed parsed = ini::parse(old.bytes);
        if (const auto kept = keepIfDamaged(folder, target.name, old, parsed, valueCheck_); kept && kept->failure)
            return kept->failure;
        meant = parsed.values;
    }
    const QString prefix = section.isEmpty() ? QString() : section + QLatin1Char('/');
    for (const auto& [key, value] : values)
        meant.set(prefix + key, value);
    const std::optional<QByteArray> bytes = writableBytes(meant);
    bool allKept = bytes.has_value();
    for (const auto& [key, value] : values)
        allKept = allKept && meant.contains(prefix + key) && meant.value(prefix + key) == value;
    if (!allKept)
        return SaveFailure{target.path(), QStringLiteral("The values could not be written so that they read back")};

    // A new file under a name of this save's own, then one rename.
    QString staged;
    int error = EEXIST;
    for (int tries = 0; error == EEXIST && tries < 100; ++tries) {
        staged = freshName(target.name);
        error = folder.writeNew(staged, *bytes, old.exists ? std::optional(old.mode) : std::nullopt);
    }
    if (error)
        return failure(target.path(), error);
    if (const int renameError = folder.rename(staged, target.name)) {
        folder.removeOwnFile(staged);
        return failure(target.path(), renameError);
    }
    folder.sync();
    return {};
}
