#pragma once
#include <array>
#include <cstddef>

// An array counted from 1 to N, as the machine counts its reels, lines, cells
// and buttons: element 0 is there and never used, so the code indexes with
// the numbers the tables use. It is a std::array of N + 1 elements in every
// other way; the index is an int.
template <class T, int N>
struct OneBased : std::array<T, static_cast<std::size_t>(N) + 1> {
    using Base = std::array<T, static_cast<std::size_t>(N) + 1>;
    static constexpr int kCount = N;
    constexpr T& operator[](int i) { return Base::operator[](static_cast<std::size_t>(i)); }
    constexpr const T& operator[](int i) const { return Base::operator[](static_cast<std::size_t>(i)); }
};
