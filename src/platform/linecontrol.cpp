/*
 * Keeps the lines of a window and repaints only what changes: each LineControl setter updates its
 * fields and asks its canvas to repaint the area the line covers, and LineCanvas paints the
 * background colour, the picture and then every visible line in the order they were added.
 */
#include "platform/linecontrol.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/twips.h"

void LineControl::setEnds(int x1, int y1, int x2, int y2)
{
    if (X1 == x1 && Y1 == y1 && X2 == x2 && Y2 == y2)
        return;
    // A visible line first repaints where it was, so its old position is painted over once it
    // moves.
    if (visible_)
        changed();
    X1 = x1; Y1 = y1; X2 = x2; Y2 = y2;
    changed();
}

void LineControl::setBorderColor(const QColor& c)
{
    if (BorderColor == c)
        return;
    BorderColor = c;
    changed();
}

void LineControl::setVisible(bool v)
{
    if (visible_ == v)
        return;
    visible_ = v;
    changed();
}

void LineControl::changed()
{
    if (!canvas_)
        return;
    // A 6-pixel line gives a pad of 8, so the repainted box also takes in the round caps and
    // antialiased edges.
    const int pad = BorderWidth + 2;
    const QRect r = QRect(QPoint(px(qMin(X1, X2)), px(qMin(Y1, Y2))),
                          QPoint(px(qMax(X1, X2)), px(qMax(Y1, Y2))))
                        .adjusted(-pad, -pad, pad, pad);
    canvas_->update(r);
}

LineCanvas::LineCanvas(QWidget* parent) : QWidget(parent)
{
    // Each paint fills its whole rectangle with the background colour, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineCanvas::setBackground(const QPixmap& picture, const QColor& color)
{
    background_ = picture;
    color_ = color;
    update();
}

void LineCanvas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), color_);
    if (!background_.isNull())
        p.drawPixmap(0, 0, background_);
    p.setRenderHint(QPainter::Antialiasing);
    for (const LineControl* line : lines_) {
        if (!line->isVisible())
            continue;
        p.setPen(QPen(line->BorderColor, line->BorderWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(pxF(line->X1), pxF(line->Y1)), QPointF(pxF(line->X2), pxF(line->Y2)));
    }
}
