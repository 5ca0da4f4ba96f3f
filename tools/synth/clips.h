#pragma once
#include <vector>

#include "dsp.h"

namespace synth {

// A one-shot clip ends with this much digital silence: the sound device
// plays a clip to its last sample, so this is only a margin.
constexpr double kSilentTail = 0.02;

struct ClipSpec {
    int id;
    double length;  // seconds, as the sound table has it
    double sound;   // seconds of sound within it (the loop's period)
    bool loops;
    double peakDb;  // loudest sample, dB below full scale
    const char* role;
    Buf (*render)();
};

const std::vector<ClipSpec>& clipSpecs();

// The finished clip: levels set, its sound faded into silence at its end
// (by then it has rung out), or folded into a seamless loop.
Buf finishedClip(const ClipSpec& spec);

}  // namespace synth
