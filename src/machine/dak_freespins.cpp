// The win counter, the automatic free spin and the free-spin take-win.
#include "machine/dak.h"
#include "machine/money.h"
#include "machine/moneytext.h"
#include "machine/settlement.h"
#include "machine/wincounter.h"
#include "platform/pacer.h"
#include "platform/timerenable.h"

void dak::Timerwincounter_Timer()
{
    if (program.player.winRoll == 0)
        state.winCounterValue = state.lastWin;
    checkedAdd(state.winCounterValue, state.winCounterStep);
    const bool freeSpins = state.freeSpinMode();
    if (freeSpins)
        Timerwincounter->setInterval(20);
    state.winCounterStep = freeSpins ? freeSpinCountStep(state.winCounterValue)
                                     : normalCountStep(state.winCounterValue);

    if (!freeSpins) {
        if (state.winCounterValue >= state.lastWin) {
            LABWIN->setCaption(QString::number(state.lastWin));
            lblwin->setCaption(dollars(state.lastWin));
            showCredit();
            Timerwincounter->stop();
            state.winCounterValue = 0;
        } else {
            LABWIN->setCaption(QString::number(state.winCounterValue));
            lblwin->setCaption(dollars(state.winCounterValue));
        }
        return;
    }

    if (state.winCounterValue >= state.lastWin) {
        LABWIN->setCaption(QString::number(state.freeSpinTotal));
        lblwin->setCaption(dollars(state.freeSpinTotal));
        Timerwincounter->stop();
        state.winCounterValue = 0;
        state.winCounterStep = 0;
        platform.pacer.doEvents();
        setTimerEnabled(Timerrespin, true);
    } else {
        const std::int64_t shown =
            std::int64_t{state.freeSpinTotal} - state.lastWin + state.winCounterValue;
        LABWIN->setCaption(QString::number(shown));
        lblwin->setCaption(dollars(shown));
    }
}

void dak::Timerrespin_Timer()
{
    platform.pacer.doEvents();
    const int button = betButtonOf(state.betPerLine);
    if (button != 0)
        play[static_cast<size_t>(button)]->setValue(true);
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
        play[static_cast<size_t>(i)]->setEnabled(true);
        play[static_cast<size_t>(i)]->setVisible(true);
    }
    for (int i = 1; i <= 5; ++i) {
        payline[static_cast<size_t>(i)]->setEnabled(true);
        payline[static_cast<size_t>(i)]->setVisible(true);
    }
    btnfastmoney->setVisible(true);
    COINSIN->setVisible(true);
    doublebutton->setVisible(true);
    doublebutton->setEnabled(true);
    takewin->setVisible(false);
    keyPreview = true;
    const int button = betButtonOf(state.betPerLine);
    if (button != 0)
        play[static_cast<size_t>(button)]->setFocus();
}
