#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "machine/playerrecord.h"

class SettingsStore;
class SoundDevice;
class RandomSource;
class Pacer;
class MessageBoxes;
class ScreenInfo;
class DisplaySettings;
class Shell;

// What the whole program shares: the current player's record, the current
// slot, the click sound, the measured pixels per inch, whether the last save
// of the record failed, and whether the player has been told of a failed save.
struct Program {
    PlayerRecord player;
    QString currentSlot;
    QByteArray clickSound;
    std::int32_t screenDpi = 0;
    // The record in memory is newer than what the store holds for its slot.
    bool lastSaveFailed = false;
    bool saveFailureTold = false;

    int slot() const { return currentSlot.toInt(); }
};

// The platform services the windows work through; tests put their own in.
struct Platform {
    SettingsStore& settings;
    SoundDevice& sound;
    RandomSource& random;
    Pacer& pacer;
    MessageBoxes& messages;
    ScreenInfo& screen;
    DisplaySettings& display;
    Shell& shell;
};
