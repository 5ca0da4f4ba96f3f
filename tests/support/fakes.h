#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <random>

#include "machine/program.h"
#include "platform/displaysettings.h"
#include "platform/messagebox.h"
#include "platform/pacer.h"
#include "platform/randomsource.h"
#include "platform/screeninfo.h"
#include "platform/settingsstore.h"
#include "platform/shell.h"
#include "platform/sounddevice.h"

// Draws given by the test, in order; after the script it repeats its last
// value (or 0 when it had none).
class ScriptedRandom final : public RandomSource {
public:
    void push(double u) { script_.push_back(u); }
    void pushStops(std::initializer_list<int> stops);  // a reel stop 1..22 per draw
    double uniform() override;
    int draws() const { return draws_; }
    bool exhausted() const { return script_.empty(); }

private:
    std::deque<double> script_;
    double last_ = 0.0;
    int draws_ = 0;
};

// The game's draws from a seeded engine; a few can be forced (a free-spin
// trigger, say) ahead of it.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    void force(double u) { forced_.push_back(u); }
    double uniform() override;
    int draws() const { return draws_; }

private:
    std::mt19937_64 engine_;
    std::deque<double> forced_;
    int draws_ = 0;
};

// Never sleeps: adds up the pauses and runs the test's hook at every
// doEvents() (to press a button "in the middle of a spin").
class VirtualPacer final : public Pacer {
public:
    std::int64_t totalPaused = 0;
    QList<int> pauses;
    int eventPumps = 0;
    std::function<void()> onDoEvents;
    std::function<void(int)> onPause;
    // Time passes by the pauses, and by what a test lets pass besides.
    double clockMs() const override { return static_cast<double>(clock_); }
    void passTime(int ms) { clock_ += ms; }

protected:
    void waitFor(int ms) override;
    void pumpEvents() override;

private:
    std::int64_t clock_ = 0;
};

// Remembers every request instead of playing it.
class RecordingSound final : public SoundDevice {
public:
    enum class Kind { Play, Loop, Stop };
    struct Request {
        Kind kind;
        QByteArray clip;
    };
    QList<Request> requests;
    std::function<void(const Request&)> onRequest;
    void play(const QByteArray& wave) override { add({Kind::Play, wave}); }
    void loop(const QByteArray& wave) override { add({Kind::Loop, wave}); }
    void stop() override { add({Kind::Stop, {}}); }
    void clear() { requests.clear(); }

private:
    void add(const Request& r)
    {
        requests.append(r);
        if (onRequest)
            onRequest(r);
    }
};

// Answers with a scripted button and remembers what was shown.
class RecordingMessages final : public MessageBoxes {
public:
    struct Shown {
        QString text, title;
        Icon icon;
        Buttons buttons;
        Answer defaultButton;
        const QWidget* owner;  // the window the box belongs to
    };
    QList<Shown> shown;
    Answer answer = Answer::Ok;
    std::function<void()> whileShown;
    Answer show(QWidget*, const QString& text, const QString& title, Icon icon, Buttons buttons,
                Answer defaultButton) override;
};

class FixedScreen final : public ScreenInfo {
public:
    int dpi = 96;
    int logicalDpiX() override { return dpi; }
};

class RecordingDisplay final : public DisplaySettings {
public:
    QList<QPair<int, int>> changes, restores;
    void changeRes(int w, int h) override { changes.append({w, h}); }
    void restoreRes(int w, int h) override { restores.append({w, h}); }
};

// Answers with a scripted result and remembers each address with the
// pointer shape shown while it was asked.
class RecordingShell final : public Shell {
public:
    struct Request {
        QString address;
        bool busyPointer;
    };
    QList<Request> requests;
    int result = 0;
    int open(const QString& address) override;
};

// A real settings store in a temporary folder that counts saves; it judges
// the values it finds as the game's store does. It can be told to refuse
// saves, as a read-only or full file system would, while what it holds still
// reads.
class TempSettings final : public SettingsStore {
public:
    TempSettings();
    QString folder() const { return dir_.path(); }
    QString filePath() const { return store_.filePath(QStringLiteral("dak")); }
    int saves = 0;
    bool refuseSaves = false;
    QString getSetting(const QString& app, const QString& section, const QString& key) override
    {
        return store_.getSetting(app, section, key);
    }
    [[nodiscard]] std::optional<SaveFailure> saveSetting(const QString& app, const QString& section,
                                                         const QString& key, const QString& value) override
    {
        return saveSettings(app, section, {{key, value}});
    }
    [[nodiscard]] std::optional<SaveFailure> saveSettings(const QString& app, const QString& section,
                                                          const Values& values) override
    {
        ++saves;
        if (refuseSaves)
            return SaveFailure{filePath(), QStringLiteral("Read-only file system")};
        return store_.saveSettings(app, section, values);
    }
    std::optional<SaveFailure> lastReadFailure() const override { return store_.lastReadFailure(); }
    std::optional<DamagedFile> keepDamaged(const QString& app) override { return store_.keepDamaged(app); }
    std::optional<SaveFailure> savesBlocked(const QString& app) override
    {
        if (refuseSaves)
            return SaveFailure{filePath(), QStringLiteral("Read-only file system")};
        return store_.savesBlocked(app);
    }

private:
    QTemporaryDir dir_;
    IniSettingsStore store_;
};

// Every platform service as a test double, bundled.
struct TestPlatform {
    TempSettings settings;
    RecordingSound sound;
    ScriptedRandom random;
    VirtualPacer pacer;
    RecordingMessages messages;
    FixedScreen screen;
    RecordingDisplay display;
    RecordingShell shell;
    Platform platform{settings, sound, random, pacer, messages, screen, display, shell};
};
