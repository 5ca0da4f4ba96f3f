#include "app/game.h"

#include <QApplication>
#include <QScreen>
#include <csignal>
#include <cstdlib>

#include "machine/playerrecord.h"
#include "platform/fonts.h"

namespace {

qreal screenRatio()
{
    QApplication::setApplicationName(QStringLiteral("rozoz_dak"));
    // Names the desktop entry, so the window gets its icon on Wayland too.
    QGuiApplication::setDesktopFileName(QStringLiteral(DAK_APP_ID));
    installFontSubstitutions();
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

Game* liveGame = nullptr;

} // namespace

Game::Game()
    : pictures_(screenRatio()),
      machine_(program_, platform_, pictures_),
      signals_({SIGTERM, SIGINT, SIGHUP})
{
    // A value the record cannot read back makes the store copy its file aside
    // before a save writes over it.
    settings_.setValueCheck(&playerValueReadable);
    dak* w = &machine_;
    QObject::connect(&signals_, &ExitSignals::received, w, [w] { w->closeFromOutside(); });
    // The display's connection may break under a write: the save must come.
    outliveBrokenPipes();
    // Logging out quits the application: leave the way the close box does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [w] { w->closeFromOutside(); });
    destroyWatch_ = std::make_unique<WindowDestroyWatch>(w, [w] {
        QMetaObject::invokeMethod(w, [w] { w->closeFromOutside(); }, Qt::QueuedConnection);
    });
    liveGame = this;
}

Game::~Game()
{
    liveGame = nullptr;
}

void Game::atProcessExit()
{
    // Only while the game is still running: the toolkit called exit() from
    // inside the event loop, and no orderly exit has run.
    if (liveGame) {
        liveGame->machine_.saveAtForcedEnd();
        liveGame->sound_.shutdown();
    }
}

bool Game::start()
{
    machine_.Form_Load();
    if (machine_.ended())
        return false;
    // Exit handlers run last to first: registered once the store has built
    // what its saves share, this one runs while all of that still lives.
    IniSettingsStore::prepareSavesAtExit();
    static const bool registered = std::atexit(&Game::atProcessExit) == 0;
    (void)registered;
    return true;
}
