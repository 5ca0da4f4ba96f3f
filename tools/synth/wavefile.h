#pragma once
#include <string>

#include "dsp.h"

namespace synth {

// Writes mono 16-bit linear PCM at kRate: RIFF, "fmt ", "data". Samples are
// clamped to -1..1. Returns false when the file cannot be written.
bool writeWave(const std::string& path, const Buf& samples);

}  // namespace synth
