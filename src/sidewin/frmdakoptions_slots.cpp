// The player slots: selecting one, naming it, deleting its details, and the
// texts that show its record.
#include <QLineEdit>

#include "machine/dak.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "sidewin/frmdakoptions.h"

void frmdakoptions::machine_Click(int index)
{
    // Closing the about box gives the machine back beside this window; while
    // the current player's coins are in play there, another slot would be
    // booked the rest of that play.
    if (mainWindow.moneyInPlay()) {
        keepCurrentSlotSelected();
        return;
    }
    PlayerRecord& r = program.player;
    // Every statement that fails here leaves the reel speed at its fastest.
    const auto failed = [&r] { r.reelSpeed = 1; };

    // The record in memory is never replaced by an older one from the store:
    // the current slot is only shown again, and another slot is not chosen
    // while what was played here has not reached the store.
    if (index != program.slot()) {
        if (!program.lastSaveFailed && !storeHoldsThePlay())
            saveSlot();
        if (program.lastSaveFailed) {
            keepCurrentSlotSelected();
            platform.messages.show(this, slotChangeRefusedText(), QStringLiteral("Rozoz_Dak"),
                                   MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok);
            platform.pacer.checkpoint();
            return;
        }
        program.currentSlot = QString::number(index);
        r = slotDefaults();
        ReadPlayerSlot(platform.settings, r, index, failed);
    }
    player1->setFocus();
    platform.pacer.doEvents();
    showMainTitleAndCredit();
    if (index >= 1 && index <= kPlayerSlots)
        machine[index]->setCaption(slotCaption(r.currentPlayer));
    Btndeletedetails->setCaption(deleteCaption(r.currentPlayer));
    lblcurrentplayer->setCaption(nameLabel(r.currentPlayer, r.gamesPlayed, TextWriter::SlotSelection));
    for (int n = showStatistics(TextWriter::SlotSelection); n > 0; --n)
        failed();
    selectSettingsFromRecord();
}

QString frmdakoptions::slotChangeRefusedText()
{
    return QStringLiteral("Another player cannot be chosen now: this player's game could not be "
                          "saved, and it would be lost.\r\r"
                          "When the game can be saved again, close this window (closing saves "
                          "the game) and open it again to choose another player.");
}

void frmdakoptions::player1_KeyPress(std::int16_t& keyAscii)
{
    PlayerRecord& r = program.player;
    if (keyAscii != 13) {
        Btndeletedetails->setCaption(deleteCaption(r.currentPlayer));
        return;
    }
    keyAscii = 0;
    const QString typed = player1->text();
    const NameCheck check = checkName(typed);
    if (check != NameCheck::Accepted) {
        platform.messages.show(this,
                               check == NameCheck::Empty ? QStringLiteral("Nothing Entered")
                                                         : QStringLiteral("Name Too Long"),
                               QString(), MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok);
        // The program may have ended while the box was up.
        platform.pacer.checkpoint();
        player1->clear();
        lblcurrentplayer->setCaption(nameLabel(r.currentPlayer, r.gamesPlayed, TextWriter::NameEntry));
        return;
    }
    r.currentPlayer = typed;
    player1->clear();
    lblcurrentplayer->setCaption(nameLabel(r.currentPlayer, r.gamesPlayed, TextWriter::NameEntry));
    showMainTitleAndCredit();
    if (const int slot = program.slot(); slot >= 1 && slot <= kPlayerSlots)
        machine[slot]->setCaption(slotCaption(r.currentPlayer));
    saveSlot();
    Btndeletedetails->setCaption(deleteCaption(r.currentPlayer));
}

bool frmdakoptions::storeHoldsThePlay()
{
    PlayerRecord stored = slotDefaults();
    ReadPlayerSlot(platform.settings, stored, program.slot());
    return samePlay(stored, program.player);
}

void frmdakoptions::keepCurrentSlotSelected()
{
    if (const int slot = program.slot(); slot >= 1 && slot <= kPlayerSlots)
        machine[slot]->setChecked(true);
}

void frmdakoptions::Btndeletedetails_Click()
{
    // Likewise no delete under a play in progress: its booking would go on
    // into the emptied record.
    if (mainWindow.moneyInPlay())
        return;
    const auto answer = platform.messages.show(
        this, QStringLiteral("Are you sure you want to Delete Current Player's Details ?"),
        QStringLiteral("Rozoz_Dak"), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::YesNo,
        MessageBoxes::Answer::No);
    platform.pacer.checkpoint();
    if (answer == MessageBoxes::Answer::Yes) {
        PlayerRecord& r = program.player;
        if (r.machinePay == 0)
            r.machinePay = 3;
        r.amountInvested = 0;
        r.totalWagered = 0;
        r.totalWon = 0;
        r.bankCredit = 0;
        r.gamesPlayed = 0;
        saveSlot();
        lblcurrentplayer->setCaption(nameLabel(r.currentPlayer, r.gamesPlayed, TextWriter::Delete));
        showStatistics(TextWriter::Delete);
        mainWindow.clearCreditMeters();
    }
    unload();
}

int frmdakoptions::showStatistics(TextWriter who)
{
    const StatTexts texts = statisticsLines(program.player, who);
    const auto labels = statLabels();
    int failures = 0;
    for (size_t line = 0; line < labels.size(); ++line) {
        if (texts[line])
            labels[line]->setCaption(*texts[line]);
        else
            ++failures;
    }
    return failures;
}
