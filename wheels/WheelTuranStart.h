#pragma once

// "3 if 4" built as a covering of Turán's triples. Internal to the wheels library.

#include "wheels/WheelRun.h"

namespace WheelSearchInternal {

bool CoversTuranTriples(const WheelParams& params);

// The annealed covering of Turán's triples; empty when stopped before the first covering
// was whole.
WheelTickets TuranWheel(const WheelParams& params, PartBudget budget, int threads, quint64 seed,
                        const WheelOptions& options, SearchRun& run);

} // namespace WheelSearchInternal
