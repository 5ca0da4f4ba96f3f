#pragma once
#include <QColor>
#include <array>

#include "machine/reels.h"

// How each line is traced on the screen: its colour and six segments, one in
// each gap or margin beside the reel windows (twips of the client area).
struct LineSegment {
    int x1, y1, x2, y2;
};

struct LineTrace {
    QColor colour;
    std::array<LineSegment, kLineSegments> segments;  // left margin, gaps 1|2 .. 4|5, right margin
};

const LineTrace& lineTrace(int line);  // line 1..20
