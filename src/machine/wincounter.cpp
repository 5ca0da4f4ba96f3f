/*
 * Maps how much the win counter has counted so far to how much its next tick adds, so larger wins
 * count up in bigger steps. The free-spin table has finer bands: at 120 the normal step is 2 and
 * the free-spin step is 9.
 */
#include "machine/wincounter.h"

std::int16_t normalCountStep(std::int32_t v)
{
    if (v <= 0) return 0;
    if (v <= 50) return 1;
    if (v <= 150) return 2;
    if (v <= 200) return 4;
    if (v <= 300) return 6;
    if (v <= 450) return 8;
    if (v <= 600) return 10;
    if (v <= 700) return 12;
    if (v <= 1000) return 14;
    if (v <= 1500) return 30;
    return 50;
}

std::int16_t freeSpinCountStep(std::int32_t v)
{
    if (v <= 0) return 0;
    if (v <= 5) return 1;
    if (v <= 10) return 2;
    if (v <= 15) return 3;
    if (v <= 20) return 4;
    if (v <= 30) return 5;
    if (v <= 40) return 6;
    if (v <= 50) return 7;
    if (v <= 100) return 8;
    if (v <= 120) return 9;
    if (v <= 150) return 10;
    if (v <= 200) return 11;
    if (v <= 300) return 12;
    if (v <= 450) return 14;
    if (v <= 600) return 15;
    if (v <= 700) return 20;
    if (v <= 1500) return 100;
    return 200;
}
