// The main window's life: start-up, the ways out, the menu commands and the
// key preview.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "machine/dak.h"
#include "machine/settlement.h"
#include "gamble/gamble.h"
#include "platform/desktopwindows.h"
#include "platform/displaysettings.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/screeninfo.h"
#include "platform/settingsstore.h"
#include "platform/sounddevice.h"
#include "sidewin/frmdakoptions.h"
#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"

bool dak::IsScreenFontSmall()
{
    program.screenDpi = platform.screen.logicalDpiX();
    return program.screenDpi == 96;
}

void dak::Form_Load()
{
    IsScreenFontSmall();
    if (program.screenDpi != 96) {
        const QStringList lines = {
            QStringLiteral("You are still using Large Fonts!!,This Game Will Not Run Correctly."),
            QStringLiteral("There is no facility in this software to change them."),
            QStringLiteral("To Change Manually :-"),
            QStringLiteral("Right Click On DeskTop"),
            QStringLiteral("Select Properties"),
            QStringLiteral("Select Settings"),
            QStringLiteral("Click Advanced Button"),
            QStringLiteral("Select SMALL Fonts (or 96 DPI)"),
            QStringLiteral("A Re-Boot Is Then Required"),
            QString(),
            QStringLiteral("To Change Back After Do The Reverse :-"),
        };
        QString text;
        for (const QString& line : lines)
            text += line + QLatin1Char('\r');
        platform.messages.show(nullptr, text,
                               QString(15, QLatin1Char(' ')) + QStringLiteral("LARGE FONTS BEING USED !!!"),
                               MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok);
        ended_ = true;
        return;
    }

    loaded_ = true;
    placeFrame(*this, QPoint(0, 0));
    show();
    soundClips.load(program.clickSound);
    program.currentSlot = QStringLiteral("1");
    ReadPlayerSlot(platform.settings, program.player, 1);
    if (program.player.reelSpeed < 1)
        program.player.reelSpeed = 1;
    setTitleFor(program.player.currentPlayer);
    showCredit();
    // Over the machine as it will play: a store that could not be read, or
    // only in part (copied aside now, before any save), or not saved to.
    // A way out taken from outside while such a box was up has ended the game.
    for (auto tell : {&TellUnreadableStore, &TellDamagedStore, &TellUnsavableStore}) {
        tell(program, platform, this);
        if (ended_)
            return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (program.player.machinePay == 0)
        program.player.machinePay = 3;
    state.linesPlayed = 20;
    playClip(110);
    play[1]->setFocus();
}

bool dak::savePlayer(SaveNotice notice)
{
    return SaveCurrentPlayer(program, platform, this, notice);
}

void dak::closeEvent(QCloseEvent* e)
{
    if (!ended_)
        Form_QueryUnload();
    e->accept();
}

void dak::bookOpenMoney()
{
    if (spinAwaitingBooking_) {
        if (!awardDecided_)
            awardFreeSpins(state);
        bookSpinEnd(state, program.player);
        spinAwaitingBooking_ = false;
    }
    // The free spins not yet played are given up; what they won so far is
    // paid, and the round's bet is taken as its last spin would take it.
    if (state.freeSpinMode()) {
        bookUnfinishedFeature(state, program.player);
        collectFreeSpins(state, program.player);
    }
    gamble->settleAtExit();
}

void dak::Form_QueryUnload()
{
    if (ended_)
        return;
    platform.sound.stop();
    bookOpenMoney();
    savePlayer(exitNotice_);
    // A way out taken from outside while the failed save's box was up has
    // run the whole exit already.
    if (ended_)
        return;
    platform.display.restoreRes(0, 0);
    // End at once: no step of a handler this close interrupted runs after it.
    ended_ = true;
    platform.pacer.endProgram();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible())
            top->close();
    hide();
    if (quitApplication)
        quitApplication();
}

bool dak::moneyInPlay() const
{
    return spinning() || gamble->isOpen() || state.freeSpinMode();
}

void dak::closeFromOutside()
{
    if (ended_)
        return;
    if (!loaded_) {
        // Still at the start-up check: end without saving, as its box would.
        if (quitApplication)
            quitApplication();
        return;
    }
    exitNotice_ = SaveNotice::Quiet;
    close();
    // close() leaves a window that is not shown alone.
    Form_QueryUnload();
}

void dak::saveAtForcedEnd()
{
    if (ended_ || !loaded_)
        return;
    ended_ = true;
    bookOpenMoney();
    savePlayer(SaveNotice::Quiet);
}

void dak::mnuexit_Click()
{
    playClick();
    bookOpenMoney();
    savePlayer(SaveNotice::Exiting);
    if (ended_)
        return;
    platform.display.restoreRes(0, 0);
    close();
}

aboutdak* dak::aboutBox() const
{
    return aboutBox_ && !aboutBox_->unloaded() ? aboutBox_.data() : nullptr;
}

dakpays* dak::payTable() const
{
    return payTable_ && !payTable_->unloaded() ? payTable_.data() : nullptr;
}

namespace {

// Shows a side window, in front again when it was already shown.
void showAgain(QWidget& window)
{
    const bool shown = window.isVisible();
    window.show();
    if (shown)
        window.raise();
    window.activateWindow();
}

} // namespace

void dak::mnuabout_Click()
{
    if (state.freeSpinMode())
        return;
    setAvailable(true);
    if (!aboutBox())
        aboutBox_ = new aboutdak(*this);
    showAgain(*aboutBox_);
    aboutBox_->setHeightTwips(1815);
    aboutBox_->centreform(*aboutBox_);
}

void dak::mnuptble_Click()
{
    if (state.freeSpinMode())
        return;
    playClick();
    pannomoney->setVisible(false);
    setAvailable(false);
    if (!payTable())
        payTable_ = new dakpays(*this);
    showAgain(*payTable_);
    payTable_->CenterForm(*payTable_);
}

void dak::mnuplayer_Click()
{
    // Refused during a spin too: a slot selected while the spin lets events
    // run would have the rest of that spin booked into the new slot.
    if (state.freeSpinMode() || pandouble->isVisible() || spinning())
        return;
    playClick();
    doublebutton->setEnabled(false);
    setAvailable(false);
    // One window at a time; a closed one deletes itself once its handlers
    // have returned, so each opening loads a fresh one.
    if (!optionsWindow()) {
        options_ = new frmdakoptions(program, platform, *this);
        options_->Form_Load();
    }
    if (options_)
        placeFrame(*options_, QPoint(0, 0));
}

frmdakoptions* dak::optionsWindow() const
{
    return options_ && !options_->unloaded() ? options_.data() : nullptr;
}

void dak::setAvailable(bool available)
{
    // The options window works on the current player's record: beside it the
    // machine takes no input, whichever other window gives it back.
    setEnabled(available && !optionsWindow());
}

void dak::playClip(int clip)
{
    playSound(platform.sound, soundClips.clip(clip));
}

void dak::loopClip(int clip)
{
    loopSound(platform.sound, soundClips.clip(clip));
}

void dak::playClick()
{
    playSound(platform.sound, program.clickSound);
}

bool dak::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !keyPreview || ended_)
        return false;
    // Once per key: at the control that has the focus (or the window itself),
    // not again as the key propagates to the parents.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this || !isEnabled())
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? target != focus : target != this)
        return false;
    const int code = keyAscii(static_cast<QKeyEvent*>(e));
    if (code == 0)
        return false;
    auto c = static_cast<std::int16_t>(code);
    const std::int16_t before = c;
    bool pressedBet = false;
    runHandler([&] {
        const std::int16_t lockBefore = state.keyLock;
        Form_KeyPress(c);
        pressedBet = before == 32 && lockBefore == 0 && betButtonOf(state.betPerLine) != 0;
    });
    // A key the handler took or turned into a space never reaches the
    // focused control; none of our controls acts on a space anyway.
    return pressedBet || c != before;
}
