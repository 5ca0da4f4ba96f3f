#pragma once
#include <QTimer>

// A timer's Enabled: enabling a running timer leaves its rhythm alone.
inline void setTimerEnabled(QTimer* timer, bool enabled)
{
    if (!enabled)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}
