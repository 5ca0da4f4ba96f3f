#include <QApplication>
#include <gtest/gtest.h>

#include "machine/reelwindow.h"
#include "support/machinefixture.h"

TEST(MachineStartup, FirstRunOnAnEmptyStore)
{
    MachineFixture m;
    m.start();
    dak& w = *m.w;
    EXPECT_FALSE(w.ended());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Current Player       "));
    EXPECT_EQ(w.PANELBANK->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Lblcredit->text(), QStringLiteral("$ 0"));
    EXPECT_EQ(w.LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(w.LABLAST->text(), QStringLiteral(" "));
    EXPECT_EQ(w.state.linesPlayed, 20);
    EXPECT_EQ(w.state.betPerLine, 0);
    EXPECT_EQ(m.program.player.machinePay, 3);
    EXPECT_EQ(m.program.player.reelSpeed, 1);
    EXPECT_EQ(m.program.player.winRoll, 0);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("1"));
    EXPECT_EQ(w.focusWidget(), w.play[1]);
    EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
    EXPECT_EQ(m.tp.settings.saves, 0);
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
}
