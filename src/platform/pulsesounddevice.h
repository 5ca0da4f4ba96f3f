#pragma once
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/sounddevice.h"

struct pa_threaded_mainloop;
struct pa_context;
struct Playback;

// Plays WAVE clips from memory through the PulseAudio client library (also
// served by PipeWire), one at a time. The library runs its own thread; every
// request takes its lock and returns at once. A clip that is not playable PCM
// WAVE is refused and leaves the sound that plays alone. Without a sound
// server every request is a quiet no-op (one line on standard error, once).
//
// Everything the library owns is torn down by shutdown() (or the destructor),
// in order, while the program still runs: nothing of it is left for the
// process's own exit to clean up.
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
    // loop, before the next request).
    bool busy() const { return busy_.load(); }

    // Ends the sound and the connection; later requests do nothing.
    void shutdown();

private:
    friend struct Playback;
    void start(const QByteArray& wave, bool looping);
    // With the lock held.
    bool connected();
    void beginConnecting();
    void endPlayback();
    void reportOnce(const char* what);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    std::unique_ptr<Playback> playback_;
    std::chrono::steady_clock::time_point lastAttempt_{};
    std::atomic<bool> busy_{false};
    bool reported_ = false;
    bool shutDown_ = false;
};
