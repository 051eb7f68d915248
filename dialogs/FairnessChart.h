#pragma once

#include "fairness/DrawCounts.h"
#include "fairness/Statistics.h"

#include <cmath>

class QWidget;

// The chart of one pool's counts in the Fairness Check window.
namespace FairnessChart {

// Below this share of the expected count the tallest difference is a few pixels high on
// bars that start at 0.
inline constexpr double kVisibleShare = 0.1;

// Whether the chart shows each count's difference from the expected count rather than the
// counts themselves. Over many draws every count lies within a hair of the expected one, so
// bars standing on 0 all look alike; their differences still show how the draw behaves.
inline bool ShowsDifferences(const Fairness::PoolCounts& pool, qint64 draws) {
    const double expected = Fairness::ExpectedCount(pool, draws);
    if (expected <= 0.0)
        return false;
    double widest = 0.0;
    for (const qint64 count : pool.counts)
        widest = qMax(widest, std::abs(static_cast<double>(count) - expected));
    return widest < kVisibleShare * expected;
}

// A bar per number (its count, or its difference from the expected count) and the expected
// count as a line across, with both axes titled: a chart view.
QWidget* Build(const Fairness::PoolCounts& pool, qint64 draws);

} // namespace FairnessChart
