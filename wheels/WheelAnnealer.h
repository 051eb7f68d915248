#pragma once

#include "runtime/Chances.h"
#include "wheels/WheelParams.h"

#include <functional>
#include <random>

// One search thread's state for a fixed set of parameters: the tickets, and for every
// m-subset of 1..v how many tickets meet it in t or more numbers, so that the count of unmet
// m-sets (the cost) is always at hand. Moving a ticket changes only the m-sets it meets.
//
// The method is the simulated annealing of covering designs as published by Nurmela and
// Östergård, run downwards from a greedy wheel: whenever nothing is unmet the caller keeps the
// wheel and drops the ticket whose loss leaves the fewest m-sets unmet, and the annealing
// repairs what that leaves. A move picks an unmet m-set and a ticket sharing t-1 of its
// numbers, found through an index of the tickets by their (t-1)-subsets (so a move costs the
// same on a wheel of 3,000 tickets as on one of 30), and swaps one of the ticket's other
// numbers for one of the set's, which meets the set. A move that leaves more m-sets unmet is
// taken with probability exp(-delta / T), T being a share of the mean such rise: the rises
// are a few sets on some wheels and dozens on others, and a fixed T is frozen on one and
// boiling on the other. T is held rather than cooled; what lifts a stalled search out of its
// corner is the caller's fresh start, a greedy wheel thinned below the best size.
class WheelAnnealer {
public:
    // The most m-subsets the table may hold (about 12 bytes each).
    static constexpr qint64 kTableLimit = 4'000'000;

    // Which m-sets the wheel must meet, when not all: the others count as met from the start,
    // so no move aims at them and none is judged by them. A covering of the triples of
    // Turán's system is a "3 if 4" wheel, and a far smaller one than the search finds for all
    // 4-sets when the numbers are many.
    using Needed = std::function<bool(const NumberMask&)>;

    WheelAnnealer(const WheelParams& params, quint64 seed, Needed needed = {});

    static bool Fits(const WheelParams& params) {
        const std::optional<quint64> sets = Chances::Binomial(params.v, params.m);
        return sets && *sets <= quint64(kTableLimit);
    }
    // What one move costs, in m-sets looked at, with a share for choosing the move: a move of
    // a large lotto design looks at a thousand times more than one of a covering.
    static qint64 MoveWork(const WheelParams& params);

    // Replaces the tickets (numbers 1..v) and counts what they meet.
    void Load(const WheelTickets& tickets);
    // Adds tickets, each aimed at an unmet m-set, until none is unmet. False when `stopped`
    // says so first (it is asked before every ticket).
    bool CompleteGreedily(const std::function<bool()>& stopped);
    // Adds the ticket meeting the most unmet m-sets: of every ticket there is when `every`
    // (the first in order among equals), else of `tries` fillings of unmet m-sets at random.
    // Looking at every ticket costs C(v, k) tickets' worth of m-sets, so only small designs
    // can afford it. Nothing is added once every m-set is met.
    void AddMostMeetingTicket(bool every, int tries);
    // Drops the ticket whose loss leaves the fewest m-sets unmet; the annealing goes on at
    // the temperature it had.
    void RemoveWeakestTicket();
    // The temperature as a share of the mean rise in unmet m-sets of the moves that raise it.
    void SetTemperatureShare(double share) { share_ = share; }
    // One annealing move (at least one unmet m-set must exist).
    void Move();

    qint64 Unmet() const { return qint64(unmet_.size()); }
    int Size() const { return int(masks_.size()); }
    qint64 Moves() const { return moves_; }
    // What a budget of moves is charged: the moves, and each removal scan as the moves that
    // look at as many m-sets. A scan of a large wheel costs thousands of moves, and a valid
    // wheel may be thinned by many scans in a row with no move between.
    qint64 Effort() const { return moves_ + scanned_ / moveWork_; }
    WheelTickets Tickets() const;
    // The tickets as they stand, cheap to copy: a search at a fixed size keeps the best it
    // passes through without converting every one.
    const std::vector<NumberMask>& Masks() const { return masks_; }
    static WheelTickets TicketsOf(const std::vector<NumberMask>& masks);

private:
    qint64 Rank(NumberMask set) const;
    NumberMask Unrank(qint64 rank) const;
    template <typename Fn> void ForEachMetSet(const NumberMask& ticket, const Fn& fn) const;
    template <typename Fn>
    void ForEachSwapSet(int from, const NumberMask& keep, const NumberMask& outside,
                        const Fn& fn) const;
    template <typename Fn> void ForEachHeldSet(const NumberMask& ticket, const Fn& fn) const;
    template <typename Fn>
    void ForEachHeldSetWith(int number, const NumberMask& rest, const Fn& fn) const;
    void Hold(qint64 rank, qint32 ticket);
    void Release(qint64 rank, qint32 ticket);
    std::size_t ChooseTicket(const NumberMask& target);
    void AddTicket(const NumberMask& ticket);
    qint64 NewlyMet(const NumberMask& ticket) const;
    void RemoveTicketAt(std::size_t index);
    void Meet(qint64 rank);
    void Unmeet(qint64 rank);
    int Below(int n) { return int(rng_() % quint64(n)); }
    int RandomMember(const NumberMask& set);

    WheelParams params_;
    Needed needed_;
    int width_;
    std::vector<qint64> binomial_; // binomial_[n * (m + 1) + r] = C(n, r)
    std::vector<NumberMask> masks_;
    std::vector<quint32> meets_;
    std::vector<qint32> unmet_;
    std::vector<qint32> unmetAt_; // position in unmet_, or -1
    std::vector<qint64> lost_;
    std::vector<qint64> gained_;
    // For every (t-1)-subset of 1..v, the tickets holding it: the tickets one swap away from
    // meeting an unmet m-set are exactly those holding one of its (t-1)-subsets.
    std::vector<std::vector<qint32>> holders_;
    std::mt19937_64 rng_;
    // Of the moves that would leave more m-sets unmet, how many more on average.
    double meanRise_ = 1;
    double share_ = 0.06;
    qint64 moves_ = 0;
    qint64 moveWork_;
    qint64 scanned_ = 0; // m-sets looked at by removal scans
};
