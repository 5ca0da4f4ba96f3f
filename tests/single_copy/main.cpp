// A copy of the game as far as the one-copy rule goes: claims the store's
// lock in <folder> and prints "runs", or "refused" followed by the title and
// text of the message box it shows. A copy that runs keeps its claim until
// its standard input ends or it is killed; a refused one ends at once.
// With a gate (a fifo), it first prints "ready" and waits until the gate
// opens, so that many copies claim at the same moment.
// Usage: single_copy <folder> [<gate>]
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "platform/singlecopy.h"

namespace {

class KeptMessages final : public MessageBoxes {
public:
    QString shown;
    Answer show(QWidget*, const QString& text, const QString& title, Icon, Buttons, Answer) override
    {
        shown += title + QLatin1Char('\n') + text + QLatin1Char('\n');
        return Answer::Ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: single_copy <folder> [<gate>]\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test that started it
    QCoreApplication app(argc, argv);
    if (argc == 3) {
        std::printf("ready\n");
        std::fflush(stdout);
        const int gate = open(argv[2], O_RDONLY);  // held until a writer opens it
        if (gate < 0)
            return 3;
        close(gate);
    }
    SingleCopy copy(IniSettingsStore(QString::fromLocal8Bit(argv[1])), QStringLiteral("dak"));
    KeptMessages messages;
    const bool runs = copy.claim(messages);
    std::printf("%s\n%s", runs ? "runs" : "refused", qPrintable(messages.shown));
    std::fflush(stdout);
    while (runs && std::getchar() != EOF) {
    }
    return 0;
}
