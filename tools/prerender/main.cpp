// Paints, when the program is built, the pictures the machine window shows
// at once, for device pixel ratios 1 and 2, stored as raw pixels so that
// start-up only copies them. Usage: dak_prerender <output folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "art/pictures.h"
#include "platform/fonts.h"

// For each tag, 1x and 2x, every start-up picture is written under that tag's folder as a
// PrebuiltHeader followed by the image's raw bytes. Each path goes into a resource list,
// prebuilt.qrc, under the prefix /prebuilt.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Always offscreen, whatever the environment says, so the build needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    const QString out = QString::fromLocal8Bit(argv[1]);

    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/prebuilt\">\n");
    for (const auto& [tag, dpr] : {std::pair{"1x", 1.0}, std::pair{"2x", 2.0}}) {
        const Pictures pictures(dpr, false);
        QDir().mkpath(out + QLatin1Char('/') + QLatin1String(tag));
        for (const QString& name : Pictures::startupNames()) {
            // The window's icon sizes are device pixels already.
            if (name.startsWith(QLatin1String("appIcon ")) && dpr != 1.0)
                continue;
            const QString file = QLatin1String(tag) + QLatin1Char('/') + Pictures::prebuiltStem(name);
            const QImage img = pictures.byName(name).toImage();
            // The header records size, bytes per line and pixel format, so the bytes can be
            // wrapped in a QImage again without conversion. The struct is written as raw memory,
            // so the reader must share its layout and byte order.
            PrebuiltHeader h;
            h.width = img.width();
            h.height = img.height();
            h.bytesPerLine = static_cast<qint32>(img.bytesPerLine());
            h.format = static_cast<quint32>(img.format());
            QFile f(out + QLatin1Char('/') + file);
            // A null image, or any short write, ends the whole run with code 1. Files already
            // written are left in place.
            if (img.isNull() || !f.open(QIODevice::WriteOnly)
                || f.write(reinterpret_cast<const char*>(&h), sizeof h) != qint64(sizeof h)
                || f.write(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())
                       != img.sizeInBytes()) {
                std::fprintf(stderr, "cannot make %s\n", qPrintable(file));
                return 1;
            }
            // Paths are relative to the output folder, where the .qrc file itself is written.
            qrc += QStringLiteral("  <file>%1</file>\n").arg(file);
        }
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile qrcFile(out + QStringLiteral("/prebuilt.qrc"));
    // A failure here returns 1 without a message.
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0)
        return 1;
    return 0;
}
