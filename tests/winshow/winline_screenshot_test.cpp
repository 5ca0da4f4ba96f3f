// The traced lines as they reach the screen: segments seen in the gaps and
// margins in their line's colour, hidden wherever a reel window lies over them.
#include "showfixture.h"

#include <QImage>
#include <cmath>

#include "platform/twips.h"

namespace {

bool near(QColor a, QColor b)
{
    constexpr int kTolerance = 8;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance
           && std::abs(a.blue() - b.blue()) <= kTolerance;
}

// The pixel on segment k (1..6) of a line whose centre lies at pixel column x.
QPoint onSegment(int line, int k, int x)
{
    const LineSegment& g = lineTrace(line).segments[static_cast<size_t>(k - 1)];
    const double t = (x + 0.5 - pxF(g.x1)) / (pxF(g.x2) - pxF(g.x1));
    const double y = pxF(g.y1) + t * (pxF(g.y2) - pxF(g.y1));
    return {x, static_cast<int>(std::floor(y))};
}

struct Probe {
    int segment;  // 1..6
    int x;        // pixel column
};

struct WinLineScreenshot : WinShowTest {
    QImage shot() { return w().client->grab().toImage(); }

    // Pixels in the left margin, the four gaps and the right margin; then
    // pixels of the same segments that lie under a reel window.
    void expectTraced(int line, const std::vector<Probe>& seen, const std::vector<Probe>& covered,
                      bool on)
    {
        const QImage img = shot();
        const QColor colour = lineTrace(line).colour;
        for (const Probe& p : seen) {
            const QPoint at = onSegment(line, p.segment, p.x);
            EXPECT_EQ(near(img.pixelColor(at), colour), on)
                << "line " << line << " segment " << p.segment << " at " << at.x() << "," << at.y()
                << ": " << img.pixelColor(at).name().toStdString();
        }
        for (const Probe& p : covered) {
            const QPoint at = onSegment(line, p.segment, p.x);
            EXPECT_FALSE(near(img.pixelColor(at), colour))
                << "line " << line << " segment " << p.segment << " under a reel at " << at.x()
                << "," << at.y();
        }
    }
};

// Reel windows span pixel columns 53-153, 163-263, 273-373, 383-483, 493-593.
const std::vector<Probe> kLineOneSeen = {{1, 46}, {2, 158}, {3, 267}, {4, 376}, {5, 488}, {6, 600}};
const std::vector<Probe> kLineOneCovered = {{1, 55}, {2, 165}, {3, 258}, {5, 478}, {5, 510}};
const std::vector<Probe> kLineEighteenSeen = {{1, 43}, {2, 157}, {3, 267}, {4, 376}, {5, 487}, {6, 597}};
const std::vector<Probe> kLineEighteenCovered = {{2, 149}, {3, 260}, {4, 371}, {5, 480}};

} // namespace

TEST_F(WinLineScreenshot, OnTicksShowEachLinesSegmentsInTheGapsInItsColourOnly)
{
    spin(stops::kLinesOneAndEighteen, true);
    tick();
    tick();  // line 1, on
    ASSERT_EQ(w().winLines->curLine, 1);
    ASSERT_TRUE(segmentsShown());
    expectTraced(1, kLineOneSeen, kLineOneCovered, true);

    tick();  // line 1, off
    ASSERT_FALSE(segmentsShown());
    expectTraced(1, kLineOneSeen, {}, false);

    for (int n = 4; n <= 10; ++n)
        tick();  // line 18's first tick, on
    ASSERT_EQ(w().winLines->curLine, 18);
    ASSERT_TRUE(segmentsShown());
    expectTraced(18, kLineEighteenSeen, kLineEighteenCovered, true);
    expectTraced(1, kLineOneSeen, {}, false);
}
