// Bets, lines, the space bar and the credit buttons.
#include "gamble/gamble.h"
#include "machine/dak.h"
#include "machine/money.h"
#include "machine/moneytext.h"
#include "machine/settlement.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"

void dak::play_Click(int index)
{
    // The stake is out of the credit while the gamble is open: a spin would
    // clear it.
    if (gamble->isOpen())
        return;
    if (!state.freeSpinMode()) {
        playClick();
        state.pendingGambleWin = 0;
        state.atRisk = 0;
        state.freeSpinTotal = 0;
        state.winCounterValue = 0;
        if (index >= 1 && index <= kBetButtons)
            state.betPerLine = kBetOfButton[index];
        if (std::int32_t{totalBet(state)} > program.player.bankCredit) {
            playClip(107);
            pannomoney->setVisible(true);
            COINSIN->setEnabled(true);
            return;
        }
        // Refused like a bet without the credit for it, before anything
        // stops: its win could be lost, or the record could not add up.
        if (!roomForPress(state, program.player)) {
            platform.messages.show(this, creditFullText(), QStringLiteral("Rozoz_Dak"),
                                   MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok);
            platform.pacer.checkpoint();
            return;
        }
    }

    ++spinDepth_;
    const struct SpinEnds {
        int& depth;
        ~SpinEnds() { --depth; }
    } spinEnds{spinDepth_};

    lockPlay();
    stopWinShow();

    if (!state.freeSpinMode()) {
        doublebutton->setVisible(true);
        showWinWords(QStringLiteral("Good Luck"));
        lbllast->setCaption(dollars(totalBet(state)));
        stopWinCounter();
    }

    std::fill(state.scatterCell.begin() + 1, state.scatterCell.end(), std::int16_t{0});
    std::fill(state.winLength.begin() + 1, state.winLength.end(), std::int16_t{0});
    state.scatterFrame = 1;

    SpinReel1();

    state.keyLock = 0;
    platform.pacer.doEvents();
    freePlay();
    if (!state.freeSpinMode())
        tellUnpaidWin();
}

void dak::payline_Click(int index)
{
    playClick();
    if (index >= 1 && index <= kLineButtons)
        state.linesPlayed = kLinesOfButton[index];
    // The three passes count in the blink phase, which they leave at 16, so
    // the win-line display's next tick is an off tick.
    for (state.flashPhase = 1; state.flashPhase <= kLines; ++state.flashPhase)
        l[state.flashPhase]->setPixmap(linepics.picture(state.flashPhase));
    for (state.flashPhase = static_cast<std::int16_t>(state.linesPlayed + 1);
         state.flashPhase <= kLines; ++state.flashPhase)
        l[state.flashPhase]->setPixmap(linepics.picture(state.flashPhase + kLines));
    for (state.flashPhase = 1; state.flashPhase <= kCells; ++state.flashPhase)
        flasher[state.flashPhase]->setVisible(false);
}

void dak::Form_KeyPress(std::int16_t& keyAscii)
{
    addOrSkip(state.keyLock, 1);  // saturates: keys stay ignored until a reset
    if (state.keyLock > 1)
        return;
    if (keyAscii == 32) {
        const int button = betButtonOf(state.betPerLine);
        if (button != 0) {
            play[button]->setValue(true);
            state.keyLock = 0;
        }
        return;
    }
    keyAscii = 32;
    state.keyLock = 0;
}

bool dak::roomForCoins(std::int32_t coins) const
{
    if (!gamble->roomFor(coins))
        return false;
    // A spin under way may still pay up to its largest win.
    std::int32_t credit = program.player.bankCredit;
    return !spinning() || (checkedAdd(credit, coins) && checkedAdd(credit, largestWinOfPress(state)));
}

void dak::tellUnpaidWin()
{
    if (state.unpaidWin <= 0)
        return;
    const std::int64_t coins = state.unpaidWin;
    state.unpaidWin = 0;
    platform.messages.show(this, unpaidWinText(coins), QStringLiteral("Rozoz_Dak"),
                           MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok);
    platform.pacer.checkpoint();
}

QString dak::creditFullText()
{
    return QStringLiteral("The credit is full.\r\r"
                          "This bet is not played: what it could win, or the bet itself, would not "
                          "fit in the credit or in the player's statistics.\r\r"
                          "A smaller bet or fewer lines may still be played.");
}

QString dak::unpaidWinText(std::int64_t coins)
{
    return QStringLiteral("The credit is full.\r\r"
                          "A win of %1 coins could not be paid into it, and it is not counted "
                          "in the player's statistics.")
        .arg(coins);
}

void dak::COINSIN_Click()
{
    pannomoney->setVisible(false);
    if (roomForCoins(15))
        putCoinsIn(program.player, 15);
    showCredit();
    keyPreview = true;
    update();
}

void dak::btnfastmoney_Click()
{
    if (state.freeSpinMode())
        return;
    playClick();
    // Coins the credit could not hold beside an open gamble's stake are
    // refused whole: neither the credit nor the money put in takes them.
    if (roomForCoins(5000))
        putCoinsIn(program.player, 5000);
    pannomoney->setVisible(false);
    showCredit();
    gamble->creditChanged();
    keyPreview = true;
}
