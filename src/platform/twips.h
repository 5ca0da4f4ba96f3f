#pragma once
#include <QRect>
#include <cmath>

// Positions and sizes are kept in twips, 15 to a pixel, and turned into
// pixels only where something is placed or drawn.
constexpr int kTwipsPerPixel = 15;

inline int px(int twips)
{
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}

inline double pxF(int twips) { return twips / double(kTwipsPerPixel); }

inline QRect twipsRect(int left, int top, int width, int height)
{
    // Right and bottom edges are rounded on their own, so neighbours meet.
    const int l = px(left), t = px(top);
    return QRect(l, t, px(left + width) - l, px(top + height) - t);
}
