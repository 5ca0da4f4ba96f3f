// The settings store and the links around it: a store reached through a
// chain of links is one store, its links stay links, and a save neither
// reads, writes nor removes anything through a link, nor anything it did not
// make, whatever stands at the names it uses.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/playerrecord.h"
#include "platform/settingsstore.h"
#include "support/capturedstderr.h"

namespace storelinks {

const QString kApp = QStringLiteral("dak");

PlayerRecord record(const QString& name, std::int32_t credit)
{
    return {3, 1, 2, 1000, 800, 600, credit, 42, name};
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void link(const QString& target, const QString& at)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0)
        << at.toStdString() << ": " << std::strerror(errno);
}

// What a link says, read without following it; empty for no link.
QString linkText(const QString& path)
{
    char buffer[4096];
    const ssize_t n = readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

// Every name below a folder with what it holds: a file's bytes, a link's
// text, "<folder>".
QStringList contentsOf(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(folder).relativeFilePath(path);
        if (info.isSymLink())
            out << name + QStringLiteral(" -> ") + linkText(path);
        else if (info.isDir())
            out << name + QStringLiteral(" <folder>");
        else
            out << name + QStringLiteral(": ") + QString::fromLatin1(bytesOf(path).toHex());
    }
    out.sort();
    return out;
}

} // namespace storelinks

using namespace storelinks;

// Whatever takes the names a save uses beside the store (its old staging
// name, names like those of its new files, a damaged copy's) is neither
// followed nor removed: a link to the player's documents there leaves the
// documents as they were. The save still reaches the store. Also where the
// store lies in a folder that other users can write to (the sticky bit set)
// and it is one of them who made the links.
TEST(StoreLinks, SaveNeverGoesThroughWhatItDidNotMake)
{
    enum class Planted { StagingLinkToFolder, NewFileLinkToFolder, NewFileLinkToFile, NewFileFolder,
                         NewFileHardLink, NewFileOfAnother };
    const struct {
        const char* name;
        Planted planted;
        bool shared;  // the store is a link into a folder with the sticky bit
    } cases[] = {
        {"a link to a folder at the old staging name", Planted::StagingLinkToFolder, false},
        {"the same in a shared folder", Planted::StagingLinkToFolder, true},
        {"a link to a folder at a name like a new file's", Planted::NewFileLinkToFolder, false},
        {"a link to a file at a name like a new file's", Planted::NewFileLinkToFile, true},
        {"a folder at a name like a new file's", Planted::NewFileFolder, false},
        {"a second name of a document at a name like a new file's", Planted::NewFileHardLink, true},
        {"another user's file at a name like a new file's", Planted::NewFileOfAnother, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can make a file that is another user's.
        if (c.planted == Planted::NewFileOfAnother && geteuid() != 0)
            continue;
        QTemporaryDir root;
        const QString docs = root.filePath(QStringLiteral("documents"));
        put(docs + QStringLiteral("/letter.txt"), "Dear Ann");
        put(docs + QStringLiteral("/photos/cat.jpg"), "meow");
        const QStringList docsBefore = contentsOf(docs);

        const QString config = root.filePath(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(config));
        QString folder = config, name = QStringLiteral("dak.ini");
        if (c.shared) {
            folder = root.filePath(QStringLiteral("shared"));
            name = QStringLiteral("store.ini");
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 01777), 0);
            link(folder + QLatin1Char('/') + name, config + QStringLiteral("/dak.ini"));
        }
        put(folder + QLatin1Char('/') + name, "[player1]\nbank=5\n");
        const QString planted = folder + QLatin1Char('/') + name +
                                (c.planted == Planted::StagingLinkToFolder ? QStringLiteral(".saving")
                                                                           : QStringLiteral(".saving-x"));
        switch (c.planted) {
        case Planted::StagingLinkToFolder:
        case Planted::NewFileLinkToFolder: link(docs, planted); break;
        case Planted::NewFileLinkToFile: link(docs + QStringLiteral("/letter.txt"), planted); break;
        case Planted::NewFileFolder: put(planted + QStringLiteral("/inside"), "kept"); break;
        case Planted::NewFileHardLink:
            ASSERT_EQ(::link(QFile::encodeName(docs + QStringLiteral("/letter.txt")).constData(),
                             QFile::encodeName(planted).constData()),
                      0);
            break;
        case Planted::NewFileOfAnother:
            put(planted, "not the game's");
            ASSERT_EQ(lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            break;
        }
        const QStringList folderBefore = contentsOf(folder);

        IniSettingsStore store(config);
        EXPECT_FALSE(SavePlayerSlot(store, record(QStringLiteral("Ann"), 777), 1));
        PlayerRecord back;
        ReadPlayerSlot(store, back, 1);
        EXPECT_EQ(back, record(QStringLiteral("Ann"), 777));

        EXPECT_EQ(contentsOf(docs), docsBefore);
        // Only the store itself changed beside what was planted.
        QStringList folderAfter = contentsOf(folder), expected = folderBefore;
        const QString storeLine = name + QStringLiteral(": ");
        folderAfter.erase(std::remove_if(folderAfter.begin(), folderAfter.end(),
                                         [&](const QString& l) { return l.startsWith(storeLine); }),
                          folderAfter.end());
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const QString& l) { return l.startsWith(storeLine); }),
                       expected.end());
        EXPECT_EQ(folderAfter, expected);
        if (c.shared) {
            EXPECT_EQ(linkText(config + QStringLiteral("/dak.ini")), folder + QLatin1Char('/') + name);
        }
    }
}

// A chain of links, each relative from its own folder: A/dak.ini -> B/dak.ini
// -> S/store.ini. Copies started on A and on B lock one file, beside the file
// at the end of the chain; a save replaces only that file and every link of
// the chain stays the link it was, first when the file is still to be made,
// then when it is there. A damaged file at the end is copied beside it.
TEST(StoreLinks, AChainOfLinksIsOneStore)
{
    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("A")), b = root.filePath(QStringLiteral("B")),
                  s = root.filePath(QStringLiteral("S"));
    for (const QString& folder : {a, b, s})
        ASSERT_TRUE(QDir().mkpath(folder));
    link(QStringLiteral("../B/dak.ini"), a + QStringLiteral("/dak.ini"));
    link(QStringLiteral("../S/store.ini"), b + QStringLiteral("/dak.ini"));
    const IniSettingsStore viaA(a), viaB(b);
    const QString lock = s + QStringLiteral("/store.lock");
    EXPECT_EQ(viaA.lockFilePath(kApp), lock);
    EXPECT_EQ(viaB.lockFilePath(kApp), lock);

    IniSettingsStore first(a);
    EXPECT_FALSE(first.savesBlocked(kApp));
    EXPECT_FALSE(SavePlayerSlot(first, record(QStringLiteral("Ann"), 5000), 1));
    IniSettingsStore second(b);
    EXPECT_FALSE(SavePlayerSlot(second, record(QStringLiteral("Bo"), 20), 2));
    PlayerRecord one, two;
    ReadPlayerSlot(first, one, 1);
    ReadPlayerSlot(first, two, 2);
    EXPECT_EQ(one, record(QStringLiteral("Ann"), 5000));
    EXPECT_EQ(two, record(QStringLiteral("Bo"), 20));
    EXPECT_EQ(linkText(a + QStringLiteral("/dak.ini")), QStringLiteral("../B/dak.ini"));
    EXPECT_EQ(linkText(b + QStringLiteral("/dak.ini")), QStringLiteral("../S/store.ini"));
    EXPECT_EQ(QDir(s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("store.ini")});

    put(s + QStringLiteral("/store.ini"), "[player1]\nbank=9,000\n");
    first.setValueCheck(&playerValueReadable);
    const CapturedStderr err;
    const std::optional<DamagedFile> damaged = first.keepDamaged(kApp);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->file, s + QStringLiteral("/store.ini"));
    EXPECT_EQ(QFileInfo(damaged->copy).path(), s);
    EXPECT_TRUE(QFileInfo(damaged->copy).fileName().startsWith(QStringLiteral("store.ini.damaged-")));
    EXPECT_EQ(bytesOf(damaged->copy), QByteArray("[player1]\nbank=9,000\n"));
    EXPECT_EQ(QDir(a).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("dak.ini")});
}

// Links that lead round in a loop lead to no store: nothing reads, nothing
// saves, and nothing is made anywhere.
TEST(StoreLinks, ALoopOfLinksIsRefused)
{
    QTemporaryDir root;
    link(QStringLiteral("other.ini"), root.filePath(QStringLiteral("dak.ini")));
    link(QStringLiteral("dak.ini"), root.filePath(QStringLiteral("other.ini")));
    const QStringList before = contentsOf(root.path());
    IniSettingsStore store(root.path());
    PlayerRecord r = record(QStringLiteral("kept"), 1);
    ReadPlayerSlot(store, r, 1);
    EXPECT_EQ(r, record(QString(), 1));
    const SaveFailure loop{store.filePath(kApp), QString::fromLocal8Bit(std::strerror(ELOOP))};
    EXPECT_EQ(store.lastReadFailure(), loop);
    EXPECT_EQ(store.savesBlocked(kApp), loop);
    EXPECT_EQ(SavePlayerSlot(store, record(QStringLiteral("Ann"), 5), 1), loop);
    EXPECT_EQ(contentsOf(root.path()), before);
}
