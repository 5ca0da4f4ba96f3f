#pragma once
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "gamble/gamble.h"
#include "machine/moneytext.h"
#include "platform/controls.h"
#include "platform/twips.h"
#include "support/machinefixture.h"

namespace stops {
// Two sphinxes and nothing on a line: the total bet once more.
inline constexpr std::initializer_list<int> kTwoSphinx = {14, 20, 1, 15, 9};
} // namespace stops

// The real main window with a won spin behind it, ready to gamble; the
// cards are scripted by suit.
struct GambleTest : StartedMachine {
    Gamble& g() { return *w().gamble; }
    MachineState& s() { return w().state; }
    PlayerRecord& player() { return m.program.player; }

    // Bet 10 on 15 lines with two sphinxes: a win of 150 coins, which leaves
    // the credit as it was. The win counter is left counting. A credit near
    // the top of its range is given after the spin, which would be refused
    // there.
    void winOneHundredFifty(std::int32_t credit = 1000)
    {
        m.giveCredit(1000);
        m.click(w().payline[4]);
        m.scriptSpin(stops::kTwoSphinx, 0.0);
        m.click(w().play[5]);
        ASSERT_EQ(s().lastWin, 150);
        ASSERT_TRUE(w().doublebutton->isEnabled());
        ASSERT_EQ(player().bankCredit, 1000);
        player().bankCredit = credit;
    }
    // The win counter to its end, as its ticks would take it.
    void countUp()
    {
        for (int i = 0; i < 100000 && w().Timerwincounter->isActive(); ++i)
            w().Timerwincounter_Timer();
        ASSERT_FALSE(w().Timerwincounter->isActive());
    }
    void open()
    {
        m.tp.sound.clear();
        m.tp.pacer.pauses.clear();
        m.tp.pacer.eventPumps = 0;
        m.click(w().doublebutton);
        ASSERT_TRUE(g().isOpen());
    }
    // The next card drawn.
    void nextCard(int suit) { m.tp.random.push((suit - 0.5) / 4.0); }
    void press(SSCommand* button, int card)
    {
        nextCard(card);
        m.tp.sound.clear();
        m.tp.pacer.pauses.clear();
        m.tp.pacer.totalPaused = 0;
        m.click(button);
    }

    static bool shown(const QWidget* c) { return !c->isHidden(); }
    static QRect at(int left, int top, int width, int height) { return twipsRect(left, top, width, height); }
    // The picture a control shows is the card list's picture.
    bool showsCard(const QLabel* c, int index) { return c->pixmap().cacheKey() == w().imagelistcards.picture(index).cacheKey(); }
    bool showsCard(const SSCommand* c, int index) { return c->picture().cacheKey() == w().imagelistcards.picture(index).cacheKey(); }

    void expectStakeLabels(std::int32_t stake)
    {
        EXPECT_EQ(g().risklab->caption(), QStringLiteral("At Risk  ") + QString::number(stake));
        EXPECT_EQ(g().lblblackred->caption(), QStringLiteral("Black/Red Win = ") + QString::number(2 * std::int64_t{stake}));
        EXPECT_EQ(g().lblsuit->caption(), QStringLiteral("Suit Win = ") + QString::number(4 * std::int64_t{stake}));
    }
    void expectCreditShown(std::int32_t credit)
    {
        EXPECT_EQ(player().bankCredit, credit);
        EXPECT_EQ(w().PANELBANK->caption(), QString::number(credit));
        EXPECT_EQ(w().Lblcredit->caption(), dollars(credit));
    }
    // The machine's bet, line and coins buttons all enabled, or all locked.
    void expectMachineButtons(bool enabled)
    {
        for (int i = 1; i <= kBetButtons; ++i)
            EXPECT_EQ(w().play[i]->isEnabled(), enabled) << "play " << i;
        for (int i = 1; i <= kLineButtons; ++i)
            EXPECT_EQ(w().payline[i]->isEnabled(), enabled) << "payline " << i;
        EXPECT_EQ(w().COINSIN->isEnabled(), enabled);
    }
    // Which of red, black, the four suits and the take-win are offered.
    std::array<bool, 7> offered()
    {
        return {g().betred->isEnabled(),      g().betblack->isEnabled(),   g().suitbet[1]->isEnabled(),
                g().suitbet[2]->isEnabled(),  g().suitbet[3]->isEnabled(), g().suitbet[4]->isEnabled(),
                g().cancelbet->isEnabled()};
    }
};
