#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "machine/playerrecord.h"
#include "platform/settingsstore.h"
#include "platform/singlecopy.h"
#include "support/fakes.h"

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

// Where no lock file can be made, or something other than a regular file has
// its name, no copy could save either: the game runs, without waiting on it.
TEST(SingleCopy, RunsWhereNoLockFileCanBeMade)
{
    const struct {
        const char* name;
        bool fifo;  // a fifo as the lock file, else a plain file as the folder
    } cases[] = {{"the folder is a file", false}, {"the lock file is a fifo", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        QString folder = root.path();
        if (c.fifo) {
            ASSERT_EQ(mkfifo(QFile::encodeName(root.filePath(QStringLiteral("dak.lock"))).constData(), 0600), 0);
        } else {
            QFile plain(root.filePath(QStringLiteral("plain")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.close();
            folder = plain.fileName();
        }
        RecordingMessages messages;
        QElapsedTimer took;
        took.start();
        SingleCopy copy(IniSettingsStore(folder), kAppName);
        EXPECT_TRUE(copy.claim(messages));
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST(SingleCopy, TheBoxNamesTheStoreFile)
{
    EXPECT_EQ(SingleCopy::runningText(QStringLiteral("/home/ann/.config/dak.ini")),
              QStringLiteral("The game is already running.\r\r"
                             "A second copy would overwrite the players' records in\r"
                             "/home/ann/.config/dak.ini\r"
                             "so this one closes now."));
}
