// What the main window shows of the player and the play: the title, the
// credit meters and the win meter; and the buttons and displays that handlers
// lock, hide or stop together.
#include <algorithm>

#include "machine/dak.h"
#include "machine/moneytext.h"
#include "platform/timerenable.h"

void dak::setTitleFor(const QString& playerName)
{
    setWindowTitle(QStringLiteral("Current Player       ") + playerName);
}

// The bank meter shows the raw coin count, and the label above it shows the same credit as dollar
// text.
void dak::showCredit()
{
    PANELBANK->setCaption(QString::number(program.player.bankCredit));
    Lblcredit->setCaption(dollars(program.player.bankCredit));
}

void dak::clearCreditMeters()
{
    Lblcredit->setCaption(QString());
    PANELBANK->setCaption(QString());
}

// Same pairing as the credit: LABWIN shows coins and lblwin shows dollar text.
void dak::showWin(std::int64_t coins)
{
    LABWIN->setCaption(QString::number(coins));
    lblwin->setCaption(dollars(coins));
}

// A single space blanks the dollar label while words such as play_Click's "Good Luck" fill the win
// meter.
void dak::showWinWords(const QString& words)
{
    LABWIN->setCaption(words);
    lblwin->setCaption(QStringLiteral(" "));
}

// play and payline are one-based, so element 0 of each is skipped. Bet buttons fill the first
// kBetButtons slots and line buttons follow them.
std::array<SSCommand*, kBetButtons + kLineButtons> dak::betAndLineButtons() const
{
    std::array<SSCommand*, kBetButtons + kLineButtons> out{};
    std::copy(play.begin() + 1, play.end(), out.begin());
    std::copy(payline.begin() + 1, payline.end(), out.begin() + kBetButtons);
    return out;
}

// play_Click calls this before the spin and calls freePlay once the spin has returned.
void dak::lockPlay()
{
    COINSIN->setEnabled(false);
    for (SSCommand* b : betAndLineButtons())
        b->setEnabled(false);
}

void dak::freePlay()
{
    for (SSCommand* b : betAndLineButtons())
        b->setEnabled(true);
    COINSIN->setEnabled(true);
}

// takewin_Click undoes this through bringPlayBack, which also enables the double button.
void dak::hidePlayForFreeSpins()
{
    for (SSCommand* b : betAndLineButtons())
        b->setVisible(false);
    btnfastmoney->setVisible(false);
    COINSIN->setVisible(false);
    doublebutton->setVisible(false);
}

void dak::bringPlayBack()
{
    for (SSCommand* b : betAndLineButtons()) {
        b->setEnabled(true);
        b->setVisible(true);
    }
    btnfastmoney->setVisible(true);
    COINSIN->setVisible(true);
    doublebutton->setVisible(true);
    doublebutton->setEnabled(true);
}

// Timer1 belongs to the win-line display, and Timer2 and Timer4 to the symbol animations, as
// buildTimers takes them.
void dak::stopWinShow()
{
    setTimerEnabled(Timer1, false);
    setTimerEnabled(Timer2, false);
    setTimerEnabled(Timer4, false);
}

void dak::stopWinCounter()
{
    setTimerEnabled(Timerwincounter, false);
}

void dak::hideCellOverlays()
{
    // Cells are numbered from 1 to kCells, matching the cellNumber indices used in buildScreen.
    for (int cell = 1; cell <= kCells; ++cell)
        flasher[cell]->setVisible(false);
}
