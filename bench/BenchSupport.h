#pragma once

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

// Absolute times vary from run to run on a shared machine, so a figure that matters is
// read as a ratio to a reference measured in the same run. scripts/bench.sh finds the
// reference through the label this sets and prints the ratio, with its limit if one is
// given.
inline void CompareWith(benchmark::State& state, const std::string& reference, double limit = 0) {
    std::ostringstream label;
    label << "vs=" << reference;
    if (limit > 0)
        label << " limit=" << limit;
    state.SetLabel(label.str());
}
