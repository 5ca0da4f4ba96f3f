/*
 * Paints the card-game pictures: four aces and a joker at card size, four small suit tiles, the
 * panel they sit on, and a win or lose ribbon. Card indices 1 to 4 give the ace of the suit with
 * that number, 5 the joker, and 6 to 9 the tile of suit index minus 5; cardSize and paintCard both
 * follow this split. Each suit sign is a path in a 100 x 100 unit box, which placed() maps into
 * any rectangle and paintSuit fills in layers. Every painter starts from a fresh canvas at the
 * context's device pixel ratio and returns it finished.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "art/families.h"

namespace art {

namespace {

// Logical size of an ace or the joker; cardSize hands it out rounded to a QSize.
constexpr QSizeF kCard{100, 153};

// Suits 1 and 3 are red. Every other number, including ones with no shape, counts as black.
bool isRed(int suit) { return suit == 1 || suit == 3; }

// A suit sign in the box (0,0)-(100,100), drawn to fill it. Unions turn
// curves into lines, so the signs are built large and scaled down.
QPainterPath suitShape(int suit)
{
    QPainterPath p;
    // An unknown suit falls to the default case and yields an empty path, so nothing is drawn for
    // it.
    switch (suit) {
    case 1:  // hearts
        p.moveTo(50, 98);
        p.cubicTo(30, 78, 0, 58, 0, 30);
        p.cubicTo(0, 10, 14, 0, 28, 0);
        p.cubicTo(40, 0, 48, 8, 50, 18);
        p.cubicTo(52, 8, 60, 0, 72, 0);
        p.cubicTo(86, 0, 100, 10, 100, 30);
        p.cubicTo(100, 58, 70, 78, 50, 98);
        break;
    case 3:  // diamonds
        p.moveTo(50, 0);
        p.quadTo(68, 28, 90, 50);
        p.quadTo(68, 72, 50, 100);
        p.quadTo(32, 72, 10, 50);
        p.quadTo(32, 28, 50, 0);
        break;
    case 2: {  // clubs
        const auto disc = [](qreal x, qreal y, qreal r) {
            QPainterPath d;
            d.addEllipse(QPointF(x, y), r, r);
            return d;
        };
        QPainterPath stem;
        stem.moveTo(46, 50);
        stem.quadTo(44, 85, 28, 100);
        stem.lineTo(72, 100);
        stem.quadTo(56, 85, 54, 50);
        stem.closeSubpath();
        // The three lobes have radius 24. The side lobes sit 50 apart, which leaves a 2 unit gap
        // between them, and each lies about 25 from the centre; the radius 14 disc at (50, 50)
        // fills the hollow where they nearly meet.
        p = disc(50, 25, 24).united(disc(25, 57, 24)).united(disc(75, 57, 24)).united(disc(50, 50, 14)).united(stem);
        break;
    }
    case 4:  // spades
        p.moveTo(50, 0);
        p.cubicTo(62, 18, 100, 36, 100, 62);
        p.cubicTo(100, 80, 86, 88, 72, 88);
        p.cubicTo(62, 88, 55, 82, 52, 76);
        p.quadTo(54, 92, 70, 100);
        p.lineTo(30, 100);
        p.quadTo(46, 92, 48, 76);
        p.cubicTo(45, 82, 38, 88, 28, 88);
        p.cubicTo(14, 88, 0, 80, 0, 62);
        p.cubicTo(0, 36, 38, 18, 50, 0);
        break;
    default: break;
    }
    return p;
}

// Maps the unit box onto box, so a point (x, y) lands at (left + x * width / 100, top + y * height
// / 100). For example, the heart's tip (50, 98) in the ace index box (11.5, 33, 11, 11) lands at
// (17, 43.78). A box that is not square stretches the sign.
QPainterPath placed(const QPainterPath& unit, const QRectF& box)
{
    QTransform t;
    t.translate(box.left(), box.top());
    // QTransform applies the scale to a point before the translation. Swapping the two calls would
    // scale the offset as well.
    t.scale(box.width() / 100, box.height() / 100);
    return t.map(unit);
}

// A suit sign with depth: a gradient body, a dark rim and a gloss.
void paintSuit(QPainter& p, int suit, const QRectF& box, QColor rim, qreal rimWidth)
{
    const QPainterPath shape = placed(suitShape(suit), box);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is twice rimWidth wide and centred on the outline, so half of it falls outside the
    // path. The body drawn next covers the inner half, which leaves a visible rim of rimWidth.
    if (rimWidth > 0) {
        p.setPen(QPen(rim, rimWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(rim);
        p.drawPath(shape);
    }
    QLinearGradient g(box.topLeft(), box.bottomRight());
    if (isRed(suit)) {
        g.setColorAt(0, QColor(240, 70, 50));
        g.setColorAt(1, QColor(150, 14, 14));
    } else {
        g.setColorAt(0, QColor(70, 70, 80));
        g.setColorAt(1, QColor(8, 8, 12));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Body and gloss use the same path, so the gloss never spills past the sign's edge.
    p.drawPath(shape);
    // A gloss on the upper left.
    QRadialGradient gloss(box.left() + box.width() * 0.32, box.top() + box.height() * 0.28, box.width() * 0.35);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawPath(shape);
    // Restores the caller's pen, brush and hints, which this function changed.
    p.restore();
}

QPainterPath cardOutline() 
{
    QPainterPath path;
    // The rectangle is inset by half a unit (0.5 to 99.5 across), so the 1 unit stroke drawn later
    // on the same path stays inside the canvas.
    path.addRoundedRect(QRectF(QPointF(0.5, 0.5), kCard - QSizeF(1, 1)), 7, 7);
    return path;
}

// Draws two rounded frames, the outer one 6 units in from the card's edge and the inner one a
// further 2.2 units in.
void paintCardFrame(QPainter& p)
{
    // Gold inner frame, with a lotus stud at each end of its long sides.
    const QRectF frame(6, 6, kCard.width() - 12, kCard.height() - 12);
    p.setPen(QPen(ink::goldDeep, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 4, 4);
    p.setPen(QPen(QColor(232, 184, 54, 160), 0.8));
    p.drawRoundedRect(frame.adjusted(2.2, 2.2, -2.2, -2.2), 3, 3);
}

// Layers are painted back to front: face, frame, halo and rings, the large sign, the corner
// indices, and the outline last so it sits over everything.
QImage paintAce(Context& c, int suit)
{
    QImage img = canvas(kCard, c.dpr());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything on an ace lies inside its frame, so only the face needs the
    // rounded outline; no clipping.
    const QPainterPath outline = cardOutline();
    QLinearGradient face(QPointF(0, 0), QPointF(kCard.width(), kCard.height()));
    face.setColorAt(0, QColor(255, 253, 244));
    face.setColorAt(1, QColor(240, 230, 205));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(outline);
    paintCardFrame(p);

    // The large sign in the middle, in a ring of gold.
    const QPointF mid(kCard.width() / 2, kCard.height() / 2);
    QRadialGradient halo(mid, 36);
    halo.setColorAt(0, QColor(255, 236, 170, 160));
    halo.setColorAt(1, QColor(255, 236, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(mid, 36, 36);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink::gold, 1.4));
    p.drawEllipse(mid, 31, 31);
    p.setPen(QPen(QColor(176, 122, 18, 140), 0.8, Qt::DotLine));
    p.drawEllipse(mid, 34, 34);
    paintSuit(p, suit, QRectF(mid.x() - 21, mid.y() - 21, 42, 42), QColor(255, 250, 235), 0);

    // Corner indices: the letter and a small sign, upright and turned.
    const QColor indexColour = isRed(suit) ? QColor(176, 20, 16) : QColor(16, 16, 20);
    const QFont f = font(QStringLiteral("DejaVu Serif"), 17, QFont::Bold);
    // On the second pass the painter moves to the far corner and turns half a circle. The same
    // coordinates then draw an upside-down index at the bottom right.
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn) {
            p.translate(kCard.width(), kCard.height());
            p.rotate(180);
        }
        const QPainterPath letter = textPath(QStringLiteral("A"), f, QPointF(17, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(indexColour);
        p.drawPath(letter);
        // A rim width of 0 skips the rim, so the transparent colour is never used.
        paintSuit(p, suit, QRectF(11.5, 33, 11, 11), Qt::transparent, 0);
        p.restore();
    }
    p.setPen(QPen(QColor(90, 70, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return img;
}

QImage paintJoker(Context& c)
{
    QImage img = canvas(kCard, c.dpr());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = cardOutline();
    // The diamonds start off the card and run past it, so everything until the outline is clipped
    // to the rounded card.
    p.setClipPath(outline);
    // Harlequin diamonds in the colours of the machine.
    const QColor colours[] = {QColor(214, 44, 36), QColor(246, 196, 40), QColor(42, 92, 190),
                              QColor(40, 160, 96), QColor(150, 60, 170), QColor(250, 140, 30)};
    const qreal w = 20, h = 26;
    int n = 0;
    // Rows step h / 2 = 13 from row -1 while row * 13 < 179, giving rows -1 to 13; columns run -1
    // to 5 while col * 20 < 120. Odd rows shift by w / 2 so the diamonds interlock. For row -1,
    // row % 2 is -1, which is true, so that row shifts too.
    for (int row = -1; row * h / 2 < kCard.height() + h; ++row) {
        for (int col = -1; col * w < kCard.width() + w; ++col) {
            const QPointF centre(col * w + (row % 2 ? w / 2 : 0), row * h / 2);
            QPolygonF d{centre + QPointF(0, -h / 2), centre + QPointF(w / 2, 0), centre + QPointF(0, h / 2),
                        centre + QPointF(-w / 2, 0)};
            p.setPen(QPen(QColor(255, 240, 200, 120), 0.6));
            // The first row lies above the card (row -1): keep the index
            // within the table for negative sums too.
            p.setBrush(colours[((n++ * 7 + row * 3) % 6 + 6) % 6]);
            p.drawPolygon(d);
        }
    }
    // Lighten the middle so the jester stands out.
    QRadialGradient light(QPointF(50, 78), 62);
    light.setColorAt(0, QColor(255, 250, 230, 170));
    light.setColorAt(0.7, QColor(255, 250, 230, 40));
    light.setColorAt(1, QColor(255, 250, 230, 0));
    // The wash covers the whole card but stays inside the clip set above.
    p.fillRect(QRectF(QPointF(0, 0), kCard), light);
    c.figures.draw(QStringLiteral("jester"), p, QRectF(2, 14, 96, 128));
    paintCardFrame(p);

    const QPainterPath word = textPath(QStringLiteral("JOKER"), font(QStringLiteral("DejaVu Serif"), 12, QFont::Bold),
                                       QPointF(50, 140.5));
    Lettering l;
    l.outlineWidth = 1.2;
    paintLettering(p, word, l);
    // Clipping is turned off first so that the outer half of the outline stroke is not cut away.
    p.setClipping(false);
    p.setPen(QPen(QColor(90, 70, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return img;
}

QImage paintSuitTile(Context& c, int suit)
{
    QImage img = canvas({50, 50}, c.dpr(), Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, 50, 50);
    QRadialGradient g(QPointF(20, 16), 48);
    g.setColorAt(0, QColor(52, 62, 110));
    g.setColorAt(1, QColor(14, 18, 44));
    p.fillRect(r, g);
    // A 3 unit bevel, light above and dark below.
    paintBevel(p, r, 3, QColor(150, 160, 210, 170), QColor(0, 0, 0, 170));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // A soft light behind the sign, so the black suits stand out too.
    QRadialGradient halo(QPointF(25, 25), 19);
    halo.setColorAt(0, QColor(255, 246, 220, 170));
    halo.setColorAt(1, QColor(255, 246, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(25, 25), 19, 19);
    // Red signs get a pale pink rim and black signs a gold one, so both stand out on the blue
    // ground.
    const QColor rim = isRed(suit) ? QColor(255, 214, 200) : ink::gold;
    paintSuit(p, suit, QRectF(11, 10.5, 28, 29), rim, 1.1);
    return img;
}

} // namespace

// Indices up to 5 (the aces and the joker) are card-sized; anything higher is a 50 x 50 tile.
QSize cardSize(int index) { return index <= 5 ? kCard.toSize() : QSize(50, 50); }

// Example: index 7 gives paintSuitTile with suit 2, the clubs tile.
QImage paintCard(Context& c, int index)
{
    if (index <= 4)
        return paintAce(c, index);
    if (index == 5)
        return paintJoker(c);
    return paintSuitTile(c, index - 5);
}

// A 255 x 355 papyrus ground, washed pale, inside a bevelled frame.
QImage paintGamblePanel(Context& c)
{
    const QRectF r(0, 0, 255, 355);
    QImage img = papyrus(r.size(), c.dpr(), 0x6a3b1eu, 1.03);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Pale it: the labels and cards on it must read easily.
    p.fillRect(r, QColor(255, 252, 240, 90));
    // The yellow bevelled frame.
    const qreal b = 6;
    paintBevel(p, r, b, QColor(255, 232, 90), QColor(176, 122, 18));
    // Its light and dark colours are the reverse of the outer bevel's, so the inner step reads as
    // recessed.
    paintBevel(p, r.adjusted(b, b, -b, -b), 2, QColor(150, 100, 10), QColor(255, 246, 170));
    p.setPen(QPen(QColor(200, 150, 40, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(b + 5, b + 5, -b - 5, -b - 5));
    p.setPen(QPen(QColor(80, 50, 0), 1));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by half a unit so that the 1 unit border lies wholly on the image.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.end();
    return img;
}

QImage paintGambleBanner(Context& c, bool win)
{
    const QRectF r(0, 0, 150, 30);
    QImage img = canvas(r.size(), c.dpr());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A ribbon with notched ends.
    QPainterPath ribbon;
    // The ends are notched 9 units deep, with the notch points at mid-height (y = 15); the band
    // spans y = 2 to 28.
    ribbon.moveTo(0, 2);
    ribbon.lineTo(150, 2);
    ribbon.lineTo(141, 15);
    ribbon.lineTo(150, 28);
    ribbon.lineTo(0, 28);
    ribbon.lineTo(9, 15);
    ribbon.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (win) {
        g.setColorAt(0, QColor(70, 190, 90));
        g.setColorAt(1, QColor(14, 100, 40));
    } else {
        g.setColorAt(0, QColor(200, 50, 40));
        g.setColorAt(1, QColor(100, 10, 10));
    }
    p.setPen(QPen(ink::goldDeep, 1.2));
    p.setBrush(g);
    p.drawPath(ribbon);
    p.setPen(QPen(QColor(255, 226, 120, 200), 0.8));
    // The two gold lines run from 12 to 138, just clear of the notches at 9 and 141.
    p.drawLine(QPointF(12, 5), QPointF(138, 5));
    p.drawLine(QPointF(12, 25), QPointF(138, 25));
    // The word is laid out around the ribbon's centre, (75, 15).
    const QPainterPath word = textPath(win ? QStringLiteral("WIN") : QStringLiteral("LOSE"),
                                       font(QStringLiteral("DejaVu Serif"), 19, QFont::Black), r.center());
    Lettering l;
    l.outlineWidth = 1.4;
    paintLettering(p, word, l);
    return img;
}

} // namespace art
