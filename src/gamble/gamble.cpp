#include "gamble/gamble.h"

#include <algorithm>
#include <cmath>

#include "art/pictures.h"
#include "machine/dak.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/pacer.h"
#include "platform/randomsource.h"
#include "platform/twips.h"

using gamble::Bet;
using gamble::BetRule;

namespace {

const QString kAtRisk = QStringLiteral("At Risk  ");
const QString kColourWin = QStringLiteral("Black/Red Win = ");
const QString kSuitWin = QStringLiteral("Suit Win = ");

} // namespace

Gamble::Gamble(dak& window) : w(window)
{
    buildPanel();
    onEvent(w.doublebutton, &SSCommand::Click, &w, [this] { doublebutton_Click(); });
}

int Gamble::bannerTop(int frame)
{
    return kSlideFrom + (kSlideTo - kSlideFrom) * frame / kSlideFrames;
}

void Gamble::buildPanel()
{
    QWidget* panel = w.pandouble;

    // Labels and images first, lowest first: each one made later lies above,
    // so the sliding banners pass beneath the card and the stake labels, and
    // every button lies above them all.
    const auto label = [panel](int left, int top, int width, int height, Qt::Alignment align,
                               const QFont& font, const QColor& colour) {
        auto* lab = new VbLabel(panel);
        lab->setGeometry(twipsRect(left, top, width, height));
        lab->setAlignment(align | Qt::AlignTop);
        lab->setFont(font);
        lab->setTextColor(colour);
        return lab;
    };
    const auto image = [panel](int left, int top, int width, int height) {
        auto* img = new QLabel(panel);
        img->setGeometry(twipsRect(left, top, width, height));
        return img;
    };

    Lblpasthistory = label(600, 4440, 2535, 300, Qt::AlignHCenter, vbFont("Comic Sans MS", 9.75, true),
                           QColor(255, 0, 0));
    Lblpasthistory->setCaption(QStringLiteral("past history"));
    gamblewin = image(700, 4740, 2250, 450);
    gamblewin->setPixmap(w.pictures.gambleBanner(true));
    gamblewin->setVisible(false);
    gamblelose = image(720, 4740, 2250, 450);
    gamblelose->setPixmap(w.pictures.gambleBanner(false));
    gamblelose->setVisible(false);
    lblsuit = label(240, 500, 3255, 255, Qt::AlignLeft, w.font(), QColor(0, 0, 128));
    lblsuit->setVisible(false);
    lblblackred = label(240, 720, 2055, 255, Qt::AlignLeft, w.font(), Qt::black);
    piccardholder = image(1080, 1080, 1560, 2355);
    piccardholder->setScaledContents(true);
    piccardholder->setPixmap(w.imagelistcards.picture(gamble::kJokerCard));
    risklab = label(540, 120, 2895, 450, Qt::AlignHCenter, vbFont("Comic Sans MS", 18, true),
                    QColor(0, 0, 255));

    const auto button = [panel](int left, int top, int width, int height) {
        auto* b = new SSCommand(panel);
        b->setGeometry(twipsRect(left, top, width, height));
        return b;
    };
    static constexpr OneBased<std::pair<int, int>, gamble::kSuits> suitPlaces = {
        {{{0, 0}, {240, 1080}, {2680, 1080}, {240, 2640}, {2680, 2640}}}};
    for (int k = 1; k <= gamble::kSuits; ++k) {
        const auto [left, top] = suitPlaces[k];
        SSCommand* b = button(left, top, 810, 810);
        suitbet[k] = b;
        onEvent(b, &SSCommand::Click, &w, [this, k] { suitbet_Click(k); });
    }
    const auto face = [this](SSCommand* b, Face f) {
        b->setPicture(w.pictures.face(f, true));
        b->setDisabledPicture(w.pictures.face(f, false));
    };
    betred = button(60, 3480, 1020, 450);
    face(betred, Face::Red);
    cancelbet = button(1100, 3480, 1560, 450);
    face(cancelbet, Face::GambleTakeWin);
    betblack = button(2680, 3480, 1020, 450);
    face(betblack, Face::Black);
    onEvent(betred, &SSCommand::Click, &w, [this] { betred_Click(); });
    onEvent(betblack, &SSCommand::Click, &w, [this] { betblack_Click(); });
    onEvent(cancelbet, &SSCommand::Click, &w, [this] { cancelbet_Click(); });

    // The strip only shows cards: never enabled, and its tiles are not
    // greyed for it.
    for (int k = 1; k <= gamble::kHistoryCards; ++k) {
        SSCommand* b = button(gamble::kHistoryLefts[static_cast<size_t>(k - 1)], gamble::kHistoryTop, 495, 495);
        b->setEnabled(false);
        b->setVisible(false);
        historypic[k] = b;
    }
}

void Gamble::doublebutton_Click()
{
    // A press that waited while a spin let events run would open the panel
    // inside that spin, whose end then gives the machine's buttons back.
    if (isOpen() || w.spinning())
        return;
    phase_ = Phase::Open;

    w.playClick();
    if (const QPixmap joker = w.imagelistcards.picture(gamble::kJokerCard); !joker.isNull())
        piccardholder->setPixmap(joker);
    for (int k = 1; k <= gamble::kSuits; ++k) {
        const QPixmap tile = w.imagelistcards.picture(gamble::tilePicture(k));
        if (!tile.isNull())
            suitbet[k]->setPicture(tile);
    }
    w.hideCellOverlays();
    w.stopWinShow();
    w.stopWinCounter();
    w.doublebutton->setEnabled(false);
    w.lockPlay();
    betred->setEnabled(true);
    betblack->setEnabled(true);
    cancelbet->setEnabled(true);
    for (int k = 1; k <= gamble::kSuits; ++k)
        suitbet[k]->setEnabled(true);
    w.pandouble->setVisible(true);
    gamblewin->setVisible(false);
    gamblelose->setVisible(false);

    // The stake leaves the credit here and is shown out of it below; a stake
    // the credit could not give is not staked.
    MachineState& s = w.state;
    s.atRisk = gamble::takeStake(w.program.player.bankCredit,
                                 gamble::openingStake(s.lastWin, s.pendingGambleWin));
    s.pendingGambleWin = 0;
    stakeAtOpening_ = s.atRisk;
    w.showWin(s.atRisk);
    lblblackred->setVisible(true);
    lblsuit->setVisible(true);
    showStake();
    w.showCredit();
    offerBets();
    w.keyPreview = false;
    w.platform.pacer.doEvents();
}

void Gamble::betred_Click()
{
    bet(Bet::red());
}

void Gamble::betblack_Click()
{
    bet(Bet::black());
}

void Gamble::suitbet_Click(int k)
{
    if (k >= 1 && k <= gamble::kSuits)
        bet(Bet::onSuit(k));
}

void Gamble::bet(Bet choice)
{
    // One bet at a time: a press that waited while a bet was being decided,
    // or while a lost gamble closes, is dropped.
    if (phase_ != Phase::Open)
        return;
    phase_ = Phase::Deciding;
    decidingFactor_ = gamble::factorOf(choice);
    drawn_.reset();
    hitPaid_ = false;

    MachineState& s = w.state;
    w.playClick();
    gamblewin->setVisible(false);
    s.historyCount = gamble::nextHistoryCount(s.historyCount);
    risklab->setCaption(kAtRisk + QString::number(s.atRisk));
    const int d = gamble::drawSuit(w.platform.random.uniform());
    drawn_ = gamble::decide(choice, d);
    const QPixmap tile = w.imagelistcards.picture(gamble::tilePicture(d));

    const gamble::HistoryStep step = gamble::historyStep(s.historyCount);
    if (step.rotates) {
        for (size_t place = 0; place < step.order.size(); ++place)
            historypic[step.order[place]]->setGeometry(
                twipsRect(gamble::kHistoryLefts[place], gamble::kHistoryTop, 495, 495));
    }
    SSCommand* newest = historypic[step.showsTile];
    if (!tile.isNull()) {
        newest->setPicture(tile);
        newest->setDisabledPicture(tile);
    }
    newest->setVisible(true);

    if (const QPixmap ace = w.imagelistcards.picture(gamble::acePicture(d)); !ace.isNull())
        piccardholder->setPixmap(ace);
    w.platform.pacer.doEvents();

    const BetRule rule = *drawn_;
    if (rule.hit)
        onHit(rule);
    else
        onMiss(rule);
}

void Gamble::onHit(const BetRule& rule)
{
    MachineState& s = w.state;
    w.playClip(rule.hitClip);
    s.atRisk = gamble::stakeAfterHit(s.atRisk, rule.factor);
    hitPaid_ = true;
    offerBets();
    showStake();
    slideBanner(gamblewin);
    // Presses made while this bet was decided meet the lock and are dropped
    // here, before the next bet may start.
    w.platform.pacer.doEvents();
    phase_ = Phase::Open;
}

void Gamble::onMiss(const BetRule& rule)
{
    phase_ = Phase::Lost;
    w.doublebutton->setEnabled(false);
    w.playClip(rule.missClip);
    slideBanner(gamblelose);
    lblblackred->setVisible(false);
    lblsuit->setVisible(false);
    risklab->setCaption(QStringLiteral("No Win  "));
    lockBets();
    w.platform.pacer.doEvents();
    w.platform.pacer.pause(3000);
    // Presses made during the pause are dropped against the locked panel and
    // the locked machine, not run once the machine is unlocked.
    w.platform.pacer.doEvents();

    w.pandouble->setVisible(false);
    w.showCredit();
    w.showWinWords(QStringLiteral("No Win"));
    phase_ = Phase::Closed;
    unlockMachine();
}

void Gamble::cancelbet_Click()
{
    // Never collect into a credit that could not hold the stake: it would be
    // lost. The button is not offered then.
    if (phase_ != Phase::Open || !gamble::canPay(w.program.player, w.state.atRisk, 1, stakeAtOpening_))
        return;
    phase_ = Phase::Closed;

    MachineState& s = w.state;
    w.pandouble->setVisible(false);
    w.doublebutton->setEnabled(false);
    collectStake();
    w.playClip(106);
    w.showCredit();
    w.showWin(s.atRisk);
    unlockMachine();
}

bool Gamble::collectStake()
{
    return gamble::bookCollect(w.program.player, w.state.atRisk, stakeAtOpening_);
}

void Gamble::settleAtExit()
{
    if (phase_ == Phase::Deciding && drawn_) {
        if (!drawn_->hit)
            phase_ = Phase::Lost;
        else if (!hitPaid_)
            w.state.atRisk = gamble::stakeAfterHit(w.state.atRisk, drawn_->factor);
    }
    if (phase_ == Phase::Open || phase_ == Phase::Deciding)
        collectStake();
    phase_ = Phase::Closed;
}

bool Gamble::roomFor(std::int32_t coins) const
{
    // The stake of an open gamble goes back into the credit at the collect;
    // while a bet is decided it may still grow by the bet's factor, once.
    std::int64_t out = 0;
    if (phase_ == Phase::Open || (phase_ == Phase::Deciding && hitPaid_))
        out = w.state.atRisk;
    else if (phase_ == Phase::Deciding)
        out = gamble::winIfHit(w.state.atRisk, decidingFactor_);
    return gamble::creditHasRoom(w.program.player.bankCredit, coins, out);
}

void Gamble::creditChanged()
{
    // After a hit the next bets are on offer already, while its banner slides.
    if (phase_ == Phase::Open || (phase_ == Phase::Deciding && hitPaid_))
        offerBets();
}

void Gamble::showStake()
{
    const std::int32_t stake = w.state.atRisk;
    risklab->setCaption(kAtRisk + QString::number(stake));
    lblblackred->setCaption(kColourWin + QString::number(gamble::winIfHit(stake, 2)));
    lblsuit->setCaption(kSuitWin + QString::number(gamble::winIfHit(stake, 4)));
}

void Gamble::offerBets()
{
    // A bet is offered only when its hit could be collected into the credit
    // and counted in the total won.
    const PlayerRecord& p = w.program.player;
    const std::int32_t stake = w.state.atRisk;
    const bool colour = gamble::canPay(p, stake, 2, stakeAtOpening_);
    const bool suit = gamble::canPay(p, stake, 4, stakeAtOpening_);
    betred->setEnabled(colour);
    betblack->setEnabled(colour);
    for (int k = 1; k <= gamble::kSuits; ++k)
        suitbet[k]->setEnabled(suit);
    cancelbet->setEnabled(gamble::canPay(p, stake, 1, stakeAtOpening_));
}

void Gamble::lockBets()
{
    // The suit buttons keep their look; the lost phase drops their clicks.
    betred->setEnabled(false);
    betblack->setEnabled(false);
    cancelbet->setEnabled(false);
}

void Gamble::slideBanner(QLabel* banner)
{
    // Each frame keeps to its time from the start of the slide, so frames
    // that end late do not add up; each still gets a pause to be painted in.
    const double start = w.platform.pacer.clockMs();
    for (int frame = 0; frame <= kSlideFrames; ++frame) {
        banner->setVisible(true);
        banner->move(twipsRect(kBannerLeft, bannerTop(frame), 2250, 450).topLeft());
        if (frame == kSlideFrames)
            break;
        const double due = start + (frame + 1) * double{kSlideFrameMs};
        const double left = std::ceil(due - w.platform.pacer.clockMs());
        w.platform.pacer.pause(static_cast<int>(std::clamp(left, 1.0, double{kSlideFrameMs})));
    }
}

void Gamble::unlockMachine()
{
    w.freePlay();
    // The unlocked buttons show at once.
    w.repaint();
    w.keyPreview = true;
}
