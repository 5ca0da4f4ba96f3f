#pragma once
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <array>
#include <optional>

#include "art/artkit.h"
#include "art/pictures.h"
#include "machine/reels.h"

// The picture families. Each function paints one picture at the context's
// device pixel ratio; the context keeps what several families reuse.
namespace art {

class Context {
public:
    explicit Context(qreal dpr) : figures(dpr) {}
    qreal dpr() const { return figures.dpr(); }

    Figures figures;
    // A symbol on its cell ground, 100 x 100 (reused by strips, frames, pay schedule).
    const QImage& symbol(Symbol s);
    // The papyrus ground of a cell, 100 x 100.
    const QImage& cellGround();
    // The scatter frames' many-coloured ground, painted once for all 16.
    std::optional<QImage> rainbow;

private:
    std::array<std::optional<QImage>, kSymbolCount> symbols_;
    std::optional<QImage> ground_;
};

// symbols.cpp
QImage paintSymbol(Context& c, Symbol s);
QImage paintCellGround(Context& c);
QImage paintStrip(Context& c, int reel);
QImage paintPlainTile(Context& c);

// icon.cpp
// The program's icon, square: from 64 pixels on the mask of the reels on a
// starry lapis tile; from 32 a bolder, simpler mask on the plain tile; below
// that the simpler mask alone, which stays readable at 16.
constexpr int kLargeIcon = 64;
constexpr int kTiledIcon = 32;
QImage paintIcon(Context& c, int logicalSize);
// The large icon as one SVG document, for the desktop's scalable icon.
QByteArray largeIconSvg();

// frames.cpp
QImage paintScatterFrame(Context& c, int frame);  // 1..16
QImage paintWildFrame(Context& c, int frame);     // 1..11

// background.cpp
QImage paintBackground(Context& c);

// buttons.cpp
QSize faceSize(Face f);
// A face's lettering: the font it is set in and one outline per line, in
// the face's own coordinates, inside the room the rule leaves.
struct FaceText {
    QFont font;
    QList<QPainterPath> lines;
    QRectF room;
};
FaceText faceText(Face f);
QImage paintFace(Context& c, Face f);  // enabled; greyed() makes the disabled one

// badges.cpp
QImage paintLineBadge(Context& c, int index);  // 1..40

// gamble.cpp
QSize cardSize(int index);
QImage paintCard(Context& c, int index);  // 1..9
QImage paintGamblePanel(Context& c);
QImage paintGambleBanner(Context& c, bool win);

// payschedule.cpp
QImage paintPaySchedule(Context& c);

} // namespace art
