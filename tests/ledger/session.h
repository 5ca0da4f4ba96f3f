#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

#include "machine/playerrecord.h"
#include "machine/program.h"
#include "support/fakes.h"

class dak;
class Pictures;

// A player at the real windows (offscreen, platform doubled, the real store
// in a temporary folder), doing at random whatever a player can do, with a
// ledger of every player slot checked after every action:
//
//   credit + the open gamble's stake (as the opening took it)
//          + the uncollected free-spin total
//   = money invested - total wagered + total won - stakes lost in gambles
//
// and no statistic going down but by a delete, and the credit and win meters
// showing the record. The program is ended and started again from the store
// now and then; every slot in the store must then hold its ledger.
class LedgerSession {
public:
    explicit LedgerSession(std::uint64_t seed);
    ~LedgerSession();

    // Runs the actions, then a last restart. False at the first broken rule.
    bool run(int actions);
    // What broke, with the actions that led to it.
    QString failure() const { return failure_; }

    // Tallies over the run, for the by-hand soak.
    struct Counts {
        int actions = 0, spins = 0, freeSpinFeatures = 0, gambles = 0, gambleBets = 0,
            lostStakes = 0, collects = 0, restarts = 0, optionsOpened = 0, slotChanges = 0,
            deletes = 0, names = 0, checks = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    struct Run;  // one program run's services and windows
    struct SlotBook {
        std::int64_t lost = 0;  // stakes lost in gambles since the last delete
        PlayerRecord seen;      // statistics last seen, for "never down"
    };

    void start();
    void restart(bool exitMenu);
    bool act();
    bool check(const char* after);
    bool checkStore();
    bool checkStatisticsRise(int slot, const PlayerRecord& now, const char* where);
    bool fail(const QString& why);
    void note(const QString& action);

    // Actions, each true when it could be done now.
    bool clickIfUsable(QWidget* w);
    bool mainAction(int pick);
    bool optionsAction(int pick);
    bool gambleAction(int pick);
    void timePasses();

    std::mt19937_64 choose_;
    std::uint64_t seed_;
    TempSettings store_;
    std::unique_ptr<Run> run_;
    std::array<SlotBook, 7> slots_{};
    QString expectedWin_;
    bool creditMayBeBlank_ = false;
    QStringList recent_;
    QString failure_;
    Counts counts_;
};
