// Adds the 800 x 600 and 640 x 480 modes to the first output of the X
// display named by $DISPLAY, says "ready" and waits until it is killed.
// The server forgets a mode as soon as the client that made it disconnects,
// so this program stays connected for as long as the modes are needed.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// VESA timings at 60 Hz.
struct Timing {
    unsigned int width, height;
    unsigned long dotClock;
    unsigned int hSyncStart, hSyncEnd, hTotal, vSyncStart, vSyncEnd, vTotal;
};
constexpr Timing kModes[] = {
    {800, 600, 40000000, 840, 968, 1056, 601, 605, 628},
    {640, 480, 25175000, 656, 752, 800, 490, 492, 525},
};

} // namespace

int main()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "modes_helper: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(dpy);
    XRRScreenResources* res = XRRGetScreenResources(dpy, root);
    if (!res || res->noutput < 1) {
        std::fprintf(stderr, "modes_helper: the display has no output\n");
        return 1;
    }
    for (const Timing& t : kModes) {
        char name[32];
        std::snprintf(name, sizeof name, "%ux%u", t.width, t.height);
        XRRModeInfo info{};
        info.width = t.width;
        info.height = t.height;
        info.dotClock = t.dotClock;
        info.hSyncStart = t.hSyncStart;
        info.hSyncEnd = t.hSyncEnd;
        info.hTotal = t.hTotal;
        info.vSyncStart = t.vSyncStart;
        info.vSyncEnd = t.vSyncEnd;
        info.vTotal = t.vTotal;
        info.name = name;
        info.nameLength = static_cast<unsigned int>(std::strlen(name));
        const RRMode mode = XRRCreateMode(dpy, root, &info);
        XRRAddOutputMode(dpy, res->outputs[0], mode);
    }
    XRRFreeScreenResources(res);
    XSync(dpy, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
