/*
 * Paints the reel pictures: a papyrus cell ground with a vignette and seams, each symbol as a
 * rendered figure with a blurred shadow over a copy of that ground, whole reel strips stacked from
 * the symbol pictures, and a faint hieroglyph tile. The Context passed in supplies the device
 * pixel ratio, the cached ground, the figure renderer and the symbol pictures.
 */
#include <QPainter>
#include <QRadialGradient>

#include "art/families.h"

namespace art {

namespace {

const char* figureOf(Symbol s)
{
    // Indexed by the Symbol's integer value, so these names must keep the enumerators' order.
    static const char* const files[kSymbolCount] = {
        "nine", "jack", "queen", "king", "ankh", "falcon",
        "portrait", "goddess", "eye", "scarab", "mask", "sphinx"};
    return files[static_cast<int>(s)];
}

// A soft shadow cast by a figure: its alpha, blurred by a cheap
// down-and-up scale, tinted dark.
QImage shadowOf(const QImage& figure, int blurDivisor)
{
    // qMax keeps the shrunk image at least one pixel wide and high; a 100-pixel figure with
    // divisor 12 shrinks to 8 pixels and grows back blurred.
    const QSize small(qMax(1, figure.width() / blurDivisor), qMax(1, figure.height() / blurDivisor));
    QImage s = figure.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .scaled(figure.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&s);
    // SourceIn keeps the blurred alpha but replaces every colour with the tint, so the shadow has
    // the figure's soft outline.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(s.rect(), QColor(60, 36, 6, 150));
    p.end();
    // Matching the figure's ratio makes the shadow draw at the figure's logical size.
    s.setDevicePixelRatio(figure.devicePixelRatio());
    return s;
}

} // namespace

QImage paintCellGround(Context& c)
{
    QImage img = papyrus({100, 100}, c.dpr(), 0x51ce11u);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Darker towards the edges, so each cell of a moving strip reads as a tile.
    QRadialGradient v(QPointF(50, 46), 72);
    v.setColorAt(0, QColor(255, 250, 232, 70));
    v.setColorAt(0.55, QColor(255, 250, 232, 0));
    v.setColorAt(1, QColor(120, 80, 20, 70));
    p.fillRect(QRectF(0, 0, 100, 100), v);
    // A thin seam between the cells of a strip.
    p.fillRect(QRectF(0, 0, 100, 1), QColor(255, 248, 225, 150));
    p.fillRect(QRectF(0, 99, 100, 1), QColor(120, 86, 34, 120));
    p.end();
    return img;
}

QImage paintSymbol(Context& c, Symbol s)
{
    // The copy is painted on, leaving the shared cell ground untouched for the other symbols.
    QImage img = c.cellGround().copy();
    img.setDevicePixelRatio(c.dpr());
    const QImage& figure = c.figures.render(QString::fromLatin1(figureOf(s)), {100, 100});
    QPainter p(&img);
    // Drawn first and offset down and right, so the figure covers most of its own shadow.
    p.drawImage(QPointF(1.2, 2.0), shadowOf(figure, 12));
    p.drawImage(QPointF(0, 0), figure);
    return img;
}

QImage paintStrip(Context& c, int reel)
{
    QImage img = opaqueCanvas({100, 2899}, c.dpr());
    QPainter p(&img);
    // Source replaces pixels rather than blending, so each cell lands exactly as its symbol
    // picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int cell = 0; cell < kStripPictureCells; ++cell)
        p.drawImage(QPointF(0, 100 * cell), c.symbol(stripPictureCell(reel, cell)));
    return img;
}

QImage paintPlainTile(Context& c)
{
    QImage img = c.cellGround().copy();
    img.setDevicePixelRatio(c.dpr());
    QPainter p(&img);
    p.setOpacity(0.22);
    p.drawImage(QPointF(0, 0), c.figures.render(QStringLiteral("hieroglyphs"), {100, 100}));
    return img;
}

} // namespace art
