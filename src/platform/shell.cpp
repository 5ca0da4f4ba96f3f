#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>

int DesktopShell::open(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return EINVAL;
    // The desktop's handlers report a missing file only in their own window,
    // if at all; a file that is not there is told here.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return ENOENT;
    return QDesktopServices::openUrl(url) ? 0 : ENOEXEC;
}
