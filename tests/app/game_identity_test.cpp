// The program names itself to the desktop by the id its entry, metainfo and
// icon are installed under, so the window gets its icon on Wayland too.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/game.h"

TEST(GameIdentity, NamesTheDesktopEntryItIsInstalledUnder)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        Game game;
        EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(DAK_APP_ID));
        EXPECT_EQ(QGuiApplication::applicationName(), QStringLiteral("rozoz_dak"));
    }
    qputenv("XDG_CONFIG_HOME", saved);
}
