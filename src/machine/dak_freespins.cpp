// The automatic free spin and the free-spin take-win.
#include "machine/dak.h"
#include "machine/settlement.h"
#include "platform/pacer.h"

// Runs on each Timerrespin tick, every 2000 ms as set in buildTimers. It lets pending events run,
// then presses the bet button for the current bet per line, so the next free spin starts by
// itself. Key preview is switched off meanwhile; takewin_Click turns it back on.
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
    // Read before collectFreeSpins settles the round, so the meter shows the total the free spins
    // won.
    const std::int32_t total = state.freeSpinTotal;
    collectFreeSpins(state, program.player);
    showWin(total);
    showCredit();
    spinsleft->setVisible(false);
    bringPlayBack();
    takewin->setVisible(false);
    keyPreview = true;
    // No button is focused when betButtonOf finds none for the bet, which it reports as 0.
    const int button = betButtonOf(state.betPerLine);
    if (button != 0)
        play[button]->setFocus();
    tellUnpaidWin();
}
