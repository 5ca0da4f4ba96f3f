#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <random>

#include "machine/playerrecord.h"
#include "platform/settingsstore.h"
#include "support/fakes.h"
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

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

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
    };
    TempSettings s;
    SavePlayerSlot(s, sample(QStringLiteral("Neighbour")), 1);
    for (const QString& name : names) {
        SavePlayerSlot(s, sample(name), 2);
        PlayerRecord back;
        ReadPlayerSlot(s, back, 2);
        EXPECT_EQ(back, sample(name)) << "name [" << name.toStdString() << "]";
        EXPECT_EQ(s.getSetting(kApp, QStringLiteral("player2"), QStringLiteral("currentplayer")), name)
            << "name [" << name.toStdString() << "]";
    }
    PlayerRecord neighbour;
    ReadPlayerSlot(s, neighbour, 1);
    EXPECT_EQ(neighbour, sample(QStringLiteral("Neighbour")));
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

        SavePlayerSlot(s, sample(QStringLiteral("Bo"), 22), 2);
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
    EXPECT_TRUE(treeOf(root.path()).isEmpty()) << "a read creates nothing";

    SavePlayerSlot(store, sample(QStringLiteral("new")), 1);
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
TEST(SettingsStore, FolderThatCannotBeWritten)
{
    struct Case {
        const char* name;
        const char* folder;  // relative to the test's root
    };
    const Case cases[] = {
        {"folder is a file", "plain"},
        {"folder below a file", "plain/below"},
        {"file name is a folder", "taken"},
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
        SavePlayerSlot(store, sample(QStringLiteral("lost")), 1);
        r = sample(QStringLiteral("kept"));
        ReadPlayerSlot(store, r, 1);
        EXPECT_EQ(r, sample(QString()));

        EXPECT_EQ(treeOf(root.path()), treeBefore);
        EXPECT_EQ(readAll(root.filePath(QStringLiteral("plain"))), QByteArray("[player1]\nbank=5\n"));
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
            SavePlayerSlot(store, sample(QStringLiteral("Here")), 1);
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

// A save killed just after it created the store's lock file leaves the lock
// empty, naming no owner; the next save must not wait for it to go stale
// (30 s, with the window frozen).
TEST(SettingsStore, OwnerlessLockDoesNotHoldUpTheNextSave)
{
    TempSettings s;
    SavePlayerSlot(s, sample(QStringLiteral("Old")), 1);
    writeAll(s.filePath() + QStringLiteral(".lock"), QByteArray());
    QElapsedTimer took;
    took.start();
    SavePlayerSlot(s, sample(QStringLiteral("New")), 1);
    EXPECT_LT(took.elapsed(), 5000);
    PlayerRecord back;
    ReadPlayerSlot(s, back, 1);
    EXPECT_EQ(back, sample(QStringLiteral("New")));
    EXPECT_FALSE(QFile::exists(s.filePath() + QStringLiteral(".lock")));
}

// A writer killed at random moments in the middle of its saves: after every
// kill the file parses and holds one whole record, the last or an earlier
// one, and the other players are untouched.
TEST(SettingsStore, KilledSaveNeverLeavesAHalfWrittenFile)
{
    constexpr int kKills = 80;
    constexpr int kSlot = 3;
    constexpr int kOtherStep = 900000;  // the other players' records
    TempSettings s;
    for (int slot = 1; slot <= 6; ++slot)
        if (slot != kSlot)
            SavePlayerSlot(s, writerRecord(kOtherStep + slot), slot);
    SavePlayerSlot(s, writerRecord(0), kSlot);

    // The step of the record in the file; fails the test on a broken one.
    // The reads go to a copy, taken at once, since the writer goes on.
    QTemporaryDir snapshotDir;
    IniSettingsStore snapshot(snapshotDir.path());
    const QString snapshotFile = snapshot.filePath(kApp);
    auto stepInFile = [&]() -> std::int32_t {
        const QByteArray bytes = readAll(s.filePath());
        writeAll(snapshotFile, bytes);
        QSettings parsed(snapshotFile, QSettings::IniFormat);
        EXPECT_EQ(parsed.status(), QSettings::NoError);
        parsed.beginGroup(playerSection(kSlot));
        EXPECT_EQ(parsed.childKeys().size(), 9) << bytes.size() << " bytes";
        parsed.endGroup();
        PlayerRecord r;
        r.gamesPlayed = -1;
        ReadPlayerSlot(snapshot, r, kSlot);
        EXPECT_EQ(r, writerRecord(r.gamesPlayed)) << "a broken record at step " << r.gamesPlayed;
        for (int slot = 1; slot <= 6; ++slot) {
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
    for (int kill = 0; kill < kKills && !HasFailure(); ++kill) {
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
        // A save holds the lock file from before it reads the file until the
        // new one has replaced it.
        midSave += QFile::exists(s.filePath() + QStringLiteral(".lock"));
    }
    RecordProperty("kills_in_the_middle_of_a_save", midSave);
    std::printf("%d of %d kills landed in the middle of a save, last step %d\n", midSave, kKills, step);
    EXPECT_GT(midSave, 0);
}
