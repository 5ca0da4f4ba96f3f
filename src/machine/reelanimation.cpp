/*
 * Turns the reel stops into a list of animation steps without touching the window. The stored
 * speed snaps to a listed speed, which sets the twips per frame and adds its value to every
 * frame's pause. Reel 1 runs in from -32400 while the others move with it. Each later reel runs
 * its last 4050 twips while the reel before glides back from its 600-twip overshoot, and reel 5
 * finally settles the same way. Every run-in loop makes two passes, and outside free spins each
 * landing adds stop sounds.
 */
#include "machine/reelanimation.h"

#include <cstdlib>

namespace {
constexpr std::array<int, 5> kListedSpeeds = {1, 2, 4, 8, 10};
constexpr std::array<int, kReels + 1> kPhasePause = {0, 13, 15, 17, 18, 19};
constexpr std::int32_t kPhase1Start = -32400;
constexpr std::int32_t kRunIn = 4050;
constexpr std::int32_t kLanding = 600;
constexpr int kGlideStep = 60;
constexpr int kSettleStep = 50;
constexpr int kSettlePause = 9;
constexpr int kPasses = 2;
} // namespace

int effectiveReelSpeed(int reelSpeed)
{
    // The strict < keeps the earlier, smaller speed on a tie: 3 gives 2 and 9 gives 8.
    int best = kListedSpeeds[0];
    for (int s : kListedSpeeds)
        if (std::abs(s - reelSpeed) < std::abs(best - reelSpeed))
            best = s;
    return best;
}

int reelRunStep(int listedSpeed)
{
    switch (listedSpeed) {
    case 1: return 1000;
    case 2: return 800;
    case 4: return 600;
    case 8: return 400;
    default: return 200;
    }
}

std::vector<AnimStep> reelAnimationPlan(const ReelAnimationInput& in)
{
    const int speed = effectiveReelSpeed(in.reelSpeed);
    const int step = reelRunStep(speed);
    std::vector<AnimStep> plan;
    plan.reserve(1200);

    auto land = [&](int reel) {
        if (in.freeSpinMode)
            return;
        plan.push_back(AnimStep::sound(113));
        // A scatter on reels 1..3 always gets its own clip; on reels 4 and 5 only when 2 or more
        // scatters show. Reel 2 plays clip 115.
        const bool anticipate = in.scatterCell[reel] > 0 && (reel <= 3 || in.scatterCount >= 2);
        if (anticipate)
            plan.push_back(AnimStep::sound(113 + reel));
    };

    // Phase 1: reel 1 runs in and lands; the others run with it.
    for (int pass = 0; pass < kPasses; ++pass)
        for (std::int32_t y = kPhase1Start; y <= in.reelOffset[1]; y += step) {
            // Reel 1 is drawn 600 twips below the others' y, so it lands 600 past its offset and
            // glides back in the next phase.
            plan.push_back(AnimStep::move(1, y + kLanding));
            for (int r = 2; r <= kReels; ++r)
                plan.push_back(AnimStep::move(r, y));
            plan.push_back(AnimStep::pause(kPhasePause[1] + speed));
        }
    std::int32_t settle = in.reelOffset[1] + kLanding;
    int glide = 0;
    land(1);

    // Phases 2..5: the reel landed before glides back while reel k runs in.
    for (int k = 2; k <= kReels; ++k) {
        for (int pass = 0; pass < kPasses; ++pass)
            for (std::int32_t y = in.reelOffset[k] - kRunIn; y <= in.reelOffset[k]; y += step) {
                // The glide moves 60 twips per frame and is not reset between passes, so the
                // previous reel makes at most ten moves and ends at its offset.
                if (glide < kLanding) {
                    glide += kGlideStep;
                    plan.push_back(AnimStep::move(k - 1, settle - glide));
                }
                plan.push_back(AnimStep::move(k, y + kLanding));
                for (int r = k + 1; r <= kReels; ++r)
                    plan.push_back(AnimStep::move(r, y));
                plan.push_back(AnimStep::pause(kPhasePause[k] + speed));
            }
        settle = in.reelOffset[k] + kLanding;
        glide = 0;
        land(k);
    }

    // Reel 5 settles back to rest.
    for (glide = 0; glide <= kLanding; glide += kSettleStep) {
        plan.push_back(AnimStep::move(5, settle - glide));
        plan.push_back(AnimStep::pause(kSettlePause + speed));
    }
    return plan;
}

std::int64_t totalPause(const std::vector<AnimStep>& plan)
{
    std::int64_t sum = 0;
    for (const AnimStep& s : plan)
        if (s.kind == AnimStep::Kind::Pause)
            sum += s.value;
    return sum;
}
