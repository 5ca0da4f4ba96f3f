/*
 * Checks that DesktopShell::open hands well-formed addresses to the desktop and returns an errno
 * value for the rest. The fixture routes the file, https and dakpage schemes to a catcher, so
 * nothing is launched. Each case expects either a result of 0 with exactly that URL caught, or
 * ENOENT or EINVAL with nothing caught.
 */
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <gtest/gtest.h>

#include "platform/shell.h"

namespace {

// Takes the addresses the desktop would open, so no program is started.
class Catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" given in SetUp, so its name and QUrl
    // parameter must stay as they are.
    void open(const QUrl& url) { opened.append(url); }
};

struct DesktopShellTest : ::testing::Test {
    Catcher catcher;
    QTemporaryDir dir;
    void SetUp() override
    {
        for (const char* scheme : {"file", "https", "dakpage"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    }
    void TearDown() override
    {
        // Unsetting the handlers keeps later tests from reaching this fixture's catcher once it is
        // destroyed.
        for (const char* scheme : {"file", "https", "dakpage"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

TEST_F(DesktopShellTest, OpensThroughTheDesktopOrTellsWhyNot)
{
    const QString present = dir.filePath(QStringLiteral("README.md"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file must exist for its URL to give 0, while gone.md is never made, so its URL gives
    // ENOENT.
    file.close();
    const QString presentUrl = QUrl::fromLocalFile(present).toString();
    const QString missingUrl = QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.md"))).toString();

    struct Case {
        QString address;
        int result;
    };
    const Case cases[] = {
        {presentUrl, 0},
        {QStringLiteral("https://example.org/dak"), 0},
        {QStringLiteral("dakpage:about"), 0},
        {missingUrl, ENOENT},
        {QString(), EINVAL},
        {QStringLiteral("   "), EINVAL},
        {QStringLiteral("README.md"), EINVAL},  // no scheme
        {QStringLiteral("https://exa mple.org/"), EINVAL},
    };
    DesktopShell shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // Clearing per case keeps an earlier case's URL from counting as this one's.
        catcher.opened.clear();
        EXPECT_EQ(shell.open(c.address), c.result);
        if (c.result == 0)
            EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(c.address)});
        else
            EXPECT_TRUE(catcher.opened.isEmpty());
    }
}

} // namespace

#include "shell_test.moc"
