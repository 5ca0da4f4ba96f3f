#pragma once
#include <QList>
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
};
