#pragma once
#include <cstdint>

// Steps of the win counter: the amount added at the next tick, by the value
// counted so far.
std::int16_t normalCountStep(std::int32_t counted);
std::int16_t freeSpinCountStep(std::int32_t counted);
