// The reel animation plan: frames per phase, pauses, landings, glides, the
// final rest positions and the stop sounds.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "machine/reelanimation.h"

namespace {

// Index of the last phase; the phase array runs up to it, leaving index 0 for pauses that match no
// phase.
constexpr int kFinalSettle = 6;  // the phase after reel 5 lands

// One frame of the plan: the Top each moved reel received, empty for a reel that stayed put, and
// the order the reels moved in, used to see which reel moves first.
struct Frame {
    int phase = 0;
    std::array<std::optional<std::int32_t>, kReels + 1> top{};  // moves of this frame
    std::vector<int> order;                                     // reels moved, in order
};

struct Sound {
    int reel;  // the reel whose landing it follows
    int clip;
};

// The plan read back as frames (moves then one pause) and sounds between them.
// A frame's phase is told by its pause: 13, 15, 17, 18, 19 and, for the final
// settle, 9 ms, each plus the speed.
struct Timeline {
    std::vector<Frame> frames;
    std::vector<Sound> sounds;
    std::array<std::vector<const Frame*>, kFinalSettle + 1> phase;
    std::array<std::vector<std::int32_t>, kReels + 1> movesOf;  // every Top given to a reel

    // Moves gather into the current frame until a Pause closes it. Sound steps may only fall
    // between frames and are held until the next Pause, which also fixes the phase of the frame it
    // closes.
    Timeline(const std::vector<AnimStep>& plan, int speed)
    {
        Frame current;
        std::vector<int> pendingClips;
        for (const AnimStep& step : plan) {
            switch (step.kind) {
            case AnimStep::Kind::Move:
                EXPECT_FALSE(current.top[step.reel]) << "a reel moved twice in one frame";
                current.top[step.reel] = step.value;
                current.order.push_back(step.reel);
                movesOf[step.reel].push_back(step.value);
                break;
            case AnimStep::Kind::Sound:
                EXPECT_TRUE(current.order.empty()) << "a sound inside a frame";
                pendingClips.push_back(step.value);
                break;
            case AnimStep::Kind::Pause: {
                // The pause less the speed names the phase: at speed 2, a pause of 19 gives 17,
                // which is phase 3.
                current.phase = phaseOfPause(step.value - speed);
                EXPECT_GT(current.phase, 0) << "unexpected pause " << step.value;
                if (!frames.empty()) {
                    EXPECT_GE(current.phase, frames.back().phase) << "phases out of order";
                }
                // A sound is credited to the reel of the phase before the frame that follows it;
                // for example, a sound followed by a phase-3 frame belongs to reel 2's landing.
                for (int clip : pendingClips)
                    sounds.push_back({current.phase - 1, clip});
                pendingClips.clear();
                frames.push_back(current);
                current = Frame{};
                break;
            }
            }
        }
        EXPECT_TRUE(current.order.empty()) << "moves after the last pause";
        EXPECT_TRUE(pendingClips.empty()) << "sounds after the last frame";
        // The phase index is built only once frames has stopped growing, so the pointers it keeps
        // can't be invalidated by later push_backs.
        for (const Frame& f : frames)
            phase[static_cast<size_t>(f.phase)].push_back(&f);
    }

    static int phaseOfPause(int ms)
    {
        switch (ms) {
        case 13: return 1;
        case 15: return 2;
        case 17: return 3;
        case 18: return 4;
        case 19: return 5;
        case 9: return kFinalSettle;
        // Any other pause gives phase 0, which the constructor flags.
        default: return 0;
        }
    }

    int frameCount(int p) const { return static_cast<int>(phase[static_cast<size_t>(p)].size()); }

    // The Tops reel r is given during phase p, in order.
    std::vector<std::int32_t> topsIn(int p, int reel) const
    {
        // Frames of phase p in which the reel didn't move are skipped, so the list holds only that
        // reel's own Tops.
        std::vector<std::int32_t> tops;
        for (const Frame* f : phase[static_cast<size_t>(p)])
            if (f->top[reel])
                tops.push_back(*f->top[reel]);
        return tops;
    }
};

ReelAnimationInput atStops(std::array<int, kReels + 1> stops, int speed)
{
    ReelAnimationInput in;
    // Each reel's offset is its rest Top at the given stop; the scatter and free-spin fields are
    // left as default-constructed.
    for (int reel = 1; reel <= kReels; ++reel)
        in.reelOffset[reel] = restTop(stops[reel]);
    in.reelSpeed = speed;
    return in;
}

ReelAnimationInput allAt(int stop, int speed)
{
    return atStops({0, stop, stop, stop, stop, stop}, speed);
}

constexpr int kSpeeds[] = {1, 2, 4, 8, 10};

// Twips per frame for each listed speed; every call here passes a listed speed, so the default
// stands for 10.
int stepOf(int speed)
{
    switch (speed) {
    case 1: return 1000;
    case 2: return 800;
    case 4: return 600;
    case 8: return 400;
    default: return 200;
    }
}

TEST(ReelAnimation, FramesAndPausesPerSpeed)
{
    struct Case {
        int speed, framesPerPhase, phase1AtStop1, phase1AtStop21, phase1AtStop22;
        std::int64_t pauseAtStop1;
    };
    // Phases 2 to 5 get 2 * (4050 / step + 1) frames: at speed 1, 4050 / 1000 = 4 gives 10, and at
    // speed 10, 4050 / 200 = 20 gives 42. Stop 22 skips phase 1 entirely.
    const Case cases[] = {
        {1, 10, 62, 2, 0, 1728},  {2, 12, 78, 4, 0, 2237},   {4, 14, 104, 4, 0, 3127},
        {8, 22, 156, 6, 0, 5719}, {10, 42, 310, 10, 0, 11955},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const auto plan = reelAnimationPlan(allAt(1, c.speed));
        const Timeline t(plan, c.speed);
        for (int p = 2; p <= 5; ++p)
            EXPECT_EQ(t.frameCount(p), c.framesPerPhase) << "phase " << p;
        EXPECT_EQ(t.frameCount(1), c.phase1AtStop1);
        // Reel 5 settles from 600 below rest to rest in steps of 50, which makes thirteen Tops at
        // one frame each.
        EXPECT_EQ(t.frameCount(kFinalSettle), 13);
        EXPECT_EQ(totalPause(plan), c.pauseAtStop1);

        for (auto [stop, frames] : {std::pair{21, c.phase1AtStop21}, std::pair{22, c.phase1AtStop22}}) {
            const Timeline at(reelAnimationPlan(atStops({0, stop, 1, 1, 1, 1}, c.speed)), c.speed);
            EXPECT_EQ(at.frameCount(1), frames) << "reel 1 at stop " << stop;
        }
    }
}

TEST(ReelAnimation, FrameCountsFollowTheRunLengthAtEveryStop)
{
    for (int speed : kSpeeds)
        for (int stop = 1; stop <= kStops; ++stop) {
            const int step = stepOf(speed);
            const Timeline t(reelAnimationPlan(allAt(stop, speed)), speed);
            // Phase 1 spans from -32400 to reel 1's rest offset, so its length depends on the
            // stop; beyond stop 21 it has no frames.
            const int phase1 = stop <= 21 ? 2 * ((restTop(stop) + 32400) / step + 1) : 0;
            EXPECT_EQ(t.frameCount(1), phase1) << speed << " at " << stop;
            for (int p = 2; p <= 5; ++p)
                EXPECT_EQ(t.frameCount(p), 2 * (4050 / step + 1)) << speed << " at " << stop;
        }
}

TEST(ReelAnimation, RunningReelsAndLandings)
{
    for (int speed : kSpeeds) {
        const int step = stepOf(speed);
        // The last run Top is rest - 4050 + (4050 / step) * step + 600. For steps of 1000, 800,
        // 400 and 200 the run ends 50 short and lands 550 below rest, but 4050 / 600 = 6 leaves
        // 450, so it lands 150 below.
        const int below = speed == 4 ? 150 : 550;
        // One uniform set and one mixed set with stops 22 and 21 on later reels.
        for (auto stops : {std::array<int, 6>{0, 1, 1, 1, 1, 1}, std::array<int, 6>{0, 7, 22, 13, 2, 21}}) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << " reel 1 at " << stops[1]);
            const ReelAnimationInput in = atStops(stops, speed);
            const Timeline t(reelAnimationPlan(in), speed);

            // While reel k runs in, the reels after it run 600 twips above it,
            // and only the reel landed before it moves besides them.
            for (int k = 1; k <= 5; ++k)
                for (const Frame* f : t.phase[static_cast<size_t>(k)]) {
                    ASSERT_TRUE(f->top[k]);
                    for (int r = k + 1; r <= kReels; ++r)
                        EXPECT_EQ(f->top[r], *f->top[k] - 600) << "reel " << r;
                    // Reels that landed two or more phases earlier stay still; only reel k - 1 may
                    // glide.
                    for (int r = 1; r < k - 1; ++r)
                        EXPECT_FALSE(f->top[r]);
                }

            // The run of reel k starts 4050 twips above its rest (phase 1: at
            // -32400) and ends below rest, where the reel lands.
            for (int k = 2; k <= 5; ++k) {
                const auto tops = t.topsIn(k, k);
                // Each Top is the run position plus 600, so the first Top of reel k is its rest
                // less 4050, plus 600.
                EXPECT_EQ(tops.front(), in.reelOffset[k] - 4050 + 600) << "reel " << k;
                EXPECT_EQ(tops.back(), in.reelOffset[k] + below) << "reel " << k;
            }
            const auto reel1 = t.topsIn(1, 1);
            // At stop 22, reel 1 has no phase-1 frames, so there is no first or last Top to check.
            if (stops[1] <= 21) {
                // The last run position is the last step multiple after -32400 not past the rest
                // offset; at speed 2 and stop 21 it is -32400 + 800, giving a last Top of -31000.
                const int lastY = -32400 + (in.reelOffset[1] + 32400) / step * step;
                EXPECT_EQ(reel1.front(), -32400 + 600);
                EXPECT_EQ(reel1.back(), lastY + 600);
            }

            // The landed reel glides back 60 twips a frame from 540 below rest,
            // and reel 5 settles 50 a frame from 600 below.
            for (int k = 1; k <= 4; ++k) {
                std::vector<std::int32_t> glide;
                for (int g = 540; g >= 0; g -= 60)
                    glide.push_back(in.reelOffset[k] + g);
                EXPECT_EQ(t.topsIn(k + 1, k), glide) << "reel " << k;
                for (size_t i = 0; i < t.phase[static_cast<size_t>(k + 1)].size(); ++i) {
                    const Frame& f = *t.phase[static_cast<size_t>(k + 1)][i];
                    // The landed reel moves only in the first ten frames of the next phase, one
                    // per glide Top; phases 2 to 5 always have at least ten frames, which is the
                    // count at speed 1.
                    EXPECT_EQ(f.top[k].has_value(), i < 10) << "frame " << i;
                    if (i < 10) {
                        EXPECT_EQ(f.order.front(), k) << "the gliding reel moves first";
                    }
                }
            }
            std::vector<std::int32_t> settle;
            for (int g = 600; g >= 0; g -= 50)
                settle.push_back(in.reelOffset[5] + g);
            EXPECT_EQ(t.topsIn(kFinalSettle, 5), settle);
        }
    }
}

TEST(ReelAnimation, ReelOneAtStop21)
{
    struct Case {
        int speed;
        std::vector<std::int32_t> reel1Tops;
    };
    // At speed 1, phase 1 has two frames, both at -31800; at speed 2 it has four, passing through
    // the run -31800, -31000 twice.
    const Case cases[] = {
        {1, {-31800, -31800}},
        {2, {-31800, -31000, -31800, -31000}},
    };
    for (const Case& c : cases) {
        const Timeline t(reelAnimationPlan(atStops({0, 21, 1, 1, 1, 1}, c.speed)), c.speed);
        EXPECT_EQ(t.topsIn(1, 1), c.reel1Tops) << c.speed;
        // Reel 5 runs 600 above reel 1 from the first frame, at -32400.
        EXPECT_EQ(t.topsIn(1, 5).front(), -32400) << c.speed;
    }
}

TEST(ReelAnimation, ReelOneAtStop22LandsAtOnce)
{
    for (int speed : kSpeeds) {
        const auto plan = reelAnimationPlan(atStops({0, 22, 3, 3, 3, 3}, speed));
        ASSERT_FALSE(plan.empty());
        // With no phase 1, reel 1's stop sound comes before the first frame, and the Timeline
        // still credits it to reel 1 because that frame is in phase 2.
        EXPECT_EQ(plan.front(), AnimStep::sound(113)) << "reel 1's stop sound comes first";
        const Timeline t(plan, speed);
        EXPECT_EQ(t.frameCount(1), 0);
        // -33000 is reel 1's rest Top at stop 22, so it moves from 540 below rest to rest.
        EXPECT_EQ(t.movesOf[1].front(), -33000 + 540) << "reel 1 jumps into its glide";
        EXPECT_EQ(t.movesOf[1].back(), -33000);
        EXPECT_EQ(t.phase[2].front()->order.front(), 1);
    }
}

TEST(ReelAnimation, EveryStripEndsAtItsRestAtAnySpeed)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> stop(1, kStops);
    // Fixed edge sets plus twenty sets drawn with seed 7, so runs are repeatable.
    std::vector<std::array<int, 6>> stopSets = {{0, 1, 1, 1, 1, 1}, {0, 22, 22, 22, 22, 22},
                                                {0, 21, 1, 22, 2, 20}};
    for (int i = 0; i < 20; ++i)
        stopSets.push_back({0, stop(rng), stop(rng), stop(rng), stop(rng), stop(rng)});
    // Unlisted, zero, negative and very large speeds are included; whichever listed speed they map
    // to, each reel's last Move must be its rest offset.
    for (int speed : {1, 2, 4, 8, 10, 0, 3, 5, 6, 9, -7, 32767})
        for (const auto& stops : stopSets) {
            const ReelAnimationInput in = atStops(stops, speed);
            const auto plan = reelAnimationPlan(in);
            std::array<std::optional<std::int32_t>, kReels + 1> last{};
            for (const AnimStep& step : plan)
                if (step.kind == AnimStep::Kind::Move)
                    last[step.reel] = step.value;
            for (int reel = 1; reel <= kReels; ++reel)
                EXPECT_EQ(last[reel], in.reelOffset[reel])
                    << "speed " << speed << " reel " << reel << " at " << stops[reel];
        }
}

TEST(ReelAnimation, UnlistedSpeedTakesTheNearestListedOne)
{
    // Ties go to the lower listed speed (3 to 2, 6 to 4, 9 to 8), and values past either end clamp
    // to 1 or 10; the whole plan for a stored speed must equal the plan for its listed one.
    const std::pair<int, int> cases[] = {
        {1, 1}, {2, 2}, {4, 4}, {8, 8}, {10, 10}, {0, 1},  {3, 2},      {5, 4},
        {6, 4}, {7, 8}, {9, 8}, {11, 10}, {-7, 1}, {32767, 10},
    };
    for (auto [stored, listed] : cases) {
        EXPECT_EQ(effectiveReelSpeed(stored), listed) << stored;
        EXPECT_EQ(reelAnimationPlan(allAt(5, stored)), reelAnimationPlan(allAt(5, listed))) << stored;
    }
}

TEST(ReelAnimation, StopAndAnticipationSounds)
{
    struct Case {
        const char* what;
        // For each reel, the cell holding a Sphinx, or 0 where that reel shows none.
        std::array<std::int16_t, kReels + 1> scatterCell;
        int scatterCount;
        bool freeSpins;
        std::vector<std::pair<int, int>> sounds;  // (landing reel, clip)
    };
    const std::vector<std::pair<int, int>> stops = {{1, 113}, {2, 113}, {3, 113}, {4, 113}, {5, 113}};
    // Builds the expected list: each reel's stop clip 113, followed straight away by any extra
    // clip for that reel.
    auto with = [&](std::vector<std::pair<int, int>> extra) {
        std::vector<std::pair<int, int>> all;
        for (auto s : stops) {
            all.push_back(s);
            for (auto e : extra)
                if (e.first == s.first)
                    all.push_back(e);
        }
        return all;
    };
    // Reels 1 to 3 add clips 114 to 116 for any Sphinx, while reels 4 and 5 add 117 and 118 only
    // when two or more are showing. In free spins there are no sounds at all, stop sounds
    // included.
    const Case cases[] = {
        {"no Sphinx", {}, 0, false, stops},
        {"Sphinx on reel 1", {0, 1, 0, 0, 0, 0}, 1, false, with({{1, 114}})},
        {"Sphinx on reel 2", {0, 0, 6, 0, 0, 0}, 1, false, with({{2, 115}})},
        {"Sphinx on reel 3", {0, 0, 0, 7, 0, 0}, 1, false, with({{3, 116}})},
        {"lone Sphinx on reel 4", {0, 0, 0, 0, 11, 0}, 1, false, stops},
        {"lone Sphinx on reel 5", {0, 0, 0, 0, 0, 14}, 1, false, stops},
        {"Sphinx on reels 1 and 4", {0, 3, 0, 0, 10, 0}, 2, false, with({{1, 114}, {4, 117}})},
        {"Sphinx on reels 4 and 5", {0, 0, 0, 0, 12, 13}, 2, false, with({{4, 117}, {5, 118}})},
        {"five Sphinx", {0, 1, 5, 7, 11, 15}, 5, false,
         with({{1, 114}, {2, 115}, {3, 116}, {4, 117}, {5, 118}})},
        {"free spins: five Sphinx", {0, 1, 5, 7, 11, 15}, 5, true, {}},
        {"free spins: no Sphinx", {}, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With reel 1 at stop 22 it lands with no phase 1, and the sound list must not change.
        for (int reel1Stop : {1, 22}) {
            ReelAnimationInput in = atStops({0, reel1Stop, 9, 14, 3, 18}, 2);
            in.scatterCell = c.scatterCell;
            in.scatterCount = c.scatterCount;
            in.freeSpinMode = c.freeSpins;
            const Timeline t(reelAnimationPlan(in), 2);
            std::vector<std::pair<int, int>> got;
            for (const Sound& s : t.sounds)
                got.emplace_back(s.reel, s.clip);
            EXPECT_EQ(got, c.sounds) << "reel 1 at " << reel1Stop;
        }
    }
}

TEST(ReelAnimation, FreeSpinsMoveTheReelsAlike)
{
    auto movesAndPauses = [](std::vector<AnimStep> plan) {
        std::erase_if(plan, [](const AnimStep& s) { return s.kind == AnimStep::Kind::Sound; });
        return plan;
    };
    ReelAnimationInput in = atStops({0, 12, 1, 22, 9, 8}, 8);
    in.scatterCell = {0, 1, 4, 7, 10, 15};
    in.scatterCount = 5;
    const auto normal = reelAnimationPlan(in);
    in.freeSpinMode = true;
    const auto free = reelAnimationPlan(in);
    // Dropping every Sound from the normal plan gives exactly the free-spin plan, so free spins
    // change only the sounds and add none; the inequality shows the normal plan had sounds to
    // drop.
    EXPECT_EQ(movesAndPauses(normal), free);
    EXPECT_NE(normal, free);
}

} // namespace
