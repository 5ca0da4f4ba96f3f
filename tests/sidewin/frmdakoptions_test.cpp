/*
 * Tests the player options window as a player meets it, through a started machine whose test
 * platform records saves, sounds, message boxes, event pumps and display changes. The Options
 * fixture opens the window from the menu bar and holds it in a guarded pointer, because a closed
 * window deletes itself. Its helpers seed slots in the test settings store, make one current, read
 * slots back and type names. The tests cover the designed layout and tab order, the
 * save-then-select order of an opening, and every way out with its saves and clicks. They also
 * cover name checks, delete, slot changes refused during play or after failed saves, and window
 * lifetimes when events run inside handlers. Parameterised suites vary the kind of unwritable
 * store, the way of closing and the play running beside the window.
 */
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "machine/reelanimation.h"
#include "platform/twips.h"
#include "sidewin/aboutdak.h"
#include "sidewin/frmdakoptions.h"
#include "support/machinefixture.h"

namespace {

using Answer = MessageBoxes::Answer;

// Builds a record with machinePay 3 and reelSpeed 1 fixed, so a window opened on it selects
// Amtpayout[0] and setspeed[0], as the opening test checks; games, wagered, won and invested
// default to 0.
PlayerRecord recordOf(const char* name, std::int32_t bank, std::int32_t games = 0,
                      std::int32_t wagered = 0, std::int32_t won = 0, std::int32_t invested = 0)
{
    PlayerRecord r;
    r.machinePay = 3;
    r.reelSpeed = 1;
    r.currentPlayer = QString::fromUtf8(name);
    r.bankCredit = bank;
    r.gamesPlayed = games;
    r.totalWagered = wagered;
    r.totalWon = won;
    r.amountInvested = invested;
    return r;
}

// Fixture over a started machine; m is the machine harness and w() its main window, both used by
// every helper below.
struct Options : StartedMachine {
    // A closed window deletes itself once its handlers have returned.
    QPointer<frmdakoptions> o;

    // "Options" from the menu bar, as the player chooses it.
    frmdakoptions* open()
    {
        // Clicks the centre of the action's rectangle so the whole menu path runs, including the
        // click the opening test counts from the menu.
        QMenuBar* bar = w().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w().mnuplayer).center());
        // optionsWindow() is null when the opening is refused (during a spin or a gamble), so
        // callers assert on the returned pointer.
        o = w().optionsWindow();
        return o;
    }
    void store(int slot, const PlayerRecord& r)
    {
        // A false return is success here, hence ASSERT_FALSE; the save counter is then reset so
        // each test's counts hold only saves made by the code under test.
        ASSERT_FALSE(SavePlayerSlot(m.tp.settings, r, slot));
        m.tp.settings.saves = 0;
    }
    // Makes a stored slot current, as a selection before this test would have.
    void makeCurrent(int slot)
    {
        // The current slot is held as text, so slot 2 becomes "2", the form the tests compare
        // against.
        m.program.currentSlot = QString::number(slot);
        // Cleared before the read so the current record depends only on what the store holds for
        // that slot, not on the player the fixture started with.
        m.program.player = PlayerRecord{};
        ReadPlayerSlot(m.tp.settings, m.program.player, slot);
    }
    PlayerRecord readBack(int slot)
    {
        // Reads from the store rather than memory, so the tests can tell what a save actually
        // wrote.
        PlayerRecord r;
        ReadPlayerSlot(m.tp.settings, r, slot);
        return r;
    }
    void enterName(const QString& name)
    {
        // The text alone saves nothing; the Return key is what starts the window's name check and,
        // when the name passes, the save.
        o->player1->setText(name);
        QTest::keyClick(o->player1, Qt::Key_Return);
    }
    // Counts the entries equal to 119 among the clips played; the opening test sees one from the
    // menu and one from the window.
    int clicks() const { return static_cast<int>(m.clipsPlayed().count(119)); }
    QStringList statTexts() const
    {
        // Collects the six statistics texts in statLabels() order: games, wagered, won,
        // winning/losing, returned and invested, as the expected lists below show.
        QStringList out;
        for (VbLabel* l : o->statLabels())
            out << l->text();
        return out;
    }
};

} // namespace

// Every control at its place in its container, with its first caption and look.
TEST_F(Options, WindowAndControlsAsDesigned)
{
    // Built directly rather than from the menu, so no opening runs and no slot is selected: every
    // control is seen as constructed.
    frmdakoptions win(m.program, m.tp.platform, w());
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Dak Options"));
    EXPECT_EQ(win.size(), QSize(613, 302));
    // Equal minimum and maximum sizes make the window unresizable, alongside the missing minimize
    // and maximize hints.
    EXPECT_EQ(win.minimumSize(), win.maximumSize());
    const Qt::WindowFlags flags = win.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(win.font().family(), QStringLiteral("MS Sans Serif"));

    // One expected placement: the control, the widget it must sit in, its rectangle in twips
    // relative to that container, and its first caption.
    struct Place {
        QWidget* control;
        QWidget* container;
        QRect twips;
        QString caption;
    };
    // The runs of blanks push the two halves of these captions apart; the name box is later
    // checked to lie over the blanks of its label.
    const QString blanks40(40, QLatin1Char(' ')), blanks30(30, QLatin1Char(' '));
    std::vector<Place> places = {
        {win.Framemain, &win, {0, 120, 9255, 4335}, QStringLiteral("Dak Options")},
        {win.lblplayername, win.Framemain, {240, 360, 3975, 255},
         QStringLiteral("Input Player Name") + blanks40 + QStringLiteral("Then Enter")},
        {win.player1, win.Framemain, {1750, 240, 1455, 375}, QString()},
        {win.lblcurrentplayer, win.Framemain, {100, 720, 3375, 300}, QString()},
        {win.lblgames, win.Framemain, {2000, 1200, 2505, 300}, QString()},
        {win.lblwager, win.Framemain, {2000, 1560, 2500, 300}, QString()},
        {win.lbltotalwon, win.Framemain, {2000, 1920, 2500, 300}, QString()},
        {win.lblwinlose, win.Framemain, {2000, 2280, 2500, 300}, QString()},
        {win.lblreturned, win.Framemain, {2000, 2640, 2500, 300}, QString()},
        {win.lblinvested, win.Framemain, {2000, 3000, 2500, 300}, QString()},
        {win.Btndeletedetails, win.Framemain, {180, 3420, 4335, 375}, QString()},
        {win.btnokplayer, win.Framemain, {960, 3840, 2895, 375}, QStringLiteral("O.K. Close and save changes")},
        {win.Framecounter, win.Framemain, {4740, 240, 2055, 1695}, QStringLiteral("Win Counter")},
        {win.wincounter[1], win.Framecounter, {120, 480, 1500, 300}, QString()},
        {win.wincounter[2], win.Framecounter, {120, 1080, 1500, 300}, QString()},
        {win.Framespeed, win.Framemain, {4740, 1920, 4335, 1575}, QStringLiteral("Reel Speed")},
        {win.fastslow, win.Framespeed, {120, 720, 2895, 255},
         QStringLiteral("<<<Faster") + blanks30 + QStringLiteral("Slower>>>")},
        {win.speedlab, win.Framespeed, {120, 960, 2535, 375}, QString()},
        {win.Frame1, win.Framemain, {6880, 240, 2175, 1695}, QStringLiteral("Screen Size")},
        {win.SSOption1, win.Frame1, {120, 260, 1650, 300}, QStringLiteral("800 X 600 Small")},
        {win.SSOption2, win.Frame1, {120, 480, 1650, 300}, QStringLiteral("640 X 480  Large")},
        {win.payout[1], win.Framemain, {4740, 3500, 4335, 735}, QStringLiteral("Payout %")},
        {win.Amtpayout[0], win.payout[1], {120, 360, 915, 300}, QStringLiteral("Realistic")},
        {win.Amtpayout[1], win.payout[1], {1080, 360, 735, 300}, QStringLiteral("Loose")},
        {win.Amtpayout[2], win.payout[1], {1980, 360, 2175, 300}, QStringLiteral("Looser")},
    };
    // Slot buttons stack 360 twips apart from top 1200, so slot 3 sits at 1200 + 360 * 2 = 1920;
    // each starts with a single blank caption.
    for (int n = 1; n <= kPlayerSlots; ++n)
        places.push_back({win.machine[n], win.Framemain, {100, 1200 + 360 * (n - 1), 1500, 300},
                          QStringLiteral(" ")});
    // Speed buttons step 600 twips right from 120, so setspeed[4] sits at left 2520; their
    // captions run "1" to "5".
    for (int i = 0; i <= 4; ++i)
        places.push_back({win.setspeed[i], win.Framespeed, {120 + 600 * i, 360, 375, 300},
                          QString::number(i + 1)});
    for (const Place& p : places) {
        // ASSERT rather than EXPECT, so a missing control ends the test before it is dereferenced
        // below.
        ASSERT_NE(p.control, nullptr);
        // Many captions are empty, so the position is added to the trace to tell the failing entry
        // apart.
        SCOPED_TRACE(p.caption.toStdString() + " at " + std::to_string(p.twips.left()) + ","
                     + std::to_string(p.twips.top()));
        EXPECT_EQ(p.control->parentWidget(), p.container);
        // Converts the twips rectangle into the pixel rectangle the window is expected to use.
        const QRect want = twipsRect(p.twips.left(), p.twips.top(), p.twips.width(), p.twips.height());
        // These two captions are wider than their designed widths; position and height stay exact,
        // while the width may grow to the caption's full advance, but never past the container's
        // right edge.
        if (p.control == win.lblplayername || p.control == win.fastslow) {
            // Labels that place words with blanks grow to show them whole.
            EXPECT_EQ(p.control->pos(), want.topLeft());
            EXPECT_EQ(p.control->height(), want.height());
            EXPECT_GE(p.control->width(), want.width());
            EXPECT_GE(p.control->width(), p.control->fontMetrics().horizontalAdvance(p.caption));
            EXPECT_LE(p.control->geometry().right(), p.container->width());
        } else {
            EXPECT_EQ(p.control->geometry(), want);
        }
        // The caption is read by control kind, CaptionFrame first; a control of none of these
        // kinds yields an empty caption, so such an entry must expect an empty one.
        QString caption;
        if (auto* f = qobject_cast<CaptionFrame*>(p.control))
            caption = f->caption();
        else if (auto* l = qobject_cast<QLabel*>(p.control))
            caption = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(p.control))
            caption = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(p.control))
            caption = e->text();
        EXPECT_EQ(caption, p.caption);
        // Only the option buttons of the SSOption kind are checked for their starting value; the
        // screen-size options begin unselected.
        if (auto* option = qobject_cast<SSOption*>(p.control)) {
            EXPECT_FALSE(option->value()) << "every option starts unselected";
        }
    }
    // The note wraps within its width, and its height follows the text.
    EXPECT_EQ(win.Label5->parentWidget(), win.Frame1);
    // Position comes from the twips rectangle, but the height is checked separately below against
    // the wrapped text.
    EXPECT_EQ(win.Label5->pos(), twipsRect(120, 720, 1920, 780).topLeft());
    EXPECT_EQ(win.Label5->width(), px(1920));
    EXPECT_TRUE(win.Label5->wordWrap());
    EXPECT_EQ(win.Label5->text(), QStringLiteral("Note:- Some machines  may not support this function."));
    // The height is whatever the wrapped text needs at this width, not the 780 twips of the
    // design.
    EXPECT_EQ(win.Label5->height(), win.Label5->heightForWidth(win.Label5->width()));

    // Faces, sizes and colours.
    struct Look {
        QWidget* control;
        const char* face;
        double points;
        bool bold;
    };
    const Look looks[] = {
        {win.Framemain, "Comic Sans MS", 9.75, true}, {win.Framecounter, "Comic Sans MS", 9.75, true},
        {win.payout[1], "Comic Sans MS", 9.75, true}, {win.Btndeletedetails, "Comic Sans MS", 9.75, true},
        {win.btnokplayer, "Comic Sans MS", 9.75, true}, {win.machine[1], "MS Sans Serif", 9.75, false},
        {win.lblgames, "Comic Sans MS", 8.25, false},   {win.lblinvested, "Comic Sans MS", 8.25, false},
        {win.wincounter[2], "MS Sans Serif", 8.25, false}, {win.setspeed[4], "MS Sans Serif", 8.25, false},
        {win.fastslow, "Comic Sans MS", 8.25, false},   {win.speedlab, "Comic Sans MS", 8.25, false},
        {win.SSOption2, "Comic Sans MS", 8.25, false},  {win.Label5, "Comic Sans MS", 9, false},
        {win.Amtpayout[2], "MS Sans Serif", 8.25, false}, {win.player1, "MS Sans Serif", 8.25, false},
        {win.lblplayername, "MS Sans Serif", 8.25, false},
    };
    for (const Look& l : looks) {
        EXPECT_EQ(l.control->font().family(), QString::fromLatin1(l.face));
        // DOUBLE_EQ because sizes such as 9.75 and 8.25 are fractional points.
        EXPECT_DOUBLE_EQ(l.control->font().pointSizeF(), l.points) << l.face;
        EXPECT_EQ(l.control->font().bold(), l.bold) << l.face;
    }
    const QColor blue(0, 0, 255), red(255, 0, 0), darkBlue(0, 0, 192);
    // All five caption frames draw their captions in pure blue.
    for (CaptionFrame* f : {static_cast<CaptionFrame*>(win.Framemain), static_cast<CaptionFrame*>(win.payout[1]),
                            static_cast<CaptionFrame*>(win.Framecounter),
                            static_cast<CaptionFrame*>(win.Framespeed), static_cast<CaptionFrame*>(win.Frame1)})
        EXPECT_EQ(f->captionColor(), blue);
    // Only these two frames are checked to be of the SSFrame kind.
    EXPECT_TRUE(qobject_cast<SSFrame*>(win.Framemain));
    EXPECT_TRUE(qobject_cast<SSFrame*>(win.payout[1]));
    EXPECT_EQ(win.Btndeletedetails->captionColor(), blue);
    EXPECT_EQ(win.btnokplayer->captionColor(), QColor(0, 0, 0));
    // Slot button 6 is the one sampled for the red caption colour.
    EXPECT_EQ(win.machine[6]->captionColor(), red);
    EXPECT_EQ(win.lblcurrentplayer->palette().color(QPalette::WindowText), red);
    EXPECT_EQ(win.lblcurrentplayer->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Each statistics label has dark blue text on a filled white background and a visible frame;
    // the border test below checks that frame on screen.
    for (VbLabel* l : win.statLabels()) {
        EXPECT_EQ(l->palette().color(QPalette::WindowText), darkBlue);
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(255, 255, 255));
        EXPECT_TRUE(l->autoFillBackground());
        EXPECT_NE(l->frameShape(), QFrame::NoFrame);
    }
    EXPECT_EQ(win.speedlab->palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(win.Label5->palette().color(QPalette::WindowText), QColor(192, 64, 0));
    EXPECT_FALSE(win.Label5->autoFillBackground());
    // The name box lies in front of its label's blanks.
    EXPECT_EQ(win.Framemain->childAt(win.player1->geometry().center()), win.player1);

    // Tab order; labels and frames take no focus.
    QList<QWidget*> order;
    // Expected tab order: the six slot buttons, name box, OK, both win counters, the five speeds,
    // both screen options, delete, then the three payouts.
    for (int n = 1; n <= kPlayerSlots; ++n)
        order << win.machine[n];
    order << win.player1 << win.btnokplayer << win.wincounter[1] << win.wincounter[2];
    for (int i = 0; i <= 4; ++i)
        order << win.setspeed[i];
    order << win.SSOption1 << win.SSOption2 << win.Btndeletedetails;
    for (int i = 0; i <= 2; ++i)
        order << win.Amtpayout[i];
    // Walks the focus chain skipping widgets without tab focus; it stops if it comes back round to
    // where it began, so a chain with no other tab stop cannot loop forever.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (next != from && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    // Checks each adjacent pair, so a failure names the first place where the order breaks.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_EQ(nextTabStop(order[i - 1]), order[i]) << "after " << i - 1;
    for (QWidget* noFocus : std::initializer_list<QWidget*>{win.Framemain, win.Frame1, win.payout[1],
                                                           win.lblgames, win.lblcurrentplayer, win.Label5})
        EXPECT_EQ(noFocus->focusPolicy(), Qt::NoFocus);
}

// Tab into a group of option buttons lands on its selected button (or its
// first when none is), and Tab out of it leaves the group, both ways.
TEST_F(Options, TabStopsOncePerGroupOnItsSelectedButton)
{
    // Slot 2 is made current with speed 4 and payout 1 set in memory, after the read; the
    // opening's save writes them and its selection reads them back.
    store(2, recordOf("Bob", 5));
    makeCurrent(2);
    // Speed 4 selects setspeed[2] and payout 1 selects Amtpayout[2], the stops the forward list
    // expects inside those groups.
    m.program.player.reelSpeed = 4;
    m.program.player.machinePay = 1;
    ASSERT_NE(open(), nullptr);
    // The window must be active for the key clicks to move focus.
    QApplication::setActiveWindow(o);
    // One stop per group, on its selected button: wincounter[2] since the win counter is off, and
    // machine[2] as the current slot.
    QWidget* forward[] = {o->player1,  o->btnokplayer, o->wincounter[2],    o->setspeed[2],
                          o->SSOption1, o->Btndeletedetails, o->Amtpayout[2], o->machine[2]};
    o->player1->setFocus(Qt::OtherFocusReason);
    // Each Tab is sent to whatever holds focus now, so the walk follows the window's own focus
    // handling.
    for (size_t i = 1; i < std::size(forward); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), forward[i]) << "Tab " << i;
    }
    // The reverse walk must visit the same stops backwards, which shows each group is left in both
    // directions.
    for (size_t i = std::size(forward) - 1; i > 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), forward[i - 1]) << "Shift+Tab " << i;
    }
}

// A single-bordered label shows its border on all four sides, also on a
// white background.
TEST_F(Options, BoxedLabelsShowAllFourEdges)
{
    ASSERT_NE(open(), nullptr);
    for (VbLabel* l : {o->lblgames, o->lblinvested, o->lblcurrentplayer}) {
        // Renders the label to an image, so the border is checked as drawn, not as set.
        const QImage img = l->grab().toImage();
        const QColor fill = l->palette().color(QPalette::Window);
        const int midX = img.width() / 2, midY = img.height() / 2;
        // The middle pixel of each edge: top, bottom, left and right.
        const QPoint edges[] = {{midX, 0}, {midX, img.height() - 1}, {0, midY}, {img.width() - 1, midY}};
        for (const QPoint& at : edges)
            EXPECT_NE(img.pixelColor(at), fill) << l->text().toStdString() << " at " << at.x() << "," << at.y();
    }
}

TEST_F(Options, OpeningSavesTheCurrentSlotFirstThenSelectsIt)
{
    // The store holds a bank of 100 for Cleo, but memory holds 250: an opening that read the slot
    // before saving would show 100.
    store(3, recordOf("Cleo", 100));
    makeCurrent(3);
    m.giveCredit(250);
    // Enabled here so the test can see the opening disable it.
    w().doublebutton->setEnabled(true);
    ASSERT_NE(open(), nullptr);

    // The store now holds 250, so the save came before the selection read the slot back.
    EXPECT_EQ(m.stored(3, QStringLiteral("bank")), QStringLiteral("250"));
    // Exactly one save, since store() reset the counter.
    EXPECT_EQ(m.tp.settings.saves, 1);
    EXPECT_TRUE(o->machine[3]->value());
    EXPECT_EQ(m.program.player.bankCredit, 250) << "kept as it was";
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("3"));
    EXPECT_EQ(m.clipsPlayed(), (QList<int>{119, 119})) << "the menu's click and the window's";
    // The selection of the current slot pumps events once.
    EXPECT_EQ(m.tp.pacer.eventPumps, 1) << "the slot selection lets events run once";
    EXPECT_TRUE(o->isVisible());
    // The window opens at the desktop's top-left corner and is not modal; input is kept from the
    // machine in another way, checked below.
    EXPECT_EQ(o->pos(), QPoint(0, 0));
    EXPECT_FALSE(o->isModal());
    // Owned by the machine as a dialog, so the desktop keeps it in front.
    EXPECT_EQ(o->windowType(), Qt::Dialog);
    ASSERT_NE(o->windowHandle(), nullptr);
    EXPECT_EQ(o->windowHandle()->transientParent(), w().windowHandle());
    // The main window reports itself unavailable while the options window is open.
    EXPECT_FALSE(w().available());
    EXPECT_FALSE(w().doublebutton->isEnabled());
    // The three name texts differ: the delete caption keeps the stored case, while both the label
    // and the main window's title upper-case it, with different runs of blanks.
    EXPECT_EQ(o->Btndeletedetails->caption(), QStringLiteral("Delete Currentplayer  (Cleo) Details"));
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player    CLEO"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Current Player       CLEO"));
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("250"));
    EXPECT_TRUE(o->wincounter[2]->value());
    // With win roll 0 the OFF button is selected and only it carries a caption.
    EXPECT_EQ(o->wincounter[2]->caption(), QStringLiteral("Wincounter OFF"));
    EXPECT_TRUE(o->setspeed[0]->value());
    EXPECT_TRUE(o->Amtpayout[0]->value());
    // Speed 1 shows as "1", the first button's number.
    EXPECT_EQ(o->speedlab->text(), QStringLiteral("Current Speed =   1"));

    // The main window takes no input while the options window is open.
    m.click(w().COINSIN);
    // A coin click would add credit, so an unchanged 250 shows the click was ignored.
    EXPECT_EQ(m.program.player.bankCredit, 250);
}

// A store that takes no saves: what the player has in memory is never
// replaced by an older record from the store. The opening shows the current
// slot as it is, choosing it again changes nothing, and another slot is
// refused with a box until a save reaches the store again.
enum class Unwritable { Refusing, FolderInItsPlace };

// Each store parameter breaks the store in its own way and mends it again, so the same test runs
// over both kinds of failure.
class OptionsOverAnUnwritableStore : public Options, public ::testing::WithParamInterface<Unwritable> {
protected:
    // The settings file's bytes, kept so mendStore can put the file back as it was.
    QByteArray kept;
    void breakStore()
    {
        // Refusing: the test store simply declines every save.
        if (GetParam() == Unwritable::Refusing) {
            m.tp.settings.refuseSaves = true;
            return;
        }
        // FolderInItsPlace: the file is read and removed, and a directory named dak.ini takes its
        // place in the settings folder, so writing the file fails.
        QFile file(m.tp.settings.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        kept = file.readAll();
        file.close();
        ASSERT_TRUE(file.remove() && QDir(m.tp.settings.folder()).mkdir(QStringLiteral("dak.ini")));
    }
    void mendStore()
    {
        // Cleared for both kinds; for the folder kind the directory goes and the kept bytes are
        // written back, so slots 1 and 2 reappear as stored.
        m.tp.settings.refuseSaves = false;
        if (GetParam() == Unwritable::FolderInItsPlace) {
            ASSERT_TRUE(QDir(m.tp.settings.folder()).rmdir(QStringLiteral("dak.ini")));
            QFile file(m.tp.settings.filePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
        }
    }
};

TEST_P(OptionsOverAnUnwritableStore, KeepsTheRecordInMemory)
{
    store(1, recordOf("Ann", 1000, 3, 60, 40, 1000));
    store(2, recordOf("Bob", 777));
    makeCurrent(1);
    // From here on no save can reach the store.
    breakStore();
    // Played on since the last good save: two losing spins of 400.
    PlayerRecord& p = m.program.player;
    p.bankCredit = 200;
    p.gamesPlayed = 5;
    p.totalWagered = 860;
    const PlayerRecord played = p;
    // Shows the credit of 200 on the panel before the opening, as play would have left it.
    w().showCredit();

    ASSERT_NE(open(), nullptr);
    // The opening's save fails and reports it in a single box.
    ASSERT_EQ(m.tp.messages.shown.size(), 1) << "the failed save is told";
    // The selection after the failed save must not replace memory with the store's older record,
    // in which the bank is still 1000.
    EXPECT_EQ(p, played);
    EXPECT_TRUE(o->machine[1]->value());
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("200"));
    // The games label shows the in-memory record, written in the opening's form.
    EXPECT_EQ(o->lblgames->text(), *statisticsLines(played, TextWriter::Opening)[kGamesLine]);

    // The slot that is already current: nothing changes.
    m.click(o->machine[1]);
    EXPECT_EQ(p, played);
    EXPECT_EQ(m.tp.messages.shown.size(), 1);

    // Another slot: refused, with the reason, on the current one.
    m.click(o->machine[2]);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("1"));
    EXPECT_EQ(p, played);
    EXPECT_TRUE(o->machine[1]->value());
    EXPECT_FALSE(o->machine[2]->value());
    ASSERT_EQ(m.tp.messages.shown.size(), 2);
    // The second box carries the window's fixed refusal text, with only an OK button.
    EXPECT_EQ(m.tp.messages.shown[1].text, frmdakoptions::slotChangeRefusedText());
    EXPECT_EQ(m.tp.messages.shown[1].buttons, MessageBoxes::Buttons::Ok);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("200"));
    // Closing with the store still broken leaves memory as it is.
    o->close();
    EXPECT_EQ(p, played);

    // Once a save reaches the store, play goes on as usual.
    mendStore();
    // This opening's save succeeds, so the store finally holds the played record.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(readBack(1), played);
    // Slot 2 now loads normally and no new box appears.
    m.click(o->machine[2]);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("2"));
    EXPECT_EQ(p.bankCredit, 777);
    EXPECT_EQ(m.tp.messages.shown.size(), 2);
}

// Names each instance after its parameter so failures tell which kind of store broke.
INSTANTIATE_TEST_SUITE_P(Options, OptionsOverAnUnwritableStore,
                         ::testing::Values(Unwritable::Refusing, Unwritable::FolderInItsPlace),
                         [](const auto& info) {
                             return info.param == Unwritable::Refusing ? "Refusing" : "FolderInItsPlace";
                         });

TEST_F(Options, SlotButtonsShowTheStoredNamesOrVacant)
{
    // An empty stored name shows "Vacant" like an unsaved slot, even with credit of 40; slots 1
    // and 5 are never saved.
    store(2, recordOf("bob", 0));
    store(3, recordOf("", 40));
    store(4, recordOf("Zoë", 0));
    // Characters such as =, ;, #, brackets and quotes survive the store and come back upper-cased.
    store(6, recordOf("x=1;#[y] \"q\"", 0));
    ASSERT_NE(open(), nullptr);
    const QStringList want = {QStringLiteral("Vacant"), QStringLiteral("BOB"), QStringLiteral("Vacant"),
                              QStringLiteral("ZOË"), QStringLiteral("Vacant"),
                              QStringLiteral("X=1;#[Y] \"Q\"")};
    // Slot n's button is compared with want[n - 1], since the buttons are numbered from 1.
    for (int n = 1; n <= kPlayerSlots; ++n)
        EXPECT_EQ(o->machine[n]->caption(), want[n - 1]) << "slot " << n;
}

// Every way out: how often the record is written and the click plays, and
// what the main window is left with.
struct CloseCase {
    const char* name;
    std::function<void(Options&)> close;
    int saves, clicks;
    QList<QPair<int, int>> displayChanges;
};

// Lets GoogleTest print a case by its name instead of its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public Options, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, WritesTheRecordAndGivesTheMachineBack)
{
    const CloseCase& c = GetParam();
    store(1, recordOf("Ann", 700));
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    // Counters are reset after the opening, so the case's counts cover only the close.
    m.tp.settings.saves = 0;
    m.tp.sound.clear();
    // The reel speed is set to 0 and the flashers and the double button are switched on, each a
    // state the close must undo.
    m.program.player.reelSpeed = 0;
    w().doublebutton->setEnabled(true);
    for (int cell : {1, 8, 15})
        w().flasher[cell]->setVisible(true);
    // Moved away from the corner so that a display change can be seen moving it back to 0,0.
    w().move(40, 30);

    c.close(*this);

    EXPECT_EQ(w().optionsWindow(), nullptr);
    // The window may already be deleted, so a null pointer counts as closed.
    EXPECT_TRUE(!o || !o->isVisible());
    EXPECT_EQ(m.tp.settings.saves, c.saves);
    EXPECT_EQ(clicks(), c.clicks);
    EXPECT_EQ(m.tp.display.changes, c.displayChanges);
    EXPECT_TRUE(w().available());
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().doublebutton->isEnabled());
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(w().flasher[cell]->isVisibleTo(w().client)) << "cell " << cell;
    // A reel speed of 0 comes back as 1, both in memory and in the store.
    EXPECT_EQ(m.program.player.reelSpeed, 1);
    EXPECT_EQ(m.stored(1, QStringLiteral("reelspeed")), QStringLiteral("1"));
    EXPECT_EQ(m.stored(1, QStringLiteral("currentplayer")), QStringLiteral("Ann"));
    if (!c.displayChanges.isEmpty()) {
        EXPECT_EQ(w().pos(), QPoint(0, 0));
    }
    // The machine takes input again.
    m.click(w().COINSIN);
    // A coin click now reaches the machine and books 15 invested.
    EXPECT_EQ(m.program.player.amountInvested, 15);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Closing,
    ::testing::Values(
        CloseCase{"CloseBox", [](Options& t) { t.o->close(); }, 1, 1, {}},
        CloseCase{"OkButtonTwice", [](Options& t) { t.m.click(t.o->btnokplayer); }, 2, 2, {}},
        CloseCase{"DeleteAnsweredNo",
                  [](Options& t) {
                      // Answered No, the delete closes the window like the close box: one save,
                      // one click.
                      t.m.tp.messages.answer = Answer::No;
                      t.m.click(t.o->Btndeletedetails);
                  },
                  1, 1, {}},
        CloseCase{"DeleteAnsweredYes",
                  [](Options& t) {
                      // Answered Yes, the zeroed record is saved as well as the close's own save,
                      // with still only one click.
                      t.m.tp.messages.answer = Answer::Yes;
                      t.m.click(t.o->Btndeletedetails);
                  },
                  2, 1, {}},
        CloseCase{"SmallScreen", [](Options& t) { t.m.click(t.o->SSOption1); }, 1, 1, {{800, 600}}},
        CloseCase{"LargeScreen", [](Options& t) { t.m.click(t.o->SSOption2); }, 1, 1, {{640, 480}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Options, EachOpeningIsAFreshWindow)
{
    // Choosing speed 4 is saved at the close, which the screen option triggers, leaving no window.
    ASSERT_NE(open(), nullptr);
    m.click(o->setspeed[3]);
    m.click(o->SSOption2);
    ASSERT_EQ(w().optionsWindow(), nullptr);

    ASSERT_NE(open(), nullptr);
    // The screen options, the name box and the speed all come from a new window and the stored
    // record, not from the previous one.
    EXPECT_FALSE(o->SSOption1->value());
    EXPECT_FALSE(o->SSOption2->value());
    EXPECT_TRUE(o->setspeed[3]->value()) << "from the record as the close saved it";
    EXPECT_EQ(o->player1->text(), QString());
    m.click(o->btnokplayer);
    EXPECT_EQ(w().optionsWindow(), nullptr);
}

TEST_F(Options, StatisticsAndNameLabelByWhoWritesThem)
{
    // Worked values: winning/losing 1200 - 1500 = -300; returned 95 * 100 / 100 = 95 percent; the
    // credit label later shows 1200 as "$ 12".
    store(2, recordOf("bob", 1200, 10, 100, 95, 1500));
    makeCurrent(2);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(statTexts(), (QStringList{QStringLiteral("Games Played            10"),
                                        QStringLiteral("Total Wagered           100"),
                                        QStringLiteral("Total Won                   95"),
                                        QStringLiteral("Winning/Losing           -300"),
                                        QStringLiteral("Returned To Player     % 95"),
                                        QStringLiteral("Total Invested             1500")}));
    // Four blanks after "Player": the opening's form of the name label.
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player    BOB"));

    // A slot never saved: the defaults, the fastest reels, nothing shown.
    m.tp.pacer.eventPumps = 0;
    m.click(o->machine[4]);
    EXPECT_EQ(m.tp.pacer.eventPumps, 1);
    // An unsaved slot yields the slot defaults with the reel speed forced to 1.
    PlayerRecord fresh = slotDefaults();
    fresh.reelSpeed = 1;
    EXPECT_EQ(m.program.player, fresh);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("4"));
    EXPECT_EQ(o->machine[4]->caption(), QStringLiteral("Vacant"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Current Player       "));
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 0"));
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player    "));
    EXPECT_EQ(o->Btndeletedetails->caption(), QStringLiteral("Delete Currentplayer  () Details"));
    // Empty statistics: the captions are written without values, each with its own run of blanks.
    EXPECT_EQ(statTexts(), (QStringList{QStringLiteral("Games Played          "),
                                        QStringLiteral("Total Wagered         "),
                                        QStringLiteral("Total Won          "),
                                        QStringLiteral("Winning/Losing      "),
                                        QStringLiteral("Returned To Player "),
                                        QStringLiteral("Total Invested     ")}));
    EXPECT_TRUE(o->wincounter[2]->value());
    EXPECT_EQ(o->wincounter[2]->caption(), QStringLiteral("Wincounter OFF"));
    EXPECT_EQ(o->wincounter[1]->caption(), QString());
    EXPECT_TRUE(o->setspeed[0]->value());
    EXPECT_TRUE(o->Amtpayout[0]->value());

    // Back to bob: the selection's form of the name label once games are played.
    m.click(o->machine[2]);
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player   BOB"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Current Player       BOB"));
    EXPECT_EQ(w().Lblcredit->text(), QStringLiteral("$ 12"));
    EXPECT_EQ(statTexts()[kWinLoseLine], QStringLiteral("Winning/Losing           -300"));
    // The opening's save is the only one; neither selection adds a save here.
    EXPECT_EQ(m.tp.settings.saves, 1) << "a selection saves nothing";
}

// A failed statement of the slot selection leaves the reel speed at 1;
// a stored speed outside the table selects no speed button.
TEST_F(Options, SlotSelectionReelSpeedAfterFailures)
{
    // One scenario for slot 5: an optional stored key overwritten with unconvertible text, the
    // expected speed in memory and the speed button selected afterwards.
    struct Case {
        const char* what;
        const char* key;
        const char* text;
        std::int32_t games, wagered;
        std::int16_t speed;
        int speedButton;  // selected afterwards
    };
    // Unconvertible win roll still gives speed 8; unconvertible games gives 1 and button 0; a
    // wager of 0 with games also gives 1; a stored 3 is kept but leaves button 4 as set
    // beforehand.
    const Case cases[] = {
        {"all converts", nullptr, nullptr, 3, 60, 8, 3},
        {"a failure before the speed is read", "winroll", "on", 3, 60, 8, 3},
        {"a failure after it", "games", "many", 0, 60, 1, 0},
        {"games but nothing wagered", nullptr, nullptr, 3, 0, 1, 0},
        {"a speed outside the table changes no button", "reelspeed", "3", 3, 60, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh machine per case, so no stored slot or window from an earlier case affects this
        // one.
        MachineFixture fx;
        fx.start();
        PlayerRecord r = recordOf("Sam", 80, c.games, c.wagered, 50);
        r.reelSpeed = 8;
        ASSERT_FALSE(SavePlayerSlot(fx.tp.settings, r, 5));
        if (c.key) {
            // Overwrites a single stored key of slot 5 with text that does not convert to a
            // number.
            ASSERT_FALSE(fx.tp.settings.saveSetting(kStoreApp, playerSection(5), QLatin1String(c.key),
                                                    QString::fromLatin1(c.text)));
        }
        // Calls the menu handler directly, skipping the menu bar click.
        fx.w->mnuplayer_Click();
        frmdakoptions* win = fx.w->optionsWindow();
        ASSERT_NE(win, nullptr);
        const QString returnedBefore = win->lblreturned->text();
        // Preselects button 4 so the last case can show that a speed outside the table leaves the
        // buttons untouched.
        win->setspeed[4]->setValue(true);
        QTest::mouseClick(win->machine[5], Qt::LeftButton);
        EXPECT_EQ(fx.program.player.reelSpeed, c.speed);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(win->setspeed[i]->value(), c.speedButton == i) << "speed button " << i;
        // speedLabel gives the label text expected for the given button.
        EXPECT_EQ(win->speedlab->text(), speedLabel(c.speedButton));
        // With games but nothing wagered, the returned label keeps its earlier text.
        if (c.games != 0 && c.wagered == 0) {
            EXPECT_EQ(win->lblreturned->text(), returnedBefore);
        }
    }
}

TEST_F(Options, AStoredSpeedOrPayoutOutsideItsTableSelectsNothing)
{
    PlayerRecord r = recordOf("Ida", 10);
    // Speed 3 and payout 0 appear in neither table.
    r.reelSpeed = 3;
    r.machinePay = 0;
    store(1, r);
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i <= 4; ++i)
        EXPECT_FALSE(o->setspeed[i]->value()) << i;
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(o->Amtpayout[i]->value()) << i;
    // With no speed button selected, the speed label stays empty and both values are kept.
    EXPECT_EQ(o->speedlab->text(), QString());
    EXPECT_EQ(m.program.player.reelSpeed, 3);
    EXPECT_EQ(m.program.player.machinePay, 0);
}

TEST_F(Options, TypedNameIsSavedAndShownEverywhere)
{
    // Slot 2 holds statistics under an empty name, so the test can check the name is added without
    // touching them.
    store(2, recordOf("", 300, 4, 40, 10, 500));
    makeCurrent(2);
    ASSERT_NE(open(), nullptr);
    m.tp.sound.clear();
    o->activateWindow();
    // Typing alone neither saves nor clears the box.
    QTest::keyClicks(o->player1, QStringLiteral("Bob"));
    EXPECT_EQ(o->player1->text(), QStringLiteral("Bob")) << "other keys reach the box";
    EXPECT_EQ(m.tp.settings.saves, 1);
    // Return validates and saves: the count goes from 1 to 2.
    QTest::keyClick(o->player1, Qt::Key_Return);

    EXPECT_EQ(m.tp.settings.saves, 2);
    EXPECT_EQ(m.stored(2, QStringLiteral("currentplayer")), QStringLiteral("Bob"));
    EXPECT_EQ(m.stored(2, QStringLiteral("bank")), QStringLiteral("300")) << "statistics stay";
    EXPECT_EQ(o->player1->text(), QString());
    EXPECT_EQ(o->machine[2]->caption(), QStringLiteral("BOB"));
    // Two blanks: the form of the name label written after a typed name.
    EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player  BOB"));
    EXPECT_EQ(o->Btndeletedetails->caption(), QStringLiteral("Delete Currentplayer  (Bob) Details"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Current Player       BOB"));
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("300"));
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    // Neither a box nor a sound accompanies a good name.
    EXPECT_TRUE(m.tp.sound.requests.isEmpty());
}

// Whatever a person types, within 12 characters as seen, is stored and
// shown as typed and reads back the same.
TEST_F(Options, AnyNameRoundTripsThroughTheStore)
{
    // The length limit counts characters as seen, so twelve e-plus-accent pairs pass although they
    // are 24 code units; the list mixes store-special characters, scripts, padding and control
    // characters.
    const QString names[] = {
        QStringLiteral("Abcdefghijkl"),
        QStringLiteral("e\u0301").repeated(12),
        QStringLiteral("José Müller"),
        QStringLiteral("李小龙"),
        QStringLiteral("Ολυμπία"),
        QStringLiteral("\"q\" 'a'"),
        QStringLiteral("a=b;c#d"),
        QStringLiteral("[player2]"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("\\n,\\t%20"),
        QStringLiteral(" padded "),
        QStringLiteral("\U0001F3B0\U0001F468\u200D\U0001F469"),
        // Pasted: a DEL and half of a pair.
        QStringLiteral("A\x7fnn"),
        QStringLiteral("Bo ") + QChar(0xd83c),
    };
    ASSERT_NE(open(), nullptr);
    // Each name goes into the current slot 1, replacing the one before it.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        enterName(name);
        EXPECT_EQ(m.program.player.currentPlayer, name);
        EXPECT_EQ(readBack(1).currentPlayer, name);
        // The slot button upper-cases the name, while the delete caption shows it as typed.
        EXPECT_EQ(o->machine[1]->caption(), name.toUpper());
        EXPECT_EQ(o->Btndeletedetails->caption(),
                  QStringLiteral("Delete Currentplayer  (") + name + QStringLiteral(") Details"));
    }
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    // The next opening reads the last name back for its slot button.
    m.click(o->btnokplayer);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(o->machine[1]->caption(), names[std::size(names) - 1].toUpper());
    // What the game wrote reads whole: the next start tells nothing, copies nothing.
    EXPECT_FALSE(m.tp.settings.keepDamaged(QStringLiteral("dak")));
    EXPECT_EQ(QDir(m.tp.settings.folder()).entryList({QStringLiteral("dak.ini.damaged-*")}), QStringList());
}

TEST_F(Options, EmptyOrTooLongNamesAreRefused)
{
    struct Case {
        const char* what;
        QString typed;
        const char* message;
    };
    // An empty box, 13 plain letters, and 13 accented letters counted as seen, each refused with
    // its own message.
    const Case cases[] = {
        {"Enter on an empty box", QString(), "Nothing Entered"},
        {"thirteen letters", QStringLiteral("Abcdefghijklm"), "Name Too Long"},
        {"thirteen accented letters", QStringLiteral("e\u0301").repeated(13), "Name Too Long"},
    };
    store(1, recordOf("Ann", 5, 1, 1, 0));
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and saves are reset per case so each case's refusal is counted alone.
        m.tp.messages.shown.clear();
        m.tp.settings.saves = 0;
        enterName(c.typed);
        ASSERT_EQ(m.tp.messages.shown.size(), 1);
        const auto& box = m.tp.messages.shown.front();
        EXPECT_EQ(box.text, QString::fromLatin1(c.message));
        EXPECT_EQ(box.title, QString());
        // The box is owned by the options window, has no title, an information icon and only OK.
        EXPECT_EQ(box.owner, o.data());
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
        EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
        EXPECT_EQ(o->player1->text(), QString());
        // The label is written with two blanks, as for a typed name, but keeps the old name;
        // nothing is saved.
        EXPECT_EQ(o->lblcurrentplayer->text(), QStringLiteral("Current Player  ANN"));
        EXPECT_EQ(m.program.player.currentPlayer, QStringLiteral("Ann"));
        EXPECT_EQ(m.tp.settings.saves, 0);
        EXPECT_EQ(o->machine[1]->caption(), QStringLiteral("ANN"));
    }
}

TEST_F(Options, DeleteYesZeroesStatisticsAndCreditButKeepsNameAndSettings)
{
    // Non-default payout 2, speed 4 and win roll 1 let the test show that the delete keeps the
    // settings.
    PlayerRecord r = recordOf("Ann", 5000, 12, 240, 90, 5000);
    r.machinePay = 2;
    r.reelSpeed = 4;
    r.winRoll = 1;
    store(1, r);
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    m.tp.messages.answer = Answer::Yes;
    // Watch the texts the delete writes just before the window goes.
    QStringList textsAtClose;
    QString nameAtClose;
    // Qt runs slots in connection order, so this one, connected last, runs after any connected
    // when the window was built and sees the texts the delete left.
    QObject::connect(o->Btndeletedetails, &SSCommand::Click, o, [&] {
        textsAtClose = statTexts();
        nameAtClose = o->lblcurrentplayer->text();
    });
    m.click(o->Btndeletedetails);

    ASSERT_EQ(m.tp.messages.shown.size(), 1);
    const auto& box = m.tp.messages.shown.front();
    EXPECT_EQ(box.text, QStringLiteral("Are you sure you want to Delete Current Player's Details ?"));
    EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Critical);
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::YesNo);
    // The question defaults to No, so pressing Enter would keep the details.
    EXPECT_EQ(box.defaultButton, Answer::No);
    EXPECT_EQ(box.owner, o.data());
    // Zeroed values; the returned percentage is left blank since nothing was wagered.
    EXPECT_EQ(textsAtClose, (QStringList{QStringLiteral("Games Played            0"),
                                         QStringLiteral("Total Wagered           0"),
                                         QStringLiteral("Total Won                   0"),
                                         QStringLiteral("Winning/Losing           0"),
                                         QStringLiteral("Returned To Player     % "),
                                         QStringLiteral("Total Invested             0")}));
    EXPECT_EQ(nameAtClose, QStringLiteral("Current Player   ANN"));

    // Statistics keys and the bank are stored as 0, while the name and settings keep their stored
    // values.
    for (const char* key : {"bank", "games", "wager", "total", "amountinvested"})
        EXPECT_EQ(m.stored(1, QLatin1String(key)), QStringLiteral("0")) << key;
    EXPECT_EQ(m.stored(1, QStringLiteral("currentplayer")), QStringLiteral("Ann"));
    EXPECT_EQ(m.stored(1, QStringLiteral("machinepay")), QStringLiteral("2"));
    EXPECT_EQ(m.stored(1, QStringLiteral("reelspeed")), QStringLiteral("4"));
    EXPECT_EQ(m.stored(1, QStringLiteral("winroll")), QStringLiteral("1"));
    // The credit labels stay empty until something writes them again.
    EXPECT_EQ(w().PANELBANK->text(), QString());
    EXPECT_EQ(w().Lblcredit->text(), QString());
    m.click(w().COINSIN);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("15"));
}

TEST_F(Options, DeleteNoClosesWithTheRecordUnchanged)
{
    const PlayerRecord r = recordOf("Ann", 5000, 12, 240, 90, 5000);
    store(1, r);
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    m.tp.messages.answer = Answer::No;
    // Answered No, the window closes and nothing in memory or the store changes.
    m.click(o->Btndeletedetails);
    EXPECT_EQ(w().optionsWindow(), nullptr);
    EXPECT_EQ(m.program.player, r);
    EXPECT_EQ(readBack(1), r);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("5000"));
}

TEST_F(Options, SettingOptionsChangeTheRecordAndReachTheStoreAtTheClose)
{
    store(1, recordOf("Ann", 10));
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    m.tp.sound.clear();

    // Payout button 1 maps to machine pay 2, and speed button 3 to reel speed 8, shown as "4".
    m.click(o->Amtpayout[1]);
    EXPECT_EQ(m.program.player.machinePay, 2);
    m.click(o->setspeed[3]);
    EXPECT_EQ(m.program.player.reelSpeed, 8);
    EXPECT_EQ(o->speedlab->text(), QStringLiteral("Current Speed =   4"));

    // The captions swap: only the selected win-counter button carries one.
    m.click(o->wincounter[1]);
    EXPECT_EQ(m.program.player.winRoll, 1);
    EXPECT_EQ(o->wincounter[1]->caption(), QStringLiteral("Wincounter ON"));
    EXPECT_EQ(o->wincounter[2]->caption(), QString());
    m.click(o->wincounter[2]);
    EXPECT_EQ(m.program.player.winRoll, 0);
    EXPECT_EQ(o->wincounter[2]->caption(), QStringLiteral("Wincounter OFF"));
    EXPECT_EQ(o->wincounter[1]->caption(), QString());
    // Left on ON, so the close must store win roll 1.
    m.click(o->wincounter[1]);

    EXPECT_TRUE(m.tp.sound.requests.isEmpty()) << "no sound";
    // Still the opening's single save: options change only memory until the window closes.
    EXPECT_EQ(m.tp.settings.saves, 1) << "no save before the close";
    m.click(o->btnokplayer);
    EXPECT_EQ(m.stored(1, QStringLiteral("machinepay")), QStringLiteral("2"));
    EXPECT_EQ(m.stored(1, QStringLiteral("reelspeed")), QStringLiteral("8"));
    EXPECT_EQ(m.stored(1, QStringLiteral("winroll")), QStringLiteral("1"));

    // Opened again, the window shows the settings as stored.
    ASSERT_NE(open(), nullptr);
    // Each setting reappears selected from the stored record.
    EXPECT_TRUE(o->Amtpayout[1]->value());
    EXPECT_TRUE(o->setspeed[3]->value());
    EXPECT_TRUE(o->wincounter[1]->value());
    EXPECT_EQ(o->wincounter[1]->caption(), QStringLiteral("Wincounter ON"));
}

TEST_F(Options, SettingsChangedThenAnotherSlotSelectedAreLost)
{
    store(1, recordOf("Ann", 10));
    store(2, recordOf("Bob", 20));
    makeCurrent(1);
    ASSERT_NE(open(), nullptr);
    // Payout 1 is set in memory only; switching slots and back rereads slot 1 from the store,
    // where payout is still 3, shown on Amtpayout[0].
    m.click(o->Amtpayout[2]);
    m.click(o->machine[2]);
    m.click(o->machine[1]);
    EXPECT_EQ(m.program.player.machinePay, 3);
    EXPECT_TRUE(o->Amtpayout[0]->value());
}

// Two players share the machine: each spin is booked into the slot chosen
// last and plays with that slot's settings.
TEST_F(Options, TwoPlayersTakeTurnsAndKeepTheirOwnRecords)
{
    // Clears earlier pauses, scripts where the reels stop and presses play[1], so each spin's
    // pauses can be compared alone.
    const auto spin = [&](std::initializer_list<int> stops, std::optional<double> payoutDraw = {}) {
        m.tp.pacer.pauses.clear();
        m.scriptSpin(stops, payoutDraw);
        m.click(w().play[1]);
    };
    // Builds the pause list the reel animation plan gives for a speed from the machine's current
    // offsets, for comparison with the pauses actually taken.
    const auto pausesFor = [&](std::int16_t speed) {
        ReelAnimationInput in;
        in.reelOffset = w().state.reelOffset;
        in.reelSpeed = speed;
        in.scatterCell = w().state.scatterCell;
        in.scatterCount = w().state.scatterCount;
        QList<int> out;
        for (const AnimStep& s : reelAnimationPlan(in))
            if (s.kind == AnimStep::Kind::Pause)
                out.append(s.value);
        return out;
    };

    ASSERT_NE(open(), nullptr);
    // Ann names slot 1, then takes fast money and loses one spin of 20, leaving 5000 - 20 = 4980.
    enterName(QStringLiteral("Ann"));
    m.click(o->btnokplayer);
    m.click(w().btnfastmoney);
    spin(stops::kLosing);
    EXPECT_EQ(m.program.player.bankCredit, 4980);

    ASSERT_NE(open(), nullptr);
    // Bob's slot 2 starts empty, so the panel shows 0 before his own fast money.
    m.click(o->machine[2]);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("0"));
    enterName(QStringLiteral("Bob"));
    m.click(o->setspeed[3]);
    m.click(o->btnokplayer);
    m.click(w().btnfastmoney);
    // A line-one win with payout draw 0.0 pays 5, so Bob ends at 5000 - 20 + 5 = 4985.
    spin(stops::kLineOne, 0.0);
    EXPECT_EQ(m.tp.pacer.pauses, pausesFor(8)) << "Bob's reel speed";
    EXPECT_EQ(m.program.player.bankCredit, 4985);

    ASSERT_NE(open(), nullptr);
    // Switching back loads Ann's 4980 and her upper-cased name.
    m.click(o->machine[1]);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("4980"));
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Current Player       ANN"));
    o->close();
    // Ann's second losing spin takes her to 4960 with 2 games and 40 wagered, at her own speed 1.
    spin(stops::kLosing);
    EXPECT_EQ(m.tp.pacer.pauses, pausesFor(1)) << "Ann's reel speed";
    // The machine's close saves the current slot, so both records can be read back below.
    w().close();

    struct Want {
        int slot;
        const char* name;
        int bank, games, wagered, won, invested, speed;
    };
    for (const Want& s : {Want{1, "Ann", 4960, 2, 40, 0, 5000, 1}, Want{2, "Bob", 4985, 1, 20, 5, 5000, 8}}) {
        SCOPED_TRACE(s.name);
        const PlayerRecord got = readBack(s.slot);
        EXPECT_EQ(got.currentPlayer, QString::fromLatin1(s.name));
        EXPECT_EQ(got.bankCredit, s.bank);
        EXPECT_EQ(got.gamesPlayed, s.games);
        EXPECT_EQ(got.totalWagered, s.wagered);
        EXPECT_EQ(got.totalWon, s.won);
        EXPECT_EQ(got.amountInvested, s.invested);
        EXPECT_EQ(got.reelSpeed, s.speed);
    }
}

// "Options" does nothing while a spin runs (its rest would be booked into a
// slot chosen meanwhile) or while the gamble panel shows.
TEST_F(Options, RefusedDuringASpinAndWhileTheGambleShows)
{
    m.giveCredit(100);
    m.scriptSpin(stops::kLosing);
    int tries = 0;
    // Runs during the spin's event pumps; only the first call tries the menu, which must neither
    // open, click nor save.
    m.tp.pacer.onDoEvents = [&] {
        if (tries++ > 0)
            return;
        m.tp.sound.clear();
        open();
        EXPECT_EQ(w().optionsWindow(), nullptr);
        EXPECT_TRUE(m.tp.sound.requests.isEmpty()) << "no click";
        EXPECT_EQ(m.tp.settings.saves, 0);
    };
    m.click(w().play[1]);
    m.tp.pacer.onDoEvents = nullptr;
    EXPECT_GT(tries, 0);
    // The spin completed: one game and 100 - 20 = 80 credit.
    EXPECT_EQ(m.program.player.gamesPlayed, 1);
    EXPECT_EQ(m.program.player.bankCredit, 80);
    EXPECT_TRUE(w().available());

    // The gamble panel showing also blocks the menu, here called directly.
    w().pandouble->setVisible(true);
    m.tp.sound.clear();
    w().mnuplayer_Click();
    EXPECT_EQ(w().optionsWindow(), nullptr);
    EXPECT_TRUE(m.tp.sound.requests.isEmpty());
    w().pandouble->setVisible(false);

    // Between spins it opens.
    ASSERT_NE(open(), nullptr);
}

// The about box, opened before this window and closed while it is open,
// does not give the machine back: no play beside this window, whichever way
// the box closes.
TEST_F(Options, TheAboutBoxClosingLeavesTheMachineOutOfPlay)
{
    // Runs once with the about box's OK button and once with its close box.
    for (const bool okButton : {true, false}) {
        SCOPED_TRACE(okButton ? "OK" : "close box");
        m.giveCredit(5000);
        QMenuBar* bar = w().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w().mnuabout).center());
        ASSERT_NE(w().aboutBox(), nullptr);
        ASSERT_NE(open(), nullptr);
        if (okButton)
            m.click(w().aboutBox()->cmdOK);
        else
            w().aboutBox()->close();
        EXPECT_EQ(w().aboutBox(), nullptr);
        // With the about box gone the machine is still unavailable, because the options window is
        // open.
        EXPECT_FALSE(w().available());
        m.click(w().play[6]);
        m.click(w().btnfastmoney);
        EXPECT_EQ(m.program.player.bankCredit, 5000);
        // Neither the play nor fast money did anything: the credit stays and no random draw was
        // made.
        EXPECT_EQ(m.tp.random.draws(), 0) << "no spin";
        o->close();
        // Only closing the options window gives the machine back, ready for the next round.
        EXPECT_TRUE(w().available());
    }
}

// Choosing another slot and then this one again reads this one's record back
// from the store: what changed in memory since the last save (as play beside
// this window once could) reaches the store first, never to be undone.
TEST_F(Options, SlotsChosenInTurnNeverReadBackAnOlderRecord)
{
    store(2, recordOf("Bob", 777));
    // Slot 1 is current and is never stored beforehand; the credit goes to its record in memory.
    m.giveCredit(5000);
    ASSERT_NE(open(), nullptr);
    PlayerRecord& p = m.program.player;
    // Play beside the window, done here by hand: bank 3900 and wagered, won and games raised.
    p.bankCredit = 3900;
    p.totalWagered += 2000;
    p.totalWon += 900;
    p.gamesPlayed += 5;
    const PlayerRecord played = p;

    m.click(o->machine[2]);
    EXPECT_EQ(p.bankCredit, 777);
    // Returning to slot 1 restores the played record, not an older stored one, without any box.
    m.click(o->machine[1]);
    EXPECT_EQ(p, played);
    EXPECT_EQ(w().PANELBANK->text(), QStringLiteral("3900"));
    EXPECT_TRUE(m.tp.messages.shown.isEmpty());
    o->close();
    // The store holds the played record after the close.
    EXPECT_EQ(readBack(1), played);

    // Where that save fails, the slot stays, with the failure and the reason
    // why another player cannot be chosen.
    ASSERT_NE(open(), nullptr);
    p.bankCredit = 3800;
    const PlayerRecord later = p;
    // Now the save before switching fails, so the switch is refused.
    m.tp.settings.refuseSaves = true;
    m.click(o->machine[2]);
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("1"));
    EXPECT_EQ(p, later);
    // Two boxes: the failed save, then the refusal text.
    ASSERT_EQ(m.tp.messages.shown.size(), 2);
    EXPECT_EQ(m.tp.messages.shown[1].text, frmdakoptions::slotChangeRefusedText());
}

// Should anything give the machine back beside this window, a play there
// (a spin, a gamble, free spins) keeps this window from changing the slot
// or deleting its details until it is over.
enum class InPlay { Spin, Gamble, FreeSpins };

// Options fixture run once per kind of play.
class OptionsBesideAPlay : public Options, public ::testing::WithParamInterface<InPlay> {};

TEST_P(OptionsBesideAPlay, SlotAndDeleteWaitForItsEnd)
{
    store(2, recordOf("Bob", 777));
    m.giveCredit(1000);
    ASSERT_NE(open(), nullptr);
    // Gives the machine back by hand while the window stays open.
    w().setEnabled(true);
    // Answered Yes, so a delete that went ahead would show its question and zero the record.
    m.tp.messages.answer = Answer::Yes;

    int tries = 0;
    // Tries a slot change and a delete during the play; both must be ignored with no question, and
    // the play's win must stay booked.
    const auto tryBoth = [&] {
        ++tries;
        m.click(o->machine[2]);
        m.click(o->Btndeletedetails);
        EXPECT_EQ(m.program.currentSlot, QStringLiteral("1"));
        EXPECT_TRUE(o->machine[1]->value());
        EXPECT_FALSE(o->machine[2]->value());
        EXPECT_TRUE(m.tp.messages.shown.isEmpty()) << "no delete question";
        EXPECT_GT(m.program.player.totalWon, 0) << "the play's win is still booked";
    };
    switch (GetParam()) {
    case InPlay::Spin:
        m.scriptSpin(stops::kLineOne, 0.0);
        m.tp.pacer.onDoEvents = [&] {
            // Tries once, at the first pump after the spin has been counted as a game.
            if (tries == 0 && m.program.player.gamesPlayed == 1)
                tryBoth();
        };
        m.click(w().play[1]);
        m.tp.pacer.onDoEvents = nullptr;
        break;
    case InPlay::Gamble:
        m.scriptSpin(stops::kLineOne, 0.0);
        m.click(w().play[1]);
        // After the win, the double button opens the gamble panel.
        m.click(w().doublebutton);
        ASSERT_TRUE(w().pandouble->isVisible());
        tryBoth();
        break;
    case InPlay::FreeSpins:
        // This stop pattern puts the machine into free spin mode.
        m.scriptSpin(stops::kThreeSphinx, 0.0);
        m.click(w().play[1]);
        ASSERT_TRUE(w().state.freeSpinMode());
        tryBoth();
        break;
    }
    ASSERT_EQ(tries, 1);
    EXPECT_GT(m.program.player.totalWon, 0);
    // Slot 2's stored record was never touched.
    EXPECT_EQ(readBack(2).bankCredit, 777);
    // Once the spin is over the slots change again.
    if (GetParam() == InPlay::Spin) {
        m.click(o->machine[2]);
        EXPECT_EQ(m.program.currentSlot, QStringLiteral("2"));
        EXPECT_EQ(m.program.player.bankCredit, 777);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsBesideAPlay,
                         ::testing::Values(InPlay::Spin, InPlay::Gamble, InPlay::FreeSpins),
                         [](const auto& info) {
                             switch (info.param) {
                             case InPlay::Spin: return "Spin";
                             case InPlay::Gamble: return "Gamble";
                             case InPlay::FreeSpins: return "FreeSpins";
                             }
                             // Reached only for a value outside the enum; every listed value
                             // returns above.
                             return "";
                         });

// A slot selection lets events run once; the window may be closed in them.
// It stays alive until the selection's handler is done with it, and goes
// once no handler runs.
TEST_F(Options, AWindowClosedInItsOwnEventPumpOutlivesTheHandler)
{
    store(2, recordOf("Bob", 777));
    ASSERT_NE(open(), nullptr);
    bool closed = false;
    // Inside the slot selection's pump the OK button closes the window, then deferred deletes run
    // as a real pump would run them.
    m.tp.pacer.onDoEvents = [&] {
        if (closed)
            return;
        closed = true;
        m.click(o->btnokplayer);
        // What a real pump would also run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window must survive its own handler, which is still running.
        EXPECT_FALSE(o.isNull()) << "deleted under its own handler";
    };
    m.click(o->machine[2]);
    m.tp.pacer.onDoEvents = nullptr;
    ASSERT_TRUE(closed);
    // The selection still finished, switching to slot 2.
    EXPECT_EQ(m.program.currentSlot, QStringLiteral("2"));
    // Once no handler runs, the deferred delete removes the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(o.isNull()) << "not deleted once idle";
    EXPECT_EQ(w().optionsWindow(), nullptr);
}

// The opening selects the current slot in code, and that selection lets
// events run: when the program ends there, the opening stops with it and no
// later step of it runs against the closed windows.
TEST_F(Options, TheProgramsEndDuringTheOpeningStopsTheOpening)
{
    // During the opening's pump the test keeps the window's pointer and closes the machine.
    m.tp.pacer.onDoEvents = [&] {
        o = w().optionsWindow();
        w().close();
    };
    // As the menu runs it; the window is deleted once events run again.
    runHandler([&] { w().mnuplayer_Click(); });
    m.tp.pacer.onDoEvents = nullptr;
    EXPECT_TRUE(w().ended());
    // The window still exists, so its labels can be checked.
    ASSERT_FALSE(o.isNull());
    // Empty labels show no later step of the opening wrote to them after the end.
    for (VbLabel* l : o->statLabels())
        EXPECT_TRUE(l->text().isEmpty()) << "written after the end: " << l->text().toStdString();
    EXPECT_TRUE(o->lblcurrentplayer->text().isEmpty());
}

// The program's end takes the window with it without running its close.
TEST_F(Options, ClosingTheMachineTakesTheWindowWithoutItsHandlers)
{
    ASSERT_NE(open(), nullptr);
    // Counters reset so only the machine's close is counted.
    m.tp.settings.saves = 0;
    m.tp.sound.clear();
    w().close();
    EXPECT_TRUE(!o || !o->isVisible());
    // One save, the machine's own; the window's close would have added a save and a click.
    EXPECT_EQ(m.tp.settings.saves, 1) << "the machine's own save only";
    EXPECT_EQ(clicks(), 0);
}
