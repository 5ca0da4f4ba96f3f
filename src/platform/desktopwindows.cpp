#include "platform/desktopwindows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#ifdef DAK_HAVE_XRANDR
#include <QtGui/qguiapplication_platform.h>
// Last: X11 defines macros (None, Bool, Status) that Qt's headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Where the program last put a window's frame.
const char* const kFramePlace = "dakFramePlace";

// Sends a hidden window's frame place at the last moment before it maps,
// once its size is final: the toolkit's own geometry work at showing would
// otherwise send a client-area place over it.
class PlaceAtShow final : public QObject {
    Q_OBJECT
public:
    explicit PlaceAtShow(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }
    static PlaceAtShow* of(QWidget& window)
    {
        return window.findChild<PlaceAtShow*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QPoint topLeft;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &window_ && e->type() == QEvent::Show) {
            if (QWindow* handle = window_.windowHandle()) {
                handle->resize(window_.size());
                handle->setFramePosition(topLeft);
            }
            // Gone at once, so a later placing starts afresh.
            window_.removeEventFilter(this);
            setParent(nullptr);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

// Holds a window's outer height: the client area is what the frame leaves.
// The frame's size is known only once the window manager has framed the
// window, which it tells by moving the client area into the frame; the
// height is set again then.
class FrameHeight final : public QObject {
    Q_OBJECT
public:
    explicit FrameHeight(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }
    static FrameHeight* of(QWidget& window)
    {
        return window.findChild<FrameHeight*>(QString(), Qt::FindDirectChildrenOnly);
    }
    int height = 0;
    int leastClientHeight = 0;

    void fit()
    {
        const int frame = window_.frameGeometry().height() - window_.height();
        const int client = qMax(height - frame, leastClientHeight);
        if (client == window_.height() && window_.minimumHeight() == window_.maximumHeight())
            return;
        window_.setFixedHeight(client);
        // The toolkit sends the new size with the client area's place as it
        // last heard it, which may undo a frame place still on its way.
        const QVariant place = window_.property(kFramePlace);
        if (place.isValid() && window_.isVisible() && onX11())
            if (QWindow* handle = window_.windowHandle())
                handle->setFramePosition(place.toPoint());
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == &window_ && e->type() == QEvent::Move)
            fit();
        return false;
    }

private:
    QWidget& window_;
};

#ifdef DAK_HAVE_XRANDR
Display* x11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
#endif

} // namespace

void placeFrame(QWidget& window, QPoint topLeft)
{
    if (!onX11()) {
        window.move(topLeft);
        return;
    }
    // On X11 a move counts the frame only until the native window exists,
    // and the toolkit's geometry work at showing sends the client area's
    // place over it; after that a move places the client area, and is not
    // sent at all when the toolkit believes the window is there already.
    window.setProperty(kFramePlace, topLeft);
    if (!window.isVisible()) {
        window.move(topLeft);
        PlaceAtShow* pending = PlaceAtShow::of(window);
        (pending ? pending : new PlaceAtShow(window))->topLeft = topLeft;
        return;
    }
    // The frame's place, with the gravity that tells the window manager it
    // is the frame's, sent every time.
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(topLeft);
}

void setFrameHeight(QWidget& window, int height, int leastClientHeight)
{
    FrameHeight* held = FrameHeight::of(window);
    if (!held)
        held = new FrameHeight(window);
    held->height = height;
    held->leastClientHeight = leastClientHeight;
    held->fit();
}

void setOwner(QWidget& window, QWidget& owner)
{
    // Window managers keep only dialogs in front of their owners; the
    // buttons on the title bar stay as they were.
    const Qt::WindowFlags flags = window.windowFlags();
    if ((flags & Qt::WindowType_Mask) != Qt::Dialog)
        window.setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::CustomizeWindowHint);
    QWidget* top = owner.window();
    window.winId();
    top->winId();
    if (window.windowHandle() && top->windowHandle())
        window.windowHandle()->setTransientParent(top->windowHandle());
}

void handFocusToOwner(QWidget& closing, QWidget& owner)
{
#ifdef DAK_HAVE_XRANDR
    QWidget* top = owner.window();
    if (!onX11() || QCoreApplication::closingDown() || !closing.isActiveWindow() || !top->isVisible()
        || top->isMinimized())
        return;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &closing && other != top && other->isVisible() && other->isModal())
            return;
    Display* dpy = x11Display();
    if (!dpy)
        return;
    // Asking the window manager would come too late: it would pass the
    // focus on as the window goes and take this request for one already
    // done. A client that has the focus may move it among its own windows.
    XSetInputFocus(dpy, static_cast<Window>(top->winId()), RevertToParent, CurrentTime);
    XFlush(dpy);
#else
    Q_UNUSED(closing);
    Q_UNUSED(owner);
#endif
}

void keepTitleEmpty(QWidget& window)
{
#ifdef DAK_HAVE_XRANDR
    if (!onX11() || !window.windowTitle().isEmpty())
        return;
    Display* dpy = x11Display();
    if (!dpy)
        return;
    // The toolkit names a window with an empty title after the application;
    // the names it wrote are replaced once the window exists.
    const auto id = static_cast<Window>(window.winId());
    static const unsigned char nothing[] = "";
    XChangeProperty(dpy, id, XInternAtom(dpy, "_NET_WM_NAME", False),
                    XInternAtom(dpy, "UTF8_STRING", False), 8, PropModeReplace, nothing, 0);
    XChangeProperty(dpy, id, XA_WM_NAME, XA_STRING, 8, PropModeReplace, nothing, 0);
    XFlush(dpy);
#else
    Q_UNUSED(window);
#endif
}

#include "desktopwindows.moc"
