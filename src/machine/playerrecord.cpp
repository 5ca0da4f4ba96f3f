/*
 * Reads, writes and checks the player values kept per slot in the settings store. parseWhole
 * accepts text trimmed of whitespace, with one optional sign and decimal digits only, and writes
 * its output only on success. So ReadPlayerSlot leaves a field as it was when its key is missing
 * or bad, and it counts each such failure. playerValueReadable runs the same parsers to tell
 * whether a stored value could be read back, and SavePlayerSlot writes the nine keys under
 * player<slot>.
 */
#include "machine/playerrecord.h"

#include "platform/settingsstore.h"

#include <limits>

namespace {

template <class T>
bool parseWhole(const QString& text, T& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        i = 1;
    }
    // A lone sign, such as "-", is not a number.
    if (i == t.size())
        return false;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
        // The limit is max + 1 so that "-32768" reaches 32768 for int16 before negation; stopping
        // here also keeps v from overflowing int64 on long digit strings.
        if (v > std::int64_t{std::numeric_limits<T>::max()} + 1)
            return false;
    }
    if (negative)
        v = -v;
    // The final check rejects the positive max + 1, e.g. "+32768".
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(v);
    return true;
}

} // namespace

bool samePlay(const PlayerRecord& a, const PlayerRecord& b)
{
    // Only the five play figures are compared; machinePay, winRoll, reelSpeed and the name are
    // ignored.
    return a.amountInvested == b.amountInvested && a.totalWagered == b.totalWagered &&
           a.totalWon == b.totalWon && a.bankCredit == b.bankCredit && a.gamesPlayed == b.gamesPlayed;
}

// Slot 3 gives "player3".
QString playerSection(int slot) { return QStringLiteral("player") + QString::number(slot); }

bool parseInt16(const QString& text, std::int16_t& out) { return parseWhole(text, out); }
bool parseInt32(const QString& text, std::int32_t& out) { return parseWhole(text, out); }

bool playerValueReadable(const QString& section, const QString& key, const QString& value)
{
    bool slotSection = false;
    for (int slot = 1; slot <= kPlayerSlots; ++slot)
        slotSection = slotSection || section == playerSection(slot);
    // Sections other than player1..player6, and blank values, always pass.
    if (!slotSection || value.trimmed().isEmpty())
        return true;
    std::int16_t small = 0;
    std::int32_t large = 0;
    // Keys are matched case-sensitively, and any key not listed passes.
    for (const char* k : {"machinepay", "winroll", "reelspeed"})
        if (key == QLatin1String(k))
            return parseInt16(value, small);
    for (const char* k : {"amountinvested", "wager", "total", "bank", "games"})
        if (key == QLatin1String(k))
            return parseInt32(value, large);
    return true;
}

int ReadPlayerSlot(SettingsStore& store, PlayerRecord& r, int slot,
                   const std::function<void()>& afterFailure)
{
    const QString section = playerSection(slot);
    auto get = [&](const char* key) { return store.getSetting(kStoreApp, section, QLatin1String(key)); };
    int failed = 0;
    // A failure is counted and afterFailure runs at once, before the next get.
    const auto count = [&](bool converted) {
        if (converted)
            return;
        ++failed;
        if (afterFailure)
            afterFailure();
    };
    count(parseInt16(get("machinepay"), r.machinePay));
    count(parseInt16(get("winroll"), r.winRoll));
    count(parseInt16(get("reelspeed"), r.reelSpeed));
    count(parseInt32(get("amountinvested"), r.amountInvested));
    count(parseInt32(get("wager"), r.totalWagered));
    count(parseInt32(get("total"), r.totalWon));
    count(parseInt32(get("bank"), r.bankCredit));
    count(parseInt32(get("games"), r.gamesPlayed));
    // The name is plain text, so it is never counted as a failure.
    r.currentPlayer = get("currentplayer");
    return failed;
}

std::optional<SaveFailure> SavePlayerSlot(SettingsStore& store, const PlayerRecord& r, int slot)
{
    const auto n = [](std::int64_t v) { return QString::number(v); };
    // The keys are written in the same order that ReadPlayerSlot reads them.
    return store.saveSettings(kStoreApp, playerSection(slot),
                              {{QStringLiteral("machinepay"), n(r.machinePay)},
                               {QStringLiteral("winroll"), n(r.winRoll)},
                               {QStringLiteral("reelspeed"), n(r.reelSpeed)},
                               {QStringLiteral("amountinvested"), n(r.amountInvested)},
                               {QStringLiteral("wager"), n(r.totalWagered)},
                               {QStringLiteral("total"), n(r.totalWon)},
                               {QStringLiteral("bank"), n(r.bankCredit)},
                               {QStringLiteral("games"), n(r.gamesPlayed)},
                               {QStringLiteral("currentplayer"), r.currentPlayer}});
}
