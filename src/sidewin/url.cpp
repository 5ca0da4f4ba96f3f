/*
 * Opens addresses through the platform shell and works out the makers' page address. ExecuteLink
 * shows the wait cursor, reports a non-zero error code from shell.open in a message box, and then
 * removes every override cursor. homePageAddress prefers the address set at build time; otherwise
 * it turns the installed README, or else the source tree's one, into a file URL.
 */
#include "sidewin/url.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "machine/program.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/shell.h"
#include "sidewin/aboutinfo.h"

namespace {

void setDefaultPointer()
{
    // Each setOverrideCursor pushes onto a stack, so a single restore could leave an earlier busy
    // pointer showing; the loop pops until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void ExecuteLink(Platform& platform, const QString& address, QWidget* owner)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int error = platform.shell.open(address);
    if (error != 0) {
        setDefaultPointer();
        platform.messages.show(owner,
                               QStringLiteral("error Opening Link to ") + address
                                   + QStringLiteral("\r\n\r\n") + QString::number(error),
                               QStringLiteral("ExecuteLink"), MessageBoxes::Icon::None,
                               MessageBoxes::Buttons::Ok);
    }
    setDefaultPointer();
    // The program may have ended while the box was up.
    platform.pacer.checkpoint();
}

QString homePageAddress(const QString& configured, const QString& programDir,
                        const QString& docFromProgram, const QString& sourceReadme)
{
    if (!configured.isEmpty())
        return configured;
    // cleanPath folds the '..' parts, so /opt/dak/bin with ../share/doc becomes
    // /opt/dak/share/doc/README.md.
    const QString installed = QDir::cleanPath(programDir + QLatin1Char('/') + docFromProgram
                                              + QStringLiteral("/README.md"));
    const QString readme = QFileInfo::exists(installed) ? installed : sourceReadme;
    return QUrl::fromLocalFile(readme).toString();
}

QString homePageAddress()
{
    return homePageAddress(QStringLiteral(DAK_HOMEPAGE_URL), QCoreApplication::applicationDirPath(),
                           QStringLiteral(DAK_DOC_FROM_BIN), QStringLiteral(DAK_SOURCE_README));
}
