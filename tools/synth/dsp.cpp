/*
 * Sound-making building blocks working on Buf sample arrays at kRate. Note names become MIDI note
 * numbers, and clips are summed into buffers at an offset. Osc and Svf keep running state, so each
 * voice needs its own instance, fed one sample per call. Adsr gives an envelope level for any
 * time. The reverb and the whole-buffer filters build fresh state on each call and run over the
 * samples in order.
 */
#include "dsp.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace synth {

// A letter, any run of '#' or 'b', then one octave digit. C4 is 0 + 12 * 5 = 60, A4 is 69 and Eb4
// is 63. Two-digit octaves and any other form throw.
int noteNumber(std::string_view name)
{
    static constexpr std::array<int, 7> kSteps{9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note name: " + std::string(name));
    int n = kSteps[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        n += name[i] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        throw std::invalid_argument("bad note name: " + std::string(name));
    return n + 12 * (name[i] - '0' + 1);
}

// Grows `dst` with silence when `src` would run past its end, then adds `src` scaled by `gain`
// starting at frame `at`.
void mixInto(Buf& dst, std::size_t at, const Buf& src, double gain)
{
    if (dst.size() < at + src.size())
        dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[at + i] += static_cast<float>(src[i] * gain);
}

namespace {
// The residual that takes the corner off a naive step.
double polyBlep(double t, double dt)
{
    // Just after the wrap, the residual runs from -1 at t = 0 to 0 one sample later. Just before
    // the wrap, it climbs from 0 to 1. Between them it is zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

void Osc::advance(double dt)
{
    phase_ += dt;
    // Subtracting the floor keeps the phase in [0, 1) even for steps of 1 or more, or negative
    // ones.
    phase_ -= std::floor(phase_);
}

double Osc::saw(double hz)
{
    double dt = hz / kRate;
    // The naive ramp 2p - 1 jumps from +1 to -1 at the wrap; subtracting the residual rounds that
    // corner off.
    double v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
    advance(dt);
    return v;
}

double Osc::pulse(double hz, double duty)
{
    double dt = hz / kRate;
    double v = phase_ < duty ? 1.0 : -1.0;
    v += polyBlep(phase_, dt);
    // Shifting by 1 - duty puts the falling edge at phase `duty` onto the wrap point, so the same
    // residual smooths it with the sign flipped.
    double t2 = phase_ + 1.0 - duty;
    v -= polyBlep(t2 - std::floor(t2), dt);
    advance(dt);
    // Centre it: a pulse of duty d averages 2d - 1.
    return v - (2.0 * duty - 1.0);
}

double Osc::sine(double hz)
{
    double v = std::sin(kTwoPi * phase_);
    advance(hz / kRate);
    return v;
}

// One trapezoidal state-variable filter step. It returns low-, band- and high-pass outputs in that
// order, from the two stored integrator states. The cutoff is clamped to 10 Hz .. 0.45 * kRate so
// tan stays finite. Q sets the damping k = 1/q.
Svf::Out Svf::process(double x, double cutoffHz, double q)
{
    cutoffHz = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
    const double g = std::tan(kPi * cutoffHz / kRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

// `t` is seconds since the key went down, and `held` is how long it stays down. The release starts
// from whatever level the key-down curve reached at `held`: with a 0.01 s attack and held 0.005,
// it falls from 0.5.
double Adsr::at(double t, double held) const
{
    auto keyDown = [this](double u) {
        if (u < 0.0)
            return 0.0;
        if (u < attack)
            return u / attack;
        // Decay approaches the sustain level; after `decay` it is 98% there.
        return sustain + (1.0 - sustain) * std::exp(-4.0 * (u - attack) / decay);
    };
    if (t < held)
        return keyDown(t);
    if (release <= 0.0)
        return 0.0;
    const double u = (t - held) / release;
    if (u >= 1.0)
        return 0.0;
    // Exponential fall, bent to reach exactly zero at the end.
    const double fall = (std::exp(-5.0 * u) - std::exp(-5.0)) / (1.0 - std::exp(-5.0));
    return keyDown(held) * fall;
}

namespace {
// Feedback delay line with a one-pole low-pass inside the loop. `damp` 0 leaves the echoes bright;
// values nearer 1 dull each pass more.
class Comb {
public:
    explicit Comb(std::size_t n) : line_(n, 0.0) {}
    double process(double x, double feedback, double damp)
    {
        double y = line_[pos_];
        store_ = y * (1.0 - damp) + store_ * damp;
        line_[pos_] = x + store_ * feedback;
        if (++pos_ == line_.size())
            pos_ = 0;
        return y;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double store_ = 0.0;
};

// Fixed 0.5 feedback; it spreads echoes in time without colouring the level.
class Allpass {
public:
    explicit Allpass(std::size_t n) : line_(n, 0.0) {}
    double process(double x)
    {
        double b = line_[pos_];
        line_[pos_] = x + b * 0.5;
        if (++pos_ == line_.size())
            pos_ = 0;
        return b - x;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
};
}  // namespace

// The output is `tail` seconds longer than the input so the room can ring out. The dry signal
// passes unchanged. A predelayed, high-passed copy at 0.03 drives eight parallel combs, whose sum
// runs through four allpasses in series and is added at `room.wet`.
Buf reverb(const Buf& in, const RoomSettings& room, double tail)
{
    // Mutually prime comb lengths (in samples at 44.1 kHz) keep the tail smooth.
    static constexpr std::array<std::size_t, 8> kCombs{1123, 1193, 1279, 1361, 1427, 1493, 1559, 1621};
    static constexpr std::array<std::size_t, 4> kAllpasses{557, 439, 347, 227};
    std::vector<Comb> combs;
    for (auto n : kCombs)
        combs.emplace_back(n);
    std::vector<Allpass> allpasses;
    for (auto n : kAllpasses)
        allpasses.emplace_back(n);

    const std::size_t pre = frames(room.predelay);
    Buf out(in.size() + frames(tail), 0.0f);
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double dry = i < in.size() ? in[i] : 0.0;
        // `i >= pre` is tested first so the unsigned `i - pre` cannot wrap.
        const double x = i >= pre && i - pre < in.size() ? in[i - pre] : 0.0;
        // Only the upper range feeds the room, so the low end stays tight.
        const double fed = tone.high(x, 180.0) * 0.03;
        double acc = 0.0;
        for (auto& c : combs)
            acc += c.process(fed, room.size, room.damping);
        for (auto& a : allpasses)
            acc = a.process(acc);
        out[i] = static_cast<float>(dry + room.wet * acc);
    }
    return out;
}

void removeDc(Buf& b)
{
    DcBlock dc;
    for (auto& s : b)
        s = static_cast<float>(dc.process(s));
}

namespace {
// The two pole pairs of a fourth-order Butterworth filter.
constexpr std::array<double, 2> kButterworthQ{0.5411961001461969, 1.3065629648763766};
}  // namespace

// Two second-order passes with the Butterworth Q values, each with fresh state, give a
// fourth-order slope with no peak at the cutoff. lowPass does the same with the low output.
void highPass(Buf& b, double hz)
{
    for (double q : kButterworthQ) {
        Svf f;
        for (auto& s : b)
            s = static_cast<float>(f.high(s, hz, q));
    }
}

void lowPass(Buf& b, double hz)
{
    for (double q : kButterworthQ) {
        Svf f;
        for (auto& s : b)
            s = static_cast<float>(f.low(s, hz, q));
    }
}

// Multiplies each sample by decay60 at that sample's time in seconds, so the buffer fades along
// the curve decay60 gives for `t60`.
void damp(Buf& b, double t60)
{
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] *= static_cast<float>(decay60(static_cast<double>(i) / kRate, t60));
}

}  // namespace synth
