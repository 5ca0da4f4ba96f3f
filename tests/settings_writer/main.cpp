// Saves player records into a store in a tight loop until it is killed (or
// has saved a million times), for the interrupted-save test.
// Usage: settings_writer <folder> <slot> <first step>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>

#include "platform/settingsstore.h"
#include "writerrecord.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: settings_writer <folder> <slot> <first step>\n");
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test that started it
    IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const int slot = std::atoi(argv[2]);
    const std::int32_t first = std::atoi(argv[3]);
    for (std::int32_t i = first; i < first + 1000000; ++i)
        SavePlayerSlot(store, writerRecord(i), slot);
    return 0;
}
