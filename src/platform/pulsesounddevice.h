#pragma once
#include <memory>
#include <thread>

#include "platform/sounddevice.h"

struct SoundShared;

// Plays WAVE clips from memory through the PulseAudio client library (also
// served by PipeWire), one at a time.
//
// The library is only ever called on a thread of the device's own, which runs
// the library's main loop itself: the connection is made there, and made again
// there after a failure. A request parses the clip, leaves it for that thread
// under a lock of the device's own (never held across a call into the
// library) and wakes it: it returns at once, whatever the library or the
// server does. A newer request replaces one the thread has not taken yet. A
// clip that is not playable PCM WAVE is refused and leaves the sound that
// plays alone. Without a sound server every request is a quiet no-op (one
// line on standard error, once); a server or a library that hangs only
// silences the game.
//
// shutdown() (or the destructor) has the thread tear the stream and the
// connection down in order, while the program still runs, and waits a moment
// for it. A thread hung inside the library is left behind: it keeps alive
// whatever it still uses, and the program ends without it.
class PulseSoundDevice final : public SoundDevice {
public:
    PulseSoundDevice();
    ~PulseSoundDevice() override;
    PulseSoundDevice(const PulseSoundDevice&) = delete;
    PulseSoundDevice& operator=(const PulseSoundDevice&) = delete;

    void play(const QByteArray& wave) override;
    void loop(const QByteArray& wave) override;
    void stop() override;

    // True from a request until its clip has been played out (never, for a
    // loop, before the next request). A request made while there is no
    // connection yet is busy only once its clip starts.
    bool busy() const;

    // Ends the sound and the connection; later requests do nothing.
    void shutdown();

private:
    void start(const QByteArray& wave, bool looping);

    std::shared_ptr<SoundShared> shared_;
    std::thread worker_;
    bool shutDown_ = false;
};
