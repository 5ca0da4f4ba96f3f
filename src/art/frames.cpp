#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <vector>

#include "art/families.h"

// The two symbol animations are warps of the symbol pictures: the sphinx
// twists into a swirl and forms again, the mask ripples in rings.
namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bilinear sample of a premultiplied image at a device position, clamped
// to its edges; 8-bit fixed-point weights.
inline QRgb sample(const QImage& src, float x, float y)
{
    const int w = src.width(), h = src.height();
    x = std::clamp(x, 0.0f, float(w) - 1.001f);
    y = std::clamp(y, 0.0f, float(h) - 1.001f);
    const int x0 = int(x), y0 = int(y);
    const quint32 fx = quint32((x - float(x0)) * 256), fy = quint32((y - float(y0)) * 256);
    const auto* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0)) + x0;
    const auto* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(y0 + 1)) + x0;
    // Red and blue, then alpha and green, two channels at a time.
    const auto lerp = [](quint32 a, quint32 b, quint32 f) {
        const quint32 rb = ((a & 0xff00ff) * (256 - f) + (b & 0xff00ff) * f) >> 8;
        const quint32 ag = (((a >> 8) & 0xff00ff) * (256 - f) + ((b >> 8) & 0xff00ff) * f) >> 8;
        return (rb & 0xff00ff) | ((ag & 0xff00ff) << 8);
    };
    return lerp(lerp(r0[0], r0[1], fx), lerp(r1[0], r1[1], fx), fy);
}

// A table of a function of the distance from the centre, in steps of a
// quarter of a device pixel: the warps below depend on nothing else.
template <typename F>
std::vector<std::array<float, 2>> radialTable(double maxRadius, F f)
{
    std::vector<std::array<float, 2>> table(static_cast<size_t>(maxRadius * 4) + 2);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = f(i / 4.0);
    return table;
}

// The many-coloured ground of the scatter frames, large enough to be
// turned about its centre without showing a corner.
QImage paintRainbow(qreal dpr)
{
    constexpr qreal side = 144;
    QImage img = canvas({side, side}, dpr, Qt::black);
    QPainter p(&img);
    const QPointF centre(side / 2, side / 2);
    QConicalGradient g(centre, 0);
    const QColor hues[] = {QColor(232, 58, 40), QColor(250, 160, 30), QColor(250, 220, 60),
                           QColor(60, 180, 90),  QColor(40, 160, 200), QColor(50, 80, 190),
                           QColor(150, 60, 170), QColor(232, 58, 40)};
    for (int i = 0; i < 8; ++i)
        g.setColorAt(i / 7.0, hues[i]);
    p.fillRect(img.rect(), g);
    QRadialGradient glow(centre, 60);
    glow.setColorAt(0, QColor(255, 248, 220, 200));
    glow.setColorAt(0.45, QColor(255, 240, 200, 60));
    glow.setColorAt(1, QColor(40, 20, 60, 90));
    p.fillRect(QRectF(0, 0, side, side), glow);
    return img;
}

// Source-over of premultiplied pixels.
inline QRgb over(QRgb src, QRgb dst)
{
    const quint32 k = 255 - qAlpha(src);
    const quint32 rb = ((dst & 0xff00ff) * k + 0x800080) >> 8 & 0xff00ff;
    const quint32 ag = (((dst >> 8) & 0xff00ff) * k + 0x800080) >> 8 & 0xff00ff;
    return src + (rb | (ag << 8));
}

} // namespace

QImage paintScatterFrame(Context& c, int frame)
{
    if (!c.rainbow)
        c.rainbow = paintRainbow(c.dpr());
    const QImage& ground = *c.rainbow;
    const QImage& sphinx = c.figures.render(QStringLiteral("sphinx"), {100, 100});

    // Strongest at frame 1, gone at frame 9, in a smooth cycle of 16.
    const double strength = 2.8 * kPi * (1 - std::cos(2 * kPi * (frame - 9) / 16.0)) / 2;
    // Turning direction alternates between the halves of the cycle, so the
    // spiral unwinds into the sphinx and winds up the other way.
    const double turn = frame < 9 ? 1.0 : -1.0;
    QImage out = opaqueCanvas({100, 100}, c.dpr());
    const float cx = out.width() / 2.0f, cy = out.height() / 2.0f;
    const float gx = ground.width() / 2.0f, gy = ground.height() / 2.0f;
    const double radius = 0.74 * out.width();
    const auto twist = radialTable(std::hypot(cx, cy), [&](double r) {
        const double t = std::max(0.0, 1 - r / radius);
        const double a = turn * strength * t * t;
        return std::array<float, 2>{float(std::cos(a)), float(std::sin(a))};
    });
    // The ground also turns a sixteenth further each frame.
    const float cg = float(std::cos(frame * kPi / 8)), sg = float(std::sin(frame * kPi / 8));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const float dy = y + 0.5f - cy;
        for (int x = 0; x < out.width(); ++x) {
            const float dx = x + 0.5f - cx;
            const auto& [ca, sa] = twist[static_cast<size_t>(std::sqrt(dx * dx + dy * dy) * 4 + 0.5f)];
            const float sx = dx * ca - dy * sa, sy = dx * sa + dy * ca;
            const QRgb figure = sample(sphinx, cx + sx - 0.5f, cy + sy - 0.5f);
            const QRgb back = sample(ground, gx + sx * cg - sy * sg - 0.5f, gy + sx * sg + sy * cg - 0.5f);
            line[x] = over(figure, back);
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
    const double amplitude = 3.4 * c.dpr() * std::sin(kPi * u) * std::sqrt(1 - u);
    const double wavelength = 15.0 * c.dpr();
    const double phase = frame * 2 * kPi / 4.0;
    const float cx = float(50 * c.dpr()), cy = float(46 * c.dpr());
    // Per distance: how far the rings push a pixel out, and how bright it is.
    const auto rings = radialTable(std::hypot(100 * c.dpr(), 100 * c.dpr()), [&](double r) {
        const double wave = 2 * kPi * r / wavelength - phase;
        // The face's centre stays put: rings start a wavelength out.
        const double k = 1 + amplitude * std::sin(wave) * std::min(1.0, r / wavelength) / std::max(r, 1.0);
        const double light = 1 + 0.3 * (amplitude / (3.4 * c.dpr())) * std::cos(wave);
        return std::array<float, 2>{float(k), float(light)};
    });
    QImage out = opaqueCanvas({100, 100}, c.dpr());
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const float dy = y + 0.5f - cy;
        for (int x = 0; x < out.width(); ++x) {
            const float dx = x + 0.5f - cx;
            const auto& [k, light] = rings[static_cast<size_t>(std::sqrt(dx * dx + dy * dy) * 4 + 0.5f)];
            const QRgb px = sample(plain, cx + dx * k - 0.5f, cy + dy * k - 0.5f);
            // Light catches the crest of each ring.
            const int a = qAlpha(px);
            line[x] = qRgba(std::min(a, int(qRed(px) * light)), std::min(a, int(qGreen(px) * light)),
                            std::min(a, int(qBlue(px) * light)), a);
        }
    }
    return out;
}

} // namespace art
