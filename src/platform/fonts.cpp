#include "platform/fonts.h"

#include <QStringList>

void installFontSubstitutions()
{
    const auto map = [](const char* face, const char* first, const char* second) {
        QFont::insertSubstitutions(QString::fromLatin1(face),
                                   QStringList() << QString::fromLatin1(first)
                                                 << QString::fromLatin1(second));
    };
    map("Comic Sans MS", "Comic Neue", "DejaVu Sans");
    map("Times New Roman", "Liberation Serif", "DejaVu Serif");
    // Arial's widths are the nearest to the small dialog face the side
    // windows were laid out in; DejaVu Sans runs wider.
    map("MS Sans Serif", "Liberation Sans", "DejaVu Sans");
}

QFont vbFont(const char* face, double points, bool bold)
{
    QFont f(QString::fromLatin1(face));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
