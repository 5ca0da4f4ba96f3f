#include "platform/singlecopy.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include "platform/messagebox.h"
#include "platform/regularfile.h"

namespace {

SingleCopy* holder = nullptr;

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a fifo");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("an unknown kind of file");
}

// What is wrong with whatever has the lock file's name, when the lock could
// not be taken for `error`; nothing when nothing has that name.
std::optional<QString> lockFileProblem(const QString& path, int error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (lstat(name.constData(), &st) != 0)
        return {};
    auto notRegular = [](const QString& what) {
        return QStringLiteral("is not a regular file (%1)").arg(what);
    };
    if (S_ISLNK(st.st_mode)) {
        if (stat(name.constData(), &st) != 0) {
            const int why = errno;
            if (why == ELOOP)
                return notRegular(QStringLiteral("a link in a loop"));
            if (why == ENOENT || why == ENOTDIR)
                return notRegular(QStringLiteral("a link to nothing"));
            return notRegular(QStringLiteral("a link that cannot be followed: ") + fileErrorText(why));
        }
        // Never followed, even to a file: a lock there would not be this name's.
        return notRegular(QStringLiteral("a link to ") + kindOf(st.st_mode));
    } else if (!S_ISREG(st.st_mode)) {
        return notRegular(kindOf(st.st_mode));
    }
    return QStringLiteral("cannot be opened (%1)").arg(fileErrorText(error));
}

} // namespace

SingleCopy::SingleCopy(const IniSettingsStore& store, const QString& app, std::function<void()> betweenTries)
    : store_(store), app_(app), storeFile_(store.filePath(app)), betweenTries_(std::move(betweenTries))
{
}

SingleCopy::~SingleCopy() { release(); }

void SingleCopy::releaseAtProcessExit()
{
    if (holder)
        holder->release();
}

void SingleCopy::release()
{
    if (holder == this)
        holder = nullptr;
    lock_.reset();
}

SingleCopy::Claim SingleCopy::take()
{
    // Where no save can reach the store, no copy can overwrite another's
    // play: nothing to guard, and nothing is made beside what it leads to.
    // (The look makes the store's own folder, never one a link leads to.)
    if (store_.savesBlocked(app_))
        return claim_ = Claim::NoLock;
    lockFile_ = store_.lockFilePath(app_);
    constexpr int kTries = 20;
    for (int tries = 1;; ++tries) {
        lock_ = std::make_unique<LockFile>(lockFile_, IniSettingsStore::kRunningByte, LockFile::Wait::No);
        if (lock_->held()) {
            static const bool registered = std::atexit(&SingleCopy::releaseAtProcessExit) == 0;
            (void)registered;
            holder = this;
            return claim_ = Claim::Held;
        }
        const int error = lock_->error();
        lock_.reset();
        if (error == EWOULDBLOCK)
            return claim_ = Claim::Running;
        if (betweenTries_)
            betweenTries_();
        // A full disk, a file system mounted read-only since the last look.
        if (store_.savesBlocked(app_))
            return claim_ = Claim::NoLock;
        if (const auto problem = lockFileProblem(lockFile_, error)) {
            problem_ = *problem;
            removable_ = true;
            return claim_ = Claim::Unclear;
        }
        // Nothing has the name: whatever had it went in between.
        if (tries == kTries) {
            problem_ = QStringLiteral("cannot be made (%1)").arg(fileErrorText(error));
            removable_ = false;
            return claim_ = Claim::Unclear;
        }
    }
}

void SingleCopy::tellRefusal(MessageBoxes& messages) const
{
    QString text;
    if (claim_ == Claim::Running) {
        text = runningText(QDir::toNativeSeparators(storeFile_));
    } else {
        // Whatever it is, another copy may be running beside it.
        const QString lockFile = QDir::toNativeSeparators(lockFile_);
        std::fprintf(stderr,
                     "dak: cannot tell whether the game is already running: %s %s; this copy closes now\n",
                     qPrintable(lockFile), qPrintable(problem_));
        text = unclearText(lockFile, problem_, removable_);
    }
    messages.show(nullptr, text, QStringLiteral("Rozoz_Dak"), MessageBoxes::Icon::Information,
                  MessageBoxes::Buttons::Ok);
}

bool SingleCopy::claim(MessageBoxes& messages)
{
    if (runs(take()))
        return true;
    tellRefusal(messages);
    return false;
}

QString SingleCopy::runningText(const QString& storeFile)
{
    return QStringLiteral("The game is already running.\r\r"
                          "A second copy would overwrite the players' records in\r") +
           storeFile + QStringLiteral("\rso this one closes now.");
}

QString SingleCopy::unclearText(const QString& lockFile, const QString& problem, bool removable)
{
    return QStringLiteral("The game cannot tell whether it is already running:\r") + lockFile +
           QLatin1Char('\r') + problem +
           QStringLiteral(".\r\rA second copy would overwrite the players' records, so this one closes now.") +
           (removable ? QStringLiteral(" Remove it, then start the game again.") : QString());
}
