#include <QApplication>

#include "app/game.h"
#include "machine/playerrecord.h"
#include "platform/singlecopy.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Before anything of the game exists: a second copy ends untouched.
    SingleCopy copy{IniSettingsStore(), kStoreApp};
    if (QtMessageBoxes messages; !copy.claim(messages))
        return 1;
    Game game;
    if (!game.start())
        return 0;
    return app.exec();
}
