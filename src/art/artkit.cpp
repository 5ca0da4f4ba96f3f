#include "art/artkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

namespace art {

QImage canvas(QSizeF logical, qreal dpr, QColor fill)
{
    QImage img(qRound(logical.width() * dpr), qRound(logical.height() * dpr),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(fill);
    return img;
}

QFont font(const QString& family, qreal pixelSize, int weight, bool italic)
{
    QFont f(family);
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
    path.translate(centre - box.center());
    return path;
}

static QColor shaded(QColor c, qreal shade)
{
    return QColor::fromRgbF(qBound(0.0, c.redF() * shade, 1.0), qBound(0.0, c.greenF() * shade, 1.0),
                            qBound(0.0, c.blueF() * shade, 1.0), c.alphaF());
}

void paintPapyrus(QPainter& p, const QRectF& r, quint32 seed, qreal shade)
{
    Rng rng(seed);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, shaded(ink::papyrusLight, shade));
    g.setColorAt(0.6, shaded(ink::papyrus, shade));
    g.setColorAt(1, shaded(ink::papyrus.darker(104), shade));
    p.fillRect(r, g);

    // The laid strips of a papyrus sheet: broad vertical bands...
    p.setPen(Qt::NoPen);
    for (qreal x = r.left() - rng.range(0, 8); x < r.right();) {
        const qreal w = rng.range(5, 13);
        QColor c = ink::fibre;
        c.setAlpha(int(rng.range(4, 20)));
        p.fillRect(QRectF(x, r.top(), w, r.height()), c);
        x += w + rng.range(1, 7);
    }
    // ...crossed by thin horizontal fibres.
    const int fibres = int(r.height() * r.width() / 260.0) + 4;
    for (int i = 0; i < fibres; ++i) {
        const qreal y = r.top() + rng.uniform() * r.height();
        const qreal len = rng.range(0.15, 0.7) * r.width();
        const qreal x0 = r.left() + rng.range(-0.2, 1.0) * r.width();
        const bool dark = rng.uniform() < 0.7;
        QColor c = dark ? ink::fibre : QColor(255, 250, 230);
        c.setAlpha(int(rng.range(10, dark ? 38 : 60)));
        p.setPen(QPen(c, rng.range(0.4, 1.1)));
        p.drawLine(QPointF(x0, y), QPointF(x0 + len, y + rng.range(-0.6, 0.6)));
    }
    p.restore();
}

void addGrain(QImage& img, const QRect& deviceRect, int amplitude, quint32 seed)
{
    Rng rng(seed);
    const QRect r = deviceRect.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            const int n = int(rng.next() % unsigned(2 * amplitude + 1)) - amplitude;
            const int d = n * a / 255;
            line[x] = qRgba(qBound(0, qRed(px) + d, a), qBound(0, qGreen(px) + d, a),
                            qBound(0, qBlue(px) + d, a), a);
        }
    }
}

void paintBevel(QPainter& p, const QRectF& r, qreal width, QColor light, QColor dark)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    const QPointF d(width, width), dx(-width, width), dy(width, -width);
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
    if (l.shadow.alpha() > 0) {
        p.setPen(QPen(l.shadow, l.outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(l.shadow);
        p.drawPath(path.translated(l.shadowOffset));
    }
    if (l.outlineWidth > 0) {
        p.setPen(QPen(l.outline, l.outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    const QRectF box = path.boundingRect();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, l.top);
    g.setColorAt(0.45, l.top);
    g.setColorAt(0.55, l.bottom);
    g.setColorAt(1, l.bottom.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

QImage greyed(const QImage& src)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            if (a == 0)
                continue;
            // Luma of the unpremultiplied colour, squeezed into a pale band.
            const int luma = (qRed(px) * 77 + qGreen(px) * 150 + qBlue(px) * 29) / a;
            const int v = qBound(0, 150 + (luma - 128) * 35 / 100, 255) * a / 255;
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
    const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(logical.width()).arg(logical.height());
    auto it = images_.find(key);
    if (it == images_.end()) {
        QImage img = canvas(logical, dpr_);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderer(name).render(&p, QRectF(QPointF(0, 0), logical));
        p.end();
        it = images_.insert(key, img);
    }
    return *it;
}

void Figures::draw(const QString& name, QPainter& p, const QRectF& r)
{
    renderer(name).render(&p, r);
}

} // namespace art
