#pragma once
#include <QString>

// A lock on one byte of a lock file, shared by processes. The kernel ties the
// lock to the open file and lets it go when its process ends, however it
// ends: a killed holder never leaves a lock held. Different bytes of the same
// file are independent locks, also within one process. The file is removed
// when its last holder lets go; a holder that was killed leaves it behind,
// and the next one takes it over.
class LockFile {
public:
    enum class Wait { No, Yes };

    // Locks byte `byte` of the file at `path`, creating the file when needed.
    // The name itself is never followed: a link there is refused (ELOOP).
    LockFile(const QString& path, int byte, Wait wait);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why it is not held: EWOULDBLOCK when another holder has the byte (only
    // without waiting), else the error of opening or locking the file;
    // ELOOP, EISDIR or kNotRegularFile (platform/regularfile.h) when a link,
    // a folder or something else that is no regular file has its name.
    int error() const { return error_; }

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
};
