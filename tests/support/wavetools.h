#pragma once
// Building and measuring WAVE data in tests.
#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/wavedata.h"

namespace wavetools {

constexpr int kRate = 44100;

// A canonical mono 16-bit file: RIFF, "fmt ", then `extra` chunks, then "data".
inline QByteArray makeWave(const std::vector<qint16>& samples, int rate = kRate,
                           const QByteArray& extra = {})
{
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray data(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 2));
    QByteArray body = "WAVE";
    body += "fmt " + le32(16) + le16(1) + le16(1) + le32(quint32(rate)) + le32(quint32(rate * 2)) +
            le16(2) + le16(16);
    body += extra;
    body += "data" + le32(quint32(data.size())) + data;
    return "RIFF" + le32(quint32(body.size())) + body;
}

// A steady sine that starts and stops on a zero crossing at full level: any
// part of it that goes missing shows in a recording.
inline std::vector<qint16> tone(double seconds, double hz, double amplitude = 0.5)
{
    const auto n = static_cast<std::size_t>(std::lround(seconds * kRate));
    std::vector<qint16> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = qint16(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * double(i) / kRate)));
    return s;
}

// The first channel's samples of a 16-bit file (a recording or a clip).
inline std::vector<qint16> samplesOf(const QByteArray& wave)
{
    const std::optional<WaveInfo> info = parseWave(wave);
    if (!info || info->bitsPerSample != 16)
        return {};
    std::vector<qint16> out(std::size_t(info->frames()));
    const char* p = wave.constData() + info->dataOffset;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<qint16>(p + i * std::size_t(info->bytesPerFrame()));
    return out;
}

// Samples at or below this (about -50 dBFS) count as silence.
constexpr int kSilence = 100;

struct Span {
    std::size_t first = 0, last = 0;  // first and last loud sample
    double seconds(int rate = kRate) const { return double(last + 1 - first) / rate; }
};

inline std::optional<Span> loudSpan(const std::vector<qint16>& s, std::size_t from = 0,
                                    std::size_t to = std::size_t(-1))
{
    to = std::min(to, s.size());
    Span span;
    bool found = false;
    for (std::size_t i = from; i < to; ++i)
        if (std::abs(int(s[i])) > kSilence) {
            if (!found)
                span.first = i;
            span.last = i;
            found = true;
        }
    return found ? std::optional<Span>(span) : std::nullopt;
}

// Longest run of silent samples strictly inside [first, last].
inline double longestGap(const std::vector<qint16>& s, const Span& span, int rate = kRate)
{
    std::size_t best = 0, run = 0;
    for (std::size_t i = span.first; i <= span.last; ++i) {
        run = std::abs(int(s[i])) > kSilence ? 0 : run + 1;
        best = std::max(best, run);
    }
    return double(best) / rate;
}

// Zero crossings per second over a window, halved: the pitch of a pure tone.
inline double pitchAt(const std::vector<qint16>& s, std::size_t from, std::size_t length, int rate = kRate)
{
    std::size_t crossings = 0;
    const std::size_t to = std::min(s.size(), from + length);
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++crossings;
    return to > from ? crossings * rate / 2.0 / double(to - from) : 0.0;
}

}  // namespace wavetools
