#pragma once
#include <memory>

#include "platform/displaysettings.h"

// The desktop's display, switched through XRandR on X11. The mode the display
// has when this object is made is the stored mode that a restore with width
// and height 0 goes back to. A switch changes only the running display: no
// configuration of the desktop is written, so nothing outlives the session.
// A size the display does not offer changes nothing, and so does every
// request on a platform without X11 and XRandR (Wayland, offscreen).
// Needs a QGuiApplication for as long as it lives.
class DesktopDisplaySettings final : public DisplaySettings {
public:
    DesktopDisplaySettings();
    ~DesktopDisplaySettings() override;
    DesktopDisplaySettings(const DesktopDisplaySettings&) = delete;
    DesktopDisplaySettings& operator=(const DesktopDisplaySettings&) = delete;

    void changeRes(int width, int height) override;
    void restoreRes(int width, int height) override;

    // Whether requests can reach a display at all.
    bool canSwitch() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
