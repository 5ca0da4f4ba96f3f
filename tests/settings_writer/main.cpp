// Saves player records into a store in a tight loop until it is killed (or
// has saved a million times), for the interrupted-save test.
// Usage: settings_writer <folder> <slot> <first step>
//
// With "once", saves a single record and reports on standard output: "saved"
// or "failed", the failure's file and reason, whether the store file holds the
// same bytes as before, and the folder's entries; with a size, no file the
// process writes may grow beyond that many bytes (the kernel refuses the
// write), for the failed-write tests.
// Usage: settings_writer <folder> <slot> <step> once [largest file]
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "platform/settingsstore.h"
#include "writerrecord.h"

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

int saveOnce(IniSettingsStore& store, int slot, std::int32_t step, const char* largest)
{
    if (largest) {
        std::signal(SIGXFSZ, SIG_IGN);  // a refused write, not the end of the process
        const rlim_t bytes = std::strtoull(largest, nullptr, 10);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
    }
    const QString file = store.filePath(QStringLiteral("dak"));
    const QByteArray before = bytesOf(file);
    const std::optional<SaveFailure> failed = SavePlayerSlot(store, writerRecord(step), slot);
    if (failed)
        std::printf("failed\n%s\n%s\n", qPrintable(failed->file), qPrintable(failed->reason));
    else
        std::printf("saved\n\n\n");
    std::printf("%s\n", bytesOf(file) == before ? "unchanged" : "changed");
    const QFileInfo info(file);
    std::printf("%s\n", qPrintable(info.absoluteDir()
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                                       .join(u' ')));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool once = argc >= 5 && std::string_view(argv[4]) == "once";
    if (argc != 4 && !(once && argc <= 6)) {
        std::fprintf(stderr, "usage: settings_writer <folder> <slot> <first step> [once [largest file]]\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test that started it
    IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const int slot = std::atoi(argv[2]);
    const std::int32_t first = std::atoi(argv[3]);
    if (once)
        return saveOnce(store, slot, first, argc == 6 ? argv[5] : nullptr);
    // The test judges what the file holds after each kill, not what each
    // save gave back.
    for (std::int32_t i = first; i < first + 1000000; ++i)
        (void)SavePlayerSlot(store, writerRecord(i), slot);
    return 0;
}
