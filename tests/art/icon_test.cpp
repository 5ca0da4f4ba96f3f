// The program's icon: the mask of the reels from 64 pixels on, a simpler
// mask below.
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include "art/families.h"
#include "art/pictures.h"

namespace {

// Draws one compiled-in SVG figure into a transparent square of the icon's own size, at the given
// rectangle, so that it lines up with the rendered icon pixel for pixel.
QImage rendered(const QString& figure, int size, const QRectF& where)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/art/%1.svg").arg(figure)).render(&p, where);
    return img;
}

// Mean difference per channel, 0..255, over the pixels the figure covers whole.
double differenceUnder(const QImage& icon, const QImage& figure)
{
    // Both images go to unpremultiplied ARGB32, so pixel() returns plain colour values that can be
    // compared channel by channel.
    const QImage a = icon.convertToFormat(QImage::Format_ARGB32);
    const QImage b = figure.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const QRgb f = b.pixel(x, y);
            // Only fully opaque figure pixels count, which skips the figure's antialiased edge and
            // its transparent surround.
            if (qAlpha(f) < 255)
                continue;
            const QRgb i = a.pixel(x, y);
            sum += std::abs(qRed(i) - qRed(f)) + std::abs(qGreen(i) - qGreen(f)) + std::abs(qBlue(i) - qBlue(f));
            ++n;
        }
    // With no fully covered pixel the result is the largest difference, 255, so an empty figure
    // can never pass the bound of 3.0.
    return n ? sum / (3.0 * n) : 255;
}

TEST(AppIcon, LargeSizesShowTheMaskOfTheReelsSmallOnesASimplerMask)
{
    const QIcon icon = Pictures(1.0, false).appIcon();
    struct Case {
        int size;
        const char* figure;
        QRectF where;  // where the figure stands, in hundredths of the icon
    };
    // Sizes from 64 up expect the mask figure. At 48 and 32 the simpler icon figure is inset by a
    // margin, and at 24 and 16 it fills the whole square.
    const Case cases[] = {
        {256, "mask", {9, 6.1, 82, 82}}, {128, "mask", {9, 6.1, 82, 82}}, {64, "mask", {9, 6.1, 82, 82}},
        {48, "icon", {12, 11, 76, 76}},  {32, "icon", {12, 11, 76, 76}},  {24, "icon", {0, 0, 100, 100}},
        {16, "icon", {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QImage shown = icon.pixmap(QSize(c.size, c.size)).toImage();
        ASSERT_EQ(shown.size(), QSize(c.size, c.size));
        // At 128 pixels k is 1.28, so the mask's rectangle {9, 6.1, 82, 82} becomes x 11.52, y
        // 7.808, and 104.96 wide and high.
        const qreal k = c.size / 100.0;
        const QRectF where(c.where.x() * k, c.where.y() * k, c.where.width() * k, c.where.height() * k);
        EXPECT_LT(differenceUnder(shown, rendered(QString::fromLatin1(c.figure), c.size, where)), 3.0);
        // And it is not the other figure.
        const char* other = QLatin1String(c.figure) == QLatin1String("mask") ? "icon" : "mask";
        // The other figure must differ by more than 10, so the first check cannot pass merely
        // because the two figures look alike under the covered pixels.
        EXPECT_GT(differenceUnder(shown, rendered(QString::fromLatin1(other), c.size, where)), 10.0);
    }
}

TEST(AppIcon, ScalableIconIsTheLargeIconsDrawing)
{
    // Rendered at 256 pixels, the scalable drawing must equal the 256-pixel raster icon exactly,
    // with no tolerance.
    const QByteArray doc = art::largeIconSvg();
    QSvgRenderer svg(doc);
    ASSERT_TRUE(svg.isValid());
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p, QRectF(0, 0, 256, 256));
    // Painting is ended before the comparison so that everything drawn has reached img.
    p.end();
    art::Context context(1.0);
    EXPECT_EQ(img, art::paintIcon(context, 256).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The tile's ids and the mask's cannot meet.
    EXPECT_EQ(doc.count("id=\"rings\""), 0);
    // Exactly one element carries the mask's rings id, so a reference to it inside the document
    // has a single target.
    EXPECT_EQ(doc.count("id=\"mask-rings\""), 1);
}

} // namespace
