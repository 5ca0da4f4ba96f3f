#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The settings store and its lock are regular files. Whatever else takes
// their name (a fifo, a socket, a device, a folder) is refused before any
// open that could block: a fifo holds an ordinary open until a writer comes,
// and a device may never end a read.

// Beside the system's error numbers: the name is neither a regular file nor
// a folder (a folder is EISDIR).
inline constexpr int kNotRegularFile = -1;

// The reason for an error: the system's words, or ours for kNotRegularFile.
QString fileErrorText(int error);

// The name `path` leads to through every symbolic link on the way, each
// relative link read from the folder it lies in; the links stay as they are.
struct LinkEnd {
    QString path;   // the last name reached, which may not be there
    int error = 0;  // ELOOP for a chain that never ends, or why a link could not be read
};
LinkEnd followLinks(const QString& path);

// A regular file's bytes and permission bits.
struct FileContent {
    bool exists = false;
    QByteArray bytes;
    mode_t mode = 0;
};

// A folder held open, in which names are looked at, read, made, renamed and
// removed with the name itself never followed: whatever takes a name in a
// folder others can write to (a link to the player's documents, say) is
// neither read through, written through nor removed.
class Folder {
public:
    // The folder itself must not be a link; the path leading to it may hold some.
    explicit Folder(const QString& path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // 0 when open, else why not.
    int error() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // The status of what has the name, not followed; nothing when it is not there.
    std::optional<struct stat> status(const QString& name) const;
    // The bytes of the regular file of this name; none there is no error.
    int read(const QString& name, FileContent& out) const;
    // A new regular file of this name with these bytes, on the disk when this
    // returns. Made under the name itself (EEXIST when anything has it, a
    // link too); with `mode` it gets those permission bits, else the usual
    // ones for a new file. Removed again when it cannot be written whole.
    int writeNew(const QString& name, const QByteArray& bytes, std::optional<mode_t> mode) const;
    // The names that start with `prefix`.
    QStringList names(const QString& prefix) const;
    int rename(const QString& from, const QString& to) const;
    // Removes a file this process's user made: a regular file of its own with
    // no other name. Anything else is left as it is.
    void removeOwnFile(const QString& name) const;
    void sync() const;

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
};
