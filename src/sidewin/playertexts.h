#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "machine/playerrecord.h"

// The texts of the options window that depend on the player record, the
// rule for a typed name and the tables of the setting options. No widgets.

// Who writes a text: the words before a value differ by writer.
enum class TextWriter { Opening, SlotSelection, Delete, NameEntry };

// The statistics lines, top to bottom.
enum StatLine : int { kGamesLine, kWagerLine, kWonLine, kWinLoseLine, kReturnedLine, kInvestedLine };
inline constexpr int kStatLines = 6;
using StatTexts = std::array<std::optional<QString>, kStatLines>;

// The six statistics lines as `who` writes them (Opening, SlotSelection or
// Delete). A line whose value cannot be worked out (the winning/losing amount
// overflows, or nothing was wagered in the games played) has no text: it keeps
// the one it had.
StatTexts statisticsLines(const PlayerRecord& record, TextWriter who);

// The percentage returned to the player, the largest whole number not above
// won / wagered x 100; none when nothing was wagered.
std::optional<std::int64_t> percentReturned(std::int32_t totalWon, std::int32_t totalWagered);

// The name label: its words by writer, then the name in upper case.
QString nameLabel(const QString& name, std::int32_t gamesPlayed, TextWriter who);

// A slot button: the name in upper case, or "Vacant".
QString slotCaption(const QString& name);

// The delete button, with the name as typed.
QString deleteCaption(const QString& name);

// A typed name is 1 to 12 characters as a person sees them: a letter with a
// combining accent or an emoji sequence counts once.
enum class NameCheck { Empty, TooLong, Accepted };
int visibleLength(const QString& text);
NameCheck checkName(const QString& typed);
inline constexpr int kLongestName = 12;

// The setting options: what each button sets, and which button a stored value
// selects (none for a value outside the table).
inline constexpr std::array<std::int16_t, 3> kPayOfButton = {3, 2, 1};       // Amtpayout(0..2)
inline constexpr std::array<std::int16_t, 5> kSpeedOfButton = {1, 2, 4, 8, 10};  // setspeed(0..4)
std::optional<int> payoutButtonFor(std::int16_t machinePay);
std::optional<int> speedButtonFor(std::int16_t reelSpeed);
// wincounter(1) for a win counter that is on, wincounter(2) for any other value.
int winCounterButtonFor(std::int16_t winRoll);
// The speed label after setspeed(index).
QString speedLabel(int index);

// The record a slot starts from before it is read.
PlayerRecord slotDefaults();
