#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "platform/lockfile.h"
#include "platform/settingsstore.h"

class MessageBoxes;

// One copy of the game at a time per store: two would each save their own
// record over the other's when they end. The copy that starts first holds the
// running byte of the store's lock file for as long as it lives (the kernel
// lets go of it when the process dies, killed or not); a second copy is told
// in a message box and ends before it touches anything. So is a copy that
// finds in the lock file's place something it cannot lock (a fifo, a folder,
// a link in a loop or to no file ...): it cannot tell whether another copy
// runs. Stores that lead to one file through links share its lock.
class SingleCopy {
public:
    enum class Claim {
        Held,     // this copy holds the lock
        NoLock,   // no save can reach the store (its folder takes no new
                  // file, a full disk, it leads to no regular file): no copy
                  // can overwrite another's play, and this one runs unlocked
        Running,  // another copy holds it
        Unclear,  // something that cannot be locked has the lock file's name
    };

    // `betweenTries` runs, for tests, after each try that failed for a
    // reason other than another copy's lock, before what has the lock file's
    // name is looked at.
    SingleCopy(const IniSettingsStore& store, const QString& app, std::function<void()> betweenTries = {});
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // Tries to take the lock, never waiting and telling nobody. A try that
    // fails is never taken for a lock held: where the lock file's name turns
    // out empty, it tries again.
    Claim take();
    // Whether a copy with this claim may run.
    static bool runs(Claim claim) { return claim == Claim::Held || claim == Claim::NoLock; }
    // Why this copy may not run: the box, and for an unclear lock a line on
    // standard error.
    void tellRefusal(MessageBoxes& messages) const;
    // take(), then tellRefusal() when this copy may not run; whether it runs.
    bool claim(MessageBoxes& messages);
    // Lets go of the lock now, removing its file.
    void release();

    static QString runningText(const QString& storeFile);
    // `problem` says what is wrong with the lock file: "is not a regular file
    // (a fifo)", "cannot be opened (Permission denied)". The player is asked
    // to remove it only where something has its name (`removable`).
    static QString unclearText(const QString& lockFile, const QString& problem, bool removable = true);

private:
    // When the toolkit ends the process itself (exit() with this object still
    // on main's stack), the lock is let go and its file removed all the same,
    // after every exit hook registered later has saved.
    static void releaseAtProcessExit();

    IniSettingsStore store_;
    QString app_, storeFile_, lockFile_;
    std::function<void()> betweenTries_;
    std::unique_ptr<LockFile> lock_;
    Claim claim_ = Claim::Unclear;
    QString problem_;
    bool removable_ = true;
};
