#include <QImage>
#include <gtest/gtest.h>

#include "art/pictures.h"

// The pictures the program carries ready-made are exactly what the art code
// paints: a change of the art can never leave a stale picture on the screen.
TEST(PrebuiltPictures, EqualWhatTheArtCodePaints)
{
    for (qreal dpr : {1.0, 2.0}) {
        const Pictures carried(dpr, true);
        const Pictures painted(dpr, false);
        for (const QString& name : Pictures::startupNames()) {
            if (name.startsWith(QLatin1String("appIcon ")) && dpr != 1.0)
                continue;
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 at %2").arg(name).arg(dpr)));
            const QImage a = carried.byName(name).toImage();
            const QImage b = painted.byName(name).toImage();
            ASSERT_FALSE(a.isNull());
            EXPECT_EQ(a.size(), b.size());
            EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio());
            EXPECT_TRUE(a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// At a ratio the program carries nothing for, every picture is painted.
TEST(PrebuiltPictures, OtherRatiosArePainted)
{
    const Pictures pictures(1.5, true);
    const QPixmap bg = pictures.background();
    EXPECT_EQ(bg.devicePixelRatio(), 1.5);
    EXPECT_EQ(bg.size(), QSize(968, 714));
}
