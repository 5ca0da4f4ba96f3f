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
// in a message box and ends before it touches anything. So is a copy that
// finds in the lock file's place something it cannot lock (a fifo, a folder,
// a link in a loop ...): it cannot tell whether another copy runs.
class SingleCopy {
public:
    SingleCopy(const IniSettingsStore& store, const QString& app);
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // False when another copy runs, or when something this copy cannot lock
    // has the lock file's name: the box has been shown (and, for the latter,
    // standard error told) and this copy must end, without ever having waited.
    // True when this copy holds the lock, and also when nothing has the lock
    // file's name and none can be made (a folder nobody can write to, where
    // no copy can save).
    bool claim(MessageBoxes& messages);

    static QString runningText(const QString& storeFile);
    // `problem` says what is wrong with the lock file: "is not a regular file
    // (a fifo)", "cannot be opened (Permission denied)".
    static QString unclearText(const QString& lockFile, const QString& problem);

private:
    // When the toolkit ends the process itself (exit() with this object still
    // on main's stack), the lock is let go and its file removed all the same,
    // after every exit hook registered later has saved.
    static void releaseAtProcessExit();

    QString storeFile_, lockFile_;
    std::unique_ptr<LockFile> lock_;
};
