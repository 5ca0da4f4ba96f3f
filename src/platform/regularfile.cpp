/*
 * Regular-file access through POSIX descriptors. A Folder opens its directory once and refuses it
 * if its own name is a link; later lookups, reads, creations, renames and removals go through that
 * descriptor, and their final names are not followed. A read checks the name's kind without
 * opening it, opens without blocking or following, then checks the open descriptor again. A new
 * file is made exclusively, written whole and synced, and is unlinked if any step fails. Errors
 * are errno values or kNotRegularFile, and fileErrorText turns them into text.
 */
#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// 0 for a regular file, EISDIR for a folder, and kNotRegularFile for anything else: a fifo,
// socket, device or link.
int kindError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

// All of a descriptor's bytes.
int readAll(int fd, QByteArray& out)
{
    // Appends until end of file and retries reads a signal interrupts; any other error returns
    // errno with the bytes read so far left in out.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, n);
        else if (n == 0)
            return 0;
        else if (errno != EINTR)
            return errno;
    }
}

int writeAll(int fd, const QByteArray& bytes)
{
    // Loops because write may take fewer bytes than asked; EINTR is retried and any other failure
    // returns errno.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n >= 0)
            done += n;
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

QString fileErrorText(int error)
{
    if (error == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}

LinkEnd followLinks(const QString& path)
{
    // As many links as the system follows in one path.
    constexpr int kMostLinks = 40;
    QString at = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        const QByteArray name = nativePath(at);
        struct stat st {};
        if (lstat(name.constData(), &st) != 0)
            return {at, errno == ENOENT || errno == ENOTDIR ? 0 : errno};
        if (!S_ISLNK(st.st_mode))
            return {at, 0};
        char target[PATH_MAX];
        const ssize_t n = readlink(name.constData(), target, sizeof target);
        if (n < 0)
            return {at, errno};
        // A target that fills the whole buffer may have been cut short, since readlink does not
        // say so, so it is refused.
        if (size_t(n) == sizeof target)
            return {at, ENAMETOOLONG};
        // A relative target replaces only the last part of the name: if /a/b links to c, the next
        // name is /a/c; a name with no slash becomes just the target.
        const QString next = QFile::decodeName(QByteArray(target, n));
        // Not cleaned: ".." after a linked folder is the system's to resolve.
        if (next.startsWith(QLatin1Char('/')))
            at = next;
        else
            at = at.left(at.lastIndexOf(QLatin1Char('/')) + 1) + next;
    }
    return {at, ELOOP};
}

Folder::Folder(const QString& path) : path_(path)
{
    const QByteArray native = nativePath(path);
    // O_NOFOLLOW fails with ELOOP when the folder's own name is a link, and that is reported below
    // as ENOTDIR.
    fd_ = open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that cannot be listed may still take files.
    if (fd_ < 0 && errno == EACCES)
        fd_ = open(native.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0)
        error_ = errno == ELOOP ? ENOTDIR : errno;
}

Folder::~Folder()
{
    if (fd_ >= 0)
        close(fd_);
}

std::optional<struct stat> Folder::status(const QString& name) const
{
    struct stat st {};
    // Any failure gives nothing, not only a missing name.
    if (fd_ < 0 || fstatat(fd_, nativePath(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st;
}

// Early returns leave out untouched. After the open, mode is filled either way, but exists is set
// only when every byte was read.
int Folder::read(const QString& name, FileContent& out) const
{
    if (fd_ < 0)
        return error_;
    const QByteArray native = nativePath(name);
    struct stat st {};
    if (fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    // A link has the name: never read through it.
    if (S_ISLNK(st.st_mode))
        return kNotRegularFile;
    if (const int error = kindError(st.st_mode))
        return error;
    // O_NONBLOCK keeps a fifo swapped in after the check from holding the open; O_NOFOLLOW makes a
    // swapped-in link fail with ELOOP.
    const int fd = openat(fd_, native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? kNotRegularFile : errno;
    // The kind is checked again on the descriptor because the name may have changed between
    // fstatat and openat.
    int error = fstat(fd, &st) == 0 ? kindError(st.st_mode) : errno;
    if (!error)
        error = readAll(fd, out.bytes);
    close(fd);
    out.exists = !error;
    out.mode = st.st_mode & 07777;
    return error;
}

int Folder::writeNew(const QString& name, const QByteArray& bytes, std::optional<mode_t> mode) const
{
    if (fd_ < 0)
        return error_;
    const QByteArray native = nativePath(name);
    // Private until its bits are set; a new store gets 0666 less the umask.
    const int fd = openat(fd_, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode ? 0600 : 0666);
    if (fd < 0)
        return errno;
    // fchmod sets the exact bits, since the umask does not apply to it.
    int error = mode && fchmod(fd, *mode) != 0 ? errno : 0;
    if (!error)
        error = writeAll(fd, bytes);
    // Errors from close count too, because close can report a write that failed.
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    // O_EXCL made this file, so removing it on failure touches nothing else.
    if (error)
        unlinkat(fd_, native.constData(), 0);
    return error;
}

QStringList Folder::names(const QString& prefix) const
{
    QStringList out;
    // A description of its own: a dup() would share the place the last
    // listing stopped at.
    const int fd = fd_ < 0 ? -1 : openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return out;
    }
    const QByteArray start = nativePath(prefix);
    // A plain byte prefix on the encoded name: an empty prefix lists every entry, "." and ".."
    // included.
    while (const dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) == 0)
            out << QFile::decodeName(entry->d_name);
    }
    closedir(dir);
    out.sort();
    return out;
}

int Folder::rename(const QString& from, const QString& to) const
{
    if (fd_ < 0)
        return error_;
    // Both names are in this folder; an existing file at the target name is replaced.
    return renameat(fd_, nativePath(from).constData(), fd_, nativePath(to).constData()) == 0 ? 0 : errno;
}

void Folder::removeOwnFile(const QString& name) const
{
    const std::optional<struct stat> st = status(name);
    // A second hard link makes st_nlink above 1 and keeps the file. Ownership is compared with the
    // effective user.
    if (st && S_ISREG(st->st_mode) && st->st_uid == geteuid() && st->st_nlink == 1)
        unlinkat(fd_, nativePath(name).constData(), 0);
}

void Folder::sync() const
{
    // Makes the folder's entries durable after a rename or a new file.
    if (fd_ >= 0)
        fsync(fd_);  // some file systems cannot: the rename stands anyway
}
