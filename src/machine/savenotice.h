#pragma once
#include <QString>

struct Program;
struct Platform;
struct SaveFailure;
class QWidget;

// How a save that did not reach the store is told to the player.
enum class SaveNotice {
    Playing,  // in a message box; play goes on
    Exiting,  // in a message box; the window is closing
    Quiet,    // on standard error only: nobody may be there to answer a box
              // (a termination signal, the end of the session, a lost display)
};

// Saves the current player's record into the current slot. A save that fails
// is told in a message box the first time (unless Quiet), and on standard
// error otherwise; once a save reaches the store again, the next failure is
// told anew. True when the record reached the store.
bool SaveCurrentPlayer(Program& program, Platform& platform, QWidget* parent, SaveNotice notice);

// The message box's text.
QString saveFailureText(const SaveFailure& failure, SaveNotice notice);
