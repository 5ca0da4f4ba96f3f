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
                : QStringLiteral("Play goes on, but nothing is kept until the file can be written again."));
}
