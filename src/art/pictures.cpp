/*
 * Serves every named picture as a QPixmap. On first request it paints the picture with the art
 * painters or, when allowed, wraps a raw image built in as a resource, then keeps it in a hash by
 * name. Names serve three roles: cache keys, resource stems (with spaces turned into underscores),
 * and the strings byName parses. The getters, names(), startupNames() and byName must therefore
 * spell them the same way. Context carries the device pixel ratio and keeps symbol images and the
 * cell ground for painters that reuse them.
 */
#include "art/pictures.h"

#include <QHash>
#include <QResource>
#include <cstring>

#include "art/families.h"

namespace {

using namespace art;

// Every face that has enabled and disabled pictures; names(), startupNames() and byName walk this
// list.
constexpr std::array<Face, 18> kFaces = {
    Face::Play1, Face::Play5, Face::Play10, Face::Play15, Face::Play20, Face::Coins,
    Face::Bet1, Face::Bet2, Face::Bet3, Face::Bet5, Face::Bet10, Face::Bet20,
    Face::DoubleUp, Face::TakeWin, Face::FastMoney,
    Face::Red, Face::Black, Face::GambleTakeWin,
};

// Indexes its table by the enum's numeric value, so the table must list the faces in the enum's
// order.
QString faceName(Face f)
{
    static const char* const names[] = {
        "Play1", "Play5", "Play10", "Play15", "Play20", "Coins",
        "Bet1", "Bet2", "Bet3", "Bet5", "Bet10", "Bet20",
        "DoubleUp", "TakeWin", "FastMoney",
        "Red", "Black", "GambleTakeWin",
    };
    return QString::fromLatin1(names[static_cast<int>(f)]);
}

// Example: listName("linepics", 3) gives "linepics 3".
QString listName(const char* list, int index)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(list)).arg(index);
}

constexpr std::array<int, 9> kAppIconSizes = {16, 22, 24, 30, 32, 48, 64, 128, 256};

// A picture made when the program was built (tools/prerender), for the two
// ratios most screens use; null when the program carries none. The pixels
// are stored raw and used where they lie: start-up decodes nothing.
QImage prebuilt(const QString& name, qreal dpr)
{
    // Only exact ratios of 1.0 and 2.0 have prebuilt pictures; at any other ratio, such as 1.5,
    // every picture is painted.
    const char* tag = dpr == 1.0 ? "1x" : dpr == 2.0 ? "2x" : nullptr;
    if (!tag)
        return {};
    const QResource res(QStringLiteral(":/prebuilt/%1/%2")
                            .arg(QLatin1String(tag), Pictures::prebuiltStem(name)));
    // data() of a compressed resource would point at compressed bytes, which cannot be wrapped as
    // pixels.
    if (!res.isValid() || res.compressionAlgorithm() != QResource::NoCompression)
        return {};
    PrebuiltHeader h;
    if (res.size() < qint64(sizeof h))
        return {};
    std::memcpy(&h, res.data(), sizeof h);
    // The resource must hold the header plus bytesPerLine * height bytes. For example, 400 bytes
    // per line at a height of 153 needs 61200 bytes after the header.
    if (h.magic != PrebuiltHeader::kMagic || h.width <= 0 || h.height <= 0
        || h.bytesPerLine < h.width || res.size() < qint64(sizeof h) + qint64(h.bytesPerLine) * h.height)
        return {};
    QImage img(res.data() + sizeof h, h.width, h.height, h.bytesPerLine,
               static_cast<QImage::Format>(h.format));
    // With the ratio set, the image's logical size is its pixel size divided by dpr.
    img.setDevicePixelRatio(dpr);
    return img;
}

} // namespace

struct Pictures::Impl {
    Impl(qreal dpr, bool usePrebuilt) : context(dpr), usePrebuilt(usePrebuilt) {}

    // Each picture is painted once, when first asked for, unless the program
    // carries it ready-made.
    template <typename Paint>
    QPixmap cached(const QString& name, Paint paint)
    {
        // The first lookup of a name paints or loads it; every later lookup returns the stored
        // pixmap.
        auto it = pixmaps.find(name);
        if (it == pixmaps.end()) {
            QImage img = usePrebuilt ? prebuilt(name, context.dpr()) : QImage();
            if (img.isNull())
                img = paint();
            // The iterator is taken from the insertion only after paint() returns. A paint that
            // itself fills the cache, such as a disabled face, therefore cannot leave it stale.
            it = pixmaps.insert(name, QPixmap::fromImage(img));
        }
        return *it;
    }

    Context context;
    bool usePrebuilt;
    QHash<QString, QPixmap> pixmaps;
};

// A ratio of zero or below falls back to 1.0.
Pictures::Pictures(qreal devicePixelRatio, bool usePrebuilt)
    : d(std::make_unique<Impl>(devicePixelRatio > 0 ? devicePixelRatio : 1.0, usePrebuilt))
{
}
Pictures::~Pictures() = default;

qreal Pictures::devicePixelRatio() const { return d->context.dpr(); }

QPixmap Pictures::symbol(Symbol s) const
{
    // Context already keeps the symbol's QImage, so each symbol is held twice: as an image in
    // Context and as a pixmap here.
    return d->cached(QString::fromLatin1(symbolName(s)), [&] { return d->context.symbol(s); });
}

QPixmap Pictures::strip(int reel) const
{
    // Reels outside 1..kReels give a null pixmap and are not cached.
    if (reel < 1 || reel > kReels)
        return {};
    return d->cached(QStringLiteral("reel%1").arg(reel), [&] { return paintStrip(d->context, reel); });
}

QPixmap Pictures::background() const
{
    return d->cached(QStringLiteral("background"), [&] { return paintBackground(d->context); });
}

QPixmap Pictures::face(Face f, bool enabled) const
{
    const QString name = faceName(f) + (enabled ? QString() : QStringLiteral(" disabled"));
    // A disabled face is its enabled face, greyed.
    return d->cached(name, [&] { return enabled ? paintFace(d->context, f) : greyed(face(f, true).toImage()); });
}

QPixmap Pictures::linePic(int index) const
{
    if (index < 1 || index > 2 * kLines)
        return {};
    return d->cached(listName("linepics", index), [&] { return paintLineBadge(d->context, index); });
}

QPixmap Pictures::scatterFrame(int index) const
{
    // Indices 1 to 16 are scatter frames; 17 is a plain tile.
    if (index < 1 || index > 17)
        return {};
    return d->cached(listName("ImageList1", index), [&] {
        return index == 17 ? paintPlainTile(d->context) : paintScatterFrame(d->context, index);
    });
}

QPixmap Pictures::wildFrame(int index) const
{
    if (index < 1 || index > 11)
        return {};
    return d->cached(listName("ImageList2", index), [&] { return paintWildFrame(d->context, index); });
}

QPixmap Pictures::card(int index) const
{
    // Cards 1 to 9 follow paintCard's numbering: aces, joker, then suit tiles.
    if (index < 1 || index > 9)
        return {};
    return d->cached(listName("imagelistcards", index), [&] { return paintCard(d->context, index); });
}

QPixmap Pictures::gamblePanel() const
{
    return d->cached(QStringLiteral("gamblePanel"), [&] { return paintGamblePanel(d->context); });
}

QPixmap Pictures::gambleBanner(bool win) const
{
    return d->cached(win ? QStringLiteral("gamblewin") : QStringLiteral("gamblelose"),
                     [&] { return paintGambleBanner(d->context, win); });
}

QPixmap Pictures::paySchedule() const
{
    return d->cached(QStringLiteral("paySchedule"), [&] { return paintPaySchedule(d->context); });
}

QPixmap Pictures::icon() const
{
    return d->cached(QStringLiteral("icon"), [&] { return paintIcon(d->context, 30); });
}

QIcon Pictures::appIcon() const
{
    // Small sizes come from the simplified icon figure, drawn afresh for
    // each size rather than scaled from the 30 x 30 picture.
    QIcon result;
    // A Context at ratio 1.0 is made only when some size is not prebuilt. Nothing here goes into
    // the pixmap cache, so each call builds every size again.
    std::optional<Context> c;
    for (int size : kAppIconSizes) {
        QImage img = d->usePrebuilt ? prebuilt(QStringLiteral("appIcon %1").arg(size), 1.0) : QImage();
        if (img.isNull()) {
            if (!c)
                c.emplace(1.0);
            img = paintIcon(*c, size);
        }
        result.addPixmap(QPixmap::fromImage(img));
    }
    return result;
}

// Lists the appIcon sizes, which names() leaves out; byName still resolves them by their "appIcon
// N" form.
QStringList Pictures::startupNames()
{
    QStringList n;
    n << QStringLiteral("background") << QStringLiteral("icon") << QStringLiteral("gamblePanel");
    for (int s = 0; s < kSymbolCount; ++s)
        n << QString::fromLatin1(symbolName(static_cast<Symbol>(s)));
    for (Face f : kFaces)
        n << faceName(f) << faceName(f) + QStringLiteral(" disabled");
    for (int i = 1; i <= 2 * kLines; ++i)
        n << listName("linepics", i);
    for (int size : kAppIconSizes)
        n << QStringLiteral("appIcon %1").arg(size);
    return n;
}

QString Pictures::prebuiltStem(const QString& name)
{
    // Example: "appIcon 16" becomes the resource stem "appIcon_16".
    return QString(name).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QStringList Pictures::names() const
{
    QStringList n;
    for (int s = 0; s < kSymbolCount; ++s)
        n << QString::fromLatin1(symbolName(static_cast<Symbol>(s)));
    for (int r = 1; r <= kReels; ++r)
        n << QStringLiteral("reel%1").arg(r);
    n << QStringLiteral("background");
    for (Face f : kFaces)
        n << faceName(f) << faceName(f) + QStringLiteral(" disabled");
    for (int i = 1; i <= 2 * kLines; ++i)
        n << listName("linepics", i);
    for (int i = 1; i <= 17; ++i)
        n << listName("ImageList1", i);
    for (int i = 1; i <= 11; ++i)
        n << listName("ImageList2", i);
    for (int i = 1; i <= 9; ++i)
        n << listName("imagelistcards", i);
    n << QStringLiteral("gamblePanel") << QStringLiteral("gamblewin") << QStringLiteral("gamblelose")
      << QStringLiteral("paySchedule") << QStringLiteral("icon");
    return n;
}

QPixmap Pictures::byName(const QString& name) const
{
    // Exact names are matched first, then the "appIcon " and "reel" prefixes, and only then a list
    // name split at the last space. An unknown "reel..." name reads as 0 or a bad number and
    // yields a null pixmap from strip.
    for (int s = 0; s < kSymbolCount; ++s)
        if (name == QLatin1String(symbolName(static_cast<Symbol>(s))))
            return symbol(static_cast<Symbol>(s));
    for (Face f : kFaces) {
        if (name == faceName(f))
            return face(f, true);
        if (name == faceName(f) + QStringLiteral(" disabled"))
            return face(f, false);
    }
    if (name == QLatin1String("background"))
        return background();
    if (name == QLatin1String("gamblePanel"))
        return gamblePanel();
    if (name == QLatin1String("gamblewin") || name == QLatin1String("gamblelose"))
        return gambleBanner(name == QLatin1String("gamblewin"));
    if (name == QLatin1String("paySchedule"))
        return paySchedule();
    if (name == QLatin1String("icon"))
        return icon();
    if (name.startsWith(QLatin1String("appIcon "))) {
        const int size = name.mid(8).toInt();
        // Builds the whole icon again on every call and picks the pixmap for the asked size.
        return appIcon().pixmap(QSize(size, size));
    }
    if (name.startsWith(QLatin1String("reel")))
        return strip(name.mid(4).toInt());
    // Example: "ImageList1 5" splits into the list "ImageList1" and the index 5. A name with no
    // space or a non-numeric tail gives a null pixmap.
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return {};
    const QString list = name.left(space);
    bool ok = false;
    const int index = name.mid(space + 1).toInt(&ok);
    if (!ok)
        return {};
    if (list == QLatin1String("linepics"))
        return linePic(index);
    if (list == QLatin1String("ImageList1"))
        return scatterFrame(index);
    if (list == QLatin1String("ImageList2"))
        return wildFrame(index);
    if (list == QLatin1String("imagelistcards"))
        return card(index);
    return {};
}

namespace art {

// Each symbol is painted at most once per Context. The returned reference refers to the stored
// image, so callers can draw from it without copying.
const QImage& Context::symbol(Symbol s)
{
    auto& slot = symbols_[static_cast<size_t>(s)];
    if (!slot)
        slot = paintSymbol(*this, s);
    return *slot;
}

// The cell ground is painted on first use and kept for later calls, like the symbols.
const QImage& Context::cellGround()
{
    if (!ground_)
        ground_ = paintCellGround(*this);
    return *ground_;
}

} // namespace art
