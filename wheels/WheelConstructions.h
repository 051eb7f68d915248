#pragma once

#include "wheels/WheelOrbits.h"
#include "wheels/WheelParams.h"

#include <functional>

// Wheels built from designs in which every t numbers lie in exactly one ticket (Steiner
// systems). Such a wheel meets the Schönheim bound, so none can be smaller; the annealing
// rarely finds the larger ones, whose structure is too regular to stumble on:
// - the octads of the extended binary Golay code on 24 numbers give "5 if 5" with tickets of 8;
//   those holding one fixed number, without it, "4 if 4" of 23 with tickets of 7; those
//   holding two, "3 if 3" of 22 with tickets of 6;
// - the circles of the inversive plane over GF(p^2), p an odd prime, give "3 if 3" of p^2 + 1
//   numbers with tickets of p + 1 (26 numbers and tickets of 6 for p = 5);
// - the lines of the projective and affine planes over GF(p) give "2 if 2" of p^2 + p + 1
//   numbers with tickets of p + 1, and of p^2 numbers with tickets of p.

// The design for exactly these parameters (a covering, m = t), numbers 1..v, each ticket and
// the list sorted; empty when none of the above fits.
WheelTickets SteinerWheel(const WheelParams& params);

// A covering for these parameters made from the design for a few more numbers: dropping a
// number keeps every t-set of the rest in some ticket, whose place is taken by another number.
// A start for the search, not optimal; empty when no design fits within a few numbers.
WheelTickets WheelFromLargerDesign(const WheelParams& params);

// A covering made from the design on the same numbers with tickets one number smaller and a
// guarantee one lower: any t numbers have t-1 of them in a design ticket, which with the t-th
// number added holds them all. Of the design tickets each extended by one number, those
// holding the most t-sets not yet met are taken in turn until every one is. A start for the
// search: the octads of the Golay code give C(24,9,6) in 3,530 tickets, fewer than the greedy
// wheel. Empty when no such design fits.
WheelTickets WheelFromSmallerTickets(const WheelParams& params);

// What the constructions that search a little of their own (the cyclic wheels) may spend.
struct ConstructionBudget {
    // Annealing moves for each cyclic wheel; 0 for none. About a second for all of them on
    // the 2-core test machine at 20 to 30 numbers.
    qint64 orbitMoves = 400'000;
    // Wall-clock time for all of them together; 0 for one round of the fixed counts, with no
    // cap. Given a time, the first round shares it evenly and further rounds from other
    // seeds fill what is left. A search gives them half its time (kConstructionShare).
    double seconds = 0;
    // Polled every few thousand moves; true stops the constructions where they stand.
    std::function<bool()> stopped;
    // The cyclic wheels are searched side by side on this many threads.
    int threads = 1;
};

// Every wheel made by construction for these parameters, for the search to start from the
// smallest: from designs, and for coverings with t >= 3 of 13 numbers or more whose tickets
// hold at most 35 t-sets, the wheels made of orbits of a few groups (`OrbitGroups`: cyclic turns
// with 0 to 4 numbers held fixed, two runs turned at once; WheelOrbits.h),
// each found by a short seeded search of its own. "3 if 3" with tickets of six or more gets no
// cyclic wheel: joins and grown designs build many such coverings in short searches of their own,
// where a second or two of orbits each would cost more than it gives, and it has starts of its own.
std::vector<WheelTickets> ConstructedStarts(const WheelParams& params,
                                            const ConstructionBudget& budget = {});

// Turán's system of triples: the numbers 1..v in three near-equal parts, the triples inside a
// part and those with two numbers in one part and the third in the next part round. Any four
// numbers hold one: they put three in one part, or two in one part and the other two in
// other parts, and of two different parts one is next round from the other. Tickets holding
// every such triple are a "3 if 4" wheel. `triple` holds numbers 0..v-1.
bool InTuranTriples(int v, const NumberMask& triple);

// Seven affine planes of order 4 on the same points 0..15: in each, 20 lines of four points
// hold every pair of points once, and the 140 lines of the seven hold every three points
// once. The points are the vectors of GF(2)^4 and the lines the cosets of its subspaces of
// dimension 2; a plane takes the cosets of five subspaces that share only the zero vector,
// and the 35 subspaces split into seven such fives (a packing of the projective space of
// dimension 3 over GF(2), found by a short backtrack).
std::vector<WheelTickets> SixteenPointAffinePlanes();

// `classes` ways of dealing the points 0..n-1 into triples (the last one filled up with
// points dealt already when n is not a multiple of 3) such that every pair of points lies in
// a triple of one of them, found by a search of its own from `seed`. With the fewest classes
// possible, (n-1)/2 rounded up, the search rarely succeeds; with one more it deals 24 or 25
// points in a hundredth of a second, and some sizes (35, 45, 50) need two more. Empty when
// not found within a few million moves, or when `stopped` says so first.
std::vector<WheelTickets> ResolvableTriples(int n, int classes, quint64 seed,
                                            const std::function<bool()>& stopped);
