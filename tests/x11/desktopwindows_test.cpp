// Message boxes and window places on a real X server without a window
// manager: what the desktop reads from the windows' properties.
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
