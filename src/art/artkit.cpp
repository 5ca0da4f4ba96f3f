/*
 * Builds the program's painted art: canvases sized in logical units at a device pixel ratio, fonts
 * and centred text outlines, a seeded papyrus texture, bevels, metal lettering, a pale grey
 * version of an image, and SVG figures. Papyrus works in logical units divided out of device
 * pixels, and all its noise comes from the seed, so one seed gives the same sheet at any ratio.
 * Figures loads one SVG renderer per name on first use and keeps one rendered image per name and
 * logical size.
 */
#include "art/artkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QSvgRenderer>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

QImage opaqueCanvas(QSizeF logical, qreal dpr)
{
    // The pixels are left unset, so the caller must paint every one; at 643 by 450 logical and
    // ratio 1.5 the image is 965 by 675 device pixels.
    QImage img(qRound(logical.width() * dpr), qRound(logical.height() * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    return img;
}

QImage canvas(QSizeF logical, qreal dpr, QColor fill)
{
    // Only a fully opaque fill gets the format without alpha; any translucent fill keeps a
    // premultiplied alpha channel so the transparency survives.
    QImage img(qRound(logical.width() * dpr), qRound(logical.height() * dpr),
               fill.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(fill);
    return img;
}

QFont font(const QString& family, qreal pixelSize, int weight, bool italic)
{
    QFont f(family);
    // Rounded to whole pixels and at least 1, so a size under 0.5 still gives a usable font;
    // hinting is off so glyph shapes scale alike at every ratio.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QPainterPath textPath(const QString& text, const QFont& f, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    // Centres the ink's bounding box on the point, not the baseline or font metrics.
    path.translate(centre - box.center());
    return path;
}

namespace {

// Small deterministic noise: a hash of two integers to [0, 1).
inline double hash01(quint32 a, quint32 b)
{
    quint32 h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca77u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // The low 24 bits over 2^24 give a value in [0, 1) in steps of 1/16777216.
    return (h & 0xffffff) / double(0x1000000);
}

// Smoothstep: 0 gives 0, 0.5 gives 0.5, 1 gives 1, with zero slope at both ends.
inline double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise along one axis, period 256.
struct Noise1 {
    explicit Noise1(quint32 seed)
    {
        for (int i = 0; i < 256; ++i)
            v[i] = float(hash01(seed, quint32(i)));
    }
    // x must not be negative: int() truncates toward zero. Example: x = 257.25 gives f = 257, i =
    // 1, t = 0.25 eased to 0.15625, a blend of v[1] and v[2].
    float at(float x) const  // x >= 0
    {
        const int f = int(x);
        const int i = f & 255;
        float t = x - float(f);
        t = t * t * (3 - 2 * t);
        return v[i] + (v[(i + 1) & 255] - v[i]) * t;
    }
    float v[256];
};

} // namespace

QImage papyrus(QSizeF logical, qreal dpr, quint32 seed, qreal shade)
{
    QImage img = opaqueCanvas(logical, dpr);
    const int w = img.width(), h = img.height();
    const Noise1 streaks(seed ^ 0xa5a5u);

    // The laid strips of a sheet: vertical bands of slightly different tone.
    std::vector<float> band(static_cast<size_t>(w));
    {
        Rng rng(seed);
        double x = -rng.range(0, 8), tone = 0;
        double next = x;
        for (int dx = 0; dx < w; ++dx) {
            const double u = dx / dpr;
            // A loop, not a test: next starts at or below 0, so the first pixel always draws a
            // tone, and a narrow band can be skipped whole.
            while (u >= next) {
                tone = -rng.range(0.0, 0.075);
                next += rng.range(5, 13);
                if (rng.uniform() < 0.5)
                    next += rng.range(1, 5);
            }
            band[size_t(dx)] = float(tone);
        }
    }
    // Soft stains: a slow tone along each axis. Summed, they read as the
    // uneven soaking of a sheet and cost nothing per pixel.
    const Noise1 stains(seed ^ 0x5157u);
    std::vector<float> column(static_cast<size_t>(w));
    for (int dx = 0; dx < w; ++dx) {
        const double u = dx / dpr;
        // Stains step once per 70 logical units; (at - 0.5) * 0.06 keeps them within plus or minus
        // 0.03.
        column[static_cast<size_t>(dx)] =
            band[static_cast<size_t>(dx)] + (stains.at(float(u / 70.0)) - 0.5f) * 0.06f;
    }
    std::vector<float> shareX(static_cast<size_t>(w));
    for (int dx = 0; dx < w; ++dx)
        shareX[static_cast<size_t>(dx)] = float(dx / dpr / logical.width() * 0.5);

    const QColor c0 = ink::papyrusLight, c1 = ink::papyrus;
    const float r0 = c0.red(), g0 = c0.green(), b0 = c0.blue();
    const float rd = c1.red() - r0, gd = c1.green() - g0, bd = c1.blue() - b0;
    for (int dy = 0; dy < h; ++dy) {
        const double v = dy / dpr;
        // Horizontal fibres: each thin row has its own tone, seen in streaks.
        const quint32 row = quint32(v * 1.7);
        // row steps every 1/1.7 logical units; fibre lies in [-0.0992, 0.0608), so fibres mostly
        // darken.
        const float fibre = float((hash01(seed, row) - 0.62) * 0.16);
        const float offset = float(hash01(seed + 1, row) * 256);
        // Divided by the ratio so a streak's length stays the same in logical units.
        const float scale = float((0.02 + 0.05 * hash01(seed + 2, row)) / dpr);
        // The offset 128 reads another stretch of the stains table, so the row tone differs from
        // the column tone.
        const float rowTone = (stains.at(float(v / 70.0 + 128)) - 0.5f) * 0.06f;
        const float shareY = float(v / logical.height() * 0.5);
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(dy));
        // Reseeded per row, so the grain does not depend on the rows painted before it.
        quint32 noise = seed * 2654435761u + quint32(dy) * 40503u;
        for (int dx = 0; dx < w; ++dx) {
            const size_t i = static_cast<size_t>(dx);
            const float t = std::min(1.0f, shareX[i] + shareY);
            // Only noise above 0.45 shows, rescaled so 0.45 gives 0 and 1.0 gives 1.
            const float streak = std::max(0.0f, streaks.at(float(dx) * scale + offset) - 0.45f) * (1 / 0.55f);
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Grain lies in [-0.025, 0.025).
            const float grain = float(noise & 1023) * (0.05f / 1024) - 0.025f;
            const float tone = float(shade) * (1 + column[i] + rowTone + fibre * streak + grain);
            line[dx] = qRgb(std::clamp(int((r0 + rd * t) * tone + 0.5f), 0, 255),
                            std::clamp(int((g0 + gd * t) * tone + 0.5f), 0, 255),
                            std::clamp(int((b0 + bd * t) * tone + 0.5f), 0, 255));
        }
    }
    return img;
}

void paintBevel(QPainter& p, const QRectF& r, qreal width, QColor light, QColor dark)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    const QPointF d(width, width), dx(-width, width), dy(width, -width);
    // The lit polygon covers the top and left edges, the shade the bottom and right; they meet on
    // the diagonals at the top right and bottom left corners.
    QPolygonF lit{tl, tr, tr + dx, tl + d, bl + dy, bl};
    QPolygonF shade{br, bl, bl + dy, br - d, tr + dx, tr};
    p.setBrush(light);
    p.drawPolygon(lit);
    p.setBrush(dark);
    p.drawPolygon(shade);
    p.restore();
}

void paintLettering(QPainter& p, const QPainterPath& path, const Lettering& l)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The rim is stroked once and filled twice: as the shadow and as the rim.
    QPainterPath rim = path;
    if (l.outlineWidth > 0) {
        QPainterPathStroker stroker;
        // The stroke is centred on the glyph edge, so twice the width puts outlineWidth outside
        // it; adding the glyph and winding fill keeps counters and overlaps filled.
        stroker.setWidth(l.outlineWidth * 2);
        // Glyph outlines are flattened into many short segments: bevel joins
        // look round on them and cost a fraction of round or miter joins.
        stroker.setJoinStyle(Qt::BevelJoin);
        stroker.setCapStyle(Qt::FlatCap);
        rim = stroker.createStroke(path);
        rim.addPath(path);
        rim.setFillRule(Qt::WindingFill);
    }
    // With no outline the rim is the glyph path itself, so the shadow takes the glyph's shape.
    if (l.shadow.alpha() > 0) {
        p.setBrush(l.shadow);
        p.drawPath(rim.translated(l.shadowOffset));
    }
    if (l.outlineWidth > 0) {
        p.setBrush(l.outline);
        p.drawPath(rim);
    }
    const QRectF box = path.boundingRect();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    // Polished metal: light above a crisp horizon, deeper below it.
    g.setColorAt(0, l.top.lighter(104));
    g.setColorAt(0.47, l.top.darker(106));
    g.setColorAt(0.53, l.bottom);
    g.setColorAt(1, l.bottom.darker(125));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

QImage greyed(QImage img)
{
    // Either kept format reads as premultiplied QRgb; RGB32 has alpha 255, so the division below
    // holds.
    if (img.format() != QImage::Format_ARGB32_Premultiplied && img.format() != QImage::Format_RGB32)
        img = std::move(img).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            // Luma of the unpremultiplied colour, squeezed into a pale band.
            const int luma = (qRed(px) * 77 + qGreen(px) * 150 + qBlue(px) * 29) / a;
            // Worked numbers at full alpha: black gives 106, mid grey 128 gives 150, white (luma
            // 256) gives 194; multiplying by a/255 premultiplies again.
            const int v = qBound(0, 150 + (luma - 128) * 35 / 100, 255) * a / 255;
            // Blue gains up to 4 at full alpha, a faint cool tint.
            line[x] = qRgba(v, v, v + (4 * a / 255), a);
        }
    }
    return img;
}

Figures::Figures(qreal dpr) : dpr_(dpr) {}
Figures::~Figures() = default;

QSvgRenderer& Figures::renderer(const QString& name)
{
    auto it = renderers_.find(name);
    if (it == renderers_.end())
        it = renderers_.insert(name, std::make_shared<QSvgRenderer>(QStringLiteral(":/art/%1.svg").arg(name)));
    return **it;
}

const QImage& Figures::render(const QString& name, QSizeF logical)
{
    // The ratio is fixed per Figures, so only name and logical size need to tell cached images
    // apart.
    const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(logical.width()).arg(logical.height());
    auto it = images_.find(key);
    if (it == images_.end()) {
        QImage img = canvas(logical, dpr_);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The image's ratio makes the painter work in logical units while the SVG renders at full
        // device resolution.
        renderer(name).render(&p, QRectF(QPointF(0, 0), logical));
        p.end();
        it = images_.insert(key, img);
    }
    return *it;
}

void Figures::draw(const QString& name, QPainter& p, const QRectF& r)
{
    // Bypasses the image cache: the vectors are rendered into the painter on every call.
    renderer(name).render(&p, r);
}

} // namespace art
