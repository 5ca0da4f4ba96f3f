#include "art/payschedule.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "art/families.h"
#include "machine/paytable.h"

namespace {

constexpr std::array<Symbol, kPayingSymbols> kBoxOrder = {
    Symbol::Scarab, Symbol::Eye,  Symbol::Goddess, Symbol::Portrait, Symbol::Falcon,
    Symbol::Ankh,   Symbol::King, Symbol::Queen,   Symbol::Jack,     Symbol::Nine};

// Scatters on the screen that start the free spins.
constexpr int kTriggerScatters = 3;

} // namespace

QList<PayBox> payScheduleBoxes()
{
    QList<PayBox> boxes;
    for (Symbol s : kBoxOrder) {
        PayBox box{s, {}};
        for (int run = 2; run <= 5; ++run)
            if (const int pay = payMultiplier(s, run); pay > 0)
                box.pays << QStringLiteral("%1 = %2").arg(run).arg(pay);
        boxes << box;
    }
    return boxes;
}

QStringList payScheduleScatterLines()
{
    QStringList lines;
    for (int count = 2; count <= 5; ++count)
        lines << QStringLiteral("%1=%2 x coins").arg(count).arg(scatterMultiplier(count));
    return lines;
}

QStringList payScheduleNote()
{
    // The triggering spin is the first of the spins awarded.
    return {QStringLiteral("Any %1 sphinx's will").arg(kTriggerScatters),
            QStringLiteral("trigger %1 free spins").arg(kFreeSpinsPerTrigger - 1)};
}

QString payScheduleTitle() { return QStringLiteral("Dak Pay Schedule"); }
QString payScheduleWildLine() { return QStringLiteral("The mask stands in for all symbols except scatters"); }
QString payScheduleTab() { return QStringLiteral("1 credit"); }

namespace art {

QFont payScheduleTitleFont()
{
    // URW's Chancery (fonts-urw-base35): a calligraphic italic, in its only
    // weight, so nothing is emboldened by hand.
    return font(QStringLiteral("Z003"), 40, QFont::Medium, true);
}

namespace {

constexpr QSizeF kSize{450, 340};
constexpr qreal kBoxW = 100, kBoxH = 68, kGap = 6, kLeft = 17;
constexpr qreal kRowTop[3] = {88, 172, 256};
constexpr qreal kTextLeft = 51;  // the pays, right of the symbol

// The pays' font: as large as lets the longest line fit its box.
QFont paysFont(const QList<PayBox>& boxes)
{
    for (qreal px = 12.5;; px -= 0.5) {
        const QFont f = font(QStringLiteral("Comic Neue"), px, QFont::Bold);
        const QFontMetricsF m(f);
        qreal widest = 0;
        for (const PayBox& box : boxes)
            for (const QString& line : box.pays)
                widest = qMax(widest, m.horizontalAdvance(line));
        if (widest <= kBoxW - kTextLeft - 4 || px <= 8)
            return f;
    }
}

const QColor kNavy(10, 24, 110);
const QColor kRed(190, 40, 24);

void drawText(QPainter& p, const QString& text, const QFont& f, QPointF baselineLeft, QColor colour)
{
    p.setFont(f);
    p.setPen(colour);
    p.drawText(baselineLeft, text);
}

// The symbols' figures are already drawn at 100 x 100 for the reels; a
// smooth reduction of those is as sharp here and far cheaper than drawing
// the SVG again.
void drawFigure(Context& c, QPainter& p, const QString& name, const QRectF& target)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, c.figures.render(name, {100, 100}));
    p.restore();
}

void paintBox(Context& c, QPainter& p, const PayBox& box, QPointF topLeft, const QFont& f)
{
    // The tab above the box.
    const QRectF tab(topLeft.x() + 8, topLeft.y() - 12, 50, 13);
    p.setPen(QPen(kRed, 1));
    p.setBrush(QColor(255, 236, 200));
    p.drawRoundedRect(tab, 4, 4);
    p.setPen(Qt::NoPen);
    p.drawRect(tab.adjusted(0.5, 8, -0.5, 1));
    p.setFont(font(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
    p.setPen(kRed);
    p.drawText(tab.adjusted(0, -1, 0, 0), Qt::AlignCenter, payScheduleTab());

    const QRectF r(topLeft, QSizeF(kBoxW, kBoxH));
    p.setPen(QPen(kRed, 1.2));
    p.setBrush(QColor(255, 250, 234, 200));
    p.drawRoundedRect(r, 8, 8);
    drawFigure(c, p, QString::fromLatin1(symbolName(box.symbol)).toLower(),
               QRectF(r.left() + 3, r.center().y() - 23, 46, 46));

    const qreal lineH = 14;
    qreal y = r.center().y() - lineH * box.pays.size() / 2 + 10.5;
    for (const QString& line : box.pays) {
        drawText(p, line, f, QPointF(r.left() + kTextLeft, y), kNavy);
        y += lineH;
    }
}

} // namespace

QImage paintPaySchedule(Context& c)
{
    const QRectF all(QPointF(0, 0), kSize);
    QImage img = papyrus(kSize, c.dpr(), 0x5c4edu, 1.02);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(all, QColor(255, 250, 235, 60));

    // The double yellow frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(236, 190, 40), 4));
    p.drawRect(all.adjusted(3, 3, -3, -3));
    p.setPen(QPen(QColor(150, 100, 10), 0.8));
    p.drawRect(all.adjusted(1, 1, -1, -1));
    p.drawRect(all.adjusted(5, 5, -5, -5));
    p.setPen(QPen(QColor(236, 190, 40), 1.6));
    p.drawRect(all.adjusted(9, 9, -9, -9));

    // Title, clear of the close button at the top right.
    const QPainterPath title = textPath(payScheduleTitle(), payScheduleTitleFont(), QPointF(200, 29));
    Lettering l;
    l.top = QColor(40, 70, 255);
    l.bottom = QColor(0, 10, 200);
    l.outline = QColor(255, 240, 190);
    l.outlineWidth = 1.2;
    l.shadow = QColor(40, 20, 0, 90);
    l.shadowOffset = {1.2, 1.4};
    paintLettering(p, title, l);

    // The wild's line.
    drawFigure(c, p, QStringLiteral("mask"), QRectF(16, 46, 34, 34));
    drawText(p, payScheduleWildLine(), font(QStringLiteral("Comic Neue"), 13.5, QFont::Bold), QPointF(56, 67), kRed);

    const QList<PayBox> boxes = payScheduleBoxes();
    const QFont pays = paysFont(boxes);
    for (int i = 0; i < boxes.size(); ++i)
        paintBox(c, p, boxes[i], QPointF(kLeft + (i % 4) * (kBoxW + kGap), kRowTop[i / 4]), pays);

    // The scatter area in place of the last two boxes of the last row.
    const qreal sx = kLeft + 2 * (kBoxW + kGap);
    const qreal top = kRowTop[2] - 12;
    const QStringList scatter = payScheduleScatterLines();
    const QFont sf = font(QStringLiteral("Comic Neue"), 11.5, QFont::Bold);
    drawText(p, scatter[0], sf, QPointF(sx + 2, top + 9), kNavy);
    drawText(p, scatter[1], sf, QPointF(sx + 2, top + 20), kNavy);
    drawFigure(c, p, QStringLiteral("sphinx"), QRectF(sx + 8, top + 17, 50, 50));
    drawText(p, scatter[2], sf, QPointF(sx + 2, top + 74), kNavy);
    drawText(p, scatter[3], sf, QPointF(sx + 2, top + 85), kNavy);
    const QStringList note = payScheduleNote();
    const QFont nf = font(QStringLiteral("Comic Neue"), 13, QFont::Bold);
    drawText(p, note[0], nf, QPointF(sx + 82, top + 40), kRed);
    drawText(p, note[1], nf, QPointF(sx + 82, top + 56), kRed);
    p.end();
    return img;
}

} // namespace art
