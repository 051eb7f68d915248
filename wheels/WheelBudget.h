#pragma once

#include "wheels/WheelSearch.h"

// A wheel on a budget: the player can afford N tickets, fewer than a whole wheel takes, and
// wants the N that meet the most m-sets in t or more numbers. The annealing that takes a
// whole wheel down counts the unmet m-sets anyway; here the size is held and that count
// brought down.
struct BudgetWheelResult {
    WheelParams params;
    // The tickets asked for.
    int asked = 0;
    // Numbers 1..v, each ticket and the list sorted: `asked` of them, or fewer when a whole
    // wheel needs no more. Empty with an error, or when cancelled before the first N.
    WheelTickets tickets;
    // The m-sets the tickets meet in t or more numbers, of every m-set of the numbers,
    // counted exhaustively.
    qint64 met = 0;
    qint64 total = 0;
    qint64 lowerBound = 0;
    WheelStop stop = WheelStop::Limit;
    double seconds = 0;
    qint64 moves = 0;
    QString error;

    // Every m-set met: the tickets are a whole wheel.
    bool Full() const { return total > 0 && met == total; }
    // The share of m-sets met, 0..1.
    double Share() const { return total == 0 ? 0 : double(met) / double(total); }
};

// More tickets than anyone buys for one draw; a count past it is a slip, not a budget.
inline constexpr int kMostBudgetTickets = 100'000;

// Why N tickets are no budget, in a sentence for the player; empty when they are.
QString BudgetTicketsFault(int tickets);

// The N tickets meeting the most m-sets. When a whole wheel of N or fewer tickets is found
// (the search for one gets half the budget when the bound allows one), it is given, so N at
// or above a whole wheel's size gives a whole wheel. Otherwise the better of N greedy tickets
// and a found whole wheel thinned to N is annealed at that size within the options' budget.
// Designs too large to count every m-set of are refused.
BudgetWheelResult BuildBudgetWheel(const WheelParams& params, int tickets,
                                   const WheelOptions& options);
