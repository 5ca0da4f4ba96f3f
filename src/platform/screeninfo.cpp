/*
 * Gives the primary screen's horizontal logical DPI from Qt, rounded to a whole number.
 */
#include "platform/screeninfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int QtScreenInfo::logicalDpiX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the DPI reads as 0.
    if (!screen)
        return 0;
    // std::lround rounds halves away from zero, so 95.5 gives 96 and 95.4 gives 95.
    return static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
}
