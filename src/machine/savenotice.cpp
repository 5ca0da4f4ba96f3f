/*
 * Tells the player about failures of the player store at most once per run as a message box, and
 * puts later failures on standard error. The save and start-up functions share
 * program.saveFailureTold: a box about a failure sets it and a save that reaches the store clears
 * it. So a start-up read failure, a damaged store that could not be copied, or a store that takes
 * no saves each make the next failed save quiet. The text builders below break lines with carriage
 * returns and turn each reason into a sentence.
 */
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
    // lastSaveFailed records every outcome, the quiet ones included, while the told flag changes
    // only when a box is shown or a save succeeds.
    program.lastSaveFailed = failed.has_value();
    if (!failed) {
        // A failure after the store has come back is news again.
        program.saveFailureTold = false;
        return true;
    }
    // A Quiet failure prints and leaves saveFailureTold as it was, so the next failure made while
    // Playing or Exiting still gets its box.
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
    // Nothing is shown when the store was read, or when a failure has already been told this run.
    if (!failed || program.saveFailureTold)
        return false;
    program.saveFailureTold = true;
    platform.messages.show(parent, readFailureText(*failed), QStringLiteral("Rozoz_Dak"),
                           MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok);
    return true;
}

bool TellDamagedStore(Program& program, Platform& platform, QWidget* parent)
{
    const std::optional<DamagedFile> damaged = platform.settings.keepDamaged(kStoreApp);
    if (!damaged)
        return false;
    // With no copyFailure the file was copied aside: the box is only informational and the told
    // flag is not touched, so a later failed save still gets its own box.
    const bool copied = !damaged->copyFailure;
    if (!copied) {
        // Only the case without a copy goes to standard error, because then no save can be kept.
        std::fprintf(stderr, "dak: %s could not be read whole, and no copy of it could be made in %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(damaged->file)),
                     qPrintable(QDir::toNativeSeparators(damaged->copyFailure->file)),
                     qPrintable(damaged->copyFailure->reason));
        program.saveFailureTold = true;
    }
    // Unlike the other notices, this box is shown whether or not a failure was told before.
    platform.messages.show(parent, damagedFileText(*damaged), QStringLiteral("Rozoz_Dak"),
                           copied ? MessageBoxes::Icon::Information : MessageBoxes::Icon::Critical,
                           MessageBoxes::Buttons::Ok);
    return true;
}

bool TellUnsavableStore(Program& program, Platform& platform, QWidget* parent)
{
    // Checked before savesBlocked is asked, so the store is not probed again once a failure has
    // been told.
    if (program.saveFailureTold)
        return false;
    const std::optional<SaveFailure> blocked = platform.settings.savesBlocked(kStoreApp);
    if (!blocked)
        return false;
    // This notice goes both to standard error and into a box, because everything played from now
    // on is lost.
    std::fprintf(stderr, "dak: the game cannot be saved in %s: %s; nothing played now can be kept\n",
                 qPrintable(QDir::toNativeSeparators(blocked->file)), qPrintable(blocked->reason));
    program.saveFailureTold = true;
    platform.messages.show(parent, unsavableText(*blocked), QStringLiteral("Rozoz_Dak"),
                           MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok);
    return true;
}

namespace {

// Turns a reason into a sentence by capitalising its first character and adding a full stop, e.g.
// "disk full" becomes "Disk full.".
QString sentence(const QString& reason)
{
    QString out = reason;
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out + QLatin1Char('.');
}

// "Your game could not be <what>\r<file>\r\r<Reason>.\r\r<after>"
QString failureText(const char* what, const SaveFailure& failure, const QString& after)
{
    // The message boxes take '\r' as the line break, so the file name stands on a line of its own
    // and a blank line comes before the reason and before the closing words.
    return QStringLiteral("Your game could not be ") + QLatin1String(what) + QLatin1Char('\r') +
           QDir::toNativeSeparators(failure.file) + QStringLiteral("\r\r") + sentence(failure.reason) +
           QStringLiteral("\r\r") + after;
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
    // Exiting gets the words about what is lost. Any other notice gets the words about play going
    // on.
    return failureText("saved in", failure,
                       notice == SaveNotice::Exiting
                           ? QStringLiteral("What was played since the last save is lost.")
                           : QStringLiteral("Play goes on, but nothing is kept until the file can be "
                                            "written again."));
}

QString damagedFileText(const DamagedFile& damaged)
{
    const QString head = QStringLiteral("Not all of your game could be read from\r") +
                         QDir::toNativeSeparators(damaged.file) + QStringLiteral("\r\r");
    // When no copy could be made, the text names the file the copy should have gone to and why it
    // failed. Otherwise it names the path of the copy that keeps the file whole.
    if (damaged.copyFailure)
        return head + QStringLiteral("No copy of it could be made in\r") +
               QDir::toNativeSeparators(damaged.copyFailure->file) + QStringLiteral("\r\r") +
               sentence(damaged.copyFailure->reason) +
               QStringLiteral("\r\rThe game plays on with what could be read, but nothing is kept until "
                              "a copy can be made.");
    return head + QStringLiteral("The file is kept whole, as it was, in\r") +
           QDir::toNativeSeparators(damaged.copy) +
           QStringLiteral("\r\rThe game plays on with what could be read.");
}

QString unsavableText(const SaveFailure& failure)
{
    return QStringLiteral("Your game cannot be saved in\r") + QDir::toNativeSeparators(failure.file) +
           QStringLiteral("\r\r") + sentence(failure.reason) +
           QStringLiteral("\r\rNothing played now can be kept: play goes on, but what is won or lost is "
                          "gone when the game ends.");
}
