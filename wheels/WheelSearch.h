#pragma once

#include "wheels/WheelParams.h"
#include "wheels/WheelVerifier.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

struct WheelProgress {
    // The smallest valid wheel found so far.
    int bestSize = 0;
    qint64 lowerBound = 0;
    double seconds = 0;
    // Annealing moves made so far by all threads.
    qint64 moves = 0;
};

struct WheelOptions {
    // Wall-clock limit; 0 for none.
    double seconds = 10;
    // Annealing moves each thread may make; 0 for no limit. A wheel joined from groups gives
    // its groups the work of that many moves of the whole wheel. One thread with a given seed
    // and a move budget that runs out before the clock does builds the same wheel every time.
    qint64 moves = 0;
    // A wall-clock cap that ends the search wherever it stands, without sharing out time as
    // `seconds` does; 0 for none. A move budget is charged for the scans that drop tickets
    // from a valid wheel, but not for building greedy wheels, so on a slow machine a counted
    // search may still run well past the seconds it stands for.
    double deadline = 0;
    // Drawn from the system's entropy when absent.
    std::optional<quint64> seed;
    // 0 for one per core.
    int threads = 0;
    // Whether the wheel found is checked against every m-set. An estimate of a wheel's size
    // needs no proof, and the proof of a large wheel takes longer than the estimate's search;
    // unproved, the verdict is marked cancelled.
    bool prove = true;
    // Set by the caller to stop; the search notices within one move.
    const std::atomic_bool* cancel = nullptr;
    // Called from a search thread, one call at a time: when a smaller wheel is found and about
    // four times a second besides.
    std::function<void(const WheelProgress&)> progress;
};

// Why the search ended: at the lower bound; at its time or move limit; on a cancel; or with
// nothing more to try before any of those (a joined wheel whose groups' coverings all reached
// their own bounds, the whole still above its bound).
enum class WheelStop { ReachedBound, Limit, Cancelled, Exhausted };

struct WheelResult {
    WheelParams params;
    // Numbers 1..v, each ticket and the list sorted. Empty with an error, or when cancelled
    // before the first wheel was complete.
    WheelTickets tickets;
    qint64 lowerBound = 0;
    // The exhaustive check of `tickets` (skipped, and marked cancelled, after a cancel).
    WheelVerdict verdict;
    WheelStop stop = WheelStop::Limit;
    double seconds = 0;
    qint64 moves = 0;
    // Why nothing was built: bad parameters, or a wheel too large to search.
    QString error;
};

// Builds a wheel: a greedy start, then annealing that takes it down one ticket at a time until
// the bound, the limit or a cancel. Lotto designs too large to search whole are joined from
// wheels of disjoint groups of the numbers (any m of them put t in one group, or in the
// second of two groups enough for that group's own guarantee). "3 if 4" is also built as a
// covering of Turán's triples, and the smaller wheel kept.
WheelResult BuildWheel(const WheelParams& params, const WheelOptions& options);

// The wheel over the player's numbers: ticket number i stands for the i-th smallest chosen
// number. Tickets and list come back sorted.
QList<QList<int>> MapWheelOnto(const WheelTickets& tickets, QList<int> numbers);
