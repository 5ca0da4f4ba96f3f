#include "platform/lockfile.h"

#include "platform/regularfile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Open-file-description locks: owned by the open file, not by the process, so
// two locks of one process on one file are told apart, and closing some other
// descriptor of the file does not drop them.
bool lockBytes(int fd, off_t start, off_t length, bool wait)
{
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;  // 0: to the end of the file, however long it grows
    int r;
    do
        r = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    while (r == -1 && errno == EINTR);
    return r == 0;
}

// The open file is still the one its name holds: a last holder may have
// removed it between our open and our lock.
bool stillNamed(int fd, const QByteArray& path)
{
    struct stat opened {}, named {};
    return fstat(fd, &opened) == 0 && lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The regular file of this name, opened for writing; never through a link
// and never waiting on what else may have the name.
int openNamed(const QByteArray& name, int flags, int& error)
{
    struct stat st {};
    if (!(flags & O_CREAT)) {
        if (lstat(name.constData(), &st) != 0) {
            error = errno;
            return -1;
        }
        if (!S_ISREG(st.st_mode)) {
            error = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
            return -1;
        }
    }
    const int fd = open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        return -1;
    }
    return fd;
}

// The lock file, opened or made under its own name.
int openOrMake(const QByteArray& name, int& error)
{
    for (int tries = 0; tries < 100; ++tries) {
        int fd = openNamed(name, O_RDWR, error);
        if (fd >= 0 || error != ENOENT)
            return fd;
        fd = openNamed(name, O_RDWR | O_CREAT | O_EXCL, error);
        if (fd >= 0 || error != EEXIST)
            return fd;
        // Another holder made it just now: open that one.
    }
    return -1;
}

} // namespace

LockFile::LockFile(const QString& path, int byte, Wait wait) : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int fd = openOrMake(name, error_);
        if (fd < 0)
            return;
        if (!lockBytes(fd, byte, 1, wait == Wait::Yes)) {
            error_ = errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
            close(fd);
            return;
        }
        if (stillNamed(fd, name)) {
            fd_ = fd;
            return;
        }
        close(fd);
    }
}

LockFile::~LockFile()
{
    if (fd_ < 0)
        return;
    // Holding the whole file means nobody else holds any byte of it: remove
    // it. Whoever opened it meanwhile sees it gone once locked, and opens anew.
    const QByteArray name = QFile::encodeName(path_);
    if (lockBytes(fd_, 0, 0, false) && stillNamed(fd_, name))
        unlink(name.constData());
    close(fd_);
}
