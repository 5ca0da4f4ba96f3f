// How each line is traced: its colour, its cells and its six segments, as
// the table holds them and as a tick of the display places them.
#include "showfixture.h"

#include <QColor>
#include <array>

namespace {

// Expected layout of one line: the row it takes on each reel, its colour and the cell it passes on
// each reel.
struct Look {
    int line;
    const char* rows;  // reels 1 to 5: T top, M middle, B bottom
    // Red, green and blue, each 0 to 255.
    std::array<int, 3> rgb;
    std::array<int, 5> cells;
};

// clang-format off
const std::array<Look, kLines> kLooks = {{
    {1, "MMMMM", {0, 255, 255}, {2, 5, 8, 11, 14}},
    {2, "TTTTT", {0, 255, 0}, {1, 6, 7, 12, 13}},
    {3, "BBBBB", {255, 192, 192}, {3, 4, 9, 10, 15}},
    {4, "TMBMT", {192, 0, 192}, {1, 5, 9, 11, 13}},
    {5, "BMTMB", {0, 0, 255}, {3, 5, 7, 11, 15}},
    {6, "TTMTT", {192, 64, 0}, {1, 6, 8, 12, 13}},
    {7, "BBMBB", {255, 0, 0}, {3, 4, 8, 10, 15}},
    {8, "MTTTM", {192, 192, 255}, {2, 6, 7, 12, 14}},
    {9, "MBBBM", {0, 0, 192}, {2, 4, 9, 10, 14}},
    {10, "MMTMM", {255, 224, 192}, {2, 5, 7, 11, 14}},
    {11, "MMBMM", {255, 0, 255}, {2, 5, 9, 11, 14}},
    {12, "TMMMT", {0, 128, 128}, {1, 5, 8, 11, 13}},
    {13, "BMMMB", {192, 192, 0}, {3, 5, 8, 11, 15}},
    {14, "TMTMT", {255, 192, 255}, {1, 5, 7, 11, 13}},
    {15, "MTMTM", {128, 64, 64}, {2, 6, 8, 12, 14}},
    {16, "BMBMB", {128, 0, 0}, {3, 5, 9, 11, 15}},
    {17, "MBMBM", {0, 192, 192}, {2, 4, 8, 10, 14}},
    {18, "TBTBT", {255, 128, 0}, {1, 4, 7, 10, 13}},
    {19, "BTBTB", {255, 255, 0}, {3, 6, 9, 12, 15}},
    {20, "MTBTM", {192, 0, 192}, {2, 6, 9, 12, 14}},
}};

// Where a tick of the display must place each of a line's six segments.
struct Trace {
    int line;
    std::array<std::array<int, 4>, 6> segments;  // x1, y1, x2, y2 in twips
};

// Left margin, gaps 1|2, 2|3, 3|4, 4|5, right margin.
const std::array<Trace, kLines> kTraces = {{
    {1, {{{600, 3090, 840, 3090}, {2280, 3090, 2490, 3090}, {3840, 3090, 4110, 3090}, {5520, 3090, 5700, 3090}, {7080, 3090, 7850, 3090}, {8760, 3090, 9120, 3090}}}},
    {2, {{{570, 1710, 720, 1710}, {2190, 1710, 2400, 1710}, {3870, 1710, 4080, 1710}, {5550, 1710, 5700, 1710}, {7170, 1710, 7350, 1710}, {8820, 1710, 9030, 1710}}}},
    {3, {{{570, 4440, 720, 4440}, {2190, 4440, 2400, 4440}, {3870, 4440, 4080, 4440}, {5550, 4440, 5700, 4440}, {7170, 4440, 7350, 4440}, {8820, 4440, 9030, 4440}}}},
    {4, {{{570, 1710, 720, 1710}, {2190, 2340, 2400, 2550}, {3870, 3660, 4080, 3870}, {5500, 3870, 5700, 3660}, {7140, 2550, 7350, 2310}, {8820, 1710, 9030, 1710}}}},
    {5, {{{570, 4440, 720, 4440}, {2190, 3870, 2400, 3660}, {3870, 2500, 4080, 2310}, {5500, 2310, 5700, 2550}, {7140, 3660, 7350, 3870}, {8820, 4440, 9030, 4440}}}},
    {6, {{{570, 1710, 720, 1710}, {2190, 1710, 2400, 1710}, {3870, 2310, 4080, 2550}, {5500, 2550, 5700, 2310}, {7170, 1710, 7350, 1710}, {8820, 1710, 9030, 1710}}}},
    {7, {{{570, 4440, 720, 4440}, {2190, 4440, 2400, 4440}, {3870, 3870, 4080, 3660}, {5500, 3660, 5700, 3870}, {7170, 4440, 7350, 4440}, {8820, 4440, 9030, 4440}}}},
    {8, {{{570, 3090, 720, 3090}, {2190, 2550, 2400, 2340}, {3870, 1710, 4080, 1710}, {5550, 1710, 5700, 1710}, {7140, 2310, 7350, 2550}, {8820, 3090, 9030, 3090}}}},
    {9, {{{570, 3090, 720, 3090}, {2190, 3660, 2400, 3870}, {3870, 4440, 4080, 4440}, {5550, 4440, 5700, 4440}, {7140, 3870, 7350, 3660}, {8820, 3090, 9030, 3090}}}},
    {10, {{{570, 3090, 720, 3090}, {2190, 3090, 2400, 3090}, {3870, 2550, 4080, 2310}, {5500, 2310, 5700, 2550}, {7140, 3090, 7350, 3090}, {8820, 3090, 9030, 3090}}}},
    {11, {{{570, 3090, 720, 3090}, {2190, 3090, 2400, 3090}, {3870, 3660, 4080, 3870}, {5500, 3870, 5700, 3660}, {7140, 3090, 7350, 3090}, {8820, 3090, 9030, 3090}}}},
    {12, {{{570, 1710, 720, 1710}, {2190, 2310, 2400, 2550}, {3870, 3090, 4080, 3090}, {5550, 3090, 5700, 3090}, {7140, 2550, 7350, 2310}, {8820, 1710, 9030, 1710}}}},
    {13, {{{570, 4440, 720, 4440}, {2190, 3870, 2400, 3660}, {3870, 3090, 4080, 3090}, {5550, 3090, 5700, 3090}, {7170, 3660, 7350, 3870}, {8820, 4440, 9030, 4440}}}},
    {14, {{{570, 1710, 720, 1710}, {2190, 2310, 2400, 2550}, {3870, 2550, 4080, 2310}, {5500, 2310, 5700, 2550}, {7140, 2550, 7350, 2310}, {8820, 1710, 9030, 1710}}}},
    {15, {{{570, 3090, 720, 3090}, {2190, 2550, 2400, 2340}, {3870, 2310, 4080, 2550}, {5500, 2550, 5700, 2310}, {7140, 2310, 7350, 2550}, {8820, 3090, 9030, 3090}}}},
    {16, {{{570, 4440, 720, 4440}, {2190, 3870, 2400, 3660}, {3870, 3660, 4080, 3870}, {5550, 3870, 5700, 3660}, {7140, 3660, 7350, 3870}, {8820, 4440, 9030, 4440}}}},
    {17, {{{570, 3090, 720, 3090}, {2190, 3660, 2400, 3870}, {3870, 3870, 4080, 3660}, {5500, 3660, 5700, 3870}, {7170, 3870, 7350, 3660}, {8820, 3090, 9030, 3090}}}},
    {18, {{{570, 1710, 720, 1710}, {2190, 1800, 2400, 4400}, {3870, 4400, 4080, 1800}, {5550, 1800, 5700, 4400}, {7170, 4400, 7350, 1800}, {8820, 1710, 9030, 1710}}}},
    {19, {{{570, 4440, 720, 4440}, {2190, 4400, 2400, 1800}, {3870, 1800, 4080, 4400}, {5550, 4400, 5700, 1800}, {7170, 1800, 7350, 4400}, {8820, 4440, 9030, 4440}}}},
    {20, {{{570, 3090, 720, 3090}, {2190, 2550, 2400, 2190}, {3870, 2190, 4080, 4040}, {5550, 4040, 5700, 2190}, {7170, 2190, 7350, 2550}, {8820, 3090, 9030, 3090}}}},
}};
// clang-format on

Row rowOf(char c) { return c == 'T' ? Row::Top : c == 'M' ? Row::Middle : Row::Bottom; }

using LineLookTest = WinShowTest;

} // namespace

// Walks the two tables in step with the code's line table. Entry i must be line i + 1 in both, and
// the ASSERTs check this first, so a misordered table stops the test instead of comparing the
// wrong lines. Each line's colour, its row and cell on every reel, and all six segments'
// coordinates must match exactly.
TEST(LineTable, EveryLineHasItsColourCellsAndSixSegments)
{
    for (size_t i = 0; i < kLines; ++i) {
        const Look& look = kLooks[i];
        const Trace& expected = kTraces[i];
        ASSERT_EQ(look.line, static_cast<int>(i + 1));
        ASSERT_EQ(expected.line, look.line);
        // Tags each failure below with its line, since one test covers all twenty.
        SCOPED_TRACE(::testing::Message() << "line " << look.line);
        const LineTrace& trace = lineTrace(look.line);
        EXPECT_EQ(trace.colour, QColor(look.rgb[0], look.rgb[1], look.rgb[2]));
        for (int r = 1; r <= kReels; ++r) {
            // rows and cells are indexed from 0 while reels count from 1, hence r - 1.
            EXPECT_EQ(linePattern(look.line, r), rowOf(look.rows[r - 1])) << "reel " << r;
            EXPECT_EQ(lineCell(look.line, r), look.cells[static_cast<size_t>(r - 1)]) << "reel " << r;
        }
        for (size_t k = 0; k < 6; ++k) {
            const LineSegment& g = trace.segments[k];
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::array{g.x1, g.y1, g.x2, g.y2}), expected.segments[k]) << "segment " << k + 1;
        }
    }
}

TEST(LineTable, LinesFourAndTwentyShareTheirColourAndNoOtherTwoDo)
{
    for (int a = 1; a <= kLines; ++a)
        for (int b = a + 1; b <= kLines; ++b)
            EXPECT_EQ(lineTrace(a).colour == lineTrace(b).colour, a == 4 && b == 20)
                << "lines " << a << " and " << b;
}

// For each line in turn, stages it as the only winner with a run of 3 and drives one tick from
// phase 0. The display must then be on that line, with all six segments visible, border width 6,
// in the line's colour and at the traced coordinates.
TEST_F(LineLookTest, TickPlacesEachLinesSegmentsInItsColourAtWidthSix)
{
    s().linesPlayed = 20;
    for (const Trace& expected : kTraces) {
        SCOPED_TRACE(::testing::Message() << "line " << expected.line);
        // Both arrays are cleared on every pass, so the previous line's win is gone and only the
        // line under test is staged.
        s().lineWon.fill(0);
        s().winLength.fill(0);
        s().lineWon[expected.line] = static_cast<std::int16_t>(expected.line);
        s().winLength[expected.line] = 3;
        s().flashPhase = 0;  // the next tick is an on tick
        tick();
        // ASSERT rather than EXPECT: on another line, the segment checks below would compare
        // against the wrong trace.
        ASSERT_EQ(w().winLines->curLine, expected.line);
        const Look& look = kLooks[static_cast<size_t>(expected.line - 1)];
        for (size_t k = 0; k < 6; ++k) {
            // Lineflash counts from 1, so control k + 1 matches entry k of the trace.
            const LineControl& seg = w().Lineflash[k + 1];
            EXPECT_TRUE(seg.isVisible()) << "segment " << k + 1;
            EXPECT_EQ(seg.BorderWidth, 6);
            EXPECT_EQ(seg.BorderColor, QColor(look.rgb[0], look.rgb[1], look.rgb[2]));
            EXPECT_EQ((std::array{seg.X1, seg.Y1, seg.X2, seg.Y2}), expected.segments[k])
                << "segment " << k + 1;
        }
    }
}
