#pragma once

// Switching the display mode for the run and going back to the stored one.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    virtual void changeRes(int width, int height) = 0;
    // Width and height 0 mean the stored mode.
    virtual void restoreRes(int width, int height) = 0;
};
