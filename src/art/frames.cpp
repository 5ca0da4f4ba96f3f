#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "art/families.h"

// The two symbol animations are warps of the symbol pictures: the sphinx
// twists into a swirl and forms again, the mask ripples in rings.
namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bilinear sample of a premultiplied image at a device position, clamped
// to its edges.
QRgb sample(const QImage& src, double x, double y)
{
    const int w = src.width(), h = src.height();
    x = std::clamp(x, 0.0, w - 1.001);
    y = std::clamp(y, 0.0, h - 1.001);
    const int x0 = int(x), y0 = int(y);
    const double fx = x - x0, fy = y - y0;
    const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
    const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(y0 + 1));
    const QRgb a = r0[x0], b = r0[x0 + 1], c = r1[x0], d = r1[x0 + 1];
    const auto mix = [&](int ca, int cb, int cc, int cd) {
        const double top = ca + (cb - ca) * fx, bottom = cc + (cd - cc) * fx;
        return int(top + (bottom - top) * fy + 0.5);
    };
    return qRgba(mix(qRed(a), qRed(b), qRed(c), qRed(d)), mix(qGreen(a), qGreen(b), qGreen(c), qGreen(d)),
                 mix(qBlue(a), qBlue(b), qBlue(c), qBlue(d)), mix(qAlpha(a), qAlpha(b), qAlpha(c), qAlpha(d)));
}

// The many-coloured ground of the scatter frames, turned a little each frame.
void paintRainbow(QPainter& p, int frame)
{
    QConicalGradient g(QPointF(50, 50), frame * 22.5);
    const QColor hues[] = {QColor(232, 58, 40), QColor(250, 160, 30), QColor(250, 220, 60),
                           QColor(60, 180, 90),  QColor(40, 160, 200), QColor(50, 80, 190),
                           QColor(150, 60, 170), QColor(232, 58, 40)};
    for (int i = 0; i < 8; ++i)
        g.setColorAt(i / 7.0, hues[i]);
    p.fillRect(QRectF(0, 0, 100, 100), g);
    QRadialGradient glow(QPointF(50, 50), 60);
    glow.setColorAt(0, QColor(255, 248, 220, 200));
    glow.setColorAt(0.45, QColor(255, 240, 200, 60));
    glow.setColorAt(1, QColor(40, 20, 60, 90));
    p.fillRect(QRectF(0, 0, 100, 100), glow);
}

} // namespace

QImage paintScatterFrame(Context& c, int frame)
{
    // The picture before the twist: the sphinx on the many-coloured ground.
    QImage flat = canvas({100, 100}, c.dpr());
    {
        QPainter p(&flat);
        p.setRenderHint(QPainter::Antialiasing);
        paintRainbow(p, frame);
        p.drawImage(QPointF(0, 0), c.figures.render(QStringLiteral("sphinx"), {100, 100}));
    }
    // Strongest at frame 1, gone at frame 9, in a smooth cycle of 16.
    const double strength = 2.8 * kPi * (1 - std::cos(2 * kPi * (frame - 9) / 16.0)) / 2;
    if (strength < 1e-6)
        return flat;
    QImage out = canvas({100, 100}, c.dpr());
    const double cx = flat.width() / 2.0, cy = flat.height() / 2.0;
    const double radius = 0.74 * flat.width();
    // Turning direction alternates between the halves of the cycle, so the
    // spiral unwinds into the sphinx and winds up the other way.
    const double turn = frame < 9 ? 1.0 : -1.0;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double t = std::max(0.0, 1 - r / radius);
            const double a = turn * strength * t * t;
            const double ca = std::cos(a), sa = std::sin(a);
            line[x] = sample(flat, cx + dx * ca - dy * sa - 0.5, cy + dx * sa + dy * ca - 0.5);
        }
    }
    return out;
}

QImage paintWildFrame(Context& c, int frame)
{
    const QImage& plain = c.symbol(Symbol::Mask);
    if (frame <= 1 || frame >= 11)
        return plain;
    // Rings run outwards from the face; they rise fast and settle.
    const double u = (frame - 1) / 10.0;
    const double amplitude = 3.2 * c.dpr() * std::sin(kPi * u) * std::sqrt(1 - u) * 1.5;
    const double wavelength = 15.0 * c.dpr();
    const double phase = frame * 2 * kPi / 4.0;
    const double cx = 50 * c.dpr(), cy = 46 * c.dpr();
    QImage out = canvas({100, 100}, c.dpr());
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::sqrt(dx * dx + dy * dy) + 1e-9;
            const double wave = 2 * kPi * r / wavelength - phase;
            const double shift = amplitude * std::sin(wave);
            const double k = (r + shift) / r;
            QRgb px = sample(plain, cx + dx * k - 0.5, cy + dy * k - 0.5);
            // Light catches the crest of each ring.
            const double light = 1 + 0.28 * (amplitude / (4.8 * c.dpr())) * std::cos(wave);
            const int a = qAlpha(px);
            px = qRgba(std::min(a, int(qRed(px) * light)), std::min(a, int(qGreen(px) * light)),
                       std::min(a, int(qBlue(px) * light)), a);
            line[x] = px;
        }
    }
    return out;
}

} // namespace art
