#include "winshow/winlinedisplay.h"

#include <algorithm>

#include "machine/dak.h"
#include "platform/pacer.h"
#include "winshow/linetable.h"

WinLineDisplay::WinLineDisplay(dak& window) : Timer1(new QTimer(&window)), w(window)
{
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(150);
    onEvent(Timer1, &QTimer::timeout, &window, [this] { Timer1_Timer(); });
}

void WinLineDisplay::Timer1_Timer()
{
    MachineState& s = w.state;
    // The clamp keeps a bad linesPlayed from indexing past the kLines entries.
    const int played = std::clamp<int>(s.linesPlayed, 0, kLines);

    int won = 0;
    for (int i = 1; i <= played; ++i)
        if (s.lineWon[i] > 0)
            ++won;
    if (won == 0) {
        Timer1->stop();
        return;
    }

    ++s.lineTicks;
    ++s.flashPhase;

    // The next won line, wrapping; skipped lines cost no tick.
    for (;;) {
        if (curLine > played) {
            curLine = 1;
            s.lineTicks = 1;
        }
        // Because won is above zero, the loop always finds a line; a line is left after its ninth
        // tick.
        if (s.lineWon[curLine] == 0 || s.lineTicks > 9) {
            ++curLine;
            s.lineTicks = 1;
            continue;
        }
        break;
    }

    // flashPhase alternates 0 and 1; on tick 9 it is forced to 0, hiding the segments and showing
    // the badge as the line is left.
    if (s.flashPhase > 1)
        s.flashPhase = 0;
    if (s.lineTicks == 9)
        s.flashPhase = 0;

    const int line = s.lineWon[curLine];
    const LineTrace& trace = lineTrace(line);
    for (size_t k = 0; k < trace.segments.size(); ++k) {
        LineControl& seg = w.Lineflash[k + 1];
        const LineSegment& g = trace.segments[k];
        seg.setEnds(g.x1, g.y1, g.x2, g.y2);
        seg.setBorderColor(trace.colour);
        seg.setVisible(s.flashPhase != 0);
    }
    w.l[line]->setVisible(s.flashPhase != 1);

    const int run = s.winLength[curLine];
    if (run >= 2 && run <= kReels) {
        for (int r = 1; r <= run; ++r) {
            const int n = lineCell(line, r);
            PictureBox* overlay = w.flasher[n];
            if (n == s.wildCell[r])
                overlay->setVisible(true);
            else
                overlay->setVisible(s.flashPhase != 0);
        }
    }

    // Paint this frame and let waiting clicks run; after that the tick only
    // pauses, so whatever those handlers leave on the screen stands.
    w.platform.pacer.doEvents();
    w.platform.pacer.pause(150);
}
