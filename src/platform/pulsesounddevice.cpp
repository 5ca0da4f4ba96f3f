#include "platform/pulsesounddevice.h"

#include <pulse/pulseaudio.h>

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/clipreader.h"
#include "platform/wavedata.h"

namespace {

using Clock = std::chrono::steady_clock;

// A short buffer keeps a click prompt and a cut immediate, and still rides
// out a busy moment of the machine.
constexpr int kBufferMs = 100;
// A request made while the connection is being made plays if it comes up
// within this long; later it would be out of place.
constexpr auto kRequestWait = std::chrono::milliseconds(1500);
// A connection that is not up by then is given up: a server that is stopped,
// or a socket that accepts and never answers.
constexpr pa_usec_t kConnectLimitUs = 5 * PA_USEC_PER_SEC;
// After an attempt that failed, the next one (at a request) waits this long
// from its start, so a missing server costs nothing at every click.
constexpr auto kRetryAfter = std::chrono::seconds(5);
// How long shutdown() waits for the sound thread to let go of the library.
// Its teardown takes well under a millisecond; longer means it is hung.
constexpr auto kShutdownWait = std::chrono::milliseconds(300);

// Checked here rather than by the library: the game's thread calls nothing
// of it.
std::optional<pa_sample_spec> sampleSpec(const WaveInfo& info)
{
    pa_sample_spec spec{};
    switch (info.bitsPerSample) {
    case 8: spec.format = PA_SAMPLE_U8; break;
    case 16: spec.format = PA_SAMPLE_S16LE; break;
    case 32: spec.format = PA_SAMPLE_S32LE; break;
    default: return std::nullopt;
    }
    if (info.sampleRate <= 0 || info.sampleRate > int(PA_RATE_MAX) || info.channels <= 0
        || info.channels > int(PA_CHANNELS_MAX))
        return std::nullopt;
    spec.rate = static_cast<uint32_t>(info.sampleRate);
    spec.channels = static_cast<uint8_t>(info.channels);
    return spec;
}

struct SoundRequest {
    enum class Kind { Play, Loop, Stop };
    Kind kind = Kind::Stop;
    QByteArray wave;
    WaveInfo info;
    pa_sample_spec spec{};
    Clock::time_point made;
    std::uint64_t number = 0;
};

} // namespace

// What the game's thread and the sound thread share. The sound thread holds
// it too, so it outlives a device that left its thread behind. The mutex is
// held for moments only, never across a call into the library.
struct SoundShared {
    std::mutex mutex;
    std::condition_variable changed;      // `ended` became true
    std::optional<SoundRequest> pending;  // not yet taken by the sound thread
    std::uint64_t latest = 0;             // the number of the newest request
    bool connected = false;               // a stream can be made at once
    bool quit = false;
    bool ended = false;                   // the sound thread let go of the library
    std::atomic<bool> busy{false};
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    SoundShared() = default;
    SoundShared(const SoundShared&) = delete;
    SoundShared& operator=(const SoundShared&) = delete;
    ~SoundShared()
    {
        if (wakeFd >= 0)
            close(wakeFd);
    }

    // Never blocks: a counter that is full already says "look".
    void wake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }

    // The request numbered `number` plays, or has ended, unless a newer one
    // came meanwhile.
    void setBusy(std::uint64_t number, bool value)
    {
        const std::lock_guard lock(mutex);
        if (number == latest && !quit)
            busy.store(value);
    }
};

namespace {

// One clip on its way to the server, on the sound thread: its stream and
// where the reading is. Lives from the request until the next request, the
// stop or the end of the connection.
struct Playback {
    SoundShared* shared = nullptr;
    std::uint64_t number = 0;
    pa_stream* stream = nullptr;
    pa_operation* drain = nullptr;
    std::unique_ptr<ClipReader> reader;

    Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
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
        p->shared->setBusy(p->number, false);
    }

    static void onState(pa_stream* s, void* self)
    {
        auto* p = static_cast<Playback*>(self);
        if (pa_stream_get_state(s) == PA_STREAM_FAILED)
            p->shared->setBusy(p->number, false);
    }
};

// The sound thread: every call into the library is made here, on a main loop
// of its own that it runs itself, woken by the requests through an eventfd.
class SoundWorker {
public:
    explicit SoundWorker(std::shared_ptr<SoundShared> shared) : shared_(std::move(shared)) {}
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;

    void run()
    {
        mainloop_ = pa_mainloop_new();
        if (!mainloop_ || shared_->wakeFd < 0) {
            reportOnce("cannot start the sound thread");
        } else {
            api_ = pa_mainloop_get_api(mainloop_);
            wakeEvent_ = api_->io_new(api_, shared_->wakeFd, PA_IO_EVENT_INPUT, &SoundWorker::onWake, this);
            // Now, so the first sound does not wait for the server.
            if (!quitAsked())
                connect();
            while (!quitting_ && pa_mainloop_iterate(mainloop_, 1, nullptr) >= 0) {
            }
            // In order: the stream, the connection, the loop they ran on.
            closeConnection();
            if (wakeEvent_)
                api_->io_free(wakeEvent_);
        }
        if (mainloop_)
            pa_mainloop_free(mainloop_);
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->ended = true;
        }
        shared_->changed.notify_all();
    }

private:
    static void onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self)
    {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
        static_cast<SoundWorker*>(self)->takeRequest();
    }

    static void onContextState(pa_context* c, void* self)
    {
        auto* w = static_cast<SoundWorker*>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            w->connectionUp();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The library holds the context for the length of this call.
            w->connectionLost(pa_strerror(pa_context_errno(c)));
            break;
        default:
            break;
        }
    }

    static void onConnectLimit(pa_mainloop_api* api, pa_time_event* e, const struct timeval*, void* self)
    {
        auto* w = static_cast<SoundWorker*>(self);
        api->time_free(e);
        w->connectLimit_ = nullptr;
        if (!w->up_)
            w->connectionLost("the sound server does not answer");
    }

    bool quitAsked()
    {
        const std::lock_guard lock(shared_->mutex);
        return shared_->quit;
    }

    void takeRequest()
    {
        std::optional<SoundRequest> request;
        bool quit = false;
        {
            const std::lock_guard lock(shared_->mutex);
            request.swap(shared_->pending);
            quit = shared_->quit;
        }
        if (quit)
            quitting_ = true;
        else if (request)
            handle(std::move(*request));
    }

    void handle(SoundRequest request)
    {
        waiting_.reset();
        playback_.reset();
        if (request.kind == SoundRequest::Kind::Stop)
            return;
        if (up_) {
            startPlayback(request);
            return;
        }
        if (!context_) {
            // The server may have come back; not tried again at every request.
            if (Clock::now() < nextAttempt_)
                return;
            connect();
            if (!context_)
                return;
        }
        waiting_ = std::move(request);
    }

    void connect()
    {
        nextAttempt_ = Clock::now() + kRetryAfter;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "dak");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
        // Reads the user's own client setup: whatever it waits for, it waits
        // for here, on this thread.
        context_ = pa_context_new_with_proplist(api_, "dak", props);
        pa_proplist_free(props);
        if (!context_) {
            reportOnce("cannot make a connection");
            return;
        }
        // The device may have given up waiting meanwhile: go no further.
        if (quitAsked()) {
            closeConnection();
            return;
        }
        pa_context_set_state_callback(context_, &SoundWorker::onContextState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
            // Most failures here have already come through the state callback.
            if (context_)
                connectionLost(pa_strerror(pa_context_errno(context_)));
            return;
        }
        if (context_)
            connectLimit_ = pa_context_rttime_new(context_, pa_rtclock_now() + kConnectLimitUs,
                                                  &SoundWorker::onConnectLimit, this);
    }

    void connectionUp()
    {
        up_ = true;
        if (connectLimit_) {
            api_->time_free(connectLimit_);
            connectLimit_ = nullptr;
        }
        setConnected(true);
        if (!waiting_)
            return;
        const SoundRequest request = std::move(*waiting_);
        waiting_.reset();
        if (Clock::now() - request.made <= kRequestWait)
            startPlayback(request);
    }

    void connectionLost(const char* why)
    {
        reportOnce(why);
        // A server that was there may be back at once (restarted); one that
        // never answered is tried again later.
        if (up_)
            nextAttempt_ = Clock::now();
        closeConnection();
    }

    void closeConnection()
    {
        waiting_.reset();
        playback_.reset();
        if (connectLimit_) {
            api_->time_free(connectLimit_);
            connectLimit_ = nullptr;
        }
        if (pa_context* c = std::exchange(context_, nullptr)) {
            pa_context_set_state_callback(c, nullptr, nullptr);
            if (PA_CONTEXT_IS_GOOD(pa_context_get_state(c)))
                pa_context_disconnect(c);
            pa_context_unref(c);
        }
        up_ = false;
        setConnected(false);
    }

    void setConnected(bool connected)
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->connected = connected;
        if (!connected)
            shared_->busy.store(false);
    }

    void startPlayback(const SoundRequest& request)
    {
        auto p = std::make_unique<Playback>();
        p->shared = shared_.get();
        p->number = request.number;
        p->reader = std::make_unique<ClipReader>(request.wave, request.info,
                                                 request.kind == SoundRequest::Kind::Loop);
        p->stream = pa_stream_new(context_, "clip", &request.spec, nullptr);
        if (p->stream) {
            pa_stream_set_state_callback(p->stream, &Playback::onState, p.get());
            pa_stream_set_write_callback(p->stream, &Playback::onWrite, p.get());
            pa_buffer_attr attr;
            attr.maxlength = static_cast<uint32_t>(-1);
            attr.tlength =
                static_cast<uint32_t>(pa_usec_to_bytes(kBufferMs * PA_USEC_PER_MSEC, &request.spec));
            attr.prebuf = static_cast<uint32_t>(-1);
            attr.minreq = static_cast<uint32_t>(-1);
            attr.fragsize = static_cast<uint32_t>(-1);
            if (pa_stream_connect_playback(p->stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                           nullptr)
                == 0) {
                playback_ = std::move(p);
                shared_->setBusy(request.number, true);
                return;
            }
        }
        shared_->setBusy(request.number, false);
    }

    void reportOnce(const char* what)
    {
        if (reported_)
            return;
        reported_ = true;
        std::fprintf(stderr, "dak: no sound: %s\n", what);
    }

    std::shared_ptr<SoundShared> shared_;
    pa_mainloop* mainloop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_io_event* wakeEvent_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* connectLimit_ = nullptr;
    bool up_ = false;
    std::unique_ptr<Playback> playback_;
    std::optional<SoundRequest> waiting_;  // for the connection being made
    Clock::time_point nextAttempt_{};
    bool reported_ = false;
    bool quitting_ = false;
};

} // namespace

PulseSoundDevice::PulseSoundDevice() : shared_(std::make_shared<SoundShared>())
{
    // The sound thread takes none of the signals meant for the program: they
    // go to its other threads, and cut no call of the library short.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
        sigdelset(&all, sig);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
        worker_ = std::thread([shared = shared_] { SoundWorker(shared).run(); });
    } catch (const std::system_error&) {
        std::fprintf(stderr, "dak: no sound: cannot start the sound thread\n");
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

PulseSoundDevice::~PulseSoundDevice() { shutdown(); }

bool PulseSoundDevice::busy() const { return shared_->busy.load(); }

void PulseSoundDevice::shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    std::optional<SoundRequest> dropped;
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->quit = true;
        dropped.swap(shared_->pending);
        shared_->busy.store(false);
        shared_->wake();
        if (worker_.joinable())
            ended = shared_->changed.wait_for(lock, kShutdownWait, [this] { return shared_->ended; });
    }
    if (!worker_.joinable())
        return;
    if (ended)
        worker_.join();
    else
        worker_.detach();  // hung in the library: it holds what it still uses
}

void PulseSoundDevice::play(const QByteArray& wave) { start(wave, false); }

void PulseSoundDevice::loop(const QByteArray& wave) { start(wave, true); }

void PulseSoundDevice::stop()
{
    if (shutDown_)
        return;
    SoundRequest request;
    request.kind = SoundRequest::Kind::Stop;
    std::optional<SoundRequest> replaced;  // let go of outside the lock
    {
        const std::lock_guard lock(shared_->mutex);
        request.number = ++shared_->latest;
        replaced.swap(shared_->pending);
        shared_->pending = std::move(request);
        shared_->busy.store(false);
    }
    shared_->wake();
}

void PulseSoundDevice::start(const QByteArray& wave, bool looping)
{
    // A clip that cannot be played is a failed request, like an empty one:
    // whatever plays goes on.
    if (shutDown_)
        return;
    const std::optional<WaveInfo> info = parseWave(wave);
    if (!info || info->dataBytes <= 0)
        return;
    const std::optional<pa_sample_spec> spec = sampleSpec(*info);
    if (!spec)
        return;
    SoundRequest request;
    request.kind = looping ? SoundRequest::Kind::Loop : SoundRequest::Kind::Play;
    request.wave = wave;
    request.info = *info;
    request.spec = *spec;
    request.made = Clock::now();
    std::optional<SoundRequest> replaced;
    {
        const std::lock_guard lock(shared_->mutex);
        request.number = ++shared_->latest;
        replaced.swap(shared_->pending);
        shared_->pending = std::move(request);
        // Busy at once when the connection is up, so a caller that waits
        // for the end does not see the moment before the thread takes it.
        shared_->busy.store(shared_->connected);
    }
    shared_->wake();
}
