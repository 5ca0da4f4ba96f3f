#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class SettingsStore;
struct SaveFailure;

// The nine values kept per player slot.
struct PlayerRecord {
    std::int16_t machinePay = 0;      // payout setting 1..3
    std::int16_t winRoll = 0;         // win counter on (1) or off (0)
    std::int16_t reelSpeed = 0;       // 1, 2, 4, 8, 10; 1 is the fastest
    std::int32_t amountInvested = 0;  // coins
    std::int32_t totalWagered = 0;
    std::int32_t totalWon = 0;
    std::int32_t bankCredit = 0;
    std::int32_t gamesPlayed = 0;
    QString currentPlayer;            // empty for a vacant slot

    bool operator==(const PlayerRecord&) const = default;
};

// Whether two records hold the same credit and statistics: all that play
// changes.
bool samePlay(const PlayerRecord& a, const PlayerRecord& b);

// The players the machine keeps, each in a slot 1..6 of the store.
inline constexpr int kPlayerSlots = 6;

inline const QString kStoreApp = QStringLiteral("dak");
QString playerSection(int slot);

// Decimal text to a whole number of the given width; false when the text is
// empty, not a whole number or out of range.
bool parseInt16(const QString& text, std::int16_t& out);
bool parseInt32(const QString& text, std::int32_t& out);

// Whether a value found in the store can be read back into a record: false
// only for one of a slot's numbers (player1..player6) whose text does not
// convert. An empty value holds nothing to lose. The store's check of a file
// before it writes over it (IniSettingsStore::setValueCheck).
bool playerValueReadable(const QString& section, const QString& key, const QString& value);

// Reads the nine keys of slot 1..6 into the record. A number that is absent or
// does not convert leaves its variable as it was; an absent name reads as
// empty text. Returns how many conversions failed; afterFailure, when given,
// runs after each failed conversion, before the next key is read.
int ReadPlayerSlot(SettingsStore& store, PlayerRecord& record, int slot,
                   const std::function<void()>& afterFailure = {});

// Writes all nine values of the record to slot 1..6, in the key order, all
// of them or none. Gives nothing back when they reached the store, else why not.
[[nodiscard]] std::optional<SaveFailure> SavePlayerSlot(SettingsStore& store, const PlayerRecord& record,
                                                        int slot);
