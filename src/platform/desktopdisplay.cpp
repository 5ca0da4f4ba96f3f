/*
 * Switches the X11 screen resolution through XRandR on the display Qt already uses, and puts back
 * what it changed. On construction Impl records the whole layout (screen size, physical size,
 * every CRTC) and picks one output. If any of that fails, dpy stays null and every public call
 * does nothing. change finds a mode of the asked size for that output's CRTC, recomputes the
 * screen size and millimetres, and passes the before and after layouts to apply, which touches
 * only CRTCs that differ. Each switched CRTC is remembered so restore can copy back its stored
 * setting.
 */
#include "platform/desktopdisplay.h"

#include <QGuiApplication>

#ifdef DAK_HAVE_XRANDR
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>
// Last: X11 defines macros (None, Bool, Status) that Qt's headers use as names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

#ifdef DAK_HAVE_XRANDR

namespace {

// One CRTC as it scans out: its mode (None when off), its place on the
// screen, its rotation and the outputs it drives.
struct CrtcSetting {
    RRCrtc crtc = None;
    RRMode mode = None;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;

    // Defaulted equality compares every field, outputs included. apply uses it to leave alone any
    // CRTC whose setting is unchanged.
    bool operator==(const CrtcSetting&) const = default;
};

// The whole screen: its size, its physical size and every CRTC.
struct Layout {
    int width = 0, height = 0;
    // Physical size in millimetres, sent with any screen resize.
    int mmWidth = 0, mmHeight = 0;
    std::vector<CrtcSetting> crtcs;
};

// Owns what XRandR hands out.
struct Resources {
    // Takes ownership of a resource set that may be null; only a non-null one is freed. Copying is
    // deleted so it is freed once.
    explicit Resources(XRRScreenResources* r) : res(r) {}
    ~Resources()
    {
        if (res)
            XRRFreeScreenResources(res);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    XRRScreenResources* res;

    // Looks up a mode by id with a linear scan, giving null when the id is not in this set. res
    // must be non-null.
    const XRRModeInfo* mode(RRMode id) const
    {
        for (int i = 0; i < res->nmode; ++i)
            if (res->modes[i].id == id)
                return &res->modes[i];
        return nullptr;
    }
};

// A quarter turn swaps width and height: a 1920 by 1080 mode under RR_Rotate_90 covers 1080 by
// 1920.
bool turned(Rotation r) { return (r & (RR_Rotate_90 | RR_Rotate_270)) != 0; }

// Width and height that a mode takes on the screen under a rotation.
QSize sizeOn(const XRRModeInfo& m, Rotation r)
{
    const int w = static_cast<int>(m.width), h = static_cast<int>(m.height);
    return turned(r) ? QSize(h, w) : QSize(w, h);
}

double refreshRate(const XRRModeInfo& m)
{
    // Zero totals give 0 rather than a division by zero.
    if (m.hTotal == 0 || m.vTotal == 0)
        return 0.0;
    // The refresh rate in Hz is the pixel clock over pixels per frame: 148500000 / (2200 × 1125)
    // is 60. Double scan draws each line twice and an interlaced field holds half the lines, so
    // the line count is scaled to match.
    double lines = m.vTotal;
    if (m.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (m.modeFlags & RR_Interlace)
        lines /= 2;
    return static_cast<double>(m.dotClock) / (m.hTotal * lines);
}

Display* qtDisplay()
{
    // Only the xcb platform has an X display. On any other platform, or before the application
    // exists, nothing can be switched.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

} // namespace

struct DesktopDisplaySettings::Impl {
    // Stays null unless construction fully succeeds; canSwitch and the public calls test it.
    Display* dpy = nullptr;
    Window root = None;
    Layout stored;
    RROutput output = None;  // the output whose size a switch sets
    QSize storedSize;         // that output's size in the stored mode
    std::vector<RRCrtc> switched;  // CRTCs this program has set

    Impl()
    {
        Display* display = qtDisplay();
        int event = 0, error = 0, major = 0, minor = 0;
        // Needs RandR 1.2 or later; a missing extension or older version returns with dpy still
        // null.
        if (!display || !XRRQueryExtension(display, &event, &error)
            || !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 2))
            return;
        dpy = display;
        root = DefaultRootWindow(dpy);
        Resources r(XRRGetScreenResourcesCurrent(dpy, root));
        std::optional<Layout> now = r.res ? read(r) : std::nullopt;
        output = r.res ? switchedOutput(r) : None;
        // An unreadable layout or no usable output undoes the dpy set above, so the object cannot
        // switch.
        if (!now || output == None) {
            dpy = nullptr;
            return;
        }
        stored = *now;
        // storedSize is the output's size in its current mode and rotation. It stays empty when
        // the output's CRTC has no mode.
        XRROutputInfo* oi = XRRGetOutputInfo(dpy, r.res, output);
        const CrtcSetting* s = oi ? settingOf(stored, oi->crtc) : nullptr;
        const XRRModeInfo* m = s && s->mode != None ? r.mode(s->mode) : nullptr;
        if (m)
            storedSize = sizeOn(*m, s->rotation);
        if (oi)
            XRRFreeOutputInfo(oi);
        // The physical size is taken from the X screen and becomes the reference for all later
        // millimetre sizes.
        stored.mmWidth = DisplayWidthMM(dpy, DefaultScreen(dpy));
        stored.mmHeight = DisplayHeightMM(dpy, DefaultScreen(dpy));
    }

    std::optional<Layout> read(const Resources& r) const
    {
        Layout l;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        int x = 0, y = 0;
        Window ignored = None;
        // The root window's geometry is the screen size. A single CRTC whose info cannot be read
        // makes the whole layout unreadable.
        if (!XGetGeometry(dpy, root, &ignored, &x, &y, &w, &h, &border, &depth))
            return std::nullopt;
        l.width = static_cast<int>(w);
        l.height = static_cast<int>(h);
        for (int i = 0; i < r.res->ncrtc; ++i) {
            XRRCrtcInfo* ci = XRRGetCrtcInfo(dpy, r.res, r.res->crtcs[i]);
            if (!ci)
                return std::nullopt;
            CrtcSetting s;
            s.crtc = r.res->crtcs[i];
            s.mode = ci->mode;
            s.x = ci->x;
            s.y = ci->y;
            s.rotation = ci->rotation;
            s.outputs.assign(ci->outputs, ci->outputs + ci->noutput);
            XRRFreeCrtcInfo(ci);
            l.crtcs.push_back(std::move(s));
        }
        return l;
    }

    // The primary output, or else the first connected one that shows
    // something; None on an XWayland server, whose modes only pretend.
    RROutput switchedOutput(const Resources& r) const
    {
        bool xwayland = false;
        // Checks one output and, as a side effect, flags XWayland when its name starts that way.
        // An output counts only if it is connected and driven by a CRTC.
        const auto usable = [&](RROutput o) {
            XRROutputInfo* oi = o == None ? nullptr : XRRGetOutputInfo(dpy, r.res, o);
            if (!oi)
                return false;
            xwayland = xwayland || std::strncmp(oi->name, "XWAYLAND", 8) == 0;
            const bool ok = oi->connection == RR_Connected && oi->crtc != None;
            XRRFreeOutputInfo(oi);
            return ok;
        };
        // The primary is tried first. The scan over all outputs runs only when the primary is
        // unusable, and it stops at the first usable one.
        RROutput chosen = XRRGetOutputPrimary(dpy, root);
        if (!usable(chosen)) {
            chosen = None;
            for (int i = 0; i < r.res->noutput && chosen == None; ++i)
                if (usable(r.res->outputs[i]))
                    chosen = r.res->outputs[i];
        }
        // Only outputs actually checked can set the flag, so a usable primary is the only one
        // tested for XWayland.
        return xwayland ? None : chosen;
    }

    template <class L>
    static auto settingOf(L& l, RRCrtc crtc) -> decltype(&l.crtcs.front())
    {
        for (auto& s : l.crtcs)
            if (s.crtc == crtc)
                return &s;
        return nullptr;
    }

    // The smallest screen that holds every CRTC that is on.
    static QSize boundingSize(const Resources& r, const Layout& l)
    {
        // Each lit CRTC extends the size to its far corner: a 1280 by 1024 mode at x = 1920 needs
        // a width of 3200. CRTCs that are off or whose mode is unknown are skipped, so with none
        // lit the size is 0 by 0.
        QSize size(0, 0);
        for (const CrtcSetting& s : l.crtcs) {
            const XRRModeInfo* m = s.mode == None ? nullptr : r.mode(s.mode);
            if (!m)
                continue;
            const QSize on = sizeOn(*m, s.rotation);
            size = size.expandedTo(QSize(s.x + on.width(), s.y + on.height()));
        }
        return size;
    }

    // The physical size that keeps the stored pixels per millimetre.
    int millimetres(int pixels, int storedPixels, int storedMm) const
    {
        // Scales by the stored millimetres per pixel: 508 mm over 1920 pixels is about 0.265, so
        // 1280 pixels give 339 mm. Without a stored size it assumes 96 dots per inch, and the
        // result is never below 1.
        const double perPixel = storedMm > 0 && storedPixels > 0 ? double(storedMm) / storedPixels
                                                                  : 25.4 / 96.0;
        return std::max(1, static_cast<int>(std::lround(pixels * perPixel)));
    }

    // Sets the screen to the target, touching only the CRTCs that change.
    void apply(const Resources& r, const Layout& now, const Layout& target)
    {
        int minW = 0, minH = 0, maxW = 0, maxH = 0;
        // The new size is raised to the server's minimum. A size beyond its maximum leaves the
        // screen as it is.
        if (!XRRGetScreenSizeRange(dpy, root, &minW, &minH, &maxW, &maxH))
            return;
        const int width = std::max(target.width, minW), height = std::max(target.height, minH);
        if (width > maxW || height > maxH)
            return;
        std::vector<const CrtcSetting*> changed;
        for (const CrtcSetting& t : target.crtcs) {
            const auto was = std::find_if(now.crtcs.begin(), now.crtcs.end(),
                                          [&](const CrtcSetting& s) { return s.crtc == t.crtc; });
            // A CRTC counts as changed when its setting differs or when it was not in the current
            // layout.
            if (was == now.crtcs.end() || !(*was == t))
                changed.push_back(&t);
        }
        const bool resize = width != now.width || height != now.height;
        if (changed.empty() && !resize)
            return;

        // The server is grabbed so other clients see no half-changed layout between the calls
        // below.
        XGrabServer(dpy);
        // A CRTC that is to change and would not fit the new screen goes off
        // first: the screen cannot shrink under a CRTC that still shows.
        for (const CrtcSetting* t : changed) {
            const CrtcSetting* was = nullptr;
            for (const CrtcSetting& s : now.crtcs)
                if (s.crtc == t->crtc)
                    was = &s;
            const XRRModeInfo* m = was && was->mode != None ? r.mode(was->mode) : nullptr;
            if (!m)
                continue;
            const QSize on = sizeOn(*m, was->rotation);
            if (was->x + on.width() > width || was->y + on.height() > height)
                XRRSetCrtcConfig(dpy, r.res, t->crtc, CurrentTime, 0, 0, None, RR_Rotate_0,
                                 nullptr, 0);
        }
        // The resize comes after the too-large CRTCs are off and before any CRTC gets its new
        // mode, so each new setting lands on a screen already its size.
        if (resize)
            XRRSetScreenSize(dpy, root, width, height, target.mmWidth, target.mmHeight);
        for (const CrtcSetting* t : changed) {
            // A copy, because XRRSetCrtcConfig takes a non-const outputs pointer.
            std::vector<RROutput> outputs = t->outputs;
            XRRSetCrtcConfig(dpy, r.res, t->crtc, CurrentTime, t->x, t->y, t->mode, t->rotation,
                             outputs.empty() ? nullptr : outputs.data(),
                             static_cast<int>(outputs.size()));
        }
        XUngrabServer(dpy);
        // Flushes the requests and waits for the server before returning.
        XSync(dpy, False);
    }

    void change(int width, int height)
    {
        Resources r(XRRGetScreenResourcesCurrent(dpy, root));
        if (!r.res)
            return;
        // Works from the layout as it is now, so changes made outside this program since start-up
        // are kept for the untouched CRTCs.
        std::optional<Layout> now = read(r);
        XRROutputInfo* oi = now ? XRRGetOutputInfo(dpy, r.res, output) : nullptr;
        if (!oi)
            return;
        CrtcSetting* target = nullptr;
        Layout next = *now;
        // An output with no CRTC leaves target null. The loop then never runs and nothing changes.
        if (oi->crtc != None)
            target = settingOf(next, oi->crtc);
        const XRRModeInfo* current = target && target->mode != None ? r.mode(target->mode) : nullptr;
        // Among the output's own modes of that size: progressive before
        // interlaced, then the refresh rate nearest to the current one.
        const XRRModeInfo* best = nullptr;
        for (int i = 0; target && i < oi->nmode; ++i) {
            const XRRModeInfo* m = r.mode(oi->modes[i]);
            if (!m || sizeOn(*m, target->rotation) != QSize(width, height))
                continue;
            // Pairs compare in order, so any progressive mode beats an interlaced one, and then
            // the smaller refresh gap wins: with the current mode at 60 Hz, 59.94 beats 75.
            // Without a current mode every gap is 0 and the first candidate found stays.
            const auto rank = [&](const XRRModeInfo* c) {
                const double off = current ? std::abs(refreshRate(*c) - refreshRate(*current)) : 0.0;
                return std::pair((c->modeFlags & RR_Interlace) != 0, off);
            };
            if (!best || rank(m) < rank(best))
                best = m;
        }
        XRRFreeOutputInfo(oi);
        // No mode of that size in the current rotation means nothing changes.
        if (!best)
            return;
        target->mode = best->id;
        // Only the target's mode changes; the screen size is recomputed from every lit CRTC.
        const QSize size = boundingSize(r, next);
        next.width = size.width();
        next.height = size.height();
        next.mmWidth = millimetres(next.width, stored.width, stored.mmWidth);
        next.mmHeight = millimetres(next.height, stored.height, stored.mmHeight);
        // Recorded once per CRTC, so restore knows what to put back.
        if (std::find(switched.begin(), switched.end(), target->crtc) == switched.end())
            switched.push_back(target->crtc);
        apply(r, *now, next);
    }

    void restore()
    {
        // Only what this program switched goes back: a display it never
        // switched is left as the desktop has it.
        if (switched.empty())
            return;
        Resources r(XRRGetScreenResourcesCurrent(dpy, root));
        if (!r.res)
            return;
        std::optional<Layout> now = read(r);
        if (!now)
            return;
        Layout next = *now;
        for (RRCrtc crtc : switched) {
            const CrtcSetting* s = settingOf(stored, crtc);
            CrtcSetting* t = settingOf(next, crtc);
            // A stored setting is copied back only if its mode and outputs still exist in the
            // current resources. Otherwise that CRTC keeps its present setting.
            if (s && t && (s->mode == None || r.mode(s->mode)) && outputsExist(r, s->outputs))
                *t = *s;
        }
        // The screen is never made smaller than the stored screen, even when the CRTCs alone need
        // less.
        const QSize size = boundingSize(r, next).expandedTo(QSize(stored.width, stored.height));
        next.width = size.width();
        next.height = size.height();
        next.mmWidth = millimetres(next.width, stored.width, stored.mmWidth);
        next.mmHeight = millimetres(next.height, stored.height, stored.mmHeight);
        apply(r, *now, next);
    }

    static bool outputsExist(const Resources& r, const std::vector<RROutput>& outputs)
    {
        const RROutput* begin = r.res->outputs;
        const RROutput* end = begin + r.res->noutput;
        // True for an empty list. Otherwise each output must be listed in the current resources.
        return std::all_of(outputs.begin(), outputs.end(),
                           [&](RROutput o) { return std::find(begin, end, o) != end; });
    }
};

DesktopDisplaySettings::DesktopDisplaySettings() : d(std::make_unique<Impl>()) {}

DesktopDisplaySettings::~DesktopDisplaySettings() = default;

bool DesktopDisplaySettings::canSwitch() const { return d->dpy != nullptr; }

void DesktopDisplaySettings::changeRes(int width, int height)
{
    // A width or height of zero or below is ignored.
    if (d->dpy && width > 0 && height > 0)
        d->change(width, height);
}

void DesktopDisplaySettings::restoreRes(int width, int height)
{
    if (!d->dpy)
        return;
    // Both zero restores the stored setting of every switched CRTC. Any other pair becomes a
    // switch of the chosen output.
    if (width == 0 && height == 0) {
        d->restore();
        return;
    }
    // A value left at 0 is taken from the stored mode.
    const QSize stored = d->storedSize;
    // With a stored 1920 by 1080, restoreRes(0, 768) asks for 1920 by 768. If storedSize is empty,
    // the zero stays 0 and changeRes ignores the call.
    changeRes(width ? width : stored.width(), height ? height : stored.height());
}

#else // no XRandR at build time: nothing to switch

// Without XRandR, canSwitch is false and both calls do nothing.
struct DesktopDisplaySettings::Impl {};

DesktopDisplaySettings::DesktopDisplaySettings() : d(std::make_unique<Impl>()) {}
DesktopDisplaySettings::~DesktopDisplaySettings() = default;
bool DesktopDisplaySettings::canSwitch() const { return false; }
void DesktopDisplaySettings::changeRes(int, int) {}
void DesktopDisplaySettings::restoreRes(int, int) {}

#endif
