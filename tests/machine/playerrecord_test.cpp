/*
 * Tests how a player record is read from and saved to a numbered slot section of a settings store,
 * using a fresh temporary store in each test. A read converts each stored key to its field, and
 * when a value is absent or won't convert it keeps the field's earlier value; the name is the
 * exception and reads as empty when absent. A read can report each failed conversion through a
 * callback and returns how many failed. The store's own check, playerValueReadable, must agree
 * with those conversions. Saves must write all nine keys as plain decimal text, and the file is
 * read back as raw section lines to confirm this.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <limits>
#include <type_traits>

#include "machine/playerrecord.h"
#include "support/fakes.h"

namespace {

// The int32 bounds used for bank and the other 32-bit fields; the conversions below accept exactly
// these and refuse one past either end.
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();

// A record whose every value differs from the defaults, to see what a read keeps.
PlayerRecord before()
{
    // Fields go in the order machinePay, winRoll, reelSpeed, amountInvested, totalWagered,
    // totalWon, bankCredit, gamesPlayed, currentPlayer, as the file test below pairs {3, 0, 10,
    // 250, -20, 0, kInt32Max, 7} with those keys.
    return {2, 1, 4, 100, 200, 300, 400, 500, QStringLiteral("Before")};
}

void store(TempSettings& s, int slot, const char* key, const QString& text)
{
    // A false result from saveSetting counts as a successful write, just as with SavePlayerSlot
    // below.
    ASSERT_FALSE(s.saveSetting(kStoreApp, playerSection(slot), QLatin1String(key), text));
}

// The lines of one section of the INI file, as text.
QStringList sectionLines(const QString& path, const QString& section)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Any line starting with '[' opens a section, and the exact comparison keeps [player1]
        // from matching [player10]; blank lines are dropped, and a file that can't be opened gives
        // an empty list.
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (inside && !line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

TEST(PlayerRecord, SectionNames)
{
    for (int slot = 1; slot <= kPlayerSlots; ++slot)
        EXPECT_EQ(playerSection(slot), QStringLiteral("player%1").arg(slot));
}

TEST(PlayerRecord, FirstRunFindsNothingAndLeavesNoFile)
{
    TempSettings s;
    PlayerRecord fresh;
    // A default record read from an empty store stays default; the second read shows that absent
    // keys leave every number as it was.
    ReadPlayerSlot(s, fresh, 1);
    EXPECT_EQ(fresh, PlayerRecord{});

    PlayerRecord r = before();
    ReadPlayerSlot(s, r, 1);
    PlayerRecord want = before();
    want.currentPlayer.clear();  // an absent name reads as empty
    EXPECT_EQ(r, want);
    // Reading alone must not create the settings file.
    EXPECT_FALSE(QFile::exists(s.filePath()));
}

TEST(PlayerRecord, OnlyTheCreditStored)
{
    TempSettings s;
    store(s, 1, "bank", QStringLiteral("1234"));
    PlayerRecord r;
    ReadPlayerSlot(s, r, 1);
    PlayerRecord want;
    // Only bankCredit changes, because nothing else is stored and every other field keeps its
    // default.
    want.bankCredit = 1234;
    EXPECT_EQ(r, want);
}

// One stored key at a time: the value it converts to, or the variable kept.
TEST(PlayerRecord, Conversions)
{
    using Set = std::function<void(PlayerRecord&, std::int64_t)>;
    // Turns a pointer to member into a setter that casts the 64-bit expected value to that
    // member's own type, so one table can cover both 16-bit and 32-bit fields.
    const auto field = [](auto member) -> Set {
        return [member](PlayerRecord& r, std::int64_t v) { r.*member = static_cast<std::remove_reference_t<decltype(r.*member)>>(v); };
    };
    struct Case {
        const char* key;
        const char* text;
        bool converts;
        std::int64_t value;
        Set set;
    };
    // The table pins the ranges: machinepay accepts -32768 to 32767 and bank the full int32 range.
    // One past either end fails, as do empty text, a bare minus, trailing letters and words.
    const Case cases[] = {
        {"machinepay", "3", true, 3, field(&PlayerRecord::machinePay)},
        {"machinepay", "40000", false, 0, field(&PlayerRecord::machinePay)},
        {"machinepay", "32767", true, 32767, field(&PlayerRecord::machinePay)},
        {"machinepay", "-32768", true, -32768, field(&PlayerRecord::machinePay)},
        {"machinepay", "-32769", false, 0, field(&PlayerRecord::machinePay)},
        {"winroll", "on", false, 0, field(&PlayerRecord::winRoll)},
        {"winroll", "", false, 0, field(&PlayerRecord::winRoll)},
        {"winroll", "1x", false, 0, field(&PlayerRecord::winRoll)},
        {"winroll", "0", true, 0, field(&PlayerRecord::winRoll)},
        {"reelspeed", "10", true, 10, field(&PlayerRecord::reelSpeed)},
        {"reelspeed", "-", false, 0, field(&PlayerRecord::reelSpeed)},
        {"amountinvested", "0", true, 0, field(&PlayerRecord::amountInvested)},
        {"wager", "-20", true, -20, field(&PlayerRecord::totalWagered)},
        {"total", "twelve", false, 0, field(&PlayerRecord::totalWon)},
        {"bank", "2147483647", true, kInt32Max, field(&PlayerRecord::bankCredit)},
        {"bank", "2147483648", false, 0, field(&PlayerRecord::bankCredit)},
        {"bank", "-2147483648", true, kInt32Min, field(&PlayerRecord::bankCredit)},
        {"bank", "-2147483649", false, 0, field(&PlayerRecord::bankCredit)},
        {"bank", "99999999999999999999999", false, 0, field(&PlayerRecord::bankCredit)},
        // 2^64 + 1: wraps to 1 in 64-bit arithmetic.
        {"bank", "18446744073709551617", false, 0, field(&PlayerRecord::bankCredit)},
        {"machinepay", "18446744073709551617", false, 0, field(&PlayerRecord::machinePay)},
        {"games", "12345", true, 12345, field(&PlayerRecord::gamesPlayed)},
    };
    for (const auto& c : cases) {
        TempSettings s;
        store(s, 2, c.key, QString::fromLatin1(c.text));
        // Starting from before() makes a kept value visible: a failed conversion leaves the
        // before() number in place, while the name is cleared because none is stored.
        PlayerRecord r = before();
        ReadPlayerSlot(s, r, 2);
        PlayerRecord want = before();
        want.currentPlayer.clear();
        if (c.converts)
            c.set(want, c.value);
        EXPECT_EQ(r, want) << c.key << "=\"" << c.text << "\"";
        // The store's check agrees; an empty value holds nothing to lose.
        EXPECT_EQ(playerValueReadable(playerSection(2), QLatin1String(c.key), QString::fromLatin1(c.text)),
                  c.converts || !*c.text)
            << c.key << "=\"" << c.text << "\"";
    }
}

// Only a slot's numbers are judged: names, other keys and other sections
// are whatever they are.
TEST(PlayerRecord, TheStoresCheckJudgesOnlyTheSlotsNumbers)
{
    // In these cases only lowercase record keys in sections player1 to player6 are judged. The
    // names 'Bank', player0 and player7, the empty section, other keys and the name itself are
    // readable whatever their text, and blank or space-padded numbers pass.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        bool readable;
    } cases[] = {
        {"player1", "bank", "9,000", false},
        {"player6", "games", "x", false},
        {"player3", "reelspeed", "70000", false},
        {"player4", "amountinvested", " 12 ", true},
        {"player1", "currentplayer", "9,000", true},
        {"player1", "colour", "x", true},
        {"player1", "Bank", "x", true},
        {"player7", "bank", "x", true},
        {"player0", "bank", "x", true},
        {"", "bank", "x", true},
        {"player1", "wager", "   ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playerValueReadable(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value)),
                  c.readable)
            << c.section << "/" << c.key << "=\"" << c.value << "\"";
}

TEST(PlayerRecord, UnreadableNumberIsKeptAndWrittenBack)
{
    TempSettings s;
    // Saving before() first puts a full record, name included, in the slot; only winroll is then
    // overwritten with text that won't convert.
    ASSERT_FALSE(SavePlayerSlot(s, before(), 1));
    store(s, 1, "winroll", QStringLiteral("yes please"));
    PlayerRecord r = before();
    r.winRoll = 1;
    ReadPlayerSlot(s, r, 1);
    EXPECT_EQ(r.winRoll, 1);
    EXPECT_EQ(r.currentPlayer, QStringLiteral("Before"));
    ASSERT_FALSE(SavePlayerSlot(s, r, 1));
    // The save replaces the unreadable text with the kept value 1.
    EXPECT_TRUE(sectionLines(s.filePath(), QStringLiteral("player1")).contains(QStringLiteral("winroll=1")));
}

TEST(PlayerRecord, RoundTrips)
{
    const PlayerRecord records[] = {
        {3, 1, 10, kInt32Max, kInt32Max, kInt32Max, kInt32Max, kInt32Max, QStringLiteral("Tutankhamun!")},
        {1, 0, 1, 0, kInt32Min, -1, kInt32Min, 0, QString()},
        {2, 1, 8, 250, -20, 17, 0, 3, QStringLiteral("Ra")},
    };
    // Each record goes through its own store in slot 4 and is read into before(), so a field the
    // read skipped would show up as a before() value. The records cover both int32 extremes and an
    // empty name.
    for (int i = 0; i < 3; ++i) {
        TempSettings s;
        ASSERT_FALSE(SavePlayerSlot(s, records[i], 4));
        PlayerRecord back = before();
        ReadPlayerSlot(s, back, 4);
        EXPECT_EQ(back, records[i]) << i;
    }
    EXPECT_EQ(records[0].currentPlayer.size(), 12);
}

TEST(PlayerRecord, FileHoldsTheNineKeysAsDecimalText)
{
    TempSettings s;
    ASSERT_FALSE(SavePlayerSlot(s, {3, 0, 10, 250, -20, 0, kInt32Max, 7, QStringLiteral("Ra")}, 6));
    ASSERT_FALSE(SavePlayerSlot(s, {}, 6));  // every key written every time, zeros included
    // The third save leaves the name empty, so currentplayer= is written with nothing after it.
    ASSERT_FALSE(SavePlayerSlot(s, {3, 0, 10, 250, -20, 0, kInt32Max, 7, QString()}, 6));
    QStringList lines = sectionLines(s.filePath(), QStringLiteral("player6"));
    lines.sort();
    QStringList want = {QStringLiteral("machinepay=3"), QStringLiteral("winroll=0"),
                        QStringLiteral("reelspeed=10"), QStringLiteral("amountinvested=250"),
                        QStringLiteral("wager=-20"),    QStringLiteral("total=0"),
                        QStringLiteral("bank=2147483647"), QStringLiteral("games=7"),
                        QStringLiteral("currentplayer=")};
    want.sort();
    EXPECT_EQ(lines, want);
    // An optional minus sign, then either a lone 0 or digits with no leading zero; no plus sign,
    // spaces or separators are allowed.
    const QRegularExpression decimal(QStringLiteral("^[a-z]+=-?(0|[1-9][0-9]*)$"));
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("currentplayer="))) {
            EXPECT_TRUE(decimal.match(line).hasMatch()) << line.toStdString();
        }
    }
}

// The caller hears of each failed conversion as it happens, before the next
// key is read: what it does then to a value read later is overwritten.
TEST(PlayerRecord, EachFailedConversionIsReportedInKeyOrder)
{
    TempSettings s;
    store(s, 2, "machinepay", QStringLiteral("x"));
    store(s, 2, "reelspeed", QStringLiteral("8"));
    store(s, 2, "bank", QStringLiteral("250"));
    PlayerRecord r;
    QList<std::int16_t> speedAtFailure;
    // Absent numeric keys count as failures too: only machinepay holds bad text, yet the unstored
    // winroll, amountinvested, wager, total and games join it, while the absent name does not
    // count.
    const int failed = ReadPlayerSlot(s, r, 2, [&] {
        speedAtFailure.append(r.reelSpeed);
        r.reelSpeed = 1;
    });
    // machinepay, winroll fail before the speed is read; amountinvested,
    // wager, total and games after it.
    EXPECT_EQ(failed, 6);
    // Trace: machinepay fails with speed 0 and sets it to 1, winroll fails and sees 1, reelspeed
    // then reads 8, amountinvested sees 8 and sets 1, and the last three failures each see 1.
    EXPECT_EQ(speedAtFailure, (QList<std::int16_t>{0, 1, 8, 1, 1, 1}));
    // The callback that ran after reelspeed's read overwrote the stored 8, so 1 stays; bank, read
    // without failure, keeps 250.
    EXPECT_EQ(r.reelSpeed, 1);
    EXPECT_EQ(r.bankCredit, 250);
}
