#include <QApplication>
#include <csignal>

#include "app/game.h"
#include "machine/playerrecord.h"
#include "platform/exitsignals.h"
#include "platform/singlecopy.h"
#include "platform/soundclientconfig.h"

int main(int argc, char** argv)
{
    // Before any thread: the environment is changed here and nowhere else.
    keepSoundBuffersPrivate();
    // Caught from the first moment: a termination signal while the game
    // starts must not end it between taking its lock and its handlers.
    catchExitSignals({SIGTERM, SIGINT, SIGHUP});
    QApplication app(argc, argv);
    // Before anything of the game exists: a second copy ends untouched.
    SingleCopy copy{IniSettingsStore(), kStoreApp};
    if (!SingleCopy::runs(copy.take())) {
        endAsSignalledFromNowOn();
        QtMessageBoxes messages;
        copy.tellRefusal(messages);
        return 1;
    }
    // Asked to end before the lock was ours: end as asked, leaving nothing.
    if (endInOrderFromNowOn() != 0) {
        copy.release();
        endAsSignalledFromNowOn();
    }
    Game game;
    if (!game.start())
        return 0;
    return app.exec();
}
