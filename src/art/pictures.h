#pragma once
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <memory>

#include "machine/reels.h"

// The layout of a picture made when the program was built: this header,
// then the rows of pixels as QImage holds them.
struct PrebuiltHeader {
    static constexpr quint32 kMagic = 0x494b4144;  // "DAKI"
    quint32 magic = kMagic;
    qint32 width = 0, height = 0, bytesPerLine = 0;
    quint32 format = 0;  // QImage::Format
};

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
    // With usePrebuilt, pictures made when the program was built stand in for
    // painting them at start-up, where the program carries them.
    explicit Pictures(qreal devicePixelRatio = 1.0, bool usePrebuilt = true);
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

    // The names of the pictures the machine window shows at once, which are
    // worth making when the program is built.
    static QStringList startupNames();
    // The file stem a picture is carried under ("linepics 1" -> "linepics_1").
    static QString prebuiltStem(const QString& name);

    // Every picture by name, for review and tests.
    QStringList names() const;
    QPixmap byName(const QString& name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
