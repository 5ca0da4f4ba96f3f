#include "platform/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

struct Content {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
};

// The bytes of a regular file; an absent file is no error. Anything else in
// its place is refused unread: a fifo must not hang the save or the read.
int readWhole(const QString& path, Content& out)
{
    int error = 0;
    struct stat st {};
    const int fd = openRegularFile(nativePath(path), O_RDONLY, 0, error, &st);
    if (fd < 0)
        return error == ENOENT ? 0 : error;
    char buffer[65536];
    while (!error) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            out.bytes.append(buffer, n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    close(fd);
    out.exists = !error;
    out.mode = st.st_mode & 07777;
    return error;
}

// A new file with these bytes; with `durable`, on the disk before this returns.
int writeWhole(const QString& path, const QByteArray& bytes, mode_t mode, bool durable)
{
    const QByteArray name = nativePath(path);
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = fchmod(fd, mode) == 0 ? 0 : errno;
    for (qsizetype done = 0; !error && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n >= 0)
            done += n;
        else if (errno != EINTR)
            error = errno;
    }
    if (!error && durable && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (error)
        unlink(name.constData());
    return error;
}

void syncFolder(const QString& path)
{
    const int fd = open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);  // some file systems cannot: the rename stands anyway
    close(fd);
}

using KeyValues = QMap<QString, QVariant>;

KeyValues keyValues(const QSettings& s)
{
    KeyValues out;
    for (const QString& key : s.allKeys())
        out.insert(key, s.value(key));
    return out;
}

// A section's name as QSettings makes it of the text between the brackets:
// "General" is the keys before any section; a backslash stands for a slash,
// %XX and %UXXXX for a character.
QString sectionName(const QByteArray& raw)
{
    const QByteArray name = raw.trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1));
    const QString text = QString::fromUtf8(name);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const bool wide = text[i + 1] == QLatin1Char('U');
            const qsizetype start = i + 1 + (wide ? 1 : 0), digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code =
                start + digits <= text.size() ? QStringView(text).mid(start, digits).toUShort(&ok, 16) : 0;
            if (ok) {
                out += QChar(code);
                i = start + digits;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The lines of a file as QSettings reads them.
struct IniLayout {
    // Every byte is taken in: UTF-8 text without control characters, whose
    // lines are blank, comments, [sections] or key=value pairs, with every
    // quote closed before the end. Anything else QSettings drops or swallows
    // on reading, and so loses on the next save.
    bool whole = false;
    // A section written twice: QSettings merges them into one.
    bool sectionTwice = false;
    qsizetype keyLines = 0;
};

IniLayout layoutOf(const QByteArray& bytes)
{
    IniLayout out;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // decodes once made a QString
    if (utf8.hasError())
        return out;
    for (const char c : bytes)
        if ((uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return out;

    QSet<QString> sections;
    const qsizetype n = bytes.size();
    qsizetype i = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
    for (;;) {
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t' || lineEnd(bytes[i])))
            ++i;
        if (i == n) {
            out.whole = true;
            return out;
        }
        if (bytes[i] == ';') {  // a comment, to the end of the line
            while (i < n && !lineEnd(bytes[i]))
                ++i;
            continue;
        }
        // A line runs to its end, or to a ';' that starts a comment, outside
        // quotes; a backslash takes the next byte as it is.
        const qsizetype start = i;
        bool quoted = false, equals = false;
        for (; i < n; ++i) {
            const char c = bytes[i];
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = !quoted;
            else if (!quoted && (lineEnd(c) || c == ';'))
                break;
            else if (!quoted && c == '=')
                equals = true;
        }
        if (quoted)
            return out;
        const QByteArray line = bytes.mid(start, std::min(i, n) - start);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close < 0)
                return out;
            const QString name = sectionName(line.mid(1, close - 1));
            out.sectionTwice = out.sectionTwice || sections.contains(name);
            sections.insert(name);
        } else if (equals) {
            ++out.keyLines;
        } else {
            return out;
        }
    }
}

// A value as the store's reader gives it: a value that parses as a list (an
// unquoted comma) is text to us.
QString textOf(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Bytes in a file of no name in memory, which QSettings reads by its
// descriptor's path: what is parsed is never staged in a folder that other
// users can write to, where whatever stood at a name chosen in advance would
// be read (or, a fifo, waited on) instead.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes) : fd_(memfd_create("dak-store", MFD_CLOEXEC))
    {
        for (qsizetype done = 0; fd_ >= 0 && done < bytes.size();) {
            const ssize_t n = write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n >= 0) {
                done += n;
            } else if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
            }
        }
    }
    ~MemoryFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool made() const { return fd_ >= 0; }
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }

private:
    int fd_;
};

// What QSettings makes of these bytes. A QSettings that only reads takes the
// file in anew each time, so the path of a descriptor that is used again
// later reads what it holds then. Where no file in memory can be made,
// `fallback` is read instead.
KeyValues parsedValues(const QByteArray& bytes, const QString& fallback)
{
    const MemoryFile file(bytes);
    if (file.made())
        return keyValues(QSettings(file.path(), QSettings::IniFormat));
    return keyValues(QSettings(fallback, QSettings::IniFormat));
}

// The values the owner's check refuses, by their full key ("section/key").
KeyValues unreadableValues(const KeyValues& values, const IniSettingsStore::ValueCheck& check)
{
    KeyValues out;
    if (!check)
        return out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString text = textOf(it.value());
        if (!check(section, it.key().mid(slash + 1), text))
            out.insert(it.key(), text);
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
// file is values its reader refuses (`onlyValues`, as text), a copy that
// holds every one of them: a save rewrites the file but keeps the values of
// the sections it does not touch.
KeptCopy keepDamagedCopy(const QString& file, const Content& content, const KeyValues* onlyValues)
{
    const QFileInfo info(file);
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    const QDir dir = info.absoluteDir();
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        Content kept;
        if (readWhole(dir.filePath(name), kept) != 0 || !kept.exists)
            continue;
        if (kept.bytes == content.bytes)
            return {dir.filePath(name), {}};
        if (!onlyValues)
            continue;
        const KeyValues keptValues = parsedValues(kept.bytes, dir.filePath(name));
        bool holdsAll = true;
        for (auto it = onlyValues->begin(); holdsAll && it != onlyValues->end(); ++it)
            holdsAll = keptValues.contains(it.key()) && textOf(keptValues.value(it.key())) == it.value();
        if (holdsAll)
            return {dir.filePath(name), {}};
    }
    const QString stem = dir.filePath(prefix + copyTime());
    QString copy = stem;
    int error;
    for (int n = 2; (error = writeWhole(copy, content.bytes, content.mode, true)) == EEXIST; ++n)
        copy = stem + QLatin1Char('-') + QString::number(n);
    if (error)
        return {{}, failure(copy, error)};
    std::fprintf(stderr, "dak: %s could not be read whole; it is kept as it was in %s\n",
                 qPrintable(QDir::toNativeSeparators(file)), qPrintable(QDir::toNativeSeparators(copy)));
    return {copy, {}};
}

QString stagingFolder(const QString& file) { return file + QStringLiteral(".saving"); }

// What a killed save may have left: the staging folder, and the lock files
// of QSettings writing in place (as earlier versions did), with the chains
// QLockFile builds when a process dies while removing a stale one. A lock
// some live process holds is left alone.
void clearLeftovers(const QString& file, const QString& ownLock)
{
    QDir(stagingFolder(file)).removeRecursively();
    const QFileInfo info(file);
    const QString lock = info.fileName() + QStringLiteral(".lock");
    for (const QString& name : info.absoluteDir().entryList({lock + QLatin1Char('*')},
                                                            QDir::Files | QDir::Hidden | QDir::System)) {
        // A file without ".ini" has its own lock under that name.
        if (info.absoluteDir().filePath(name) == ownLock)
            continue;
        // <file>.lock followed by nothing but .rmlock, any number of times.
        QStringView rest = QStringView(name).mid(lock.size());
        while (rest.startsWith(u".rmlock"))
            rest = rest.mid(7);
        if (!rest.isEmpty())
            continue;
        const QByteArray path = nativePath(info.absoluteDir().filePath(name));
        int error = 0;
        const int fd = openRegularFile(path, O_RDONLY, 0, error);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.constData());
        close(fd);
    }
}

// The file a save replaces: the target of a symbolic link, which stays.
QString replacedFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isSymLink())
        return file;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// Removes the staging folder once the save is over, however it went.
struct StagingFolder {
    QString path;
    ~StagingFolder() { QDir(path).removeRecursively(); }
};

// QSettings tells only that a write failed. Writing as much ourselves where
// it wrote finds the system's reason: a full disk, a quota, an input/output
// error.
SaveFailure failedWrite(const QString& file, const QString& folder, qint64 bytes)
{
    const QString probe = folder + QStringLiteral("/probe");
    if (const int error = writeWhole(probe, QByteArray(bytes, ' '), 0600, true))
        return failure(file, error);
    unlink(nativePath(probe).constData());
    return {file, QStringLiteral("The new file could not be written")};
}

// Copies the file aside when a save would lose some of it: what QSettings
// does not take in, a section or key written twice (QSettings keeps one), a
// value the owner cannot read back. `values` is all QSettings read of it.
std::optional<KeptCopy> keepIfDamaged(const QString& file, const Content& content, const KeyValues& values,
                                      const IniSettingsStore::ValueCheck& check)
{
    const IniLayout layout = layoutOf(content.bytes);
    const bool whole = layout.whole && !layout.sectionTwice && layout.keyLines == values.size();
    const KeyValues unreadable = unreadableValues(values, check);
    if (whole && unreadable.isEmpty())
        return {};
    return keepDamagedCopy(file, content, whole ? &unreadable : nullptr);
}

} // namespace

void IniSettingsStore::prepareSavesAtExit()
{
    // The first QSettings made builds the caches; an empty file in memory
    // will do, where no other user can put anything in its place.
    parsedValues({}, QString());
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
    const QString file = filePath(app);
    const QString target = replacedFile(file);
    if (target == file)
        return folder_ + QLatin1Char('/') + app + QStringLiteral(".lock");
    // Copies whose stores lead to one file must take one lock.
    const QFileInfo info(target);
    QString name = info.fileName();
    if (name.endsWith(QStringLiteral(".ini")))
        name.chop(4);
    return info.absolutePath() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

std::optional<DamagedFile> IniSettingsStore::keepDamaged(const QString& app)
{
    const QString target = replacedFile(filePath(app));
    Content content;
    if (readWhole(target, content) != 0 || !content.exists)
        return {};
    const auto kept = keepIfDamaged(target, content, parsedValues(content.bytes, target), valueCheck_);
    if (!kept)
        return {};
    return DamagedFile{target, kept->copy, kept->failure};
}

std::optional<SaveFailure> IniSettingsStore::savesBlocked(const QString& app)
{
    // What a save needs before it writes: the folder made, a new file and a
    // rename in the folder of the file it replaces, and that file writable.
    if (const int error = makeFolders(folder_))
        return failure(folder_, error);
    const QString target = replacedFile(filePath(app));
    const QString folder = QFileInfo(target).absolutePath();
    if (access(nativePath(folder).constData(), W_OK | X_OK) != 0)
        return failure(folder, errno);
    struct stat st {};
    if (stat(nativePath(target).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(nativePath(target).constData(), W_OK) != 0)
        return failure(target, errno);
    return {};
}

QString IniSettingsStore::getSetting(const QString& app, const QString& section, const QString& key)
{
    const QString file = filePath(app);
    Content content;
    const int error = readWhole(file, content);
    // Below something that is no folder, the file cannot be there yet.
    if (error && error != ENOTDIR)
        lastReadFailure_ = failure(replacedFile(file), error);
    else
        lastReadFailure_.reset();
    if (error || !content.exists)
        return {};
    if (!readParsed_ || readFile_ != file || readBytes_ != content.bytes) {
        readValues_ = parsedValues(content.bytes, file);
        readBytes_ = content.bytes;
        readFile_ = file;
        readParsed_ = true;
    }
    return textOf(readValues_.value(section.isEmpty() ? key : section + QLatin1Char('/') + key));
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
    const LockFile lock(lockFilePath(app), kSavingByte, LockFile::Wait::Yes);
    if (!lock.held()) {
        // A lock file that cannot be made says no more than the store file
        // would: the folder takes no new files. Whatever has the lock file's
        // name is named, a link that leads nowhere too.
        const QString lockFile = lockFilePath(app);
        struct stat st {};
        const bool named = lstat(nativePath(lockFile).constData(), &st) == 0;
        return failure(named ? lockFile : file, lock.error());
    }

    const QString target = replacedFile(file);
    clearLeftovers(target, lockFilePath(app));
    Content old;
    if (const int error = readWhole(target, old))
        return failure(target, error);
    // Permissions stop a save as they would stop writing the file in place.
    if (old.exists && access(nativePath(target).constData(), W_OK) != 0)
        return failure(target, errno);
    if (mkdir(nativePath(stagingFolder(target)).constData(), 0700) != 0)
        return failure(target, errno);
    const StagingFolder staging{stagingFolder(target)};
    // Names never used before in this process: QSettings keeps what it read
    // of a file by its name, and trusts that while size and time look the same.
    static int saves = 0;
    const QString name = QStringLiteral("%1/%2-%3").arg(staging.path).arg(getpid()).arg(++saves);
    const QString staged = name + QStringLiteral(".ini");
    const QString written = name + QStringLiteral("-written.ini");
    if (old.exists)
        if (const int error = writeWhole(staged, old.bytes, old.mode, false))
            return failure(target, error);
    // What the new file must read back as: all that QSettings took in of the
    // old one, with this save's values.
    KeyValues meant;
    if (old.exists) {
        meant = keyValues(QSettings(staged, QSettings::IniFormat));
        if (const auto kept = keepIfDamaged(target, old, meant, valueCheck_); kept && kept->failure)
            return kept->failure;
    }
    {
        QSettings s(staged, QSettings::IniFormat);
        s.setAtomicSyncRequired(true);  // never fall back to writing the file in place
        s.beginGroup(section);
        for (const auto& [key, value] : values) {
            s.setValue(key, value);
            meant.insert(s.group() + QLatin1Char('/') + key, value);
        }
        s.endGroup();
        s.sync();
    }
    // QSaveFile commits a file whose last buffered write failed (a full disk,
    // a size limit), and QSettings does not notice: only what reads back whole
    // replaces the old file.
    if (rename(nativePath(staged).constData(), nativePath(written).constData()) != 0 ||
        keyValues(QSettings(written, QSettings::IniFormat)) != meant) {
        qint64 size = old.bytes.size() + section.size() + 16;
        for (const auto& [key, value] : values)
            size += key.size() + 8 * value.size() + 16;
        return failedWrite(target, staging.path, size);
    }
    // QSaveFile gives the new file the old one's permissions as this process
    // sees them, and root sees a read-only file as one it may write.
    if (old.exists && chmod(nativePath(written).constData(), old.mode) != 0)
        return failure(target, errno);
    if (rename(nativePath(written).constData(), nativePath(target).constData()) != 0)
        return failure(target, errno);
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}
