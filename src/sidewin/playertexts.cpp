/*
 * Builds the options window's texts from a player record and maps the stored setting values back
 * to their buttons. statisticsLines takes each line's words from kWords, chosen by writer and by
 * whether any games were played, and appends the value; a line left empty in StatTexts keeps its
 * old caption on screen. Percentages use integer floor division, names are measured in graphemes,
 * and the reverse lookups scan the button tables in order and return the first match.
 */
#include "sidewin/playertexts.h"

#include <QTextBoundaryFinder>
#include <limits>

namespace {

// The words of a statistics line: before a value, and alone when no game was
// played, at the window's opening and after a slot selection. The blanks are
// part of the texts.
struct LineWords {
    const char* played;
    const char* openingNone;
    const char* selectionNone;
};

// Each row is one statistics line in StatLine order; statisticsLines picks the column by writer
// and by whether gamesPlayed is zero.
constexpr std::array<LineWords, kStatLines> kWords = {{
    {"Games Played            ", "Games Played      ", "Games Played          "},
    {"Total Wagered           ", "Total Wagered     ", "Total Wagered         "},
    {"Total Won                   ", "Total Won      ", "Total Won          "},
    {"Winning/Losing           ", "Winning/Losing     ", "Winning/Losing      "},
    {"Returned To Player     % ", "Returned To Player     ", "Returned To Player "},
    {"Total Invested             ", "Total Invested      ", "Total Invested     "},
}};

QString words(int line, const char* LineWords::*form)
{
    // form points to one of the three members, so one function serves every column; line must be 0
    // to kStatLines-1 because the index is not checked.
    return QString::fromLatin1(kWords[static_cast<size_t>(line)].*form);
}

} // namespace

std::optional<std::int64_t> percentReturned(std::int32_t totalWon, std::int32_t totalWagered)
{
    if (totalWagered == 0)
        return std::nullopt;
    // In whole numbers: dividing first in floating point lands just below
    // the whole number for 29 of 50 and shows 57 instead of 58.
    const std::int64_t scaled = std::int64_t{totalWon} * 100;
    std::int64_t q = scaled / totalWagered;
    // Integer division truncates toward zero, so when the signs differ and there is a remainder
    // the quotient is lowered by one to reach the floor: won -1 and wagered 3 give -100/3 = -33
    // remainder -1, and then -34.
    if (scaled % totalWagered != 0 && (scaled < 0) != (totalWagered < 0))
        --q;
    return q;
}

StatTexts statisticsLines(const PlayerRecord& r, TextWriter who)
{
    StatTexts out;
    // Delete skips this branch and always writes the played form with its values.
    if (r.gamesPlayed == 0 && who != TextWriter::Delete) {
        const auto form = who == TextWriter::Opening ? &LineWords::openingNone : &LineWords::selectionNone;
        for (int line = 0; line < kStatLines; ++line)
            out[static_cast<size_t>(line)] = words(line, form);
        return out;
    }

    const auto value = [&](int line, std::int64_t v) {
        out[static_cast<size_t>(line)] = words(line, &LineWords::played) + QString::number(v);
    };
    value(kGamesLine, r.gamesPlayed);
    value(kWagerLine, r.totalWagered);
    value(kWonLine, r.totalWon);
    // The difference is taken in 64 bits so it cannot wrap; out of int32 range the line gets no
    // text, e.g. bankCredit 2000000000 and amountInvested -500000000 give 2500000000.
    const std::int64_t winLose = std::int64_t{r.bankCredit} - r.amountInvested;
    if (winLose >= std::numeric_limits<std::int32_t>::min()
        && winLose <= std::numeric_limits<std::int32_t>::max())
        value(kWinLoseLine, winLose);
    if (who == TextWriter::Delete) {
        // The delete shows the percentage's words with no number.
        out[kReturnedLine] = words(kReturnedLine, &LineWords::played);
    } else if (const auto percent = percentReturned(r.totalWon, r.totalWagered)) {
        // When games were played but nothing was wagered, percentReturned gives none and this line
        // keeps its previous text.
        out[kReturnedLine] = words(kReturnedLine, &LineWords::played) + QString::number(*percent);
    }
    value(kInvestedLine, r.amountInvested);
    return out;
}

QString nameLabel(const QString& name, std::int32_t gamesPlayed, TextWriter who)
{
    int blanks = 4;
    switch (who) {
    case TextWriter::Opening:
        blanks = 4;
        break;
    case TextWriter::SlotSelection:
        // Under SlotSelection the gap depends on the games played: 4 blanks for none, 3 otherwise.
        blanks = gamesPlayed == 0 ? 4 : 3;
        break;
    case TextWriter::Delete:
        blanks = 3;
        break;
    case TextWriter::NameEntry:
        blanks = 2;
        break;
    }
    return QStringLiteral("Current Player") + QString(blanks, QLatin1Char(' ')) + name.toUpper();
}

QString slotCaption(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Vacant") : name.toUpper();
}

QString deleteCaption(const QString& name)
{
    return QStringLiteral("Delete Currentplayer  (") + name + QStringLiteral(") Details");
}

int visibleLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary returns -1 at the end, so each boundary after the start counts one grapheme;
    // an e with a combining accent counts once and an empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

NameCheck checkName(const QString& typed)
{
    const int n = visibleLength(typed);
    if (n == 0)
        return NameCheck::Empty;
    // Exactly kLongestName (12) graphemes is accepted; 13 is TooLong.
    return n > kLongestName ? NameCheck::TooLong : NameCheck::Accepted;
}

std::optional<int> payoutButtonFor(std::int16_t machinePay)
{
    // Index 0 holds pay 3, so machinePay 3 selects Amtpayout(0) and pay 1 selects Amtpayout(2).
    for (size_t i = 0; i < kPayOfButton.size(); ++i)
        if (kPayOfButton[i] == machinePay)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> speedButtonFor(std::int16_t reelSpeed)
{
    for (size_t i = 0; i < kSpeedOfButton.size(); ++i)
        if (kSpeedOfButton[i] == reelSpeed)
            return static_cast<int>(i);
    return std::nullopt;
}

int winCounterButtonFor(std::int16_t winRoll)
{
    return winRoll == 1 ? 1 : 2;
}

QString speedLabel(int index)
{
    return QStringLiteral("Current Speed =   ") + QString::number(index + 1);
}

PlayerRecord slotDefaults()
{
    PlayerRecord r;
    // Pay 3 is kPayOfButton[0], so these defaults select Amtpayout(0); every other field keeps
    // PlayerRecord's own initial value.
    r.machinePay = 3;
    return r;
}
