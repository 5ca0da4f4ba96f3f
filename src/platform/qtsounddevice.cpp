#include "platform/qtsounddevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/clipreader.h"
#include "platform/wavedata.h"

namespace {
QAudioFormat audioFormat(const WaveInfo& info)
{
    QAudioFormat f;
    f.setSampleRate(info.sampleRate);
    f.setChannelCount(info.channels);
    f.setSampleFormat(info.bitsPerSample == 8    ? QAudioFormat::UInt8
                      : info.bitsPerSample == 16 ? QAudioFormat::Int16
                                                 : QAudioFormat::Int32);
    return f;
}

// A short buffer keeps a click prompt and a cut immediate; it still rides out
// a busy moment of the user-interface thread, which feeds it.
constexpr qint64 kBufferUs = 250'000;
// Once the last byte is handed over, what is still buffered plays out within
// the buffer's length plus the server's own latency; stopping earlier would
// cut the end of the clip.
constexpr int kDrainMarginMs = 400;
}  // namespace

QtSoundDevice::QtSoundDevice(QObject* parent) : QObject(parent)
{
    drain_.setSingleShot(true);
    connect(&drain_, &QTimer::timeout, this, &QtSoundDevice::finish);
}

QtSoundDevice::~QtSoundDevice()
{
    finish();
    sinks_.clear();
}

void QtSoundDevice::play(const QByteArray& wave) { start(wave, false); }

void QtSoundDevice::loop(const QByteArray& wave) { start(wave, true); }

void QtSoundDevice::stop() { finish(); }

void QtSoundDevice::finish()
{
    drain_.stop();
    if (active_) {
        // Stopping detaches the sink from the reader before the reader goes.
        QAudioSink* sink = active_;
        active_ = nullptr;
        sink->stop();
    }
    reader_.reset();
}

void QtSoundDevice::start(const QByteArray& wave, bool looping)
{
    // A clip that cannot be played is a failed request, like an empty one:
    // whatever plays goes on.
    const std::optional<WaveInfo> info = parseWave(wave);
    if (!info)
        return;
    finish();
    QAudioSink* sink = sinkFor(audioFormat(*info));
    if (!sink)
        return;
    reader_ = std::make_unique<ClipReader>(wave, *info, looping);
    sink->start(reader_.get());
    if (sink->state() == QAudio::StoppedState) {
        // The server refused the stream: nothing plays.
        reader_.reset();
        return;
    }
    active_ = sink;
}

QAudioSink* QtSoundDevice::sinkFor(const QAudioFormat& format)
{
    for (const auto& s : sinks_)
        if (s->format() == format)
            return s.get();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;  // no server or no output: stay silent
    auto sink = std::make_unique<QAudioSink>(device, format);
    if (sink->isNull())
        return nullptr;
    sink->setBufferSize(format.bytesForDuration(kBufferUs));
    QAudioSink* raw = sink.get();
    connect(raw, &QAudioSink::stateChanged, this, [this, raw](QAudio::State state) {
        if (raw == active_)
            onStateChanged(state);
    });
    sinks_.push_back(std::move(sink));
    return raw;
}

void QtSoundDevice::onStateChanged(QAudio::State state)
{
    if (!active_ || !reader_)
        return;
    if (state == QAudio::StoppedState) {
        // Lost the server in the middle of a clip.
        if (active_->error() != QAudio::NoError)
            finish();
        return;
    }
    // Idle with every byte handed over: the sink still holds the end of the
    // clip. Let it play out instead of stopping now.
    if (state == QAudio::IdleState && reader_->atEnd() && !drain_.isActive()) {
        const qint64 buffered = active_->format().durationForBytes(active_->bufferSize());
        drain_.start(int(buffered / 1000) + kDrainMarginMs);
    }
}
