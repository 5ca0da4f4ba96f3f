/*
 * Finds the bet button for a bet per line: 5 gives 4.
 */
#include "machine/machinestate.h"

int betButtonOf(int betPerLine)
{
    for (int i = 1; i <= kBetButtons; ++i)
        if (kBetOfButton[i] == betPerLine)
            return i;
    return 0;
}
