#pragma once
#include <QPixmap>
#include <cstdint>

#include "platform/controls.h"

// A reel window: a picture box that shows its strip picture at the strip's
// Top, kept in twips and turned into pixels only when drawn.
class ReelWindow : public PictureBox {
    Q_OBJECT
public:
    explicit ReelWindow(QWidget* parent = nullptr);
    void setStrip(const QPixmap& strip);
    void moveStrip(std::int32_t topTwips);
    std::int32_t stripTop() const { return top_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap strip_;
    std::int32_t top_ = 0;
};
