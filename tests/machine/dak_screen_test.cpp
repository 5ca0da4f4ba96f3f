/*
 * Checks the reel window's layout and look, both as built and after start-up. Each test gets a
 * fresh MachineFixture through Screen. DesignTimeStates inspects the window before m.start();
 * every other test calls m.start() first. The checks cover visibility, enabled state, captions,
 * timers, the menu bar and pixel geometry, and compare grabbed renderings pixel by pixel against
 * the pictures from MachineFixture::pictures(), so drawing, placement and scaling are all pinned
 * down.
 */
#include <QMenuBar>
#include <gtest/gtest.h>

#include "machine/reelwindow.h"
#include "support/machinefixture.h"

namespace {

// Plain fixture that never starts the machine on its own, so DesignTimeStates sees the window
// exactly as constructed; the other tests start it explicitly.
struct Screen : ::testing::Test {
    MachineFixture m;
    dak& w() { return *m.w; }
};

} // namespace

// The window as built, before the load handler: what the handlers rely on.
TEST_F(Screen, DesignTimeStates)
{
    dak& d = w();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("rozoz_dak"));
    EXPECT_TRUE(d.keyPreview);
    // isVisibleTo(d.client) is used rather than isVisible because the window is not shown yet; it
    // asks whether the panel would show once the client area does.
    for (QWidget* hidden : {static_cast<QWidget*>(d.pandouble), static_cast<QWidget*>(d.pannomoney),
                            static_cast<QWidget*>(d.takewin)})
        EXPECT_FALSE(hidden->isVisibleTo(d.client)) << hidden->metaObject()->className();
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(d.flasher[cell]->isVisibleTo(d.client)) << cell;
    // Lineflash entries are reached with a dot, not an arrow, so each is held by value in the
    // array rather than as a widget pointer.
    for (int k = 1; k <= kLineSegments; ++k)
        EXPECT_FALSE(d.Lineflash[k].isVisible()) << k;
    EXPECT_FALSE(d.doublebutton->isEnabled());
    EXPECT_TRUE(d.doublebutton->isVisibleTo(d.client));
    EXPECT_FALSE(d.takewin->isEnabled());

    // Every control the handlers touch must start both visible and enabled; any failure is
    // reported by its class name.
    std::vector<QWidget*> live = {d.COINSIN, d.btnfastmoney, d.PANELBANK, d.LABWIN, d.LABLAST,
                                  d.Lblcredit, d.lblwin, d.lbllast, d.spinsleft};
    for (int i = 1; i <= kBetButtons; ++i)
        live.push_back(d.play[i]);
    for (int i = 1; i <= kLineButtons; ++i)
        live.push_back(d.payline[i]);
    for (int r = 1; r <= kReels; ++r)
        live.push_back(d.Picture[r]);
    for (int k = 1; k <= kLines; ++k)
        live.push_back(d.l[k]);
    for (QWidget* c : live) {
        EXPECT_TRUE(c->isVisibleTo(d.client)) << c->metaObject()->className();
        EXPECT_TRUE(c->isEnabled()) << c->metaObject()->className();
    }

    struct T {
        QTimer* timer;
        int interval;
    };
    // All five timers must be stopped before start-up and carry their built-in intervals. The
    // interval is streamed into the failure message to tell which timer failed.
    for (const T& t : {T{d.Timer1, 150}, T{d.Timer2, 100}, T{d.Timer4, 100},
                       T{d.Timerwincounter, 1}, T{d.Timerrespin, 2000}}) {
        EXPECT_FALSE(t.timer->isActive()) << t.interval;
        EXPECT_EQ(t.timer->interval(), t.interval);
    }

    // Four commands straight on the bar, in this order.
    const QList<QAction*> bar = d.menuBar()->actions();
    // ASSERT rather than EXPECT, because the loop below indexes bar[0..3] and would run past the
    // end of a shorter list.
    ASSERT_EQ(bar.size(), 4);
    const QStringList texts = {QStringLiteral("&about"), QStringLiteral("&Paytable"),
                               QStringLiteral("Options"), QStringLiteral("&exit")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bar[i]->text(), texts[i]);
        // A null menu() means each entry is a command placed straight on the bar, not a drop-down.
        EXPECT_EQ(bar[i]->menu(), nullptr);
    }
    EXPECT_EQ(bar, (QList<QAction*>{d.mnuabout, d.mnuptble, d.mnuplayer, d.mnuexit}));

    EXPECT_EQ(d.pannomoney->caption(), QStringLiteral("Not enough credit !"));
    // Reel 1 differs from the other reels in both back colour and starting strip top: 0 instead of
    // -45.
    EXPECT_EQ(d.Picture[1]->backColor(), QColor(255, 128, 0));
    for (int r = 2; r <= kReels; ++r)
        EXPECT_EQ(d.Picture[r]->backColor(), QColor(255, 0, 0)) << r;
    EXPECT_EQ(d.Picture[1]->stripTop(), 0);
    for (int r = 2; r <= kReels; ++r)
        EXPECT_EQ(d.Picture[r]->stripTop(), -45) << r;
}

TEST_F(Screen, StartUpShowsEveryBadgeColouredAndNothingOfAWin)
{
    m.start();
    dak& d = w();
    for (int k = 1; k <= kLines; ++k) {
        EXPECT_TRUE(d.l[k]->isVisible()) << k;
        EXPECT_EQ(d.l[k]->pixmap().toImage(), d.linepics.picture(k).toImage()) << k;
    }
    EXPECT_EQ(d.LABWIN->text(), QStringLiteral(" "));
    EXPECT_EQ(d.LABLAST->text(), QStringLiteral(" "));
    EXPECT_TRUE(d.lblwin->text().isEmpty());
    EXPECT_TRUE(d.lbllast->text().isEmpty());
    EXPECT_TRUE(d.spinsleft->text().isEmpty());
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(d.flasher[cell]->isVisible()) << cell;
    for (int k = 1; k <= kLineSegments; ++k)
        EXPECT_FALSE(d.Lineflash[k].isVisible());
    EXPECT_FALSE(d.pandouble->isVisible());
    EXPECT_FALSE(d.takewin->isVisible());
    EXPECT_FALSE(d.pannomoney->isVisible());
}

TEST_F(Screen, FixedDialogFrameAroundTheClientArea)
{
    m.start();
    dak& d = w();
    EXPECT_EQ(d.client->size(), QSize(643, 450));
    // Equal minimum and maximum sizes leave the frame unresizable, which matches the missing
    // minimize and maximize hints.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowCloseButtonHint);
}

// A handful of controls at their places: twips / 15, each edge rounded.
TEST_F(Screen, ControlsStandAtTheirPlaces)
{
    m.start();
    dak& d = w();
    struct Place {
        const char* name;
        QWidget* control;
        QRect rect;
    };
    // Each edge is rounded on its own and the size is taken from the rounded edges. For LABLAST:
    // left 5200/15=346.7→347, top 200/15=13.3→13, bottom (200+350)/15=36.7→37, so the height is
    // 37−13=24 rather than 350/15 rounded to 23.
    const Place places[] = {
        {"LABLAST", d.LABLAST, {347, 13, 72, 24}},          // 5200, 200, 1080 x 350
        {"Lblcredit", d.Lblcredit, {136, 0, 73, 17}},       // 2040, 0, 1095 x 255
        {"Picture1", d.Picture[1], {53, 53, 100, 300}},     // 800, 790, 1500 x 4500
        {"Picture3", d.Picture[3], {273, 53, 100, 300}},    // 4090, 790
        {"Picture5", d.Picture[5], {493, 53, 100, 300}},    // 7390, 790
        {"flasher(4)", d.flasher[4], {0, 200, 100, 100}},   // reel 2, bottom row
        {"flasher(12)", d.flasher[12], {0, 0, 100, 100}},   // reel 4, top row
        {"l(4)", d.l[4], {8, 48, 30, 30}},                  // 120, 720
        {"l(19)", d.l[19], {607, 327, 30, 30}},             // 9100, 4900
        {"payline(2)", d.payline[2], {97, 366, 87, 40}},    // 1450, 5490, 1310 x 600
        {"COINSIN", d.COINSIN, {449, 366, 90, 40}},         // 6735, 5490, 1350 x 600
        {"play(5)", d.play[5], {361, 406, 87, 40}},         // 5415, 6090, 1310 x 600
        {"doublebutton", d.doublebutton, {540, 366, 93, 80}},  // 8100, 5490, 1400 x 1200
        {"takewin", d.takewin, {456, 384, 180, 40}},        // 6840, 5760, 2700 x 600
        {"btnfastmoney", d.btnfastmoney, {448, 20, 129, 21}},  // 6720, 300, 1935 x 315
        {"pannomoney", d.pannomoney, {152, 176, 329, 41}},  // 2280, 2640, 4935 x 615
        {"pandouble", d.pandouble, {200, 0, 257, 357}},     // 3000, 0, 3855 x 5355
    };
    for (const Place& p : places)
        EXPECT_EQ(p.control->geometry(), p.rect) << p.name;
    // Auto-sized meters keep their left and top.
    EXPECT_EQ(d.PANELBANK->pos(), QPoint(53, 13));
    EXPECT_EQ(d.LABWIN->pos(), QPoint(233, 13));
    EXPECT_EQ(d.spinsleft->pos(), QPoint(254, 380));
}

// Each picture button's face is made at the button's size and shown as it
// is: nothing scales it, and nothing but the button's edge is drawn over it,
// whether the button has the focus or not.
TEST_F(Screen, PictureButtonsShowTheirFacesUnscaled)
{
    m.start();
    dak& d = w();
    d.takewin->setVisible(true);
    std::vector<SSCommand*> buttons{d.COINSIN, d.doublebutton, d.takewin, d.btnfastmoney};
    for (int i = 1; i <= kLineButtons; ++i)
        buttons.push_back(d.payline[i]);
    for (int i = 1; i <= kBetButtons; ++i)
        buttons.push_back(d.play[i]);
    for (SSCommand* b : buttons) {
        // The trace label packs the button's position, e.g. COINSIN at (449,366) gives 449366, to
        // identify which button failed.
        SCOPED_TRACE(b->geometry().x() * 1000 + b->geometry().y());
        // The face must already match the button's size, so any difference found below cannot come
        // from scaling.
        ASSERT_EQ(b->picture().deviceIndependentSize().toSize(), b->size());
        // Enabling and focusing each button shows that neither state draws anything over the face
        // inside the edge.
        b->setEnabled(true);
        b->setFocus();
        const QImage face = b->picture().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), face.size());
        int wrong = 0;
        // The outermost one-pixel ring is skipped because the button's edge is drawn there.
        for (int y = 1; y < shown.height() - 1; ++y)
            for (int x = 1; x < shown.width() - 1; ++x)
                wrong += shown.pixel(x, y) != face.pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Screen, LongCaptionsGrowAutoSizedMetersToTheRightOnly)
{
    m.start();
    dak& d = w();
    // Growing must only push the right edge out; the width must hold at least the text's advance
    // so nothing is clipped.
    for (VbLabel* meter : {d.PANELBANK, d.LABWIN}) {
        const QRect before = meter->geometry();
        meter->setCaption(QStringLiteral("123456789"));
        EXPECT_EQ(meter->pos(), before.topLeft());
        EXPECT_GT(meter->width(), before.width());
        EXPECT_GE(meter->width(), meter->fontMetrics().horizontalAdvance(meter->text()));
    }
    // LABLAST is not auto-sized: a long caption leaves its rect unchanged and stays centred.
    d.LABLAST->setCaption(QStringLiteral("123456789"));
    EXPECT_EQ(d.LABLAST->geometry(), QRect(347, 13, 72, 24));
    EXPECT_TRUE(d.LABLAST->alignment() & Qt::AlignHCenter);
}

TEST_F(Screen, BackgroundIsDrawnUnscaledFromTheCorner)
{
    m.start();
    const QImage background = MachineFixture::pictures().background().toImage();
    // The background is larger than the 643×450 client area, so drawing it from the corner without
    // scaling makes client pixel (x,y) equal background pixel (x,y).
    ASSERT_EQ(background.size(), QSize(645, 476));
    const QImage shown = w().client->grab().toImage();
    // Points no control covers.
    for (QPoint p : {QPoint(1, 300), QPoint(642, 449), QPoint(240, 8), QPoint(640, 200)})
        EXPECT_EQ(shown.pixelColor(p), background.pixelColor(p)) << p.x() << "," << p.y();
}

// A reel window shows the rows of its strip picture that lie in view at the
// strip's Top, and its back colour where the strip does not reach.
TEST_F(Screen, ReelWindowsShowTheirStripPictureAtTheStripsTop)
{
    m.start();
    // Height of each strip picture in pixel rows; rows past 2898 do not exist, so the back colour
    // is expected there.
    const int stripRows = 2899;
    for (int reel : {1, 2, 5}) {
        ReelWindow* window = w().Picture[reel];
        const QImage strip =
            MachineFixture::pictures().strip(reel).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(strip.height(), stripRows);
        // Each top is a multiple of 15. It covers positive offsets (600 leaves 40 blank rows above
        // the strip), offsets running off the end (-40500 starts at row 2700, so rows 2899..2999
        // are blank) and ordinary positions in between.
        for (int top : {0, -45, -1500, -31800, -33000, -7500 + 540, 600, -40500}) {
            window->moveStrip(top);
            const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(shown.size(), QSize(100, 300));
            // The top is in twips, so dividing by 15 gives the strip row shown at the window's
            // first line; for example -1500 gives row 100.
            const int firstRow = -top / 15;
            int wrong = 0;
            for (int y = 0; y < shown.height(); ++y) {
                const int row = firstRow + y;
                // Only every third column is sampled to keep the comparison cheap while still
                // covering the whole width.
                for (int x = 0; x < shown.width(); x += 3) {
                    // Rows inside the strip must match the strip picture at the same column; rows
                    // above or below it must show the window's back colour.
                    const QRgb want = row >= 0 && row < stripRows ? strip.pixel(x, row)
                                                                 : window->backColor().rgb();
                    wrong += shown.pixel(x, y) != want;
                }
            }
            EXPECT_EQ(wrong, 0) << "reel " << reel << " at " << top;
        }
    }
}
