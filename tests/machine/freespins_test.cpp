// The free-spin feature from the trigger to the take-win, driven by the
// handlers of the real timers: the win counter counts each spin up and hands
// over to the re-spin timer, which presses the hidden bet button.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "machine/moneytext.h"
#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"
#include "support/machinefixture.h"

namespace {

using Stops = std::array<int, kReels>;

// Stops and what they win at one coin a line on 20 lines (and on 10).
constexpr Stops kThreeSphinx = {1, 15, 1, 9, 8};      // 100 (50), scatters only
// 3 + 2 = 5 of the 105 comes from a paying line, which the plain three-scatter stops do not have.
constexpr Stops kThreeSphinxAndLine = {1, 13, 11, 6, 9};  // 105 (55)
constexpr Stops kNothing = {16, 15, 16, 21, 13};        // 0
constexpr Stops kLine20 = {13, 22, 7, 14, 1};           // 5 on line 20
constexpr Stops kTwoSphinx = {14, 20, 1, 15, 9};        // 20 (10)
constexpr Stops kLines2And11 = {3, 15, 22, 17, 4};      // 10
constexpr Stops kLine1 = {5, 19, 20, 5, 22};            // 5
constexpr Stops kTwoSphinxAndLine11 = {12, 19, 12, 15, 9};  // 25
constexpr Stops kFiveOnLine19 = {2, 16, 22, 13, 21};    // 30
constexpr Stops kLine18 = {22, 19, 11, 22, 21};         // 50
constexpr Stops kFiveOnLine16 = {8, 21, 7, 10, 10};     // 100
constexpr Stops kFourOnLine9 = {20, 12, 16, 17, 5};     // 125 (125)

// What the settlement books: the statistics, the credit and the feature's
// total put aside.
struct Ledger {
    // Mirrors the four player statistics and the window's freeSpinTotal, so one comparison checks
    // everything the settlement writes.
    std::int32_t gamesPlayed = 0, totalWagered = 0, totalWon = 0, bankCredit = 0,
                 freeSpinTotal = 0;
    // The defaulted comparison checks all five fields, and PrintTo beside it lets gtest show a
    // failing Ledger field by field.
    bool operator==(const Ledger&) const = default;

    // One spin of the feature, the triggering one included: its win is booked
    // and put aside; its bet is booked and, but for the last spin, given back.
    void bookFreeSpin(std::int32_t win, std::int32_t bet, bool last)
    {
        totalWon += win;
        freeSpinTotal += win;
        // The bet is taken only once for the whole feature: earlier spins hand theirs back, so
        // they book only the win. With a bet of 40, sixteen spins add one game and 40 wagered in
        // total.
        if (last) {
            gamesPlayed += 1;
            totalWagered += bet;
            bankCredit -= bet;
        }
    }
};

void PrintTo(const Ledger& l, std::ostream* os)
{
    *os << "{games " << l.gamesPlayed << ", wagered " << l.totalWagered << ", won "
        << l.totalWon << ", credit " << l.bankCredit << ", free-spin total " << l.freeSpinTotal
        << "}";
}

// Builds the label text expected while spins remain, padding included.
QString remaining(int n) { return QStringLiteral("     Freespins Remaining  ") + QString::number(n); }
const QString kCompleted = QStringLiteral("Freespins Completed          ");

struct FreeSpins : ::testing::Test {
    MachineFixture m;
    dak& w() { return *m.w; }
    Ledger expected;
    // expectCompleted multiplies this count by six draws per spin.
    int spins = 0;           // scripted so far
    int lastCountTicks = 0;  // of the count before the last automatic spin

    void SetUp() override
    {
        // Credit is given after the statistics are set, and the ledger baseline is taken only
        // after that, so expected starts from the same numbers as the machine.
        m.start();
        // A player who has played and won before, so that the payout rule
        // draws once after every spin (0 keeps the spin).
        PlayerRecord& p = m.program.player;
        p.machinePay = 3;
        p.totalWagered = 1000;
        p.totalWon = 600;
        p.gamesPlayed = 50;
        m.giveCredit(5000);
        expected = ledger();
        // Clears the clips recorded during start-up, so later clip checks only see sounds from the
        // feature.
        m.tp.sound.clear();
    }

    Ledger ledger() const
    {
        const PlayerRecord& p = m.program.player;
        return {p.gamesPlayed, p.totalWagered, p.totalWon, p.bankCredit, m.w->state.freeSpinTotal};
    }

    void script(const Stops& s)
    {
        // Converts the array into the list scriptSpin takes. The payout draw of 0.0 keeps every
        // scripted spin.
        m.scriptSpin({s[0], s[1], s[2], s[3], s[4]}, 0.0);
        ++spins;
    }

    // The player's press of a bet button that triggers the feature.
    void trigger(int lineButton, int betButton, const Stops& stops)
    {
        // Lines are chosen before the stops are scripted and the bet button is pressed last,
        // because that press consumes the script.
        w().payline_Click(lineButton);
        script(stops);
        w().play_Click(betButton);
    }

    // The win counter to its end, then the re-spin timer's press.
    void nextFreeSpin(const Stops& stops)
    {
        ASSERT_TRUE(w().Timerwincounter->isActive());
        lastCountTicks = 0;
        // The cap of 10000 ticks stops a counter that never ends from hanging the test, and leaves
        // the tick count for tests to check.
        for (; w().Timerwincounter->isActive() && lastCountTicks < 10000; ++lastCountTicks)
            w().Timerwincounter_Timer();
        ASSERT_EQ(w().LABWIN->text(), QString::number(w().state.freeSpinTotal));
        ASSERT_TRUE(w().Timerrespin->isActive());
        script(stops);
        w().Timerrespin_Timer();
        ASSERT_FALSE(w().Timerrespin->isActive()) << "the spin stops the re-spin timer";
    }

    // Books the spin just played in the expected ledger and compares.
    void expectBooked(std::int32_t win, bool last)
    {
        // The bet is the total for all lines: 2 on 20 lines is 40.
        const std::int32_t bet = w().state.betPerLine * w().state.linesPlayed;
        EXPECT_EQ(w().state.lastWin, win);
        expected.bookFreeSpin(win, bet, last);
        EXPECT_EQ(ledger(), expected);
        // During the feature LABWIN shows the running total, not this spin's win.
        EXPECT_EQ(w().LABWIN->text(), QString::number(expected.freeSpinTotal));
        EXPECT_EQ(w().lblwin->text(), dollars(expected.freeSpinTotal));
        EXPECT_EQ(w().LABLAST->text(), QString::number(bet));
    }

    // Bet buttons stay enabled while hidden, because the re-spin presses one of them.
    void expectMachineButtonsHidden()
    {
        for (int i = 1; i <= kBetButtons; ++i) {
            EXPECT_TRUE(w().play[i]->isHidden()) << "play " << i;
            EXPECT_TRUE(w().play[i]->isEnabled()) << "play " << i;
        }
        for (int i = 1; i <= kLineButtons; ++i)
            EXPECT_TRUE(w().payline[i]->isHidden()) << "payline " << i;
        EXPECT_TRUE(w().btnfastmoney->isHidden());
        EXPECT_TRUE(w().COINSIN->isHidden());
        EXPECT_TRUE(w().doublebutton->isHidden());
    }

    void expectCompleted()
    {
        // Awarded and played being equal is what marks the end of the feature.
        EXPECT_EQ(w().state.freeSpinsPlayed, w().state.freeSpinsAwarded);
        EXPECT_EQ(w().spinsleft->text(), kCompleted);
        EXPECT_TRUE(w().takewin->isVisibleTo(w().client));
        EXPECT_TRUE(w().takewin->isEnabled());
        // Nothing starts by itself.
        EXPECT_FALSE(w().Timerwincounter->isActive());
        EXPECT_FALSE(w().Timerrespin->isActive());
        EXPECT_TRUE(w().doublebutton->isHidden());
        EXPECT_FALSE(w().doublebutton->isEnabled());
        EXPECT_FALSE(w().keyPreview);
        EXPECT_EQ(m.tp.random.draws(), 6 * spins) << "five stops and one payout draw a spin";
        EXPECT_TRUE(m.tp.random.exhausted());
    }
};

TEST_F(FreeSpins, TriggerRunsSixteenSpinsByItselfWithEachSpinBooked)
{
    // Line button 5 means 20 lines and bet button 2 means a bet of 2, so the total bet is 40.
    m.program.player.winRoll = 1;
    // Bet 2 on 20 lines.
    trigger(5, 2, kThreeSphinx);
    {
        SCOPED_TRACE("the triggering spin");
        // Three scatters pay 100 at one coin, which is 200 at a bet of 2; this is booked without
        // taking the bet.
        expectBooked(200, false);
        EXPECT_EQ(w().state.freeSpinsAwarded, 16);
        EXPECT_EQ(w().state.freeSpinsPlayed, 1);
        EXPECT_TRUE(w().spinsleft->isVisibleTo(w().client));
        EXPECT_EQ(w().spinsleft->text(), remaining(15));
        EXPECT_FALSE(w().keyPreview);
        expectMachineButtonsHidden();
        EXPECT_FALSE(w().doublebutton->isEnabled());
        const QList<int> clips = m.clipsPlayed();
        ASSERT_GE(clips.size(), 3);
        EXPECT_EQ(clips.first(), 119) << "the player's click";
        // The run ends with clip 102 and then 104, matching the timeline test's record of play
        // 102, a pause of 2000 and loop 104.
        EXPECT_EQ(clips.mid(clips.size() - 2), (QList<int>{102, -104}));
        EXPECT_FALSE(clips.contains(101)) << "no win sound";
        EXPECT_TRUE(m.tp.pacer.pauses.contains(2000));
        EXPECT_TRUE(w().Timerwincounter->isActive());
    }

    // Fifteen spins follow the trigger, giving 16 in all. Their wins add up to 750, which with the
    // trigger's 200 gives the 950 checked at the end.
    const struct {
        Stops stops;
        std::int32_t win;  // bet 2 on 20 lines
    } feature[] = {
        {kLine20, 10},         {kNothing, 0},      {kTwoSphinx, 40},     {kLines2And11, 20},
        {kLine1, 10},          {kTwoSphinxAndLine11, 50}, {kNothing, 0}, {kFiveOnLine19, 60},
        {kLine18, 100},        {kNothing, 0},      {kFiveOnLine16, 200}, {kNothing, 0},
        {kLine20, 10},         {kNothing, 0},      {kFourOnLine9, 250},
    };
    m.tp.sound.clear();
    int played = 1;
    for (const auto& spin : feature) {
        ++played;
        SCOPED_TRACE(testing::Message() << "free spin " << played);
        nextFreeSpin(spin.stops);
        // Only the sixteenth spin books the bet and the game.
        const bool last = played == 16;
        expectBooked(spin.win, last);
        EXPECT_EQ(w().state.freeSpinsPlayed, played);
        EXPECT_EQ(w().state.freeSpinsAwarded, 16);
        EXPECT_EQ(w().state.betPerLine, 2);
        EXPECT_EQ(w().spinsleft->text(), last ? kCompleted : remaining(16 - played));
        expectMachineButtonsHidden();
    }
    expectCompleted();
    // The feature's music plays on; no reel or win sound, then the end.
    EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
    EXPECT_EQ(w().state.freeSpinTotal, 950);
}

TEST_F(FreeSpins, RetriggerOnTheSixteenthSpinGoesOnToThirtyTwo)
{
    // Bet 1 on 10 lines, counting off.
    m.program.player.winRoll = 0;
    // Line button 3 means 10 lines and bet button 1 a bet of 1, so three scatters pay 50 here.
    trigger(3, 1, kThreeSphinx);
    expectBooked(50, false);
    for (int played = 2; played <= 15; ++played) {
        SCOPED_TRACE(testing::Message() << "free spin " << played);
        nextFreeSpin(kNothing);
        expectBooked(0, false);
    }

    m.tp.sound.clear();
    m.tp.pacer.pauses.clear();
    // Three more scatters on spin 16 add 16 spins, making 32, so 32 - 16 = 16 remain and take-win
    // stays hidden.
    nextFreeSpin(kThreeSphinxAndLine);
    {
        SCOPED_TRACE("the sixteenth spin re-triggers");
        expectBooked(55, false);
        EXPECT_EQ(w().state.freeSpinsAwarded, 32);
        EXPECT_EQ(w().state.freeSpinsPlayed, 16);
        EXPECT_EQ(w().spinsleft->text(), remaining(16));
        EXPECT_TRUE(w().takewin->isHidden());
        EXPECT_TRUE(w().Timerwincounter->isActive());
        EXPECT_EQ(m.clipsPlayed(), (QList<int>{102, -104})) << "the music starts again";
        EXPECT_TRUE(m.tp.pacer.pauses.contains(2000));
        expectMachineButtonsHidden();
    }

    for (int played = 17; played <= 32; ++played) {
        SCOPED_TRACE(testing::Message() << "free spin " << played);
        const bool last = played == 32;
        nextFreeSpin(last ? kFourOnLine9 : kNothing);
        expectBooked(last ? 125 : 0, last);
        EXPECT_EQ(w().spinsleft->text(), last ? kCompleted : remaining(32 - played));
    }
    expectCompleted();
    // The total is 50 + 55 + 125 = 230 across 32 spins.
    EXPECT_EQ(w().state.freeSpinTotal, 230);
}

TEST_F(FreeSpins, FeatureWhoseFreeSpinsWinNothingPaysTheTriggerAtTakeWin)
{
    m.program.player.winRoll = 1;
    // Bet 20 on 20 lines: the trigger pays five total bets.
    trigger(5, 6, kThreeSphinx);
    expectBooked(2000, false);
    for (int played = 2; played <= 16; ++played) {
        SCOPED_TRACE(testing::Message() << "free spin " << played);
        nextFreeSpin(kNothing);
        // Spin 2's count is still counting the trigger's 2000, so the one-tick check only applies
        // from spin 3 on.
        if (played > 2) {
            EXPECT_EQ(lastCountTicks, 1) << "a spin that won nothing counts one tick";
        }
        expectBooked(0, played == 16);
    }
    expectCompleted();
    // Only the last spin takes the 400 bet; the 2000 is still held in the feature's total.
    EXPECT_EQ(m.program.player.bankCredit, 5000 - 400);

    // Take-win.
    m.tp.sound.clear();
    // Leaves non-zero values and disabled buttons so the test can see take-win clearing all of
    // them.
    w().state.keyLock = 3;
    w().state.winCounterValue = 9;
    w().state.winCounterStep = 9;
    // Take-win gives the buttons back whatever state they were left in.
    for (int i = 1; i <= kBetButtons; ++i)
        w().play[i]->setEnabled(false);
    for (int i = 1; i <= kLineButtons; ++i)
        w().payline[i]->setEnabled(false);
    w().takewin_Click();
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    // 4600 + 2000 = 6600, and the same 2000 becomes the amount offered to the gamble.
    EXPECT_EQ(m.program.player.bankCredit, 5000 - 400 + 2000);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("6600"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 66"));
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("2000"));
    EXPECT_EQ(w().lblwin->text(), QStringLiteral("$ 20"));
    EXPECT_EQ(w().state.pendingGambleWin, 2000);
    EXPECT_EQ(w().state.freeSpinTotal, 0);
    EXPECT_EQ(w().state.freeSpinsAwarded, 0);
    EXPECT_EQ(w().state.freeSpinsPlayed, 0);
    EXPECT_EQ(w().state.keyLock, 0);
    EXPECT_EQ(w().state.winCounterValue, 0);
    EXPECT_EQ(w().state.winCounterStep, 0);
    // Statistics were booked spin by spin: collecting changes none.
    EXPECT_EQ(m.program.player.totalWon, expected.totalWon);
    EXPECT_EQ(m.program.player.totalWagered, expected.totalWagered);
    EXPECT_EQ(m.program.player.gamesPlayed, expected.gamesPlayed);
    EXPECT_TRUE(w().spinsleft->isHidden());
    EXPECT_TRUE(w().takewin->isHidden());
    for (int i = 1; i <= kBetButtons; ++i) {
        EXPECT_TRUE(w().play[i]->isVisibleTo(w().client)) << "play " << i;
        EXPECT_TRUE(w().play[i]->isEnabled()) << "play " << i;
    }
    for (int i = 1; i <= kLineButtons; ++i) {
        EXPECT_TRUE(w().payline[i]->isVisibleTo(w().client)) << "payline " << i;
        EXPECT_TRUE(w().payline[i]->isEnabled()) << "payline " << i;
    }
    EXPECT_TRUE(w().btnfastmoney->isVisibleTo(w().client));
    EXPECT_TRUE(w().COINSIN->isVisibleTo(w().client));
    EXPECT_TRUE(w().doublebutton->isVisibleTo(w().client));
    EXPECT_TRUE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().keyPreview);
    EXPECT_EQ(w().focusWidget(), w().play[6]) << "the button of bet 20";
    EXPECT_FALSE(w().Timerwincounter->isActive());
    EXPECT_FALSE(w().Timerrespin->isActive());

    // The space bar spins again with bet 20, which ends the offer to the gamble.
    script(kNothing);
    // 32 is the space character's code.
    std::int16_t key = 32;
    w().Form_KeyPress(key);
    // A bet of 20 on 20 lines takes 400, and a new spin clears the pending gamble win.
    EXPECT_EQ(m.program.player.bankCredit, 6600 - 400);
    EXPECT_EQ(w().state.pendingGambleWin, 0);
    EXPECT_EQ(w().LABWIN->text(), QStringLiteral("No Win"));
}

TEST_F(FreeSpins, MenuCommandsAreRefusedUntilTakeWin)
{
    // Makes the panel visible and the double button enabled so the test can see that refused
    // commands leave both as they are and play no click.
    auto expectRefused = [&] {
        m.tp.sound.clear();
        w().pannomoney->setVisible(true);
        w().doublebutton->setEnabled(true);
        w().mnuabout_Click();
        w().mnuptble_Click();
        w().mnuplayer_Click();
        EXPECT_EQ(w().aboutBox(), nullptr);
        EXPECT_EQ(w().payTable(), nullptr);
        EXPECT_EQ(w().optionsWindow(), nullptr);
        EXPECT_TRUE(m.clipsPlayed().isEmpty()) << "no click";
        EXPECT_TRUE(w().pannomoney->isVisibleTo(w().client));
        EXPECT_TRUE(w().doublebutton->isEnabled());
        EXPECT_TRUE(w().available());
        w().pannomoney->setVisible(false);
        w().doublebutton->setEnabled(false);
    };

    trigger(5, 1, kThreeSphinx);
    {
        SCOPED_TRACE("feature running");
        expectRefused();
    }
    for (int played = 2; played <= 16; ++played)
        nextFreeSpin(kNothing);
    expectCompleted();
    {
        SCOPED_TRACE("feature completed, not yet collected");
        expectRefused();
    }

    // After take-win the same commands open their windows.
    w().takewin_Click();
    m.tp.sound.clear();
    w().mnuabout_Click();
    ASSERT_NE(w().aboutBox(), nullptr);
    EXPECT_TRUE(w().aboutBox()->isVisible());
    EXPECT_TRUE(m.clipsPlayed().isEmpty());
    w().pannomoney->setVisible(true);
    w().mnuptble_Click();
    ASSERT_NE(w().payTable(), nullptr);
    EXPECT_TRUE(w().payTable()->isVisible());
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    // Opening the pay table plays the click, hides the panel and marks the window unavailable.
    EXPECT_FALSE(w().pannomoney->isVisibleTo(w().client));
    EXPECT_FALSE(w().available());
    // Marks the window available again before the player menu is tried.
    w().setAvailable(true);
    w().mnuplayer_Click();
    EXPECT_NE(w().optionsWindow(), nullptr);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_FALSE(w().available());
}

// Ended before its last spin, the feature is booked as a finished round:
// what it won is paid, and its one bet and one game are taken.
TEST_F(FreeSpins, ExitDuringTheFeaturePaysTheTotalAndBooksTheRound)
{
    trigger(5, 2, kThreeSphinx);
    expectBooked(200, false);
    nextFreeSpin(kFiveOnLine16);
    expectBooked(200, false);
    nextFreeSpin(kLine18);
    expectBooked(100, false);
    // The total is 200 + 200 + 100 = 500. The credit is still 5000 because each spin's bet was
    // handed back.
    ASSERT_EQ(w().state.freeSpinTotal, 500);
    ASSERT_EQ(m.program.player.bankCredit, 5000);
    const int bet = w().state.betPerLine * w().state.linesPlayed;
    ASSERT_EQ(bet, 40);

    w().mnuexit_Click();

    EXPECT_TRUE(w().ended());
    EXPECT_EQ(m.quits, 1);
    EXPECT_EQ(m.tp.settings.saves, 2);
    // Exit pays the total and takes the single bet: 5000 + 500 - 40 = 5460.
    EXPECT_EQ(m.stored(1, QStringLiteral("bank")), QStringLiteral("5460"));
    EXPECT_EQ(m.stored(1, QStringLiteral("total")), QString::number(expected.totalWon));
    EXPECT_EQ(m.stored(1, QStringLiteral("wager")), QString::number(expected.totalWagered + bet));
    EXPECT_EQ(m.stored(1, QStringLiteral("games")), QString::number(expected.gamesPlayed + 1));
}

TEST_F(FreeSpins, RespinPressesTheHiddenBetButtonWithoutClickOrCreditCheck)
{
    trigger(5, 2, kThreeSphinx);
    expectBooked(200, false);
    for (int guard = 0; w().Timerwincounter->isActive() && guard < 10000; ++guard)
        w().Timerwincounter_Timer();
    ASSERT_TRUE(w().Timerrespin->isActive());

    // Far too little credit for a bet of 40: the feature goes on regardless.
    m.giveCredit(3);
    expected.bankCredit = 3;
    // Switched on here so the test can check that the re-spin switches it off again.
    w().keyPreview = true;
    m.tp.sound.clear();
    QList<int> playedAtPump;
    m.tp.pacer.onDoEvents = [&] { playedAtPump << w().state.freeSpinsPlayed; };
    script(kLine1);

    w().Timerrespin_Timer();

    ASSERT_FALSE(playedAtPump.isEmpty());
    // The first pump sees 1 spin played, so events run before the hidden button is pressed.
    EXPECT_EQ(playedAtPump.first(), 1) << "events run before the press";
    EXPECT_EQ(w().state.freeSpinsPlayed, 2);
    expectBooked(10, false);
    EXPECT_TRUE(m.clipsPlayed().isEmpty()) << "no click, no refusal sound";
    EXPECT_FALSE(w().pannomoney->isVisibleTo(w().client));
    EXPECT_FALSE(w().keyPreview);
    expectMachineButtonsHidden();
    EXPECT_FALSE(w().Timerrespin->isActive());
    EXPECT_TRUE(w().Timerwincounter->isActive());

    // Any bet button spins with the triggering spin's bet and leaves the
    // count that is running alone.
    m.tp.pacer.onDoEvents = nullptr;
    // A marker value: if it is still 7 afterwards, the extra press did not restart the count.
    w().state.winCounterValue = 7;
    script(kNothing);
    // Button 6 would otherwise mean a bet of 20, but the feature keeps the triggering bet of 2.
    w().play_Click(6);
    EXPECT_EQ(w().state.betPerLine, 2);
    expectBooked(0, false);
    EXPECT_EQ(w().state.winCounterValue, 7);
    EXPECT_TRUE(w().Timerwincounter->isActive());
    EXPECT_TRUE(m.clipsPlayed().isEmpty());
}

} // namespace
