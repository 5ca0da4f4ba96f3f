// The sound library's configuration: the user's own found as the library
// finds it, taken into the game's, which keeps the library's buffers out of
// /dev/shm; programs the game starts get the user's own back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

#include "platform/soundclientconfig.h"
#include "support/scopedenv.h"

namespace {

void putConfig(const QString& path, const QByteArray& bytes = "; a setting\n")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Which file is the user's own, in the library's order of looking.
TEST(SoundClientConfig, FindsTheUsersOwnAsTheLibraryDoes)
{
    const QString global = QFileInfo(QStringLiteral("/etc/pulse/client.conf")).isReadable()
                               ? QStringLiteral("/etc/pulse/client.conf")
                               : QString();
    const struct {
        const char* name;
        QStringList files;        // made below the home folder
        const char* configVar;    // PULSE_CLIENTCONFIG, below home
        const char* configPath;   // PULSE_CONFIG_PATH, below home
        const char* found;        // below home; null: the system's file
    } cases[] = {
        {"nothing of the user's", {}, nullptr, nullptr, nullptr},
        {"~/.config/pulse", {".config/pulse/client.conf"}, nullptr, nullptr, ".config/pulse/client.conf"},
        {"~/.pulse first", {".pulse/client.conf", ".config/pulse/client.conf"}, nullptr, nullptr,
         ".pulse/client.conf"},
        {"a folder given", {"given/client.conf", ".pulse/client.conf"}, nullptr, "given", "given/client.conf"},
        {"a folder given without one", {".pulse/client.conf"}, nullptr, "given", nullptr},
        {"a file given", {"mine.conf", ".pulse/client.conf"}, "mine.conf", nullptr, "mine.conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        for (const QString& file : c.files)
            putConfig(home.filePath(file));
        auto below = [&](const char* path) {
            return path ? std::optional(QFile::encodeName(home.filePath(QLatin1String(path)))) : std::nullopt;
        };
        const ScopedEnv homeVar("HOME", QFile::encodeName(home.path()));
        const ScopedEnv configVar("PULSE_CLIENTCONFIG", below(c.configVar));
        const ScopedEnv configPath("PULSE_CONFIG_PATH", below(c.configPath));
        EXPECT_EQ(ownSoundClientConfig(), c.found ? home.filePath(QLatin1String(c.found)) : global);
    }
}

// The game's configuration takes in the user's file and its folder of
// further files, in the library's order, and turns the shared buffers off
// before and after them: after, so that none of them turns them on again;
// before, in case one of them stops the reading half way.
TEST(SoundClientConfig, TakesInTheUsersOwnWithSharedBuffersOff)
{
    QTemporaryDir home;
    const QString own = home.filePath(QStringLiteral(".config/pulse/client.conf"));
    putConfig(own, "enable-shm = yes\n");
    for (const char* name : {"b.conf", "a.conf", "10-x.conf", "notes.txt"})
        putConfig(own + QStringLiteral(".d/") + QLatin1String(name));
    ASSERT_TRUE(QDir().mkpath(own + QStringLiteral(".d/folder.conf")));
    ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone")), own + QStringLiteral(".d/0-gone.conf")));
    const ScopedEnv homeVar("HOME", QFile::encodeName(home.path()));
    const ScopedEnv configVar("PULSE_CLIENTCONFIG", std::nullopt);
    const ScopedEnv configPath("PULSE_CONFIG_PATH", std::nullopt);
    const QByteArray path = QFile::encodeName(own);
    EXPECT_EQ(privateSoundClientConfig(), "enable-shm = no\n"
                                          ".include " + path + "\n"
                                          ".include " + path + ".d/10-x.conf\n"
                                          ".include " + path + ".d/a.conf\n"
                                          ".include " + path + ".d/b.conf\n"
                                          "enable-shm = no\n");
}

// For the rest of the process the library reads the game's configuration,
// also in programs this one starts while it runs; a program started through
// the desktop (the about box's link) gets the user's own instead.
TEST(SoundClientConfig, TheGamesForItselfTheUsersOwnForWhatItStarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "a file given" : "none given");
        QTemporaryDir home;
        const QString own = home.filePath(given ? QStringLiteral("mine.conf")
                                                : QStringLiteral(".config/pulse/client.conf"));
        putConfig(own);
        const ScopedEnv homeVar("HOME", QFile::encodeName(home.path()));
        const ScopedEnv configVar("PULSE_CLIENTCONFIG",
                                  given ? std::optional(QFile::encodeName(own)) : std::nullopt);
        EXPECT_EXIT(
            {
                const QByteArray wanted = privateSoundClientConfig();
                keepSoundBuffersPrivate();
                const QByteArray ours = qgetenv("PULSE_CLIENTCONFIG");
                if (!ours.startsWith("/proc/" + QByteArray::number(getpid()) + "/fd/") ||
                    contentOf(QFile::decodeName(ours)) != wanted)
                    std::_Exit(3);
                {
                    const OwnSoundConfigForStartedPrograms started;
                    if (qgetenv("PULSE_CLIENTCONFIG") != QFile::encodeName(own))
                        std::_Exit(4);
                }
                std::_Exit(qgetenv("PULSE_CLIENTCONFIG") == ours ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
