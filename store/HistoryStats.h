#pragma once

#include "fairness/ChiSquare.h"
#include "games/Game.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// How often each number of one pool came up over a game's stored draws, and whether the
// counts differ from what a fair draw gives more than chance explains.
struct PoolHistory {
    QString title;
    int lowest = 1;
    QList<qint64> counts; // index 0 is the pool's lowest number
    // When each number last came up, and how many of the counted draws came after that one;
    // a null date (and every draw counted) for a number never drawn.
    QList<QDate> lastDrawn;
    QList<int> drawsSince;
    // Each number's count a fair draw gives over these draws, and the band about it that a
    // fair draw's counts stay within 95 times in 100 (1.96 standard deviations either way
    // of the count, which is binomial: each draw holds a given number or not).
    double expected = 0;
    double bandLow = 0;
    double bandHigh = 0;
    Fairness::ChiSquareTest test;

    // "consistent with a fair draw" or "suspicious: p = ..." (the fairness check's words).
    QString Verdict() const { return Fairness::Verdict(test); }
};

struct HistoryStats {
    int draws = 0;   // draws counted
    int skipped = 0; // stored draws whose numbers do not fit the game's pools
    PoolHistory main;
    std::optional<PoolHistory> extra; // the second pool, where the game has one
};

// The counts of a game's history, in any order of draws. The bonus ball is left out: it
// comes from what is left of the main pool, so counting it would skew the main pool's
// expectation.
HistoryStats CountHistory(const Game& game, const QList<StoredDraw>& draws);
