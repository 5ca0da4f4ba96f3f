// The sound device against a real PulseAudio server: a null sink whose
// monitor is recorded with parecord (tests/pulse_fixture.sh starts the server).
// These tests play in real time; margins are wide so a busy machine passes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

#include "machine/soundtable.h"
#include "platform/pulsesounddevice.h"
#include "support/scopedenv.h"
#include "support/wavetools.h"

using namespace wavetools;

namespace {

// Records everything the null sink of the server in PULSE_SERVER plays, as mono 16-bit 44.1 kHz.
class Recorder {
public:
    Recorder()
    {
        path_ = dir_.filePath(QStringLiteral("take.wav"));
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start(QStringLiteral("parecord"),
                    {QStringLiteral("--device=ci_sink.monitor"), QStringLiteral("--file-format=wav"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20"), path_});
        started_ = proc_.waitForStarted(10000) &&
                   QTest::qWaitFor([this] { return QFileInfo(path_).size() > 44 + kRate / 5; }, 15000);
    }
    bool started() const { return started_; }

    std::vector<qint16> finish()
    {
        proc_.terminate();
        if (!proc_.waitForFinished(10000))
            proc_.kill();
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = f.readAll();
        // Should the header not have been finalised, the data runs to the end.
        if (bytes.size() > 44 && qFromLittleEndian<quint32>(bytes.constData() + 40) == 0)
            qToLittleEndian<quint32>(quint32(bytes.size() - 44), bytes.data() + 40);
        return samplesOf(bytes);
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QProcess proc_;
    bool started_ = false;
};

class PulseSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "needs the PulseAudio fixture (run through ctest)";
        ASSERT_TRUE(recorder_.started()) << "parecord did not start recording";
        QTest::qWait(200);  // some silence before the first sound
    }

    // Waits for the device to finish a one-shot clip, then a little more.
    void waitUntilPlayedOut(double clipSeconds)
    {
        const int limit = int(clipSeconds * 1000) + 8000;
        EXPECT_TRUE(QTest::qWaitFor([this] { return !device_.busy(); }, limit))
            << "the device never let go of its sink";
        QTest::qWait(300);
    }

    PulseSoundDevice device_;
    Recorder recorder_;
};

TEST_F(PulseSound, OneShotIsHeardToItsLastSample)
{
    // No silent tail: whatever the device drops at the end goes missing.
    const QByteArray clip = makeWave(tone(1.0, 440.0));
    QElapsedTimer timer;
    timer.start();
    device_.play(clip);
    EXPECT_LT(timer.elapsed(), 1000) << "play() must not wait for the clip";
    waitUntilPlayedOut(1.0);

    const std::vector<qint16> take = recorder_.finish();
    const auto span = loudSpan(take);
    ASSERT_TRUE(span) << "nothing was heard";
    std::cout << "[ measured ] 1.000 s tone heard for " << span->seconds() << " s\n";
    EXPECT_GE(span->seconds(), 0.95 * 1.0);
    EXPECT_LE(span->seconds(), 1.05);
    EXPECT_LT(longestGap(take, *span), 0.1);
}

class PulseClip : public PulseSound, public ::testing::WithParamInterface<int> {};

TEST_P(PulseClip, ProgramClipIsHeardWhole)
{
    const int n = GetParam();
    const QByteArray clip = loadClipResource(n);
    const auto own = loudSpan(samplesOf(clip));
    ASSERT_TRUE(own) << "clip " << n << " is silent or missing";
    device_.play(clip);
    waitUntilPlayedOut(double(samplesOf(clip).size()) / kRate);

    const std::vector<qint16> take = recorder_.finish();
    const auto heard = loudSpan(take);
    ASSERT_TRUE(heard) << "clip " << n << " was not heard";
    std::cout << "[ measured ] clip " << n << ": " << own->seconds() << " s of sound, heard "
              << heard->seconds() << " s\n";
    EXPECT_GE(heard->seconds(), 0.95 * own->seconds());
    EXPECT_LE(heard->seconds(), own->seconds() + 0.1);
}

// A short, a middling and a long clip of the program's own.
INSTANTIATE_TEST_SUITE_P(Clips, PulseClip, ::testing::Values(113, 110, 103, 101));

TEST_F(PulseSound, LoopRepeatsSeamlesslyUntilStopped)
{
    // 110 whole cycles of 440 Hz in 0.25 s: the clip joins itself exactly.
    const QByteArray clip = makeWave(tone(0.25, 440.0));
    device_.loop(clip);
    QTest::qWait(1500);
    QElapsedTimer timer;
    timer.start();
    device_.stop();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(device_.busy());
    QTest::qWait(700);

    const std::vector<qint16> take = recorder_.finish();
    const auto span = loudSpan(take);
    ASSERT_TRUE(span) << "nothing was heard";
    std::cout << "[ measured ] loop heard for " << span->seconds() << " s (stop after 1.5 s), longest gap "
              << longestGap(take, *span) * 1000 << " ms, silence after it "
              << double(take.size() - span->last) / kRate << " s\n";
    EXPECT_GT(span->seconds(), 2 * 0.25 * 2) << "fewer than four passes of the loop";
    EXPECT_LT(span->seconds(), 1.5 + 0.5) << "the loop went on after stop()";
    EXPECT_LT(longestGap(take, *span), 0.1);
    EXPECT_GT(double(take.size() - span->last) / kRate, 0.4) << "no silence after stop()";
}

TEST_F(PulseSound, UnplayableClipLeavesTheSoundPlaying)
{
    device_.play(makeWave(tone(1.0, 440.0)));
    QTest::qWait(300);
    device_.play(QByteArray("RIFF\x04\0\0\0WAVE"));
    EXPECT_TRUE(device_.busy());
    waitUntilPlayedOut(1.0);

    const std::vector<qint16> take = recorder_.finish();
    const auto span = loudSpan(take);
    ASSERT_TRUE(span) << "nothing was heard";
    EXPECT_GE(span->seconds(), 0.95);
}

struct CutCase {
    const char* name;
    bool firstLoops;
};

class PulseCut : public PulseSound, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PulseCut, NewRequestEndsTheSoundBeforeIt)
{
    const QByteArray first = makeWave(tone(GetParam().firstLoops ? 0.25 : 3.0, 440.0));
    const QByteArray second = makeWave(tone(0.5, 880.0));
    if (GetParam().firstLoops)
        device_.loop(first);
    else
        device_.play(first);
    QTest::qWait(800);
    device_.play(second);
    waitUntilPlayedOut(0.5);

    const std::vector<qint16> take = recorder_.finish();
    const auto span = loudSpan(take);
    ASSERT_TRUE(span) << "nothing was heard";
    std::cout << "[ measured ] " << GetParam().name << ": heard " << span->seconds()
              << " s (first sound cut after 0.8 s, then 0.5 s)\n";
    // Ends with the second clip alone, 0.5 s of it, and nothing after.
    const std::size_t endWindow = kRate * 3 / 10;
    EXPECT_NEAR(pitchAt(take, span->last + 1 - endWindow, endWindow), 880.0, 40.0);
    EXPECT_NEAR(pitchAt(take, span->first, endWindow), 440.0, 25.0);
    EXPECT_GT(span->seconds(), 1.0);
    EXPECT_LT(span->seconds(), 0.8 + 0.5 + 0.6) << "the first sound was not cut";
}

INSTANTIATE_TEST_SUITE_P(Requests, PulseCut,
                         ::testing::Values(CutCase{"play after play", false},
                                           CutCase{"play after loop", true}),
                         [](const auto& info) { return info.param.firstLoops ? "AfterLoop" : "AfterPlay"; });

// A sound server of the test's own (tests/pulse_fixture.sh), to stop, kill
// and start again while the device plays on it.
class OwnServer {
public:
    OwnServer()
        : dir_(QDir::tempPath().size() <= 60 ? QDir::tempPath() + QStringLiteral("/dak-pulse-XXXXXX")
                                             // a socket's name holds about a hundred bytes
                                             : QStringLiteral("/tmp/dak-pulse-XXXXXX"))
    {
    }
    ~OwnServer()
    {
        signal(SIGCONT);
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral(DAK_PULSE_FIXTURE), QStringLiteral("stop"), dir_.path()});
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool start()
    {
        if (!dir_.isValid()
            || QProcess::execute(QStringLiteral("sh"),
                                 {QStringLiteral(DAK_PULSE_FIXTURE), QStringLiteral("start"), dir_.path()})
                   != 0)
            return false;
        QFile pidFile(dir_.filePath(QStringLiteral("pulse.pid")));
        pid_ = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
        return pid_ > 0;
    }
    void signal(int sig)
    {
        if (pid_ > 0)
            ::kill(pid_, sig);
    }
    QByteArray address() const
    {
        return "unix:" + QFile::encodeName(dir_.filePath(QStringLiteral("runtime/pulse/native")));
    }

private:
    QTemporaryDir dir_;
    pid_t pid_ = 0;
};

// Every request returns at once, whatever the server does: stopped when the
// device starts, going on, stopped during play, killed and started again. And
// once it is back, a clip is heard whole.
TEST(PulseServerComesAndGoes, RequestsNeverWaitAndSoundComesBack)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "needs the PulseAudio fixture (run through ctest)";
    constexpr qint64 kCallLimitMs = 250;
    const QByteArray loopClip = makeWave(tone(0.25, 440.0));
    const QByteArray clip = makeWave(tone(0.5, 660.0));
    auto prompt = [&](const char* what, const std::function<void()>& call) {
        QElapsedTimer timer;
        timer.start();
        call();
        EXPECT_LT(timer.elapsed(), kCallLimitMs) << what;
    };

    OwnServer server;
    ASSERT_TRUE(server.start()) << "the test's own sound server did not start";
    const ScopedEnv address("PULSE_SERVER", server.address());
    server.signal(SIGSTOP);
    PulseSoundDevice device;
    {
        SCOPED_TRACE("the server stopped from the start");
        prompt("play", [&] { device.play(clip); });
        prompt("loop", [&] { device.loop(loopClip); });
        prompt("stop", [&] { device.stop(); });
        prompt("play again", [&] { device.play(clip); });
        EXPECT_FALSE(device.busy());
    }

    // The connection made while it was stopped comes up.
    server.signal(SIGCONT);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!device.busy())
                device.loop(loopClip);
            return device.busy();
        },
        10000))
        << "the device did not play once the server went on";

    {
        SCOPED_TRACE("the server stopped during play");
        server.signal(SIGSTOP);
        prompt("play", [&] { device.play(clip); });
        prompt("loop", [&] { device.loop(loopClip); });
        prompt("stop", [&] { device.stop(); });
    }

    // Gone, and a new one in its place, with nothing asked meanwhile.
    server.signal(SIGKILL);
    ASSERT_TRUE(server.start()) << "the sound server did not start again";
    Recorder recorder;
    ASSERT_TRUE(recorder.started()) << "parecord did not start recording";
    prompt("play on the new server", [&] { device.play(clip); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return device.busy(); }, 5000)) << "nothing played on the new server";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !device.busy(); }, 8000));
    QTest::qWait(300);
    const std::vector<qint16> take = recorder.finish();
    const auto span = loudSpan(take);
    ASSERT_TRUE(span) << "nothing was heard from the new server";
    std::cout << "[ measured ] on the server started again: heard " << span->seconds() << " s of a 0.5 s clip\n";
    EXPECT_GE(span->seconds(), 0.95 * 0.5);
    EXPECT_LE(span->seconds(), 0.5 + 0.1);
}

}  // namespace
