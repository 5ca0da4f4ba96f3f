// The whole program's ways out, on its real services: a termination signal
// and the application's quit (as at the end of the session) run the same
// orderly exit as the close box, and the record is saved.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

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
        QSettings ini(config.filePath(QStringLiteral("dak.ini")), QSettings::IniFormat);
        return ini.value(QStringLiteral("player1/bank")).toString();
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

} // namespace
