#pragma once
#include <QString>
#include <memory>

#include "platform/lockfile.h"

class IniSettingsStore;
class MessageBoxes;

// One copy of the game at a time per user: two would each save their own
// record over the other's when they end. The copy that starts first holds the
// running byte of the store's lock file for as long as it lives (the kernel
// lets go of it when the process dies, killed or not); a second copy is told
// in a message box and ends before it touches anything.
class SingleCopy {
public:
    SingleCopy(const IniSettingsStore& store, const QString& app);
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // False when another copy runs: the box has been shown and this copy must
    // end. True when this copy holds the lock, and also when no lock file can
    // be made at all (a folder nobody can write to, where no copy can save).
    bool claim(MessageBoxes& messages);

    static QString runningText(const QString& storeFile);

private:
    // When the toolkit ends the process itself (exit() with this object still
    // on main's stack), the lock is let go and its file removed all the same,
    // after every exit hook registered later has saved.
    static void releaseAtProcessExit();

    QString storeFile_, lockFile_;
    std::unique_ptr<LockFile> lock_;
};
