#pragma once
#include <QString>

#include "machine/playerrecord.h"

// The record the writer saves at step i: every value follows from i, so a
// reader can tell a complete record from a mixture of two saves.
inline PlayerRecord writerRecord(std::int32_t i)
{
    static constexpr std::int16_t speeds[] = {1, 2, 4, 8, 10};
    PlayerRecord r;
    r.machinePay = static_cast<std::int16_t>(1 + i % 3);
    r.winRoll = static_cast<std::int16_t>(i % 2);
    r.reelSpeed = speeds[i % 5];
    r.amountInvested = i;
    r.totalWagered = -7 * i;
    r.totalWon = 3 * i;
    r.bankCredit = 1000000 - i;
    r.gamesPlayed = i;
    // A long name makes each save write a few kilobytes.
    r.currentPlayer = QStringLiteral("writer %1 ").arg(i) + QString(2000, QChar(u'x'));
    return r;
}
