#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "support/machinefixture.h"

namespace {

struct Keys : StartedMachine {
    void SetUp() override
    {
        StartedMachine::SetUp();
        m.giveCredit(1000);
        for (int spin = 0; spin < 8; ++spin)
            m.tp.random.pushStops(stops::kLosing);  // every spin loses
    }
    int spins() const { return m.program.player.gamesPlayed; }
    // A spin with the mouse that chooses the bet.
    void mouseSpin(int button)
    {
        m.click(w().play[button]);
        ASSERT_EQ(w().state.keyLock, 0);
    }
    void focusOn(QWidget* control)
    {
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
};

// Counts the key presses that reach a control.
struct KeyCounter : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

} // namespace

TEST_F(Keys, SpaceBeforeAnyBetLocksTheKeyboardUntilAMouseSpinEnds)
{
    m.key(' ');
    EXPECT_EQ(spins(), 0);
    EXPECT_EQ(w().state.keyLock, 1);
    EXPECT_EQ(w().state.betPerLine, 0);

    // A refused click chooses a bet but does not end the lock.
    m.giveCredit(10);
    m.click(w().play[6]);
    ASSERT_TRUE(w().pannomoney->isVisible());
    m.giveCredit(1000);
    m.key(' ');
    m.key('a');
    EXPECT_EQ(spins(), 0);
    EXPECT_EQ(w().state.keyLock, 3);

    // The end of a spin started with the mouse gives the keyboard back.
    mouseSpin(1);
    EXPECT_EQ(spins(), 1);
    m.key(' ');
    EXPECT_EQ(spins(), 2);
    EXPECT_EQ(w().state.betPerLine, 1);
    EXPECT_EQ(m.program.player.bankCredit, 1000 - 20 - 20);
}

// Keys that arrive while a spin lets events run start nothing, whether the
// spin came from the mouse or from the space bar; afterwards one space is
// one spin again.
class KeysDuringSpin : public Keys, public ::testing::WithParamInterface<bool> {};

TEST_P(KeysDuringSpin, AreIgnored)
{
    const bool bySpace = GetParam();
    mouseSpin(2);
    ASSERT_EQ(spins(), 1);
    int pumps = 0;
    m.tp.pacer.onDoEvents = [&] {
        ++pumps;
        m.key(' ');
        m.key('x');
    };
    if (bySpace)
        m.key(' ');
    else
        m.click(w().play[2]);
    m.tp.pacer.onDoEvents = nullptr;
    EXPECT_GE(pumps, 6);
    EXPECT_EQ(spins(), 2);
    EXPECT_EQ(m.tp.random.draws(), 10);
    EXPECT_EQ(w().state.keyLock, 0);
    m.key(' ');
    EXPECT_EQ(spins(), 3);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysDuringSpin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BySpace" : "ByMouse"; });

// A letter (or any key but the space) starts nothing and never reaches the
// control with the focus, even the button of the current bet.
class OtherKey : public Keys, public ::testing::WithParamInterface<char> {};

TEST_P(OtherKey, StartsNothingAndNeverPressesTheFocusedButton)
{
    mouseSpin(1);
    for (QWidget* control : {static_cast<QWidget*>(w().play[1]), static_cast<QWidget*>(w().btnfastmoney),
                             static_cast<QWidget*>(w().COINSIN)}) {
        focusOn(control);
        KeyCounter counter;
        control->installEventFilter(&counter);
        m.key(GetParam());
        control->removeEventFilter(&counter);
        EXPECT_EQ(counter.keys, 0) << control->metaObject()->className();
        EXPECT_EQ(w().state.keyLock, 0);
    }
    EXPECT_EQ(spins(), 1);
    EXPECT_EQ(m.program.player.bankCredit, 980);
    EXPECT_EQ(m.program.player.amountInvested, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OtherKey, ::testing::Values('a', 'Z', '5', '\r'),
                         [](const auto& info) { return std::to_string(int(info.param)); });

TEST_F(Keys, ALetterBeforeAnyBetDoesNotLockTheKeyboard)
{
    m.key('q');
    EXPECT_EQ(w().state.keyLock, 0);
    EXPECT_EQ(spins(), 0);
}

// One space is one spin, at the current bet, whichever control has the focus.
class OneSpace : public Keys, public ::testing::WithParamInterface<int> {};

TEST_P(OneSpace, IsOneSpinAtTheCurrentBet)
{
    mouseSpin(2);
    QWidget* focused = nullptr;
    switch (GetParam()) {
    case 0: focused = w().play[2]; break;
    case 1: focused = w().play[5]; break;
    case 2: focused = w().payline[1]; break;
    case 3: focused = w().COINSIN; break;
    case 4: focused = w().btnfastmoney; break;
    }
    focusOn(focused);
    KeyCounter counter;
    focused->installEventFilter(&counter);
    m.key(' ');
    focused->removeEventFilter(&counter);
    EXPECT_EQ(counter.keys, 0);
    EXPECT_EQ(spins(), 2);
    EXPECT_EQ(m.tp.random.draws(), 10);
    EXPECT_EQ(w().state.betPerLine, 2);
    EXPECT_EQ(w().state.linesPlayed, 20);
    EXPECT_EQ(m.program.player.bankCredit, 1000 - 40 - 40);
    EXPECT_EQ(m.program.player.amountInvested, 0);
    EXPECT_EQ(w().state.keyLock, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, OneSpace, ::testing::Range(0, 5));

TEST_F(Keys, SpaceRepeatsTheBetWithTheCurrentLines)
{
    mouseSpin(3);  // bet 3 on 20 lines
    m.click(w().payline[1]);
    m.key(' ');
    EXPECT_EQ(spins(), 2);
    EXPECT_EQ(m.program.player.bankCredit, 1000 - 60 - 3);
    EXPECT_EQ(w().LABLAST->text(), QStringLiteral("3"));
}
