// The setting options: payout, reel speed, win counter and screen size.
#include "machine/dak.h"
#include "platform/desktopwindows.h"
#include "platform/displaysettings.h"
#include "sidewin/frmdakoptions.h"

// Click handlers for the option buttons write the chosen payout, reel speed or win counter state
// into the current player's record, looking each value up by button index in kPayOfButton or
// kSpeedOfButton and ignoring indexes outside those tables. selectSettingsFromRecord works the
// other way round: it checks the buttons that match the stored values, so a stored value missing
// from a table leaves no button of that group checked. The screen-size handlers change the display
// resolution, move the main window to the top-left corner and close this window.
void frmdakoptions::Amtpayout_Click(int index)
{
    if (index >= 0 && index <= 2)
        program.player.machinePay = kPayOfButton[static_cast<size_t>(index)];
}

void frmdakoptions::setspeed_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    // Index 2, for example, stores speed 4 from the table, while the label shows the button's
    // place, 3.
    program.player.reelSpeed = kSpeedOfButton[static_cast<size_t>(index)];
    speedlab->setCaption(speedLabel(index));
}

void frmdakoptions::wincounter_Click(int index)
{
    // Only the selected button carries a caption: the state in force.
    if (index == 1) {
        program.player.winRoll = 1;
        wincounter[1]->setCaption(QStringLiteral("Wincounter ON"));
        wincounter[2]->setCaption(QString());
    } else if (index == 2) {
        program.player.winRoll = 0;
        wincounter[2]->setCaption(QStringLiteral("Wincounter OFF"));
        wincounter[1]->setCaption(QString());
    }
}

void frmdakoptions::SSOption1_Click()
{
    changeScreenSize(800, 600);
}

void frmdakoptions::SSOption2_Click()
{
    changeScreenSize(640, 480);
}

void frmdakoptions::changeScreenSize(int width, int height)
{
    platform.display.changeRes(width, height);
    placeFrame(mainWindow, QPoint(0, 0));
    unload();
}

void frmdakoptions::selectSettingsFromRecord()
{
    const PlayerRecord& r = program.player;
    // Any winRoll other than 1 selects the OFF button.
    if (winCounterButtonFor(r.winRoll) == 1) {
        wincounter[1]->setCaption(QStringLiteral("Wincounter ON "));
        wincounter[1]->setValue(true);
    } else {
        wincounter[2]->setCaption(QStringLiteral("Wincounter OFF"));
        wincounter[2]->setValue(true);
    }
    if (const auto speed = speedButtonFor(r.reelSpeed))
        setspeed[static_cast<size_t>(*speed)]->setValue(true);
    if (const auto pay = payoutButtonFor(r.machinePay))
        Amtpayout[static_cast<size_t>(*pay)]->setValue(true);
}
