// The display mode on a private X server that offers 1024 x 768 (its start
// mode), 800 x 600 and 640 x 480. The same program runs on the xcb platform
// (OnX11 tests) and on the offscreen platform (Offscreen tests); the screen
// is read back through a connection of the test's own.
#include <QApplication>
#include <QFile>
#include <QSize>
#include <gtest/gtest.h>
#include <memory>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/desktopdisplay.h"
#include "platform/fonts.h"
#include "support/fakes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

const QSize kStart(1024, 768);

// What the X server shows now: the root window's size and the size of the
// mode its CRTC scans out.
struct Shown {
    QSize screen, mode;
};

Shown shown()
{
    Shown s;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return s;
    const Window root = DefaultRootWindow(dpy);
    Window ignored = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (XGetGeometry(dpy, root, &ignored, &x, &y, &w, &h, &border, &depth))
        s.screen = QSize(static_cast<int>(w), static_cast<int>(h));
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, root)) {
        if (res->ncrtc > 0) {
            if (XRRCrtcInfo* ci = XRRGetCrtcInfo(dpy, res, res->crtcs[0])) {
                s.mode = QSize(static_cast<int>(ci->width), static_cast<int>(ci->height));
                XRRFreeCrtcInfo(ci);
            }
        }
        XRRFreeScreenResources(res);
    }
    XCloseDisplay(dpy);
    return s;
}

void expectShown(QSize size, const char* step)
{
    const Shown s = shown();
    EXPECT_EQ(s.screen, size) << step << ": the screen";
    EXPECT_EQ(s.mode, size) << step << ": the mode";
}

struct OnX11 : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_EQ(shown().screen, kStart) << "the server does not start in its start mode";
        display = std::make_unique<DesktopDisplaySettings>();
        ASSERT_TRUE(display->canSwitch());
    }
    void TearDown() override
    {
        // The next test starts from the start mode whatever this one did.
        if (display)
            display->restoreRes(0, 0);
    }
    std::unique_ptr<DesktopDisplaySettings> display;
};

} // namespace

// Each offered size, and back to the start mode.
TEST_F(OnX11, SwitchesToEachOfferedSizeAndBack)
{
    for (const QSize size : {QSize(800, 600), QSize(640, 480)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        display->changeRes(size.width(), size.height());
        expectShown(size, "switched");
        display->restoreRes(0, 0);
        expectShown(kStart, "restored");
    }
}

// 640 x 480, then 800 x 600, then the exit: the start mode comes back, not
// the first size chosen; the exit's second restore changes nothing more.
TEST_F(OnX11, ExitAfterTwoSwitchesRestoresTheStartMode)
{
    display->changeRes(640, 480);
    expectShown({640, 480}, "first switch");
    display->changeRes(800, 600);
    expectShown({800, 600}, "second switch");
    display->changeRes(800, 600);
    expectShown({800, 600}, "the same size again");
    display->restoreRes(0, 0);
    expectShown(kStart, "first restore");
    display->restoreRes(0, 0);
    expectShown(kStart, "second restore");
}

// A size the output does not offer changes nothing, from the start mode and
// from a switched one.
TEST_F(OnX11, SizeNotOfferedChangesNothing)
{
    const QSize notOffered[] = {{1000, 700}, {800, 480}, {1280, 1024}, {600, 800}, {0, 0}, {-640, 480}};
    for (const QSize size : notOffered) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        display->changeRes(size.width(), size.height());
        expectShown(kStart, "from the start mode");
        display->changeRes(640, 480);
        display->changeRes(size.width(), size.height());
        expectShown({640, 480}, "from a switched mode");
        display->restoreRes(0, 0);
    }
}

// A restore with a size switches to it; a value left at 0 comes from the
// start mode, so 1024 x 0 is the start size again.
TEST_F(OnX11, RestoreWithASizeSwitchesToIt)
{
    display->restoreRes(800, 600);
    expectShown({800, 600}, "restore to 800 x 600");
    display->restoreRes(1024, 0);
    expectShown(kStart, "restore to 1024 x (stored)");
    display->restoreRes(640, 0);
    expectShown(kStart, "640 x (stored) is not offered");
}

// The display is only given back by whoever switched it: a restore from a
// program that never switched leaves the desktop's own choice alone.
TEST_F(OnX11, RestoreWithoutASwitchLeavesTheDisplayAlone)
{
    display->restoreRes(0, 0);
    expectShown(kStart, "nothing switched");
    DesktopDisplaySettings other;
    other.changeRes(800, 600);
    display->restoreRes(0, 0);
    expectShown({800, 600}, "switched by another");
    other.restoreRes(0, 0);
    expectShown(kStart, "given back by the other");
}

// The machine's exit paths give the display back.
TEST_F(OnX11, ClosingTheMachineRestoresTheStartMode)
{
    for (const bool exitCommand : {false, true}) {
        SCOPED_TRACE(exitCommand ? "exit command" : "close box");
        TestPlatform tp;
        Platform platform{tp.settings, tp.sound, tp.random, tp.pacer, tp.messages,
                          tp.screen,   *display, tp.shell};
        Program program;
        const Pictures pictures(1.0);
        dak w(program, platform, pictures);
        w.quitApplication = [] {};
        w.Form_Load();
        display->changeRes(640, 480);
        expectShown({640, 480}, "switched");
        if (exitCommand)
            w.mnuexit_Click();
        else
            w.close();
        EXPECT_TRUE(w.ended());
        expectShown(kStart, "after the exit");
    }
}

TEST(Offscreen, NothingIsSwitched)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    ASSERT_EQ(shown().screen, kStart) << "the X server is not there to watch";
    DesktopDisplaySettings display;
    EXPECT_FALSE(display.canSwitch());
    display.changeRes(640, 480);
    expectShown(kStart, "switch");
    display.restoreRes(0, 0);
    display.restoreRes(800, 600);
    expectShown(kStart, "restore");
}

int main(int argc, char** argv)
{
    // The fixture's server names itself in a file.
    QFile name(qEnvironmentVariable("DAK_TEST_DISPLAY_FILE"));
    if (name.open(QIODevice::ReadOnly))
        qputenv("DISPLAY", name.readLine().trimmed());
    QApplication app(argc, argv);
    installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
