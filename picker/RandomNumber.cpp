#include "picker/RandomNumber.h"

#include "runtime/RandomSource.h"

#include <algorithm>
#include <cmath>

qint16 RandomNumber(qint32 low, qint32 high) {
    RandomSource::Randomize();
    const float r = RandomSource::Rnd();
    const qint64 span = qint64(high) - qint64(low) + 1;
    const double value = std::floor(double(r) * double(span) + double(low));
    // r < 1 keeps the value within low..high; the clamp only guards callers that break
    // the precondition from a 16-bit overflow.
    return static_cast<qint16>(std::clamp(value, -32768.0, 32767.0));
}
