#pragma once
#include <QString>

struct Program;
struct Platform;
struct SaveFailure;
struct DamagedFile;
class QWidget;

// How a save that did not reach the store is told to the player.
enum class SaveNotice {
    Playing,  // in a message box; play goes on
    Exiting,  // in a message box; the window is closing
    Quiet,    // on standard error only: nobody may be there to answer a box
              // (a termination signal, the end of the session, a lost display)
};

// Saves the current player's record into the current slot. A save that fails
// is told, with the reason the save gave back, in a message box the first
// time (unless Quiet), and on standard error otherwise; once a save reaches
// the store again, the next failure is told anew. True when the record
// reached the store.
bool SaveCurrentPlayer(Program& program, Platform& platform, QWidget* parent, SaveNotice notice);

// The message box's text.
QString saveFailureText(const SaveFailure& failure, SaveNotice notice);

// After the start-up's read: a store file that is there but could not be
// read is told in the same kind of box as a failed save, and counts as the
// run's told failure, so the first failed save after it stays quiet. True
// when it was told.
bool TellUnreadableStore(Program& program, Platform& platform, QWidget* parent);

// That box's text.
QString readFailureText(const SaveFailure& failure);

// After that: a store file that reads only in part is copied aside before
// play starts, and the box names the file and the copy that keeps it whole.
// When no copy could be made, no save goes over the file: the box says so,
// and that counts as the run's told failure. True when it was told.
bool TellDamagedStore(Program& program, Platform& platform, QWidget* parent);

// That box's text.
QString damagedFileText(const DamagedFile& damaged);

// Last at the start: when no save can reach the store (its folder takes no
// new file, or the file cannot be written), the player is told in a box and
// on standard error that nothing played now can be kept, and why; play goes
// on, and this counts as the run's told failure. Nothing is told when a
// failure has been told already. True when it was told.
bool TellUnsavableStore(Program& program, Platform& platform, QWidget* parent);

// That box's text.
QString unsavableText(const SaveFailure& failure);
