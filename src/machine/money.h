#pragma once
#include <cstdint>
#include <limits>

// Money and counters change only through these. An operation whose result
// would leave the type's range changes nothing: no coin appears or vanishes.

// The checked operations say whether they were done; a caller that decides
// by it must look.
template <class T>
[[nodiscard]] bool checkedAdd(T& value, std::int64_t delta)
{
    const std::int64_t r = static_cast<std::int64_t>(value) + delta;
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return false;
    value = static_cast<T>(r);
    return true;
}

template <class T>
[[nodiscard]] bool checkedSub(T& value, std::int64_t delta)
{
    return checkedAdd(value, -delta);
}

// out = a * b when that fits T; else out stays as it was.
template <class T>
[[nodiscard]] bool checkedMul(std::int64_t a, std::int64_t b, T& out)
{
    const std::int64_t r = a * b;
    if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(r);
    return true;
}

// The machine's rule for a statement that would overflow: it is skipped, the
// value stays as it was, and play goes on. These name that rule where it is
// meant.
template <class T>
void addOrSkip(T& value, std::int64_t delta)
{
    static_cast<void>(checkedAdd(value, delta));
}

template <class T>
void subtractOrSkip(T& value, std::int64_t delta)
{
    static_cast<void>(checkedSub(value, delta));
}

template <class T>
void multiplyOrSkip(std::int64_t a, std::int64_t b, T& out)
{
    static_cast<void>(checkedMul(a, b, out));
}
