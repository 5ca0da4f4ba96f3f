// The sound device with no audio server at all, and with a server or a
// client library that hangs. (Its playing is checked against a real server by
// test_sound.)
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <optional>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "machine/soundtable.h"
#include "platform/pulsesounddevice.h"
#include "support/wavetools.h"

namespace {

// Everything written to the process's stderr while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    QString finish()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        QFile f(file_.fileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(f.readAll());
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

TEST(PulseSoundDeviceWithoutServer, EveryRequestReturnsAtOnceAndStaysQuiet)
{
    // Before anything in this process talks to the sound system.
    qputenv("PULSE_SERVER", "unix:/nonexistent/dak-no-server");
    const QByteArray clip = wavetools::makeWave(wavetools::tone(2.0, 440.0));
    StderrCapture capture;
    {
        PulseSoundDevice device;
        const std::vector<std::pair<const char*, std::function<void()>>> requests{
            {"play", [&] { device.play(clip); }},
            {"loop", [&] { device.loop(clip); }},
            {"stop", [&] { device.stop(); }},
            {"play again", [&] { device.play(clip); }},
            {"play a program clip", [&] { device.play(loadClipResource(110)); }},
            {"play garbage", [&] { device.play(QByteArray("RIFF....WAVEjunk")); }},
            {"stop again", [&] { device.stop(); }},
        };
        for (const auto& [name, request] : requests) {
            QElapsedTimer timer;
            timer.start();
            request();
            EXPECT_LT(timer.elapsed(), 2000) << name;
            EXPECT_FALSE(device.busy()) << name;
            QTest::qWait(20);  // let anything queued run
        }
    }
    const QString err = capture.finish();
    std::cout << "[ measured ] stderr while playing without a server: \"" << err.trimmed().toStdString()
              << "\"\n";
    EXPECT_LE(err.trimmed().split(u'\n', Qt::SkipEmptyParts).size(), 1) << err.toStdString();
}

// Accepts connections on a Unix socket and reads what comes, never
// answering: to a client, what a stopped server looks like.
class SilentServer {
public:
    explicit SilentServer(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (pipe2(stop_, O_CLOEXEC) != 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || listen(listener_, 16) != 0)
            return;
        listening_ = true;
        thread_ = std::thread([this] { serve(); });
    }
    ~SilentServer()
    {
        if (thread_.joinable()) {
            [[maybe_unused]] const ssize_t n = write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0)
                close(fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return listening_; }
    int accepted() const { return accepted_.load(); }

private:
    void serve()
    {
        std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (;;) {
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[0].revents)
                break;
            if (fds[1].revents & POLLIN) {
                const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    fds.push_back({fd, POLLIN, 0});
                    ++accepted_;
                }
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                char buffer[4096];
                if (fds[i].revents && read(fds[i].fd, buffer, sizeof buffer) <= 0) {
                    close(fds[i].fd);
                    fds.erase(fds.begin() + std::ptrdiff_t(i--));
                }
            }
        }
        for (std::size_t i = 2; i < fds.size(); ++i)
            close(fds[i].fd);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

enum class Hang {
    SilentServer,       // the socket accepts and never answers
    ConfigNeverOpens,   // the library waits inside its own call for good
    ConfigOpensLater,   // ... and is let go once the device is gone
};

struct HangCase {
    const char* name;
    Hang hang;
};

void PrintTo(const HangCase& c, std::ostream* out) { *out << c.name; }

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Waits up to five seconds for `done`; a test's own deadline for something
// that must happen by itself.
bool eventually(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// In a process of its own, since the library reads the environment set here:
// the device made, asked for every request and ended. Prints what it
// measures and returns the number of failures.
int useDeviceAgainst(Hang hang)
{
    // Should anything hang for good, the process ends by the signal and the
    // case fails, instead of the whole run waiting.
    alarm(20);
    // Each call on the game's thread may take this long at most; shutdown()
    // waits a moment for the sound thread by design.
    constexpr qint64 kCallLimitMs = 250;
    constexpr qint64 kEndLimitMs = 1000;
    int failures = 0;
    auto timed = [&](const char* what, qint64 limitMs, const std::function<void()>& call) {
        // Named before the call, so a call that never returns shows.
        std::fprintf(stderr, "[ measured ] %s: ", what);
        QElapsedTimer timer;
        timer.start();
        call();
        const qint64 took = timer.elapsed();
        std::fprintf(stderr, "%lld ms\n", static_cast<long long>(took));
        if (took > limitMs) {
            std::fprintf(stderr, "FAIL %s took %lld ms, more than %lld\n", what, static_cast<long long>(took),
                         static_cast<long long>(limitMs));
            ++failures;
        }
    };

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QByteArray clip = wavetools::makeWave(wavetools::tone(2.0, 440.0));
    const QByteArray programClip = loadClipResource(110);
    const QString fifo = dir.filePath(QStringLiteral("client.conf"));
    std::optional<SilentServer> server;
    if (hang == Hang::SilentServer) {
        server.emplace(dir.filePath(QStringLiteral("s")));
        if (!server->listening()) {
            std::fprintf(stderr, "FAIL no socket to listen on\n");
            return 1;
        }
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("s"))));
    } else {
        // The library opens its client configuration inside its first call
        // and waits there for a writer that never comes.
        if (mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) {
            std::fprintf(stderr, "FAIL mkfifo: %s\n", std::strerror(errno));
            return 1;
        }
        qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(fifo));
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("none"))));
    }
    const int threadsBefore = threadCount();
    {
        std::unique_ptr<PulseSoundDevice> device;
        timed("construction", kCallLimitMs, [&] { device = std::make_unique<PulseSoundDevice>(); });
        const std::vector<std::pair<const char*, std::function<void()>>> requests{
            {"play", [&] { device->play(clip); }},
            {"loop", [&] { device->loop(clip); }},
            {"stop", [&] { device->stop(); }},
            {"play a program clip", [&] { device->play(programClip); }},
            {"play garbage", [&] { device->play(QByteArray("RIFF....WAVEjunk")); }},
            {"loop again", [&] { device->loop(programClip); }},
        };
        for (const auto& [name, request] : requests) {
            timed(name, kCallLimitMs, request);
            if (device->busy()) {
                std::fprintf(stderr, "FAIL busy after %s\n", name);
                ++failures;
            }
            // The sound thread takes the request meanwhile (or is stuck).
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        timed("shutdown", kEndLimitMs, [&] { device->shutdown(); });
        timed("destruction", kCallLimitMs, [&] { device.reset(); });
    }
    if (server && server->accepted() == 0) {
        std::fprintf(stderr, "FAIL the device never reached the silent server\n");
        ++failures;
    }
    if (hang == Hang::ConfigOpensLater) {
        // A writer lets the library read on; the thread left behind must
        // then end by itself, touching nothing of the device that is gone.
        const bool opened = eventually([&] {
            const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return false;
            close(fd);
            return true;
        });
        const bool ended = opened && eventually([&] { return threadCount() <= threadsBefore; });
        std::fprintf(stderr, "[ measured ] threads before %d, at the end %d\n", threadsBefore, threadCount());
        if (!opened || !ended) {
            std::fprintf(stderr, "FAIL the thread left behind %s\n",
                         opened ? "did not end once let go" : "was not waiting in the library");
            ++failures;
        }
    }
    return failures;
}

class PulseSoundDeviceHang : public ::testing::TestWithParam<HangCase> {};

// Everything returns at once on the calling thread, busy() stays false, and
// the process ends normally, even with the library's thread still stuck.
TEST_P(PulseSoundDeviceHang, NeverHoldsTheCaller)
{
    if (QDir::tempPath().size() > 80)
        GTEST_SKIP() << "the temporary folder's name is too long for a socket's";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int failures = useDeviceAgainst(GetParam().hang);
            std::fprintf(stderr, failures == 0 ? "every call returned in time\n" : "%d failures\n", failures);
            std::fflush(stderr);
            std::exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::Truly([](const std::string& err) {
            // What the process measured, shown whether it passed or not.
            std::cout << err;
            return err.find("every call returned in time\n") != std::string::npos;
        }));
}

INSTANTIATE_TEST_SUITE_P(Hangs, PulseSoundDeviceHang,
                         ::testing::Values(HangCase{"SilentServer", Hang::SilentServer},
                                           HangCase{"ConfigNeverOpens", Hang::ConfigNeverOpens},
                                           HangCase{"ConfigOpensLater", Hang::ConfigOpensLater}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
