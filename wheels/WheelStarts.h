#pragma once

// Where a search starts from: greedy wheels, designs grown a number at a time, products of
// two halves, and the spread that answers "1 if m". Internal to the wheels library.

#include "wheels/WheelRun.h"

namespace WheelSearchInternal {

// `from` completed greedily; empty when stopped.
WheelTickets GreedyStart(const WheelParams& params, quint64 seed, SearchRun& run,
                         const WheelAnnealer::Needed& needed = {}, const WheelTickets& from = {});

// A design known to be optimal when one fits, else the smallest start of those this library
// makes. Empty when stopped.
WheelTickets StartingWheel(const WheelParams& params, quint64 seed, const WheelOptions& options,
                           SearchRun& run);

// "1 if m": as few tickets as the bound allows.
WheelTickets SpreadForOneMatch(const WheelParams& params);

} // namespace WheelSearchInternal
