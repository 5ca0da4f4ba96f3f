#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "machine/reels.h"

// The reel animation as a plan: the moves, stop sounds and pauses of every
// frame, in order. The window plays it; tests read it.
struct AnimStep {
    enum class Kind : std::uint8_t { Move, Sound, Pause };
    Kind kind;
    std::int16_t reel = 0;   // Move: 1..5
    std::int32_t value = 0;  // Move: Top in twips; Sound: clip; Pause: ms

    static AnimStep move(int reel, std::int32_t top)
    {
        return {Kind::Move, static_cast<std::int16_t>(reel), top};
    }
    static AnimStep sound(int clip) { return {Kind::Sound, 0, clip}; }
    static AnimStep pause(int ms) { return {Kind::Pause, 0, ms}; }
    bool operator==(const AnimStep&) const = default;
};

struct ReelAnimationInput {
    std::array<std::int32_t, kReels + 1> reelOffset{};
    int reelSpeed = 1;
    std::array<std::int16_t, kReels + 1> scatterCell{};
    int scatterCount = 0;
    bool freeSpinMode = false;
};

// The listed speed used for a stored reel speed: 1, 2, 4, 8 or 10 as they
// are; any other value takes the nearest of them (the faster on a tie).
int effectiveReelSpeed(int reelSpeed);
// Run step in twips per frame of a listed speed.
int reelRunStep(int listedSpeed);

std::vector<AnimStep> reelAnimationPlan(const ReelAnimationInput& in);

// Sum of the pauses of a plan, in ms.
std::int64_t totalPause(const std::vector<AnimStep>& plan);
