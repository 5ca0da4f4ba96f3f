#include "machine/savenotice.h"

#include <QDir>
#include <cstdio>

#include "machine/playerrecord.h"
#include "machine/program.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

bool SaveCurrentPlayer(Program& program, Platform& platform, QWidget* parent, SaveNotice notice)
{
    SavePlayerSlot(platform.settings, program.player, program.slot());
    const std::optional<SaveFailure> failed = platform.settings.lastSaveFailure();
    if (!failed)
        return true;
    if (notice == SaveNotice::Quiet || program.saveFailureTold) {
        std::fprintf(stderr, "dak: the game could not be saved in %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(failed->file)), qPrintable(failed->reason));
        return false;
    }
    // Told before the box shows: a save made while it is up stays quiet.
    program.saveFailureTold = true;
    platform.messages.show(parent, saveFailureText(*failed, notice), QStringLiteral("Rozoz_Dak"),
                           MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok);
    return false;
}

bool TellUnreadableStore(Program& program, Platform& platform, QWidget* parent)
{
    const std::optional<SaveFailure> failed = platform.settings.lastReadFailure();
    if (!failed || program.saveFailureTold)
        return false;
    program.saveFailureTold = true;
    platform.messages.show(parent, readFailureText(*failed), QStringLiteral("Rozoz_Dak"),
                           MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok);
    return true;
}

namespace {

QString sentence(const QString& reason)
{
    QString out = reason;
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out + QLatin1Char('.');
}

} // namespace

QString readFailureText(const SaveFailure& failure)
{
    return QStringLiteral("Your game could not be read from\r") + QDir::toNativeSeparators(failure.file) +
           QStringLiteral("\r\r") + sentence(failure.reason) +
           QStringLiteral("\r\rThe game starts afresh, and nothing is kept until this is put right.");
}

QString saveFailureText(const SaveFailure& failure, SaveNotice notice)
{
    QString reason = failure.reason;
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return QStringLiteral("Your game could not be saved in\r") +
           QDir::toNativeSeparators(failure.file) + QStringLiteral("\r\r") + reason +
           QStringLiteral(".\r\r") +
           (notice == SaveNotice::Exiting
                ? QStringLiteral("What was played since the last save is lost.")
                : QStringLiteral("Play goes on, but nothing more is kept until this is put right."));
}
