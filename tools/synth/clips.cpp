#include "clips.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "instruments.h"
#include "score.h"

namespace synth {

namespace {

// --- shared pieces -----------------------------------------------------------

Buf bellNote(double hz, double held, double vel) { return bell(hz, held, vel); }
Buf leadNote(double hz, double held, double vel) { return lead(hz, held, vel); }
Buf brassNote(double hz, double held, double vel) { return brass(hz, held, vel); }
Buf bassNote(double hz, double held, double vel) { return bass(hz, held, vel); }
Buf padNote(double hz, double held, double vel) { return pad(hz, held, vel); }
Buf oudNote(double hz, double held, double vel) { return pluck(hz, held, vel, 0.45); }
Buf harpNote(double hz, double held, double vel) { return pluck(hz, held, vel, 0.85); }

// A sound made to die away sooner than its instrument lets it.
Buf shortened(Buf b, double t60)
{
    damp(b, t60);
    return b;
}

Buf withRoom(const Buf& dry, double wet, double size = 0.78)
{
    Buf b = dry;
    removeDc(b);
    return reverb(b, RoomSettings{size, 0.35, wet, 0.012}, 1.6);
}

// Coins raining into the tray between two times.
void coinShower(Buf& mix, double from, double to, double perSecond, double vel, unsigned seed)
{
    Rng rng(seed);
    unsigned n = 0;
    for (double t = from; t < to; t += rng.range(0.4, 1.6) / perSecond)
        at(mix, t, coin(vel * rng.range(0.55, 1.0), seed * 131u + n++));
}

// A pop beat: kick on 1 and 3, snare on 2 and 4, eighth hats.
void backbeat(Buf& mix, const Tempo& tempo, int firstBar, int bars, double vel)
{
    const Buf k = kick(vel), s = snare(vel * 0.8), h = hat(vel * 0.45, false), ho = hat(vel * 0.5, true);
    for (int bar = firstBar; bar < firstBar + bars; ++bar) {
        const double b0 = bar * 4.0;
        at(mix, tempo.time(b0), k);
        at(mix, tempo.time(b0 + 2.0), k);
        at(mix, tempo.time(b0 + 2.5), k, 0.6);
        at(mix, tempo.time(b0 + 1.0), s);
        at(mix, tempo.time(b0 + 3.0), s);
        for (int e = 0; e < 8; ++e)
            at(mix, tempo.time(b0 + e * 0.5), e == 7 ? ho : h, e % 2 ? 0.7 : 1.0);
    }
}

// Sixteenth snares rising into the next bar.
void snareFill(Buf& mix, const Tempo& tempo, double fromBeat, double toBeat, double vel)
{
    const int n = static_cast<int>(std::lround((toBeat - fromBeat) * 4.0));
    for (int i = 0; i < n; ++i)
        at(mix, tempo.time(fromBeat + i * 0.25), snare(vel * (0.45 + 0.55 * i / std::max(1, n - 1))));
}

// --- the clips ------------------------------------------------------------------

// 109: smallest win, two rising chimes.
Buf smallestWin()
{
    Buf mix;
    at(mix, 0.0, bell(midiHz(noteNumber("G6")), 0.1, 0.75));
    at(mix, 0.075, bell(midiHz(noteNumber("C7")), 0.2, 1.0));
    at(mix, 0.075, coin(0.45, 1));
    damp(mix, 2.5);
    return withRoom(mix, 0.12, 0.7);
}

// 110: start-up and "well done": a quick sparkling run up the major chord,
// short enough to ring out within its third of a second.
Buf bling()
{
    Buf mix;
    const char* run[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i)
        at(mix, i * 0.024, bell(midiHz(noteNumber(run[i])), 0.05, 0.6 + 0.13 * i));
    at(mix, 0.0, lead(midiHz(noteNumber("C5")), 0.05, 0.45));
    at(mix, 0.072, lead(midiHz(noteNumber("G5")), 0.03, 0.35));
    damp(mix, 0.5);
    return withRoom(mix, 0.06, 0.55);
}

// 106: three chimes and a bright landing.
Buf smallWin()
{
    Buf mix;
    const Tempo t{60.0 / 0.07};
    play(mix, t, "C6/1 E6/1 G6/1 C7+E7/3@0.9", bellNote, 1.0, 0, 0.9);
    play(mix, t, "C5/1@0.5 E5/1@0.5 G5/1@0.5 C6/2@0.6", leadNote, 1.0, 0, 0.8);
    at(mix, 0.21, coin(0.4, 2));
    damp(mix, 3.0);
    return withRoom(mix, 0.14, 0.7);
}

// 111: "ta-da" with sparkles on top.
Buf taDa()
{
    Buf mix;
    play(mix, Tempo{60.0 / 0.09}, "G5+B5+D6/1@0.7 C6+E6+G6/3", bellNote, 0.8, 0, 0.7);
    play(mix, Tempo{60.0 / 0.09}, "G4/1@0.6 C5/3@0.7", leadNote, 1.0, 0, 0.7);
    play(mix, Tempo{60.0 / 0.03, 0.13}, "E7/1@0.45 G7/1@0.5 C8/1@0.55", bellNote, 0.7);
    damp(mix, 3.0);
    return withRoom(mix, 0.15, 0.7);
}

// 103: a short fanfare up to a ringing top C.
Buf fanfareWin()
{
    Buf mix;
    const Tempo t{170.0};
    const char* run = "G5/0.25 C6/0.25 E6/0.25 G6/0.25 E6/0.25 G6/0.25 C7/1";
    play(mix, t, run, bellNote, 0.8);
    play(mix, t, run, leadNote, 0.7, -12, 0.85);
    play(mix, t, "r/1.5 C5+E5+G5/1.1@0.8", padNote, 1.0);
    play(mix, t, "r/1.5 C3/1.1", bassNote, 0.8);
    at(mix, t.time(1.5), kick(0.7));
    at(mix, t.time(1.5), hat(0.6, true));
    coinShower(mix, t.time(1.5), 0.95, 10.0, 0.45, 3);
    return withRoom(mix, 0.16, 0.7);
}

// 101: a two-bar tune, a run up and a coin shower on the final chord.
Buf tuneWin()
{
    Buf mix;
    const Tempo t{140.0};
    const char* tune = "E5/0.5 G5/0.5 C6/0.75 G5/0.25 E6/0.5 D6/0.5 C6/0.5 E6/0.5 "
                       "F6/0.5 E6/0.5 D6/0.5 C6/0.5 B5/0.5 C6/0.5 D6/0.5 r/0.5 C6/3";
    play(mix, t, tune, bellNote, 0.55);
    play(mix, t, tune, leadNote, 0.75, -12);
    play(mix, t, "C3/1 G2/1 C3/1 G2/1 F2/1 A2/1 G2/1 B2/1 C3/2.5", bassNote, 0.9);
    play(mix, t, "C5+E5+G5/4@0.6 F4+A4+C5/2@0.6 G4+B4+D5/2@0.6 C5+E5+G5+C6/3", padNote, 1.0);
    play(mix, t, "r/7.5 C6/0.0625@0.4 E6/0.0625@0.45 G6/0.0625@0.5 C7/0.0625@0.55 E7/0.0625@0.6 "
                 "G7/0.0625@0.65 C8/0.125@0.7", bellNote, 0.6);
    backbeat(mix, t, 0, 2, 0.7);
    at(mix, t.time(8.0), kick(0.8));
    at(mix, t.time(8.0), crash(0.55));
    coinShower(mix, t.time(8.0), t.time(8.0) + 1.3, 14.0, 0.5, 4);
    return withRoom(mix, 0.18);
}

// 112: an eight-bar tune with drums, coins joining in the second half.
Buf songWin()
{
    Buf mix;
    const Tempo t{150.0};
    const char* tune =
        "E5/0.5 G5/0.5 C6/1 B5/0.5 C6/0.5 E6/1 "
        "D6/0.5 C6/0.5 A5/1 C6/0.5 A5/0.5 E5/1 "
        "F5/0.5 A5/0.5 C6/1 D6/0.5 C6/0.5 A5/1 "
        "G5/0.5 B5/0.5 D6/0.5 F6/0.5 E6/1 D6/1 "
        "E6/0.5 G6/0.5 E6/0.5 C6/0.5 G5/0.5 C6/0.5 E6/1 "
        "F6/0.5 E6/0.5 D6/0.5 C6/0.5 A5/0.5 C6/0.5 F6/1 "
        "G6/0.5 F6/0.5 E6/0.5 D6/0.5 B5/0.5 D6/0.5 G6/1 "
        "C7/3";
    play(mix, t, tune, bellNote, 0.5);
    play(mix, t, tune, leadNote, 0.75, -12);
    play(mix, t,
         "C3/1 G2/1 C3/1 G2/1 A2/1 E3/1 A2/1 E3/1 F2/1 C3/1 F2/1 C3/1 G2/1 D3/1 G2/1 B2/1 "
         "C3/1 G2/1 C3/1 E3/1 F2/1 C3/1 F2/1 A2/1 G2/1 D3/1 G2/0.5 A2/0.5 B2/1 C3/2.5",
         bassNote, 0.9);
    play(mix, t,
         "C5+E5+G5/4@0.5 A4+C5+E5/4@0.5 F4+A4+C5/4@0.5 G4+B4+D5/4@0.5 "
         "C5+E5+G5/4@0.6 F4+A4+C5/4@0.6 G4+B4+D5/4@0.6 C5+E5+G5+C6/3",
         padNote, 1.0);
    // Brass stabs lift the second half.
    play(mix, t, "r/16 r/1.5 C5+E5+G5/0.5@0.5 r/2 r/1.5 F4+A4+C5/0.5@0.5 r/2 r/1.5 G4+B4+D5/0.5@0.5 r/2 "
                 "C5+E5+G5+C6/3@0.7",
         brassNote, 0.8);
    backbeat(mix, t, 0, 7, 0.7);
    snareFill(mix, t, 15.0, 16.0, 0.6);
    snareFill(mix, t, 27.0, 28.0, 0.7);
    for (double b : {0.0, 16.0, 28.0})
        at(mix, t.time(b), crash(b == 28.0 ? 0.6 : 0.45));
    at(mix, t.time(28.0), kick(0.8));
    coinShower(mix, t.time(16.0), t.time(28.0), 4.0, 0.35, 5);
    coinShower(mix, t.time(28.0), t.time(28.0) + 1.2, 14.0, 0.5, 6);
    return withRoom(mix, 0.18);
}

// 105: the big celebration: fanfare, two tunes, a lift into a new key, a finale.
Buf celebrationWin()
{
    Buf mix;
    const Tempo t{160.0};
    // Bars 1-2: fanfare over timpani.
    play(mix, t, "C5/0.333 C5/0.333 C5/0.334 G5/1 E5/0.5 G5/0.5 C6/1 C6/3 r/1", brassNote, 1.0);
    play(mix, t, "r/1 E4/1 C5/1 E5/1 E5+G5/3", brassNote, 0.55);
    play(mix, t, "r/3 G4/1 C4+G4/3", brassNote, 0.55);
    at(mix, t.time(0.0), timpani(midiHz(noteNumber("C2")), 0.9));
    at(mix, t.time(3.0), timpani(midiHz(noteNumber("G1")), 0.8));
    for (int i = 0; i < 12; ++i)
        at(mix, t.time(4.0 + i * 0.25), timpani(midiHz(noteNumber("C2")), 0.3 + 0.05 * i), 0.7);
    at(mix, t.time(4.0), crash(0.5));

    // Bars 3-6 tune A in C, 7-10 tune B modulating, 11-14 tune A in D.
    const char* tuneA = "G5/0.75 G5/0.25 C6/0.5 E6/0.5 D6/0.5 C6/0.5 E6/1 "
                        "F6/0.75 E6/0.25 D6/0.5 C6/0.5 A5/0.5 C6/0.5 F6/1 "
                        "E6/0.5 D6/0.5 C6/0.5 B5/0.5 D6/0.5 G6/0.5 F6/0.5 D6/0.5 "
                        "E6/0.5 C6/0.5 G5/0.5 E5/0.5 C6/1.5 r/0.5";
    const char* tuneB = "A5/0.5 C6/0.5 E6/0.5 A6/0.5 G6/0.5 E6/0.5 C6/0.5 E6/0.5 "
                        "F6/0.5 A6/0.5 G6/0.5 F6/0.5 E6/0.5 D6/0.5 C6/0.5 A5/0.5 "
                        "D6/0.5 F6/0.5 A6/0.5 F6/0.5 D6/0.5 C6/0.5 B5/0.5 A5/0.5 "
                        "A5/0.5 C#6/0.5 E6/0.5 G6/0.5 A6/1 r/1";
    const char* bassA = "C3/1 G2/1 C3/1 G2/1 F2/1 C3/1 F2/1 C3/1 G2/1 D3/1 G2/1 D3/1 C3/1 G2/1 C3/0.5 D3/0.5 E3/1";
    const char* bassB = "A2/1 E3/1 A2/1 E3/1 F2/1 C3/1 F2/1 C3/1 D3/1 A2/1 D3/1 A2/1 A2/1 E3/1 A2/0.5 B2/0.5 C#3/1";
    const char* padA = "C5+E5+G5/4@0.5 F4+A4+C5/4@0.5 G4+B4+D5/4@0.5 C5+E5+G5/4@0.5";
    const char* padB = "A4+C5+E5/4@0.5 F4+A4+C5/4@0.5 D4+F4+A4/4@0.5 A4+C#5+E5+G5/4@0.55";
    struct Section {
        const char *tune, *bassLine, *chords;
        int transpose;
        double coinsPerSecond;
    };
    const Section sections[] = {{tuneA, bassA, padA, 0, 0.0},
                                {tuneB, bassB, padB, 0, 3.0},
                                {tuneA, bassA, padA, 2, 6.0}};
    for (int s = 0; s < 3; ++s) {
        const double start = 8.0 + s * 16.0;
        const Section& sec = sections[s];
        play(mix, t, sec.tune, bellNote, 0.5, sec.transpose, 0.9, start);
        play(mix, t, sec.tune, leadNote, 0.75, sec.transpose - 12, 0.9, start);
        play(mix, t, sec.bassLine, bassNote, 0.9, sec.transpose, 0.9, start);
        play(mix, t, sec.chords, padNote, 1.0, sec.transpose, 0.95, start);
        backbeat(mix, t, 2 + s * 4, 4, 0.7);
        at(mix, t.time(start), crash(0.45));
        if (sec.coinsPerSecond > 0.0)
            coinShower(mix, t.time(start), t.time(start + 16.0), sec.coinsPerSecond, 0.35, 20u + s);
        if (s > 0)
            for (int e = 0; e < 32; ++e)
                at(mix, t.time(start + e * 0.5), tambourine(e % 2 ? 0.35 : 0.25));
    }
    // The last tune gets brass chords under it.
    play(mix, t, "D4+F#4+A4/4@0.45 G4+B4+D5/4@0.45 A4+C#5+E5/4@0.45 D4+F#4+A4/4@0.45", brassNote, 0.6, 0,
         0.9, 40.0);
    snareFill(mix, t, 22.0, 24.0, 0.55);
    snareFill(mix, t, 37.0, 40.0, 0.65);
    snareFill(mix, t, 54.0, 56.0, 0.7);

    // Bar 15: the finale on D.
    const double fin = 56.0;
    play(mix, t, "D4+F#4+A4+D5/4", brassNote, 0.9, 0, 0.75, fin);
    play(mix, t, "D6+F#6+A6+D7/4@0.9", bellNote, 0.6, 0, 0.75, fin);
    play(mix, t, "D5+F#5+A5/4", padNote, 1.0, 0, 0.75, fin);
    play(mix, t, "D2/3", bassNote, 1.0, 0, 0.75, fin);
    at(mix, t.time(fin), timpani(midiHz(noteNumber("D2")), 1.0));
    at(mix, t.time(fin), kick(0.9));
    at(mix, t.time(fin), crash(0.65));
    play(mix, t, "D6/0.125@0.4 F#6/0.125@0.45 A6/0.125@0.5 D7/0.125@0.55 F#7/0.125@0.6 A7/0.125@0.65 D8/0.25@0.7",
         bellNote, 0.6, 0, 0.9, fin - 1.0);
    coinShower(mix, t.time(fin), t.time(fin) + 1.3, 18.0, 0.5, 30);
    return withRoom(mix, 0.2);
}

// 102: free spins won: a harp sweep up the Egyptian scale, timpani, brass
// call. The feature music cuts in 2 s after it starts: by then the last
// chord has sounded and died away.
Buf freeSpinFanfare()
{
    Buf mix;
    const char* sweep[] = {"D4", "Eb4", "F#4", "G4", "A4", "Bb4", "C#5", "D5",
                           "Eb5", "F#5", "G5", "A5", "Bb5", "C#6", "D6"};
    for (int i = 0; i < 15; ++i)
        at(mix, i * 0.03, pluck(midiHz(noteNumber(sweep[i])), 0.5, 0.35 + 0.03 * i, 0.85));
    for (int i = 0; i < 9; ++i)
        at(mix, i * 0.045, shortened(timpani(midiHz(noteNumber("D2")), 0.2 + 0.07 * i), 0.9), 0.8);

    const Tempo t{160.0, 0.36};
    play(mix, t, "A4/0.25 A4/0.25 D5/0.5 Eb5/0.25 F#5/0.25 G5/0.25 F#5/0.25 A5/1.3", brassNote, 1.0, 0, 0.92);
    play(mix, t, "r/2 D4+F#4+A4+D5/1.3@0.7", brassNote, 0.7, 0, 0.92);
    play(mix, t, "r/2 D2/1.1", bassNote, 0.9);
    play(mix, t, "r/2 D5+F#5+A5/1@0.6", padNote, 1.0, 0, 0.6);
    for (double b : {0.0, 0.5, 1.0, 1.25, 1.5, 1.75})
        at(mix, t.time(b), tek(0.5));
    at(mix, t.time(2.0), shortened(timpani(midiHz(noteNumber("D2")), 1.0), 0.5));
    at(mix, t.time(2.0), doum(0.8));
    at(mix, t.time(2.0), shortened(crash(0.5), 0.45));
    at(mix, t.time(2.0), shortened(zill(0.6), 0.5));
    at(mix, t.time(2.5), shortened(zill(0.45), 0.4));
    Buf bells;
    play(bells, t, "r/2.25 D6/0.125@0.35 F#6/0.125@0.35 A6/0.125@0.4 D7/0.125@0.4 A6/0.125@0.35 F#6/0.125@0.35 "
                   "A6/0.125@0.35 D7/0.25@0.4",
         bellNote, 0.6);
    damp(bells, 0.9);
    at(mix, 0.0, bells);
    return withRoom(mix, 0.14, 0.6);
}

// 104: the free-spin music, eight bars in D double harmonic, built to loop.
Buf freeSpinLoop()
{
    Buf mix;
    const Tempo t{32.0 * 60.0 / 11.56};
    const char* melody = "D5/1 C#5/0.5 Bb4/0.5 A4/1 G4/0.5 F#4/0.5 "
                         "G4/0.5 F#4/0.5 Eb4/0.5 F#4/0.5 D4/2 "
                         "Eb4/0.5 F#4/0.5 G4/0.5 A4/0.5 Bb4/1 A4/0.5 G4/0.5 "
                         "F#4/1 G4/0.5 F#4/0.5 Eb4/0.5 F#4/0.5 D4/1 "
                         "A4/0.5 Bb4/0.5 C#5/0.5 D5/0.5 Eb5/1 D5/0.5 C#5/0.5 "
                         "D5/0.5 C#5/0.5 Bb4/0.5 A4/0.5 G4/1 F#4/1 "
                         "G4/0.5 A4/0.5 Bb4/0.5 A4/0.5 G4/0.5 F#4/0.5 Eb4/0.5 F#4/0.5 "
                         "D4/2 r/1 A4/0.5@0.8 C#5/0.5@0.9";
    at(mix, 0.0, reed(phrase(t, parseNotes(melody))), 0.85);

    const char* riffD = "D3/0.5 D3/0.25@0.7 D3/0.25@0.7 A3/0.5 D3/0.5 Eb3/0.5 D3/0.5 C#3/0.5 D3/0.5 ";
    const char* riffEb = "Eb3/0.5 Eb3/0.25@0.7 Eb3/0.25@0.7 Bb3/0.5 Eb3/0.5 G3/0.5 Eb3/0.5 D3/0.5 Eb3/0.5 ";
    const char* riffG = "G3/0.5 G3/0.25@0.7 G3/0.25@0.7 D4/0.5 G3/0.5 Bb3/0.5 A3/0.5 G3/0.5 F#3/0.5 ";
    const std::string riffs = std::string(riffD) + riffD + riffEb + riffD + riffG + riffEb + riffD + riffD;
    play(mix, t, riffs, oudNote, 0.55, 0, 0.95);
    play(mix, t, "r/15 D5/0.25@0.5 Eb5/0.25@0.55 F#5/0.25@0.6 G5/0.25@0.65", harpNote, 0.45);

    // A soft drone of the tonic and fifth under everything.
    play(mix, t, "D3+A3/8@0.5 Eb3+Bb3/4@0.45 D3+A3/4@0.5 G3+D4/4@0.45 Eb3+Bb3/4@0.45 D3+A3/8@0.5",
         padNote, 0.55, -12, 1.0);

    // Maqsum on the hand drum, finger cymbals on 2 and 4.
    const Buf dm = doum(0.75), tk = tek(0.55), ka = tek(0.25), zl = zill(0.3), tb = tambourine(0.2);
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        at(mix, t.time(b0), dm);
        at(mix, t.time(b0 + 0.5), tk);
        at(mix, t.time(b0 + 1.5), tk);
        at(mix, t.time(b0 + 2.0), dm, 0.9);
        at(mix, t.time(b0 + 3.0), tk);
        for (double g : {1.0, 2.5, 3.5})
            at(mix, t.time(b0 + g), ka);
        at(mix, t.time(b0 + 1.0), zl);
        at(mix, t.time(b0 + 3.0), zl, 0.8);
        for (int e = 0; e < 8; ++e)
            at(mix, t.time(b0 + e * 0.5 + 0.25), tb, 0.6);
    }
    // A roll into the top of the loop.
    for (int i = 0; i < 4; ++i)
        at(mix, t.time(31.0 + i * 0.25), tek(0.35 + 0.1 * i));
    return withRoom(mix, 0.2);
}

// 107: not enough credit, a low "no".
Buf noCredit() { return withRoom(buzz(), 0.05); }

// 108: a lost guess: "wah, wah, waah" sagging at the end, each "wah" on its
// own, softer than the wins and without their shine.
Buf losingPhrase()
{
    Buf mix;
    std::vector<PhraseNote> line{{0.0, 0.17, double(noteNumber("G4")), 1.0, 0.0, 0.04},
                                 {0.27, 0.17, double(noteNumber("F#4")), 1.0, 0.0, 0.04},
                                 {0.54, 0.34, double(noteNumber("F4")), 1.0, -1.0, 0.08}};
    at(mix, 0.0, reed(line), 0.8);
    for (const PhraseNote& n : line)
        at(mix, n.start, brass(midiHz(n.note - 12.0), n.length - 0.06, 0.5), 0.6);
    Buf out = withRoom(mix, 0.05, 0.5);
    lowPass(out, 5000.0);
    return out;
}

// 113: a reel clacks to rest.
Buf reelStop() { return clack(); }

// 119: button click.
Buf buttonClick() { return click(); }

Buf fadeOut(Buf b, std::size_t length, std::size_t fade)
{
    b.resize(length, 0.0f);
    fade = std::min(fade, length);
    for (std::size_t i = 0; i < fade; ++i) {
        const double x = static_cast<double>(i + 1) / static_cast<double>(fade);
        b[length - fade + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
    return b;
}

void normalize(Buf& b, double peakDb)
{
    float peak = 0.0f;
    for (float s : b)
        peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f)
        return;
    const auto g = static_cast<float>(dbGain(peakDb) / peak);
    for (auto& s : b)
        s *= g;
}

}  // namespace

const std::vector<ClipSpec>& clipSpecs()
{
    // Each one-shot rings out within its length, a short silence after it.
    constexpr double t = kSilentTail;
    static const std::vector<ClipSpec> specs{
        {101, 5.30, 5.30 - t, false, -3.0, "win: two-bar tune with coins", tuneWin},
        // The feature music takes over 2 s after it starts: its last chord
        // has died away by then.
        {102, 3.02, 1.95, false, -3.0, "free spins won: Egyptian fanfare", freeSpinFanfare},
        {103, 1.39, 1.39 - t, false, -4.0, "win: short fanfare", fanfareWin},
        {104, 11.56, 11.56, true, -5.0, "free-spin music (loops)", freeSpinLoop},
        {105, 22.83, 22.83 - t, false, -2.5, "biggest win: celebration", celebrationWin},
        {106, 0.68, 0.68 - t, false, -5.0, "win: three chimes", smallWin},
        {107, 0.35, 0.35 - t, false, -9.0, "not enough credit: buzz", noCredit},
        {108, 1.16, 1.16 - t, false, -12.5, "lost guess: falling phrase", losingPhrase},
        {109, 0.50, 0.50 - t, false, -5.0, "smallest win: two chimes", smallestWin},
        {110, 0.34, 0.34 - t, false, -5.0, "start-up, won guess: sparkle", bling},
        {111, 0.57, 0.57 - t, false, -4.0, "win, won guess: ta-da", taDa},
        {112, 12.95, 12.95 - t, false, -3.0, "win: eight-bar tune", songWin},
        {113, 0.11, 0.11 - t, false, -3.0, "reel stop: clack", reelStop},
        {119, 0.06, 0.06 - t, false, -8.0, "button click", buttonClick},
    };
    return specs;
}

Buf finishedClip(const ClipSpec& spec)
{
    Buf raw = spec.render();
    const std::size_t sound = frames(spec.sound);
    if (spec.loops) {
        // Whatever rings past the end of the period sounds again over its start,
        // exactly as it does when the clip repeats: the seam cannot click.
        Buf loop(sound, 0.0f);
        for (std::size_t i = 0; i < raw.size(); ++i)
            loop[i % sound] += raw[i];
        normalize(loop, spec.peakDb);
        return loop;
    }
    // The fade only lands the last of the ring on zero.
    const std::size_t fade = std::min(frames(0.06), sound / 3);
    Buf out = fadeOut(std::move(raw), sound, fade);
    normalize(out, spec.peakDb);
    out.resize(frames(spec.length), 0.0f);
    return out;
}

}  // namespace synth
