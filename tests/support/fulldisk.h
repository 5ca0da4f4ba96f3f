#pragma once
#include <QProcess>
#include <QTemporaryDir>

// A full disk for a test: a small memory file system, mounted by a helper in
// a user and mount namespace of its own (`unshare -rm`), where the system
// allows one. Its mount options and how much the filler file takes.
struct FullDisk {
    const char* name;
    const char* options;
    int filler;
};

// 16 kB hold four pages: the filler takes what the store leaves, or the file
// system holds no more files than its folder, the store and the filler.
inline constexpr FullDisk kFullDisks[] = {
    {"no room", "size=16k", 16384},
    {"no file left to make", "size=16k,nr_inodes=3", 10},
};

// Whether a helper can mount a memory file system of its own here.
inline bool fullDisksCanBeMade()
{
    QTemporaryDir probe;
    return QProcess::execute(QStringLiteral("unshare"),
                             {QStringLiteral("-rm"), QStringLiteral("mount"), QStringLiteral("-t"),
                              QStringLiteral("tmpfs"), QStringLiteral("tmpfs"), probe.path()}) == 0;
}
