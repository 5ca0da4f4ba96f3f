#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "art/families.h"

namespace art {

namespace {

constexpr QSizeF kSize{645, 476};

// The reel windows, in pixels: lefts 800, 2440, 4090, 5750, 7390 twips,
// top 790 twips, 1500 x 4500 twips each.
QRectF reelWindow(int reel)
{
    static constexpr int lefts[kReels + 1] = {0, 800, 2440, 4090, 5750, 7390};
    return QRectF(lefts[reel] / 15.0, 790 / 15.0, 100, 300);
}

void paintRoller(QPainter& p, const QRectF& r)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(92, 56, 18));
    g.setColorAt(0.35, QColor(214, 170, 96));
    g.setColorAt(0.6, QColor(160, 112, 48));
    g.setColorAt(1, QColor(70, 40, 10));
    p.fillRect(r, g);
}

void paintHeading(QPainter& p, const QString& text, qreal left)
{
    const QFont f = font(QStringLiteral("DejaVu Serif"), 11.5, QFont::Black);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    path.translate(left - box.left(), 6.5 - box.center().y());
    Lettering l;
    l.top = QColor(150, 60, 190);
    l.bottom = QColor(92, 20, 130);
    l.outline = QColor(255, 246, 220);
    l.outlineWidth = 1.1;
    l.shadow = QColor(60, 20, 0, 60);
    l.shadowOffset = {0.7, 0.8};
    paintLettering(p, path, l);
}

// A lapis plaque under a dollar label, so its white figures read on the
// light papyrus.
void paintPlaque(QPainter& p, int leftTwips, int widthTwips)
{
    const QRectF r(leftTwips / 15.0 - 4, 1, widthTwips / 15.0 + 2, 15.5);
    QLinearGradient lapis(r.topLeft(), r.bottomLeft());
    lapis.setColorAt(0, QColor(40, 62, 140));
    lapis.setColorAt(1, QColor(14, 26, 78));
    p.setPen(QPen(QColor(214, 170, 60), 1));
    p.setBrush(lapis);
    p.drawRoundedRect(r, 3, 3);
}

} // namespace

QImage paintBackground(Context& c)
{
    const QRectF all(QPointF(0, 0), kSize);
    QImage img = papyrus(kSize, c.dpr(), 0xd4c7u);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Age at the edges of the sheet.
    QRadialGradient age(QPointF(322, 230), 420);
    age.setColorAt(0, QColor(255, 248, 225, 0));
    age.setColorAt(0.7, QColor(255, 248, 225, 0));
    age.setColorAt(1, QColor(120, 72, 20, 110));
    p.fillRect(all, age);

    // A frieze of faint hieroglyphs where the buttons stand: seen when a
    // button hides during free spins.
    p.setOpacity(0.17);
    const QImage& glyphs = c.figures.render(QStringLiteral("hieroglyphs"), {60, 60});
    for (qreal x = 12; x < 630; x += 60)
        p.drawImage(QPointF(x, 364), glyphs);
    p.setOpacity(1);

    // The black frame with its yellow border, around the five openings.
    const QRectF frame(reelWindow(1).left() - 8, reelWindow(1).top() - 8,
                       reelWindow(5).right() - reelWindow(1).left() + 16, 316);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 36, 6, 70));
    p.drawRoundedRect(frame.translated(2, 3), 4, 4);
    QLinearGradient yellow(frame.topLeft(), frame.bottomRight());
    yellow.setColorAt(0, QColor(255, 236, 96));
    yellow.setColorAt(0.5, QColor(240, 196, 40));
    yellow.setColorAt(1, QColor(200, 146, 20));
    p.setBrush(yellow);
    p.drawRoundedRect(frame, 4, 4);
    const QRectF black = frame.adjusted(4, 4, -4, -4);
    QLinearGradient ebony(black.topLeft(), black.bottomLeft());
    ebony.setColorAt(0, QColor(24, 22, 26));
    ebony.setColorAt(1, QColor(6, 6, 8));
    p.setBrush(ebony);
    p.drawRect(black);
    p.setPen(QPen(QColor(120, 80, 10), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(0.4, 0.4, -0.4, -0.4), 4, 4);
    for (int reel = 1; reel <= kReels; ++reel) {
        const QRectF opening = reelWindow(reel);
        p.setPen(QPen(QColor(200, 150, 30), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(opening.adjusted(-1.2, -1.2, 1.2, 1.2));
        p.fillRect(opening, Qt::white);
    }

    // The scroll's rolled ends.
    paintRoller(p, QRectF(0, 0, 6, kSize.height()));
    paintRoller(p, QRectF(637, 0, 8, kSize.height()));

    // The headings over the meters (CREDIT over PANELBANK at 800 twips, WIN
    // over LABWIN at 3500, LAST BET over LABLAST at 5200).
    paintHeading(p, QStringLiteral("CREDIT"), 800 / 15.0);
    paintHeading(p, QStringLiteral("WIN"), 3500 / 15.0);
    paintHeading(p, QStringLiteral("LAST BET"), 5200 / 15.0);
    // Lblcredit, lblwin and lbllast to the right of each heading.
    paintPlaque(p, 2040, 1095);
    paintPlaque(p, 4080, 855);
    paintPlaque(p, 6720, 735);

    // The Egyptian figure at the top left, the small golden sphinx at the
    // top right.
    c.figures.draw(QStringLiteral("scrollfigure"), p, QRectF(6, 0, 46, 46));
    c.figures.draw(QStringLiteral("sphinx"), p, QRectF(580, -10, 58, 58));
    p.end();
    return img;
}

} // namespace art
