#pragma once
#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

// The settings store and its lock are regular files. Whatever else takes
// their name (a fifo, a socket, a device, a folder), directly or through a
// symbolic link, is refused before any open that could block: a fifo holds an
// ordinary open until a writer comes, and a device may never end a read.

// Beside the system's error numbers: the name is neither a regular file nor
// a folder (a folder is EISDIR).
inline constexpr int kNotRegularFile = -1;

// The reason for an error: the system's words, or ours for kNotRegularFile.
QString fileErrorText(int error);

// open(2) of the regular file at `path`, with `flags` (O_CREAT makes it when
// it is absent). Returns the descriptor, or -1 with the reason in `error`;
// `opened`, when given, receives the open file's status. The descriptor is
// non-blocking, which a regular file does not heed.
int openRegularFile(const QByteArray& path, int flags, mode_t mode, int& error, struct stat* opened = nullptr);
