// The lettering of the picture buttons' faces.
#include <algorithm>
#include <gtest/gtest.h>

#include "art/families.h"
#include "art/pictures.h"

namespace {

constexpr int kFaceCount = static_cast<int>(Face::GambleTakeWin) + 1;

// The light and the deep gold of a line: the colours a fiftieth of the way in
// from either end of its letters' pixels, ordered by lightness. Only pixels
// wholly inside the letters count.
struct Ink {
    QColor light, deep;
    int pixels = 0;
};

Ink inkOf(const QImage& face, QPainterPath line)
{
    line = QTransform::fromScale(face.devicePixelRatio(), face.devicePixelRatio()).map(line);
    QList<QColor> inside;
    const QRect box = line.boundingRect().toAlignedRect() & face.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            bool whole = true;
            for (QPointF corner : {QPointF(x, y), QPointF(x + 1, y), QPointF(x, y + 1), QPointF(x + 1, y + 1)})
                whole = whole && line.contains(corner);
            if (whole)
                inside << face.pixelColor(x, y);
        }
    std::sort(inside.begin(), inside.end(), [](const QColor& a, const QColor& b) { return a.lightness() < b.lightness(); });
    Ink ink;
    ink.pixels = int(inside.size());
    if (!inside.isEmpty()) {
        ink.deep = inside[inside.size() / 50];
        ink.light = inside[inside.size() * 49 / 50];
    }
    return ink;
}

void expectSameColour(const QColor& a, const QColor& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(a.red(), b.red(), 14);
    EXPECT_NEAR(a.green(), b.green(), 14);
    EXPECT_NEAR(a.blue(), b.blue(), 14);
}

TEST(FaceLettering, FitsByItsSizeNeverByNarrowingTheFont)
{
    for (int f = 0; f < kFaceCount; ++f) {
        const art::FaceText text = art::faceText(static_cast<Face>(f));
        SCOPED_TRACE(f);
        EXPECT_TRUE(text.font.stretch() == QFont::AnyStretch || text.font.stretch() == QFont::Unstretched)
            << text.font.stretch();
        ASSERT_FALSE(text.lines.isEmpty());
        for (const QPainterPath& line : text.lines) {
            const QRectF box = line.boundingRect();
            EXPECT_LE(box.width(), text.room.width() + 0.01);
            EXPECT_TRUE(text.room.adjusted(-0.01, -0.01, 0.01, 0.01).contains(box)) << box.x() << "," << box.y();
        }
        // Faces of one height stand side by side or in each other's place.
        for (int g = 0; g < kFaceCount; ++g)
            if (art::faceSize(static_cast<Face>(g)).height() == art::faceSize(static_cast<Face>(f)).height()) {
                EXPECT_EQ(art::faceText(static_cast<Face>(g)).font.pixelSize(), text.font.pixelSize()) << g;
            }
    }
}

TEST(FaceLettering, EveryGoldLineIsTheSameGold)
{
    // Both words of Double Up in the gold of the single-line faces; at a
    // large ratio, so that the letters have pixels to spare.
    const Pictures pictures(3.0, false);
    const Ink reference = inkOf(pictures.face(Face::Bet1).toImage(), art::faceText(Face::Bet1).lines.front());
    ASSERT_GT(reference.pixels, 50);
    struct Case {
        Face face;
        int line;
    };
    const Case cases[] = {{Face::DoubleUp, 0}, {Face::DoubleUp, 1}, {Face::Bet20, 0},
                          {Face::TakeWin, 0},  {Face::Coins, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << static_cast<int>(c.face) << " line " << c.line);
        const art::FaceText text = art::faceText(c.face);
        ASSERT_LT(c.line, text.lines.size());
        const Ink ink = inkOf(pictures.face(c.face).toImage(), text.lines[c.line]);
        ASSERT_GT(ink.pixels, 30);
        expectSameColour(ink.light, reference.light, "light");
        expectSameColour(ink.deep, reference.deep, "deep");
    }
}

} // namespace
