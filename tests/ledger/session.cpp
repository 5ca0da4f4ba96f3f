/*
 * Drives the real slot-machine window with seeded random actions and checks after each one that
 * the current slot's money adds up and that its meters show it. A session owns a settings store
 * that outlives program runs. Each Run holds one run's doubled services, program and window, and
 * start() rebuilds it after restart() has ended the window and checkStore() has checked every slot
 * in the store. act() draws a number from 0 to 99 and routes it to the options, free-spin, gamble
 * or main actions, depending on what is open. The test keeps its own book per slot of lost gamble
 * stakes and last-seen statistics, which check() and checkStore() compare with the program's
 * record.
 */
#include "ledger/session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "art/pictures.h"
#include "gamble/gamble.h"
#include "machine/dak.h"
#include "machine/moneytext.h"
#include "machine/settlement.h"
#include "sidewin/aboutdak.h"
#include "sidewin/dakpays.h"
#include "sidewin/frmdakoptions.h"

namespace {

// Built on first use and then reused by every window of every session in the process, so a restart
// does not build the pictures again.
const Pictures& pictures()
{
    static const Pictures shared(1.0);
    return shared;
}

// Names a person might type: plain, accented, other scripts, the characters
// an INI file cares about, and some the window must refuse.
const QStringList kNames = {
    QStringLiteral("Bob"), QStringLiteral("Zoë"), QStringLiteral("Łukasz"),
    QStringLiteral("Ελένη"), QStringLiteral("王小明"), QStringLiteral("\"quoted\""),
    QStringLiteral("a=b;c#d"), QStringLiteral("[player2]"), QStringLiteral("@Variant"),
    QStringLiteral("x,y"), QStringLiteral("twelve chars"), QStringLiteral("thirteen char"),
    QString(), QStringLiteral("e\u0301e\u0301"),
};

// Reel stops that show three sphinxes: the free-spin trigger.
constexpr std::array<int, 5> kTrigger = {1, 15, 1, 9, 8};

// Records at the top of the 32-bit range, each adding up: the credit, with
// room for small bets only or for none, the total won, the total wagered
// and the games played.
PlayerRecord topRecord(int which)
{
    // The cases are chosen by which % 5, so five consecutive values of which give five different
    // records.
    constexpr std::int32_t kMax = INT32_MAX;
    PlayerRecord r;
    r.machinePay = 3;
    r.reelSpeed = 1;
    r.currentPlayer = QStringLiteral("Top %1").arg(which);
    switch (which % 5) {
    case 0: r.amountInvested = 2146483637; r.totalWon = 1000000; break;
    case 1: r.amountInvested = kMax - 600000; break;
    case 2: r.amountInvested = 1000; r.totalWagered = 1000; r.totalWon = kMax - 300000; break;
    case 3: r.amountInvested = kMax - 1000; r.totalWagered = kMax - 1000; r.totalWon = 3000; break;
    default: r.amountInvested = 5000; r.gamesPlayed = kMax - 3; break;
    }
    // The credit is derived so that each record already satisfies the ledger. For case 0 it is
    // 2146483637 - 0 + 1000000 = 2147483637, ten below INT32_MAX. For case 3 it is (kMax - 1000) -
    // (kMax - 1000) + 3000 = 3000.
    r.bankCredit = r.amountInvested - r.totalWagered + r.totalWon;
    return r;
}

} // namespace

// Members are built in declaration order, so platform comes after every service it is made from.
// They are destroyed in reverse order, so window goes before the program and platform it was built
// with.
struct LedgerSession::Run {
    RecordingSound sound;
    SeededRandom random;
    VirtualPacer pacer;
    RecordingMessages messages;
    FixedScreen screen;
    RecordingDisplay display;
    RecordingShell shell;
    Platform platform;
    Program program;
    std::unique_ptr<dak> window;

    // The session derives this seed, so each run of one session draws a different reel sequence.
    Run(SettingsStore& store, std::uint64_t seed)
        : random(seed), platform{store, sound, random, pacer, messages, screen, display, shell}
    {
    }
};

// choose_ picks the actions and is seeded with the session seed itself, so the same seed replays
// the same choices.
LedgerSession::LedgerSession(std::uint64_t seed) : choose_(seed), seed_(seed)
{
    // Slots 4 to 6 start at the top; slot 1, where play starts, for a third
    // of the sequences.
    const int first = static_cast<int>(seed % 5);
    // Consecutive values of first + slot give slots 4 to 6 three different top cases. For seed 7,
    // first is 2 and the slots get cases 1, 2 and 3. A nonzero result from SavePlayerSlot counts
    // as the record not being stored.
    for (int slot = 4; slot <= kPlayerSlots; ++slot)
        if (SavePlayerSlot(store_, topRecord(first + slot), slot))
            fail(QStringLiteral("slot %1's starting record was not stored").arg(slot));
    // Slot 1 gets case first, so for seed 6 it starts with the credit that leaves room for small
    // bets only. A failure here is recorded, and run() then does no action at all.
    if (seed % 3 == 0 && SavePlayerSlot(store_, topRecord(first), 1))
        fail(QStringLiteral("slot 1's starting record was not stored"));
    start();
}

LedgerSession::~LedgerSession() = default;

void LedgerSession::start()
{
    // The seed comes from the session seed and the restart count, which restart() raises before
    // calling start(). Seed 4 after two restarts gives 4 * 7919 + 2 = 31678.
    run_ = std::make_unique<Run>(store_, seed_ * 7919 + static_cast<std::uint64_t>(counts_.restarts));
    run_->window = std::make_unique<dak>(run_->program, run_->platform, pictures());
    // This is a no-op, so the window's end reaches nothing outside the session.
    run_->window->quitApplication = [] {};
    run_->window->Form_Load();
    run_->window->activateWindow();
    (void)QTest::qWaitForWindowActive(run_->window.get(), 1000);
    // The WIN meter of a freshly loaded window is expected to show a single space. The
    // blank-credit allowance from a delete does not survive a restart.
    expectedWin_ = QStringLiteral(" ");
    creditMayBeBlank_ = false;
}

void LedgerSession::restart(bool exitMenu)
{
    dak& w = *run_->window;
    // Both ways out are exercised, because each must end the window and leave the store holding
    // every ledger.
    note(exitMenu ? QStringLiteral("exit") : QStringLiteral("close box"));
    if (exitMenu)
        w.mnuexit->trigger();
    else
        w.close();
    if (!w.ended())
        fail(QStringLiteral("the window did not end"));
    // The window is dropped before its Run, because it was built from that Run's program and
    // platform.
    run_->window.reset();
    run_.reset();
    // Objects queued with deleteLater are destroyed now, before the next window is built against
    // the same store.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ++counts_.restarts;
    // Runs while no window is live, so the store is checked as the ended program left it. Its
    // result is not tested here, because fail() has already kept any failure.
    checkStore();
    start();
}

bool LedgerSession::fail(const QString& why)
{
    // Only the first failure is kept, since later ones usually follow from it. The message names
    // the seed, so the sequence can be replayed.
    if (failure_.isEmpty())
        failure_ = QStringLiteral("seed %1: %2\nlast actions: %3")
                       .arg(seed_)
                       .arg(why, recent_.join(QStringLiteral(", ")));
    // Always returns false, so a check can end with return fail(...).
    return false;
}

void LedgerSession::note(const QString& action)
{
    // Only the last 40 notes are kept, enough to show what led to a failure.
    recent_ << action;
    if (recent_.size() > 40)
        recent_.removeFirst();
}

bool LedgerSession::run(int actions)
{
    // Stops at the first failure, which may come from an action itself, for example a wrong stored
    // name.
    for (int i = 0; i < actions && failure_.isEmpty(); ++i) {
        ++counts_.actions;
        act();
        // The recorded sounds and shown messages are cleared after each action, so they hold only
        // what the next action produced.
        run_->sound.clear();
        run_->messages.shown.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (failure_.isEmpty())
            check("action");
    }
    // Every sequence ends with a restart, so the store is checked at least once even if act()
    // never drew one.
    if (failure_.isEmpty())
        restart(std::uniform_int_distribution<int>(0, 1)(choose_) == 1);
    return failure_.isEmpty();
}

bool LedgerSession::clickIfUsable(QWidget* w)
{
    // A player cannot press a hidden or disabled control. In that case the action is reported as
    // not possible, and nothing is clicked.
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

void LedgerSession::timePasses()
{
    dak& w = *run_->window;
    // The timers are called directly instead of waiting for them, so a count-up or free spin takes
    // no real time.
    if (w.Timerwincounter->isActive()) {
        note(QStringLiteral("count up"));
        // The loop is capped at a million ticks, so a counter that never stops cannot hang the
        // run.
        for (int i = 0; i < 1'000'000 && w.Timerwincounter->isActive(); ++i)
            w.Timerwincounter_Timer();
    } else if (w.Timerrespin->isActive()) {
        note(QStringLiteral("free spin"));
        const int draws = run_->random.draws();
        w.Timerrespin_Timer();
        // Counts as a spin only when the random source was drawn at least kReels times. The WIN
        // meter should then show the feature's running total.
        if (run_->random.draws() >= draws + kReels) {
            ++counts_.spins;
            expectedWin_ = QString::number(w.state.freeSpinTotal);
        }
    }
}

bool LedgerSession::act()
{
    dak& w = *run_->window;
    const int pick = std::uniform_int_distribution<int>(0, 99)(choose_);
    // While the options window is loaded, every pick goes to it, as if it held the player's
    // attention.
    if (frmdakoptions* o = w.optionsWindow(); o && !o->unloaded())
        return optionsAction(pick);
    // During the feature, 80 picks in 100 let time pass, and picks below 30 also take the win once
    // its button shows.
    if (w.state.freeSpinMode() && pick < 80) {
        timePasses();
        if (w.takewin->isVisible() && pick < 30) {
            note(QStringLiteral("take win"));
            // The total is read before the click, which may end the feature and settle the total.
            const std::int32_t total = w.state.freeSpinTotal;
            if (clickIfUsable(w.takewin))
                expectedWin_ = QString::number(total);
        }
        return true;
    }
    // Picks 70 to 99 fall through to the main actions even while a gamble is open, so the main
    // window is also pressed during a gamble.
    if (w.gamble->isOpen() && pick < 70)
        return gambleAction(pick);
    return mainAction(pick);
}

bool LedgerSession::mainAction(int pick)
{
    dak& w = *run_->window;
    auto& rnd = choose_;
    // A menu item is triggered only while the main window is enabled, as a player could not reach
    // it otherwise.
    const auto menu = [&](QAction* a, const char* what) {
        note(QString::fromLatin1(what));
        if (w.isEnabled())
            a->trigger();
    };
    // Picks 0 to 5 press coins, 6 to 9 press fast money, 10 to 15 press a lines button and 16 to
    // 45 bet. Picks 46 to 57 double up, 64 to 71 open options, 72 to 77 use the about box, 78 to
    // 83 use the pay table and 84 to 87 restart. The rest let time pass.
    if (pick < 6) {
        note(QStringLiteral("coins"));
        return clickIfUsable(w.COINSIN);
    }
    if (pick < 10) {
        note(QStringLiteral("fast money"));
        return clickIfUsable(w.btnfastmoney);
    }
    if (pick < 16) {
        const int k = std::uniform_int_distribution<int>(1, 5)(rnd);
        note(QStringLiteral("lines %1").arg(k));
        return clickIfUsable(w.payline[k]);
    }
    if (pick < 46) {
        // A bet press, now and then with the free-spin trigger drawn.
        const int k = std::uniform_int_distribution<int>(1, kBetButtons)(rnd);
        // The trigger is forced about once in ten bets, never during the feature.
        const bool trigger = !w.state.freeSpinMode() && std::uniform_int_distribution<int>(0, 9)(rnd) == 0;
        note(QStringLiteral("bet %1%2").arg(k).arg(trigger ? QStringLiteral(" (trigger)") : QString()));
        if (trigger) {
            // Each stop s is queued as the value (s - 0.5) / 22, so stop 1 gives about 0.023. One
            // more value of 0.0 follows the five stops.
            for (int s : kTrigger)
                run_->random.force((s - 0.5) / 22.0);
            run_->random.force(0.0);
        }
        const int draws = run_->random.draws();
        const bool wasFree = w.state.freeSpinMode();
        // Picks 16 to 39 click the bet button. Picks 40 to 45 press the space bar instead, which
        // bets only while keyPreview is on.
        const bool pressed = pick < 40 ? clickIfUsable(w.play[k]) : false;
        if (pick >= 40 && w.isEnabled() && w.keyPreview) {
            note(QStringLiteral("space"));
            // The key goes to whichever widget has focus, as a real key press would, and to the
            // window when nothing has focus.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(target, Qt::Key_Space);
        }
        if (run_->random.draws() >= draws + kReels) {
            ++counts_.spins;
            // A feature is counted only on the spin that enters free-spin mode, not on each spin
            // inside it.
            if (!wasFree && w.state.freeSpinMode())
                ++counts_.freeSpinFeatures;
            // The WIN meter should show, in order of precedence, the feature total, the last win,
            // or "No Win".
            expectedWin_ = w.state.freeSpinMode() ? QString::number(w.state.freeSpinTotal)
                           : w.state.lastWin > 0  ? QString::number(w.state.lastWin)
                                                  : QStringLiteral("No Win");
        }
        if (std::uniform_int_distribution<int>(0, 1)(rnd) == 0)
            timePasses();
        return pressed;
    }
    if (pick < 58) {
        note(QStringLiteral("double up"));
        if (!clickIfUsable(w.doublebutton))
            return false;
        // A refused double up leaves the gamble closed. An opened gamble shows the stake it took
        // on opening.
        if (w.gamble->isOpen()) {
            ++counts_.gambles;
            expectedWin_ = QString::number(w.gamble->stakeAtOpening());
        }
        return true;
    }
    if (pick < 64) {
        timePasses();
        return true;
    }
    if (pick < 72) {
        menu(w.mnuplayer, "options");
        if (w.optionsWindow())
            ++counts_.optionsOpened;
        return true;
    }
    if (pick < 78) {
        if (aboutdak* a = w.aboutBox()) {
            switch (std::uniform_int_distribution<int>(0, 2)(rnd)) {
            case 0: note(QStringLiteral("about: OK")); return clickIfUsable(a->cmdOK);
            case 1: note(QStringLiteral("about: close box")); a->close(); return true;
            default:
                // The shell reports 0 or 2 at random, so the link's handling of both results is
                // exercised.
                run_->shell.result = std::uniform_int_distribution<int>(0, 1)(rnd) ? 0 : 2;
                note(QStringLiteral("about: link"));
                return clickIfUsable(a->cmdquovel);
            }
        }
        menu(w.mnuabout, "about");
        return true;
    }
    if (pick < 84) {
        menu(w.mnuptble, "pay table");
        if (dakpays* t = w.payTable()) {
            if (std::uniform_int_distribution<int>(0, 1)(rnd)) {
                note(QStringLiteral("pay table: close"));
                return clickIfUsable(t->btnunloadpays);
            }
            note(QStringLiteral("pay table: close box"));
            t->close();
        }
        return true;
    }
    if (pick < 88) {
        restart(std::uniform_int_distribution<int>(0, 1)(rnd) == 1);
        return true;
    }
    timePasses();
    return true;
}

bool LedgerSession::gambleAction(int pick)
{
    dak& w = *run_->window;
    Gamble& g = *w.gamble;
    // The slot and the stake are read before the click, because a losing bet or a collect closes
    // the gamble.
    const int slot = run_->program.slot();
    const std::int32_t stake = g.stakeAtOpening();
    SSCommand* button = nullptr;
    QString what;
    // Picks 0 to 19 bet a colour, 20 to 44 bet a suit and 45 to 69 collect. act() sends no pick of
    // 70 or more here.
    if (pick < 20) {
        button = std::uniform_int_distribution<int>(0, 1)(choose_) ? g.betred : g.betblack;
        what = button == g.betred ? QStringLiteral("red") : QStringLiteral("black");
    } else if (pick < 45) {
        const int k = std::uniform_int_distribution<int>(1, 4)(choose_);
        button = g.suitbet[k];
        what = QStringLiteral("suit %1").arg(k);
    } else {
        button = g.cancelbet;
        what = QStringLiteral("collect");
    }
    note(QStringLiteral("gamble: ") + what);
    if (!clickIfUsable(button))
        return false;
    // A collect that closes the gamble should show the amount at risk on the WIN meter.
    if (button == g.cancelbet) {
        if (!g.isOpen()) {
            ++counts_.collects;
            expectedWin_ = QString::number(w.state.atRisk);
        }
        return true;
    }
    ++counts_.gambleBets;
    // A bet that leaves the gamble open changes nothing in the book.
    if (!g.isOpen()) {
        // A miss: the stake is gone, and the test books it as lost.
        slots_[static_cast<size_t>(slot)].lost += stake;
        ++counts_.lostStakes;
        expectedWin_ = QStringLiteral("No Win");
    }
    return true;
}

bool LedgerSession::optionsAction(int pick)
{
    dak& w = *run_->window;
    frmdakoptions& o = *w.optionsWindow();
    auto& rnd = choose_;
    // Picks 0 to 24 change the slot, 25 to 39 enter a name and 40 to 46 delete. Picks 47 to 56 set
    // the payout, 57 to 66 the speed and 67 to 74 the win counter. Picks 75 to 79 change the
    // screen size, 80 to 91 press OK and 92 to 96 use the close box. The rest restart.
    if (pick < 25) {
        const int k = std::uniform_int_distribution<int>(1, kPlayerSlots)(rnd);
        note(QStringLiteral("options: slot %1").arg(k));
        if (clickIfUsable(o.machine[k]))
            ++counts_.slotChanges;
        return true;
    }
    if (pick < 40) {
        const QString name = kNames[std::uniform_int_distribution<qsizetype>(0, kNames.size() - 1)(rnd)];
        note(QStringLiteral("options: name \"%1\"").arg(name));
        o.player1->setText(name);
        QTest::keyClick(o.player1, Qt::Key_Return);
        const int slot = run_->program.slot();
        // The stored name is checked only when the program took the name. This covers names with
        // quotes, brackets, =, ; or # and combining accents, which must come back unchanged. A
        // refused or empty name is not checked.
        if (run_->program.player.currentPlayer == name && !name.isEmpty()) {
            ++counts_.names;
            PlayerRecord stored;
            ReadPlayerSlot(store_, stored, slot);
            if (stored.currentPlayer != name)
                return fail(QStringLiteral("the name \"%1\" was stored as \"%2\"").arg(name, stored.currentPlayer));
        }
        return true;
    }
    if (pick < 47) {
        const bool yes = std::uniform_int_distribution<int>(0, 2)(rnd) == 0;
        note(QStringLiteral("options: delete, %1").arg(yes ? QStringLiteral("yes") : QStringLiteral("no")));
        // The answer is set before the click, because the confirmation is asked during the click.
        run_->messages.answer = yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No;
        const int slot = run_->program.slot();
        if (!clickIfUsable(o.Btndeletedetails))
            return false;
        if (yes) {
            ++counts_.deletes;
            // A confirmed delete clears the test's book for the slot. Statistics may then drop to
            // the new record, and the credit meter may be blank until it next shows a number.
            slots_[static_cast<size_t>(slot)] = SlotBook{};
            creditMayBeBlank_ = true;
        }
        return true;
    }
    if (pick < 57) {
        const int k = std::uniform_int_distribution<int>(0, 2)(rnd);
        note(QStringLiteral("options: payout %1").arg(k));
        return clickIfUsable(o.Amtpayout[static_cast<size_t>(k)]);
    }
    if (pick < 67) {
        const int k = std::uniform_int_distribution<int>(0, 4)(rnd);
        note(QStringLiteral("options: speed %1").arg(k));
        return clickIfUsable(o.setspeed[static_cast<size_t>(k)]);
    }
    if (pick < 75) {
        const int k = std::uniform_int_distribution<int>(1, 2)(rnd);
        note(QStringLiteral("options: win counter %1").arg(k));
        return clickIfUsable(o.wincounter[k]);
    }
    if (pick < 80) {
        note(QStringLiteral("options: screen size"));
        return clickIfUsable(std::uniform_int_distribution<int>(0, 1)(rnd) ? o.SSOption1 : o.SSOption2);
    }
    if (pick < 92) {
        note(QStringLiteral("options: O.K."));
        return clickIfUsable(o.btnokplayer);
    }
    if (pick < 97) {
        note(QStringLiteral("options: close box"));
        o.close();
        return true;
    }
    restart(std::uniform_int_distribution<int>(0, 1)(rnd) == 1);
    return true;
}

bool LedgerSession::checkStatisticsRise(int slot, const PlayerRecord& now, const char* where)
{
    // Every later change is measured against the statistics last seen for this slot, in play or in
    // the store.
    PlayerRecord& seen = slots_[static_cast<size_t>(slot)].seen;
    const struct {
        const char* name;
        std::int32_t before, after;
    } stats[] = {
        {"games played", seen.gamesPlayed, now.gamesPlayed},
        {"total wagered", seen.totalWagered, now.totalWagered},
        {"total won", seen.totalWon, now.totalWon},
        {"money invested", seen.amountInvested, now.amountInvested},
    };
    for (const auto& s : stats)
        if (s.after < s.before)
            return fail(QStringLiteral("slot %1 %2: %3 went down from %4 to %5")
                            .arg(slot)
                            .arg(QString::fromLatin1(where), QString::fromLatin1(s.name))
                            .arg(s.before)
                            .arg(s.after));
    // The seen record moves forward only when no statistic went down.
    seen = now;
    return true;
}

bool LedgerSession::check(const char* after)
{
    ++counts_.checks;
    dak& w = *run_->window;
    const PlayerRecord& r = run_->program.player;
    const int slot = run_->program.slot();
    // Slots run from 1 to 6, matching the book, whose entry 0 is never used.
    if (slot < 1 || slot > 6)
        return fail(QStringLiteral("no current slot"));
    const std::int64_t stake = w.gamble->isOpen() ? w.gamble->stakeAtOpening() : 0;
    const std::int64_t pending = w.state.freeSpinMode() ? w.state.freeSpinTotal : 0;
    // The sums use 64 bits, so top-of-range records cannot overflow. Credit 1000 plus stake 200
    // holds 1200. Invested 1500, wagered 500, won 300 and lost 100 also owe 1200, so that ledger
    // holds.
    const std::int64_t held = std::int64_t{r.bankCredit} + stake + pending;
    const std::int64_t owed = std::int64_t{r.amountInvested} - r.totalWagered + r.totalWon
                              - slots_[static_cast<size_t>(slot)].lost;
    if (held != owed)
        return fail(QStringLiteral("after %1, slot %2 holds %3 (credit %4, stake %5, free spins %6) "
                                   "but is owed %7 (invested %8, wagered %9, won %10, lost %11)")
                        .arg(QString::fromLatin1(after))
                        .arg(slot)
                        .arg(held)
                        .arg(r.bankCredit)
                        .arg(stake)
                        .arg(pending)
                        .arg(owed)
                        .arg(r.amountInvested)
                        .arg(r.totalWagered)
                        .arg(r.totalWon)
                        .arg(slots_[static_cast<size_t>(slot)].lost));
    if (!checkStatisticsRise(slot, r, "in play"))
        return false;

    // The meters, once the win counter has shown its count.
    if (w.Timerwincounter->isActive())
        return true;
    std::int64_t shownCredit = r.bankCredit;
    // The feature shows the credit as its triggering spin left it, until its
    // last spin keeps its bet.
    if (w.state.freeSpinMode() && !w.takewin->isVisible())
        shownCredit -= totalBet(w.state);
    const QString credit = w.PANELBANK->caption();
    // A blank credit is allowed only after a delete, and only with both credit labels blank. The
    // first number shown ends the allowance.
    if (credit.isEmpty() && creditMayBeBlank_) {
        if (!w.Lblcredit->caption().isEmpty())
            return fail(QStringLiteral("one credit label is blank, the other is not"));
    } else {
        creditMayBeBlank_ = false;
        if (credit != QString::number(shownCredit) || w.Lblcredit->caption() != dollars(shownCredit))
            return fail(QStringLiteral("the credit meter shows %1 / %2, the record %3")
                            .arg(credit, w.Lblcredit->caption())
                            .arg(shownCredit));
    }
    const QString win = w.LABWIN->caption();
    if (win != expectedWin_)
        return fail(QStringLiteral("the WIN meter shows \"%1\", expected \"%2\"").arg(win, expectedWin_));
    bool isNumber = false;
    const std::int64_t amount = win.toLongLong(&isNumber);
    // A numeric win expects its dollar form and "No Win" expects a single space. Anything else
    // expects an empty label, so the starting " " expects an empty one.
    const QString dollarsWin = isNumber ? dollars(amount) : win == QStringLiteral("No Win") ? QStringLiteral(" ") : QString();
    if (w.lblwin->caption() != dollarsWin)
        return fail(QStringLiteral("the win's dollar label shows \"%1\", expected \"%2\"")
                        .arg(w.lblwin->caption(), dollarsWin));
    return true;
}

bool LedgerSession::checkStore()
{
    // The window has ended, so no stake or free-spin total is pending. Each stored credit must
    // equal its owed amount exactly.
    for (int slot = 1; slot <= kPlayerSlots; ++slot) {
        PlayerRecord r;
        ReadPlayerSlot(store_, r, slot);
        const std::int64_t owed = std::int64_t{r.amountInvested} - r.totalWagered + r.totalWon
                                  - slots_[static_cast<size_t>(slot)].lost;
        if (r.bankCredit != owed)
            return fail(QStringLiteral("after the restart, the store's slot %1 holds %2 but is owed %3")
                            .arg(slot)
                            .arg(r.bankCredit)
                            .arg(owed));
        if (!checkStatisticsRise(slot, r, "in the store"))
            return false;
    }
    return true;
}
