#include <QApplication>

#include "machine/game.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Game game;
    if (!game.start())
        return 0;
    return app.exec();
}
