#pragma once
#include <QByteArray>
#include <QIODevice>
#include <atomic>

#include "platform/wavedata.h"

// The samples of one clip, read straight out of the clip's own buffer (shared,
// never copied). A looping reader wraps from the last frame to the first
// without a gap, forever.
class ClipReader final : public QIODevice {
public:
    ClipReader(const QByteArray& wave, const WaveInfo& info, bool looping);

    bool isSequential() const override { return true; }
    // The sink asks for the size to start a clip shorter than its prebuffer.
    qint64 size() const override;
    qint64 bytesAvailable() const override;
    // Also asked from the audio server's thread when the sink runs dry.
    bool atEnd() const override { return !looping_ && pos_.load() >= end_; }
    bool looping() const { return looping_; }
    // The same bytes as the caller's buffer, not a copy of them.
    const QByteArray& wave() const { return wave_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray wave_;
    const qint64 begin_, end_;
    const bool looping_;
    std::atomic<qint64> pos_;
};
