/*
 * Formats coins as dollars, dropping a zero last cent: 205 gives "$ 2.05", 250 "$ 2.5", -300 "$
 * -3".
 */
#include "machine/moneytext.h"

QString dollars(std::int64_t coins)
{
    const bool negative = coins < 0;
    // The negation is done unsigned so the lowest int64 still has a magnitude.
    const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(coins) : coins;
    QString s = QString::number(a / 100);
    const unsigned cents = static_cast<unsigned>(a % 100);
    if (cents != 0) {
        s += QLatin1Char('.');
        s += QLatin1Char(char('0' + cents / 10));
        if (cents % 10 != 0)
            s += QLatin1Char(char('0' + cents % 10));
    }
    return QStringLiteral("$ ") + (negative ? QStringLiteral("-") : QString()) + s;
}
