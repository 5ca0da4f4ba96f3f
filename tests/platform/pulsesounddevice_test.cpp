// The sound device with no audio server at all. (Its playing is checked
// against a real server by test_sound.)
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <unistd.h>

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

}  // namespace
