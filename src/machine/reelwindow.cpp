#include "machine/reelwindow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/twips.h"

namespace {
constexpr double kCellPixels = 100;
constexpr double kStripShortBy = 1;  // the last cell of a strip picture is 99 pixels
} // namespace

ReelWindow::ReelWindow(QWidget* parent) : PictureBox(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReelWindow::setStrip(std::vector<QPixmap> cells)
{
    cells_ = std::move(cells);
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
    const double stripHeight =
        cells_.empty() ? 0 : kCellPixels * static_cast<double>(cells_.size()) - kStripShortBy;
    const double bottom = top + stripHeight;
    // Only the strip's uncovered parts show the window's back colour.
    if (top > 0 || bottom < height())
        p.fillRect(rect(), backColor());
    if (cells_.empty())
        return;
    if (bottom < height())
        p.setClipRect(QRectF(0, top, width(), stripHeight));
    // Only the cells in view; the strip is tall.
    const int last = static_cast<int>(cells_.size()) - 1;
    const int from = std::clamp(static_cast<int>(std::floor(-top / kCellPixels)), 0, last);
    const int to = std::clamp(static_cast<int>(std::floor((height() - top) / kCellPixels)), 0, last);
    for (int k = from; k <= to; ++k)
        p.drawPixmap(QPointF(0, top + kCellPixels * k), cells_[static_cast<size_t>(k)]);
}
