/*
 * Checks the game's painted pictures: at several device pixel ratios each has its expected logical
 * size and real content, and each reel strip shows the symbols its table names cell by cell. It
 * also checks that names and accessors agree and that disabled faces, the two animations, the pay
 * schedule and the icon look as they should. Images are read through imageOf as ARGB32 and
 * compared by mean per-channel difference on a 0..255 scale, so most checks are bounds rather than
 * exact matches. The pay schedule's expected text is rebuilt from the pay table and then pinned to
 * a few literal lines.
 */
#include <QDir>
#include <QFontInfo>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <cmath>

#include "art/payschedule.h"
#include "art/pictures.h"
#include "machine/paytable.h"
#include "machine/reels.h"

namespace {

// Converting every pixmap to unpremultiplied ARGB32 gives pixel() reads and the QRgb scanline
// casts below one layout, whatever the pixmap's own format.
QImage imageOf(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

// The size each picture must have, in device-independent pixels.
QSize expectedSize(const QString& name)
{
    // Prefixes are tried in order, so a longer name must be tested before any shorter prefix it
    // starts with: "Bet20" is matched before "Bet".
    const auto is = [&](const char* prefix) { return name.startsWith(QLatin1String(prefix)); };
    if (is("reel"))
        return {100, 2899};
    if (name == QLatin1String("background"))
        return {645, 476};
    if (is("linepics"))
        return {30, 30};
    if (is("ImageList"))
        return {100, 100};
    // The number after the space picks the size: cards 1 to 5 are 100 x 153, so "imagelistcards 7"
    // gives 50 x 50.
    if (is("imagelistcards"))
        return name.section(QLatin1Char(' '), 1).toInt() <= 5 ? QSize(100, 153) : QSize(50, 50);
    if (name == QLatin1String("gamblePanel"))
        return {255, 355};
    if (name == QLatin1String("gamblewin") || name == QLatin1String("gamblelose"))
        return {150, 30};
    if (name == QLatin1String("paySchedule"))
        return {450, 340};
    if (name == QLatin1String("icon"))
        return {30, 30};
    // A button's face is the size of its button.
    if (is("DoubleUp"))
        return {93, 80};
    if (is("TakeWin"))
        return {180, 40};
    if (is("FastMoney"))
        return {129, 21};
    if (is("Red") || is("Black"))
        return {68, 30};
    if (is("GambleTakeWin"))
        return {104, 30};
    if (is("Coins") || is("Bet20"))
        return {90, 40};
    if (is("Play") || is("Bet"))
        return {87, 40};
    return {100, 100};  // the twelve symbols
}

// Mean absolute difference per channel, 0..255, of two images of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    // Images of different sizes get the largest difference, 255, so they never pass as alike.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Casting scanlines to QRgb assumes 32-bit pixels, which imageOf provides.
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(ra[x]) - qRed(rb[x])) + std::abs(qGreen(ra[x]) - qGreen(rb[x])) +
                   std::abs(qBlue(ra[x]) - qBlue(rb[x])) + std::abs(qAlpha(ra[x]) - qAlpha(rb[x]));
    }
    // Alpha counts as a fourth channel, so a transparent pixel against an opaque one adds to the
    // difference.
    return sum / (4.0 * a.width() * a.height());
}

double meanSaturation(const QImage& img)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(img.pixel(x, y));
            // Fully transparent pixels are skipped so an empty surround does not dilute the
            // visible part; an image with no visible pixel gives 0.
            if (c.alpha() > 0) {
                sum += c.hsvSaturationF();
                ++n;
            }
        }
    return n ? sum / n : 0;
}

class PicturesAtRatio : public ::testing::TestWithParam<qreal> {};

TEST_P(PicturesAtRatio, EveryPictureHasItsSizeInDevicePixelsAndIsNotPlain)
{
    const qreal ratio = GetParam();
    const Pictures pictures(ratio);
    for (const QString& name : pictures.names()) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap pm = pictures.byName(name);
        ASSERT_FALSE(pm.isNull());
        const QSize logical = expectedSize(name);
        // The device size is the logical size scaled and rounded: at ratio 1.25 the 645 x 476
        // background must be 806 x 595.
        EXPECT_EQ(pm.size(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
        EXPECT_EQ(pm.devicePixelRatio(), ratio);
        EXPECT_EQ(pm.deviceIndependentSize().toSize(), logical);

        const QImage img = imageOf(pm);
        QSet<QRgb> colours;
        bool anyVisible = false;
        // Every third pixel is sampled in both directions, and the check stops at the next row
        // once 50 colours are seen. One visible pixel and ten colours rule out a blank or flat
        // fill.
        for (int y = 0; y < img.height() && colours.size() < 50; y += 3)
            for (int x = 0; x < img.width(); x += 3) {
                colours.insert(img.pixel(x, y));
                anyVisible = anyVisible || qAlpha(img.pixel(x, y)) > 0;
            }
        EXPECT_TRUE(anyVisible);
        EXPECT_GE(colours.size(), 10);
    }
}

TEST_P(PicturesAtRatio, EachStripCellShowsTheSymbolOfThatCell)
{
    const qreal ratio = GetParam();
    const Pictures pictures(ratio);
    QList<QImage> symbols;
    for (int s = 0; s < kSymbolCount; ++s)
        symbols << imageOf(pictures.symbol(static_cast<Symbol>(s)));
    // A strip cell is one symbol's height, 100 logical pixels scaled, so 125 device pixels at
    // ratio 1.25.
    const int cell = qRound(100 * ratio);
    for (int reel = 1; reel <= kReels; ++reel) {
        const QImage strip = imageOf(pictures.strip(reel));
        for (int k = 0; k < kStripPictureCells; ++k) {
            SCOPED_TRACE(testing::Message() << "reel " << reel << " cell " << k);
            // A strip of 2899 logical pixels is not a whole number of cells, so the last cell is
            // cut short and each symbol is cropped to the same height before comparing.
            const int height = qMin(cell, strip.height() - k * cell);  // the last cell is short
            const QImage shown = strip.copy(0, k * cell, cell, height);
            int best = -1;
            double bestDiff = 1e9;
            // The closest symbol must be the one the strip table names. It must also differ by
            // under 1.0, so a merely least-unlike symbol fails.
            for (int s = 0; s < kSymbolCount; ++s) {
                const double d = meanDifference(shown, symbols[s].copy(0, 0, cell, height));
                if (d < bestDiff) {
                    bestDiff = d;
                    best = s;
                }
            }
            EXPECT_EQ(best, static_cast<int>(stripPictureCell(reel, k)));
            EXPECT_LT(bestDiff, 1.0);
        }
    }
}

// 1.25 is the ratio of a 120 dpi screen with scaling on.
INSTANTIATE_TEST_SUITE_P(Ratios, PicturesAtRatio, ::testing::Values(1.0, 1.25, 2.0));

TEST(Pictures, NamesAreUniqueAndTheAccessorsAgreeWithThem)
{
    const Pictures pictures;
    const QStringList names = pictures.names();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // The groups add up to 136 names; a duplicate would shrink the set and fail the check above.
    EXPECT_EQ(names.size(), 12 + 5 + 1 + 36 + 40 + 17 + 11 + 9 + 3 + 1 + 1);

    struct Case {
        QString name;
        QPixmap pixmap;
    };
    const Case cases[] = {
        {QStringLiteral("Scarab"), pictures.symbol(Symbol::Scarab)},
        {QStringLiteral("reel3"), pictures.strip(3)},
        {QStringLiteral("Bet20 disabled"), pictures.face(Face::Bet20, false)},
        {QStringLiteral("FastMoney"), pictures.face(Face::FastMoney)},
        {QStringLiteral("linepics 27"), pictures.linePic(27)},
        {QStringLiteral("ImageList1 17"), pictures.scatterFrame(17)},
        {QStringLiteral("ImageList2 4"), pictures.wildFrame(4)},
        {QStringLiteral("imagelistcards 5"), pictures.card(5)},
        {QStringLiteral("gamblelose"), pictures.gambleBanner(false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictures.byName(c.name).cacheKey(), c.pixmap.cacheKey()) << c.name.toStdString();

    // Numbers out of range on either side, and an unknown name, must give a null pixmap, not some
    // fallback picture.
    for (const char* bad : {"reel0", "reel6", "linepics 41", "ImageList1 0", "imagelistcards 10", "nothing"})
        EXPECT_TRUE(pictures.byName(QString::fromLatin1(bad)).isNull()) << bad;
}

TEST(Pictures, TheTwelveSymbolsAreDistinct)
{
    const Pictures pictures;
    // Each pair is compared once; a mean difference above 8 keeps any two symbols from being near
    // copies.
    for (int a = 0; a < kSymbolCount; ++a)
        for (int b = a + 1; b < kSymbolCount; ++b)
            EXPECT_GT(meanDifference(imageOf(pictures.symbol(static_cast<Symbol>(a))),
                                     imageOf(pictures.symbol(static_cast<Symbol>(b)))),
                      8.0)
                << symbolName(static_cast<Symbol>(a)) << " vs " << symbolName(static_cast<Symbol>(b));
}

TEST(Pictures, DisabledFacesAreGreyedVersionsOfTheirFaces)
{
    const Pictures pictures;
    for (int f = 0; f <= static_cast<int>(Face::GambleTakeWin); ++f) {
        const Face face = static_cast<Face>(f);
        SCOPED_TRACE(f);
        const QImage on = imageOf(pictures.face(face, true));
        const QImage off = imageOf(pictures.face(face, false));
        EXPECT_EQ(on.size(), off.size());
        // The disabled face must be near grey in its visible pixels and must still differ from the
        // enabled face by more than 10.
        EXPECT_LT(meanSaturation(off), 0.05);
        EXPECT_GT(meanDifference(on, off), 10.0);
    }
}

TEST(Pictures, WildAnimationStartsAndEndsOnThePlainMask)
{
    const Pictures pictures;
    const QImage mask = imageOf(pictures.symbol(Symbol::Mask));
    // The first and last frames must equal the plain mask exactly, while each of frames 2 to 10
    // differs from it by more than 1.0.
    EXPECT_EQ(imageOf(pictures.wildFrame(1)), mask);
    EXPECT_EQ(imageOf(pictures.wildFrame(11)), mask);
    for (int k = 2; k <= 10; ++k)
        EXPECT_GT(meanDifference(imageOf(pictures.wildFrame(k)), mask), 1.0) << k;
}

TEST(Pictures, ScatterAnimationIsClearestAtFrameNine)
{
    const Pictures pictures;
    // The twist grows with the distance from frame 9 in the cycle of 16, so
    // the frames next to 9 look more alike than the frames far from it.
    const QImage nine = imageOf(pictures.scatterFrame(9));
    const double near = meanDifference(imageOf(pictures.scatterFrame(10)), nine);
    const double far = meanDifference(imageOf(pictures.scatterFrame(1)), nine);
    EXPECT_LT(near, far);
    // All 16 frames must be different images, which takes 120 pairwise comparisons.
    for (int k = 1; k <= 16; ++k)
        for (int j = k + 1; j <= 16; ++j)
            EXPECT_NE(imageOf(pictures.scatterFrame(k)), imageOf(pictures.scatterFrame(j))) << k << " " << j;
}

TEST(Pictures, EveryFigureIsAValidCompiledInSvg)
{
    // At least 16 figures must be compiled into the ":/art" resource, and each must parse as valid
    // SVG.
    const QStringList files = QDir(QStringLiteral(":/art")).entryList({QStringLiteral("*.svg")});
    EXPECT_GE(files.size(), 16);
    for (const QString& file : files) {
        QSvgRenderer svg(QStringLiteral(":/art/") + file);
        EXPECT_TRUE(svg.isValid()) << file.toStdString();
    }
}

TEST(PaySchedule, BoxesShowThePayTableInReadingOrder)
{
    const Symbol order[] = {Symbol::Scarab, Symbol::Eye,  Symbol::Goddess, Symbol::Portrait, Symbol::Falcon,
                            Symbol::Ankh,   Symbol::King, Symbol::Queen,   Symbol::Jack,     Symbol::Nine};
    const QList<PayBox> boxes = payScheduleBoxes();
    ASSERT_EQ(boxes.size(), kPayingSymbols);
    for (int i = 0; i < kPayingSymbols; ++i) {
        EXPECT_EQ(boxes[i].symbol, order[i]);
        QStringList expected;
        // Expected pays are rebuilt from payMultiplier for runs of 2 to 5, leaving out runs that
        // pay nothing, in the form "run = multiplier".
        for (int run = 2; run <= 5; ++run)
            if (payMultiplier(order[i], run) > 0)
                expected << QStringLiteral("%1 = %2").arg(run).arg(payMultiplier(order[i], run));
        EXPECT_EQ(boxes[i].pays, expected) << symbolName(order[i]);
    }
    // The one two-symbol pay and the top prize, as the player reads them.
    EXPECT_EQ(boxes[0].pays, (QStringList{"2 = 5", "3 = 50", "4 = 250", "5 = 1000"}));
    // The last box is Nine's, and it starts at a run of three, which shows that a run paying
    // nothing gets no line.
    EXPECT_EQ(boxes[9].pays, (QStringList{"3 = 5", "4 = 10", "5 = 30"}));
}

TEST(PaySchedule, ScatterLinesAndNoteComeFromTheTable)
{
    QStringList expected;
    // The scatter lines are first derived from scatterMultiplier for 2 to 5 symbols, then pinned
    // to the literal text.
    for (int n = 2; n <= 5; ++n)
        expected << QStringLiteral("%1=%2 x coins").arg(n).arg(scatterMultiplier(n));
    EXPECT_EQ(payScheduleScatterLines(), expected);
    EXPECT_EQ(payScheduleScatterLines(),
              (QStringList{"2=1 x coins", "3=5 x coins", "4=10 x coins", "5=20 x coins"}));
    // The note shows one fewer than kFreeSpinsPerTrigger; the joined sentence below pins that
    // number at 15.
    EXPECT_EQ(payScheduleNote(), (QStringList{"Any 3 sphinx's will",
                                              QStringLiteral("trigger %1 free spins").arg(kFreeSpinsPerTrigger - 1)}));
    EXPECT_EQ(payScheduleNote().join(QLatin1Char(' ')), QStringLiteral("Any 3 sphinx's will trigger 15 free spins"));
    EXPECT_EQ(payScheduleTitle(), QStringLiteral("Dak Pay Schedule"));
    EXPECT_EQ(payScheduleTab(), QStringLiteral("1 credit"));
}

// The title is written in a calligraphic italic from the installed URW fonts,
// not in a serif standing in for it, and in blue.
TEST(PaySchedule, TitleIsABlueItalicScript)
{
    // QFontInfo reports the font actually matched, so a substitute family would show up here
    // instead of the one requested.
    const QFontInfo face(art::payScheduleTitleFont());
    EXPECT_TRUE(face.family().startsWith(QStringLiteral("Z003")))
        << face.family().toStdString() << ": is fonts-urw-base35 installed?";
    EXPECT_TRUE(face.italic());

    const Pictures pictures;
    const QImage img = imageOf(pictures.paySchedule());
    int blue = 0;
    // Strongly blue pixels are counted in a band of rows 10 to 47 and columns 60 to 339, where the
    // title is drawn; more than 1000 of them shows the title is blue.
    for (int y = 10; y < 48; ++y)
        for (int x = 60; x < 340; ++x) {
            const QColor c = img.pixelColor(x, y);
            blue += c.blue() >= 150 && c.red() < 100 && c.green() < 120;
        }
    EXPECT_GT(blue, 1000);
}

TEST(Pictures, AppIconOffersSmallAndLargeSizes)
{
    const Pictures pictures;
    const QIcon icon = pictures.appIcon();
    EXPECT_FALSE(icon.isNull());
    // The largest and the smallest size asked for must each come back at exactly that size.
    EXPECT_EQ(icon.pixmap(256, 256).size(), QSize(256, 256));
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
}

} // namespace
