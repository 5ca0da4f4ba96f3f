#pragma once
#include <QList>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>

#include "art/pictures.h"
#include "machine/dak.h"
#include "support/fakes.h"

// The real main window on the offscreen platform, with every platform
// service doubled: scripted draws, a pacer that never sleeps, recorded
// sounds and message boxes, a real settings store in a temporary folder.
class MachineFixture {
public:
    MachineFixture();
    ~MachineFixture();

    TestPlatform tp;
    Program program;
    std::unique_ptr<dak> w;
    int quits = 0;

    // Form_Load, as the program starts.
    void start();
    // Number of the clip a request played (101..119), 0 for none of ours.
    int clipNumber(const QByteArray& wave) const;
    // Clip numbers of the play requests so far (loops as negative numbers).
    QList<int> clipsPlayed() const;
    void giveCredit(int coins);
    // Scripts one outcome: a stop per reel, then, when given, the payout
    // rule's draw (0 keeps the spin; it is drawn only once both the total won
    // and the total wagered are non-zero).
    void scriptSpin(std::initializer_list<int> stops, std::optional<double> payoutDraw = {});

    static const Pictures& pictures();

    // Input as the player gives it. activate() makes the window the active
    // one, so keys go to the control that has the focus.
    void activate();
    void click(QWidget* control);
    // A key press at the control with the focus (the window when none has it).
    void key(char c);
    void key(Qt::Key k);
    // What the store's file holds for a key of a player slot (empty when absent).
    QString stored(int slot, const QString& key) const;
    // Top of each reel's strip, twips; element 0 unused.
    std::array<std::int32_t, kReels + 1> stripTops() const;
};

// Reel stops chosen from the strips, for a bet of 1 on 20 lines.
namespace stops {
// Nothing on any line, no sphinx, no mask.
inline constexpr std::initializer_list<int> kLosing = {16, 15, 16, 21, 13};
// A run of 3 on line 1 only (cells 2, 5, 8), 5 coins; one sphinx (cell 10).
inline constexpr std::initializer_list<int> kLineOne = {5, 19, 20, 5, 22};
// 260 coins on nine lines: above the payout rule's threshold.
inline constexpr std::initializer_list<int> kBigWin = {20, 1, 9, 20, 16};
// Three sphinxes: the free-spin trigger.
inline constexpr std::initializer_list<int> kThreeSphinx = {1, 15, 1, 9, 8};
} // namespace stops

// A test of the machine once started, its start-up sound forgotten.
struct StartedMachine : ::testing::Test {
    MachineFixture m;
    dak& w() { return *m.w; }
    void SetUp() override
    {
        m.start();
        m.activate();
        m.tp.sound.clear();
    }
};
