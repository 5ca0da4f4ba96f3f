#include "platform/soundclientconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kVariable[] = "PULSE_CLIENTCONFIG";

// What the environment said before this program changed it; set once.
bool changed = false;
QByteArray original;

bool readableFile(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    return stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && access(name.constData(), R_OK) == 0;
}

// The library takes a line ".include <path>" to its end.
bool includable(const QString& path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r')) && readableFile(path);
}

} // namespace

QString ownSoundClientConfig()
{
    if (qEnvironmentVariableIsSet(kVariable))
        return qEnvironmentVariable(kVariable);
    QStringList local;
    if (qEnvironmentVariableIsSet("PULSE_CONFIG_PATH")) {
        local << qEnvironmentVariable("PULSE_CONFIG_PATH") + QStringLiteral("/client.conf");
    } else {
        const QString home = QDir::homePath();
        local << home + QStringLiteral("/.pulse/client.conf") << home + QStringLiteral("/.config/pulse/client.conf");
    }
    for (const QString& file : local) {
        if (readableFile(file))
            return file;
        // One that is there but cannot be read stops the library's search.
        if (QFileInfo::exists(file))
            return {};
    }
    const QString global = QStringLiteral("/etc/pulse/client.conf");
    return readableFile(global) ? global : QString();
}

namespace {

// The game's configuration around the user's own file `own` (empty: none).
QByteArray configAround(const QString& own)
{
    // First as well as last: an include that stops the library's reading
    // half way must not leave the shared buffers on.
    static const QByteArray off = "enable-shm = no\n";
    QByteArray text = off;
    if (own.isEmpty())
        return text;
    if (includable(own))
        text += ".include " + QFile::encodeName(own) + '\n';
    // The folder's files in the order of their names' bytes.
    const QDir folder(own + QStringLiteral(".d"));
    std::vector<std::string> names;
    for (const QString& name : folder.entryList({QStringLiteral("*.conf")}, QDir::Files | QDir::Hidden))
        names.push_back(QFile::encodeName(name).toStdString());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const QString path = folder.filePath(QFile::decodeName(QByteArray::fromStdString(name)));
        if (includable(path))
            text += ".include " + QFile::encodeName(path) + '\n';
    }
    return text + off;
}

} // namespace

QByteArray privateSoundClientConfig() { return configAround(ownSoundClientConfig()); }

void keepSoundBuffersPrivate()
{
    if (changed)
        return;
    const QString own = ownSoundClientConfig();
    const QByteArray config = configAround(own);
    // Held for the whole run: the library reads it again at every connection.
    const int fd = memfd_create("dak-sound", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (write(fd, config.constData(), size_t(config.size())) != config.size()) {
        close(fd);
        return;
    }
    // Handed to started programs: with none set, the file their library
    // would find (nothing in it, where there is none).
    original = qEnvironmentVariableIsSet(kVariable)
                   ? qgetenv(kVariable)
                   : QFile::encodeName(own.isEmpty() ? QStringLiteral("/dev/null") : own);
    changed = true;
    // By this process's number, not "self": a program started meanwhile
    // reads this configuration too, where "self" would name one of its own
    // descriptors (a pipe, perhaps, which would hold its read).
    setenv(kVariable, qPrintable(QStringLiteral("/proc/%1/fd/%2").arg(getpid()).arg(fd)), 1);
}

// The variable keeps its place in the environment: replacing a value that is
// there does not move the others, which threads reading it meanwhile rely on.
OwnSoundConfigForStartedPrograms::OwnSoundConfigForStartedPrograms()
{
    if (!changed)
        return;
    ours_ = qgetenv(kVariable);
    setenv(kVariable, original.constData(), 1);
}

OwnSoundConfigForStartedPrograms::~OwnSoundConfigForStartedPrograms()
{
    if (!ours_.isEmpty())
        setenv(kVariable, ours_.constData(), 1);
}
