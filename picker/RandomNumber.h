#pragma once

#include "runtime/RandomSource.h"

#include <QtGlobal>

#include <algorithm>

// A random whole number from low to high inclusive. The generator is re-seeded from the
// clock on every call. Needs low <= high, both within the 16-bit range.
// Inline: a draw calls it once per pick, millions of times in a fairness check.
inline qint16 RandomNumber(qint32 low, qint32 high) {
    // The value has 24 bits, so floor(value * span + low) is found exactly in whole numbers,
    // at a fraction of the cost of the floating-point conversions.
    const auto bits = static_cast<qint64>(RandomSource::RandomizedRnd() * 16777216.0f);
    const qint64 span = qint64(high) - qint64(low) + 1;
    const qint64 value = qint64(low) + ((bits * span) >> 24);
    // bits < 2^24 keeps the value within low..high; the clamp only guards callers that
    // break the precondition from a 16-bit overflow.
    return static_cast<qint16>(std::clamp<qint64>(value, -32768, 32767));
}
