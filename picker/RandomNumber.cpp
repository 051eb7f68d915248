#include "picker/RandomNumber.h"

#include "runtime/RandomSource.h"

#include <algorithm>

qint16 RandomNumber(qint32 low, qint32 high) {
    RandomSource::Randomize();
    // The value has 24 bits, so floor(value * span + low) is found exactly in whole numbers,
    // at a fraction of the cost of the floating-point conversions.
    const auto bits = static_cast<qint64>(RandomSource::Rnd() * 16777216.0f);
    const qint64 span = qint64(high) - qint64(low) + 1;
    const qint64 value = qint64(low) + ((bits * span) >> 24);
    // bits < 2^24 keeps the value within low..high; the clamp only guards callers that
    // break the precondition from a 16-bit overflow.
    return static_cast<qint16>(std::clamp<qint64>(value, -32768, 32767));
}
