// The gamble panel as it stands before the first gamble, and its opening.
#include <QFontInfo>

#include "gamblefixture.h"

namespace {

using PanelLayout = StartedMachine;

} // namespace

TEST_F(PanelLayout, ControlsStandAtTheirPlacesWithTheirLookAndState)
{
    Gamble& g = *w().gamble;
    // The panel starts hidden with a back colour of (0, 0, 192).
    EXPECT_EQ(w().pandouble->geometry(), twipsRect(3000, 0, 3855, 5355));
    EXPECT_TRUE(w().pandouble->isHidden());
    EXPECT_EQ(w().pandouble->backColor(), QColor(0, 0, 192));

    // `shown` is compared with !isHidden() rather than isVisible(). The panel is hidden, so
    // isVisible() would be false for every child; isHidden() reads only the control's own flag.
    struct Place {
        const char* name;
        QWidget* control;
        int left, top, width, height;
        bool shown, enabled;
    };
    // At the start lblsuit, both banners and all five history pictures are hidden. The history
    // pictures are also disabled until cards are drawn.
    const Place places[] = {
        {"risklab", g.risklab, 540, 120, 2895, 450, true, true},
        {"lblsuit", g.lblsuit, 240, 500, 3255, 255, false, true},
        {"lblblackred", g.lblblackred, 240, 720, 2055, 255, true, true},
        {"piccardholder", g.piccardholder, 1080, 1080, 1560, 2355, true, true},
        {"suitbet 1", g.suitbet[1], 240, 1080, 810, 810, true, true},
        {"suitbet 2", g.suitbet[2], 2680, 1080, 810, 810, true, true},
        {"suitbet 3", g.suitbet[3], 240, 2640, 810, 810, true, true},
        {"suitbet 4", g.suitbet[4], 2680, 2640, 810, 810, true, true},
        {"betred", g.betred, 60, 3480, 1020, 450, true, true},
        {"cancelbet", g.cancelbet, 1100, 3480, 1560, 450, true, true},
        {"betblack", g.betblack, 2680, 3480, 1020, 450, true, true},
        {"historypic 1", g.historypic[1], 360, 3960, 495, 495, false, false},
        {"historypic 2", g.historypic[2], 960, 3960, 495, 495, false, false},
        {"historypic 3", g.historypic[3], 1560, 3960, 495, 495, false, false},
        {"historypic 4", g.historypic[4], 2160, 3960, 495, 495, false, false},
        {"historypic 5", g.historypic[5], 2760, 3960, 495, 495, false, false},
        {"Lblpasthistory", g.Lblpasthistory, 600, 4440, 2535, 300, true, true},
        {"gamblewin", g.gamblewin, 700, 4740, 2250, 450, false, true},
        {"gamblelose", g.gamblelose, 720, 4740, 2250, 450, false, true},
    };
    for (const Place& p : places) {
        // Every control must be a direct child of pandouble, so it moves, hides and stacks with
        // the panel.
        EXPECT_EQ(p.control->parentWidget(), w().pandouble) << p.name;
        EXPECT_EQ(p.control->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
        EXPECT_EQ(!p.control->isHidden(), p.shown) << p.name;
        EXPECT_EQ(p.control->isEnabled(), p.enabled) << p.name;
    }

    struct Text {
        const char* name;
        VbLabel* label;
        QString caption;
        QColor colour;
        double points;
        Qt::Alignment align;
    };
    const Text texts[] = {
        {"risklab", g.risklab, QString(), QColor(0, 0, 255), 18, Qt::AlignHCenter},
        {"lblsuit", g.lblsuit, QString(), QColor(0, 0, 128), 8.25, Qt::AlignLeft},
        {"lblblackred", g.lblblackred, QString(), QColor(0, 0, 0), 8.25, Qt::AlignLeft},
        {"Lblpasthistory", g.Lblpasthistory, QStringLiteral("past history"), QColor(255, 0, 0), 9.75,
         Qt::AlignHCenter},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(t.label->caption(), t.caption) << t.name;
        EXPECT_EQ(t.label->palette().color(QPalette::WindowText), t.colour) << t.name;
        EXPECT_EQ(t.label->font().family(), QStringLiteral("Comic Sans MS")) << t.name;
        EXPECT_DOUBLE_EQ(t.label->font().pointSizeF(), t.points) << t.name;
        EXPECT_TRUE(t.label->font().bold()) << t.name;
        // The test uses `&`, so it passes as long as the expected flag is among the label's
        // alignment flags, whatever vertical flag is also set.
        EXPECT_TRUE(t.label->alignment() & t.align) << t.name;
        // Without a filled background, the panel's blue shows through behind each label.
        EXPECT_FALSE(t.label->autoFillBackground()) << t.name << " is transparent";
    }

    const Pictures& pics = m.pictures();
    // Equal cacheKey values mean the control holds the same pixmap as the source, not just one
    // that looks alike. The card holder shows picture 5, the value kJokerCard has in the rules
    // tests.
    EXPECT_EQ(g.piccardholder->pixmap().cacheKey(), w().imagelistcards.picture(5).cacheKey());
    EXPECT_TRUE(g.piccardholder->hasScaledContents());
    EXPECT_EQ(g.gamblewin->pixmap().cacheKey(), pics.gambleBanner(true).cacheKey());
    EXPECT_EQ(g.gamblelose->pixmap().cacheKey(), pics.gambleBanner(false).cacheKey());
    EXPECT_EQ(g.betred->picture().cacheKey(), pics.face(Face::Red).cacheKey());
    EXPECT_EQ(g.betblack->picture().cacheKey(), pics.face(Face::Black).cacheKey());
    EXPECT_EQ(g.cancelbet->picture().cacheKey(), pics.face(Face::GambleTakeWin).cacheKey());
    // The suit buttons get their pictures only when the gamble opens. The opening test then
    // expects cards 6..9, one past each suit's picture in turn.
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(g.suitbet[k]->picture().isNull()) << "suitbet " << k << " waits for the opening";
    for (SSCommand* b : {g.suitbet[1], g.suitbet[2], g.suitbet[3], g.suitbet[4], g.betred, g.cancelbet,
                         g.betblack, g.historypic[1], g.historypic[2], g.historypic[3], g.historypic[4],
                         g.historypic[5]})
        EXPECT_TRUE(b->caption().trimmed().isEmpty());
}

// Buttons above the labels and images; among those risklab uppermost, then
// the card, lblblackred, lblsuit, the LOSE and WIN banners and the history
// caption lowest.
TEST_F(PanelLayout, BannersPassBeneathTheCardLabelsAndButtons)
{
    Gamble& g = *w().gamble;
    const QObjectList& stack = w().pandouble->children();  // back to front
    // A child's index in children() serves as its depth, so a larger index lies nearer the front.
    const auto depth = [&](QWidget* c) { return stack.indexOf(c); };
    const QList<QWidget*> upward = {g.Lblpasthistory, g.gamblewin, g.gamblelose, g.lblsuit,
                                    g.lblblackred, g.piccardholder, g.risklab};
    // Each entry must lie strictly in front of the one before it, which fixes the whole order from
    // the history caption up to risklab.
    for (qsizetype i = 1; i < upward.size(); ++i)
        EXPECT_LT(depth(upward[i - 1]), depth(upward[i])) << i;
    for (SSCommand* b : {g.suitbet[1], g.suitbet[4], g.betred, g.cancelbet, g.betblack, g.historypic[1],
                         g.historypic[5]})
        EXPECT_GT(depth(b), depth(g.risklab));
    // On the machine, the fast-money button lies in front of the panel.
    EXPECT_GT(w().client->children().indexOf(w().btnfastmoney), w().client->children().indexOf(w().pandouble));
}

namespace {

using Opening = GambleTest;

} // namespace

// The credit reaches 1000 after the win of 150 is counted up. Opening the gamble takes the 150
// back out as the stake, so the display shows 850, while the total won stays the same until a
// collect.
TEST_F(Opening, AfterAWinOfOneHundredFiftyStakesItOutOfTheCredit)
{
    winOneHundredFifty(1000);
    countUp();
    ASSERT_EQ(w().PANELBANK->caption(), QStringLiteral("1000"));
    const std::int32_t won = player().totalWon;
    open();

    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    EXPECT_TRUE(shown(w().pandouble));
    EXPECT_TRUE(w().pandouble->isVisible());
    EXPECT_TRUE(showsCard(g().piccardholder, 5));
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(showsCard(g().suitbet[k], k + 5)) << k;
    EXPECT_EQ(s().atRisk, 150);
    EXPECT_EQ(g().stakeAtOpening(), 150);
    expectStakeLabels(150);
    EXPECT_TRUE(shown(g().lblsuit));
    EXPECT_TRUE(shown(g().lblblackred));
    EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("150"));
    EXPECT_EQ(w().lblwin->caption(), QStringLiteral("$ 1.5"));
    expectCreditShown(850);
    EXPECT_EQ(player().totalWon, won);
    EXPECT_FALSE(shown(g().gamblewin));
    EXPECT_FALSE(shown(g().gamblelose));
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(shown(w().flasher[cell])) << cell;

    expectMachineButtons(false);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    EXPECT_TRUE(w().btnfastmoney->isEnabled());
    // All seven controls are enabled, as they should be with a stake of 150 and a credit of 850,
    // far from the 32-bit edge.
    EXPECT_EQ(offered(), (std::array<bool, 7>{true, true, true, true, true, true, true}));
    EXPECT_FALSE(w().keyPreview);
    for (QTimer* t : {w().Timer1, w().Timer2, w().Timer4, w().Timerwincounter})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    // One event pump, at the end, when everything is locked; no pause.
    EXPECT_EQ(m.tp.pacer.eventPumps, 1);
    EXPECT_TRUE(m.tp.pacer.pauses.isEmpty());
}

TEST_F(Opening, StopsTheWinCounterWhereItStands)
{
    winOneHundredFifty(1000);
    // With winRoll at 1, three ticks leave the counter part way, with LABWIN not yet at 150 but
    // the credit already at its final 850.
    m.program.player.winRoll = 1;
    for (int i = 0; i < 3; ++i)
        w().Timerwincounter_Timer();
    ASSERT_TRUE(w().Timerwincounter->isActive());
    ASSERT_NE(w().LABWIN->caption(), QStringLiteral("150"));
    ASSERT_EQ(w().PANELBANK->caption(), QStringLiteral("850")) << "the counter shows the credit at its end";
    const std::int32_t counted = s().winCounterValue;

    open();
    EXPECT_FALSE(w().Timerwincounter->isActive());
    // The opening stops the timer without finishing the count. winCounterValue stays where it
    // stood, while LABWIN is reset to the full win of 150.
    EXPECT_EQ(s().winCounterValue, counted);
    EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("150"));
    expectCreditShown(850);
}

TEST_F(Opening, StakeOfZeroLeavesTheCreditAlone)
{
    // As a collected feature that won nothing would leave the machine.
    m.giveCredit(700);
    // Double Up is enabled directly, without a winning spin, so the gamble opens on a stake of 0.
    w().doublebutton->setEnabled(true);
    open();
    EXPECT_EQ(s().atRisk, 0);
    expectStakeLabels(0);
    expectCreditShown(700);

    // A hit keeps it at nothing; the collect books nothing.
    press(g().betred, gamble::Hearts);
    // Hearts hits a red bet, but 0 × 2 is still 0, so the stake labels and the credit do not move.
    EXPECT_EQ(s().atRisk, 0);
    expectStakeLabels(0);
    m.click(g().cancelbet);
    expectCreditShown(700);
    EXPECT_EQ(player().totalWon, 0);
    EXPECT_EQ(w().LABWIN->caption(), QStringLiteral("0"));
}

TEST_F(Opening, OnlyOncePerWin)
{
    winOneHundredFifty();
    open();
    m.click(g().cancelbet);
    EXPECT_FALSE(w().doublebutton->isEnabled());
    m.tp.sound.clear();
    // setValue is called even though the button is disabled, and it still must not open the panel
    // or play any sound.
    w().doublebutton->setValue(true);
    EXPECT_FALSE(g().isOpen());
    EXPECT_TRUE(m.tp.sound.requests.isEmpty());
}

// "Options" does nothing while the panel shows.
TEST_F(Opening, OptionsStayShutWhileThePanelShows)
{
    winOneHundredFifty();
    open();
    m.tp.sound.clear();
    // The options handler is called directly while the panel shows: no window opens, no sound
    // plays, and the machine stays available.
    w().mnuplayer_Click();
    EXPECT_EQ(w().optionsWindow(), nullptr);
    EXPECT_TRUE(m.tp.sound.requests.isEmpty());
    EXPECT_TRUE(w().available());
}
