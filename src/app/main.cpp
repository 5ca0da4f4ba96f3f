#include <QApplication>
#include <csignal>

#include "app/game.h"
#include "machine/playerrecord.h"
#include "platform/exitsignals.h"
#include "platform/singlecopy.h"

int main(int argc, char** argv)
{
    // Until the lock is taken nothing of the game's could be left behind: a
    // termination signal ends it as it ends any program, also while the
    // display is still being reached.
    QApplication app(argc, argv);
    // From just before the lock on: no moment of holding it is uncovered.
    catchExitSignals({SIGTERM, SIGINT, SIGHUP});
    // Before anything of the game exists: a second copy ends untouched.
    SingleCopy copy{IniSettingsStore(), kStoreApp};
    if (!SingleCopy::runs(copy.take())) {
        endAsSignalledFromNowOn();
        QtMessageBoxes messages;
        copy.tellRefusal(messages);
        return 1;
    }
    // Asked to end while the lock was being taken: an orderly end, before
    // anything is played, leaving nothing.
    if (endInOrderFromNowOn() != 0) {
        copy.release();
        return 0;
    }
    Game game;
    if (!game.start())
        return 0;
    return app.exec();
}
