#pragma once
// Loudness and shape of a sound, for tests of the clips: K-weighted loudness
// as ITU-R BS.1770 defines it, filters, band energies and the 10 ms level.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace loudness {

using Signal = std::vector<double>;

template <typename Sample>
Signal toSignal(const std::vector<Sample>& s, double fullScale = 32768.0)
{
    Signal out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = double(s[i]) / fullScale;
    return out;
}

struct Biquad {
    double b0, b1, b2, a1, a2;
};

inline Signal filtered(Signal x, const std::vector<Biquad>& stages)
{
    for (const Biquad& f : stages) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = f.b0 * v + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return x;
}

// The two stages of the K-weighting, designed for any rate from their
// analogue prototypes (a high shelf of +4 dB near 1.7 kHz, a high-pass near 38 Hz).
inline std::vector<Biquad> kWeighting(int rate)
{
    double k = std::tan(M_PI * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    const Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                       2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(M_PI * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1 + k / q2 + k * k;
    const Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q2 + k * k) / a0};
    return {shelf, highPass};
}

// A fourth-order Butterworth high- or low-pass at `hz`.
inline std::vector<Biquad> butterworth(int rate, double hz, bool high)
{
    std::vector<Biquad> stages;
    const double k = std::tan(M_PI * hz / rate);
    for (int n = 0; n < 2; ++n) {
        const double q = 1.0 / (2.0 * std::cos(M_PI * (2 * n + 1) / 8.0));
        const double a0 = 1 + k / q + k * k;
        const double a1 = 2 * (k * k - 1) / a0, a2 = (1 - k / q + k * k) / a0;
        if (high)
            stages.push_back({1 / a0, -2 / a0, 1 / a0, a1, a2});
        else
            stages.push_back({k * k / a0, 2 * k * k / a0, k * k / a0, a1, a2});
    }
    return stages;
}

inline double energy(const Signal& x)
{
    double e = 0;
    for (double v : x)
        e += v * v;
    return e;
}

inline double db(double ratio) { return ratio > 0 ? 10.0 * std::log10(ratio) : -INFINITY; }
inline double lufs(double meanSquare) { return -0.691 + db(meanSquare); }

// Mean squares of windows of n samples, one every `hop` samples.
inline std::vector<double> windowMeans(const Signal& squares, std::size_t n, std::size_t hop)
{
    std::vector<double> prefix(squares.size() + 1, 0.0);
    for (std::size_t i = 0; i < squares.size(); ++i)
        prefix[i + 1] = prefix[i] + squares[i];
    std::vector<double> means;
    n = std::min(n, squares.size());
    for (std::size_t i = 0; i + n <= squares.size(); i += hop)
        means.push_back((prefix[i + n] - prefix[i]) / double(n));
    return means;
}

inline Signal squaresOf(const Signal& x)
{
    Signal s(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        s[i] = x[i] * x[i];
    return s;
}

// The loudest `seconds` of a mono sound, in LUFS.
inline double loudest(const Signal& x, int rate, double seconds = 0.1)
{
    const auto means = windowMeans(squaresOf(filtered(x, kWeighting(rate))),
                                   std::size_t(std::lround(seconds * rate)), std::size_t(rate / 1000));
    return means.empty() ? -INFINITY : lufs(*std::max_element(means.begin(), means.end()));
}

// Gated integrated loudness: 400 ms blocks overlapping by three quarters,
// an absolute gate at -70 LUFS and a relative one 10 LU under the mean.
inline double integrated(const Signal& x, int rate)
{
    const std::size_t n = std::size_t(std::lround(0.4 * rate));
    std::vector<double> blocks;
    for (double m : windowMeans(squaresOf(filtered(x, kWeighting(rate))), n, n / 4))
        if (lufs(m) > -70)
            blocks.push_back(m);
    if (blocks.empty())
        return -INFINITY;
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double m : v)
            sum += m;
        return sum / double(v.size());
    };
    const double gate = lufs(mean(blocks)) - 10;
    std::vector<double> kept;
    for (double m : blocks)
        if (lufs(m) > gate)
            kept.push_back(m);
    return lufs(mean(kept));
}

// A clip's loudness: integrated when it lasts 0.4 s or longer, else its loudest 100 ms.
inline double clipLoudness(const Signal& x, int rate)
{
    return double(x.size()) >= 0.4 * rate ? integrated(x, rate) : loudest(x, rate);
}

// The energy below `hz` against the whole, in dB, from the DFT of the sound
// padded to four times its length.
inline double shareBelow(const Signal& x, int rate, double hz)
{
    std::size_t n = 1;
    while (n < 4 * x.size())
        n *= 2;
    double low = 0;
    for (std::size_t k = 0; double(k) * rate / double(n) < hz; ++k) {
        double re = 0, im = 0;
        const double w = -2.0 * M_PI * double(k) / double(n);
        for (std::size_t i = 0; i < x.size(); ++i) {
            re += x[i] * std::cos(w * double(i));
            im += x[i] * std::sin(w * double(i));
        }
        low += (re * re + im * im) * (k == 0 ? 1 : 2);
    }
    return db(low / (double(n) * energy(x)));
}

// The energy that a filter lets through against the whole, in dB.
inline double shareThrough(const Signal& x, const std::vector<Biquad>& stages)
{
    return db(energy(filtered(x, stages)) / energy(x));
}

// The level of every 10 ms, one a millisecond, in dB of full scale.
struct Levels {
    std::vector<double> db;
    double hopSeconds = 0.001;
    double loudest() const { return *std::max_element(db.begin(), db.end()); }
};

inline Levels levels(const Signal& x, int rate)
{
    Levels l;
    for (double m : windowMeans(squaresOf(x), std::size_t(rate / 100), std::size_t(rate / 1000)))
        l.db.push_back(db(m));
    return l;
}

// Runs of `minSeconds` or longer, after the first loud moment and before the
// last, where every 10 ms lies `depthDb` or more under the loudest.
struct Run {
    double start, seconds;
};
inline std::vector<Run> quietRuns(const Levels& l, double depthDb, double minSeconds)
{
    const double limit = l.loudest() - depthDb;
    std::size_t first = l.db.size(), last = 0;
    for (std::size_t i = 0; i < l.db.size(); ++i)
        if (l.db[i] > limit) {
            first = std::min(first, i);
            last = i;
        }
    std::vector<Run> runs;
    std::size_t start = 0;
    bool inRun = false;
    for (std::size_t i = first; i <= last && i < l.db.size(); ++i) {
        const bool quiet = l.db[i] <= limit;
        if (quiet && !inRun)
            start = i;
        if (!quiet && inRun) {
            const double seconds = double(i - start) * l.hopSeconds;
            if (seconds >= minSeconds)
                runs.push_back({double(start) * l.hopSeconds, seconds});
        }
        inRun = quiet;
    }
    return runs;
}

}  // namespace loudness
