#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "support/machinefixture.h"

namespace {


// ForcedEnd: the toolkit ends the process itself (the display is gone): the
// record is saved from the exit hook and nothing of the program runs after.
enum class Way { CloseBox, ExitMenu, ForcedEnd };

struct Exit : StartedMachine {
    void leave(Way way)
    {
        if (way == Way::CloseBox) {
            w().close();
        } else if (way == Way::ExitMenu) {
            QMenuBar* bar = w().menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w().mnuexit).center());
        } else {
            w().saveAtForcedEnd();
            m.tp.pacer.endProgram();
        }
    }
    QList<RecordingSound::Kind> soundKinds() const
    {
        QList<RecordingSound::Kind> out;
        for (const auto& r : m.tp.sound.requests)
            out.append(r.kind);
        return out;
    }
};

struct Stored {
    int bank, games, wagered, won;
};

void expectStored(const MachineFixture& m, const Stored& s)
{
    EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QString::number(s.bank));
    EXPECT_EQ(m.stored(1, QStringLiteral("games")), QString::number(s.games));
    EXPECT_EQ(m.stored(1, QStringLiteral("wager")), QString::number(s.wagered));
    EXPECT_EQ(m.stored(1, QStringLiteral("total")), QString::number(s.won));
}

} // namespace

TEST_F(Exit, ExitCommandSavesTwiceAndRestoresTheDisplayTwice)
{
    m.giveCredit(777);
    m.program.player.currentPlayer = QStringLiteral("Bo");
    leave(Way::ExitMenu);
    EXPECT_EQ(m.tp.settings.saves, 2);
    EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QStringLiteral("777"));
    EXPECT_EQ(m.stored(1, QStringLiteral("currentplayer")), QStringLiteral("Bo"));
    EXPECT_EQ(m.stored(1, QStringLiteral("machinepay")), QStringLiteral("3"));
    EXPECT_EQ(m.stored(1, QStringLiteral("reelspeed")), QStringLiteral("1"));
    EXPECT_EQ(m.tp.display.restores, (QList<QPair<int, int>>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(m.tp.display.changes.isEmpty());
    // The click, cut off by the close request's stop.
    EXPECT_EQ(soundKinds(), (QList<RecordingSound::Kind>{RecordingSound::Kind::Play,
                                                         RecordingSound::Kind::Stop}));
    EXPECT_EQ(m.clipNumber(m.tp.sound.requests.front().clip), 119);
    EXPECT_EQ(m.quits, 1);
    EXPECT_TRUE(w().ended());
    EXPECT_FALSE(w().isVisible());
}

TEST_F(Exit, CloseBoxSavesOnceAndRestoresTheDisplayOnce)
{
    m.giveCredit(31);
    leave(Way::CloseBox);
    EXPECT_EQ(m.tp.settings.saves, 1);
    EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QStringLiteral("31"));
    EXPECT_EQ(m.tp.display.restores, (QList<QPair<int, int>>{{0, 0}}));
    EXPECT_EQ(soundKinds(), QList<RecordingSound::Kind>{RecordingSound::Kind::Stop});
    EXPECT_EQ(m.quits, 1);
    EXPECT_TRUE(w().ended());
    EXPECT_FALSE(w().isVisible());
}

TEST_F(Exit, SavesIntoTheSlotOfTheCurrentPlayer)
{
    m.program.currentSlot = QStringLiteral("4");
    m.giveCredit(12);
    leave(Way::CloseBox);
    EXPECT_EQ(m.stored(4, QStringLiteral("bank")), QStringLiteral("12"));
    EXPECT_TRUE(m.stored(1, QStringLiteral("bank")).isEmpty());
}

// Closing in the middle of a spin: the record is saved as the spin has left
// it, the program ends, and no later step of the spin runs.
struct CloseCase {
    const char* name;
    Way way;
    bool atPause;  // at a pause of the reel animation, else at an event pump
    int at;        // which one
    Stored saved;
    bool drawn;
};

class CloseDuringSpin : public Exit, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringSpin, SavesTheRecordAndStopsTheSpin)
{
    const CloseCase c = GetParam();
    m.giveCredit(100);
    m.scriptSpin(stops::kLineOne, 0.0);
    int seen = 0;
    qsizetype pausesAtClose = -1, requestsAtClose = -1;
    auto closeHere = [&] {
        if (++seen != c.at || pausesAtClose >= 0)
            return;
        leave(c.way);
        pausesAtClose = m.tp.pacer.pauses.size();
        requestsAtClose = m.tp.sound.requests.size();
    };
    if (c.atPause)
        m.tp.pacer.onPause = [&](int) { closeHere(); };
    else
        m.tp.pacer.onDoEvents = closeHere;

    m.click(w().play[1]);

    ASSERT_GE(pausesAtClose, 0) << "never closed";
    const bool forced = c.way == Way::ForcedEnd;
    EXPECT_EQ(m.quits, forced ? 0 : 1);
    EXPECT_TRUE(w().ended());
    EXPECT_EQ(w().isVisible(), forced);
    EXPECT_EQ(m.tp.settings.saves, c.way == Way::ExitMenu ? 2 : 1);
    expectStored(m, c.saved);
    EXPECT_EQ(m.program.player.bankCredit, c.saved.bank);
    // Nothing of the spin ran after the close.
    EXPECT_EQ(m.tp.pacer.pauses.size(), pausesAtClose);
    EXPECT_EQ(m.tp.sound.requests.size(), requestsAtClose);
    if (!forced) {
        EXPECT_EQ(m.tp.sound.requests.back().kind, RecordingSound::Kind::Stop);
    }
    EXPECT_FALSE(m.clipsPlayed().contains(109));
    EXPECT_EQ(m.tp.random.draws(), c.drawn ? 6 : 0);
    for (int i = 1; i <= kBetButtons; ++i)
        EXPECT_FALSE(w().play[i]->isEnabled()) << i;
    EXPECT_FALSE(w().COINSIN->isEnabled());
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_FALSE(w().Timerwincounter->isActive());
    EXPECT_FALSE(w().Timer1->isActive());
}

// Before the draw nothing is booked; once the spin is drawn it is booked
// whole, its win in the credit, however early the close comes.
INSTANTIATE_TEST_SUITE_P(
    Exit, CloseDuringSpin,
    ::testing::Values(
        CloseCase{"CloseBoxAtTheResetsFirstPump", Way::CloseBox, false, 1, {100, 0, 0, 0}, false},
        CloseCase{"ExitAtTheResetsLastPump", Way::ExitMenu, false, 3, {100, 0, 0, 0}, false},
        CloseCase{"CloseBoxBeforeTheAnimation", Way::CloseBox, false, 4, {85, 1, 20, 5}, true},
        CloseCase{"CloseBoxAtTheFirstFrame", Way::CloseBox, true, 1, {85, 1, 20, 5}, true},
        CloseCase{"CloseBoxAtAFrame", Way::CloseBox, true, 40, {85, 1, 20, 5}, true},
        CloseCase{"ExitAtAFrame", Way::ExitMenu, true, 40, {85, 1, 20, 5}, true},
        // Reel 1 at stop 5, speed 1: 50 + 4 x 10 + 13 frames.
        CloseCase{"CloseBoxAtTheLastFrame", Way::CloseBox, true, 103, {85, 1, 20, 5}, true},
        CloseCase{"ForcedEndAtTheResetsFirstPump", Way::ForcedEnd, false, 1, {100, 0, 0, 0}, false},
        CloseCase{"ForcedEndBeforeTheAnimation", Way::ForcedEnd, false, 4, {85, 1, 20, 5}, true},
        CloseCase{"ForcedEndAtAFrame", Way::ForcedEnd, true, 40, {85, 1, 20, 5}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing during the free-spin feature: the round is booked as a finished one
// (its one bet, its one game, all it won so far), and the feature's total is
// paid into the credit as Take Win would; the spins not yet played are given up.
namespace {

constexpr std::initializer_list<int> kNothing = {16, 15, 16, 21, 13};

enum class Moment {
    TriggerAnimation,  // a frame of the triggering spin, before the award
    TriggerPause,      // the trigger's pause before the feature music
    Counting,          // the win counter counting the first spin up
    RespinWaits,       // between the count's end and the automatic spin
    FreeSpinAnimation, // a frame of the second spin (line 1 wins 5)
    TakeWinWaits,      // all sixteen played, Take Win shown
};

struct FeatureCase {
    const char* name;
    Way way;
    Moment moment;
    Stored saved;
};

class CloseDuringFreeSpins : public Exit, public ::testing::WithParamInterface<FeatureCase> {
protected:
    bool closed = false;
    void closeNow(Way way)
    {
        if (closed)
            return;
        closed = true;
        leave(way);
    }
    // The counter to its end, then the automatic press of the next spin.
    void playNext(std::initializer_list<int> stops)
    {
        for (int i = 0; w().Timerwincounter->isActive() && i < 10000; ++i)
            w().Timerwincounter_Timer();
        m.scriptSpin(stops, 0.0);
        w().Timerrespin_Timer();
    }
};

TEST_P(CloseDuringFreeSpins, PaysTheTotalAndBooksTheRoundsOneBet)
{
    const FeatureCase c = GetParam();
    m.giveCredit(1000);
    m.scriptSpin(stops::kThreeSphinx, 0.0);  // 100 coins at 1 a line on 20 lines
    int frames = 0;
    m.tp.pacer.onPause = [&](int ms) {
        if (c.moment == Moment::TriggerAnimation && ++frames == 5)
            closeNow(c.way);
        if (c.moment == Moment::TriggerPause && ms == 2000)
            closeNow(c.way);
    };
    m.click(w().play[1]);

    if (!closed) {
        ASSERT_TRUE(w().state.freeSpinMode());
        if (c.moment == Moment::Counting) {
            w().Timerwincounter_Timer();
            closeNow(c.way);
        } else if (c.moment == Moment::RespinWaits) {
            for (int i = 0; w().Timerwincounter->isActive() && i < 10000; ++i)
                w().Timerwincounter_Timer();
            ASSERT_TRUE(w().Timerrespin->isActive());
            closeNow(c.way);
        } else if (c.moment == Moment::FreeSpinAnimation) {
            frames = 0;
            m.tp.pacer.onPause = [&](int) {
                if (++frames == 3)
                    closeNow(c.way);
            };
            playNext(stops::kLineOne);
        } else if (c.moment == Moment::TakeWinWaits) {
            for (int spin = 2; spin <= 16; ++spin)
                playNext(kNothing);
            ASSERT_TRUE(w().takewin->isVisible());
            closeNow(c.way);
        }
    }

    ASSERT_TRUE(closed);
    EXPECT_TRUE(w().ended());
    expectStored(m, c.saved);
    EXPECT_EQ(m.program.player.bankCredit, c.saved.bank);
    EXPECT_FALSE(w().state.freeSpinMode());
}

// Before the feature: credit 1000, nothing played. The trigger bets 20 and
// wins 100; the round, however it ends, is one game and one bet of 20.
INSTANTIATE_TEST_SUITE_P(
    Exit, CloseDuringFreeSpins,
    ::testing::Values(
        FeatureCase{"CloseBoxInTheTriggersAnimation", Way::CloseBox, Moment::TriggerAnimation,
                    {1080, 1, 20, 100}},
        FeatureCase{"CloseBoxAtTheTriggersPause", Way::CloseBox, Moment::TriggerPause,
                    {1080, 1, 20, 100}},
        FeatureCase{"ExitAtTheTriggersPause", Way::ExitMenu, Moment::TriggerPause,
                    {1080, 1, 20, 100}},
        FeatureCase{"CloseBoxWhileTheCounterCounts", Way::CloseBox, Moment::Counting,
                    {1080, 1, 20, 100}},
        FeatureCase{"ExitWhileTheNextSpinWaits", Way::ExitMenu, Moment::RespinWaits,
                    {1080, 1, 20, 100}},
        FeatureCase{"CloseBoxInAFreeSpinsAnimation", Way::CloseBox, Moment::FreeSpinAnimation,
                    {1085, 1, 20, 105}},
        FeatureCase{"ExitInAFreeSpinsAnimation", Way::ExitMenu, Moment::FreeSpinAnimation,
                    {1085, 1, 20, 105}},
        FeatureCase{"ForcedEndAtTheTriggersPause", Way::ForcedEnd, Moment::TriggerPause,
                    {1080, 1, 20, 100}},
        FeatureCase{"ForcedEndWhileTheNextSpinWaits", Way::ForcedEnd, Moment::RespinWaits,
                    {1080, 1, 20, 100}},
        FeatureCase{"ForcedEndInAFreeSpinsAnimation", Way::ForcedEnd, Moment::FreeSpinAnimation,
                    {1085, 1, 20, 105}},
        // All sixteen played: the last spin took the bet already.
        FeatureCase{"CloseBoxWhileTakeWinWaits", Way::CloseBox, Moment::TakeWinWaits,
                    {1080, 1, 20, 100}},
        FeatureCase{"ForcedEndWhileTakeWinWaits", Way::ForcedEnd, Moment::TakeWinWaits,
                    {1080, 1, 20, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
