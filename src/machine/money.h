#pragma once
#include <cstdint>
#include <limits>

// Money and counters change only through these: an operation whose result
// would leave the type's range is skipped and the value stays as it was, so
// no coin appears or vanishes.
template <class T>
bool checkedAdd(T& value, std::int64_t delta)
{
    const std::int64_t r = static_cast<std::int64_t>(value) + delta;
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return false;
    value = static_cast<T>(r);
    return true;
}

template <class T>
bool checkedSub(T& value, std::int64_t delta)
{
    return checkedAdd(value, -delta);
}

// a * b when it fits T, else nullopt-like false.
template <class T>
bool checkedMul(std::int64_t a, std::int64_t b, T& out)
{
    const std::int64_t r = a * b;
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(r);
    return true;
}
