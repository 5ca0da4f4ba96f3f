/*
 * Paints the 30 x 30 line badges, 1..40 in all. An index up to kLines gives a played badge on that
 * line's own ground colour. A higher index gives an unplayed, near-white badge for line index −
 * kLines. Each badge is a diagonal gradient, a bevel, a dark hairline border and the centred line
 * number in outlined lettering.
 */
#include <QLinearGradient>
#include <QPainter>

#include "art/families.h"

namespace art {

namespace {

// Ground colours of the line badges 1..20.
const QColor kLineGround[kLines + 1] = {
    {},
    {0, 255, 255},   {0, 255, 0},     {255, 198, 198}, {198, 0, 198},   {0, 0, 255},
    {198, 66, 0},    {255, 0, 0},     {198, 198, 255}, {0, 0, 198},     {255, 231, 198},
    {255, 0, 255},   {0, 132, 132},   {198, 198, 0},   {255, 198, 255}, {165, 115, 115},
    {132, 0, 0},     {0, 198, 198},   {255, 132, 0},   {255, 255, 0},   {231, 132, 231},
};

} // namespace

QImage paintLineBadge(Context& c, int index)
{
    const bool played = index <= kLines;
    const int line = played ? index : index - kLines;
    const QColor ground = played ? kLineGround[line] : QColor(255, 255, 255);

    QImage img = canvas({30, 30}, c.dpr(), Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, 30, 30);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, played ? ground.lighter(118) : ground);
    g.setColorAt(1, played ? ground.darker(112) : QColor(236, 236, 236));
    p.fillRect(r, g);
    if (played)
        paintBevel(p, r, 3, QColor(255, 255, 255, 150), QColor(0, 0, 0, 110));
    else
        paintBevel(p, r, 3, QColor(255, 255, 255), QColor(0, 0, 0, 45));
    p.setPen(QPen(QColor(0, 0, 0, played ? 170 : 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));

    // Two-digit numbers get 16 px instead of 19 so they stay inside the 30-pixel square.
    const QPainterPath digits = textPath(QString::number(line),
                                         font(QStringLiteral("DejaVu Sans"), line < 10 ? 19 : 16, QFont::Black),
                                         QPointF(15, 15.2));
    Lettering l;
    if (played) {
        l.top = QColor(255, 255, 255);
        l.bottom = QColor(232, 232, 232);
        l.outline = QColor(20, 20, 30);
        l.outlineWidth = 1.2;
        l.shadow = QColor(0, 0, 0, 70);
    } else {
        l.top = QColor(150, 150, 150);
        l.bottom = QColor(128, 128, 128);
        l.outline = QColor(255, 255, 255);
        l.outlineWidth = 0.8;
        // A fully transparent shadow leaves the grey digits with no drop shadow.
        l.shadow = QColor(0, 0, 0, 0);
    }
    l.shadowOffset = {0.8, 0.9};
    paintLettering(p, digits, l);
    return img;
}

} // namespace art
