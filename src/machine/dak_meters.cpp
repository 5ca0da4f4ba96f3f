// What the main window shows of the player and the play: the title, the
// credit meters and the win meter; and the buttons and displays that handlers
// lock, hide or stop together.
#include "gamble/gamble.h"
#include "machine/dak.h"
#include "machine/moneytext.h"
#include "platform/timerenable.h"

void dak::setTitleFor(const QString& playerName)
{
    setWindowTitle(QStringLiteral("Current Player       ") + playerName);
}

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

void dak::showWin(std::int64_t coins)
{
    LABWIN->setCaption(QString::number(coins));
    lblwin->setCaption(dollars(coins));
}

void dak::showWinWords(const QString& words)
{
    LABWIN->setCaption(words);
    lblwin->setCaption(QStringLiteral(" "));
}

void dak::lockPlay()
{
    COINSIN->setEnabled(false);
    for (int i = 1; i <= kBetButtons; ++i)
        play[i]->setEnabled(false);
    for (int i = 1; i <= kLineButtons; ++i)
        payline[i]->setEnabled(false);
}

void dak::freePlay()
{
    for (int i = 1; i <= kBetButtons; ++i)
        play[i]->setEnabled(true);
    for (int i = 1; i <= kLineButtons; ++i)
        payline[i]->setEnabled(true);
    COINSIN->setEnabled(true);
}

void dak::hidePlayForFreeSpins()
{
    for (int i = 1; i <= kBetButtons; ++i)
        play[i]->setVisible(false);
    for (int i = 1; i <= kLineButtons; ++i)
        payline[i]->setVisible(false);
    btnfastmoney->setVisible(false);
    COINSIN->setVisible(false);
    doublebutton->setVisible(false);
}

void dak::bringPlayBack()
{
    for (int i = 1; i <= kBetButtons; ++i) {
        play[i]->setEnabled(true);
        play[i]->setVisible(true);
    }
    for (int i = 1; i <= kLineButtons; ++i) {
        payline[i]->setEnabled(true);
        payline[i]->setVisible(true);
    }
    btnfastmoney->setVisible(true);
    COINSIN->setVisible(true);
    doublebutton->setVisible(true);
    doublebutton->setEnabled(true);
}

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
    for (int cell = 1; cell <= kCells; ++cell)
        flasher[cell]->setVisible(false);
}
