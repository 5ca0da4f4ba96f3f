/*
 * Starts the machine window from the fixture's settings store in three situations and checks what
 * start-up leaves behind. On an empty store, defaults are shown and nothing is written. A stored
 * player record is shown with its name as typed and its out-of-range reel speed raised to 1. A
 * screen at 120 dpi produces a single information box with no owner, after which the program ends
 * before showing the window, loading sounds, reading the record or touching the store file.
 */
#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include "machine/reelwindow.h"
#include "platform/settingsstore.h"
#include "support/machinefixture.h"

// A first run needs no stored record: defaults fill in 20 lines, pay setting 3, reel speed 1 and
// slot "1". The stored-record test shows that a store save produces a file, so the missing file
// here means nothing was written.
TEST(MachineStartup, FirstRunOnAnEmptyStore)
{
    MachineFixture m;
    m.start();
    m.activate();
    dak& w = *m.w;
    EXPECT_FALSE(w.ended());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Current Player       "));
    EXPECT_EQ(w.PANELBANK->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Lblcredit->text(), QStringLiteral("$ 0"));
    EXPECT_EQ(w.LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(w.LABLAST->text(), QStringLiteral(" "));
    // The two win meters start differently: LABWIN holds a single space while lblwin is empty.
    EXPECT_EQ(w.lblwin->text(), QString());
    EXPECT_EQ(w.lbllast->text(), QString());
    EXPECT_EQ(w.state.linesPlayed, 20);
    EXPECT_EQ(w.state.betPerLine, 0);
    EXPECT_EQ(m.program.player.machinePay, 3);
    EXPECT_EQ(m.program.player.reelSpeed, 1);
    EXPECT_EQ(m.program.player.winRoll, 0);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("1"));
    EXPECT_EQ(m.program.screenDpi, 96);
    // Focus is on the first bet button both in the window and application-wide, so the space bar
    // and Enter reach it straight away.
    EXPECT_EQ(w.focusWidget(), w.play[1]);
    EXPECT_EQ(QApplication::focusWidget(), w.play[1]);
    EXPECT_TRUE(w.keyPreview);
    EXPECT_TRUE(w.available());
    EXPECT_EQ(m.clipsPlayed(), QList<int>{110});
    EXPECT_EQ(m.tp.settings.saves, 0);
    EXPECT_FALSE(QFile::exists(m.tp.settings.filePath()));
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    EXPECT_TRUE(m.tp.display.restores.isEmpty());
}

TEST(MachineStartup, StoredPlayerIsShownAsTyped)
{
    MachineFixture m;
    PlayerRecord rec;
    rec.currentPlayer = QStringLiteral("mIxEd Case");
    rec.bankCredit = 1234;
    rec.machinePay = 2;
    rec.reelSpeed = 0;  // below the slowest setting: read as 1
    // The test expects SavePlayerSlot to return false when it stores the record. The save counter
    // is then reset so that the later check counts only saves made by start().
    ASSERT_FALSE(SavePlayerSlot(m.tp.settings, rec, 1));
    m.tp.settings.saves = 0;
    m.start();
    EXPECT_EQ(m.w->windowTitle(), QStringLiteral("Current Player       mIxEd Case"));
    EXPECT_EQ(m.w->PANELBANK->text(), QStringLiteral("1234"));
    // The credit of 1234 is shown as 1234 / 100 = "$ 12.34".
    EXPECT_EQ(m.w->Lblcredit->text(), QStringLiteral("$ 12.34"));
    EXPECT_EQ(m.program.player.machinePay, 2);
    EXPECT_EQ(m.program.player.reelSpeed, 1);
    EXPECT_EQ(m.tp.settings.saves, 0);
}

TEST(MachineStartup, LargeFontsShowTheBoxAndNothingElse)
{
    MachineFixture m;
    m.tp.screen.dpi = 120;
    PlayerRecord rec;
    rec.currentPlayer = QStringLiteral("Ann");
    rec.bankCredit = 500;
    ASSERT_FALSE(SavePlayerSlot(m.tp.settings, rec, 1));
    m.tp.settings.saves = 0;
    // A snapshot of the store file, taken before start(), lets the test compare it byte for byte
    // afterwards.
    QFile file(m.tp.settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    bool windowShownUnderBox = true;
    // Runs while the box is open and records whether the window was visible behind it.
    m.tp.messages.whileShown = [&] { windowShownUnderBox = m.w->isVisible(); };

    m.start();

    EXPECT_EQ(m.program.screenDpi, 120);
    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    const auto& box = m.tp.messages.shown.front();
    EXPECT_EQ(box.title, QString(15, QLatin1Char(' ')) + QStringLiteral("LARGE FONTS BEING USED !!!"));
    EXPECT_EQ(box.owner, nullptr) << "no window shows yet";
    const QStringList lines = {
        QStringLiteral("You are still using Large Fonts!!,This Game Will Not Run Correctly."),
        QStringLiteral("There is no facility in this software to change them."),
        QStringLiteral("To Change Manually :-"),
        QStringLiteral("Right Click On DeskTop"),
        QStringLiteral("Select Properties"),
        QStringLiteral("Select Settings"),
        QStringLiteral("Click Advanced Button"),
        QStringLiteral("Select SMALL Fonts (or 96 DPI)"),
        QStringLiteral("A Re-Boot Is Then Required"),
        QString(),
        QStringLiteral("To Change Back After Do The Reverse :-"),
    };
    // The lines are joined by carriage returns alone, with one more carriage return after the last
    // line and no newline anywhere.
    EXPECT_EQ(box.text, lines.join(QLatin1Char('\r')) + QLatin1Char('\r'));
    EXPECT_FALSE(box.text.contains(QLatin1Char('\n')));
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);

    // The program ends there: never shown, nothing loaded, read, played,
    // saved or restored.
    dak& w = *m.w;
    EXPECT_TRUE(w.ended());
    EXPECT_FALSE(windowShownUnderBox);
    EXPECT_FALSE(w.isVisible());
    // Qt sets this attribute once show() or hide() has been called explicitly, so it being clear
    // means start-up never called either.
    EXPECT_FALSE(w.testAttribute(Qt::WA_WState_ExplicitShowHide));
    EXPECT_TRUE(m.tp.sound.requests.isEmpty());
    EXPECT_TRUE(m.program.clickSound.isEmpty());
    // None of the clips from 101 to 118 is loaded, so sound set-up never ran.
    for (int clip = 101; clip <= 118; ++clip)
        EXPECT_FALSE(w.soundClips.loaded(clip)) << clip;
    EXPECT_EQ(m.program.player, PlayerRecord{});
    EXPECT_TRUE(m.program.currentSlot.isEmpty());
    // The window keeps its default title because no player name was read.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("rozoz_dak"));
    EXPECT_EQ(w.state.linesPlayed, 0);
    EXPECT_EQ(m.tp.settings.saves, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(m.tp.display.changes.isEmpty());
    EXPECT_TRUE(m.tp.display.restores.isEmpty());
}
