/*
 * Tests the text and rule helpers behind the player side windows: the six statistics lines, the
 * returned percentage, name labels and captions, the name length rule and the option button
 * tables. The tests are table driven, and SCOPED_TRACE or streamed values name the failing case. A
 * null entry in Lines stands for std::nullopt, which statisticsLines returns for a line whose text
 * is to be kept. show prints either a quoted text or "(kept)" so that failures read plainly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sidewin/playertexts.h"

namespace {

// These limits push the winning/losing sum and the percentage to the edge of 32 bits.
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();

// Starts from slotDefaults so that only the five counted fields differ from a fresh record.
PlayerRecord stats(std::int32_t games, std::int32_t wagered, std::int32_t won, std::int32_t bank,
                   std::int32_t invested)
{
    PlayerRecord r = slotDefaults();
    r.gamesPlayed = games;
    r.totalWagered = wagered;
    r.totalWon = won;
    r.bankCredit = bank;
    r.amountInvested = invested;
    return r;
}

// Nothing here means the line keeps the text it had.
using Lines = std::array<const char*, kStatLines>;

QString show(const std::optional<QString>& s)
{
    return s ? QLatin1Char('"') + *s + QLatin1Char('"') : QStringLiteral("(kept)");
}

} // namespace

TEST(StatisticsLines, ThreeFormsWithTheirBlanks)
{
    struct Case {
        const char* what;
        PlayerRecord record;
        TextWriter who;
        Lines lines;
    };
    // Winning/losing is bank minus invested: 1200 - 1500 = -300, 740 - 500 = 240. The percentage
    // is won times 100 over wagered with the fraction dropped: 96 of 97 gives 98, 260 of 20 gives
    // 1300. With no game played, the blank forms differ in padding between the opening and a slot
    // selection. kInt32Max - (-1) overflows, so that line is kept, while (kInt32Min + 5) - 5 just
    // fits. The delete writer uses the played forms even with zero games and leaves the percentage
    // empty.
    const Case cases[] = {
        {"no game, at the opening", stats(0, 0, 0, 0, 1500), TextWriter::Opening,
         {"Games Played      ", "Total Wagered     ", "Total Won      ", "Winning/Losing     ",
          "Returned To Player     ", "Total Invested      "}},
        {"no game, after a slot selection", stats(0, 0, 0, 0, 1500), TextWriter::SlotSelection,
         {"Games Played          ", "Total Wagered         ", "Total Won          ",
          "Winning/Losing      ", "Returned To Player ", "Total Invested     "}},
        {"games played, a loss", stats(10, 100, 95, 1200, 1500), TextWriter::SlotSelection,
         {"Games Played            10", "Total Wagered           100", "Total Won                   95",
          "Winning/Losing           -300", "Returned To Player     % 95", "Total Invested             1500"}},
        {"the opening writes the same once a game is played", stats(10, 100, 95, 1200, 1500),
         TextWriter::Opening,
         {"Games Played            10", "Total Wagered           100", "Total Won                   95",
          "Winning/Losing           -300", "Returned To Player     % 95", "Total Invested             1500"}},
        {"the whole part of the percentage", stats(3, 97, 96, 0, 0), TextWriter::SlotSelection,
         {"Games Played            3", "Total Wagered           97", "Total Won                   96",
          "Winning/Losing           0", "Returned To Player     % 98", "Total Invested             0"}},
        {"a winning amount and more than all back", stats(1, 20, 260, 740, 500), TextWriter::SlotSelection,
         {"Games Played            1", "Total Wagered           20", "Total Won                   260",
          "Winning/Losing           240", "Returned To Player     % 1300", "Total Invested             500"}},
        {"games but nothing wagered: the percentage is kept", stats(4, 0, 0, 10, 0), TextWriter::SlotSelection,
         {"Games Played            4", "Total Wagered           0", "Total Won                   0",
          "Winning/Losing           10", nullptr, "Total Invested             0"}},
        {"an overflowing winning/losing is kept", stats(1, 1, 0, kInt32Max, -1), TextWriter::Opening,
         {"Games Played            1", "Total Wagered           1", "Total Won                   0",
          nullptr, "Returned To Player     % 0", "Total Invested             -1"}},
        {"the lowest winning/losing still fits", stats(1, 1, 1, kInt32Min + 5, 5), TextWriter::Opening,
         {"Games Played            1", "Total Wagered           1", "Total Won                   1",
          "Winning/Losing           -2147483648", "Returned To Player     % 100",
          "Total Invested             5"}},
        {"the delete: played forms, no percentage", stats(0, 0, 0, 0, 0), TextWriter::Delete,
         {"Games Played            0", "Total Wagered           0", "Total Won                   0",
          "Winning/Losing           0", "Returned To Player     % ", "Total Invested             0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatTexts got = statisticsLines(c.record, c.who);
        for (size_t line = 0; line < got.size(); ++line) {
            // A null pointer in the table becomes nullopt, so kept lines compare exactly against
            // the helper's result.
            const std::optional<QString> want =
                c.lines[line] ? std::optional<QString>(QString::fromLatin1(c.lines[line])) : std::nullopt;
            EXPECT_EQ(got[line], want) << "line " << line << ": " << show(got[line]).toStdString();
        }
    }
}

TEST(StatisticsLines, PercentReturnedIsTheWholePartBelow)
{
    struct Case {
        std::int32_t won, wagered;
        std::optional<std::int64_t> percent;
    };
    // The result is 64 bits wide, so kInt32Max * 100 fits. Rounding goes toward minus infinity: -1
    // of 1000 is -0.1 and gives -1, and 1 of -3 is -33.3 and gives -34. Nothing wagered gives
    // nullopt, whatever was won.
    const Case cases[] = {
        {95, 100, 95}, {96, 97, 98}, {1, 3, 33}, {2, 3, 66}, {0, 50, 0},
        // Exact where a division in floating point falls just short.
        {29, 50, 58}, {23, 20, 115}, {57, 25, 228}, {69, 30, 230},
        {-1, 1000, -1},  // below zero the whole part lies further down
        {-300, 100, -300}, {1, -3, -34},
        {kInt32Max, 1, 214748364700}, {kInt32Min, 1, -214748364800},
        {5, 0, std::nullopt}, {0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentReturned(c.won, c.wagered), c.percent) << c.won << " of " << c.wagered;
}

TEST(NameTexts, LabelByWriterAndButtons)
{
    struct Case {
        TextWriter who;
        std::int32_t games;
        const char* label;
    };
    // The name is upper-cased, and the gap before it depends on the writer: four blanks at the
    // opening, four or three for a slot selection depending on whether games were played, three
    // for the delete, two for name entry.
    const Case cases[] = {
        {TextWriter::Opening, 0, "Current Player    BOB"},
        {TextWriter::Opening, 7, "Current Player    BOB"},
        {TextWriter::SlotSelection, 0, "Current Player    BOB"},
        {TextWriter::SlotSelection, 7, "Current Player   BOB"},
        {TextWriter::Delete, 0, "Current Player   BOB"},
        {TextWriter::NameEntry, 0, "Current Player  BOB"},
        {TextWriter::NameEntry, 7, "Current Player  BOB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameLabel(QStringLiteral("bob"), c.games, c.who), QString::fromLatin1(c.label))
            << static_cast<int>(c.who) << " games " << c.games;
    // An empty name in name entry leaves only the label and its two blanks.
    EXPECT_EQ(nameLabel(QString(), 0, TextWriter::NameEntry), QStringLiteral("Current Player  "));

    EXPECT_EQ(slotCaption(QStringLiteral("bob")), QStringLiteral("BOB"));
    EXPECT_EQ(slotCaption(QString()), QStringLiteral("Vacant"));
    // Upper-casing also covers accented letters, while deleteCaption keeps the name as given,
    // empty or not.
    EXPECT_EQ(slotCaption(QStringLiteral("José")), QStringLiteral("JOSÉ"));
    EXPECT_EQ(deleteCaption(QStringLiteral("bob")), QStringLiteral("Delete Currentplayer  (bob) Details"));
    EXPECT_EQ(deleteCaption(QString()), QStringLiteral("Delete Currentplayer  () Details"));
}

TEST(NameRule, OneToTwelveCharactersAsAPersonSeesThem)
{
    struct Case {
        const char* what;
        QString text;
        int length;
        NameCheck check;
    };
    const QString eAcute = QStringLiteral("e\u0301");  // e and a combining accent
    // visibleLength counts characters as a reader sees them, not UTF-16 units. An e with a
    // combining accent counts as one, a letter outside 16 bits counts as one, and a family emoji
    // joined by zero-width joiners counts as one. An empty name is Empty, more than twelve is
    // TooLong, and a lone blank or quotes and brackets are accepted.
    const Case cases[] = {
        {"empty", QString(), 0, NameCheck::Empty},
        {"one blank", QStringLiteral(" "), 1, NameCheck::Accepted},
        {"one letter", QStringLiteral("B"), 1, NameCheck::Accepted},
        {"twelve", QStringLiteral("Abcdefghijkl"), 12, NameCheck::Accepted},
        {"thirteen", QStringLiteral("Abcdefghijklm"), 13, NameCheck::TooLong},
        {"twelve accented letters of two code units each", eAcute.repeated(12), 12, NameCheck::Accepted},
        {"thirteen of them", eAcute.repeated(13), 13, NameCheck::TooLong},
        {"letters beyond 16 bits", QStringLiteral("\U0001D49C").repeated(12), 12, NameCheck::Accepted},
        {"a family emoji is one", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1,
         NameCheck::Accepted},
        {"another script", QStringLiteral("李小龙"), 3, NameCheck::Accepted},
        {"marks of the store's syntax", QStringLiteral("\"a=b;c#[d]\""), 11, NameCheck::Accepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visibleLength(c.text), c.length);
        EXPECT_EQ(checkName(c.text), c.check);
    }
}

TEST(SettingOptions, ButtonsAndTheValuesTheySelect)
{
    // payoutButtonFor is the inverse of kPayOfButton, so pay 3 selects button 0 and pay 1 selects
    // button 2. Values not in the table give nullopt.
    for (size_t i = 0; i < kPayOfButton.size(); ++i)
        EXPECT_EQ(payoutButtonFor(kPayOfButton[i]), static_cast<int>(i));
    EXPECT_EQ(kPayOfButton, (std::array<std::int16_t, 3>{3, 2, 1}));
    EXPECT_EQ(kSpeedOfButton, (std::array<std::int16_t, 5>{1, 2, 4, 8, 10}));
    for (size_t i = 0; i < kSpeedOfButton.size(); ++i)
        EXPECT_EQ(speedButtonFor(kSpeedOfButton[i]), static_cast<int>(i));
    for (std::int16_t outside : {0, 4, -1, 11})
        EXPECT_EQ(payoutButtonFor(outside), std::nullopt) << outside;
    for (std::int16_t outside : {0, 3, 5, 9, -1, 20})
        EXPECT_EQ(speedButtonFor(outside), std::nullopt) << outside;

    EXPECT_EQ(winCounterButtonFor(1), 1);
    // A win counter value of 1 selects button 1, and every other value shown, including 0 and
    // negatives, selects button 2.
    for (std::int16_t off : {0, 2, -1})
        EXPECT_EQ(winCounterButtonFor(off), 2) << off;

    EXPECT_EQ(speedLabel(0), QStringLiteral("Current Speed =   1"));
    EXPECT_EQ(speedLabel(3), QStringLiteral("Current Speed =   4"));

    const PlayerRecord fresh = slotDefaults();
    // A fresh record's pay of 3 is kPayOfButton[0], so a new player starts on the first payout
    // button.
    EXPECT_EQ(fresh.machinePay, 3);
    EXPECT_EQ(fresh.reelSpeed, 0);
    EXPECT_EQ(fresh.winRoll, 0);
    EXPECT_TRUE(fresh.currentPlayer.isEmpty());
}
