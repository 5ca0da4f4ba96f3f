#pragma once
// The machine's tables written out by hand, in the layout of the reel sheet
// (one row per strip position, reels across; cells per line). The tests
// compare the program's tables with these and evaluate outcomes from them
// without touching the program's own lookups.
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/reels.h"

namespace sheet {

inline Symbol symbolNamed(const std::string& name)
{
    static const std::pair<const char*, Symbol> names[] = {
        {"Nine", Symbol::Nine},       {"Jack", Symbol::Jack},       {"Queen", Symbol::Queen},
        {"King", Symbol::King},       {"Ankh", Symbol::Ankh},       {"Falcon", Symbol::Falcon},
        {"Portrait", Symbol::Portrait}, {"Goddess", Symbol::Goddess}, {"Eye", Symbol::Eye},
        {"Scarab", Symbol::Scarab},   {"Mask", Symbol::Mask},       {"Sphinx", Symbol::Sphinx}};
    for (const auto& [n, s] : names)
        if (name == n)
            return s;
    throw std::invalid_argument("no symbol " + name);
}

inline std::vector<Symbol> symbolsIn(const char* text)
{
    std::vector<Symbol> out;
    std::string word;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == ',' || *p == '\0') {
            if (!word.empty())
                out.push_back(symbolNamed(word));
            word.clear();
            if (*p == '\0')
                return out;
        } else {
            word += *p;
        }
    }
}

// Strip positions 1..24, reels 1..5 across.
inline constexpr const char* kStripRows[kStripLength] = {
    "Sphinx Nine Sphinx Portrait Nine",          // 1
    "Jack Mask Nine Goddess Ankh",               // 2
    "King King Queen Falcon King",               // 3
    "Nine Queen Ankh King Queen",                // 4
    "Ankh Nine Goddess Nine Goddess",            // 5
    "Jack Jack Jack Falcon Portrait",            // 6
    "Portrait Queen Portrait Sphinx Jack",       // 7
    "Nine Falcon Ankh Portrait Mask",            // 8
    "Queen Sphinx Falcon Goddess Sphinx",        // 9
    "Falcon Portrait Goddess Queen Portrait",    // 10
    "Nine Goddess Mask Mask Nine",               // 11
    "Sphinx Queen Nine Jack Falcon",             // 12
    "Jack Jack Ankh Nine Queen",                 // 13
    "Falcon Eye Jack King Goddess",              // 14
    "Queen King Queen Ankh Jack",                // 15
    "Eye Nine Portrait Nine Ankh",               // 16
    "Nine Ankh Scarab Jack Portrait",            // 17
    "Goddess Eye Eye Scarab Eye",                // 18
    "King Queen Nine Eye Scarab",                // 19
    "Nine Jack Portrait Nine Falcon",            // 20
    "Mask Scarab Jack Portrait King",            // 21
    "Scarab Falcon King Queen Jack",             // 22
    "Sphinx Nine Goddess Ankh Nine",             // 23
    "Nine Portrait Nine Goddess Ankh",           // 24
};

// strip(reel 1..5, position 1..24)
inline Symbol strip(int reel, int position)
{
    static const auto table = [] {
        std::array<std::array<Symbol, kReels + 1>, kStripLength + 1> t{};
        for (int p = 1; p <= kStripLength; ++p) {
            const auto row = symbolsIn(kStripRows[p - 1]);
            if (row.size() != kReels)
                throw std::logic_error("strip row of the wrong width");
            for (int r = 1; r <= kReels; ++r)
                t[p][r] = row[static_cast<size_t>(r - 1)];
        }
        return t;
    }();
    return table[static_cast<size_t>(position)][static_cast<size_t>(reel)];
}

// Cell numbers of reels 1..5: top, middle, bottom.
inline constexpr int kCell[kReels + 1][3] = {
    {}, {1, 2, 3}, {6, 5, 4}, {7, 8, 9}, {12, 11, 10}, {13, 14, 15}};

// The cells each line crosses on reels 1..5.
inline constexpr int kLineCells[kLines + 1][kReels + 1] = {
    {},
    {0, 2, 5, 8, 11, 14},  {0, 1, 6, 7, 12, 13},  {0, 3, 4, 9, 10, 15},  {0, 1, 5, 9, 11, 13},
    {0, 3, 5, 7, 11, 15},  {0, 1, 6, 8, 12, 13},  {0, 3, 4, 8, 10, 15},  {0, 2, 6, 7, 12, 14},
    {0, 2, 4, 9, 10, 14},  {0, 2, 5, 7, 11, 14},  {0, 2, 5, 9, 11, 14},  {0, 1, 5, 8, 11, 13},
    {0, 3, 5, 8, 11, 15},  {0, 1, 5, 7, 11, 13},  {0, 2, 6, 8, 12, 14},  {0, 3, 5, 9, 11, 15},
    {0, 2, 4, 8, 10, 14},  {0, 1, 4, 7, 10, 13},  {0, 3, 6, 9, 12, 15},  {0, 2, 6, 9, 12, 14},
};

inline constexpr int kWeight[kReels + 1] = {0, 8, 7, 6, 10, 20};

// Row index (0 top, 1 middle, 2 bottom) of a cell on its reel.
inline int rowOf(int reel, int cell)
{
    for (int row = 0; row < 3; ++row)
        if (kCell[reel][row] == cell)
            return row;
    throw std::invalid_argument("cell not on reel");
}

// Symbol that reel shows on a line when it rests at stop.
inline Symbol onLine(int reel, int stop, int line)
{
    return strip(reel, stop + rowOf(reel, kLineCells[line][reel]));
}

// The paying symbols in the order the tallies are kept.
inline std::vector<Symbol> tallyOrder()
{
    return symbolsIn("Jack, King, Nine, Goddess, Portrait, Queen, Ankh, Scarab, Falcon, Eye");
}

} // namespace sheet
