/*
 * Tests the pay table side window: how it opens from the menu, how it draws, how it closes, and
 * how its CenterForm places a window. Each test opens the table through the SideWindows fixture
 * with openPayTable and then reads it through pays(). While the table is open, the main window
 * must be unavailable and ignore clicks and menus. Closing by the button or by the close box must
 * give the main window back and unload the table, checked over two open-close rounds.
 */
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>

#include "art/pictures.h"
#include "platform/controls.h"
#include "sidewin/sidewindows.h"

namespace {

struct PayTable : SideWindows {
    // Throws rather than dereferencing a null pointer, so a table that failed to open ends the
    // test with a readable message.
    dakpays& pays()
    {
        dakpays* p = w().payTable();
        if (!p)
            throw std::runtime_error("the pay table is not open");
        return *p;
    }
};

enum class CloseBy { Button, CloseBox };

class PayTableClose : public PayTable, public ::testing::WithParamInterface<CloseBy> {};

} // namespace

TEST_F(PayTable, MenuOpensItAtTheTopLeftWithTheMainWindowUnavailable)
{
    // The money panel is made visible first, so the last check proves that opening the table hides
    // it rather than finding it already hidden.
    w().pannomoney->setVisible(true);
    openPayTable();
    ASSERT_NE(w().payTable(), nullptr);
    dakpays& p = pays();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("PAYTABLE"));
    EXPECT_EQ(p.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(p.size(), QSize(449, 340));  // 6735 x 5100 twips
    EXPECT_FALSE(p.windowIcon().isNull());
    // Owned by the machine as a dialog, so the desktop keeps it in front.
    EXPECT_EQ(p.windowType(), Qt::Dialog);
    ASSERT_NE(p.windowHandle(), nullptr);
    EXPECT_EQ(p.windowHandle()->transientParent(), w().windowHandle());
    // A sizable window with minimise and maximise buttons.
    EXPECT_NE(p.minimumSize(), p.maximumSize());
    EXPECT_TRUE(p.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(p.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(p.btnunloadpays->caption(), QStringLiteral("Close Paytable"));
    EXPECT_EQ(p.btnunloadpays->geometry(), QRect(344, 12, 97, 25));  // 5160, 180, 1455 x 375
    EXPECT_TRUE(p.btnunloadpays->font().bold());

    EXPECT_FALSE(w().available());
    // Opening plays exactly one clip, and no other sound is requested.
    EXPECT_EQ(m.clipsPlayed(), QList<int>{119});
    EXPECT_FALSE(w().pannomoney->isVisibleTo(w().client));
}

TEST_F(PayTable, MainWindowTakesNoInputWhileItIsOpen)
{
    m.giveCredit(500);
    openPayTable();
    // The clip played on opening is cleared, so any clip left afterwards would have come from the
    // click or the menu choice.
    m.tp.sound.clear();
    m.click(w().play[1]);
    menu(w().mnuabout);
    // No random draw, an unchanged credit of 500 and no about box together show that neither the
    // play click nor the menu reached the main window.
    EXPECT_EQ(m.tp.random.draws(), 0);
    EXPECT_EQ(m.program.player.bankCredit, 500);
    EXPECT_EQ(w().aboutBox(), nullptr);
    EXPECT_TRUE(m.clipsPlayed().isEmpty());
}

// The picture keeps its natural size and place in a larger window, the
// window's colour shows beyond it, and the button keeps its place.
TEST_F(PayTable, PictureAtItsNaturalSizeWithTheWindowColourBeyond)
{
    openPayTable();
    dakpays& p = pays();
    // The window is made larger than the picture so that pixels beyond its 450 x 340 area exist to
    // be checked.
    p.resize(600, 450);
    const QImage shot = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture =
        MachineFixture::pictures().paySchedule().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(450, 340));
    const QRect button = p.btnunloadpays->geometry();
    EXPECT_EQ(button, QRect(344, 12, 97, 25));
    // The colour expected beyond the picture is the Base role of the application palette.
    const QRgb window = QApplication::palette().color(QPalette::Base).rgb();
    int pictureMismatches = 0, beyondMismatches = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // The button is drawn over the picture, so its pixels belong to neither region and are
            // skipped.
            if (button.contains(x, y))
                continue;
            const QRgb got = shot.pixel(x, y);
            // Inside the picture's natural size each pixel must equal the picture's pixel at the
            // same point, which shows it is neither scaled nor moved.
            if (x < 450 && y < 340)
                pictureMismatches += got != picture.pixel(x, y);
            else
                beyondMismatches += got != window;
        }
    }
    EXPECT_EQ(pictureMismatches, 0);
    EXPECT_EQ(beyondMismatches, 0);
}

TEST_P(PayTableClose, ClosesAndGivesTheMainWindowBack)
{
    // A second round shows that the table opens again after the first one was unloaded.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        openPayTable();
        // A QPointer turns null once the widget is destroyed, which lets the test tell an unloaded
        // window from one that is only hidden.
        QPointer<dakpays> p = w().payTable();
        ASSERT_TRUE(p);
        m.tp.sound.clear();
        if (GetParam() == CloseBy::Button)
            m.click(p->btnunloadpays);
        else
            p->close();
        // Right after closing, the widget still exists but is hidden and no longer known to the
        // main window.
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(w().payTable(), nullptr);
        EXPECT_TRUE(w().available());
        EXPECT_TRUE(m.tp.sound.requests.isEmpty()) << "closing is silent";
        // Deletion is only checked after flushDeletes, so the window may stay alive until then.
        flushDeletes();
        EXPECT_FALSE(p) << "unloaded";
    }
    // The main window takes input again.
    m.giveCredit(100);
    // With a scripted losing spin, credit falling from 100 to 80 shows that the click on play[1]
    // was taken as a bet.
    m.scriptSpin(stops::kLosing);
    m.click(w().play[1]);
    EXPECT_EQ(m.program.player.bankCredit, 80);
}

INSTANTIATE_TEST_SUITE_P(PayTable, PayTableClose, ::testing::Values(CloseBy::Button, CloseBy::CloseBox),
                         [](const auto& info) {
                             return info.param == CloseBy::Button ? "CloseButton" : "CloseBox";
                         });

// It places a window at the top-left corner only in the window's normal state.
TEST_F(PayTable, CenterFormMovesOnlyANormalWindow)
{
    openPayTable();
    struct Case {
        Qt::WindowStates state;
        QPoint after;
    };
    // Only the normal state moves the window to 0,0; the minimised and maximised windows stay at
    // the 50,60 they were moved to.
    for (const Case c : {Case{Qt::WindowNoState, {0, 0}}, Case{Qt::WindowMinimized, {50, 60}},
                         Case{Qt::WindowMaximized, {50, 60}}}) {
        // A new widget for each case keeps one case's state from carrying into the next.
        QWidget frm;
        frm.move(50, 60);
        frm.setWindowState(c.state);
        pays().CenterForm(frm);
        EXPECT_EQ(frm.pos(), c.after) << c.state;
    }
}
