#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

// Shared tools of the picture families: canvases in device pixels, the
// palette, papyrus grounds, bevels and lettering.
namespace art {

// The palette of the whole machine.
namespace ink {
inline const QColor papyrusLight{246, 234, 202};
inline const QColor papyrus{236, 218, 170};
inline const QColor papyrusDark{205, 174, 118};
inline const QColor fibre{170, 132, 74};
inline const QColor goldLight{255, 242, 170};
inline const QColor gold{232, 184, 54};
inline const QColor goldDeep{176, 122, 18};
inline const QColor goldDark{104, 70, 8};
inline const QColor lapis{31, 63, 143};
inline const QColor lapisDark{18, 36, 96};
inline const QColor lapisLight{70, 118, 206};
inline const QColor carnelian{184, 50, 30};
inline const QColor turquoise{42, 165, 160};
inline const QColor umber{59, 35, 8};
} // namespace ink

// A transparent (or filled) canvas of a logical size at a device pixel ratio.
// Filled with an opaque colour it is an opaque image (RGB32): Qt then need
// not look for transparency when it makes a pixmap, nor blend it on screen.
QImage canvas(QSizeF logical, qreal dpr, QColor fill = Qt::transparent);
// An opaque canvas left unfilled, for pictures that set every pixel.
QImage opaqueCanvas(QSizeF logical, qreal dpr);

// Fonts by pixel size, so the pictures do not depend on the screen's DPI.
QFont font(const QString& family, qreal pixelSize, int weight = QFont::Bold, bool italic = false);

// Text as a path whose visual box is centred on a point.
QPainterPath textPath(const QString& text, const QFont& f, QPointF centre);

// A papyrus ground: warm gradient, laid strips, fibres, stains and grain.
// The seed makes each surface its own but the same at every run.
QImage papyrus(QSizeF logical, qreal dpr, quint32 seed, qreal shade = 1.0);

// A raised bevel around a rectangle: light top-left, dark bottom-right.
void paintBevel(QPainter& p, const QRectF& r, qreal width, QColor light, QColor dark);

// Lettering with a dark outline, a gradient fill and a soft drop shadow.
struct Lettering {
    QColor top = QColor(255, 244, 184);
    QColor bottom = QColor(214, 154, 32);
    QColor outline = ink::umber;
    qreal outlineWidth = 1.5;
    QColor shadow = QColor(0, 0, 0, 90);
    QPointF shadowOffset{1.0, 1.2};
};
void paintLettering(QPainter& p, const QPainterPath& path, const Lettering& l);

// Grey version of a picture for disabled faces: desaturated, flattened
// towards a light grey.
QImage greyed(QImage img);

// Deterministic small random numbers for textures.
class Rng {
public:
    explicit Rng(quint32 seed) : s_(seed ? seed : 0x9e3779b9u) {}
    quint32 next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double uniform() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    quint32 s_;
};

// Hand-written SVG figures from the resources, parsed once and rendered at
// the sizes asked for (cached: the strips, tiles and frames reuse them).
class Figures {
public:
    explicit Figures(qreal dpr);
    ~Figures();
    qreal dpr() const { return dpr_; }
    // The figure :/art/<name>.svg rendered into a transparent canvas.
    const QImage& render(const QString& name, QSizeF logical);
    // Draws the figure into a rectangle of a painter (no cache).
    void draw(const QString& name, QPainter& p, const QRectF& r);

private:
    QSvgRenderer& renderer(const QString& name);
    qreal dpr_;
    QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;
    QHash<QString, QImage> images_;
};

} // namespace art
