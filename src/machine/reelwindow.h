#pragma once
#include <QPixmap>
#include <cstdint>
#include <vector>

#include "platform/controls.h"

// A reel window: a picture box that shows its strip picture at the strip's
// Top, kept in twips and turned into pixels only when drawn. The strip is
// held as its column of cell pictures and only the cells in view are drawn,
// so no tall strip image has to be made or kept.
class ReelWindow : public PictureBox {
    Q_OBJECT
public:
    explicit ReelWindow(QWidget* parent = nullptr);
    // Cells top to bottom, each 100 x 100; the strip ends one row short of
    // its last cell, as the strip pictures do (2899 pixels).
    void setStrip(std::vector<QPixmap> cells);
    void moveStrip(std::int32_t topTwips);
    std::int32_t stripTop() const { return top_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<QPixmap> cells_;
    std::int32_t top_ = 0;
};
