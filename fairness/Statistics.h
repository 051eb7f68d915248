#pragma once

#include "fairness/ChiSquare.h"
#include "fairness/DrawCounts.h"

namespace Fairness {

// How often a fair draw brings each number of the pool in that many lines.
double ExpectedCount(const PoolCounts& pool, qint64 draws);

// Each number's count against the uniform expectation, over pool size - 1 degrees of
// freedom.
ChiSquareTest UniformTest(const PoolCounts& pool, qint64 draws);

// For sorted pools: how often each number led its line, against the exact chances of a
// fair draw. Untestable for unsorted pools.
ChiSquareTest LowestTest(const PoolCounts& pool, qint64 draws);

// Whether the class of a line depends on the class of the line before it.
ChiSquareTest SerialTest(const DrawCounts& counts);

} // namespace Fairness
