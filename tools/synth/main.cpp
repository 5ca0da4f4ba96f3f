// Writes every clip of the sound table as a WAVE file: dak_synth <folder>.
#include <cstdio>
#include <exception>
#include <string>

#include "clips.h"
#include "wavefile.h"

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder; otherwise print usage and exit with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        for (const auto& spec : synth::clipSpecs()) {
            // Each clip becomes clip<id>.wav; the first failed write stops the run with exit code
            // 1.
            const std::string path = folder + "/clip" + std::to_string(spec.id) + ".wav";
            if (!synth::writeWave(path, synth::finishedClip(spec))) {
                std::fprintf(stderr, "dak_synth: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        // Any std::exception while building or writing a clip also exits with 1; earlier clips
        // stay written.
        std::fprintf(stderr, "dak_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
