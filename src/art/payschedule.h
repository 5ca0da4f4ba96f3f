#pragma once
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "machine/reels.h"

// The texts of the pay schedule picture, taken from the pay table the
// settlement pays by, so the picture can never promise other numbers.
struct PayBox {
    Symbol symbol;
    QStringList pays;  // "3 = 25", one line per paying run, shortest first
};

// The ten boxes in reading order: four, four, two.
QList<PayBox> payScheduleBoxes();
// "2=1 x coins" ... "5=20 x coins": the scatter pays in multiples of the total bet.
QStringList payScheduleScatterLines();
// The free-spin note, on its two lines.
QStringList payScheduleNote();
// Title, the wild's line and the tab of each box.
QString payScheduleTitle();
QString payScheduleWildLine();
QString payScheduleTab();

namespace art {
// The title's face: a blue italic script.
QFont payScheduleTitleFont();
} // namespace art
