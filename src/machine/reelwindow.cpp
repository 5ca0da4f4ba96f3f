#include "machine/reelwindow.h"

#include <QPainter>

#include "platform/twips.h"

ReelWindow::ReelWindow(QWidget* parent) : PictureBox(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReelWindow::setStrip(const QPixmap& strip)
{
    strip_ = strip;
    update();
}

void ReelWindow::moveStrip(std::int32_t topTwips)
{
    if (top_ == topTwips)
        return;
    top_ = topTwips;
    update();
}

void ReelWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double top = pxF(top_);
    // Only the strip's uncovered parts show the window's back colour.
    const double stripBottom = top + (strip_.isNull() ? 0 : strip_.deviceIndependentSize().height());
    if (top > 0 || stripBottom < height())
        p.fillRect(rect(), backColor());
    if (!strip_.isNull()) {
        // Draw only the rows in view; the strip is tall.
        const qreal dpr = strip_.devicePixelRatio();
        const double srcTop = -top * dpr;
        const QRectF target(0, 0, width(), height());
        const QRectF source(0, srcTop, width() * dpr, height() * dpr);
        p.drawPixmap(target, strip_, source);
    }
}
