#pragma once
#include <QWidget>
#include <array>
#include <cstdint>

#include "machine/onebased.h"
#include "machine/program.h"
#include "platform/controls.h"
#include "sidewin/playertexts.h"

class dak;
class QLineEdit;

// The options window: the six player slots with their names and statistics,
// the delete of a player's details, and the payout, reel-speed, win-counter
// and screen-size options. The main window makes a fresh one at every
// opening; it works on the shared record and on the main window through
// references. Controls and handlers carry the names the rest of the program
// knows them by; arrays keep the indexes of their buttons.
class frmdakoptions : public QWidget {
    Q_OBJECT
public:
    frmdakoptions(Program& program, Platform& platform, dak& mainWindow);
    ~frmdakoptions() override;

    Program& program;
    Platform& platform;
    dak& mainWindow;

    // Controls.
    SSFrame* Framemain = nullptr;
    VbLabel* lblplayername = nullptr;
    QLineEdit* player1 = nullptr;
    VbLabel* lblcurrentplayer = nullptr;
    OneBased<SSOption*, kPlayerSlots> machine{};
    VbLabel *lblgames = nullptr, *lblwager = nullptr, *lbltotalwon = nullptr,
            *lblwinlose = nullptr, *lblreturned = nullptr, *lblinvested = nullptr;
    SSCommand *Btndeletedetails = nullptr, *btnokplayer = nullptr;
    VbFrame* Framecounter = nullptr;
    OneBased<SSOption*, 2> wincounter{};
    VbFrame* Framespeed = nullptr;
    std::array<SSOption*, 5> setspeed{};  // 0..4
    VbLabel *fastslow = nullptr, *speedlab = nullptr;
    VbFrame* Frame1 = nullptr;
    SSOption *SSOption1 = nullptr, *SSOption2 = nullptr;
    VbLabel* Label5 = nullptr;
    OneBased<SSFrame*, 1> payout{};  // a control array with index 1 only
    std::array<SSOption*, 3> Amtpayout{};  // 0..2

    // Opening and closing.
    void Form_Load();
    void btnokplayer_Click();
    void Form_QueryUnload();
    // Unloads the window: its close runs Form_QueryUnload.
    void unload();
    bool unloaded() const { return unloaded_; }

    // Player slots, the name and the delete.
    void machine_Click(int index);
    void player1_KeyPress(std::int16_t& keyAscii);
    void Btndeletedetails_Click();

    // Setting options.
    void Amtpayout_Click(int index);
    void setspeed_Click(int index);
    void wincounter_Click(int index);
    void SSOption1_Click();
    void SSOption2_Click();

    // The six statistics labels, top to bottom.
    std::array<VbLabel*, kStatLines> statLabels() const;

    // Why another slot cannot be chosen while the record is not in the store.
    static QString slotChangeRefusedText();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Each group of option buttons is one stop of Tab: its selected button.
    bool focusNextPrevChild(bool next) override;

private:
    void buildScreen();
    void buildTabOrder();
    void saveSlot();
    // Whether the store holds the current slot's credit and statistics as
    // they are in memory.
    bool storeHoldsThePlay();
    void keepCurrentSlotSelected();
    // Writes the lines that can be worked out; returns how many could not.
    int showStatistics(TextWriter who);
    void selectSettingsFromRecord();
    void showMainTitleAndCredit();
    void changeScreenSize(int width, int height);

    bool unloaded_ = false;
};
