// What the main window shows of the player and the play: the title, the
// credit meters and the win meter.
#include "machine/dak.h"
#include "machine/moneytext.h"

void dak::setTitleFor(const QString& playerName)
{
    setWindowTitle(QStringLiteral("Current Player       ") + playerName);
}

void dak::showCredit()
{
    PANELBANK->setCaption(QString::number(program.player.bankCredit));
    Lblcredit->setCaption(dollars(program.player.bankCredit));
}
