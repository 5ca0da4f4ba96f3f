// A seeded monkey: random clicks, keys, typing and closes over every window
// of the game, real message boxes included, for as many events as asked. The
// game runs on the real event loop with a pacer that never sleeps but keeps
// input out of its pauses, as the real one does. A crash, a sanitizer report
// or a hang (no event for a minute) ends it with a failure.
//   monkey [--events N] [--seed N]
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "art/pictures.h"
#include "gamble/gamble.h"
#include "machine/dak.h"
#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"
#include "sidewin/frmdakoptions.h"
#include "winshow/symbolanimations.h"
#include "winshow/winlinedisplay.h"
#include "support/fakes.h"

namespace {

// Pauses take no time, but like the real ones they let timers and painting
// run and keep user input waiting; pumps run everything that waits.
class MonkeyPacer final : public Pacer {
public:
    bool inPause = false;
    double clockMs() const override { return clock_; }

protected:
    void waitFor(int ms) override
    {
        clock_ += ms;
        const bool outer = inPause;
        inPause = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        inPause = outer;
    }
    void pumpEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }

private:
    double clock_ = 0;
};

class Silence final : public SoundDevice {
public:
    void play(const QByteArray&) override {}
    void loop(const QByteArray&) override {}
    void stop() override {}
};

// One run of the program: its services and its main window.
struct Run {
    Silence sound;
    SeededRandom random;
    MonkeyPacer pacer;
    QtMessageBoxes messages;
    FixedScreen screen;
    RecordingDisplay display;
    RecordingShell shell;
    Platform platform;
    Program program;
    std::unique_ptr<dak> window;

    Run(SettingsStore& store, std::uint64_t seed, int dpi)
        : random(seed), platform{store, sound, random, pacer, messages, screen, display, shell}
    {
        screen.dpi = dpi;
    }
};

class Monkey {
public:
    static constexpr int kMaxDepth = 4;

    Monkey(std::uint64_t seed, long events) : rnd_(seed), seed_(seed), events_(events) {}

    int go()
    {
        std::thread watchdog([this] { watch(); });
        clock_.start();
        // Each step asks for the next one first: a step may run a nested
        // event loop (a pump, a message box), where that next one is taken.
        schedule();
        const int rc = QApplication::exec();
        finished_ = true;
        watchdog.join();
        teardown();
        std::printf("monkey: seed %llu, %ld events, %d runs of the program, %d message boxes answered, %.1f s\n",
                    static_cast<unsigned long long>(seed_), done_.load(), runs_, boxes_,
                    clock_.elapsed() / 1000.0);
        return rc;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rnd_); }

    void start()
    {
        ++runs_;
        // Now and then a desktop at another resolution: the start-up says so and ends.
        const int dpi = pick(40) == 0 ? 120 : 96;
        run_ = std::make_unique<Run>(store_, rnd_(), dpi);
        run_->window = std::make_unique<dak>(run_->program, run_->platform, pictures());
        run_->window->quitApplication = [] {};
        run_->shell.result = pick(2) ? 0 : 8;
        run_->window->Form_Load();
    }

    void teardown()
    {
        if (!run_)
            return;
        if (run_->window && !run_->window->ended())
            run_->window->close();
        run_->window.reset();
        run_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static const Pictures& pictures()
    {
        static const Pictures shared(1.0);
        return shared;
    }

    void schedule()
    {
        QTimer::singleShot(0, qApp, [this] { step(); });
    }

    void step()
    {
        if (stopped_)
            return;
        schedule();
        // Input waits while a pause runs; and nothing too deep: a handler
        // that lets events run may take the next event inside it, as real
        // input waiting in the queue would.
        if (!run_) {
            ++depth_;
            start();
            --depth_;
            return;
        }
        if (run_->pacer.inPause || depth_ > kMaxDepth)
            return;
        if (done_ >= events_) {
            if (depth_ == 0 && !QApplication::activeModalWidget()) {
                stopped_ = true;
                QCoreApplication::quit();
            } else {
                closeSomething();
            }
            return;
        }
        if (run_->window->ended()) {
            // The program's quit would end a message box's wait; here the
            // monkey closes what is left.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                return;
            }
            // Only once no handler of the ended program is on the stack.
            if (depth_ == 0)
                teardown();
            return;
        }
        ++depth_;
        ++done_;
        act();
        --depth_;
    }

    void act()
    {
        QWidget* target = QApplication::activeModalWidget();
        if (target) {
            ++boxes_;
        } else {
            QList<QWidget*> windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isWindow())
                    windows << w;
            if (windows.isEmpty())
                return;
            target = windows[pick(static_cast<int>(windows.size()))];
        }
        const int what = pick(100);
        if (what < 55)
            clickSomething(target);
        else if (what < 72)
            keySomething(target);
        else if (what < 78)
            typeSomething(target);
        else if (what < 84)
            menuSomething();
        else if (what < 96)
            letTimePass();
        else if (target != run_->window.get() || pick(3) == 0)
            target->close();
        else
            closeSomething();
    }

    void clickSomething(QWidget* window)
    {
        QList<QWidget*> usable;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && !qobject_cast<QMenuBar*>(w))
                usable << w;
        // Buttons are what a player clicks most.
        QList<QWidget*> buttons;
        for (QWidget* w : usable)
            if (qobject_cast<QAbstractButton*>(w))
                buttons << w;
        const QList<QWidget*>& from = !buttons.isEmpty() && pick(5) != 0 ? buttons : usable;
        if (from.isEmpty())
            return;
        QPointer<QWidget> w = from[pick(static_cast<int>(from.size()))];
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1 + pick(qMax(1, w->width() - 2)), 1 + pick(qMax(1, w->height() - 2))));
    }

    void keySomething(QWidget* window)
    {
        static const Qt::Key keys[] = {Qt::Key_Space,  Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,
                                       Qt::Key_Escape, Qt::Key_Tab,   Qt::Key_Left,   Qt::Key_Right,
                                       Qt::Key_Up,     Qt::Key_Down,  Qt::Key_A,      Qt::Key_5,
                                       Qt::Key_Backspace};
        QWidget* focus = QApplication::focusWidget();
        QWidget* to = focus && focus->window() == window ? focus : window;
        const Qt::Key key = keys[pick(static_cast<int>(std::size(keys)))];
        const int m = pick(10);
        const Qt::KeyboardModifiers mods = m == 0 ? Qt::AltModifier : m == 1 ? Qt::ShiftModifier : Qt::NoModifier;
        sendKey(to, key, mods);
    }

    // A typed character that no key of its own names.
    static void sendText(QWidget* to, QChar c)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
    }

    // A key press and release as the window system gives them.
    static void sendKey(QWidget* to, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        QString text;
        if (key == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            text = QStringLiteral("\r");
        else if (key == Qt::Key_Escape)
            text = QStringLiteral("\x1b");
        else if (key == Qt::Key_Tab)
            text = QStringLiteral("\t");
        else if (key == Qt::Key_Backspace)
            text = QStringLiteral("\b");
        else if (key == Qt::Key_A)
            text = QStringLiteral("a");
        else if (key == Qt::Key_5)
            text = QStringLiteral("5");
        QPointer<QWidget> target = to;
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &press);
        if (!target)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }

    void typeSomething(QWidget* window)
    {
        static const char* texts[] = {"Bob", "Zoë", "王小明", "a=b;c#d", "[x]", "@at", "", "thirteen char", "\"q\""};
        const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
        for (QLineEdit* e : edits) {
            if (!e->isVisible() || !e->isEnabled())
                continue;
            QPointer<QLineEdit> edit = e;
            edit->setFocus();
            for (const QChar c : QString::fromUtf8(texts[pick(static_cast<int>(std::size(texts)))]))
                if (edit)
                    sendText(edit, c);
            if (edit && pick(2) == 0)
                sendKey(edit, Qt::Key_Return, Qt::NoModifier);
            return;
        }
    }

    void menuSomething()
    {
        dak& w = *run_->window;
        if (!w.isEnabled() || QApplication::activeModalWidget())
            return;
        QAction* actions[] = {w.mnuabout, w.mnuptble, w.mnuplayer, w.mnuexit};
        QAction* a = actions[pick(pick(20) == 0 ? 4 : 3)];
        QMenuBar* bar = w.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
    }

    // The game's own timers, as time would run them (each tick a handler).
    void letTimePass()
    {
        dak& w = *run_->window;
        if (!w.isEnabled() && !w.optionsWindow() && !w.payTable())
            return;
        switch (pick(3)) {
        case 0:
            for (int i = 0; i < 100000 && w.Timerwincounter->isActive() && !w.ended(); ++i)
                runHandler([&w] { w.Timerwincounter_Timer(); });
            break;
        case 1:
            if (w.Timerrespin->isActive())
                runHandler([&w] { w.Timerrespin_Timer(); });
            break;
        default:
            if (w.Timer1->isActive())
                runHandler([&w] { w.winLines->Timer1_Timer(); });
            if (!w.ended() && w.Timer2->isActive())
                runHandler([&w] { w.animations->Timer2_Timer(); });
            if (!w.ended() && w.Timer4->isActive())
                runHandler([&w] { w.animations->Timer4_Timer(); });
            break;
        }
    }

    void closeSomething()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != run_->window.get()) {
                w->close();
                return;
            }
    }

    void watch()
    {
        long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!finished_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = done_.load();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
                std::fprintf(stderr, "monkey: no event for a minute after %ld events: a hang\n", now);
                std::abort();
            }
        }
    }

    std::mt19937_64 rnd_;
    std::uint64_t seed_;
    long events_;
    std::atomic<long> done_{0};
    std::atomic<bool> finished_{false};
    int depth_ = 0;
    bool stopped_ = false;
    int runs_ = 0;
    int boxes_ = 0;
    QElapsedTimer clock_;
    TempSettings store_;
    std::unique_ptr<Run> run_;
};

long option(int argc, char** argv, const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::stol(argv[i + 1]);
    return fallback;
}

QtMessageHandler standardHandler = nullptr;

// The test library's own remarks on keys nobody took are noise here.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("Keyboard event not accepted")) ||
        text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (standardHandler)
        standardHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    Monkey monkey(static_cast<std::uint64_t>(option(argc, argv, "--seed", 1)),
                  option(argc, argv, "--events", 30000));
    return monkey.go();
}
