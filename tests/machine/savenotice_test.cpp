// A save that does not reach the store is told to the player: in a message
// box the first time in a run, on standard error after that; play goes on.
// At a way out the player chose the box still shows before the window goes;
// at a way out from outside nobody may be there to answer it, so it does not.
#include <QDir>
#include <QMenuBar>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "machine/savenotice.h"
#include "sidewin/frmdakoptions.h"
#include "platform/settingsstore.h"
#include "support/capturedstderr.h"
#include "support/fiforescue.h"
#include "support/machinefixture.h"

namespace {

struct FailingSave : StartedMachine {
    void SetUp() override
    {
        StartedMachine::SetUp();
        // A folder where the store file should be: no save reaches it, root or not.
        ASSERT_TRUE(QDir(m.tp.settings.folder()).mkdir(QStringLiteral("dak.ini")));
    }
    SaveFailure failure() const
    {
        return {m.tp.settings.filePath(), QString::fromLocal8Bit(std::strerror(EISDIR))};
    }
    QByteArray line() const
    {
        return "dak: the game could not be saved in " + QFile::encodeName(failure().file) + ": " +
               failure().reason.toLocal8Bit() + "\n";
    }
    void exitMenu()
    {
        QMenuBar* bar = w().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w().mnuexit).center());
    }
};

} // namespace

TEST_F(FailingSave, PlayGoesOnAfterOneBox)
{
    CapturedStderr err;
    EXPECT_FALSE(w().savePlayer());
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    const auto& box = m.tp.messages.shown[0];
    EXPECT_EQ(box.text, saveFailureText(failure(), SaveNotice::Playing));
    EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
    EXPECT_EQ(box.owner, &w());
    EXPECT_TRUE(err.text().isEmpty());
    EXPECT_FALSE(w().ended());
    EXPECT_TRUE(w().isVisible());

    // Once a run: the next failures go to standard error.
    EXPECT_FALSE(w().savePlayer());
    EXPECT_FALSE(w().savePlayer(SaveNotice::Exiting));
    EXPECT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(err.text(), line() + line());
}

// Once a save reaches the store again, the record is there and a later
// failure is news to the player: told in a box again.
TEST_F(FailingSave, AFailureAfterTheStoreCameBackIsToldAgain)
{
    CapturedStderr err;
    EXPECT_FALSE(w().savePlayer());
    EXPECT_TRUE(m.program.lastSaveFailed);
    ASSERT_TRUE(QDir(m.tp.settings.folder()).rmdir(QStringLiteral("dak.ini")));
    EXPECT_TRUE(w().savePlayer());
    EXPECT_FALSE(m.program.lastSaveFailed);
    m.tp.settings.refuseSaves = true;
    EXPECT_FALSE(w().savePlayer());
    EXPECT_TRUE(m.program.lastSaveFailed);
    EXPECT_EQ(m.tp.messages.shown.size(), 2);
    EXPECT_TRUE(err.text().isEmpty());
}

// Every way out saves once or twice; the first failed save of the run is told
// in a box, with the window still there and the display not yet restored,
// unless the way out came from outside.
struct WayCase {
    const char* name;
    void (*leave)(FailingSave&);
    bool toldBefore;  // a box was shown earlier in the run
    bool box;
    int lines;  // on standard error
};

class FailingSaveAtExit : public FailingSave, public ::testing::WithParamInterface<WayCase> {};

TEST_P(FailingSaveAtExit, TellsThePlayerUnlessNobodyIsThere)
{
    const WayCase c = GetParam();
    if (c.toldBefore) {
        w().savePlayer();
        m.tp.messages.shown.clear();
    }
    bool visibleAtBox = false;
    qsizetype restoresAtBox = -1;
    m.tp.messages.whileShown = [&] {
        visibleAtBox = w().isVisible();
        restoresAtBox = m.tp.display.restores.size();
    };
    CapturedStderr err;
    c.leave(*this);
    EXPECT_TRUE(w().ended());
    if (c.box) {
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        EXPECT_EQ(m.tp.messages.shown[0].text, saveFailureText(failure(), SaveNotice::Exiting));
        EXPECT_TRUE(visibleAtBox);
        EXPECT_EQ(restoresAtBox, 0);
    } else {
        EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    }
    QByteArray lines;
    for (int i = 0; i < c.lines; ++i)
        lines += line();
    EXPECT_EQ(err.text(), lines);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FailingSaveAtExit,
    ::testing::Values(
        WayCase{"CloseBox", [](FailingSave& t) { t.w().close(); }, false, true, 0},
        // Two saves: the box at the first, the second on standard error.
        WayCase{"ExitMenu", [](FailingSave& t) { t.exitMenu(); }, false, true, 1},
        WayCase{"CloseBoxToldBefore", [](FailingSave& t) { t.w().close(); }, true, false, 1},
        WayCase{"FromOutside", [](FailingSave& t) { t.w().closeFromOutside(); }, false, false, 1},
        WayCase{"ForcedEnd", [](FailingSave& t) { t.w().saveAtForcedEnd(); }, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A termination signal while the exit's box waits for its answer: the program
// still ends, once, without waiting for the player.
TEST_F(FailingSave, AWayOutFromOutsideEndsTheBoxsWait)
{
    m.tp.messages.whileShown = [&] { w().closeFromOutside(); };
    w().close();
    EXPECT_TRUE(w().ended());
    EXPECT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(m.quits, 1);
    EXPECT_EQ(m.tp.display.restores.size(), 1);
    EXPECT_FALSE(w().isVisible());
}

TEST(SaveNoticeText, NamesTheFileAndTheReason)
{
    const SaveFailure failed{QStringLiteral("/home/ann/.config/dak.ini"), QStringLiteral("no space left on device")};
    EXPECT_EQ(saveFailureText(failed, SaveNotice::Playing),
              QStringLiteral("Your game could not be saved in\r/home/ann/.config/dak.ini\r\r"
                             "No space left on device.\r\r"
                             "Play goes on, but nothing is kept until the file can be written again."));
    EXPECT_EQ(saveFailureText(failed, SaveNotice::Exiting),
              QStringLiteral("Your game could not be saved in\r/home/ann/.config/dak.ini\r\r"
                             "No space left on device.\r\r"
                             "What was played since the last save is lost."));
}

TEST(SaveNoticeText, ReadFailureNamesTheFileAndTheReason)
{
    const SaveFailure failed{QStringLiteral("/home/ann/.config/dak.ini"), QStringLiteral("not a regular file")};
    EXPECT_EQ(readFailureText(failed),
              QStringLiteral("Your game could not be read from\r/home/ann/.config/dak.ini\r\r"
                             "Not a regular file.\r\r"
                             "The game starts afresh, and nothing is kept until the file can be read "
                             "and written again."));
}

// A store file that is there but cannot be read: the start-up tells it once,
// in the failed save's kind of box over the window, and goes on; the first
// failed save after it goes to standard error only.
TEST(UnreadableStore, ToldOnceAtTheStartThenPlayGoesOn)
{
    const struct {
        const char* name;
        bool fifo;  // else a folder
        QString reason;
    } cases[] = {
        {"a fifo", true, QStringLiteral("Not a regular file")},
        {"a folder", false, QString::fromLocal8Bit(std::strerror(EISDIR))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture m;
        const QString file = m.tp.settings.filePath();
        if (c.fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(file));
        bool windowUnderBox = false;
        m.tp.messages.whileShown = [&] { windowUnderBox = m.w->isVisible(); };
        {
            const FifoRescue rescue({file}, std::chrono::milliseconds(2000));
            m.start();
            EXPECT_FALSE(rescue.rescued()) << "the start-up waited on the fifo";
        }
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        const auto& box = m.tp.messages.shown[0];
        EXPECT_EQ(box.text, readFailureText({file, c.reason}));
        EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
        EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
        EXPECT_TRUE(windowUnderBox);
        EXPECT_FALSE(m.w->ended());
        EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
        EXPECT_EQ(m.program.player.machinePay, 3);

        CapturedStderr err;
        EXPECT_FALSE(m.w->savePlayer());
        EXPECT_EQ(m.tp.messages.shown.size(), 1);
        EXPECT_EQ(err.text(), "dak: the game could not be saved in " + QFile::encodeName(file) + ": " +
                                  c.reason.toLocal8Bit() + "\n");
    }
}

// A termination signal while the start-up's box waits: the game ends in its
// orderly way, and nothing of the start-up runs after the box.
TEST(UnreadableStore, AWayOutFromOutsideEndsTheStartUpBoxsWait)
{
    MachineFixture m;
    ASSERT_TRUE(QDir().mkdir(m.tp.settings.filePath()));
    m.tp.messages.whileShown = [&] { m.w->closeFromOutside(); };
    CapturedStderr err;
    m.start();
    EXPECT_TRUE(m.w->ended());
    EXPECT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(m.quits, 1);
    EXPECT_EQ(m.tp.display.restores.size(), 1);
    EXPECT_FALSE(m.w->isVisible());
    EXPECT_TRUE(m.clipsPlayed().isEmpty());
    EXPECT_EQ(m.program.player.machinePay, 0);
    EXPECT_EQ(m.w->state.linesPlayed, 0);
}

TEST_F(StartedMachine, ASaveThatReachesTheStoreTellsNothing)
{
    CapturedStderr err;
    EXPECT_TRUE(w().savePlayer());
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    EXPECT_TRUE(err.text().isEmpty());
}

// The options window saves as it opens and closes; those saves are told the
// same way, once a run.
TEST_F(FailingSave, TheOptionsWindowsSavesAreToldToo)
{
    CapturedStderr err;
    w().mnuplayer_Click();
    ASSERT_NE(w().optionsWindow(), nullptr);
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_EQ(m.tp.messages.shown[0].text, saveFailureText(failure(), SaveNotice::Playing));
    EXPECT_EQ(m.tp.messages.shown[0].owner, w().optionsWindow());
    w().optionsWindow()->close();
    EXPECT_EQ(m.tp.messages.shown.size(), 1);
    EXPECT_TRUE(err.text().contains(line()));
    EXPECT_FALSE(w().ended());
}

TEST(SaveNoticeText, DamagedFileNamesTheFileAndTheCopy)
{
    const QString file = QStringLiteral("/home/ann/.config/dak.ini");
    const QString copy = QStringLiteral("/home/ann/.config/dak.ini.damaged-2026-12-15-101500");
    EXPECT_EQ(damagedFileText({file, copy, std::nullopt}),
              QStringLiteral("Not all of your game could be read from\r/home/ann/.config/dak.ini\r\r"
                             "The file is kept whole, as it was, in\r"
                             "/home/ann/.config/dak.ini.damaged-2026-12-15-101500\r\r"
                             "The game plays on with what could be read."));
    EXPECT_EQ(damagedFileText({file, QString(), SaveFailure{copy, QStringLiteral("permission denied")}}),
              QStringLiteral("Not all of your game could be read from\r/home/ann/.config/dak.ini\r\r"
                             "No copy of it could be made in\r"
                             "/home/ann/.config/dak.ini.damaged-2026-12-15-101500\r\r"
                             "Permission denied.\r\r"
                             "The game plays on with what could be read, but nothing is kept until a "
                             "copy can be made."));
}

TEST(SaveNoticeText, UnsavableNamesWhereAndWhy)
{
    EXPECT_EQ(unsavableText({QStringLiteral("/home/ann/.config"), QStringLiteral("read-only file system")}),
              QStringLiteral("Your game cannot be saved in\r/home/ann/.config\r\r"
                             "Read-only file system.\r\r"
                             "Nothing played now can be kept: play goes on, but what is won or lost is "
                             "gone when the game ends."));
}

// A store file that reads only in part: copied aside before play starts and
// told in a box naming the file and the copy, over the machine as it will
// play with what could be read. Saves then go on as ever.
TEST(DamagedStore, CopiedAsideAndToldBeforePlay)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* credit;
    } cases[] = {
        {"a number with a group separator", "[player1]\nbank=9,000\n", "0"},
        {"a number out of range", "[player1]\nbank=99999999999\ngames=3\n", "0"},
        {"a key twice", "[player1]\nbank=500\nbank=700\n", "700"},
        {"a section twice", "[player1]\nbank=500\n[player1]\ngames=3\n", "500"},
        {"money put in out of range", "[player1]\nbank=500\namountinvested=2147483648\n", "500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineFixture m;
        const QString file = m.tp.settings.filePath();
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        QStringList copiesUnderBox;
        bool windowUnderBox = false;
        m.tp.messages.whileShown = [&] {
            copiesUnderBox = QDir(m.tp.settings.folder()).entryList({QStringLiteral("dak.ini.damaged-*")});
            windowUnderBox = m.w->isVisible();
        };
        CapturedStderr err;
        m.start();
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        ASSERT_EQ(copiesUnderBox.size(), 1);
        const QString copy = QDir(m.tp.settings.folder()).filePath(copiesUnderBox[0]);
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        const auto& box = m.tp.messages.shown[0];
        EXPECT_EQ(box.text, damagedFileText({file, copy, std::nullopt}));
        EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
        EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
        EXPECT_EQ(box.owner, m.w.get());
        EXPECT_TRUE(windowUnderBox);
        EXPECT_TRUE(err.text().contains(QFile::encodeName(copy))) << err.text().toStdString();
        EXPECT_EQ(m.tp.settings.saves, 0);
        EXPECT_EQ(m.w->PANELBANK->text(), QString::fromLatin1(c.credit));
        EXPECT_FALSE(m.w->ended());
        EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
        EXPECT_FALSE(m.program.saveFailureTold);
        EXPECT_TRUE(m.w->savePlayer());
        EXPECT_EQ(QDir(m.tp.settings.folder()).entryList({QStringLiteral("dak.ini.damaged-*")}).size(), 1);
    }
}

namespace {

// A store whose file reads only in part and cannot be copied aside.
class NoCopyStore final : public SettingsStore {
public:
    QString getSetting(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<SaveFailure> saveSetting(const QString&, const QString&, const QString&,
                                           const QString&) override
    {
        return failure;
    }
    std::optional<SaveFailure> saveSettings(const QString&, const QString&, const Values&) override
    {
        return failure;
    }
    std::optional<SaveFailure> lastReadFailure() const override { return {}; }
    std::optional<DamagedFile> keepDamaged(const QString&) override
    {
        return DamagedFile{QStringLiteral("/cfg/dak.ini"), QString(), failure};
    }
    std::optional<SaveFailure> savesBlocked(const QString&) override { return failure; }
    const SaveFailure failure{QStringLiteral("/cfg/dak.ini.damaged-x"), QStringLiteral("Permission denied")};
};

} // namespace

// Where no copy can be made no save goes over the file: the damage box says
// so, and counts as the run's one told failure.
TEST(DamagedStore, NoCopyMeansNoSaveAndOneBox)
{
    TestPlatform tp;
    NoCopyStore store;
    Platform platform{store, tp.sound, tp.random, tp.pacer, tp.messages, tp.screen, tp.display, tp.shell};
    Program program;
    CapturedStderr err;
    EXPECT_TRUE(TellDamagedStore(program, platform, nullptr));
    EXPECT_FALSE(TellUnsavableStore(program, platform, nullptr));
    ASSERT_EQ(tp.messages.shown.size(), 1);
    EXPECT_EQ(tp.messages.shown[0].text, damagedFileText(*store.keepDamaged(kStoreApp)));
    EXPECT_EQ(tp.messages.shown[0].icon, MessageBoxes::Icon::Critical);
    EXPECT_TRUE(program.saveFailureTold);
    EXPECT_EQ(err.text(), QByteArray("dak: /cfg/dak.ini could not be read whole, and no copy of it could be made "
                                     "in /cfg/dak.ini.damaged-x: Permission denied\n"));
}

// A damaged store in a folder that takes no save, so no copy of it can be
// made: one box at the start, the damage box, which also stands for the
// saves that then fail. Root writes through the folder's mode, so as root the
// ctest entry unprivileged.store_notices runs this as nobody.
TEST(DamagedStore, InAFolderThatTakesNoSaveOneBox)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which the folder's mode does not stop; the ctest entry "
                        "unprivileged.store_notices runs this as nobody";
    MachineFixture m;
    const QString folder = m.tp.settings.folder(), file = m.tp.settings.filePath();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[player1]\nbank=9,000\n");
    }
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    CapturedStderr err;
    m.start();
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    const auto& box = m.tp.messages.shown[0];
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Not all of your game could be read from\r") + file))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("No copy of it could be made"))) << box.text.toStdString();
    EXPECT_FALSE(m.w->ended());
    EXPECT_FALSE(m.w->savePlayer());
    EXPECT_EQ(m.tp.messages.shown.size(), 1);
    chmod(QFile::encodeName(folder).constData(), 0700);
}

// A way out taken from outside while the damage box is up: the game ends in
// order, nothing of the start runs after the box, and no other box shows,
// whether the damaged file could be copied aside or not (where no copy can be
// made, the save at the end fails, told on standard error only). Without a
// copy the folder must take no file, which root writes through: as root the
// ctest entry unprivileged.store_notices runs that case as nobody.
TEST(DamagedStore, AWayOutWhileItsBoxIsUpShowsNoOtherBox)
{
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "a copy made" : "no copy can be made");
        if (!copied && geteuid() == 0)
            continue;
        MachineFixture m;
        const QString folder = m.tp.settings.folder();
        {
            QFile f(m.tp.settings.filePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[player1]\nbank=500\nbank=700\n");
        }
        if (!copied) {
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        m.tp.messages.whileShown = [&] { m.w->closeFromOutside(); };
        CapturedStderr err;
        m.start();
        chmod(QFile::encodeName(folder).constData(), 0700);
        EXPECT_TRUE(m.w->ended());
        EXPECT_EQ(m.quits, 1);
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        EXPECT_TRUE(m.tp.messages.shown[0].text.startsWith(QStringLiteral("Not all of your game could be read")));
        EXPECT_TRUE(m.clipsPlayed().isEmpty());
        EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QStringLiteral("700"));
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("dak.ini.damaged-*")}).size(), copied ? 1 : 0);
        if (!copied) {
            EXPECT_TRUE(err.text().contains("dak: the game could not be saved in")) << err.text().toStdString();
        }
    }
}

// A store no save can reach: told at the start, over the machine, in a box
// and on standard error, that nothing played now can be kept; play goes on,
// and the first failed save after it stays on standard error. Not told again
// over a store that could not be read at all, whose box says as much.
TEST(UnsavableStore, ToldAtTheStartThenPlayGoesOn)
{
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "the file cannot be read either" : "the file reads");
        MachineFixture m;
        if (unreadable) {
            ASSERT_TRUE(QDir().mkdir(m.tp.settings.filePath()));
        }
        m.tp.settings.refuseSaves = true;
        bool windowUnderBox = false;
        m.tp.messages.whileShown = [&] { windowUnderBox = m.w->isVisible(); };
        CapturedStderr err;
        m.start();
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        EXPECT_TRUE(windowUnderBox);
        EXPECT_FALSE(m.w->ended());
        EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
        if (unreadable) {
            EXPECT_EQ(m.tp.messages.shown[0].text,
                      readFailureText({m.tp.settings.filePath(), QString::fromLocal8Bit(std::strerror(EISDIR))}));
            continue;
        }
        const SaveFailure blocked{m.tp.settings.filePath(), QStringLiteral("Read-only file system")};
        const auto& box = m.tp.messages.shown[0];
        EXPECT_EQ(box.text, unsavableText(blocked));
        EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
        EXPECT_EQ(box.owner, m.w.get());
        const QByteArray told = "dak: the game cannot be saved in " + QFile::encodeName(blocked.file) +
                                ": Read-only file system; nothing played now can be kept\n";
        EXPECT_TRUE(err.text().endsWith(told)) << err.text().toStdString();
        EXPECT_FALSE(m.w->savePlayer());
        EXPECT_EQ(m.tp.messages.shown.size(), 1);
        EXPECT_TRUE(err.text().endsWith(told + "dak: the game could not be saved in " +
                                        QFile::encodeName(blocked.file) + ": Read-only file system\n"))
            << err.text().toStdString();
    }
}
