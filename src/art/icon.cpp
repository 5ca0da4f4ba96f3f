#include <QFile>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPainter>
#include <QSvgRenderer>

#include "art/families.h"

namespace art {

namespace {

QByteArray figureText(const char* name)
{
    QFile f(QStringLiteral(":/art/%1.svg").arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What lies between a document's <svg ...> and </svg>.
QByteArray insideSvg(const QByteArray& doc)
{
    const qsizetype open = doc.indexOf("<svg");
    const qsizetype start = open < 0 ? -1 : doc.indexOf('>', open);
    const qsizetype end = doc.lastIndexOf("</svg>");
    return start < 0 || end < start ? QByteArray() : doc.mid(start + 1, end - start - 1);
}

} // namespace

QByteArray largeIconSvg()
{
    // The mask keeps its own drawing; its ids get a prefix so that they
    // cannot meet the tile's.
    QByteArray mask = insideSvg(figureText("mask"));
    mask.replace("id=\"", "id=\"mask-").replace("url(#", "url(#mask-");
    QByteArray doc = figureText("icontile");
    const qsizetype end = doc.lastIndexOf("</svg>");
    if (mask.isEmpty() || end < 0)
        return {};
    // The figure spans 8..92 across and 6..101 down in its own 100 x 100;
    // scaled by 0.82 it stands centred on the tile, clear of the frame.
    doc.insert(end, "  <g transform=\"translate(9 6.1) scale(0.82)\">" + mask + "</g>\n");
    return doc;
}

QImage paintIcon(Context& c, int logicalSize)
{
    QImage img = canvas(QSizeF(logicalSize, logicalSize), c.dpr());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, logicalSize, logicalSize);
    if (logicalSize >= kLargeIcon) {
        QSvgRenderer svg(largeIconSvg());
        svg.render(&p, square);
        return img;
    }
    if (logicalSize < kTiledIcon) {
        c.figures.draw(QStringLiteral("icon"), p, square);
        return img;
    }
    // The large icon's tile, plain, under the simpler mask.
    const qreal k = logicalSize / 100.0;
    QLinearGradient gold(0, 3 * k, 0, 97 * k);
    gold.setColorAt(0, QColor(0xff, 0xf0, 0xa0));
    gold.setColorAt(0.5, QColor(0xd2, 0x9a, 0x20));
    gold.setColorAt(1, QColor(0x7a, 0x4c, 0x06));
    p.setPen(QPen(QColor(0x3b, 0x23, 0x08), 1.4 * k + 0.3));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(3 * k, 3 * k, 94 * k, 94 * k), 16 * k, 16 * k);
    QRadialGradient lapis(50 * k, 40 * k, 58 * k);
    lapis.setColorAt(0, QColor(0x2a, 0x53, 0xb0));
    lapis.setColorAt(0.55, QColor(0x19, 0x32, 0x7c));
    lapis.setColorAt(1, QColor(0x0a, 0x14, 0x3a));
    p.setPen(Qt::NoPen);
    p.setBrush(lapis);
    p.drawRoundedRect(QRectF(10 * k, 10 * k, 80 * k, 80 * k), 10 * k, 10 * k);
    c.figures.draw(QStringLiteral("icon"), p, QRectF(12 * k, 11 * k, 76 * k, 76 * k));
    return img;
}

} // namespace art
