#pragma once

#include "wheels/WheelParams.h"

#include <QString>

#include <atomic>
#include <vector>

// What a player can ask of a wheel of their numbers, and what each guarantee costs before any
// search is run for it.

struct WheelGuarantee {
    int t = 0;
    int m = 0;
    bool operator==(const WheelGuarantee&) const = default;
};

// The guarantees "t if m" a wheel of v chosen numbers in tickets of k can keep, t from 2 (one
// match is no prize anywhere) and m from t to k, fewest matched first. None when v <= k: one
// ticket plays every number and needs no wheel.
std::vector<WheelGuarantee> GuaranteesOnOffer(int v, int k);

// The tickets a short search finds for the parameters, a few tenths of a second of one
// thread at most: a search with the player's time limit does as well or better. 0 when none
// was found in that time (a design too large to search whole, or `cancel` set).
qint64 QuickWheelSize(const WheelParams& params, const std::atomic_bool* cancel);

// "3 if 4: at least 7, about 9 tickets"; without an estimate (0), "3 if 4: at least 7
// tickets"; with one at the bound, which is then the size, "3 if 3: 4 tickets".
QString GuaranteeCostText(const WheelGuarantee& guarantee, qint64 lowerBound, qint64 about);
