/*
 * Renders single notes and one-shot sounds into float buffers at kRate, one buffer per call with
 * its tail included. Most drums and struck sounds are built from a few private helpers: partials
 * sums decaying sines, noiseBurst adds filtered decaying noise, sweptSine adds a falling-pitch
 * sine, and saturate soft-clips the finished buffer. The synth voices instead run Osc and Svf
 * objects sample by sample under an Adsr. Every Rng is seeded from a constant, the pitch or the
 * caller's seed, so the same arguments give the same samples. noiseBurst and sweptSine only add
 * inside the buffer they are given, so the caller's length decides where they stop.
 */
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

double seconds(std::size_t i) { return static_cast<double>(i) / kRate; }

// Raised-cosine onset: no step at the start of a note.
double onset(double t, double len)
{
    // At t = len/2 the gain is 0.5; from len on it stays 1, so a len of 0 gives full gain from the
    // first sample.
    if (t >= len)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / len);
}

struct Partial {
    double ratio, amp, t60;
};

// Sum of decaying sines; partials past the audible range are skipped.
Buf partials(double hz, const Partial* p, std::size_t n, double length, double attack, double vel)
{
    // The length comes from the caller, not from the partials' t60 values, so a partial still
    // ringing at the end is simply cut there.
    Buf out(frames(length), 0.0f);
    for (std::size_t k = 0; k < n; ++k) {
        const double f = hz * p[k].ratio;
        // Example: a bell at 2100 Hz drops its 8.93 partial (18753 Hz), while at 2000 Hz that
        // partial (17860 Hz) is kept.
        if (f > 18000.0)
            continue;
        const double w = kTwoPi * f / kRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = seconds(i);
            out[i] += static_cast<float>(vel * p[k].amp * decay60(t, p[k].t60) * onset(t, attack) *
                                         std::sin(w * static_cast<double>(i)));
        }
    }
    return out;
}

// Filtered noise with an exponential fall, added into `out`.
void noiseBurst(Buf& out, Rng& rng, double cutoff, double q, bool highPass, double t60, double gain)
{
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        const double e = decay60(t, t60);
        // decay60 reaches 1e-4 (-80 dB) at 4/3 of t60, so the loop stops there; with t60 0.012
        // that is 16 ms, about 706 frames, and the silent rest is never filtered.
        if (e < 1e-4)
            break;
        // The Rng is shared by reference, so each burst consumes numbers and a later burst on the
        // same Rng gets different noise.
        const auto o = f.process(rng.bipolar(), cutoff, q);
        out[i] += static_cast<float>(gain * e * onset(t, 0.0004) * (highPass ? o.high : o.band));
    }
}

// A falling-pitch sine: drums and struck bodies.
void sweptSine(Buf& out, double fromHz, double toHz, double tau, double t60, double gain)
{
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // The frequency glides exponentially from fromHz toward toHz; for the kick (160 to 48 Hz,
        // tau 32 ms) it is about 89 Hz at 32 ms.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / tau);
        out[i] += static_cast<float>(gain * decay60(t, t60) * onset(t, 0.0008) * std::sin(phase));
        // The phase is accumulated because f changes every sample; taking the sine of 2π·f·t
        // directly would not follow the intended pitch.
        phase += kTwoPi * f / kRate;
    }
}

void saturate(Buf& b, double drive)
{
    // Dividing by tanh(drive) maps a full-scale 1.0 back to 1.0; with drive 1.3 an input of 0.5
    // comes out near 0.66.
    const double norm = 1.0 / std::tanh(drive);
    for (auto& s : b)
        s = static_cast<float>(std::tanh(drive * s) * norm);
}

}  // namespace

Buf bell(double hz, double held, double vel)
{
    // Harmonic body with the bar's inharmonic overtones on top for sparkle.
    const double ring = std::clamp(1.9 * std::sqrt(1000.0 / hz), 0.35, 2.2);
    // The ring shortens with pitch (1.9 s at 1 kHz, capped at 2.2 s below about 746 Hz), and a
    // short press shortens it further: t60 is twice the held time, at least 0.35 s, at most ring,
    // so 1 kHz held 0.5 s gives 1.0 s.
    const double t60 = std::min(ring, std::max(0.35, held * 2.0));
    const std::array<Partial, 6> p{{{1.0, 1.0, t60},
                                    {2.0, 0.30, t60 * 0.55},
                                    {2.76, 0.20, t60 * 0.35},
                                    {4.0, 0.10, t60 * 0.30},
                                    {5.40, 0.09, t60 * 0.18},
                                    {8.93, 0.05, t60 * 0.08}}};
    // The buffer ends 20 ms after the fundamental has reached -60 dB; the upper partials have
    // shorter t60 values and are quieter still.
    Buf out = partials(hz, p.data(), p.size(), t60 + 0.02, 0.0015, vel * 0.55);
    // Seeded from the pitch, so repeating a pitch repeats exactly the same strike noise.
    Rng rng(static_cast<std::uint64_t>(hz * 1000.0));
    noiseBurst(out, rng, 5000.0, 0.7, true, 0.012, vel * 0.12);
    return out;
}

Buf coin(double vel, unsigned seed)
{
    // The seed arithmetic is unsigned and wraps, so any seed is accepted; the order of draws below
    // (pitch, noise, bounce chance, bounce pitch, bounce delay) fixes which numbers each step
    // gets, so reordering changes every coin.
    Rng rng(0xC01Du + seed * 7919u);
    const double base = rng.range(2500.0, 3700.0);
    const std::array<Partial, 5> p{{{1.0, 1.0, 0.32},
                                    {1.51, 0.7, 0.24},
                                    {2.17, 0.45, 0.18},
                                    {2.90, 0.30, 0.12},
                                    {3.63, 0.18, 0.08}}};
    // 0.4 s covers the fundamental's 0.32 s t60.
    Buf out = partials(base, p.data(), p.size(), 0.4, 0.0006, vel * 0.3);
    noiseBurst(out, rng, 7000.0, 0.7, true, 0.006, vel * 0.2);
    // Most coins bounce once, more softly.
    if (rng.uniform() < 0.6) {
        // The bounce is within 3% of the first pitch, at a little under half the level, and lasts
        // 0.3 s.
        Buf bounce = partials(base * rng.range(0.97, 1.03), p.data(), p.size(), 0.3, 0.0006, vel * 0.14);
        // The bounce starts 35 to 70 ms in (about 1544 to 3087 frames), so it ends by 0.37 s,
        // inside the 0.4 s buffer.
        mixInto(out, frames(rng.range(0.035, 0.07)), bounce);
    }
    return out;
}

Buf lead(double hz, double held, double vel)
{
    // The buffer is held + 0.08 s, so the release always fits.
    const Adsr env{0.004, 0.12, 0.62, 0.08};
    Buf out(frames(env.length(held)), 0.0f);
    // Oscillator phases and filter state carry from sample to sample, so each is called exactly
    // once per sample.
    Osc sq, fund;
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // Vibrato depth fades in from 0 at 0.12 s to 1.2% of the pitch (about 0.2 semitone) at
        // 0.37 s, at 5.6 Hz.
        const double depth = std::clamp((t - 0.12) / 0.25, 0.0, 1.0) * 0.012;
        const double f = hz * (1.0 + depth * std::sin(kTwoPi * 5.6 * t));
        // For A440 the cutoff starts at 2640 + 2500 = 5140 Hz and settles toward 2640 Hz; the 9
        // kHz cap only bites on high notes.
        const double cutoff = std::min(hz * 6.0 + 2500.0 * decay60(t, 0.25), 9000.0);
        const double x = 0.55 * sq.pulse(f, 0.30) + 0.45 * fund.sine(f);
        out[i] = static_cast<float>(vel * 0.5 * env.at(t, held) * tone.low(x, cutoff, 0.8));
    }
    return out;
}

Buf brass(double hz, double held, double vel)
{
    const Adsr env{0.022, 0.25, 0.78, 0.14};
    Buf out(frames(env.length(held)), 0.0f);
    // Different start phases keep the three saws from lining up at the onset.
    std::array<Osc, 3> saws{Osc(0.0), Osc(0.31), Osc(0.67)};
    // The two outer saws sit 7 cents sharp and 6 cents flat of the centre.
    const std::array<double, 3> detune{1.0, std::pow(2.0, 7.0 / 1200.0), std::pow(2.0, -6.0 / 1200.0)};
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // The lip scoop: a little flat at the start, settling in 30 ms.
        const double scoop = std::pow(2.0, -0.3 / 12.0 * std::exp(-t / 0.03));
        // Vibrato fades in between 0.25 and 0.55 s, up to 0.4% of the pitch at 5.2 Hz.
        const double vib = 1.0 + std::clamp((t - 0.25) / 0.3, 0.0, 1.0) * 0.004 * std::sin(kTwoPi * 5.2 * t);
        double x = 0.0;
        for (std::size_t k = 0; k < saws.size(); ++k)
            x += saws[k].saw(hz * detune[k] * scoop * vib);
        const double open = std::min(t / 0.045, 1.0);
        // At 220 Hz the cutoff starts at 330 Hz, reaches about 1870 Hz when the filter is fully
        // open at 45 ms, and settles at 4.5 × 220 + 700 = 1690 Hz as the decay term dies.
        const double cutoff = std::min(hz * (1.5 + 4.5 * open - 1.5 * (1.0 - decay60(t, 0.5))) + 700.0 * open, 9000.0);
        // The three saws are summed unscaled, so x can reach about three times one saw's level
        // before this gain.
        out[i] = static_cast<float>(vel * 0.22 * env.at(t, held) * tone.low(x, cutoff, 0.9));
    }
    saturate(out, 1.3);
    return out;
}

Buf bass(double hz, double held, double vel)
{
    const Adsr env{0.003, 0.3, 0.55, 0.07};
    Buf out(frames(env.length(held)), 0.0f);
    Osc saw, sub;
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // The cutoff falls from 1680 Hz at the pluck toward 380 Hz as the 1300 Hz part decays.
        const double cutoff = 380.0 + 1300.0 * decay60(t, 0.35);
        // Only the saw is filtered; the sine sub at the same pitch passes untouched.
        const double x = 0.5 * tone.low(saw.saw(hz), cutoff, 1.1) + 0.6 * sub.sine(hz);
        out[i] = static_cast<float>(vel * 0.6 * env.at(t, held) * x);
    }
    saturate(out, 1.6);
    return out;
}

Buf pluck(double hz, double held, double vel, double bright)
{
    // Karplus-Strong: a noise burst circulating in a tuned, slightly lossy delay.
    const double period = static_cast<double>(kRate) / hz;
    // The two-point average delays by half a sample, so the line plus allpass must supply period -
    // 0.5; the extra 0.1 keeps frac between 0.1 and 1.1. At 220 Hz: period 200.45, n 199, frac
    // 0.95, ap 0.023.
    const auto n = static_cast<std::size_t>(std::floor(period - 0.5 - 0.1));
    const double frac = period - 0.5 - static_cast<double>(n);
    const double ap = (1.0 - frac) / (1.0 + frac);  // fractional-delay allpass
    const double ringT60 = std::clamp(2.8 * std::sqrt(220.0 / hz), 0.6, 3.0);
    // loop is the gain per trip round the line that leaves the signal 60 dB down after ringT60
    // seconds (ringT60·kRate/period trips); at 220 Hz ringT60 is 2.8 s.
    const double loop = std::pow(10.0, -3.0 * period / (ringT60 * kRate));
    // Holding longer than the ring adds nothing, since the length is capped at ringT60.
    const double length = std::min(held + 0.12, ringT60);
    // mute follows the same rule with 0.08 s; it replaces loop after the held part, damping the
    // string.
    const double mute = std::pow(10.0, -3.0 * period / (0.08 * kRate));

    Rng rng(static_cast<std::uint64_t>(hz * 977.0) + 11u);
    std::vector<double> line(n, 0.0);
    // Excitation: low-passed noise, shaped by the pick's place on the string.
    {
        double lp = 0.0;
        // a runs from 0.2 at bright 0 to 0.95 at bright 1; a larger a lets more of the raw noise's
        // highs through this one-pole low-pass.
        const double a = 0.2 + 0.75 * bright;
        std::vector<double> exc(n);
        for (auto& e : exc) {
            lp += a * (rng.bipolar() - lp);
            e = lp;
        }
        // Subtracting a copy delayed by n/7 samples (28 at 220 Hz) cancels roughly every seventh
        // harmonic.
        const std::size_t pick = std::max<std::size_t>(1, n / 7);
        for (std::size_t i = 0; i < n; ++i)
            line[i] = exc[i] - (i >= pick ? exc[i - pick] : 0.0);
    }
    // The extra 0.15 s gives the muted loop time to die away after heldFrames.
    Buf out(frames(length + 0.15), 0.0f);
    const std::size_t heldFrames = frames(length);
    std::size_t pos = 0;
    double prev = 0.0, apX1 = 0.0, apY1 = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The sample read here is both the output and the input to the loss filters; the filtered
        // value overwrites it and returns n samples later.
        const double y = line[pos];
        // Two-point average (brightness loss) then the tuning allpass.
        const double avg = 0.5 * (y + prev);
        prev = y;
        const double apY = ap * avg + apX1 - ap * apY1;
        apX1 = avg;
        apY1 = apY;
        line[pos] = apY * (i < heldFrames ? loop : mute);
        if (++pos == n)
            pos = 0;
        out[i] = static_cast<float>(vel * 0.9 * y * onset(seconds(i), 0.0005));
    }
    removeDc(out);
    return out;
}

Buf pad(double hz, double held, double vel)
{
    const Adsr env{0.06, 0.4, 0.8, 0.45};
    Buf out(frames(env.length(held)), 0.0f);
    std::array<Osc, 2> saws{Osc(0.0), Osc(0.5)};
    Svf tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // A ratio of 1.0058 is about 10 cents each way, a 20-cent spread between the two saws.
        const double x = saws[0].saw(hz * 1.0058) + saws[1].saw(hz / 1.0058);
        // The cutoff is five times the pitch, capped at 3200 Hz from 640 Hz up.
        out[i] = static_cast<float>(vel * 0.18 * env.at(t, held) * tone.low(x, std::min(hz * 5.0, 3200.0), 0.7));
    }
    return out;
}

Buf kick(double vel)
{
    Buf out(frames(0.42), 0.0f);
    sweptSine(out, 160.0, 48.0, 0.032, 0.38, vel);
    // Fixed seeds make every hit of a given drum identical.
    Rng rng(41);
    noiseBurst(out, rng, 3000.0, 0.8, false, 0.004, vel * 0.25);
    saturate(out, 1.4);
    return out;
}

Buf snare(double vel)
{
    Buf out(frames(0.3), 0.0f);
    sweptSine(out, 240.0, 185.0, 0.02, 0.12, vel * 0.45);
    Rng rng(43);
    noiseBurst(out, rng, 1900.0, 0.7, false, 0.16, vel * 0.55);
    // Two bursts share one Rng: a band-passed body around 1.9 kHz and a high-passed sizzle at 5.2
    // kHz, each drawing different numbers.
    noiseBurst(out, rng, 5200.0, 0.7, true, 0.2, vel * 0.35);
    return out;
}

namespace {
// Six detuned square tones: the clangorous part of a cymbal.
double metal(std::array<Osc, 6>& oscs, double scale)
{
    static constexpr std::array<double, 6> kFreqs{317.0, 448.0, 569.0, 703.0, 831.0, 1043.0};
    double x = 0.0;
    // oscs keeps each pulse's phase, so a caller must pass the same array every sample; scale
    // moves all six together (1.7 for hats, 2.3 for the crash).
    for (std::size_t k = 0; k < oscs.size(); ++k)
        x += oscs[k].pulse(kFreqs[k] * scale, 0.5);
    // Dividing by 6 keeps the sum within one pulse's range.
    return x / 6.0;
}
}  // namespace

Buf hat(double vel, bool open)
{
    const double t60 = open ? 0.32 : 0.06;
    // 20 ms beyond t60: a closed hat lasts 80 ms, an open one 340 ms.
    Buf out(frames(t60 + 0.02), 0.0f);
    Rng rng(open ? 47 : 53);
    std::array<Osc, 6> oscs{};
    Svf hp, lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        const double x = 0.55 * rng.bipolar() + 0.45 * metal(oscs, 1.7);
        // High-pass at 7 kHz, then low-pass at 14 kHz, leaving only the top band.
        const double y = lp.low(hp.high(x, 7000.0, 0.8), 14000.0);
        out[i] = static_cast<float>(vel * 0.5 * decay60(t, t60) * onset(t, 0.0005) * y);
    }
    return out;
}

Buf crash(double vel)
{
    const double t60 = 2.4;
    // The buffer ends when the long part of the envelope reaches -60 dB.
    Buf out(frames(t60), 0.0f);
    Rng rng(59);
    std::array<Osc, 6> oscs{};
    Svf hp, lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        const double x = 0.6 * rng.bipolar() + 0.4 * metal(oscs, 2.3);
        // A bright splash at the hit, darkening as it rings.
        const double cutoff = 6000.0 + 8000.0 * decay60(t, 0.6);
        const double y = lp.low(hp.high(x, 3200.0, 0.7), cutoff);
        // Two slopes: 30% of the level falls away within 0.25 s, the rest rings for 2.4 s.
        const double e = 0.7 * decay60(t, t60) + 0.3 * decay60(t, 0.25);
        out[i] = static_cast<float>(vel * 0.55 * e * onset(t, 0.001) * y);
    }
    return out;
}

Buf timpani(double hz, double vel)
{
    const std::array<Partial, 4> p{{{1.0, 1.0, 1.6}, {1.5, 0.45, 1.1}, {1.98, 0.28, 0.8}, {2.44, 0.14, 0.55}}};
    // 1.7 s is just past the fundamental's 1.6 s t60.
    Buf out = partials(hz, p.data(), p.size(), 1.7, 0.002, vel * 0.6);
    Rng rng(61);
    noiseBurst(out, rng, 700.0, 0.8, false, 0.03, vel * 0.5);
    return out;
}

Buf doum(double vel)
{
    Buf out(frames(0.5), 0.0f);
    sweptSine(out, 118.0, 84.0, 0.035, 0.45, vel);
    sweptSine(out, 190.0, 134.0, 0.035, 0.2, vel * 0.25);
    Rng rng(67);
    noiseBurst(out, rng, 500.0, 0.8, false, 0.03, vel * 0.35);
    saturate(out, 1.2);
    return out;
}

Buf tek(double vel)
{
    Buf out(frames(0.14), 0.0f);
    Rng rng(71);
    noiseBurst(out, rng, 3300.0, 1.3, false, 0.05, vel * 0.8);
    const std::array<Partial, 2> p{{{1.0, 0.35, 0.09}, {2.13, 0.2, 0.05}}};
    // partials returns a fresh 0.14 s buffer, the same length as out, added from frame 0.
    mixInto(out, 0, partials(690.0, p.data(), p.size(), 0.14, 0.0005, vel));
    return out;
}

Buf zill(double vel)
{
    // The first two partials are about 7 Hz apart at 2630 Hz, so they beat slowly against each
    // other.
    const std::array<Partial, 6> p{{{1.0, 0.45, 1.4},
                                    {1.0027, 0.45, 1.4},
                                    {1.506, 0.55, 1.0},
                                    {2.121, 0.35, 0.7},
                                    {2.772, 0.22, 0.5},
                                    {3.46, 0.12, 0.3}}};
    Buf out = partials(2630.0, p.data(), p.size(), 1.45, 0.0006, vel * 0.3);
    Rng rng(73);
    noiseBurst(out, rng, 6000.0, 0.7, true, 0.01, vel * 0.2);
    return out;
}

Buf tambourine(double vel)
{
    Buf out(frames(0.2), 0.0f);
    Rng rng(79);
    noiseBurst(out, rng, 6500.0, 0.7, true, 0.13, vel * 0.5);
    const std::array<Partial, 4> p{{{1.0, 0.3, 0.15}, {1.31, 0.25, 0.13}, {1.56, 0.2, 0.12}, {1.88, 0.15, 0.1}}};
    mixInto(out, 0, partials(5200.0, p.data(), p.size(), 0.2, 0.0005, vel * 0.6));
    return out;
}

Buf reed(const std::vector<PhraseNote>& line)
{
    // An empty line gives an empty buffer.
    if (line.empty())
        return {};
    const PhraseNote& last = line.back();
    // The buffer ends 0.15 s after the last listed note ends, which assumes the last note in the
    // line also ends last.
    Buf out(frames(last.start + last.length + 0.15), 0.0f);
    Rng rng(83);
    Svf breathFilter;
    double phase = 0.0, level = 0.0;
    // One-pole smoothing with a 6 ms time constant: each sample the level moves about 0.38% of the
    // way to its target.
    const double smooth = 1.0 - std::exp(-1.0 / (0.006 * kRate));
    std::size_t cur = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // cur only moves forward, so notes must be sorted by start; before the first note starts,
        // since is negative and the target stays 0.
        while (cur + 1 < line.size() && line[cur + 1].start <= t)
            ++cur;
        const PhraseNote& n = line[cur];
        const double since = t - n.start;
        // A note is legato when the previous one ends no more than 20 ms before it starts, or
        // overlaps it.
        const bool legato = cur > 0 && line[cur - 1].start + line[cur - 1].length >= n.start - 0.02;

        // Pitch: glide in from the previous note, or a small scoop from below.
        double note = n.note;
        if (since >= 0.0) {
            if (legato) {
                // A smoothstep glide over 45 ms from the previous pitch; otherwise the note starts
                // 0.7 semitone flat and settles with a 30 ms time constant.
                const double g = std::min(since / 0.045, 1.0);
                const double s = g * g * (3.0 - 2.0 * g);
                note = line[cur - 1].note + (n.note - line[cur - 1].note) * s;
            } else {
                note = n.note - 0.7 * std::exp(-since / 0.03);
            }
        }
        if (n.bend != 0.0 && since > 0.0) {
            // The bend starts at 35% of the note and completes at its end; a 1 s note with bend -1
            // is half a semitone down at 0.675 s.
            const double g = std::clamp((since - 0.35 * n.length) / (0.65 * n.length), 0.0, 1.0);
            note += n.bend * g * g * (3.0 - 2.0 * g);
        }
        // Vibrato of up to 0.2 semitone at 5.3 Hz, fading in between 0.15 and 0.45 s into each
        // note.
        const double vibDepth = std::clamp((since - 0.15) / 0.3, 0.0, 1.0) * 0.2;
        const double hz = midiHz(note + vibDepth * std::sin(kTwoPi * 5.3 * t));

        // Loudness: the note's swell, held, then released unless the next takes
        // over; a legato change only dips a little. Smoothed, so no step clicks.
        double target = 0.0;
        if (since >= 0.0) {
            // A legato change dips to 0.82 for 30 ms rather than restarting; a detached note ramps
            // up from zero over 30 ms.
            if (legato)
                target = since < 0.03 ? 0.82 : 1.0;
            else
                target = std::min(since / 0.03, 1.0);
            // A slow 12% droop over the note's first 0.8 s.
            target *= 1.0 - 0.12 * std::min(since / 0.8, 1.0);
            const double end = n.start + n.length;
            // The release fade applies only if no note starts within 20 ms after this one ends; it
            // then falls linearly over n.release.
            const bool joined = cur + 1 < line.size() && line[cur + 1].start <= end + 0.02;
            if (!joined && t > end)
                target *= std::max(0.0, 1.0 - (t - end) / n.release);
            target *= n.vel;
        }
        level += (target - level) * smooth;
        // Below 1e-6 synthesis is skipped, but the phase still advances so the pitch stays
        // continuous when the level rises again.
        if (level < 1e-6) {
            phase += kTwoPi * hz / kRate;
            continue;
        }

        // Additive reed tone: harmonics falling off, lifted around a nasal formant.
        const double s1 = std::sin(phase), c2 = 2.0 * std::cos(phase);
        double sPrev = 0.0, sCur = s1, x = 0.0;
        for (int k = 1; k <= 28; ++k) {
            const double f = hz * k;
            // At 440 Hz the loop stops after harmonic 26 (11440 Hz); the taper fades harmonics
            // linearly between 10 and 11.5 kHz.
            if (f > 11500.0)
                break;
            // Harmonics fade out towards the top instead of dropping out.
            const double taper = std::min((11500.0 - f) / 1500.0, 1.0);
            // Two Gaussian lifts, about 2.6× near 1350 Hz and 1.6× near 2900 Hz, on top of the
            // 1/k^1.1 fall-off.
            const double formant = 1.0 + 1.6 * std::exp(-std::pow((f - 1350.0) / 520.0, 2.0)) +
                                   0.6 * std::exp(-std::pow((f - 2900.0) / 800.0, 2.0));
            x += sCur * taper * formant / std::pow(k, 1.1);
            const double sNext = c2 * sCur - sPrev;
            sPrev = sCur;
            sCur = sNext;
        }
        // Breath is noise band-passed at twice the pitch, following the same level as the tone.
        const double breath = breathFilter.band(rng.bipolar(), hz * 2.0, 1.5);
        out[i] = static_cast<float>(level * (0.16 * x + 0.05 * breath));
        phase += kTwoPi * hz / kRate;
        // Wrapping keeps the phase small, so sin and cos stay precise over long phrases.
        if (phase > kTwoPi)
            phase -= kTwoPi;
    }
    return out;
}

Buf click()
{
    Buf out(frames(0.06), 0.0f);
    // Two fast chirps and a short noise tick, all with t60 under 20 ms, in a 60 ms buffer.
    sweptSine(out, 2500.0, 2150.0, 0.004, 0.014, 0.5);
    sweptSine(out, 760.0, 560.0, 0.01, 0.018, 0.32);
    Rng rng(89);
    noiseBurst(out, rng, 4800.0, 1.4, false, 0.007, 0.45);
    return out;
}

Buf clack()
{
    // A stiff, hollow body struck hard: a few short modes between 300 Hz and
    // 2.5 kHz and a bright tick, all where even a small speaker plays. No
    // weight below 200 Hz, so nothing thumps and nothing is lost.
    Buf out(frames(0.09), 0.0f);
    sweptSine(out, 420.0, 330.0, 0.006, 0.045, 0.55);
    const std::array<Partial, 4> shell{{{1.0, 0.55, 0.035}, {1.87, 0.35, 0.025}, {2.93, 0.22, 0.016}, {4.4, 0.12, 0.01}}};
    mixInto(out, 0, partials(610.0, shell.data(), shell.size(), 0.09, 0.0004, 1.0));
    Rng rng(97);
    noiseBurst(out, rng, 1700.0, 1.2, false, 0.012, 0.6);
    noiseBurst(out, rng, 3000.0, 0.8, false, 0.004, 0.35);
    // The high-pass runs before saturation, so the clipping acts only on the band above 200 Hz.
    highPass(out, 200.0);
    saturate(out, 2.0);
    return out;
}

Buf buzz()
{
    Buf out(frames(0.15), 0.0f);
    Osc a, b;
    Svf tone;
    // With held 0.11 the envelope lasts 0.145 s, inside the 0.15 s buffer.
    const Adsr env{0.006, 0.05, 0.85, 0.035};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = seconds(i);
        // Two tones a semitone apart: a dull, unmistakable "no".
        const double x = 0.55 * a.pulse(92.5, 0.4) + 0.45 * b.saw(98.0);
        // Tremolo at 32 Hz swings the level between 0.6 and 1.0.
        const double trem = 0.8 + 0.2 * std::sin(kTwoPi * 32.0 * t);
        out[i] = static_cast<float>(0.5 * env.at(t, 0.11) * trem * tone.low(x, 2000.0, 1.1));
    }
    return out;
}

}  // namespace synth
