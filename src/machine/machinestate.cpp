#include "machine/machinestate.h"

int betButtonOf(int betPerLine)
{
    for (int i = 1; i <= 6; ++i)
        if (kBetOfButton[static_cast<size_t>(i)] == betPerLine)
            return i;
    return 0;
}
