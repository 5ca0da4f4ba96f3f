#pragma once
#include <QByteArray>
#include <optional>

// Where the samples of a linear PCM WAVE file lie and how to read them.
struct WaveInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;       // 8 (unsigned), 16 or 32 (signed)
    qsizetype dataOffset = 0;    // first byte of the samples
    qsizetype dataBytes = 0;     // whole frames only

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    qint64 frames() const { return dataBytes / bytesPerFrame(); }
    double seconds() const { return double(frames()) / sampleRate; }
};

// Walks the RIFF chunks: "fmt " and "data" are read, any other chunk is
// skipped. Anything malformed, or a format we cannot play, gives nothing.
// A data chunk that claims more than the file holds is cut to what is there.
std::optional<WaveInfo> parseWave(const QByteArray& bytes);
