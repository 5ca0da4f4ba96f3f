#pragma once
// The real machine window on the real pacer, silent, with a store of its own:
// what the benchmarks that time whole plays stand on.
#include <QApplication>
#include <QTemporaryDir>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/desktopdisplay.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/screeninfo.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "platform/sounddevice.h"

class Silence final : public SoundDevice {
public:
    void play(const QByteArray&) override {}
    void loop(const QByteArray&) override {}
    void stop() override {}
};

template <class Random>
struct BenchMachine {
    QTemporaryDir dir;
    IniSettingsStore settings{dir.path()};
    Silence sound;
    Random random;
    EventLoopPacer pacer;
    QtMessageBoxes messages;
    QtScreenInfo screen;
    DesktopDisplaySettings display;
    DesktopShell shell;
    Platform platform{settings, sound, random, pacer, messages, screen, display, shell};
    Program program;
    Pictures pictures{qApp->devicePixelRatio()};
    dak w{program, platform, pictures};

    BenchMachine()
    {
        w.quitApplication = [] {};
        w.Form_Load();
    }
};
