#include "machine/paytable.h"

#include <algorithm>

int payMultiplier(Symbol paying, int run)
{
    if (run < 2 || run > 5)
        return 0;
    // runs of 2, 3, 4, 5
    static constexpr std::array<std::array<int, 4>, kPayingSymbols> table = {{
        /* Nine     */ {0, 5, 10, 30},
        /* Jack     */ {0, 5, 15, 75},
        /* Queen    */ {0, 5, 30, 100},
        /* King     */ {0, 5, 25, 125},
        /* Ankh     */ {0, 10, 40, 200},
        /* Falcon   */ {0, 5, 25, 100},
        /* Portrait */ {0, 5, 30, 150},
        /* Goddess  */ {0, 15, 75, 300},
        /* Eye      */ {0, 25, 125, 500},
        /* Scarab   */ {5, 50, 250, 1000},
    }};
    const int s = static_cast<int>(paying);
    if (s < 0 || s >= kPayingSymbols)
        return 0;
    return table[static_cast<size_t>(s)][static_cast<size_t>(run - 2)];
}

int scatterMultiplier(int scatterCount)
{
    switch (scatterCount) {
    case 2: return 1;
    case 3: return 5;
    case 4: return 10;
    case 5: return 20;
    default: return 0;
    }
}

int largestWinPerCoin(int linesPlayed)
{
    // The best of every stop combination of the strips, for each number of
    // lines (five masks on the top line alone pay 2580).
    static constexpr std::array<int, kLines + 1> best = {
        0,    2580, 2582, 2583, 2590, 2595, 2891, 2892, 2898, 2899, 2905,
        3085, 3157, 3200, 3264, 3265, 3266, 3267, 3268, 3269, 3270};
    if (linesPlayed < 1)
        return 0;
    return best[static_cast<size_t>(std::min(linesPlayed, kLines))];
}
