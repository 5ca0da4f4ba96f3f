#pragma once
#include <QAudio>
#include <QAudioFormat>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/sounddevice.h"

class QAudioSink;
class ClipReader;

// Plays WAVE clips from memory through Qt Multimedia, one at a time, on the
// thread that owns it. A clip that is not playable PCM WAVE is refused and
// leaves the sound that plays alone. Without an audio server or device every
// request is a quiet no-op.
class QtSoundDevice final : public QObject, public SoundDevice {
    Q_OBJECT
public:
    explicit QtSoundDevice(QObject* parent = nullptr);
    ~QtSoundDevice() override;

    void play(const QByteArray& wave) override;
    void loop(const QByteArray& wave) override;
    void stop() override;

    // True from a request until its clip has been played out (never, for a
    // loop, before the next request).
    bool busy() const { return active_ != nullptr; }

private:
    void start(const QByteArray& wave, bool looping);
    void onStateChanged(QAudio::State state);
    void finish();
    QAudioSink* sinkFor(const QAudioFormat& format);

    // One sink per format, kept for the whole run: deleting a sink makes Qt
    // run pending events, which must not happen in the middle of a request.
    std::vector<std::unique_ptr<QAudioSink>> sinks_;
    QAudioSink* active_ = nullptr;
    std::unique_ptr<ClipReader> reader_;
    QTimer drain_;
};
