// Message boxes and window places on a real X server without a window
// manager: what the desktop reads from the windows' properties.
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "platform/desktopwindows.h"
#include "platform/messagebox.h"

#ifdef DAK_HAVE_XRANDR
#include <QtGui/qguiapplication_platform.h>
// Last: X11 defines macros that Qt's headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// A text property of a window as the desktop reads it; nothing when unset.
std::optional<std::string> textProperty(QWidget& window, const char* name)
{
    Display* dpy = display();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, static_cast<Window>(window.winId()), XInternAtom(dpy, name, False), 0,
                           1024, False, AnyPropertyType, &type, &format, &items, &after, &data)
            != Success
        || type == 0) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(data), items);
    XFree(data);
    return text;
}

struct BoxSeen {
    std::optional<std::string> netName, name;
    bool ownedByOwner = false;
};

// Shows a real box owned by owner and reads it while it waits for its answer.
BoxSeen showBox(QWidget& owner, const QString& title)
{
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.netName = textProperty(*box, "_NET_WM_NAME");
        seen.name = textProperty(*box, "WM_NAME");
        seen.ownedByOwner = box->windowHandle()
                            && box->windowHandle()->transientParent() == owner.windowHandle();
        box->done(QMessageBox::Ok);
    });
    QtMessageBoxes().show(&owner, QStringLiteral("Nothing Entered"), title,
                          MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok,
                          MessageBoxes::Answer::Ok);
    return seen;
}

// The window that has the keyboard, as the server sees it.
Window inputFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    return focus;
}

// Another program on the same display, with a window of its own that can
// take the keyboard. It also sees each time a window of ours gets the
// keyboard, which the focus read afterwards does not tell once the toolkit
// has moved it on.
class OtherProgram {
public:
    OtherProgram() : dpy_(XOpenDisplay(DisplayString(display())))
    {
        if (!dpy_)
            return;
        window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 50, 50, 0, 0, 0);
        XMapWindow(dpy_, window_);
        XSync(dpy_, False);
    }
    ~OtherProgram()
    {
        if (dpy_)
            XCloseDisplay(dpy_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool connected() const { return dpy_ != nullptr; }
    Window window() const { return window_; }

    void takeKeyboard()
    {
        XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);
        XSync(dpy_, False);
    }

    void watch(QWidget& ours)
    {
        watched_ = static_cast<Window>(ours.winId());
        XSelectInput(dpy_, watched_, FocusChangeMask);
        XSync(dpy_, False);
    }

    // Whether the watched window had the keyboard since watch(), by every
    // request the program has sent so far: a round trip on its connection
    // sees them done before this one's.
    bool watchedGotKeyboard()
    {
        inputFocus();
        XSync(dpy_, False);
        bool got = false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
            // With the focus on the root, the window under the pointer hears
            // of it too; that is not the keyboard being given to it.
            if (e.type == FocusIn && e.xfocus.window == watched_
                && (e.xfocus.detail == NotifyAncestor || e.xfocus.detail == NotifyInferior
                    || e.xfocus.detail == NotifyNonlinear))
                got = true;
        }
        return got;
    }

private:
    Display* dpy_;
    Window window_ = 0;
    Window watched_ = 0;
};

} // namespace

// Nothing here passes the focus on when a box goes, as a window manager
// would: the box itself hands it to its owner, whichever way it closes.
TEST(DesktopWindowsOnX11, AClosingBoxHandsTheKeyboardToItsOwner)
{
    struct Case {
        const char* name;
        bool ownerHidden;
        std::function<void(QMessageBox&)> close;
    };
    const Case cases[] = {
        {"its button, by the keyboard", false,
         [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"closed by the program", false, [](QMessageBox& box) { box.close(); }},
        {"owner hidden meanwhile", true, [](QMessageBox& box) { box.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        bool boxHadFocus = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            box->activateWindow();
            boxHadFocus = QTest::qWaitForWindowActive(box);
            if (c.ownerHidden)
                owner.hide();
            c.close(*box);
        });
        QtMessageBoxes().show(&owner, QStringLiteral("Nothing Entered"), QString(),
                              MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok,
                              MessageBoxes::Answer::Ok);
        ASSERT_TRUE(boxHadFocus);
        const bool ownerFocused = inputFocus() == static_cast<Window>(owner.winId());
        EXPECT_EQ(ownerFocused, !c.ownerHidden);
        EXPECT_EQ(owner.isVisible(), !c.ownerHidden);
    }
}

// The hand-off gives only a keyboard the box has, to an owner free to take
// it: not past another modal window, nor back from a program the box lost
// it to. On a bare server the toolkit itself may then move the focus on, to
// a modal window it belongs to, so what counts is whether the owner ever
// got it.
TEST(DesktopWindowsOnX11, AClosingBoxHandsOnOnlyAKeyboardItIsFreeToGive)
{
    struct Case {
        const char* name;
        Qt::WindowModality besideModality; // of a dialog shown beside the owner
        bool boxLosesKeyboard;
        bool ownerGetsKeyboard;
    };
    // The first shows that the watch sees a hand-off.
    const Case cases[] = {
        {"nothing in the way", Qt::NonModal, false, true},
        {"another modal window keeps the owner from input", Qt::ApplicationModal, false, false},
        {"another window's modal window still shown", Qt::WindowModal, false, false},
        {"the box lost the keyboard to another program", Qt::NonModal, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OtherProgram other;
        ASSERT_TRUE(other.connected());
        QWidget owner;
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QWidget aside;
        QDialog beside(&aside);
        if (c.besideModality != Qt::NonModal) {
            aside.show();
            beside.setWindowModality(c.besideModality);
            beside.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&beside));
        }
        bool boxHadFocus = false;
        bool boxLostFocus = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            box->activateWindow();
            boxHadFocus = QTest::qWaitForWindowActive(box);
            if (c.boxLosesKeyboard) {
                other.takeKeyboard();
                boxLostFocus = QTest::qWaitFor([&] { return !box->isActiveWindow(); }, 5000);
            }
            other.watch(owner);
            box->close();
        });
        QtMessageBoxes().show(&owner, QStringLiteral("Nothing Entered"), QString(),
                              MessageBoxes::Icon::Information, MessageBoxes::Buttons::Ok,
                              MessageBoxes::Answer::Ok);
        ASSERT_TRUE(boxHadFocus);
        ASSERT_EQ(boxLostFocus, c.boxLosesKeyboard);
        EXPECT_EQ(other.watchedGotKeyboard(), c.ownerGetsKeyboard);
        if (c.boxLosesKeyboard) {
            EXPECT_EQ(inputFocus(), other.window());
        }
    }
}

// The toolkit would name a box with an empty title after the application.
TEST(DesktopWindowsOnX11, MessageBoxTitleIsShownAsGiven)
{
    QWidget owner;
    owner.show();
    for (const QString& title : {QString(), QStringLiteral("Rozoz_Dak")}) {
        SCOPED_TRACE(title.toStdString());
        const BoxSeen seen = showBox(owner, title);
        EXPECT_EQ(seen.netName, title.toStdString());
        EXPECT_EQ(seen.name, title.toStdString());
        EXPECT_TRUE(seen.ownedByOwner);
    }
}

// Without a window manager a window is its own frame: placed before or after
// it shows, it lies where it was put.
TEST(DesktopWindowsOnX11, WithoutAFrameTheWindowGoesWhereItIsPut)
{
    QWidget window;
    window.resize(200, 100);
    placeFrame(window, QPoint(30, 40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    placeFrame(window, QPoint(0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == QPoint(0, 0); }, 5000))
        << window.pos().x() << "," << window.pos().y();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(0, 0));
}
#endif
