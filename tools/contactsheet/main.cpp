// Contact sheets of every picture, for review:
//   contactsheet [out-dir]                   writes contactsheet-1x.png and contactsheet-2x.png
//   contactsheet out-dir --only NAME [--ratio R]   writes NAME.png of one picture at ratio R
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <cstdio>

#include "art/pictures.h"
#include "platform/fonts.h"

namespace {

// One cell of the sheet: the caption under it, the picture, and the rectangle of that picture to
// draw, in logical units (device-independent size), not pixels.
struct Tile {
    QString label;
    QPixmap pixmap;
    QRectF source;  // logical part of the pixmap shown
};

// Each picture becomes one tile showing all of it. A name starting with "reel" is cut into six
// tiles instead, with `first` at 0, 5, 10, 15, 20 and 25.
QList<Tile> tilesOf(const Pictures& pictures)
{
    QList<Tile> tiles;
    for (const QString& name : pictures.names()) {
        const QPixmap pm = pictures.byName(name);
        const QSizeF size = pm.deviceIndependentSize();
        if (name.startsWith(QLatin1String("reel"))) {
            // A strip is 29 cells tall: show it in pieces of five cells.
            for (int first = 0; first < 29; first += 5) {
                // The last piece holds only four cells: first 25 gives last min(29, 28) = 28, so
                // the label reads "25-28".
                const int last = qMin(first + 4, 28);
                const qreal top = first * 100.0;
                // Each cell is 100 units tall, and the piece is cut short at the pixmap's real
                // height. For first 25, top is 2500 and the height is min(h, 2900) - 2500.
                const qreal height = qMin(size.height(), (last + 1) * 100.0) - top;
                tiles << Tile{QStringLiteral("%1 %2-%3").arg(name).arg(first).arg(last), pm,
                              QRectF(0, top, size.width(), height)};
            }
            continue;
        }
        tiles << Tile{name, pm, QRectF(QPointF(0, 0), size)};
    }
    return tiles;
}

// Lays all tiles out on a page 1400 logical units wide. It then paints them into an image sized in
// device pixels for `ratio`, so the 1x and 2x sheets share one layout.
QImage sheet(qreal ratio)
{
    const Pictures pictures(ratio);
    const QList<Tile> tiles = tilesOf(pictures);
    const qreal width = 1400, pad = 10, labelH = 15;

    // Flow the tiles into rows.
    QList<QPointF> places;
    qreal x = pad, y = pad, rowH = 0;
    for (const Tile& t : tiles) {
        // A narrow tile still takes 60 units so its caption has room.
        const qreal w = qMax(t.source.width(), 60.0);
        // Wrapping moves below the tallest tile of the finished row, plus its caption strip and
        // padding.
        if (x + w > width - pad) {
            x = pad;
            y += rowH + labelH + pad;
            rowH = 0;
        }
        places << QPointF(x, y);
        x += w + pad;
        rowH = qMax(rowH, t.source.height());
    }
    // The page ends after the last row's caption and a margin.
    const qreal height = y + rowH + labelH + pad;

    // The pixel size is multiplied by the ratio, and setDevicePixelRatio keeps painter coordinates
    // logical. At ratio 2 the image is 2800 pixels wide.
    QImage img(qRound(width * ratio), qRound(height * ratio), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(QColor(92, 96, 104));
    QPainter p(&img);
    // Scaling is not smoothed, so a picture whose own pixel ratio differs from the sheet's shows
    // as hard pixels rather than blur.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    for (int i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        const QRectF target(places[i], t.source.size());
        // A checker behind each picture shows where it is transparent.
        for (qreal cy = 0; cy < target.height(); cy += 8)
            for (qreal cx = 0; cx < target.width(); cx += 8)
                p.fillRect(QRectF(target.left() + cx, target.top() + cy, qMin(8.0, target.width() - cx),
                                  qMin(8.0, target.height() - cy)),
                           (int(cx / 8) + int(cy / 8)) % 2 ? QColor(200, 200, 200) : QColor(160, 160, 160));
        // The source rectangle of drawPixmap is in the pixmap's own pixels. A reel piece starting
        // at logical row 500 is read from pixel row 1000 of a 2x pixmap.
        const qreal dpr = t.pixmap.devicePixelRatio();
        p.drawPixmap(target, t.pixmap,
                     QRectF(t.source.topLeft() * dpr, t.source.size() * dpr));
        p.setPen(Qt::white);
        // The caption box is at least 60 units wide plus 40 more, so a long name may run into the
        // gap beside a narrow tile.
        p.drawText(QRectF(target.left(), target.bottom() + 1, qMax(target.width(), 60.0) + 40, labelH),
                   Qt::AlignLeft | Qt::AlignTop, t.label);
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // With no display given, Qt runs offscreen; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();

    // Options are taken out of the list with their values, so whatever is left first is the output
    // folder. A trailing option with no value stays in the list.
    QStringList args = app.arguments().mid(1);
    QString only;
    qreal ratio = 1;
    const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
    if (onlyAt >= 0 && onlyAt + 1 < args.size()) {
        only = args[onlyAt + 1];
        args.remove(onlyAt, 2);
    }
    const qsizetype ratioAt = args.indexOf(QStringLiteral("--ratio"));
    if (ratioAt >= 0 && ratioAt + 1 < args.size()) {
        // Text that is not a number gives 0 here. The ratio is only used for --only; the full
        // sheets always render at 1 and 2.
        ratio = args[ratioAt + 1].toDouble();
        args.remove(ratioAt, 2);
    }
    const QDir out(args.isEmpty() ? QStringLiteral(".") : args.first());
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    if (!only.isEmpty()) {
        const Pictures pictures(ratio);
        const QPixmap pm = pictures.byName(only);
        if (pm.isNull()) {
            std::fprintf(stderr, "no picture named %s\n", qPrintable(only));
            return 1;
        }
        // Spaces in the name become underscores in the file name.
        const QString file = out.filePath(QString(only).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png"));
        return pm.toImage().save(file) ? 0 : 1;
    }
    // Writes both sheets and prints each path written; the first failure stops with exit code 1.
    for (qreal r : {1.0, 2.0}) {
        const QString file = out.filePath(QStringLiteral("contactsheet-%1x.png").arg(r));
        if (!sheet(r).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
