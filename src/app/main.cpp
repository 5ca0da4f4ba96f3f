#include <QApplication>
#include <QScreen>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/desktopdisplay.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/qtsounddevice.h"
#include "platform/randomsource.h"
#include "platform/screeninfo.h"
#include "platform/settingsstore.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rozoz_dak"));
    installFontSubstitutions();

    IniSettingsStore settings;
    QtSoundDevice sound;
    EngineRandomSource random;
    EventLoopPacer pacer;
    QtMessageBoxes messages;
    QtScreenInfo screen;
    DesktopDisplaySettings display;
    Platform platform{settings, sound, random, pacer, messages, screen, display};

    Program program;
    const qreal dpr = app.primaryScreen() ? app.primaryScreen()->devicePixelRatio() : 1.0;
    Pictures pictures(dpr);
    dak machine(program, platform, pictures);
    machine.Form_Load();
    if (machine.ended())
        return 0;
    return app.exec();
}
