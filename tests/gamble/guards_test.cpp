// What the gamble refuses: a second bet while one is decided, a spin while
// the panel is open, money past the 32-bit range; and the program's end in
// the middle of a gamble.
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <climits>

#include "gamblefixture.h"

namespace {

struct Guards : GambleTest {
    void SetUp() override
    {
        GambleTest::SetUp();
        winOneHundredFifty(1000);
        open();
    }
    // A click on a control that waits in the queue, as one made while a
    // pause holds input back.
    void queueClick(QWidget* control)
    {
        const QPointF p = QPointF(control->rect().center());
        const QPointF global = control->mapToGlobal(p);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(control,
                                        new QMouseEvent(t, p, p, global, Qt::LeftButton,
                                                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
    }
    // Pumps take what waits in the queue, as the real ones do.
    void realPumps()
    {
        m.tp.pacer.onDoEvents = [] { QCoreApplication::processEvents(); };
    }
};

} // namespace

// Clicks that reach the panel while a bet is decided are dropped: at the
// bet's own event pump, or queued during its banner slide.
TEST_F(Guards, AClickDuringABetNeverRunsAsASecondBet)
{
    int pumps = 0;
    m.tp.pacer.onDoEvents = [&] {
        ++pumps;
        for (SSCommand* b : {g().betred, g().betblack, g().suitbet[1], g().suitbet[4], g().cancelbet})
            m.click(b);
    };
    press(g().betred, gamble::Hearts);
    EXPECT_GE(pumps, 1);
    EXPECT_EQ(m.tp.random.draws(), 5 + 1 + 1) << "one spin, its payout draw and one card";
    EXPECT_EQ(s().historyCount, 1);
    EXPECT_EQ(s().atRisk, 300);
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 110}));
    EXPECT_TRUE(g().isOpen());

    // Clicks queued while the banner slides are taken at the bet's end.
    realPumps();
    m.tp.pacer.onPause = [&](int) {
        if (m.tp.pacer.pauses.size() == 10) {
            queueClick(g().betblack);
            queueClick(g().cancelbet);
        }
    };
    press(g().betred, gamble::Diamonds);
    m.tp.pacer.onPause = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(s().historyCount, 2);
    EXPECT_EQ(s().atRisk, 600);
    EXPECT_TRUE(g().isOpen()) << "the queued take-win did not run";
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 110}));

    // The panel answers again once the bet is settled.
    m.click(g().cancelbet);
    EXPECT_FALSE(g().isOpen());
    expectCreditShown(1450);
}

// After a miss nothing starts until the panel is hidden, and clicks made
// meanwhile do not start a spin once the machine is unlocked.
TEST_F(Guards, ClicksWaitingThroughAMissPauseAreDropped)
{
    realPumps();
    const std::int32_t games = player().gamesPlayed;
    m.tp.pacer.onPause = [&](int ms) {
        if (ms != 3000)
            return;
        queueClick(g().suitbet[1]);
        queueClick(g().betred);
        queueClick(w().play[1]);
        queueClick(w().payline[1]);
    };
    press(g().betblack, gamble::Hearts);
    m.tp.pacer.onPause = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(g().isOpen());
    EXPECT_EQ(s().historyCount, 1);
    EXPECT_EQ(player().gamesPlayed, games);
    EXPECT_EQ(s().linesPlayed, 15);
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 108}));
    expectMachineButtons(true);
}

// The space bar starts no spin while the panel is open: neither while the
// key preview is off nor after Fast Money has switched it on; nor does a
// press that reaches the bet handler.
TEST_F(Guards, NoSpinWhileThePanelIsOpen)
{
    const std::int32_t games = player().gamesPlayed;
    const int draws = m.tp.random.draws();
    m.key(' ');
    EXPECT_EQ(player().gamesPlayed, games);

    m.click(w().btnfastmoney);
    EXPECT_TRUE(w().keyPreview);
    expectCreditShown(850 + 5000);
    EXPECT_TRUE(g().isOpen());
    m.key(' ');
    m.key(' ');
    EXPECT_EQ(w().state.keyLock, 0);
    w().play_Click(5);
    EXPECT_EQ(player().gamesPlayed, games);
    EXPECT_EQ(m.tp.random.draws(), draws);
    EXPECT_EQ(s().atRisk, 150);
    EXPECT_TRUE(shown(w().pandouble));
    expectMachineButtons(false);

    m.click(g().cancelbet);
    expectCreditShown(1000 + 5000);
    m.scriptSpin(stops::kLosing, 0.0);
    m.key(' ');
    EXPECT_EQ(player().gamesPlayed, games + 1);
}

// A press of Double Up that waited while a spin let events run does not open
// the gamble inside the spin; the button still opens it afterwards.
TEST(GambleDuringSpin, DoubleUpWaitingInTheSpinsLastPumpIsDropped)
{
    MachineFixture m;
    m.start();
    m.giveCredit(1000);
    dak& w = *m.w;
    // A first win leaves Double Up lit for the next spin's pumps.
    m.scriptSpin(stops::kLineOne, 0.0);
    w.play_Click(1);
    ASSERT_TRUE(w.doublebutton->isEnabled());
    m.scriptSpin(stops::kLineOne, 0.0);
    int tried = 0;
    m.tp.pacer.onDoEvents = [&] {
        if (w.doublebutton->isEnabled()) {
            ++tried;
            m.click(w.doublebutton);
        }
    };
    w.play_Click(1);
    m.tp.pacer.onDoEvents = nullptr;
    ASSERT_GE(tried, 1);
    EXPECT_FALSE(w.gamble->isOpen());
    EXPECT_TRUE(w.pandouble->isHidden());
    EXPECT_TRUE(w.play[1]->isEnabled());
    EXPECT_TRUE(w.doublebutton->isEnabled());
    m.click(w.doublebutton);
    EXPECT_TRUE(w.gamble->isOpen());
    EXPECT_FALSE(w.play[1]->isEnabled());
}

// Near the top of the 32-bit range only the bets whose hit could still be
// collected are offered, and Fast Money keeps room for the open stake.
TEST(GambleAtTheLimit, BetsThatCouldNotBePaidAreNotOffered)
{
    MachineFixture m;
    m.start();
    dak& w = *m.w;
    Gamble& g = *w.gamble;
    PlayerRecord& p = m.program.player;
    const auto offered = [&] {
        return std::array<bool, 7>{g.betred->isEnabled(),     g.betblack->isEnabled(),
                                   g.suitbet[1]->isEnabled(), g.suitbet[2]->isEnabled(),
                                   g.suitbet[3]->isEnabled(), g.suitbet[4]->isEnabled(),
                                   g.cancelbet->isEnabled()};
    };
    constexpr std::int32_t kMax = INT32_MAX;
    m.giveCredit(1000);
    m.click(w.payline[4]);
    m.scriptSpin(stops::kTwoSphinx, 0.0);
    m.click(w.play[5]);
    ASSERT_EQ(w.state.lastWin, 150);
    // Near the top a spin is refused: the credit gets there after it.
    p.bankCredit = kMax - 5250;
    m.click(w.doublebutton);
    ASSERT_EQ(p.bankCredit, kMax - 5400);
    EXPECT_EQ(offered(), (std::array<bool, 7>{true, true, true, true, true, true, true}));

    // 5000 more coins leave no room for a suit's four times the stake.
    m.click(w.btnfastmoney);
    EXPECT_EQ(p.bankCredit, kMax - 400);
    EXPECT_EQ(offered(), (std::array<bool, 7>{true, true, false, false, false, false, true}));
    m.tp.random.push(0.1);  // hearts
    m.click(g.suitbet[1]);
    EXPECT_EQ(m.tp.random.draws(), 6) << "a suit that cannot pay is not played";
    m.click(g.betred);
    ASSERT_EQ(w.state.atRisk, 300);
    EXPECT_EQ(offered(), (std::array<bool, 7>{false, false, false, false, false, false, true}));

    // No more coins fit beside the stake of 300: the credit stays.
    m.click(w.btnfastmoney);
    EXPECT_EQ(p.bankCredit, kMax - 400);
    EXPECT_EQ(w.PANELBANK->caption(), QString::number(kMax - 400));

    const std::int32_t won = p.totalWon;
    m.click(g.cancelbet);
    EXPECT_EQ(p.bankCredit, kMax - 100);
    EXPECT_EQ(p.totalWon, won + 150);
}

// Fast Money beside an open gamble near the top of the 32-bit range: the
// coins are taken only when the credit can still hold the stake at the
// collect, reserving exactly what the stake can become at that moment. A
// refused press adds nothing anywhere; an accepted one never leaves a stake
// that cannot be collected.
namespace {

enum class PressAt { Open, TheCardsPump, TheHitsSlide };

struct RoomCase {
    const char* name;
    PressAt at;
    std::int32_t room;  // INT32_MAX minus the credit while the panel shows
    bool taken;
};

struct RoomBesideTheStake : GambleTest, ::testing::WithParamInterface<RoomCase> {};

} // namespace

TEST_P(RoomBesideTheStake, FastMoneyIsTakenWholeOrNotAtAll)
{
    const RoomCase c = GetParam();
    winOneHundredFifty(INT32_MAX - c.room + 150);
    open();
    const std::int32_t credit = player().bankCredit;
    const std::int32_t invested = player().amountInvested;
    ASSERT_EQ(credit, INT32_MAX - c.room);
    bool pressed = false;
    const auto pressFastMoney = [&] {
        if (!pressed) {
            pressed = true;
            m.click(w().btnfastmoney);
        }
    };
    if (c.at == PressAt::Open) {
        pressFastMoney();
    } else {
        if (c.at == PressAt::TheCardsPump)
            m.tp.pacer.onDoEvents = pressFastMoney;
        else
            m.tp.pacer.onPause = [&](int) { pressFastMoney(); };
        press(g().betred, gamble::Hearts);
        ASSERT_EQ(s().atRisk, 300);
    }
    ASSERT_TRUE(pressed);
    const std::int32_t coins = c.taken ? 5000 : 0;
    EXPECT_EQ(player().bankCredit, credit + coins);
    EXPECT_EQ(player().amountInvested, invested + coins);
    // Whatever came in, the stake can still be collected, whole.
    ASSERT_TRUE(g().cancelbet->isEnabled());
    const std::int32_t stake = s().atRisk;
    m.click(g().cancelbet);
    EXPECT_FALSE(g().isOpen());
    EXPECT_EQ(std::int64_t{player().bankCredit}, std::int64_t{credit} + coins + stake);
}

INSTANTIATE_TEST_SUITE_P(
    Gamble, RoomBesideTheStake,
    ::testing::Values(
        // The open stake of 150 must fit beside the coins.
        RoomCase{"OpenFits", PressAt::Open, 5150, true},
        RoomCase{"OpenRefused", PressAt::Open, 5149, false},
        // While the card decides a red bet, the stake may still double.
        RoomCase{"CardsPumpFitsTheWin", PressAt::TheCardsPump, 5300, true},
        RoomCase{"CardsPumpRefused", PressAt::TheCardsPump, 5299, false},
        // Once the hit is paid the stake of 300 is all there is to hold.
        RoomCase{"HitsSlideFitsTheStake", PressAt::TheHitsSlide, 5300, true},
        RoomCase{"HitsSlideRefused", PressAt::TheHitsSlide, 5299, false}),
    [](const auto& info) { return std::string(info.param.name); });

// After a hit, coins that came in while its banner slid leave on offer only
// the bets whose win could still be collected.
TEST_F(Guards, CoinsDuringAHitsSlideOfferOnlyWhatCanBePaid)
{
    player().bankCredit = INT32_MAX - 5300 - 150;
    w().showCredit();
    bool pressed = false;
    m.tp.pacer.onPause = [&](int) {
        if (!pressed) {
            pressed = true;
            m.click(w().btnfastmoney);
        }
    };
    press(g().betred, gamble::Hearts);
    ASSERT_TRUE(pressed);
    ASSERT_EQ(player().bankCredit, INT32_MAX - 300 - 150);
    // 300 staked: a double would need 600 more, a collect 300.
    EXPECT_EQ(offered(), (std::array<bool, 7>{false, false, false, false, false, false, true}));
}

namespace {

// ForcedEnd: the toolkit ends the process itself (the display is gone).
enum class Way { CloseBox, ExitMenu, ForcedEnd };
enum class Moment { Idle, AtTheCardsPump, InTheSlide, InTheMissPause };

struct ExitCase {
    const char* name;
    Way way;
    Moment moment;
    int card;            // drawn for a red bet, where one is pressed
    std::int32_t stake;  // atRisk as the end leaves it
    std::int32_t bank;   // the credit saved
    std::int32_t won;    // the total won saved
};

struct ExitDuringGamble : Guards, ::testing::WithParamInterface<ExitCase> {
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
};

} // namespace

// The end collects the stake still in play, as Take Win would: a card already
// drawn decides its bet first, and a lost stake stays lost. The record is
// saved once by the close box and twice by "&exit"; no step of the gamble
// runs after. (Credit 1000, a win of 150 staked: 850 while the panel shows.)
TEST_P(ExitDuringGamble, SavesAndStopsTheGamble)
{
    const ExitCase c = GetParam();
    qsizetype pausesAtEnd = -1, requestsAtEnd = -1;
    int drawsAtEnd = -1;
    bool gone = false;
    const auto end = [&] {
        if (gone)
            return;
        gone = true;
        leave(c.way);
        pausesAtEnd = m.tp.pacer.pauses.size();
        requestsAtEnd = m.tp.sound.requests.size();
        drawsAtEnd = m.tp.random.draws();
    };
    const int pumpsBefore = m.tp.pacer.eventPumps;
    switch (c.moment) {
    case Moment::Idle:
        end();
        break;
    case Moment::AtTheCardsPump:
        m.tp.pacer.onDoEvents = [&] {
            if (m.tp.pacer.eventPumps == pumpsBefore + 1)
                end();
        };
        press(g().betred, c.card);
        break;
    case Moment::InTheSlide:
        m.tp.pacer.onPause = [&](int) {
            if (m.tp.pacer.pauses.size() == 20)
                end();
        };
        press(g().betred, c.card);
        break;
    case Moment::InTheMissPause:
        m.tp.pacer.onPause = [&](int ms) {
            if (ms == 3000)
                end();
        };
        press(g().betred, c.card);
        break;
    }

    ASSERT_TRUE(gone);
    const bool forced = c.way == Way::ForcedEnd;
    EXPECT_TRUE(w().ended());
    EXPECT_EQ(m.quits, forced ? 0 : 1);
    EXPECT_EQ(m.tp.settings.saves, c.way == Way::ExitMenu ? 2 : 1);
    EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QString::number(c.bank));
    EXPECT_EQ(m.stored(1, QStringLiteral("total")), QString::number(c.won));
    EXPECT_EQ(player().bankCredit, c.bank);
    EXPECT_EQ(s().atRisk, c.stake);
    // Nothing of the gamble ran after the end.
    EXPECT_EQ(m.tp.pacer.pauses.size(), pausesAtEnd);
    EXPECT_EQ(m.tp.sound.requests.size(), requestsAtEnd);
    if (!forced) {
        EXPECT_EQ(m.tp.sound.requests.back().kind, RecordingSound::Kind::Stop);
    }
    EXPECT_EQ(m.tp.random.draws(), drawsAtEnd);
    EXPECT_TRUE(shown(w().pandouble)) << "the panel was not closed by the gamble";
    EXPECT_NE(w().LABWIN->caption(), QStringLiteral("No Win"));
    expectMachineButtons(false);
    EXPECT_FALSE(w().keyPreview);
}

INSTANTIATE_TEST_SUITE_P(
    Gamble, ExitDuringGamble,
    ::testing::Values(
        ExitCase{"CloseBoxWhileOpen", Way::CloseBox, Moment::Idle, 0, 150, 1000, 150},
        ExitCase{"ExitWhileOpen", Way::ExitMenu, Moment::Idle, 0, 150, 1000, 150},
        ExitCase{"CloseBoxAtAWinningCardsPump", Way::CloseBox, Moment::AtTheCardsPump, gamble::Hearts, 300, 1150, 300},
        ExitCase{"ExitAtAWinningCardsPump", Way::ExitMenu, Moment::AtTheCardsPump, gamble::Hearts, 300, 1150, 300},
        ExitCase{"CloseBoxAtALosingCardsPump", Way::CloseBox, Moment::AtTheCardsPump, gamble::Spades, 150, 850, 150},
        ExitCase{"CloseBoxInTheSlide", Way::CloseBox, Moment::InTheSlide, gamble::Hearts, 300, 1150, 300},
        ExitCase{"ExitInTheSlide", Way::ExitMenu, Moment::InTheSlide, gamble::Hearts, 300, 1150, 300},
        ExitCase{"CloseBoxInTheMissPause", Way::CloseBox, Moment::InTheMissPause, gamble::Spades, 150, 850, 150},
        ExitCase{"ExitInTheMissPause", Way::ExitMenu, Moment::InTheMissPause, gamble::Spades, 150, 850, 150},
        ExitCase{"ForcedEndWhileOpen", Way::ForcedEnd, Moment::Idle, 0, 150, 1000, 150},
        ExitCase{"ForcedEndAtAWinningCardsPump", Way::ForcedEnd, Moment::AtTheCardsPump, gamble::Hearts, 300, 1150, 300},
        ExitCase{"ForcedEndInTheSlide", Way::ForcedEnd, Moment::InTheSlide, gamble::Hearts, 300, 1150, 300},
        ExitCase{"ForcedEndInTheMissPause", Way::ForcedEnd, Moment::InTheMissPause, gamble::Spades, 150, 850, 150}),
    [](const auto& info) { return std::string(info.param.name); });
