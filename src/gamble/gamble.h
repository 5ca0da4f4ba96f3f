#pragma once
#include <QLabel>
#include <array>
#include <cstdint>
#include <optional>

#include "gamble/gamblerules.h"
#include "machine/onebased.h"

class dak;
class SSCommand;
class VbLabel;

// The double-up gamble: the panel pandouble with its card, labels, bet
// buttons and history strip, and the handlers that open it, bet on a card
// and collect. Works on the main window's controls, machine state and
// player record.
class Gamble {
public:
    explicit Gamble(dak& window);

    // The panel's controls; arrays keep element 0 unused.
    VbLabel *risklab = nullptr, *lblsuit = nullptr, *lblblackred = nullptr,
            *Lblpasthistory = nullptr;
    QLabel* piccardholder = nullptr;
    OneBased<SSCommand*, gamble::kSuits> suitbet{};
    SSCommand *betred = nullptr, *cancelbet = nullptr, *betblack = nullptr;
    OneBased<SSCommand*, gamble::kHistoryCards> historypic{};
    QLabel *gamblewin = nullptr, *gamblelose = nullptr;

    void doublebutton_Click();
    void betred_Click();
    void betblack_Click();
    void suitbet_Click(int k);
    void cancelbet_Click();

    // From the opening until the panel is hidden again.
    bool isOpen() const { return phase_ != Phase::Closed; }
    // A bet was lost and the panel is on its way out: the stake is gone.
    bool stakeLost() const { return phase_ == Phase::Lost; }
    // The stake as the opening took it out of the credit.
    std::int32_t stakeAtOpening() const { return stakeAtOpening_; }

    // The collect's booking: the stake back into the credit and what the
    // gamble added to it into the total won. False when the credit could not
    // hold the stake (nothing is booked then).
    bool collectStake();
    // The program is ending with the panel open: the card already drawn
    // decides its bet, and a stake still in play is collected. A lost stake
    // stays lost.
    void settleAtExit();

    // Whether the credit can take more coins now: while a gamble is open its
    // stake must still fit beside them for the collect.
    bool roomFor(std::int32_t coins) const;
    // The credit changed while the panel may be open: offer again only the
    // bets it could pay.
    void creditChanged();

    // The banner slide: frames from Top 10 to its rest at 4800, a fixed
    // pause apart.
    static constexpr int kBannerLeft = 700;
    static constexpr int kSlideFrom = 10;
    static constexpr int kSlideTo = 4800;
    static constexpr int kSlideFrames = 50;
    static constexpr int kSlideFrameMs = 20;
    static int bannerTop(int frame);

private:
    enum class Phase {
        Closed,
        Open,      // waiting for a bet or the collect
        Deciding,  // from the press of a bet until its outcome is settled
        Lost,      // after a miss, until the panel is hidden
    };

    void buildPanel();
    void bet(gamble::Bet bet);
    void onHit(const gamble::BetRule& rule);
    void onMiss(const gamble::BetRule& rule);
    void showStake();
    void offerBets();
    void slideBanner(QLabel* banner);
    void unlockMachine();
    void lockBets();

    dak& w;
    Phase phase_ = Phase::Closed;
    std::int32_t stakeAtOpening_ = 0;
    int decidingFactor_ = 1;
    // The bet being decided: its outcome, known once its card is drawn, and
    // whether a hit has been paid into the stake yet.
    std::optional<gamble::BetRule> drawn_;
    bool hitPaid_ = false;
};
