#pragma once

#include "wheels/WheelParams.h"

// Lower bounds on the number of tickets: no wheel for the parameters can have fewer.

// The Schönheim bound for a covering C(v, k, t), iterated:
// L(v, k, t) = ceil(v / k * L(v - 1, k - 1, t - 1)), L(v, k, 0) = 1, with one more at the
// pairs' step where that count cannot be met (see the definition). 1 when v <= k.
qint64 SchoenheimBound(int v, int k, int t);

// The fewest t-subsets of v numbers such that every m-subset holds one of them, bounded below
// by averaging over the numbers left out. Used for lotto designs.
qint64 TuranBound(int v, int m, int t);

// The fewest tickets of k numbers whose t-subsets every m-subset of v numbers holds one of,
// by de Caen's bound on that count of t-subsets; 0 when too large to count.
qint64 DeCaenTicketBound(int v, int k, int m, int t);

// The fewest tickets of k numbers for "2 if m" over v numbers, from the partners each number
// needs (see the definition); 0 where it says nothing (m < 3, or one ticket holds v).
qint64 PairLottoBound(int v, int k, int m);

// The bound shown beside a wheel: Schönheim's for a covering, and for a lotto design the
// largest of the counting bounds (see the definition for why each holds).
qint64 WheelLowerBound(const WheelParams& params);
