#include "platform/singlecopy.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>

#include "platform/messagebox.h"
#include "platform/settingsstore.h"

namespace {
SingleCopy* holder = nullptr;
} // namespace

SingleCopy::SingleCopy(const IniSettingsStore& store, const QString& app)
    : storeFile_(store.filePath(app)), lockFile_(store.lockFilePath(app))
{
}

SingleCopy::~SingleCopy()
{
    if (holder == this)
        holder = nullptr;
}

void SingleCopy::releaseAtProcessExit()
{
    if (holder)
        holder->lock_.reset();
}

bool SingleCopy::claim(MessageBoxes& messages)
{
    QDir().mkpath(QFileInfo(lockFile_).absolutePath());
    lock_ = std::make_unique<LockFile>(lockFile_, IniSettingsStore::kRunningByte, LockFile::Wait::No);
    if (lock_->held()) {
        static const bool registered = std::atexit(&SingleCopy::releaseAtProcessExit) == 0;
        (void)registered;
        holder = this;
    }
    if (lock_->held() || lock_->error() != EWOULDBLOCK)
        return true;
    messages.show(nullptr, runningText(QDir::toNativeSeparators(storeFile_)),
                  QStringLiteral("Rozoz_Dak"), MessageBoxes::Icon::Information,
                  MessageBoxes::Buttons::Ok);
    return false;
}

QString SingleCopy::runningText(const QString& storeFile)
{
    return QStringLiteral("The game is already running.\r\r"
                          "A second copy would overwrite the players' records in\r") +
           storeFile + QStringLiteral("\rso this one closes now.");
}
