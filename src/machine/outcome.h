#pragma once
#include "machine/machinestate.h"

// The spin outcome without any window: clearing the records and drawing one
// reel into them.

// Clears the scatter and wild cells, the scatter count, the ten tallies and
// the wild markers of lines 1..20.
void clearOutcome(MachineState& s);

// Draws reel r from a uniform number u in [0, 1): its stop is Int(22 u) + 1.
// Adds the reel's weight to the tallies of the lines through its cells,
// records its wild and scatter cells, and sets its rest offset.
void drawReel(MachineState& s, int reel, double u);

// The same for a given stop 1..22.
void recordReel(MachineState& s, int reel, int stop);

// Stop of a draw: Int(22 u) + 1, kept within 1..22.
int stopOfDraw(double u);
