#pragma once

#include <QtGlobal>

// A random whole number from low to high inclusive. The generator is re-seeded from the
// clock on every call. Needs low <= high, both within the 16-bit range.
qint16 RandomNumber(qint32 low, qint32 high);
