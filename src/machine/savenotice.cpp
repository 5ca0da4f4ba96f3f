#include "machine/savenotice.h"

#include <QDir>
#include <cstdio>

#include "machine/playerrecord.h"
#include "machine/program.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

bool SaveCurrentPlayer(Program& program, Platform& platform, QWidget* parent, SaveNotice notice)
{
    const std::optional<SaveFailure> failed =
        SavePlayerSlot(platform.settings, program.player, program.slot());
    program.lastSaveFailed = failed.has_value();
    if (!failed) {
        // A failure after the store has come back is news again.
        program.saveFailureTold = false;
        return true;
    }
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

// "Your game could not be <what>\r<file>\r\r<Reason>.\r\r<after>"
QString failureText(const char* what, const SaveFailure& failure, const QString& after)
{
    QString reason = failure.reason;
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    return QStringLiteral("Your game could not be ") + QLatin1String(what) + QLatin1Char('\r') +
           QDir::toNativeSeparators(failure.file) + QStringLiteral("\r\r") + reason +
           QStringLiteral(".\r\r") + after;
}

} // namespace

QString readFailureText(const SaveFailure& failure)
{
    return failureText("read from", failure,
                       QStringLiteral("The game starts afresh, and nothing is kept until the file can "
                                      "be read and written again."));
}

QString saveFailureText(const SaveFailure& failure, SaveNotice notice)
{
    return failureText("saved in", failure,
                       notice == SaveNotice::Exiting
                           ? QStringLiteral("What was played since the last save is lost.")
                           : QStringLiteral("Play goes on, but nothing is kept until the file can be "
                                            "written again."));
}
