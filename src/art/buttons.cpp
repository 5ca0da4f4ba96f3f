#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "art/families.h"

namespace art {

namespace {

struct FaceLook {
    const char* first;
    const char* second;  // a second line, or nullptr
    QSize size;
    enum Ground { Papyrus, Fire, Red, Yellow, Blue } ground;
};

// Each face is the size of the button that shows it, so the button shows it
// unscaled and its lettering keeps the shapes of its font.
FaceLook lookOf(Face f)
{
    switch (f) {
    case Face::Play1: return {"Play 1", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Play5: return {"Play 5", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Play10: return {"Play 10", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Play15: return {"Play 15", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Play20: return {"Play 20", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Coins: return {"Coins", nullptr, {90, 40}, FaceLook::Papyrus};
    case Face::Bet1: return {"Bet 1", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Bet2: return {"Bet 2", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Bet3: return {"Bet 3", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Bet5: return {"Bet 5", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Bet10: return {"Bet 10", nullptr, {87, 40}, FaceLook::Papyrus};
    case Face::Bet20: return {"Bet 20", nullptr, {90, 40}, FaceLook::Papyrus};
    case Face::DoubleUp: return {"Double", "Up", {93, 80}, FaceLook::Papyrus};
    case Face::TakeWin: return {"Take Win", nullptr, {180, 40}, FaceLook::Papyrus};
    case Face::FastMoney: return {"Fast Money", nullptr, {129, 21}, FaceLook::Fire};
    case Face::Red: return {"RED", nullptr, {68, 30}, FaceLook::Red};
    case Face::Black: return {"BLACK", nullptr, {68, 30}, FaceLook::Yellow};
    case Face::GambleTakeWin: return {"TAKE WIN", nullptr, {104, 30}, FaceLook::Blue};
    }
    return {"", nullptr, {90, 38}, FaceLook::Papyrus};
}

void paintGround(QPainter& p, const QRectF& r, FaceLook::Ground ground)
{
    const auto vertical = [&](QColor top, QColor bottom) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.fillRect(r, g);
    };
    switch (ground) {
    case FaceLook::Papyrus:
        break;  // the canvas is papyrus already
    case FaceLook::Fire: {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(196, 18, 10));
        g.setColorAt(1, QColor(255, 150, 20));
        p.fillRect(r, g);
        QLinearGradient gloss(r.topLeft(), r.bottomLeft());
        gloss.setColorAt(0, QColor(255, 255, 255, 90));
        gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
        gloss.setColorAt(1, QColor(80, 0, 0, 70));
        p.fillRect(r, gloss);
        break;
    }
    case FaceLook::Red: vertical(QColor(230, 52, 40), QColor(150, 14, 10)); break;
    case FaceLook::Yellow: vertical(QColor(255, 232, 80), QColor(226, 170, 10)); break;
    case FaceLook::Blue: vertical(QColor(70, 120, 225), QColor(20, 46, 140)); break;
    }
}

Lettering letteringFor(FaceLook::Ground ground)
{
    Lettering l;
    switch (ground) {
    case FaceLook::Papyrus:
    case FaceLook::Fire:
        break;  // gold on a dark rim
    case FaceLook::Red:
    case FaceLook::Blue:
        l.top = QColor(255, 255, 255);
        l.bottom = QColor(255, 226, 150);
        l.outline = QColor(40, 10, 10);
        l.outlineWidth = 1.3;
        break;
    case FaceLook::Yellow:
        l.top = QColor(40, 40, 40);
        l.bottom = QColor(0, 0, 0);
        l.outline = QColor(255, 250, 210);
        l.outlineWidth = 0.9;
        l.shadow = QColor(120, 80, 0, 90);
        break;
    }
    return l;
}

// The fast-money strip and the gamble's faces: a thin bevel, and lettering
// as tall as the face allows.
bool slim(const FaceLook& look) { return look.size.height() <= 30; }

qreal bevelOf(const FaceLook& look) { return slim(look) ? 2 : 3; }

} // namespace

QSize faceSize(Face f) { return lookOf(f).size; }

namespace {

QRectF roomOf(const FaceLook& look)
{
    // Inside the gold rule and clear of the bevel.
    const qreal bevel = bevelOf(look);
    return QRectF(QPointF(0, 0), QSizeF(look.size)).adjusted(bevel + 4, bevel + 1, -bevel - 4, -bevel - 1);
}

QStringList wordsOf(const FaceLook& look)
{
    QStringList words{QString::fromLatin1(look.first)};
    if (look.second)
        words << QString::fromLatin1(look.second);
    return words;
}

QFont letteringFont(int px) { return font(QStringLiteral("DejaVu Serif"), px, QFont::Bold); }

// The largest size at which every line of the face fits its room: as large
// as the face's height allows, smaller for a long label, never narrower
// than the font.
int fittingSize(const FaceLook& look)
{
    const qreal inner = look.size.height() - 2 * bevelOf(look) - 6;
    int px = qRound(look.second ? 20.0 : slim(look) ? inner + 1.5 : qMin(inner * 0.66, 16.5));
    const QStringList words = wordsOf(look);
    for (; px > 6; --px) {
        qreal widest = 0;
        for (const QString& w : words) {
            QPainterPath path;
            path.addText(0, 0, letteringFont(px), w);
            widest = qMax(widest, path.boundingRect().width());
        }
        if (widest <= roomOf(look).width())
            break;
    }
    return px;
}

} // namespace

FaceText faceText(Face f)
{
    const FaceLook look = lookOf(f);
    // Faces of one height stand side by side or take each other's place:
    // they share the size that fits the longest of their labels.
    int px = fittingSize(look);
    for (int g = 0; g <= static_cast<int>(Face::GambleTakeWin); ++g) {
        const FaceLook other = lookOf(static_cast<Face>(g));
        if (other.size.height() == look.size.height())
            px = qMin(px, fittingSize(other));
    }
    FaceText t;
    t.font = letteringFont(px);
    t.room = roomOf(look);
    const QStringList words = wordsOf(look);
    const QRectF r(QPointF(0, 0), QSizeF(look.size));
    if (look.second) {
        t.lines << textPath(words[0], t.font, {r.center().x(), r.height() * 0.33});
        t.lines << textPath(words[1], t.font, {r.center().x(), r.height() * 0.68});
    } else {
        t.lines << textPath(words[0], t.font, r.center() + QPointF(0, 0.3));
    }
    return t;
}

QImage paintFace(Context& c, Face f)
{
    const FaceLook look = lookOf(f);
    const QRectF r(QPointF(0, 0), QSizeF(look.size));
    QImage img = look.ground == FaceLook::Papyrus
                     ? papyrus(r.size(), c.dpr(), 0xb0770u + quint32(f) * 7919u, 0.96)
                     : canvas(r.size(), c.dpr(), Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintGround(p, r, look.ground);
    const qreal bevel = bevelOf(look);
    if (look.ground == FaceLook::Papyrus) {
        paintBevel(p, r, bevel, QColor(255, 250, 228, 200), QColor(96, 62, 14, 170));
        // A gold rule inside the bevel, with studs in the corners.
        const QRectF rule = r.adjusted(bevel + 2, bevel + 2, -bevel - 2, -bevel - 2);
        p.setPen(QPen(QColor(190, 140, 30, 200), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rule);
        p.setPen(Qt::NoPen);
        for (QPointF corner : {rule.topLeft(), rule.topRight(), rule.bottomLeft(), rule.bottomRight()}) {
            QRadialGradient stud(corner - QPointF(0.5, 0.5), 2.2);
            stud.setColorAt(0, ink::goldLight);
            stud.setColorAt(1, ink::goldDeep);
            p.setBrush(stud);
            p.drawEllipse(corner, 1.8, 1.8);
        }
    } else {
        paintBevel(p, r, bevel, QColor(255, 255, 255, 130), QColor(0, 0, 0, 120));
    }
    p.setPen(QPen(QColor(40, 24, 4, 220), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));

    const FaceText text = faceText(f);
    Lettering l = letteringFor(look.ground);
    if (slim(look))
        l.outlineWidth = qMin(l.outlineWidth, 1.1);
    // Line by line, so every line shows the whole sweep of the metal.
    for (const QPainterPath& line : text.lines)
        paintLettering(p, line, l);
    p.end();
    return img;
}

} // namespace art
