#pragma once
#include <QByteArray>

// Plays one WAVE clip at a time from memory. Every request ends the sound
// that plays before it starts its own; nothing is mixed or queued.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Asynchronous: returns at once, the clip plays to its very end.
    virtual void play(const QByteArray& wave) = 0;
    // Repeats the clip until the next request.
    virtual void loop(const QByteArray& wave) = 0;
    // Ends whatever plays.
    virtual void stop() = 0;
};
