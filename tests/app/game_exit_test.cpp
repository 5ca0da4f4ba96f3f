// The whole program's ways out, on its real services: a termination signal
// and the application's quit (as at the end of the session) run the same
// orderly exit as the close box, and the record is saved.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

#include "app/game.h"

namespace {

class GameExit : public ::testing::Test {
protected:
    QTemporaryDir config;
    QByteArray savedConfig;
    std::unique_ptr<Game> game;
    int quits = 0;

    void SetUp() override
    {
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // As from a terminal or the desktop: a shell starts a job in the
        // background with SIGINT ignored, which the game would keep.
        for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction was = {};
            if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN)
                std::signal(sig, SIG_DFL);
        }
        game = std::make_unique<Game>();
        // The test's own event loops must survive the exit.
        game->window().quitApplication = [this] { ++quits; };
        ASSERT_TRUE(game->start());
        game->window().program.player.bankCredit = 777;
    }
    void TearDown() override
    {
        game.reset();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    QString storedBank() const
    {
        return IniSettingsStore(config.path()).getSetting(QStringLiteral("dak"), QStringLiteral("player1"),
                                                          QStringLiteral("bank"));
    }
};

class GameSignal : public GameExit, public ::testing::WithParamInterface<int> {};

TEST_P(GameSignal, EndsThroughTheOrderlyExitAndSaves)
{
    ASSERT_EQ(std::raise(GetParam()), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return game->window().ended(); }, 5000));
    EXPECT_EQ(storedBank(), QStringLiteral("777"));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(game->window().isVisible());
}

std::string signalName(const ::testing::TestParamInfo<int>& info)
{
    switch (info.param) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    }
    return std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Game, GameSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP), signalName);

// The display's connection breaking under a write sends SIGPIPE: the game
// goes on, and its ways out still save.
TEST_F(GameExit, ABrokenPipeEndsNothing)
{
    ASSERT_EQ(std::raise(SIGPIPE), 0);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const char byte = 0;
    EXPECT_EQ(write(ends[1], &byte, 1), -1);
    EXPECT_EQ(errno, EPIPE);
    close(ends[1]);
    // Caught, not ignored: the programs the game starts get the default back.
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_IGN);
    EXPECT_NE(now.sa_handler, SIG_DFL);

    QCoreApplication::processEvents();
    EXPECT_FALSE(game->window().ended());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return game->window().ended(); }, 5000));
    EXPECT_EQ(storedBank(), QStringLiteral("777"));
}

TEST_F(GameExit, TheApplicationsQuitSaves)
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    EXPECT_TRUE(game->window().ended());
    EXPECT_EQ(storedBank(), QStringLiteral("777"));
}

TEST_F(GameExit, ASignalAfterTheExitChangesNothing)
{
    game->window().close();
    ASSERT_TRUE(game->window().ended());
    game->window().program.player.bankCredit = 5;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(storedBank(), QStringLiteral("777"));
    EXPECT_EQ(quits, 1);
}

// The game's store knows the record's numbers: a file holding one the record
// cannot read back, in any slot, is copied aside before the save writes over it.
TEST_F(GameExit, AValueTheRecordCannotReadIsKeptAside)
{
    const QByteArray damaged = "[player3]\nbank=9,000\n";
    {
        QFile file(config.filePath(QStringLiteral("dak.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    game->window().close();
    ASSERT_TRUE(game->window().ended());
    EXPECT_EQ(storedBank(), QStringLiteral("777"));
    const QStringList copies = QDir(config.path()).entryList({QStringLiteral("dak.ini.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(config.filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), damaged);
}

// The toolkit ends the process with exit() when the display goes, and an exit
// hook saves. Here the store's file is first made during play, after the hook
// was registered: whatever a save needs must still be alive when it runs.
struct ForcedEndCase {
    const char* name;
    // Written over the store's file, each with a value the record cannot
    // read back: the last before the end, each other one before a save
    // during play. Every save copies such a file aside first.
    std::vector<std::string> damaged;
};

void PrintTo(const ForcedEndCase& c, std::ostream* os) { *os << c.name; }

class GameForcedEnd : public ::testing::TestWithParam<ForcedEndCase> {};

TEST_P(GameForcedEnd, SavesAStoreFirstMadeDuringPlay)
{
    const ForcedEndCase& c = GetParam();
    // A fresh process, which has built nothing of the store's yet; it runs
    // this test again from the top, so it is told the folder to use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static const char kFolder[] = "DAK_TEST_FORCED_END_FOLDER";
    std::optional<QTemporaryDir> config;
    if (!qEnvironmentVariableIsSet(kFolder)) {
        config.emplace();
        qputenv(kFolder, config->path().toLocal8Bit());
    }
    const QString folder = qEnvironmentVariable(kFolder);
    const QString file = folder + QStringLiteral("/dak.ini");
    auto damage = [&file](const std::string& bytes) {
        QFile f(file);
        const auto size = qint64(bytes.size());
        return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), size) == size;
    };
    const QDateTime began = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_EXIT(
        {
            qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
            Game game;
            if (!game.start() || !game.window().savePlayer())
                std::_Exit(2);
            for (const std::string& bytes : c.damaged)
                if (!damage(bytes) || (&bytes != &c.damaged.back() && !game.window().savePlayer()))
                    std::_Exit(3);
            game.window().program.player.bankCredit = 777;
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    qunsetenv(kFolder);
    EXPECT_EQ(IniSettingsStore(folder).getSetting(QStringLiteral("dak"), QStringLiteral("player1"),
                                                  QStringLiteral("bank")),
              QStringLiteral("777"));
    // Nothing else of the store's: no new file of an unfinished save, no lock file.
    std::vector<std::string> kept, others;
    const QDir dir(folder);
    // A damaged copy's name tells when it was made, also at a forced end.
    static const QRegularExpression copyName(
        QStringLiteral("^dak\\.ini\\.damaged-(\\d{4}-\\d\\d-\\d\\d-\\d{6})(-\\d+)?$"));
    const QDateTime ended = QDateTime::currentDateTime().addSecs(1);
    for (const QString& name : dir.entryList({QStringLiteral("dak*")}, QDir::AllEntries | QDir::Hidden)) {
        if (!name.startsWith(QStringLiteral("dak.ini.damaged-"))) {
            others.push_back(name.toStdString());
            continue;
        }
        const QRegularExpressionMatch dated = copyName.match(name);
        EXPECT_TRUE(dated.hasMatch()) << name.toStdString();
        const QDateTime made = QDateTime::fromString(dated.captured(1), QStringLiteral("yyyy-MM-dd-HHmmss"));
        EXPECT_TRUE(made >= began && made <= ended) << name.toStdString();
        QFile copy(dir.filePath(name));
        kept.push_back(copy.open(QIODevice::ReadOnly) ? copy.readAll().toStdString() : std::string());
    }
    std::vector<std::string> damaged = c.damaged;
    std::sort(kept.begin(), kept.end());
    std::sort(damaged.begin(), damaged.end());
    EXPECT_EQ(kept, damaged);
    EXPECT_EQ(others, std::vector<std::string>{"dak.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Game, GameForcedEnd,
    ::testing::Values(ForcedEndCase{"Made", {}},
                      ForcedEndCase{"MadeThenDamaged",
                                    {"[player3]\nbank=9,000\n", "[player3]\nbank=8,000\n"}}),
    [](const ::testing::TestParamInfo<ForcedEndCase>& info) { return std::string(info.param.name); });

} // namespace
