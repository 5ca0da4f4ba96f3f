#pragma once
#include <vector>

#include "dsp.h"

namespace synth {

// Every one-shot clip ends with at least this much digital silence, so a
// player that drops the last moments of a clip drops nothing audible.
constexpr double kSilentTail = 0.21;

struct ClipSpec {
    int id;
    double sound;  // seconds of sound before the silent tail (the loop's period)
    bool loops;
    double peakDb;  // loudest sample, dB below full scale
    const char* role;
    Buf (*render)();
};

const std::vector<ClipSpec>& clipSpecs();

// The finished clip: levels set, silent tail added, or folded into a seamless loop.
Buf finishedClip(const ClipSpec& spec);

}  // namespace synth
