/*
 * Two 100 ms timers cycle frame pictures over reel cells. Timer2 steps the shared scatterFrame
 * through 1 to 16 and shows each scatter overlay it paints. Timer4 steps its own wildFrame through
 * 1 to 11 and only changes the picture. Each reel's cell comes from MachineState.
 */
#include "winshow/symbolanimations.h"

#include "machine/dak.h"

namespace {
// Reel r owns cells 3r-2 to 3r, so reel 2 owns cells 4 to 6; a cell outside its reel, such as 0,
// is skipped.
bool onReel(int cell, int reel) { return cell >= 3 * reel - 2 && cell <= 3 * reel; }
} // namespace

SymbolAnimations::SymbolAnimations(dak& window)
    : Timer2(new QTimer(&window)), Timer4(new QTimer(&window)), w(window)
{
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(100);
    QObject::connect(Timer2, &QTimer::timeout, &window, [this] { Timer2_Timer(); });
    QObject::connect(Timer4, &QTimer::timeout, &window, [this] { Timer4_Timer(); });
}

void SymbolAnimations::Timer2_Timer()
{
    MachineState& s = w.state;
    if (++s.scatterFrame > 16)
        s.scatterFrame = 1;
    for (int r = 1; r <= kReels; ++r) {
        const int c = s.scatterCell[r];
        if (!onReel(c, r))
            continue;
        PictureBox* overlay = w.flasher[c];
        overlay->setPicture(w.ImageList1.picture(s.scatterFrame));
        overlay->setVisible(true);
    }
}

void SymbolAnimations::Timer4_Timer()
{
    MachineState& s = w.state;
    if (++wildFrame > 11)
        wildFrame = 1;
    for (int r = 1; r <= kReels; ++r) {
        const int c = s.wildCell[r];
        if (onReel(c, r))
            w.flasher[c]->setPicture(w.ImageList2.picture(wildFrame));
    }
}
