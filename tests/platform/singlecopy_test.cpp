#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>
#include <unistd.h>

#include "machine/playerrecord.h"
#include "platform/settingsstore.h"
#include "platform/singlecopy.h"
#include "support/capturedstderr.h"
#include "support/fakes.h"
#include "support/fiforescue.h"
#include "support/fulldisk.h"
#include "support/socketfile.h"

namespace {

const QString kAppName = QStringLiteral("dak");

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another copy of the game, as far as the one-copy rule goes, in a process of
// its own: it claims the lock and says what came of it.
class OtherCopy {
public:
    explicit OtherCopy(const QString& folder)
    {
        p_.start(QStringLiteral(DAK_SINGLE_COPY), {folder});
        EXPECT_TRUE(p_.waitForStarted());
        EXPECT_TRUE(p_.waitForReadyRead(10000));
        answer_ = QString::fromLocal8Bit(p_.readLine()).trimmed();
    }
    ~OtherCopy() { end(); }
    QString answer() const { return answer_; }
    // The title and text of the box a refused copy showed.
    QString box()
    {
        p_.waitForFinished(10000);
        return QString::fromLocal8Bit(p_.readAll());
    }
    void kill()
    {
        p_.kill();
        p_.waitForFinished();
    }
    // An orderly end: the copy lets go of its lock as the game does at exit.
    void end()
    {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(10000))
            kill();
    }

private:
    QProcess p_;
    QString answer_;
};

} // namespace

// This copy starts while another copy is in whatever state: it runs unless
// the other one is running, and then it is told and touches nothing.
TEST(SingleCopy, RunsUnlessAnotherCopyRuns)
{
    enum class Other { None, Running, Killed, Ended };
    const struct {
        const char* name;
        Other other;
        bool runs;
    } cases[] = {
        {"no other copy", Other::None, true},
        {"another copy running", Other::Running, false},
        {"another copy killed", Other::Killed, true},
        {"another copy ended", Other::Ended, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const IniSettingsStore store(folder.path());
        std::optional<OtherCopy> other;
        if (c.other != Other::None) {
            other.emplace(folder.path());
            ASSERT_EQ(other->answer(), QStringLiteral("runs"));
            // The running copy saves; its lock stays held and named.
            IniSettingsStore its(folder.path());
            const PlayerRecord first{3, 0, 1, 15, 0, 0, 15, 0, QStringLiteral("First")};
            ASSERT_FALSE(SavePlayerSlot(its, first, 1));
        }
        if (c.other == Other::Killed)
            other->kill();
        if (c.other == Other::Ended) {
            other->end();
            EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("dak.ini")});
        }
        const QStringList before = entries(folder.path());
        const QByteArray record = fileBytes(store.filePath(kAppName));

        RecordingMessages messages;
        SingleCopy copy(store, kAppName);
        EXPECT_EQ(copy.claim(messages), c.runs);
        if (c.runs) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        const auto& box = messages.shown[0];
        EXPECT_EQ(box.text, SingleCopy::runningText(store.filePath(kAppName)));
        EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
        EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
        EXPECT_EQ(entries(folder.path()), before);
        EXPECT_EQ(fileBytes(store.filePath(kAppName)), record);
    }
}

// This copy runs and saves; a second copy started as a process of its own is
// refused, until this one ends, which leaves no lock file behind.
TEST(SingleCopy, ASecondProcessIsRefusedWhileThisCopyRuns)
{
    QTemporaryDir folder;
    IniSettingsStore store(folder.path());
    {
        RecordingMessages messages;
        SingleCopy copy(store, kAppName);
        ASSERT_TRUE(copy.claim(messages));
        const PlayerRecord first{3, 0, 1, 15, 0, 0, 15, 0, QStringLiteral("First")};
        ASSERT_FALSE(SavePlayerSlot(store, first, 1));
        EXPECT_EQ(entries(folder.path()), (QStringList{QStringLiteral("dak.ini"), QStringLiteral("dak.lock")}));
        OtherCopy second(folder.path());
        EXPECT_EQ(second.answer(), QStringLiteral("refused"));
        EXPECT_EQ(second.box(), QStringLiteral("Rozoz_Dak\n") +
                                    SingleCopy::runningText(store.filePath(kAppName)) + QLatin1Char('\n'));
    }
    EXPECT_EQ(entries(folder.path()), QStringList{QStringLiteral("dak.ini")});
    OtherCopy third(folder.path());
    EXPECT_EQ(third.answer(), QStringLiteral("runs"));
}

// Something this copy cannot lock in the lock file's place may stand beside a
// running copy: this copy is told, touches nothing and ends, without waiting
// on it. Where nothing has the lock file's name and none can be made, no copy
// can save either: the game runs.
TEST(SingleCopy, RefusedWhereSomethingItCannotLockHasTheLocksName)
{
    enum class Kind {
        FolderIsAFile, Fifo, Folder, Socket, SelfLink, FifoLink, LinkToNothing, LinkToMissingFile,
        LinkToMissingFileElsewhere, LinkToFile
    };
    const struct {
        const char* name;
        Kind kind;
        const char* problem;  // null: the game runs
    } cases[] = {
        {"the folder is a file", Kind::FolderIsAFile, nullptr},
        {"a fifo", Kind::Fifo, "is not a regular file (a fifo)"},
        {"a folder", Kind::Folder, "is not a regular file (a folder)"},
        {"a socket", Kind::Socket, "is not a regular file (a socket)"},
        {"a link to itself", Kind::SelfLink, "is not a regular file (a link in a loop)"},
        {"a link to a fifo", Kind::FifoLink, "is not a regular file (a link to a fifo)"},
        {"a link to nothing", Kind::LinkToNothing, "is not a regular file (a link to nothing)"},
        // Followed, the link would make a file where it leads.
        {"a link to a missing file", Kind::LinkToMissingFile, "is not a regular file (a link to nothing)"},
        {"a link to a missing file in another folder", Kind::LinkToMissingFileElsewhere,
         "is not a regular file (a link to nothing)"},
        // Followed, the lock would be that file's: a copy that saves over it
        // would let a second copy in.
        {"a link to a file", Kind::LinkToFile, "is not a regular file (a link to a file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        QString folder = root.path();
        const QString lock = root.filePath(QStringLiteral("dak.lock"));
        const QByteArray lockName = QFile::encodeName(lock);
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        QTemporaryDir other;
        QStringList fifos;
        if (c.kind != Kind::FolderIsAFile) {
            const PlayerRecord first{3, 0, 1, 15, 0, 0, 15, 0, QStringLiteral("First")};
            IniSettingsStore its(folder);
            ASSERT_FALSE(SavePlayerSlot(its, first, 1));
        }
        switch (c.kind) {
        case Kind::FolderIsAFile: {
            QFile plain(root.filePath(QStringLiteral("plain")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            folder = plain.fileName();
            break;
        }
        case Kind::Fifo:
            ASSERT_EQ(mkfifo(lockName.constData(), 0600), 0);
            fifos << lock;
            break;
        case Kind::Folder: ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("dak.lock"))); break;
        case Kind::Socket: ASSERT_TRUE(makeSocketFile(lock)); break;
        case Kind::SelfLink: ASSERT_TRUE(QFile::link(QStringLiteral("dak.lock"), lock)); break;
        case Kind::FifoLink:
            ASSERT_EQ(mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
            ASSERT_TRUE(QFile::link(elsewhere, lock));
            fifos << elsewhere;
            break;
        case Kind::LinkToNothing:
            ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone/dak.lock")), lock));
            break;
        case Kind::LinkToMissingFile: ASSERT_TRUE(QFile::link(elsewhere, lock)); break;
        case Kind::LinkToMissingFileElsewhere:
            ASSERT_TRUE(QFile::link(other.filePath(QStringLiteral("nothing-here")), lock));
            break;
        case Kind::LinkToFile: ASSERT_TRUE(QFile::link(QStringLiteral("dak.ini"), lock)); break;
        }
        const IniSettingsStore store(folder);
        const QStringList before = entries(root.path());
        const QByteArray record = fileBytes(store.filePath(kAppName));

        RecordingMessages messages;
        CapturedStderr stderrText;
        QElapsedTimer took;
        took.start();
        bool runs = false;
        {
            const FifoRescue rescue(fifos, std::chrono::milliseconds(2000));
            SingleCopy copy(store, kAppName);
            runs = copy.claim(messages);
            EXPECT_FALSE(rescue.rescued()) << "the claim waited on a fifo";
        }
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(entries(other.path()), QStringList());
        if (!c.problem) {
            EXPECT_TRUE(runs);
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(stderrText.text(), QByteArray());
            continue;
        }
        EXPECT_FALSE(runs);
        const QString problem = QString::fromLatin1(c.problem);
        ASSERT_EQ(messages.shown.size(), 1);
        const auto& box = messages.shown[0];
        EXPECT_EQ(box.text, SingleCopy::unclearText(lock, problem));
        EXPECT_EQ(box.title, QStringLiteral("Rozoz_Dak"));
        EXPECT_EQ(box.icon, MessageBoxes::Icon::Information);
        EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
        const QString line = QStringLiteral("dak: cannot tell whether the game is already running: %1 %2; "
                                            "this copy closes now\n")
                                 .arg(lock, problem);
        EXPECT_EQ(stderrText.text(), line.toLocal8Bit());
        EXPECT_EQ(entries(root.path()), before);
        EXPECT_EQ(fileBytes(store.filePath(kAppName)), record);
    }
}

// A folder that takes no new file: no lock can be made there, and no copy
// can save there either, which the start tells; this copy runs, also where a
// lock file of an earlier run is left there, which the player could not
// remove. Root writes through the folder's mode, so as root the ctest entry
// unprivileged.store_modes runs this again as nobody.
TEST(SingleCopy, RunsWithoutALockWhereTheFolderTakesNoFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which the folder's mode does not stop; the ctest entry "
                        "unprivileged.store_modes runs this as nobody";
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "a lock file left from an earlier run" : "an empty folder");
        QTemporaryDir root;
        const IniSettingsStore store(root.path());
        if (leftover) {
            QFile left(root.filePath(QStringLiteral("dak.lock")));
            ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        }
        const QStringList before = entries(root.path());
        ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0555), 0);
        RecordingMessages messages;
        CapturedStderr stderrText;
        {
            SingleCopy copy(store, kAppName);
            EXPECT_TRUE(copy.claim(messages));
            EXPECT_EQ(copy.take(), SingleCopy::Claim::NoLock);
        }
        chmod(QFile::encodeName(root.path()).constData(), 0700);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(stderrText.text(), QByteArray());
        EXPECT_EQ(entries(root.path()), before);
    }
}

// Where no file can be made for want of room or of a free inode, no save can
// reach the store: the copy runs without a lock, told nothing here (the
// start tells that nothing can be kept), rather than being asked to remove a
// lock file that is not there. In a small memory file system of a mount
// namespace of its own, where the system allows one.
TEST(SingleCopy, RunsWithoutALockOnAFullDisk)
{
    if (!fullDisksCanBeMade())
        GTEST_SKIP() << "no mount namespace of our own here (unshare -rm mount fails)";
    for (const FullDisk& c : kFullDisks) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString disk = root.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString script = QStringLiteral(
            "mount -t tmpfs -o \"$3\" tmpfs \"$1\" && printf '[player1]\\nbank=5\\n' > \"$1/dak.ini\" && "
            "{ head -c \"$4\" /dev/zero > \"$1/fill\" 2>/dev/null || true; } && "
            "\"$2\" \"$1\" < /dev/null && ls -A \"$1\"");
        QProcess p;
        p.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                 disk, QStringLiteral(DAK_SINGLE_COPY), QString::fromLatin1(c.options), QString::number(c.filler)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()), QStringLiteral("runs\ndak.ini\nfill\n"));
    }
}

// A store that leads into a folder that is not there, or to something other
// than a regular file: no save can reach it, so no copy can overwrite
// another's play. The copy runs without a lock, and nothing is made where
// the link leads: no folder, no lock beside the thing.
TEST(SingleCopy, NothingIsMadeWhereAStoreThatCannotBeSavedLeads)
{
    enum class Kind { IntoNoFolder, ToAFifo, ToADevice };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"a link into a folder that is not there", Kind::IntoNoFolder},
        {"a link to a fifo", Kind::ToAFifo},
        {"a link to a device", Kind::ToADevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, elsewhere;
        QString target;
        switch (c.kind) {
        case Kind::IntoNoFolder: target = elsewhere.filePath(QStringLiteral("gone/dak.ini")); break;
        case Kind::ToAFifo:
            target = elsewhere.filePath(QStringLiteral("fifo"));
            ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
            break;
        case Kind::ToADevice:
            // One of the test's own, as /dev/null is (1:3); only root can make it.
            target = elsewhere.filePath(QStringLiteral("null"));
            if (mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                continue;
            break;
        }
        ASSERT_TRUE(QFile::link(target, root.filePath(QStringLiteral("dak.ini"))));
        const QStringList before = entries(elsewhere.path());
        IniSettingsStore store(root.path());
        RecordingMessages messages;
        {
            const FifoRescue rescue(c.kind == Kind::ToAFifo ? QStringList{target} : QStringList{},
                                    std::chrono::milliseconds(2000));
            SingleCopy copy(store, kAppName);
            EXPECT_TRUE(copy.claim(messages));
            EXPECT_EQ(copy.take(), SingleCopy::Claim::NoLock);
            EXPECT_TRUE(store.savesBlocked(kAppName));
            EXPECT_TRUE(SavePlayerSlot(store, {3, 0, 1, 15, 0, 0, 15, 0, QStringLiteral("Lost")}, 1));
            EXPECT_EQ(entries(elsewhere.path()), before);
            EXPECT_FALSE(rescue.rescued()) << "waited on the fifo";
        }
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(entries(elsewhere.path()), before);
        // A link that leads nowhere is listed only among the system's entries.
        EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("dak.ini")});
    }
}

// Copies started all at once in an empty folder: one runs, and every other
// is told that the game is already running, never that it cannot tell (which
// would ask the player to remove the lock of the copy that plays).
TEST(SingleCopy, CopiesStartedAtOnceAreToldTheGameRuns)
{
    constexpr int kRounds = 10, kCopies = 20;
    int refused = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        QTemporaryDir folder;
        const QString runningBox = QStringLiteral("Rozoz_Dak\n") +
                                   SingleCopy::runningText(IniSettingsStore(folder.path()).filePath(kAppName)) +
                                   QLatin1Char('\n');
        // All wait at a gate, then claim together.
        const QString gate = folder.filePath(QStringLiteral("gate"));
        ASSERT_EQ(mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < kCopies; ++i) {
            copies.push_back(std::make_unique<QProcess>());
            copies.back()->start(QStringLiteral(DAK_SINGLE_COPY), {folder.path(), gate});
        }
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForReadyRead(10000));
            ASSERT_EQ(copy->readLine().trimmed(), QByteArray("ready"));
        }
        const int open = ::open(QFile::encodeName(gate).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(open, 0);
        int runs = 0;
        for (auto& copy : copies) {
            ASSERT_TRUE(copy->waitForReadyRead(10000));
            // A refused copy ends at once; one that runs waits for its input to end.
            const QString answer = QString::fromLocal8Bit(copy->readLine()).trimmed();
            if (answer == QLatin1String("runs")) {
                ++runs;
                continue;
            }
            EXPECT_EQ(answer, QStringLiteral("refused"));
            ASSERT_TRUE(copy->waitForFinished(10000));
            EXPECT_EQ(QString::fromLocal8Bit(copy->readAll()), runningBox) << "round " << round;
            ++refused;
        }
        ::close(open);
        EXPECT_EQ(runs, 1) << "round " << round;
        for (auto& copy : copies) {
            copy->closeWriteChannel();
            copy->waitForFinished(10000);
        }
    }
    std::printf("%d copies refused\n", refused);
}

// Two config folders whose store files are links to one file (settings kept
// in a folder of dotfiles): the copies would overwrite each other's play, so
// the second is refused, as beside a copy of the same folder. A save keeps
// the lock, whatever the file's name.
TEST(SingleCopy, StoresLeadingToOneFileShareOneLock)
{
    for (const char* name : {"dak.ini", "players"}) {
        SCOPED_TRACE(name);
        QTemporaryDir root;
        const QString shared = root.filePath(QStringLiteral("dotfiles/") + QLatin1String(name));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("dotfiles")));
        for (const char* folder : {"one", "two"}) {
            ASSERT_TRUE(QDir(root.path()).mkdir(QLatin1String(folder)));
            ASSERT_TRUE(QFile::link(shared, root.filePath(QLatin1String(folder) + QStringLiteral("/dak.ini"))));
        }
        const IniSettingsStore one(root.filePath(QStringLiteral("one")));
        {
            RecordingMessages messages;
            SingleCopy copy(one, kAppName);
            ASSERT_TRUE(copy.claim(messages));
            IniSettingsStore saving(one);
            ASSERT_FALSE(SavePlayerSlot(saving, {3, 0, 1, 15, 0, 0, 15, 0, QStringLiteral("One")}, 1));
            OtherCopy second(root.filePath(QStringLiteral("two")));
            EXPECT_EQ(second.answer(), QStringLiteral("refused"));
            const QString storeTwo = root.filePath(QStringLiteral("two/dak.ini"));
            EXPECT_EQ(second.box(), QStringLiteral("Rozoz_Dak\n") + SingleCopy::runningText(storeTwo) +
                                        QLatin1Char('\n'));
        }
        OtherCopy third(root.filePath(QStringLiteral("two")));
        EXPECT_EQ(third.answer(), QStringLiteral("runs"));
    }
}

// A try that fails for anything but another copy's lock, after which the
// lock file's name is found empty (whatever stood there went in between):
// the lock is tried again and taken, never counted as held without it.
TEST(SingleCopy, AFailedTryIsNeverTakenForALockHeld)
{
    QTemporaryDir folder;
    const IniSettingsStore store(folder.path());
    const QString lock = store.lockFilePath(kAppName);
    ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    int tries = 0;
    SingleCopy copy(store, kAppName, [&] {
        if (++tries == 1)
            QFile::remove(lock);
    });
    EXPECT_EQ(copy.take(), SingleCopy::Claim::Held);
    EXPECT_EQ(tries, 1);
    OtherCopy second(folder.path());
    EXPECT_EQ(second.answer(), QStringLiteral("refused"));
}

TEST(SingleCopy, TheBoxNamesTheStoreFile)
{
    EXPECT_EQ(SingleCopy::runningText(QStringLiteral("/home/ann/.config/dak.ini")),
              QStringLiteral("The game is already running.\r\r"
                             "A second copy would overwrite the players' records in\r"
                             "/home/ann/.config/dak.ini\r"
                             "so this one closes now."));
}

// Where nothing has the lock file's name and none can be made, there is
// nothing to remove: no such advice.
TEST(SingleCopy, TheBoxForALockThatCannotBeMadeAsksToRemoveNothing)
{
    EXPECT_EQ(SingleCopy::unclearText(QStringLiteral("/home/ann/.config/dak.lock"),
                                      QStringLiteral("cannot be made (Input/output error)"), false),
              QStringLiteral("The game cannot tell whether it is already running:\r"
                             "/home/ann/.config/dak.lock\r"
                             "cannot be made (Input/output error).\r\r"
                             "A second copy would overwrite the players' records, so this one closes now."));
}

TEST(SingleCopy, TheBoxForALockItCannotTakeNamesTheLockFile)
{
    EXPECT_EQ(SingleCopy::unclearText(QStringLiteral("/home/ann/.config/dak.lock"),
                                      QStringLiteral("is not a regular file (a fifo)")),
              QStringLiteral("The game cannot tell whether it is already running:\r"
                             "/home/ann/.config/dak.lock\r"
                             "is not a regular file (a fifo).\r\r"
                             "A second copy would overwrite the players' records, so this one closes now. "
                             "Remove it, then start the game again."));
}
