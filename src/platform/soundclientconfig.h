#pragma once
#include <QByteArray>
#include <QString>

// The sound server's client library keeps the buffers it shares with the
// server in /dev/shm unless told otherwise, and before it makes one it opens
// every "pulse-shm-*" name there to clear away stale ones: a fifo another
// user leaves there holds that open, and the game's start with it. The game
// tells the library to keep its buffers in memory of its own instead,
// through a configuration of its own that takes in the user's first.

// The configuration file the library reads when left alone, found the way
// it looks for it: $PULSE_CLIENTCONFIG; else client.conf in
// $PULSE_CONFIG_PATH, or else in ~/.pulse, then in ~/.config/pulse; else
// /etc/pulse/client.conf. Empty when there is none to read.
QString ownSoundClientConfig();

// The game's configuration: the file above and the *.conf files of the
// folder named after it with ".d", in the library's order, each included
// where it can be read, with the shared buffers switched off before and after.
QByteArray privateSoundClientConfig();

// Points the library at that configuration, held in memory, for the rest of
// the process. Called once, before any thread starts: it changes the
// environment.
void keepSoundBuffersPrivate();

// While one lives, the programs this one starts (a web browser, through the
// desktop) are handed the configuration their library would read by itself.
class OwnSoundConfigForStartedPrograms {
public:
    OwnSoundConfigForStartedPrograms();
    ~OwnSoundConfigForStartedPrograms();
    OwnSoundConfigForStartedPrograms(const OwnSoundConfigForStartedPrograms&) = delete;
    OwnSoundConfigForStartedPrograms& operator=(const OwnSoundConfigForStartedPrograms&) = delete;

private:
    QByteArray ours_;
};
