#include "platform/fonts.h"

#include <QFont>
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
    map("MS Sans Serif", "DejaVu Sans", "Liberation Sans");
}
