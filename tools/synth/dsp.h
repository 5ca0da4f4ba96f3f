#pragma once
// Signal building blocks: oscillators, filters, envelopes, noise, reverb.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buf = std::vector<float>;

inline std::size_t frames(double seconds)
{
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// "C5", "F#4", "Bb3" -> MIDI note number (C4 = 60). Throws on a bad name.
int noteNumber(std::string_view name);

inline double dbGain(double db) { return std::pow(10.0, db / 20.0); }

// Adds src into dst starting at frame `at`, growing dst when needed.
void mixInto(Buf& dst, std::size_t at, const Buf& src, double gain = 1.0);

// Deterministic noise, so every build writes the same clips.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next()
    {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 2685821657736338717ull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t s_;
};

// Band-limited sawtooth and pulse (PolyBLEP), so high notes do not alias.
class Osc {
public:
    Osc() = default;
    explicit Osc(double phase) : phase_(phase) {}
    double saw(double hz);
    double pulse(double hz, double duty);
    double sine(double hz);

private:
    void advance(double dt);
    double phase_ = 0.0;
};

// Zero-delay-feedback state-variable filter.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoffHz, double q);
    double low(double x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).low; }
    double band(double x, double cutoffHz, double q) { return process(x, cutoffHz, q).band; }
    double high(double x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).high; }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Removes any offset that a pitch sweep or saturation leaves behind.
class DcBlock {
public:
    double process(double x)
    {
        double y = x - x1_ + 0.9985 * y1_;
        x1_ = x;
        y1_ = y;
        return y;
    }

private:
    double x1_ = 0.0, y1_ = 0.0;
};

// Attack / decay / sustain / release; `held` is how long the key is down.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double at(double t, double held) const;
    double length(double held) const { return held + release; }
};

// A falling exponential that reaches -60 dB after `t60` seconds.
inline double decay60(double t, double t60) { return std::exp(-6.907755 * t / t60); }

// A small comb-and-allpass room, mono.
struct RoomSettings {
    double size = 0.78;    // comb feedback
    double damping = 0.35; // high-frequency loss in the tail
    double wet = 0.18;
    double predelay = 0.012;
};
// Returns the input with its room added; the result is longer by `tail` seconds.
Buf reverb(const Buf& in, const RoomSettings& room, double tail);

// In place: high-pass below ~17 Hz.
void removeDc(Buf& b);

// In place: 24 dB per octave high- and low-pass filters (two Butterworth
// sections) at `hz`.
void highPass(Buf& b, double hz);
void lowPass(Buf& b, double hz);

// In place: an extra exponential fall that reaches -60 dB after `t60`
// seconds, for a note that must die away sooner than its instrument would.
void damp(Buf& b, double t60);

}  // namespace synth
