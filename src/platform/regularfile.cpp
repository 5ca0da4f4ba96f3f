#include "platform/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int kindError(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : kNotRegularFile;
}

} // namespace

QString fileErrorText(int error)
{
    if (error == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}

int openRegularFile(const QByteArray& path, int flags, mode_t mode, int& error, struct stat* opened)
{
    // The type first, by name: a socket cannot even be opened, and a device
    // is better left unopened.
    struct stat st {};
    if (stat(path.constData(), &st) == 0) {
        if ((error = kindError(st.st_mode)))
            return -1;
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        error = errno;
        return -1;
    }
    // Not blocking, for whatever takes the name between the look and the open.
    const int fd = open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    error = fstat(fd, &st) == 0 ? kindError(st.st_mode) : errno;
    if (error) {
        close(fd);
        return -1;
    }
    if (opened)
        *opened = st;
    return fd;
}
