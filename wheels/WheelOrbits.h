#pragma once

#include "wheels/WheelParams.h"

#include <functional>
#include <vector>

// A group of permutations of the numbers 0..v-1, every element listed (the first the
// identity): element[x] is where it takes x.
using NumberGroup = std::vector<std::vector<int>>;

// Coverings that a cyclic turn of the numbers maps onto themselves. The first v - fixed
// numbers go round a cycle (x -> x + 1 modulo v - fixed) and the other `fixed` stay where
// they are; a ticket brings its whole orbit, the v - fixed tickets it turns into, and a t-set
// is met when any t-set of its orbit is. So the search only chooses base tickets, and checks
// one t-set of each orbit: about v - fixed times fewer tickets and sets than the whole
// wheel, which lets an annealing that stalls on the whole wheel reach far smaller ones. Many
// of the best coverings known are of this kind.

// A covering (m = t, t >= 2) of `params` made of whole orbits, found by annealing the base
// tickets for at most `moves` moves from `seed`; empty when none was found in that many, when
// `stopped` says so first, or when fixed < 0 or v - fixed < k. Numbers 1..v, each ticket and
// the list sorted, no ticket twice.
WheelTickets CyclicWheel(const WheelParams& params, int fixed, qint64 moves, quint64 seed,
                         const std::function<bool()>& stopped = {});

// The turns x -> x + b modulo v - fixed, the last `fixed` numbers staying put.
NumberGroup CyclicTurns(int v, int fixed);
// The first v - fixed numbers in `cycles` equal runs, each turned round by the same b at
// once (orbits of (v - fixed) / cycles tickets); the rest stay put. Empty when they do not
// split evenly.
NumberGroup ParallelTurns(int v, int cycles, int fixed);

// As CyclicWheel, for any group of the numbers: a ticket brings its orbit under `group`.
WheelTickets GroupWheel(const WheelParams& params, const NumberGroup& group, qint64 moves,
                        quint64 seed, const std::function<bool()>& stopped = {});
