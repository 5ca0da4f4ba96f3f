#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "machine/playerrecord.h"
#include "platform/inifile.h"
#include "platform/settingsstore.h"
#include "support/capturedstderr.h"
#include "support/fakes.h"
#include "support/fiforescue.h"
#include "support/fulldisk.h"
#include "support/sanitized.h"
#include "support/scopedenv.h"
#include "support/socketfile.h"
#include "writerrecord.h"

namespace {

const QString kApp = QStringLiteral("dak");

PlayerRecord sample(const QString& name, std::int32_t credit = 250)
{
    return {3, 1, 2, 1000, 800, 600, credit, 42, name};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file and folder below a folder, relative to it.
QStringList treeOf(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// All of a literal's bytes, NULs too.
template <std::size_t N>
QByteArray literalBytes(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}

// A damaged copy's name: the store file's, the word, and when it was made.
const QRegularExpression kCopyName(QStringLiteral("^dak\\.ini\\.damaged-\\d{4}-\\d\\d-\\d\\d-\\d{6}$"));

// The copies a save kept of a damaged store file.
QStringList damagedCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("dak.ini.damaged-*")}, QDir::Files);
}

// A device for the store to find in its file's place, which never ends a
// read (1:5, as /dev/zero). Made in the test's own folder where this process
// can, so a fault that writes through it replaces nothing real; a process
// that cannot make one cannot replace a real one either (no write on /dev),
// and gets /dev/zero. Empty, with a failure, when neither is safe.
QString deviceIn(const QString& folder)
{
    const QString own = QDir(folder).filePath(QStringLiteral("zero"));
    if (mknod(QFile::encodeName(own).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        return own;
    const int error = errno;
    if (access("/dev", W_OK) == 0) {
        ADD_FAILURE() << "no device of our own (" << std::strerror(error)
                      << "), and a real one could be replaced";
        return {};
    }
    return QStringLiteral("/dev/zero");
}

// The type of what a path leads to, and for a device which one.
std::pair<mode_t, dev_t> kindOf(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {st.st_mode & S_IFMT, st.st_rdev};
}

// A file's permission bits in octal, "none" when it is not there.
std::string modeOf(const QString& path)
{
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return "none";
    return QByteArray::number(st.st_mode & 07777, 8).toStdString();
}

// What the helper program reports of its single save.
struct OnceOutcome {
    QString result, file, reason, content, entries;
};

OnceOutcome saveInAnotherProcess(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n');
    if (lines.size() < 5)
        return {};
    return {lines[0], lines[1], lines[2], lines[3], lines[4]};
}

} // namespace

// Names are stored as typed; none of these may come back altered.
TEST(SettingsStore, NamesRoundTripUnchanged)
{
    const QString names[] = {
        QStringLiteral("a=b"),
        QStringLiteral("semi;colon"),
        QStringLiteral("#hash"),
        QStringLiteral("; comment"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("a,b"),
        QStringLiteral("a, b,"),
        QStringLiteral(","),
        QStringLiteral("@at"),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("@ByteArray(12)"),
        QStringLiteral("@Invalid()"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("\\n"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("cr\r\nlf"),
        QStringLiteral("tab\there"),
        QStringLiteral(" padded "),
        QStringLiteral("[player2]"),
        QStringLiteral("bank=99"),
        QStringLiteral("Ægyptiën ñ"),
        QStringLiteral("日本語の名前"),
        QStringLiteral("emoji 🐫"),
        QStringLiteral("%41%20"),
        QStringLiteral("12"),
        QStringLiteral("true"),
        // Pasted into the name box: they too must read back, and never make
        // the game take its own file for a damaged one.
        QStringLiteral("del\x7f"),
        QStringLiteral("bell\a nul") + QChar(0) + QStringLiteral("9"),
        QStringLiteral("half ") + QChar(0xd83d) + QStringLiteral(" pair"),
        QChar(0xdc2b) + QStringLiteral("low first"),
    };
    TempSettings s;
    ASSERT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Neighbour")), 1));
    for (const QString& name : names) {
        EXPECT_FALSE(SavePlayerSlot(s, sample(name), 2)) << "name [" << name.toStdString() << "]";
        PlayerRecord back;
        ReadPlayerSlot(s, back, 2);
        EXPECT_EQ(back, sample(name)) << "name [" << name.toStdString() << "]";
        EXPECT_EQ(s.getSetting(kApp, QStringLiteral("player2"), QStringLiteral("currentplayer")), name)
            << "name [" << name.toStdString() << "]";
    }
    PlayerRecord neighbour;
    ReadPlayerSlot(s, neighbour, 1);
    EXPECT_EQ(neighbour, sample(QStringLiteral("Neighbour")));
    // Whatever we write reads whole: never taken for a damaged file.
    EXPECT_FALSE(s.keepDamaged(kApp));
    EXPECT_EQ(treeOf(s.folder()), QStringList{QStringLiteral("dak.ini")});
}

// A file spoilt by hand or by a disk fault: the readable records still read,
// the numbers that do not convert keep their variables, and a save keeps every
// record that could be read before it.
TEST(SettingsStore, GarbageInTheFile)
{
    struct Case {
        QByteArray garbage;
        bool laterRecordReadable;
    };
    const Case cases[] = {
        {QByteArray("\x00\x01\xff\xfe\x80garbage\x00\x00", 13), true},
        {"[player9\nbank==\n=\n==x\n[]\n[[\n]]\n", true},
        {"\xc3\x28 \xe2\x28\xa1 not utf-8\n", true},
        {"bank=@Variant(\x7f\x7f)\ngames=@ByteArray(\n", true},
        {QByteArray(70000, 'z'), true},
        // An unmatched quote runs on to the end of the file: what follows it
        // cannot be read, before a save or after it.
        {"\"unterminated\nkey\\", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        TempSettings s;
        writeAll(s.filePath(), "[player1]\nbank=11\ngames=x\ncurrentplayer=Ann\n\n[junk]\n" +
                                   cases[i].garbage + "\n\n[player3]\nbank=33\ncurrentplayer=Cy\n");
        const PlayerRecord wantOne = sample(QStringLiteral("Ann"), 11);
        const PlayerRecord wantThree = cases[i].laterRecordReadable
                                           ? PlayerRecord{0, 0, 0, 0, 0, 0, 33, 0, QStringLiteral("Cy")}
                                           : PlayerRecord{};
        PlayerRecord one = sample(QStringLiteral("old"), 1), three;
        ReadPlayerSlot(s, one, 1);
        ReadPlayerSlot(s, three, 3);
        EXPECT_EQ(one, wantOne);
        EXPECT_EQ(three, wantThree);

        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Bo"), 22), 2));
        PlayerRecord two;
        ReadPlayerSlot(s, two, 2);
        EXPECT_EQ(two, sample(QStringLiteral("Bo"), 22));
        one = sample(QStringLiteral("old"), 1);
        three = {};
        ReadPlayerSlot(s, one, 1);
        ReadPlayerSlot(s, three, 3);
        EXPECT_EQ(one, wantOne);
        EXPECT_EQ(three, wantThree);
    }
}

TEST(SettingsStore, MissingFileAndFolder)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/not/yet/there");
    IniSettingsStore store(folder);
    PlayerRecord r = sample(QStringLiteral("kept"));
    ReadPlayerSlot(store, r, 1);
    PlayerRecord want = sample(QString());
    EXPECT_EQ(r, want);
    EXPECT_FALSE(store.lastReadFailure()) << "an absent store is a first run";
    EXPECT_TRUE(treeOf(root.path()).isEmpty()) << "a read creates nothing";

    EXPECT_FALSE(SavePlayerSlot(store, sample(QStringLiteral("new")), 1));
    PlayerRecord back;
    ReadPlayerSlot(store, back, 1);
    EXPECT_EQ(back, sample(QStringLiteral("new")));
    EXPECT_EQ(treeOf(root.path()), QStringList({QStringLiteral("not"), QStringLiteral("not/yet"),
                                                QStringLiteral("not/yet/there"),
                                                QStringLiteral("not/yet/there/dak.ini")}));
}

// The folder cannot hold the file: it is a regular file, lies below one, or
// the file's own name is taken by a folder. Running as root, permissions
// would not stop a write, so these are what "cannot be written" means here.
// The save says which file and why, in the system's words, and changes
// nothing; once the file can be written, the next save reaches it.
TEST(SettingsStore, FolderThatCannotBeWritten)
{
    struct Case {
        const char* name;
        const char* folder;  // relative to the test's root
        const char* file;    // the file the failure names, relative to the root
        int error;
    };
    const Case cases[] = {
        {"folder is a file", "plain", "plain/dak.ini", ENOTDIR},
        {"folder below a file", "plain/below", "plain/below/dak.ini", ENOTDIR},
        {"file name is a folder", "taken", "taken/dak.ini", EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        writeAll(root.filePath(QStringLiteral("plain")), "[player1]\nbank=5\n");
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("taken/dak.ini")));
        writeAll(root.filePath(QStringLiteral("taken/dak.ini/keep")), "keep");
        const QStringList treeBefore = treeOf(root.path());

        IniSettingsStore store(root.filePath(QString::fromLatin1(c.folder)));
        PlayerRecord r = sample(QStringLiteral("kept"));
        ReadPlayerSlot(store, r, 1);
        EXPECT_EQ(r, sample(QString()));
        EXPECT_EQ(SavePlayerSlot(store, sample(QStringLiteral("lost")), 1),
                  (SaveFailure{root.filePath(QString::fromLatin1(c.file)), reasonOf(c.error)}));
        r = sample(QStringLiteral("kept"));
        ReadPlayerSlot(store, r, 1);
        EXPECT_EQ(r, sample(QString()));

        EXPECT_EQ(treeOf(root.path()), treeBefore);
        EXPECT_EQ(readAll(root.filePath(QStringLiteral("plain"))), QByteArray("[player1]\nbank=5\n"));
    }
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dak.ini")));
    IniSettingsStore store(root.path());
    ASSERT_TRUE(SavePlayerSlot(store, sample(QStringLiteral("later")), 1));
    ASSERT_TRUE(QDir(root.path()).rmdir(QStringLiteral("dak.ini")));
    EXPECT_FALSE(SavePlayerSlot(store, sample(QStringLiteral("later")), 1));
}

// Something other than a regular file in the place of the store's file or of
// its lock, also at the end of a symbolic link. Reads give nothing and say
// why; saves fail with a reason and change nothing; neither waits on it.
TEST(SettingsStore, NoRegularFileInItsPlace)
{
    enum class Kind { Fifo, Socket, Folder, DeviceLink, FifoLink, SelfLink };
    const struct {
        const char* name;
        const char* at;  // the name it takes in the store's folder
        Kind kind;
    } cases[] = {
        {"a fifo", "dak.ini", Kind::Fifo},
        {"a socket", "dak.ini", Kind::Socket},
        {"a folder", "dak.ini", Kind::Folder},
        {"a device through a link", "dak.ini", Kind::DeviceLink},
        {"a fifo through a link", "dak.ini", Kind::FifoLink},
        {"a fifo for the lock", "dak.lock", Kind::Fifo},
        {"a link to itself for the lock", "dak.lock", Kind::SelfLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, elsewhere;
        IniSettingsStore store(root.path());
        const bool storeFile = QLatin1String(c.at) == QLatin1String("dak.ini");
        if (!storeFile) {
            ASSERT_FALSE(SavePlayerSlot(store, sample(QStringLiteral("Kept")), 1));
        }
        const QString at = root.filePath(QString::fromLatin1(c.at));
        QString named = at;  // the file a failure names
        QStringList fifos;
        switch (c.kind) {
        case Kind::Fifo:
            ASSERT_EQ(mkfifo(QFile::encodeName(at).constData(), 0600), 0);
            fifos << at;
            break;
        case Kind::Socket: ASSERT_TRUE(makeSocketFile(at)); break;
        case Kind::Folder: ASSERT_TRUE(QDir(root.path()).mkdir(QString::fromLatin1(c.at))); break;
        case Kind::DeviceLink:
            named = deviceIn(elsewhere.path());
            ASSERT_FALSE(named.isEmpty());
            ASSERT_TRUE(QFile::link(named, at));
            break;
        case Kind::FifoLink:
            named = elsewhere.filePath(QStringLiteral("fifo"));
            ASSERT_EQ(mkfifo(QFile::encodeName(named).constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(named, at));
            fifos << named;
            break;
        case Kind::SelfLink: ASSERT_TRUE(QFile::link(QString::fromLatin1(c.at), at)); break;
        }
        const QString reason = c.kind == Kind::Folder     ? reasonOf(EISDIR)
                               : c.kind == Kind::SelfLink ? reasonOf(ELOOP)
                                                          : QStringLiteral("Not a regular file");
        const QStringList treeBefore = treeOf(root.path());
        const QStringList elsewhereBefore = treeOf(elsewhere.path());
        const auto namedKind = kindOf(named);
        // The test's own reads would wait on a fifo too.
        const QByteArray kept = storeFile ? QByteArray() : readAll(store.filePath(kApp));

        QElapsedTimer took;
        took.start();
        const FifoRescue rescue(fifos, std::chrono::milliseconds(2000));
        PlayerRecord r = sample(QStringLiteral("old"));
        ReadPlayerSlot(store, r, 1);
        if (storeFile) {
            EXPECT_EQ(r, sample(QString()));
            EXPECT_EQ(store.lastReadFailure(), (SaveFailure{named, reason}));
        } else {
            EXPECT_EQ(r, sample(QStringLiteral("Kept")));
            EXPECT_FALSE(store.lastReadFailure());
        }
        EXPECT_EQ(SavePlayerSlot(store, sample(QStringLiteral("Lost")), 1), (SaveFailure{named, reason}));
        EXPECT_FALSE(rescue.rescued()) << "a read or a save waited on a fifo";
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(treeOf(root.path()), treeBefore);
        EXPECT_EQ(treeOf(elsewhere.path()), elsewhereBefore);
        EXPECT_EQ(kindOf(named), namedKind) << named.toStdString() << " was replaced";
        if (!storeFile) {
            EXPECT_EQ(readAll(store.filePath(kApp)), kept);
        }
    }
}

TEST(SettingsStore, DefaultLocation)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> xdg;  // relative to the test's root when not absolute
        const char* file;               // expected, relative to the root
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", QByteArray("xdg"), "xdg/dak.ini"},
        {"XDG_CONFIG_HOME unset", std::nullopt, "home/.config/dak.ini"},
        {"XDG_CONFIG_HOME empty", QByteArray(), "home/.config/dak.ini"},
        {"XDG_CONFIG_HOME relative", QByteArray("relative/cfg"), "home/.config/dak.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("home")));
        std::optional<QByteArray> xdg = c.xdg;
        if (xdg && !xdg->isEmpty() && !xdg->startsWith("relative"))
            xdg = QFile::encodeName(root.path()) + "/" + *xdg;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(root.path());  // a relative XDG_CONFIG_HOME would land here
        {
            ScopedEnv home("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
            ScopedEnv config("XDG_CONFIG_HOME", xdg);
            IniSettingsStore store;
            EXPECT_EQ(store.filePath(kApp), root.filePath(QString::fromLatin1(c.file)));
            EXPECT_FALSE(SavePlayerSlot(store, sample(QStringLiteral("Here")), 1));
            PlayerRecord back;
            ReadPlayerSlot(store, back, 1);
            EXPECT_EQ(back, sample(QStringLiteral("Here")));
        }
        QDir::setCurrent(oldCwd);
        const QStringList tree = treeOf(root.path());
        EXPECT_TRUE(tree.contains(QString::fromLatin1(c.file))) << tree.join(u' ').toStdString();
        for (const QString& path : tree) {
            EXPECT_FALSE(path.contains(QLatin1String("Unknown Organization"))) << path.toStdString();
            EXPECT_TRUE(QString::fromLatin1(c.file).startsWith(path) || path == QLatin1String("home"))
                << "stray " << path.toStdString();
        }
    }
}

// What killed saves leave behind: this program's lock file, and the new file
// of a save killed before its rename. The next save clears them, without
// waiting. Nothing else is the save's to remove, whatever its name: the lock
// files QSettings left when earlier versions wrote through it, a staging
// folder of theirs, a file another user made under a name like the save's.
TEST(SettingsStore, LeftoversOfKilledSavesAreClearedAndNothingElse)
{
    const QByteArray deadOwner = "12345\nsettings_writer\nhost\n";
    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> files;
        QStringList stays;
    };
    const Case cases[] = {
        {"the lock file of a killed save", {{"dak.lock", ""}}, {}},
        {"the new file of a killed save", {{"dak.ini.saving-k1ll3d00", "[player1]\nbank="}}, {}},
        {"the new files of several killed saves",
         {{"dak.ini.saving-aaaaaaaa", ""}, {"dak.ini.saving-bbbbbbbb", "[player1]\nbank=9\n"}},
         {}},
        {"QSettings' lock files of earlier versions",
         {{"dak.ini.lock", deadOwner}, {"dak.ini.lock.rmlock", ""}},
         {"dak.ini.lock", "dak.ini.lock.rmlock"}},
        {"a staging folder of earlier versions",
         {{"dak.ini.saving/123-4.ini", "[player1]\nbank="}, {"dak.ini.saving/123-4.ini.lock", deadOwner}},
         {"dak.ini.saving", "dak.ini.saving/123-4.ini", "dak.ini.saving/123-4.ini.lock"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSettings s;
        ASSERT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Old")), 1));
        for (const auto& [name, bytes] : c.files) {
            QDir(s.folder()).mkpath(QFileInfo(name).path());
            writeAll(QDir(s.folder()).filePath(name), bytes);
        }
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("New")), 1));
        EXPECT_LT(took.elapsed(), 5000);
        PlayerRecord back;
        ReadPlayerSlot(s, back, 1);
        EXPECT_EQ(back, sample(QStringLiteral("New")));
        QStringList want = c.stays;
        want << QStringLiteral("dak.ini");
        want.sort();
        EXPECT_EQ(treeOf(s.folder()), want);
    }
}

// Permissions that stop a save for a player, and some a read too; root
// writes and reads through them, so as root the ctest entry
// unprivileged.store_modes runs this again as nobody.
TEST(SettingsStore, PermissionsThatStopASave)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which permissions do not stop; the ctest entry "
                        "unprivileged.store_modes runs this as nobody";
    struct Case {
        const char* name;
        const char* chmodPath;  // relative to the store's folder
        QFile::Permissions permissions;
        const char* file;  // the file named
        bool readable;
    };
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    const Case cases[] = {
        {"read-only file", "dak.ini", QFile::ReadOwner, "dak.ini", true},
        {"unreadable file", "dak.ini", QFile::WriteOwner, "dak.ini", false},
        {"read-only folder", ".", readOnly, "dak.ini", true},
        {"folder that cannot be searched", ".", QFile::ReadOwner | QFile::WriteOwner, "dak.ini", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        IniSettingsStore store(root.path());
        ASSERT_FALSE(SavePlayerSlot(store, sample(QStringLiteral("kept")), 1));
        const QByteArray before = readAll(store.filePath(kApp));
        // Clean: "folder/." could not be reached to give the permissions back.
        const QString target = QDir::cleanPath(QDir(root.path()).filePath(QString::fromLatin1(c.chmodPath)));
        const QFile::Permissions was = QFile::permissions(target);
        ASSERT_TRUE(QFile::setPermissions(target, c.permissions));
        const SaveFailure refused{QDir(root.path()).filePath(QString::fromLatin1(c.file)), reasonOf(EACCES)};
        PlayerRecord r = sample(QStringLiteral("old"));
        ReadPlayerSlot(store, r, 1);
        EXPECT_EQ(r, sample(c.readable ? QStringLiteral("kept") : QString()));
        EXPECT_EQ(store.lastReadFailure(), c.readable ? std::nullopt : std::optional(refused));
        EXPECT_EQ(SavePlayerSlot(store, sample(QStringLiteral("lost")), 1), refused);
        QFile::setPermissions(target, was);
        EXPECT_EQ(readAll(store.filePath(kApp)), before);
        EXPECT_EQ(treeOf(root.path()), QStringList{QStringLiteral("dak.ini")});
    }
}

// The store file's mode, as its owner set it, outlives every save; a damaged
// file's copy has it too, as it holds the same records. Root reads and
// writes whatever the mode, so as root a lost mode shows only here.
TEST(SettingsStore, SavesKeepTheFilesMode)
{
    const struct {
        const char* name;
        QByteArray bytes;
        mode_t mode;
        bool damaged;
    } cases[] = {
        {"a file that reads whole", "[player1]\nbank=11\n", 0640, false},
        {"a damaged file", "[player1]\nbank=11\njust some words\n", 0640, true},
        // Root may write it, which the new file must not take for its owner's right.
        {"a read-only file", "[player1]\nbank=11\n", 0440, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!(c.mode & S_IWUSR) && geteuid() != 0)
            continue;  // a user's save is refused: PermissionsThatStopASave
        TempSettings s;
        writeAll(s.filePath(), c.bytes);
        // Set, not created with it: the umask has no say.
        ASSERT_EQ(chmod(QFile::encodeName(s.filePath()).constData(), c.mode), 0);
        const std::string mode = QByteArray::number(c.mode, 8).toStdString();
        const CapturedStderr err;  // where the damaged file's copy is told
        for (const char* name : {"Bo", "Cy"}) {
            EXPECT_FALSE(SavePlayerSlot(s, sample(QString::fromLatin1(name)), 2)) << name;
            EXPECT_EQ(modeOf(s.filePath()), mode) << "after saving " << name;
        }
        const QStringList copies = damagedCopies(s.folder());
        EXPECT_EQ(copies.size(), c.damaged ? 1 : 0);
        for (const QString& copy : copies)
            EXPECT_EQ(modeOf(QDir(s.folder()).filePath(copy)), mode) << copy.toStdString();
        PlayerRecord back;
        ReadPlayerSlot(s, back, 2);
        EXPECT_EQ(back, sample(QStringLiteral("Cy")));
    }
}

// A write the system refuses part way (a file size limit here, a full disk
// below): the save fails with the system's reason, and the old file stays as
// it was, whether the new file is larger or smaller than the old one.
TEST(SettingsStore, WriteRefusedPartWayKeepsTheOldFile)
{
    QTemporaryDir seed;
    IniSettingsStore big(seed.path());
    for (int slot : {1, 2, 4})
        ASSERT_FALSE(SavePlayerSlot(big, writerRecord(slot), slot));
    struct Case {
        const char* name;
        QByteArray old;
    };
    const Case cases[] = {
        {"a file larger than the limit already", readAll(big.filePath(kApp))},
        {"a file that grows beyond it", "[player1]\nbank=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        writeAll(root.filePath(QStringLiteral("dak.ini")), c.old);
        const OnceOutcome out = saveInAnotherProcess(
            QStringLiteral(DAK_SETTINGS_WRITER),
            {root.path(), QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("once"),
             QStringLiteral("1000")});
        EXPECT_EQ(out.result, QStringLiteral("failed"));
        EXPECT_EQ(out.file, root.filePath(QStringLiteral("dak.ini")));
        EXPECT_EQ(out.reason, reasonOf(EFBIG));
        EXPECT_EQ(out.content, QStringLiteral("unchanged"));
        EXPECT_EQ(out.entries, QStringLiteral("dak.ini"));
    }
}

// A real full disk: a small memory file system, mounted in a user namespace
// of the helper's own, where the system allows one.
TEST(SettingsStore, FullDiskKeepsTheOldFile)
{
    if (!fullDisksCanBeMade())
        GTEST_SKIP() << "no user namespace with a memory file system of its own here (unshare -rm "
                        "mount fails), so no disk to fill; WriteRefusedPartWayKeepsTheOldFile "
                        "covers the refused write";
    QTemporaryDir seed;
    IniSettingsStore one(seed.path());
    ASSERT_FALSE(SavePlayerSlot(one, writerRecord(1), 1));  // about 2 kB: one page of the file system
    for (const FullDisk& c : kFullDisks) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString disk = root.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString script = QStringLiteral(
            "mount -t tmpfs -o \"$5\" tmpfs \"$1\" && cp \"$2\" \"$1/dak.ini\" && "
            "{ head -c \"$4\" /dev/zero > \"$1/fill\" || true; } && exec \"$3\" \"$1\" 3 9 once");
        const OnceOutcome out = saveInAnotherProcess(
            QStringLiteral("unshare"),
            {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
             disk, one.filePath(kApp), QStringLiteral(DAK_SETTINGS_WRITER), QString::number(c.filler),
             QString::fromLatin1(c.options)});
        EXPECT_EQ(out.result, QStringLiteral("failed"));
        EXPECT_EQ(out.file, disk + QStringLiteral("/dak.ini"));
        EXPECT_EQ(out.reason, reasonOf(ENOSPC));
        EXPECT_EQ(out.content, QStringLiteral("unchanged"));
        EXPECT_EQ(out.entries, QStringLiteral("dak.ini fill"));
    }
}

// A file the reader cannot take in whole is copied aside, byte for byte, under
// a name with the date, before the first save writes over it; standard error
// says where. A second save copies nothing, and neither does a save that finds
// the same bytes again (a copy of them is kept already).
TEST(SettingsStore, DamagedFileIsCopiedAsideOnce)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"binary garbage", QByteArray("[player1]\nbank=11\n\x00\x01\xff\xfe\x80garbage\x00\x00\n", 33)},
        {"an unmatched quote", "[player1]\nbank=11\ncurrentplayer=\"Ann\n\n[player3]\nbank=33\n"},
        {"a section left open", "[player1\nbank=11\n"},
        {"a line that is no key", "[player1]\nbank=11\njust some words\n"},
        {"not UTF-8", "[player1]\nbank=11\ncurrentplayer=\xc3\x28\n"},
        {"a control character", "[player1]\nbank=11\ncurrentplayer=A\x07nn\n"},
        // What the reader takes in but the game cannot read back, in any slot.
        {"a number written with a comma", "[player1]\nbank=9,000\n"},
        {"a number out of range", "[player1]\nbank=11\nmachinepay=40000\n"},
        {"text for a number", "[player1]\nbank=11\ngames=many\n"},
        {"a bad number in the slot saved", "[player2]\nwager=12.5\n"},
        {"a bad number in the last slot", "[player1]\nbank=11\n[player6]\ntotal=0x10\n"},
        // What the reader merges, keeping one of two.
        {"a section twice", "[player1]\nbank=11\n[player3]\nbank=33\n[player1]\ngames=4\n"},
        {"a section twice, spelt apart", "[player1]\nbank=11\n[ player1 ]\ngames=4\n"},
        {"a key twice", "[player1]\nbank=11\ngames=2\nbank=12\n"},
        {"a key outside any section and in General", "bank=1\n[player1]\nbank=11\n[General]\nbank=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSettings s;
        writeAll(s.filePath(), c.bytes);
        CapturedStderr err;
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Bo")), 2));
        const QStringList copies = damagedCopies(s.folder());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(kCopyName.match(copies[0]).hasMatch()) << copies[0].toStdString();
        const QString copy = QDir(s.folder()).filePath(copies[0]);
        EXPECT_EQ(readAll(copy), c.bytes);
        const QByteArray said = err.text();
        EXPECT_TRUE(said.contains(QFile::encodeName(s.filePath())) &&
                    said.contains(QFile::encodeName(copy)))
            << said.toStdString();

        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Cy")), 2));
        writeAll(s.filePath(), c.bytes);
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Di")), 2));
        EXPECT_EQ(damagedCopies(s.folder()), copies);
        EXPECT_EQ(err.text(), said);
        PlayerRecord back;
        ReadPlayerSlot(s, back, 2);
        EXPECT_EQ(back, sample(QStringLiteral("Di")));
    }
}

// Files a person may have written by hand that read whole: never copied.
TEST(SettingsStore, WellFormedFileIsNeverCopied)
{
    const QByteArray files[] = {
        "",
        "\n\n   \n",
        "; only a comment\n",
        "[player1]\nbank=5\n",
        "[player1]\r\nbank=5\r\ngames=2\r\n",
        "\xef\xbb\xbf[player1]\nbank=5\n",
        "key=outside any section\n[General]\nx=1\n[player1]\nbank=5\n",
        "[player1]\n  bank = 5  \n\tgames=2\ncurrentplayer=\"a;b=c, \\\"d\\\"\" ; comment\n",
        "[player1]\ncurrentplayer=line\\nbreak \\x41 \\\\ \\t\nbank=5 ; trailing comment\n",
        "[player1]\ncurrentplayer=\xc3\x86gypti\xc3\xabn \xf0\x9f\x90\xab\n",
        "[player1]\ncurrentplayer=@@at\nlist=a, b, c\nempty=\n",
        "[player1]\nkey=\"quoted over\ntwo lines\"\n",
        "[player1]\nbank=-5\nmachinepay=+3\ngames=\nwager= 7 \n",
        "[player1]\ncurrentplayer=9,000\nbank=2147483647\nwager=-2147483648\nreelspeed=32767\n",
        "[player7]\nbank=9,000\n[players]\nbank=x\n[player1]\ncolour=9,000\n[player1x]\nbank=x\n",
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toStdString());
        TempSettings s;
        writeAll(s.filePath(), bytes);
        CapturedStderr err;
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Bo")), 2));
        EXPECT_TRUE(damagedCopies(s.folder()).isEmpty());
        EXPECT_TRUE(err.text().isEmpty()) << err.text().toStdString();
    }
}

// Two different damaged files of the same length, the second written with
// the first one's time: each is read for what it holds, and each gets a copy
// of its own before a save writes over it.
TEST(SettingsStore, SameLengthDamagedFilesAreToldApart)
{
    const struct {
        const char* name;
        QByteArray first, second;
    } cases[] = {
        {"values that cannot be read", "[player1]\ngames=1\nbank=9,000\n", "[player1]\ngames=2\nbank=8,000\n"},
        {"lines that cannot be read", "[player1]\ngames=1\nbank 9000\n", "[player1]\ngames=2\nbank 8000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.first.size(), c.second.size());
        TempSettings s;
        CapturedStderr err;
        const timespec sameTime[2] = {{1700000000, 0}, {1700000000, 0}};
        int games = 0;
        for (const QByteArray& bytes : {c.first, c.second}) {
            writeAll(s.filePath(), bytes);
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(s.filePath()).constData(), sameTime, 0), 0);
            PlayerRecord r;
            ReadPlayerSlot(s, r, 1);
            EXPECT_EQ(r.gamesPlayed, ++games);
            EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Bo")), 2));
        }
        QList<QByteArray> kept;
        for (const QString& copy : damagedCopies(s.folder()))
            kept << readAll(QDir(s.folder()).filePath(copy));
        QList<QByteArray> both{c.first, c.second};
        std::sort(kept.begin(), kept.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(kept, both);
    }
}

// At the start a file that reads only in part is copied aside before any
// save, once, under a name that tells when; the file itself is left as it is.
TEST(SettingsStore, DamagedFileIsKeptBeforeAnySave)
{
    const struct {
        const char* name;
        QByteArray bytes;  // empty: no file
        bool damaged;
    } cases[] = {
        {"a number with a group separator", "[player1]\nbank=9,000\n", true},
        {"a number out of range", "[player1]\nbank=99999999999\n", true},
        {"money put in out of range", "[player1]\nbank=5\namountinvested=2147483648\n", true},
        {"a key twice", "[player1]\nbank=5\nbank=7\n", true},
        {"a section twice", "[player1]\nbank=5\n[player2]\nbank=6\n[player1]\ngames=2\n", true},
        {"a line that is no key", "[player1]\nbank=5\njust words\n", true},
        {"a file that reads whole", "[player1]\nbank=5\ngames=2\n", false},
        {"an empty file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSettings s;
        writeAll(s.filePath(), c.bytes);
        CapturedStderr err;
        const std::optional<DamagedFile> damaged = s.keepDamaged(kApp);
        const QStringList copies = damagedCopies(s.folder());
        EXPECT_EQ(readAll(s.filePath()), c.bytes);
        if (!c.damaged) {
            EXPECT_FALSE(damaged);
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_TRUE(err.text().isEmpty());
            continue;
        }
        ASSERT_TRUE(damaged);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = QDir(s.folder()).filePath(copies[0]);
        EXPECT_EQ(*damaged, (DamagedFile{s.filePath(), copy, std::nullopt}));
        EXPECT_TRUE(kCopyName.match(copies[0]).hasMatch()) << copies[0].toStdString();
        EXPECT_EQ(readAll(copy), c.bytes);
        const QByteArray said = err.text();
        EXPECT_TRUE(said.contains(QFile::encodeName(copy))) << said.toStdString();
        // The next start finds the copy there: the same one is named.
        EXPECT_EQ(s.keepDamaged(kApp), damaged);
        EXPECT_EQ(damagedCopies(s.folder()), copies);
        EXPECT_EQ(err.text(), said);
    }
    TempSettings none;
    EXPECT_FALSE(none.keepDamaged(kApp));
    EXPECT_TRUE(treeOf(none.folder()).isEmpty());
}

// Nothing of the store goes through the temporary folder, which other users
// can write to: no file is staged or parsed there, and no name is looked up
// there, where whatever stands at a name chosen in advance would be read, or,
// a fifo, would hold the start for good.
TEST(SettingsStore, NothingInTheTemporaryFolder)
{
    QTemporaryDir tmp;
    TempSettings s;
    CapturedStderr err;  // made before: it has a file of its own in there
    const ScopedEnv tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    ASSERT_EQ(QDir::tempPath(), QDir::cleanPath(tmp.path()));
    // The names the store once used there, planted as fifos.
    QStringList fifos{tmp.filePath(QStringLiteral("dak-none-%1.ini").arg(getpid()))};
    for (int n = 1; n <= 40; ++n)
        fifos << tmp.filePath(QStringLiteral("dak-read-%1-%2.ini").arg(getpid()).arg(n));
    for (const QString& fifo : fifos)
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(tmp.path()).constData(), IN_ALL_EVENTS), 0);
    {
        const FifoRescue rescue(fifos, std::chrono::milliseconds(2000));
        IniSettingsStore::prepareSavesAtExit();
        writeAll(s.filePath(), "[player1]\nbank=11\n");
        PlayerRecord r;
        ReadPlayerSlot(s, r, 1);
        EXPECT_EQ(r.bankCredit, 11);
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Bo")), 2));
        ReadPlayerSlot(s, r, 2);
        EXPECT_EQ(r, sample(QStringLiteral("Bo")));
        writeAll(s.filePath(), "[player1]\nbank=9,000\n[player2]\nbank=12\n");
        EXPECT_TRUE(s.keepDamaged(kApp));
        ReadPlayerSlot(s, r, 2);
        EXPECT_EQ(r.bankCredit, 12);
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Cy")), 2));
        EXPECT_FALSE(rescue.rescued()) << "the store waited on a fifo in the temporary folder";
    }
    char events[4096];
    const ssize_t n = read(watch, events, sizeof events);
    std::string seen;
    for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        seen += (e->len ? std::string(e->name) : std::string("the folder")) + " ";
        at += ssize_t(sizeof(inotify_event) + e->len);
    }
    close(watch);
    EXPECT_EQ(n, -1) << "touched in the temporary folder: " << seen;
    const QDir::Filters all = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(tmp.path()).entryList(all).size(), fifos.size());
}

// What a save needs before it writes, checked at the start so that a store
// no save can reach is told before anything is played: a folder that can be
// made and takes new files where the file is replaced.
TEST(SettingsStore, SavesBlockedWhereTheFolderTakesNoFile)
{
    enum class Kind { NewFolder, FileForFolder, BelowAFile, LinkIntoNoFolder, LinkElsewhere };
    const struct {
        const char* name;
        Kind kind;
        int error;  // 0: saves may go through
    } cases[] = {
        {"a folder still to be made", Kind::NewFolder, 0},
        {"a file in the folder's place", Kind::FileForFolder, ENOTDIR},
        {"a folder below a file", Kind::BelowAFile, ENOTDIR},
        {"a link into a folder that is not there", Kind::LinkIntoNoFolder, ENOENT},
        {"a link to a file in another folder", Kind::LinkElsewhere, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString plain = root.filePath(QStringLiteral("plain"));
        writeAll(plain, "x");
        QString folder = root.filePath(QStringLiteral("config"));
        QString named = folder;
        switch (c.kind) {
        case Kind::NewFolder: folder = named = root.filePath(QStringLiteral("new/config")); break;
        case Kind::FileForFolder: folder = named = plain; break;
        case Kind::BelowAFile: folder = named = plain + QStringLiteral("/config"); break;
        case Kind::LinkIntoNoFolder:
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone/dak.ini")),
                                    folder + QStringLiteral("/dak.ini")));
            named = root.filePath(QStringLiteral("gone"));
            break;
        case Kind::LinkElsewhere:
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_TRUE(QDir().mkdir(root.filePath(QStringLiteral("dotfiles"))));
            ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("dotfiles/dak.ini")),
                                    folder + QStringLiteral("/dak.ini")));
            break;
        }
        IniSettingsStore store(folder);
        const std::optional<SaveFailure> blocked = store.savesBlocked(kApp);
        const bool saved = !SavePlayerSlot(store, sample(QStringLiteral("Bo")), 1);
        if (!c.error) {
            EXPECT_FALSE(blocked);
            EXPECT_TRUE(saved);
            continue;
        }
        EXPECT_EQ(blocked, (SaveFailure{named, reasonOf(c.error)}));
        EXPECT_FALSE(saved);
    }
}

// The same, where permissions stop the save; root writes through them, so as
// root the ctest entry unprivileged.store_modes runs this again as nobody.
// A damaged file there cannot be copied aside, which is told too.
TEST(SettingsStore, SavesBlockedByPermissions)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which permissions do not stop; the ctest entry "
                        "unprivileged.store_modes runs this as nobody";
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    const struct {
        const char* name;
        const char* chmodPath;  // relative to the store's folder
        QFile::Permissions permissions;
        const char* named;
    } cases[] = {
        {"a read-only folder", ".", readOnly, "."},
        {"a read-only file", "dak.ini", QFile::ReadOwner, "dak.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        IniSettingsStore store(root.path());
        store.setValueCheck(&playerValueReadable);
        writeAll(store.filePath(kApp), "[player1]\nbank=9,000\n");
        const QString target = QDir::cleanPath(QDir(root.path()).filePath(QString::fromLatin1(c.chmodPath)));
        const QFile::Permissions was = QFile::permissions(target);
        ASSERT_TRUE(QFile::setPermissions(target, c.permissions));
        const QString named = QDir::cleanPath(QDir(root.path()).filePath(QString::fromLatin1(c.named)));
        EXPECT_EQ(store.savesBlocked(kApp), (SaveFailure{named, reasonOf(EACCES)}));
        CapturedStderr err;
        const std::optional<DamagedFile> damaged = store.keepDamaged(kApp);
        ASSERT_TRUE(damaged);
        if (c.chmodPath == std::string(".")) {
            EXPECT_TRUE(damaged->copy.isEmpty());
            ASSERT_TRUE(damaged->copyFailure);
            EXPECT_TRUE(damaged->copyFailure->file.startsWith(store.filePath(kApp) + QStringLiteral(".damaged-")));
            EXPECT_EQ(damaged->copyFailure->reason, reasonOf(EACCES));
        } else {
            EXPECT_FALSE(damaged->copyFailure);
        }
        QFile::setPermissions(target, was);
    }
}

// Copies of the game whose stores lead to one file through links take one
// lock, beside that file; a store of its own keeps its lock beside it.
TEST(SettingsStore, LockLiesBesideTheFileTheStoreLeadsTo)
{
    QTemporaryDir root;
    const QString shared = root.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(QFile::link(shared, root.filePath(QStringLiteral("via"))));
    const struct {
        const char* name;
        const char* leadsTo;  // relative to root; null: no link
        const char* lock;     // relative to root
    } cases[] = {
        {"a store of its own", nullptr, "own/dak.lock"},
        {"a link to a store elsewhere", "shared/dak.ini", "shared/dak.lock"},
        {"a link through a linked folder", "via/dak.ini", "shared/dak.lock"},
        {"a link to another name", "shared/players.ini", "shared/players.lock"},
        {"a link to a name without .ini", "shared/players", "shared/players.lock"},
        {"a link to a file not made yet", "shared/later.ini", "shared/later.lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root.filePath(QStringLiteral("own"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        if (c.leadsTo) {
            const QString target = root.filePath(QString::fromLatin1(c.leadsTo));
            if (!QString::fromLatin1(c.leadsTo).contains(QStringLiteral("later")))
                writeAll(target, "[player1]\nbank=5\n");
            ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/dak.ini")));
        }
        const IniSettingsStore store(folder);
        EXPECT_EQ(store.lockFilePath(kApp), root.filePath(QString::fromLatin1(c.lock)));
    }
}

// A store file reached through a symbolic link: the save replaces the file
// the link points to, and the link stays.
TEST(SettingsStore, SymbolicLinkStays)
{
    QTemporaryDir elsewhere;
    TempSettings s;
    const QString real = elsewhere.filePath(QStringLiteral("kept.ini"));
    writeAll(real, "[player1]\nbank=5\n");
    ASSERT_TRUE(QFile::link(real, s.filePath()));
    EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Linked")), 2));
    EXPECT_EQ(QFileInfo(s.filePath()).symLinkTarget(), real);
    PlayerRecord one, two;
    ReadPlayerSlot(s, one, 1);
    ReadPlayerSlot(s, two, 2);
    EXPECT_EQ(one.bankCredit, 5);
    EXPECT_EQ(two, sample(QStringLiteral("Linked")));
    EXPECT_EQ(treeOf(elsewhere.path()), QStringList{QStringLiteral("kept.ini")});
}

// A writer killed at random moments in the middle of its saves: after every
// kill the file parses and holds one whole record, the last or an earlier
// one, and the other players are untouched. A kill leaves at most the lock
// file and the new file of the save it cut short, which the next save
// clears: nothing piles up.
TEST(SettingsStore, KilledSaveNeverLeavesAHalfWrittenFile)
{
    constexpr int kKills = 80;
    constexpr int kSlot = 3;
    constexpr int kOtherStep = 900000;  // the other players' records
    TempSettings s;
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        if (slot != kSlot) {
            ASSERT_FALSE(SavePlayerSlot(s, writerRecord(kOtherStep + slot), slot));
        }
    }
    ASSERT_FALSE(SavePlayerSlot(s, writerRecord(0), kSlot));

    // The step of the record in the file; fails the test on a broken one.
    // The reads go to a copy, taken at once, since the writer goes on.
    QTemporaryDir snapshotDir;
    IniSettingsStore snapshot(snapshotDir.path());
    const QString snapshotFile = snapshot.filePath(kApp);
    auto stepInFile = [&]() -> std::int32_t {
        const QByteArray bytes = readAll(s.filePath());
        writeAll(snapshotFile, bytes);
        const ini::Parsed parsed = ini::parse(bytes);
        EXPECT_TRUE(parsed.whole) << bytes.size() << " bytes";
        const QString prefix = playerSection(kSlot) + QLatin1Char('/');
        EXPECT_EQ(std::count_if(parsed.values.entries().begin(), parsed.values.entries().end(),
                                [&](const ini::Values::Entry& e) { return e.first.startsWith(prefix); }),
                  9)
            << bytes.size() << " bytes";
        PlayerRecord r;
        r.gamesPlayed = -1;
        ReadPlayerSlot(snapshot, r, kSlot);
        EXPECT_EQ(r, writerRecord(r.gamesPlayed)) << "a broken record at step " << r.gamesPlayed;
        for (int slot = 1; slot <= kPlayerSlots; ++slot) {
            if (slot == kSlot)
                continue;
            PlayerRecord other;
            ReadPlayerSlot(snapshot, other, slot);
            EXPECT_EQ(other, writerRecord(kOtherStep + slot)) << "slot " << slot;
        }
        return r.gamesPlayed;
    };

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> readsBeforeKill(0, 25);
    std::int32_t step = 0;
    int midSave = 0;
    // Where a save costs next to nothing (a tmpfs), few kills land in one:
    // go on until one has.
    for (int kill = 0; (kill < kKills || (midSave == 0 && kill < 5 * kKills)) && !HasFailure(); ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(DAK_SETTINGS_WRITER),
                     {s.folder(), QString::number(kSlot), QString::number(step + 1)});
        ASSERT_TRUE(writer.waitForStarted());
        // Let it get going: poll until its first save shows, reading as it writes.
        QElapsedTimer started;
        started.start();
        while (stepInFile() <= step && started.elapsed() < 10000 && !HasFailure()) {
        }
        ASSERT_GT(stepInFile(), step) << "the writer did not save within 10 s";
        for (int n = readsBeforeKill(rng); n > 0; --n)
            stepInFile();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished());
        const std::int32_t now = stepInFile();
        EXPECT_GE(now, step);
        step = now;
        // A save has its new file under a name of its own from when it
        // writes until that file has replaced the old one.
        const QStringList left = QDir(s.folder()).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::NoDotAndDotDot);
        midSave += !left.filter(QRegularExpression(QStringLiteral("^dak\\.ini\\.saving-"))).isEmpty();
        for (const QString& name : left)
            EXPECT_TRUE(name == QLatin1String("dak.ini") || name == QLatin1String("dak.lock") ||
                        name.startsWith(QLatin1String("dak.ini.saving-")))
                << "after kill " << kill << ": " << left.join(u' ').toStdString();
    }
    EXPECT_FALSE(SavePlayerSlot(s, writerRecord(step + 1), kSlot));
    EXPECT_EQ(treeOf(s.folder()), QStringList{QStringLiteral("dak.ini")});
    RecordProperty("kills_in_the_middle_of_a_save", midSave);
    std::printf("%d kills landed in the middle of a save, last step %d\n", midSave, step);
    EXPECT_GT(midSave, 0);
}

// Every read is of what the file holds at that moment, however fast the reads
// come and however alike the files look: two stores reading files of the same
// length and time one after the other, and one file rewritten in place to
// another content of the same length and time between reads.
TEST(SettingsStore, EveryReadIsOfWhatTheFileHoldsNow)
{
    const timespec sameTime[2] = {{1700000000, 0}, {1700000000, 0}};
    auto write = [&](const QString& file, const QByteArray& bytes) {
        writeAll(file, bytes);
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), sameTime, 0), 0);
    };
    TempSettings one, two;
    write(one.filePath(), "[player1]\nbank=1111\ncurrentplayer=Ann\n");
    write(two.filePath(), "[player1]\nbank=2222\ncurrentplayer=Bob\n");
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        PlayerRecord a, b;
        ReadPlayerSlot(one, a, 1);
        ReadPlayerSlot(two, b, 1);
        EXPECT_EQ(a.currentPlayer, QStringLiteral("Ann")) << "round " << round;
        EXPECT_EQ(b.currentPlayer, QStringLiteral("Bob")) << "round " << round;
    }
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        const QByteArray name = round % 2 ? "Cyd" : "Dee";
        write(one.filePath(), "[player1]\nbank=" + QByteArray::number(1000 + round % 2) +
                                  "\ncurrentplayer=" + name + "\n");
        PlayerRecord a;
        ReadPlayerSlot(one, a, 1);
        EXPECT_EQ(a.currentPlayer, QString::fromLatin1(name)) << "round " << round;
        EXPECT_EQ(a.bankCredit, 1000 + round % 2) << "round " << round;
    }
}

// Where /proc is not mounted (a chroot, a small sandbox) the store reads,
// copies and saves as anywhere else. Run in a mount namespace of its own with
// /proc hidden, where the system allows one.
TEST(SettingsStore, ReadsWhereProcIsNotMounted)
{
    if (qEnvironmentVariableIsSet("DAK_HIDDEN_PROC")) {
        ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/proc/self/fd")));
        TempSettings s;
        writeAll(s.filePath(), "[player1]\nbank=4321\ncurrentplayer=Ann\n[player2]\nbank=9,000\n");
        PlayerRecord r;
        ReadPlayerSlot(s, r, 1);
        EXPECT_EQ(r.bankCredit, 4321);
        EXPECT_EQ(r.currentPlayer, QStringLiteral("Ann"));
        const CapturedStderr err;
        const std::optional<DamagedFile> damaged = s.keepDamaged(kApp);
        ASSERT_TRUE(damaged);
        EXPECT_EQ(readAll(damaged->copy), readAll(s.filePath()));
        EXPECT_FALSE(SavePlayerSlot(s, sample(QStringLiteral("Ann"), 4400), 1));
        ReadPlayerSlot(s, r, 1);
        EXPECT_EQ(r, sample(QStringLiteral("Ann"), 4400));
        EXPECT_EQ(s.getSetting(kApp, QStringLiteral("player2"), QStringLiteral("bank")), QStringLiteral("9,000"));
        return;
    }
    // The sanitizers' runtime reads its options and the threads to stop from
    // /proc: without it, it cannot run at all.
    if (kSanitizedBuild)
        GTEST_SKIP() << "the sanitizers need /proc; the normal build runs this";
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAK_HIDDEN_PROC"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("unshare"),
            {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs none /proc || exit 77; exec \"$0\" "
                            "--gtest_filter=SettingsStore.ReadsWhereProcIsNotMounted"),
             self});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray said = p.readAll();
    if (p.exitStatus() == QProcess::NormalExit && (p.exitCode() == 77 || said.contains("unshare failed")))
        GTEST_SKIP() << "no mount namespace of our own here: " << said.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
}

// A damaged file, once kept aside and told, never stops a save: what the game
// writes reads back whole, a value that could not be written as it was read
// is left out (the copy holds it), and the next start finds nothing to tell
// and makes no copy, session after session.
TEST(SettingsStore, SavesOverADamagedFileReadBackWhole)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a list that ends in NUL, in a section of its own", literalBytes("[player1]\nbank=5\n[memo]\nmemo=a,\0\n")},
        {"a list that ends in NUL, in a slot not played", literalBytes("[player1]\nbank=5\n[player4]\nmemo=a,\0\n")},
        {"garbage", literalBytes("\x00\x01\xff\xfe[player1\n\x80=\"\x7f\\x\n[]\nbank=@Variant(\x01)\n,;=\"")},
        {"a name with a DEL, as written by an earlier version", "[player1]\nbank=5\ncurrentplayer=A\x7fnn\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempSettings s;
        writeAll(s.filePath(), c.bytes);
        const CapturedStderr err;
        const std::optional<DamagedFile> first = s.keepDamaged(kApp);
        const QStringList copiesAtStart = damagedCopies(s.folder());
        for (int session = 1; session <= 3; ++session) {
            SCOPED_TRACE(session);
            PlayerRecord r;
            ReadPlayerSlot(s, r, 1);
            r.bankCredit = 100 * session;
            r.currentPlayer = QStringLiteral("A\x7fnn");
            EXPECT_FALSE(SavePlayerSlot(s, r, 1));
            PlayerRecord back;
            ReadPlayerSlot(s, back, 1);
            EXPECT_EQ(back, r);
            // The next start.
            EXPECT_FALSE(s.keepDamaged(kApp));
            EXPECT_EQ(damagedCopies(s.folder()), copiesAtStart);
        }
        if (first) {
            ASSERT_EQ(copiesAtStart.size(), 1);
            EXPECT_EQ(readAll(first->copy), c.bytes);
        }
    }
}

// A file whose only fault is values the game cannot read: each start names
// the copy that holds them, the same one after saves that keep them in the
// sections they do not touch, never a new or an empty one.
TEST(SettingsStore, ValueOnlyDamageKeepsNamingItsCopy)
{
    TempSettings s;
    writeAll(s.filePath(), "[player1]\nbank=11\n[player3]\nbank=9,000\ngames=many\n");
    const CapturedStderr err;
    const std::optional<DamagedFile> first = s.keepDamaged(kApp);
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->copy.isEmpty());
    ASSERT_EQ(damagedCopies(s.folder()).size(), 1);
    for (const char* name : {"Bo", "Cy"}) {
        EXPECT_FALSE(SavePlayerSlot(s, sample(QString::fromLatin1(name)), 2));
        EXPECT_EQ(s.keepDamaged(kApp), first) << name;
        EXPECT_EQ(damagedCopies(s.folder()).size(), 1) << name;
    }
    EXPECT_EQ(s.getSetting(kApp, QStringLiteral("player3"), QStringLiteral("bank")), QStringLiteral("9,000"));
}
