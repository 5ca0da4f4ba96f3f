// The win counter: the WIN meter counts a win up, then the credit meters
// show it; in free spins the count of each spin starts the next one.
#include "machine/dak.h"
#include "machine/money.h"
#include "machine/wincounter.h"
#include "platform/pacer.h"
#include "platform/timerenable.h"

void dak::Timerwincounter_Timer()
{
    if (program.player.winRoll == 0)
        state.winCounterValue = state.lastWin;
    addOrSkip(state.winCounterValue, state.winCounterStep);
    const bool freeSpins = state.freeSpinMode();
    if (freeSpins)
        Timerwincounter->setInterval(20);
    state.winCounterStep = freeSpins ? freeSpinCountStep(state.winCounterValue)
                                     : normalCountStep(state.winCounterValue);

    if (!freeSpins) {
        if (state.winCounterValue >= state.lastWin) {
            showWin(state.lastWin);
            showCredit();
            Timerwincounter->stop();
            state.winCounterValue = 0;
        } else {
            showWin(state.winCounterValue);
        }
        return;
    }

    if (state.winCounterValue >= state.lastWin) {
        showWin(state.freeSpinTotal);
        Timerwincounter->stop();
        state.winCounterValue = 0;
        state.winCounterStep = 0;
        platform.pacer.doEvents();
        setTimerEnabled(Timerrespin, true);
    } else {
        const std::int64_t shown =
            std::int64_t{state.freeSpinTotal} - state.lastWin + state.winCounterValue;
        showWin(shown);
    }
}
