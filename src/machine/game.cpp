/*
 * Builds the game with its pictures sized by the primary screen's pixel ratio, then loads the main
 * window.
 */
#include "machine/game.h"

#include <QApplication>
#include <QScreen>

#include "platform/fonts.h"

namespace {

qreal screenRatio()
{
    QApplication::setApplicationName(QStringLiteral("rozoz_dak"));
    installFontSubstitutions();
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

// screenRatio runs inside the initializer of pictures_, so the name and font substitutions are set
// before any window exists.
Game::Game() : pictures_(screenRatio()), machine_(program_, platform_, pictures_) {}

bool Game::start()
{
    machine_.Form_Load();
    // start fails when loading already ended the machine.
    return !machine_.ended();
}
