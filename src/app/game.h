#pragma once
#include "art/pictures.h"
#include "machine/dak.h"
#include "machine/program.h"
#include "platform/desktopdisplay.h"
#include "platform/exitsignals.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/pulsesounddevice.h"
#include "platform/randomsource.h"
#include "platform/screeninfo.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "platform/windowdestroywatch.h"

// The whole program on the desktop's real services: the settings store, the
// sound, the random source, the pacer, the screen and the display, the shared
// record, the pictures and the main window. Needs a QApplication.
//
// Every way out runs the window's orderly exit: its close box and "exit",
// the termination signals, the session's end (the application's quit), the
// window destroyed by another client; and when the toolkit ends the process
// itself (the display connection lost), the record is still saved. A write
// to a connection that is gone never ends the process.
class Game {
public:
    Game();
    ~Game();
    dak& window() { return machine_; }
    // Loads the main window; false when its start-up check ended the program.
    bool start();

private:
    static void atProcessExit();

    IniSettingsStore settings_;
    PulseSoundDevice sound_;  // outlives the window, which stops it when it closes
    EngineRandomSource random_;
    EventLoopPacer pacer_;
    QtMessageBoxes messages_;
    QtScreenInfo screen_;
    DesktopDisplaySettings display_;
    DesktopShell shell_;
    Platform platform_{settings_, sound_, random_, pacer_, messages_, screen_, display_, shell_};
    Program program_;
    Pictures pictures_;
    dak machine_;
    ExitSignals signals_;
    std::unique_ptr<WindowDestroyWatch> destroyWatch_;
};
