#pragma once
#include <cstdint>
#include <random>

// Uniform numbers in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double uniform() = 0;
};

// One engine seeded once from the system's entropy: re-seeding from the clock
// before each draw would repeat draws made within one clock tick.
class EngineRandomSource final : public RandomSource {
public:
    EngineRandomSource();
    explicit EngineRandomSource(std::uint64_t seed) : engine_(seed) {}
    double uniform() override
    {
        // 53 random bits: every double in [0, 1) on the 2^-53 grid, never 1.
        return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 engine_;
};
