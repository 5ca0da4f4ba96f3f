// One spin: the outcome reset, the five reel draws and the settlement with
// its reel animation.
#include "machine/dak.h"
#include "machine/outcome.h"
#include "machine/paytable.h"
#include "machine/reelanimation.h"
#include "machine/reelwindow.h"
#include "machine/settlement.h"
#include "platform/pacer.h"
#include "platform/timerenable.h"
#include "platform/randomsource.h"

// Resets the window before any reel is drawn: disables the double button, hides pannomoney, stops
// the win show, clears the last draw's records and disables Timerrespin so it cannot start another
// spin while this one runs.
void dak::SpinReel1()
{
    doublebutton->setEnabled(false);
    pannomoney->setVisible(false);
    stopWinShow();
    clearOutcome(state);
    setTimerEnabled(Timerrespin, false);
    // Counts in the blink phase, which it leaves at 21: the win-line
    // display's next tick folds that to an off tick.
    for (state.flashPhase = 1; state.flashPhase <= kLines; ++state.flashPhase)
        l[state.flashPhase]->setVisible(true);
    for (int k = 1; k <= kLineSegments; ++k)
        Lineflash[k].setVisible(false);
    platform.pacer.doEvents();
    // Each cell's flasher is hidden and reset to picture 17 of ImageList1.
    for (int cell = 1; cell <= kCells; ++cell) {
        flasher[cell]->setVisible(false);
        flasher[cell]->setPicture(ImageList1.picture(17));
    }
    platform.pacer.doEvents();
    platform.pacer.doEvents();

    // The chain SpinReel1 to SpinReel5 draws reels 1..5 in order, one uniform number each, and the
    // last link settles the spin.
    drawReel(1);
    SpinReel2();
}

void dak::SpinReel2()
{
    drawReel(2);
    SpinReel3();
}

void dak::SpinReel3()
{
    drawReel(3);
    SpinReel4();
}

void dak::SpinReel4()
{
    drawReel(4);
    SpinReel5();
}

void dak::SpinReel5()
{
    drawReel(5);
    SettleSpin();
}

// The global qualifier is needed because this member hides the free drawReel; each call takes
// exactly one number from platform.random.
void dak::drawReel(int reel)
{
    ::drawReel(state, reel, platform.random.uniform());
}

void dak::SettleSpin()
{
    PlayerRecord& p = program.player;
    // LABLAST is set from totalBet before the check, so a thrown-away spin still shows its bet.
    const bool kept = settleOutcome(state, p, platform.random);
    LABLAST->setCaption(QString::number(totalBet(state)));
    if (!kept) {
        // Thrown away by the payout rule before anything showed it: the
        // whole spin is drawn again, from its first step, inside this one.
        SpinReel1();
        return;
    }

    // spinAwaitingBooking_ stays true until bookSpinEnd has run; awardDecided_ stays false until
    // awardFreeSpins has decided.
    spinAwaitingBooking_ = true;
    awardDecided_ = false;
    if (!state.freeSpinMode())
        showCredit();
    platform.pacer.doEvents();

    animateReels();

    // Timer4 starts when any line holds a wild and Timer1 when any line has a run of 2 or more;
    // Timer2 starts when more than one scatter shows.
    for (int line = 1; line <= kLines; ++line) {
        if (state.wildOnLine[line] > 0)
            setTimerEnabled(Timer4, true);
        if (state.winLength[line] >= 2)
            setTimerEnabled(Timer1, true);
    }
    if (state.scatterCount > 1)
        setTimerEnabled(Timer2, true);

    const bool triggered = awardFreeSpins(state);
    awardDecided_ = true;
    // On a trigger keyPreview is turned off and clip 102 plays, then a 2000 ms pause, before clip
    // 104 loops.
    if (triggered) {
        keyPreview = false;
        hidePlayForFreeSpins();
        platform.pacer.doEvents();
        playClip(102);
        platform.pacer.pause(2000);
        loopClip(104);
    }

    if (!state.freeSpinMode()) {
        const int clip = winSoundClip(state.lastWin);
        // Clip 0 means no win sound, and the win counter step is reset to 0.
        if (clip != 0)
            playClip(clip);
        else
            state.winCounterStep = 0;
        platform.pacer.doEvents();
    }

    const SpinEnd end = bookSpinEnd(state, p);
    spinAwaitingBooking_ = false;
    // Normal is the only end outside free spins; the others come from a free spin.
    if (end == SpinEnd::Normal) {
        // The credit labels wait for the win counter's end.
        if (state.lastWin >= 1)
            setTimerEnabled(Timerwincounter, true);
        else
            showWinWords(QStringLiteral("No Win"));
        if (state.lastWin > 0 && !state.freeSpinMode())
            doublebutton->setEnabled(true);
        return;
    }
    // Remaining spins are awarded minus played, e.g. 16 awarded and 3 played shows 13.
    spinsleft->setVisible(true);
    spinsleft->setCaption(QStringLiteral("     Freespins Remaining  ")
                          + QString::number(state.freeSpinsAwarded - state.freeSpinsPlayed));
    showWin(state.freeSpinTotal);
    if (end == SpinEnd::FreeSpinMore) {
        // Its count ends in the automatic next spin.
        setTimerEnabled(Timerwincounter, true);
        return;
    }
    // Reached only when the free spins are completed: takewin is offered.
    playClip(110);
    spinsleft->setCaption(QStringLiteral("Freespins Completed          "));
    takewin->setEnabled(true);
    takewin->setVisible(true);
}

// Builds the plan from the stops, the player's reel speed and the scatter cells, then plays its
// steps strictly in order; each Pause blocks in the pacer.
void dak::animateReels()
{
    ReelAnimationInput in;
    in.reelOffset = state.reelOffset;
    in.reelSpeed = program.player.reelSpeed;
    in.scatterCell = state.scatterCell;
    in.scatterCount = state.scatterCount;
    in.freeSpinMode = state.freeSpinMode();
    for (const AnimStep& step : reelAnimationPlan(in)) {
        switch (step.kind) {
        case AnimStep::Kind::Move:
            Picture[step.reel]->moveStrip(step.value);
            break;
        case AnimStep::Kind::Sound:
            playClip(step.value);
            break;
        case AnimStep::Kind::Pause:
            platform.pacer.pause(step.value);
            break;
        }
    }
}
