#pragma once

// What the program needs to know of the screen.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Horizontal logical pixels per inch of the primary screen.
    virtual int logicalDpiX() = 0;
};

class QtScreenInfo final : public ScreenInfo {
public:
    int logicalDpiX() override;
};
