/*
 * Installs itself as an application-wide native event filter for as long as it lives. Where the
 * xcb headers and the xrandr option are present, it calls the callback when a destroy notice names
 * the watched window. It never consumes an event.
 */
#include "platform/windowdestroywatch.h"

#include <QCoreApplication>

#if defined(DAK_HAVE_XRANDR) && __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define DAK_WATCH_XCB 1
#endif

WindowDestroyWatch::WindowDestroyWatch(QWidget* window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowDestroyWatch::~WindowDestroyWatch()
{
    // The application may already be gone when this object is destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef DAK_WATCH_XCB
    // winId() would create a native window for a widget that has none, so only a window that
    // already exists is compared.
    if (eventType != "xcb_generic_event_t" || !window_ || !window_->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, and masking it off counts those too.
    if ((ev->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* d = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (d->window == static_cast<xcb_window_t>(window_->winId()) && onDestroyed_)
        onDestroyed_();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
