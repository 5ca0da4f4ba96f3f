// The options window's life: its opening, the O.K. button and the close
// that every way out runs.
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "machine/dak.h"
#include "machine/savenotice.h"
#include "platform/desktopwindows.h"
#include "platform/pacer.h"
#include "platform/settingsstore.h"
#include "sidewin/frmdakoptions.h"

void frmdakoptions::Form_Load()
{
    // Kept in front of the machine, which takes no input while this is open.
    setOwner(*this, mainWindow);
    show();
    activateWindow();

    mainWindow.playClick();
    // The record in memory reaches the store first; selecting its slot below
    // shows it again as it is, without reading it back.
    saveSlot();
    Btndeletedetails->setCaption(deleteCaption(program.player.currentPlayer));
    for (int n = 1; n <= kPlayerSlots; ++n) {
        const QString name = platform.settings.getSetting(kStoreApp, playerSection(n),
                                                          QStringLiteral("currentplayer"));
        machine[n]->setCaption(slotCaption(name));
    }
    if (const int slot = program.slot(); slot >= 1 && slot <= kPlayerSlots)
        machine[slot]->setValue(true);
    selectSettingsFromRecord();
    lblcurrentplayer->setCaption(
        nameLabel(program.player.currentPlayer, program.player.gamesPlayed, TextWriter::Opening));
    showStatistics(TextWriter::Opening);
}

void frmdakoptions::btnokplayer_Click()
{
    mainWindow.playClick();
    saveSlot();
    player1->clear();
    mainWindow.setAvailable(true);
    mainWindow.show();
    mainWindow.hideCellOverlays();
    if (program.player.reelSpeed == 0)
        program.player.reelSpeed = 1;
    unload();
}

void frmdakoptions::Form_QueryUnload()
{
    mainWindow.playClick();
    mainWindow.setAvailable(true);
    mainWindow.hideCellOverlays();
    mainWindow.doublebutton->setEnabled(false);
    if (program.player.reelSpeed == 0)
        program.player.reelSpeed = 1;
    saveSlot();
    player1->clear();
    mainWindow.show();
    hide();
}

void frmdakoptions::unload()
{
    close();
}

void frmdakoptions::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (unloaded_)
        return;
    unloaded_ = true;
    // When the program ends every window goes with it and no handler runs.
    if (!mainWindow.ended())
        runHandler([this] { Form_QueryUnload(); });
    deleteWhenIdle(this);
}

void frmdakoptions::saveSlot()
{
    SaveCurrentPlayer(program, platform, this, SaveNotice::Playing);
}

void frmdakoptions::showMainTitleAndCredit()
{
    mainWindow.showCredit();
    mainWindow.setTitleFor(program.player.currentPlayer.toUpper());
}

bool frmdakoptions::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != player1 || e->type() != QEvent::KeyPress || unloaded_)
        return false;
    auto code = static_cast<std::int16_t>(keyAscii(static_cast<QKeyEvent*>(e)));
    if (code == 0)
        return false;
    runHandler([&] { player1_KeyPress(code); });
    return code == 0;
}

bool frmdakoptions::focusNextPrevChild(bool next)
{
    QWidget* to = nextTabStop(focusWidget(), next);
    if (!to)
        return QWidget::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
