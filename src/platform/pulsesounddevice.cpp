#include "platform/pulsesounddevice.h"

#include <pulse/pulseaudio.h>

#include <QByteArray>
#include <cstdio>
#include <optional>
#include <thread>

#include "platform/clipreader.h"
#include "platform/wavedata.h"

namespace {

// A short buffer keeps a click prompt and a cut immediate, and still rides
// out a busy moment of the machine.
constexpr int kBufferMs = 100;
// How long a request waits for the server to answer a new connection, and how
// soon after a failed one the next request tries again.
constexpr auto kConnectWait = std::chrono::milliseconds(1500);
constexpr auto kRetryAfter = std::chrono::seconds(5);

std::optional<pa_sample_spec> sampleSpec(const WaveInfo& info)
{
    pa_sample_spec spec{};
    switch (info.bitsPerSample) {
    case 8: spec.format = PA_SAMPLE_U8; break;
    case 16: spec.format = PA_SAMPLE_S16LE; break;
    case 32: spec.format = PA_SAMPLE_S32LE; break;
    default: return std::nullopt;
    }
    spec.rate = static_cast<uint32_t>(info.sampleRate);
    spec.channels = static_cast<uint8_t>(info.channels);
    if (!pa_sample_spec_valid(&spec))
        return std::nullopt;
    return spec;
}

} // namespace

// One clip on its way to the server: its stream and where the reading is.
// Lives from the request until the next request, the stop or the shutdown;
// the library's callbacks reach it only while the lock is held.
struct Playback {
    PulseSoundDevice* device = nullptr;
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
    std::unique_ptr<ClipReader> reader;

    ~Playback()
    {
        if (drain) {
            pa_operation_cancel(drain);
            pa_operation_unref(drain);
        }
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
    }

    static void onWrite(pa_stream* s, size_t bytes, void* self)
    {
        auto* p = static_cast<Playback*>(self);
        while (bytes > 0 && !p->reader->atEnd()) {
            void* buffer = nullptr;
            size_t n = bytes;
            if (pa_stream_begin_write(s, &buffer, &n) < 0 || !buffer || n == 0)
                return;
            const qint64 got = p->reader->read(static_cast<char*>(buffer), qint64(n));
            if (got <= 0) {
                pa_stream_cancel_write(s);
                break;
            }
            pa_stream_write(s, buffer, size_t(got), nullptr, 0, PA_SEEK_RELATIVE);
            bytes -= size_t(got);
        }
        if (p->reader->atEnd() && !p->drain) {
            // The whole clip is handed over: start it even if it is shorter
            // than the buffer, and hear when its last sample has played.
            if (pa_operation* o = pa_stream_trigger(s, nullptr, nullptr))
                pa_operation_unref(o);
            p->drain = pa_stream_drain(s, &Playback::onDrained, p);
        }
    }

    static void onDrained(pa_stream*, int, void* self)
    {
        auto* p = static_cast<Playback*>(self);
        if (p->drain) {
            pa_operation_unref(p->drain);
            p->drain = nullptr;
        }
        p->device->busy_.store(false);
    }

    static void onState(pa_stream* s, void* self)
    {
        if (pa_stream_get_state(s) == PA_STREAM_FAILED)
            static_cast<Playback*>(self)->device->busy_.store(false);
    }
};

PulseSoundDevice::PulseSoundDevice()
{
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_ || pa_threaded_mainloop_start(mainloop_) < 0) {
        if (mainloop_)
            pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        reportOnce("cannot start the sound thread");
        return;
    }
    // Connect now, so the first sound does not wait for the server.
    pa_threaded_mainloop_lock(mainloop_);
    beginConnecting();
    pa_threaded_mainloop_unlock(mainloop_);
}

PulseSoundDevice::~PulseSoundDevice() { shutdown(); }

void PulseSoundDevice::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    if (!mainloop_)
        return;
    pa_threaded_mainloop_lock(mainloop_);
    endPlayback();
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
}

void PulseSoundDevice::reportOnce(const char* what)
{
    if (reported_)
        return;
    reported_ = true;
    std::fprintf(stderr, "dak: no sound: %s\n", what);
}

void PulseSoundDevice::beginConnecting()
{
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    lastAttempt_ = std::chrono::steady_clock::now();
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "dak");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), "dak", props);
    pa_proplist_free(props);
    if (context_ && pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        reportOnce(pa_strerror(pa_context_errno(context_)));
}

bool PulseSoundDevice::connected()
{
    if (!context_)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kConnectWait;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            reportOnce(pa_strerror(pa_context_errno(context_)));
            // The server may come back; try again now and then, not at
            // every request.
            if (std::chrono::steady_clock::now() - lastAttempt_ < kRetryAfter)
                return false;
            beginConnecting();
            if (!context_)
                return false;
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pa_threaded_mainloop_unlock(mainloop_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(mainloop_);
    }
}

void PulseSoundDevice::endPlayback()
{
    playback_.reset();
    busy_.store(false);
}

void PulseSoundDevice::play(const QByteArray& wave) { start(wave, false); }

void PulseSoundDevice::loop(const QByteArray& wave) { start(wave, true); }

void PulseSoundDevice::stop()
{
    if (!mainloop_ || shutDown_)
        return;
    pa_threaded_mainloop_lock(mainloop_);
    endPlayback();
    pa_threaded_mainloop_unlock(mainloop_);
}

void PulseSoundDevice::start(const QByteArray& wave, bool looping)
{
    // A clip that cannot be played is a failed request, like an empty one:
    // whatever plays goes on.
    const std::optional<WaveInfo> info = parseWave(wave);
    if (!info || info->dataBytes <= 0 || !mainloop_ || shutDown_)
        return;
    const std::optional<pa_sample_spec> spec = sampleSpec(*info);
    if (!spec)
        return;

    pa_threaded_mainloop_lock(mainloop_);
    endPlayback();
    if (connected()) {
        auto p = std::make_unique<Playback>();
        p->device = this;
        p->reader = std::make_unique<ClipReader>(wave, *info, looping);
        p->stream = pa_stream_new(context_, "clip", &*spec, nullptr);
        if (p->stream) {
            pa_stream_set_state_callback(p->stream, &Playback::onState, p.get());
            pa_stream_set_write_callback(p->stream, &Playback::onWrite, p.get());
            pa_buffer_attr attr;
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferMs * PA_USEC_PER_MSEC, &*spec));
            attr.prebuf = static_cast<uint32_t>(-1);
            attr.minreq = static_cast<uint32_t>(-1);
            attr.fragsize = static_cast<uint32_t>(-1);
            if (pa_stream_connect_playback(p->stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY,
                                           nullptr, nullptr)
                == 0) {
                playback_ = std::move(p);
                busy_.store(true);
            }
        }
    }
    pa_threaded_mainloop_unlock(mainloop_);
}
