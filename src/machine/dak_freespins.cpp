// The automatic free spin and the free-spin take-win.
#include "machine/dak.h"
#include "machine/moneytext.h"
#include "machine/settlement.h"
#include "platform/pacer.h"

void dak::Timerrespin_Timer()
{
    platform.pacer.doEvents();
    const int button = betButtonOf(state.betPerLine);
    if (button != 0)
        play[button]->setValue(true);
    keyPreview = false;
}

void dak::takewin_Click()
{
    playClick();
    const std::int32_t total = state.freeSpinTotal;
    collectFreeSpins(state, program.player);
    LABWIN->setCaption(QString::number(total));
    lblwin->setCaption(dollars(total));
    showCredit();
    spinsleft->setVisible(false);
    for (int i = 1; i <= 6; ++i) {
        play[i]->setEnabled(true);
        play[i]->setVisible(true);
    }
    for (int i = 1; i <= 5; ++i) {
        payline[i]->setEnabled(true);
        payline[i]->setVisible(true);
    }
    btnfastmoney->setVisible(true);
    COINSIN->setVisible(true);
    doublebutton->setVisible(true);
    doublebutton->setEnabled(true);
    takewin->setVisible(false);
    keyPreview = true;
    const int button = betButtonOf(state.betPerLine);
    if (button != 0)
        play[button]->setFocus();
}
