#pragma once
#include "platform/displaysettings.h"

// The desktop's display. Mode switching is not wired to the display server
// yet: both requests leave the display as it is.
class DesktopDisplaySettings final : public DisplaySettings {
public:
    void changeRes(int, int) override {}
    void restoreRes(int, int) override {}
};
