#pragma once
// One note of an instrument, rendered into its own buffer (tail included).
// `hz` is the pitch, `held` how long the note is held, `vel` 0..1.
#include <vector>

#include "dsp.h"

namespace synth {

// Bright struck bar: the chime of every win.
Buf bell(double hz, double held, double vel);
// A coin landing in the tray; `seed` varies the metal.
Buf coin(double vel, unsigned seed);
// Soft square lead with a little vibrato.
Buf lead(double hz, double held, double vel);
// Three detuned saws through an opening filter: fanfare brass.
Buf brass(double hz, double held, double vel);
// Warm plucked bass.
Buf bass(double hz, double held, double vel);
// Plucked string (oud, harp), `bright` 0..1.
Buf pluck(double hz, double held, double vel, double bright);
// Held chord pad for the big wins.
Buf pad(double hz, double held, double vel);

// Drums.
Buf kick(double vel);
Buf snare(double vel);
Buf hat(double vel, bool open);
Buf crash(double vel);
Buf timpani(double hz, double vel);
// Hand drum: the deep centre stroke and the bright rim stroke.
Buf doum(double vel);
Buf tek(double vel);
// Finger cymbals and frame-drum jingles.
Buf zill(double vel);
Buf tambourine(double vel);

// One melodic line played legato on a reed, with glides and vibrato.
struct PhraseNote {
    double start;  // seconds
    double length; // seconds
    double note;   // MIDI number (fractional allowed)
    double vel;
    double bend = 0.0;  // semitones the pitch sags by the note's end
    double release = 0.09;  // seconds the note takes to fall silent after it ends
};
Buf reed(const std::vector<PhraseNote>& line);

// User-interface sounds.
Buf click();
Buf clack();
Buf buzz();

}  // namespace synth
