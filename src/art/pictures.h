#pragma once
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <memory>

#include "machine/reels.h"

// Faces of the picture buttons, each with its lettering painted on.
enum class Face {
    Play1, Play5, Play10, Play15, Play20, Coins,
    Bet1, Bet2, Bet3, Bet5, Bet10, Bet20,
    DoubleUp, TakeWin, FastMoney,
    Red, Black, GambleTakeWin,
};

// Every picture of the program, drawn by our own code and SVG, rendered for
// one device pixel ratio. Sizes below are in device-independent pixels.
class Pictures {
public:
    explicit Pictures(qreal devicePixelRatio = 1.0);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    qreal devicePixelRatio() const;

    QPixmap symbol(Symbol s) const;            // 100 x 100
    QPixmap strip(int reel) const;             // reel1..reel5, 100 x 2899
    QPixmap background() const;                // 645 x 476
    QPixmap face(Face f, bool enabled = true) const;
    QPixmap linePic(int index) const;          // linepics 1..40, 30 x 30
    QPixmap scatterFrame(int index) const;     // ImageList1 1..17, 100 x 100
    QPixmap wildFrame(int index) const;        // ImageList2 1..11, 100 x 100
    QPixmap card(int index) const;             // imagelistcards 1..9
    QPixmap gamblePanel() const;               // 255 x 355
    QPixmap gambleBanner(bool win) const;      // 150 x 30, WIN or LOSE
    QPixmap paySchedule() const;               // 450 x 340
    QPixmap icon() const;                      // 30 x 30
    QIcon appIcon() const;                     // the icon at every size

    // Every picture by name, for review and tests.
    QStringList names() const;
    QPixmap byName(const QString& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
