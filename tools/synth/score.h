#pragma once
// Note sequences written as text, and the clock that places them.
#include <functional>
#include <string_view>
#include <vector>

#include "dsp.h"
#include "instruments.h"

namespace synth {

// One event of a sequence: a note, a chord (several numbers) or a rest (none).
struct Note {
    double beat;   // start, in beats from the sequence's start
    double beats;  // length in beats
    std::vector<int> notes;
    double vel;
};

// Space-separated "pitch/beats" items: "C5/1 E5+G5/0.5 r/0.5 A4/1@0.7"
// ('+' joins a chord, 'r' is a rest, '@' sets the velocity, default 1).
std::vector<Note> parseNotes(std::string_view text, double startBeat = 0.0);

struct Tempo {
    double bpm;
    double offset = 0.0;  // seconds before beat 0
    double time(double beat) const { return offset + beat * 60.0 / bpm; }
    double span(double beats) const { return beats * 60.0 / bpm; }
};

using Instrument = std::function<Buf(double hz, double held, double vel)>;

// Renders every note of the sequence with the instrument into `mix`.
// `hold` is the part of each note's length that the key stays down.
void play(Buf& mix, const Tempo& tempo, const std::vector<Note>& seq, const Instrument& inst,
          double gain, int transpose = 0, double hold = 0.9);
void play(Buf& mix, const Tempo& tempo, std::string_view text, const Instrument& inst, double gain,
          int transpose = 0, double hold = 0.9, double startBeat = 0.0);

// The sequence as a legato line for a monophonic voice.
std::vector<PhraseNote> phrase(const Tempo& tempo, const std::vector<Note>& seq, int transpose = 0);

// Places a sound at a time in seconds.
inline void at(Buf& mix, double seconds, const Buf& sound, double gain = 1.0)
{
    mixInto(mix, frames(seconds), sound, gain);
}

}  // namespace synth
