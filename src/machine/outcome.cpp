/*
 * Maintains the per-spin outcome records: clearOutcome empties them, drawReel turns a uniform
 * number into a stop, and recordReel adds that reel's three visible symbols. A paying symbol adds
 * the reel's weight to its own tally on each line through the cell; a Mask adds it to all ten
 * tallies of those lines and marks them wild; any other symbol counts as a scatter. Tallies
 * accumulate across reels, so clearOutcome must run before reel 1.
 */
#include "machine/outcome.h"

#include <algorithm>
#include <cmath>

void clearOutcome(MachineState& s)
{
    for (int reel = 1; reel <= kReels; ++reel) {
        s.scatterCell[reel] = 0;
        s.wildCell[reel] = 0;
    }
    s.scatterCount = 0;
    for (auto& tally : s.lineTally)
        std::fill(tally.begin() + 1, tally.end(), std::int16_t{0});
    std::fill(s.wildOnLine.begin() + 1, s.wildOnLine.end(), std::int16_t{0});
}

int stopOfDraw(double u)
{
    // u = 0.5 gives floor(11) + 1 = 12, and u = 0.999 gives 22; the clamp catches u of 1 or more,
    // which would give 23.
    const int stop = static_cast<int>(std::floor(kStops * u)) + 1;
    return std::clamp(stop, 1, kStops);
}

void recordReel(MachineState& s, int reel, int stop)
{
    s.reelStop[reel] = static_cast<std::int16_t>(stop);
    const std::int16_t weight = reelWeight(reel);
    for (Row row : {Row::Top, Row::Middle, Row::Bottom}) {
        const Symbol sym = visibleSymbol(reel, stop, row);
        const auto cell = static_cast<std::int16_t>(cellNumber(reel, row));
        if (isPaying(sym)) {
            auto& tally = s.lineTally[static_cast<size_t>(tallyIndex(sym))];
            for (std::int16_t line : rowLines(reel, row))
                tally[line] = static_cast<std::int16_t>(tally[line] + weight);
        } else if (sym == Symbol::Mask) {
            for (std::int16_t line : rowLines(reel, row)) {
                for (auto& tally : s.lineTally)
                    tally[line] = static_cast<std::int16_t>(tally[line] + weight);
                // Set, not added: a later reel's Mask on the same line replaces the earlier
                // weight.
                s.wildOnLine[line] = weight;
            }
            s.wildCell[reel] = cell;
        } else {  // Sphinx
            ++s.scatterCount;
            s.scatterCell[reel] = cell;
        }
    }
    s.reelOffset[reel] = restTop(stop);
}

void drawReel(MachineState& s, int reel, double u)
{
    recordReel(s, reel, stopOfDraw(u));
}
