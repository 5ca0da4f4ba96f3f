// Colour and suit bets on the real panel: the card, the stake, the sounds,
// the banners, a miss and its close, and the history strip across gambles.
#include <algorithm>
#include <string>
#include <vector>

#include "gamblefixture.h"

namespace {

// Fixture for every bet test: a spin wins 150 with the credit left at 1000, and the gamble is
// opened on it, which takes the 150 stake out of the credit, so the credit shows 850 until a
// collect.
struct Bets : GambleTest {
    void SetUp() override
    {
        GambleTest::SetUp();
        winOneHundredFifty(1000);
        open();
    }
    // Maps the names used in the case table to buttons; anything other than the two colours is
    // read as a suit bet whose index is its last character, so "suitbet 3" gives suitbet[3], and
    // only one-digit suffixes work.
    SSCommand* button(const char* name)
    {
        const std::string n = name;
        if (n == "betred")
            return g().betred;
        if (n == "betblack")
            return g().betblack;
        return g().suitbet[n.back() - '0'];
    }
    // Where the strip's shown tiles stand, left to right: the suit of each.
    std::vector<int> strip()
    {
        // History tiles show card picture suit + 5, as the bet test checks, so each shown tile
        // adds the suit whose picture it carries; a shown tile with none of the four adds nothing.
        std::vector<std::pair<int, int>> shown;
        for (int k = 1; k <= gamble::kHistoryCards; ++k) {
            SSCommand* b = g().historypic[k];
            if (b->isHidden())
                continue;
            for (int suit = 1; suit <= 4; ++suit)
                if (showsCard(b, suit + 5))
                    shown.emplace_back(b->x(), suit);
        }
        // Tile index does not follow screen position (see the last history check), so the pairs
        // are sorted by x to read the strip left to right.
        std::sort(shown.begin(), shown.end());
        std::vector<int> out;
        for (auto [x, suit] : shown)
            out.push_back(suit);
        return out;
    }
};

// card is the suit drawn (1 hearts, 2 clubs, 3 diamonds, 4 spades, by the case names); stake is
// the expected amount at risk after the bet from 150: doubled to 300 on a colour hit, quadrupled
// to 600 on a suit hit, kept at 150 on a miss; clip is the sound expected after the 119 click.
struct BetCase {
    const char* name;
    const char* button;
    int card;
    bool hit;
    std::int32_t stake;
    int clip;
};

class OneBet : public Bets, public ::testing::WithParamInterface<BetCase> {};

} // namespace

TEST_P(OneBet, DrawsACardAndDecidesOnIt)
{
    const BetCase c = GetParam();
    const std::int32_t won = player().totalWon;
    // press() queues the card for the next draw and clears the sounds and pause records, so the
    // checks below see only this bet.
    press(button(c.button), c.card);

    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, c.clip}));
    EXPECT_TRUE(showsCard(g().piccardholder, c.card));
    EXPECT_EQ(s().atRisk, c.stake);
    EXPECT_EQ(s().historyCount, 1);
    // The first history tile shows the drawn card's picture shifted by 5 in the card list.
    EXPECT_TRUE(showsCard(g().historypic[1], c.card + 5));
    EXPECT_EQ(player().totalWon, won) << "a bet books nothing";
    if (c.hit) {
        EXPECT_TRUE(g().isOpen());
        expectStakeLabels(c.stake);
        EXPECT_TRUE(shown(g().gamblewin));
        EXPECT_FALSE(shown(g().gamblelose));
        // The WIN banner ends its slide at its rest position.
        EXPECT_EQ(g().gamblewin->geometry(), at(700, 4800, 2250, 450));
        EXPECT_EQ(offered(), (std::array<bool, 7>{true, true, true, true, true, true, true}));
        // 850 is the 1000 credit less the 150 stake; a hit leaves the credit untouched.
        expectCreditShown(850);
        // The machine's win label still shows the spin's 150, not the new stake.
        EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("150"));
        expectMachineButtons(false);
        // A hit pauses only for the banner slide.
        EXPECT_EQ(m.tp.pacer.totalPaused, Gamble::kSlideFrames * Gamble::kSlideFrameMs);
    } else {
        EXPECT_FALSE(g().isOpen());
        // A miss adds a 3000 ms pause before the panel closes.
        EXPECT_EQ(m.tp.pacer.totalPaused, Gamble::kSlideFrames * Gamble::kSlideFrameMs + 3000);
    }
}

// Each case is named after its name field, so a failure names the bet and card.
INSTANTIATE_TEST_SUITE_P(
    Bets, OneBet,
    ::testing::Values(BetCase{"RedOnHearts", "betred", 1, true, 300, 110},
                      BetCase{"RedOnDiamonds", "betred", 3, true, 300, 110},
                      BetCase{"RedOnClubs", "betred", 2, false, 150, 108},
                      BetCase{"RedOnSpades", "betred", 4, false, 150, 108},
                      BetCase{"BlackOnClubs", "betblack", 2, true, 300, 111},
                      BetCase{"BlackOnSpades", "betblack", 4, true, 300, 111},
                      BetCase{"BlackOnHearts", "betblack", 1, false, 150, 108},
                      BetCase{"DiamondsOnDiamonds", "suitbet 3", 3, true, 600, 110},
                      BetCase{"ClubsOnClubs", "suitbet 2", 2, true, 600, 111},
                      BetCase{"HeartsOnSpades", "suitbet 1", 4, false, 150, 107},
                      BetCase{"SpadesOnDiamonds", "suitbet 4", 3, false, 150, 107}),
    [](const auto& info) { return std::string(info.param.name); });

// Three hits: red on hearts takes 150 to 300, black on spades to 600, red on diamonds to 1200, so
// the labels show 2400 for a colour win and 4800 for a suit win.
TEST_F(Bets, ThreeHitsInARowFromOneHundredFiftyGiveTwelveHundred)
{
    press(g().betred, gamble::Hearts);
    press(g().betblack, gamble::Spades);
    ASSERT_TRUE(shown(g().gamblewin));
    // The next bet hides the banner before its card is shown.
    bool bannerHidden = false;
    // Called at each event pump of the third bet, this records whether the banner was hidden at
    // any point while it ran.
    m.tp.pacer.onDoEvents = [&] { bannerHidden = bannerHidden || g().gamblewin->isHidden(); };
    press(g().betred, gamble::Diamonds);
    EXPECT_TRUE(bannerHidden);
    EXPECT_EQ(s().atRisk, 1200);
    expectStakeLabels(1200);
    EXPECT_EQ(g().risklab->caption(), QStringLiteral("At Risk  1200"));
    EXPECT_EQ(g().lblblackred->caption(), QStringLiteral("Black/Red Win = 2400"));
    EXPECT_EQ(g().lblsuit->caption(), QStringLiteral("Suit Win = 4800"));
    EXPECT_EQ(strip(), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(g().gamblewin->geometry(), at(700, 4800, 2250, 450));
    expectCreditShown(850);
}

// The banner slides as frames a fixed pause apart, made visible at each,
// from Top 10 to its rest at Left 700, Top 4800, while input waits.
TEST_F(Bets, BannerSlidesDownAsFramesThroughThePacer)
{
    // Records the banner's position at every frame pause and checks that it is visible then.
    QList<QPoint> frames;
    m.tp.pacer.onPause = [&](int) {
        EXPECT_TRUE(shown(g().gamblewin));
        frames.append(g().gamblewin->pos());
    };
    press(g().betred, gamble::Hearts);
    EXPECT_EQ(m.tp.pacer.pauses, QList<int>(Gamble::kSlideFrames, Gamble::kSlideFrameMs));
    ASSERT_EQ(frames.size(), Gamble::kSlideFrames);
    // The first frame starts at Top 10, and each later one is lower at the same Left.
    EXPECT_EQ(frames.front(), at(700, 10, 2250, 450).topLeft());
    for (qsizetype i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].x(), frames[0].x());
        EXPECT_GT(frames[i].y(), frames[i - 1].y()) << "frame " << i;
    }
    EXPECT_EQ(g().gamblewin->geometry(), at(700, 4800, 2250, 450));
    EXPECT_GE(Gamble::kSlideFrames * Gamble::kSlideFrameMs, 800);
    EXPECT_LE(Gamble::kSlideFrames * Gamble::kSlideFrameMs, 1200);
}

// A frame that ends late shortens the pauses after it, so the slide keeps
// its time; every frame still pauses to be painted.
TEST_F(Bets, BannerSlideKeepsItsTimetableWhenFramesRunLate)
{
    // Adds time inside two frame pauses: the 5 ms overrun is taken off the next pause; the 47 ms
    // one is more than a frame, so the next two pauses shrink to the 1 ms floor and the third
    // takes only what is left of the timetable.
    m.tp.pacer.onPause = [&](int) {
        const auto n = m.tp.pacer.pauses.size();
        if (n == 10)
            m.tp.pacer.passTime(5);
        if (n == 20)
            m.tp.pacer.passTime(47);
    };
    press(g().betred, gamble::Hearts);
    QList<int> expected(Gamble::kSlideFrames, Gamble::kSlideFrameMs);
    expected[10] = 15;
    expected[20] = 1;
    expected[21] = 1;
    expected[22] = 11;
    EXPECT_EQ(m.tp.pacer.pauses, expected);
    EXPECT_EQ(g().gamblewin->geometry(), at(700, 4800, 2250, 450));
}

// A hit on red raises the stake to 300; then black misses on diamonds, and the checks run inside
// the 3000 ms close pause.
TEST_F(Bets, AMissForfeitsTheStakeAndClosesAfterThreeSeconds)
{
    const PlayerRecord before = player();
    press(g().betred, gamble::Hearts);
    // Pumps counted from here show that events run during the close pause.
    const int losePumpsBefore = m.tp.pacer.eventPumps;
    // The state while the LOSE banner rests and the pause runs.
    bool checkedDuringPause = false;
    m.tp.pacer.onPause = [&](int ms) {
        if (ms != 3000)
            return;
        checkedDuringPause = true;
        EXPECT_TRUE(g().stakeLost());
        EXPECT_TRUE(shown(w().pandouble));
        EXPECT_TRUE(shown(g().gamblelose));
        EXPECT_EQ(g().gamblelose->geometry(), at(700, 4800, 2250, 450));
        EXPECT_EQ(g().risklab->caption(), QStringLiteral("No Win  "));
        EXPECT_FALSE(shown(g().lblblackred));
        EXPECT_FALSE(shown(g().lblsuit));
        // The suit buttons keep their look; their clicks are dropped.
        EXPECT_EQ(offered(), (std::array<bool, 7>{false, false, true, true, true, true, false}));
        expectMachineButtons(false);
        EXPECT_FALSE(w().keyPreview);
    };
    press(g().betblack, gamble::Diamonds);
    EXPECT_TRUE(checkedDuringPause);
    EXPECT_GT(m.tp.pacer.eventPumps, losePumpsBefore);
    EXPECT_EQ(m.tp.pacer.pauses.back(), 3000);
    // The bet click 119, then 108 for the miss.
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 108}));

    EXPECT_FALSE(g().isOpen());
    EXPECT_FALSE(g().stakeLost());
    EXPECT_TRUE(w().pandouble->isHidden());
    // The lost 300 never returns: the credit stays at 850.
    expectCreditShown(850);
    EXPECT_EQ(player().totalWon, before.totalWon);
    EXPECT_EQ(player().gamesPlayed, before.gamesPlayed);
    EXPECT_EQ(s().atRisk, 300) << "keeps the lost stake until the next spin";
    EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("No Win"));
    EXPECT_EQ(w().lblwin->caption(), QStringLiteral(" "));
    expectMachineButtons(true);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().keyPreview);

    // The machine plays again: the next spin clears the lost stake, and the
    // next gamble offers every bet again.
    winOneHundredFifty(850);
    EXPECT_EQ(s().atRisk, 0);
    open();
    EXPECT_EQ(offered(), (std::array<bool, 7>{true, true, true, true, true, true, true}));
    EXPECT_TRUE(showsCard(g().piccardholder, 5));
    EXPECT_TRUE(shown(g().lblblackred));
    EXPECT_TRUE(shown(g().lblsuit));
    EXPECT_FALSE(shown(g().gamblelose));
}

// Four red hits on hearts and diamonds take the stake up to 2400; the take-win then closes the
// panel.
TEST_F(Bets, HistoryStripCarriesOnIntoTheNextGamble)
{
    // Seven cards over two gambles: the strip ends with cards 3 to 7.
    for (int card : {1, 3, 1, 3})
        press(g().betred, card);
    EXPECT_EQ(strip(), (std::vector<int>{1, 3, 1, 3}));
    m.click(g().cancelbet);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(shown(g().historypic[k])) << "the strip stays with the closed panel";

    // The next gamble starts from a fresh 150 win; the strip and the count of 4 carry over.
    winOneHundredFifty(2000);
    open();
    EXPECT_EQ(strip(), (std::vector<int>{1, 3, 1, 3})) << "a new gamble shows the last cards";
    EXPECT_TRUE(showsCard(g().piccardholder, 5));
    EXPECT_EQ(s().historyCount, 4);
    // Clubs on clubs, hearts on hearts and black on spades are all hits, bringing the count to 7,
    // of which the five shown are the last five: 1, 3, 2, 1, 4.
    press(g().suitbet[2], 2);
    press(g().suitbet[1], 1);
    press(g().betblack, 4);
    EXPECT_EQ(s().historyCount, 7);
    EXPECT_EQ(strip(), (std::vector<int>{1, 3, 2, 1, 4}));
    // The tile with index 2 stands at the right, so the newest card does not always sit in the
    // highest-numbered tile.
    EXPECT_EQ(g().historypic[2]->geometry(), at(2760, 3960, 495, 495)) << "card 7 on the right";
    for (int k = 1; k <= gamble::kHistoryCards; ++k)
        EXPECT_FALSE(g().historypic[k]->isEnabled()) << k;
}
