#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "machine/machinestate.h"
#include "machine/program.h"
#include "machine/savenotice.h"
#include "machine/soundtable.h"
#include "platform/controls.h"
#include "platform/linecontrol.h"

class Pictures;
class ReelWindow;
class WinLineDisplay;
class SymbolAnimations;
class Gamble;
class QAction;
class frmdakoptions;
class aboutdak;
class dakpays;

// The main window: the machine itself. Controls and handlers carry the
// names the rest of the program knows them by; arrays keep element 0 unused.
class dak : public QMainWindow {
    Q_OBJECT
public:
    dak(Program& program, Platform& platform, const Pictures& pictures, QWidget* parent = nullptr);
    ~dak() override;

    Program& program;
    Platform& platform;
    const Pictures& pictures;

    // The machine state and the clips in memory.
    MachineState state;
    SoundClips soundClips;

    // Controls.
    LineCanvas* client = nullptr;
    VbLabel *PANELBANK = nullptr, *LABWIN = nullptr, *LABLAST = nullptr;
    VbLabel *Lblcredit = nullptr, *lblwin = nullptr, *lbllast = nullptr, *spinsleft = nullptr;
    OneBased<ReelWindow*, kReels> Picture{};
    OneBased<PictureBox*, kCells> flasher{};
    OneBased<QLabel*, kLines> l{};
    OneBased<SSCommand*, kBetButtons> play{};
    OneBased<SSCommand*, kLineButtons> payline{};
    SSCommand *COINSIN = nullptr, *doublebutton = nullptr, *takewin = nullptr,
              *btnfastmoney = nullptr;
    SSPanel* pannomoney = nullptr;
    PictureBox* pandouble = nullptr;
    OneBased<LineControl, kLineSegments> Lineflash;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer4 = nullptr;
    QTimer* Timerwincounter = nullptr;
    QTimer* Timerrespin = nullptr;
    ImageList linepics, ImageList1, ImageList2, imagelistcards;
    QAction *mnuabout = nullptr, *mnuptble = nullptr, *mnuplayer = nullptr, *mnuexit = nullptr;

    // The window sees key presses before its controls while this is on.
    bool keyPreview = true;

    // Subsystems working on this window.
    std::unique_ptr<WinLineDisplay> winLines;
    std::unique_ptr<SymbolAnimations> animations;
    std::unique_ptr<Gamble> gamble;

    // The side windows while they are open, else null; each opens fresh.
    frmdakoptions* optionsWindow() const;
    aboutdak* aboutBox() const;
    dakpays* payTable() const;
    // Ends the application's event loops (tests put their own in).
    std::function<void()> quitApplication;

    // Start-up and the ways out.
    bool IsScreenFontSmall();
    void Form_Load();
    void Form_QueryUnload();
    bool ended() const { return ended_; }
    // Saves the current player's record; a failure is told as `notice` says.
    // True when the record reached the store.
    bool savePlayer(SaveNotice notice = SaveNotice::Playing);
    // The close box's orderly exit, asked for from outside the window: a
    // termination signal, the end of the session, the window destroyed.
    void closeFromOutside();
    // The toolkit is ending the program by itself (the display connection is
    // gone): books what is in the air and saves, touching nothing else.
    void saveAtForcedEnd();
    // A bet press is running its spin: from the lock of the machine's buttons
    // until they are given back.
    bool spinning() const { return spinDepth_ > 0; }
    // Coins of the current player are on the machine's table: a spin under
    // way, a gamble open, the free-spin feature not yet collected.
    bool moneyInPlay() const;

    // Window availability: whether the window takes input. It takes none
    // while the options window is open.
    void setAvailable(bool available);
    bool available() const { return isEnabled(); }

    // Menu commands.
    void mnuabout_Click();
    void mnuptble_Click();
    void mnuplayer_Click();
    void mnuexit_Click();

    // Bets, lines and keys.
    void play_Click(int index);
    void payline_Click(int index);
    void Form_KeyPress(std::int16_t& keyAscii);

    // Credit buttons.
    void COINSIN_Click();
    void btnfastmoney_Click();

    // The boxes of a full credit: a bet refused before its spin, and a win
    // that could not be paid.
    static QString creditFullText();
    static QString unpaidWinText(std::int64_t coins);

    // The spin: each step draws a reel and runs the next; the settlement may
    // throw the drawn spin away and run the whole chain again from SpinReel1.
    void SpinReel1();
    void SpinReel2();
    void SpinReel3();
    void SpinReel4();
    void SpinReel5();
    void SettleSpin();

    // Win counter and free spins.
    void Timerwincounter_Timer();
    void Timerrespin_Timer();
    void takewin_Click();

    // What the machine is asked to do, by its own handlers and by its
    // neighbours: the gamble, the win show and the side windows.

    // Sounds by number: clips of the table, the click.
    void playClip(int clip);
    void loopClip(int clip);
    void playClick();

    // The title and the meters.
    void setTitleFor(const QString& playerName);
    void showCredit();
    // Both credit labels empty, until something shows the credit again.
    void clearCreditMeters();
    // The WIN meter in coins and its dollar label.
    void showWin(std::int64_t coins);
    // Words on the WIN meter ("Good Luck", "No Win"), its dollar label blank.
    void showWinWords(const QString& words);

    // The bet, line and coins buttons take clicks, or none.
    void lockPlay();
    void freePlay();
    // The free-spin feature hides the buttons that play, add coins or
    // gamble, and its take-win brings them back, all of them usable.
    void hidePlayForFreeSpins();
    void bringPlayBack();

    // Stops the win show's three timers: the winning lines, the sphinxes and
    // the masks.
    void stopWinShow();
    void stopWinCounter();
    // The fifteen cell overlays hidden.
    void hideCellOverlays();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // play(1..6), then payline(1..5).
    std::array<SSCommand*, kBetButtons + kLineButtons> betAndLineButtons() const;
    void buildScreen();
    void buildMenus();
    void buildTimers();
    void drawReel(int reel);
    void animateReels();
    // Whether the credit can take these coins beside what the gamble or a
    // spin under way may still pay into it.
    bool roomForCoins(std::int32_t coins) const;
    // Tells the player of a win withheld because the credit was full.
    void tellUnpaidWin();
    // Puts every coin in the air where it belongs before a save at the end:
    // a drawn spin booked whole, a free-spin total paid into the credit.
    void bookOpenMoney();

    bool loaded_ = false;
    bool ended_ = false;
    // How the close request tells a failed save: in a box, unless the way
    // out came from outside, where nobody may be there to answer it.
    SaveNotice exitNotice_ = SaveNotice::Exiting;
    // A drawn spin whose win is not yet in the credit or the free-spin total,
    // and whether its free-spin award has been decided.
    bool spinAwaitingBooking_ = false;
    bool awardDecided_ = false;
    int spinDepth_ = 0;
    QPointer<frmdakoptions> options_;
    QPointer<aboutdak> aboutBox_;
    QPointer<dakpays> payTable_;
};
