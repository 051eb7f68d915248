#pragma once

#include "picker/NumberPicker.h"
#include "runtime/RandomSource.h"

#include <array>
#include <numeric>

// The reference draw: k distinct numbers from lower..upper by a partial Fisher-Yates
// shuffle on the program's own random source, so only the way of drawing differs from the
// code measured against it. Needs 1 <= k <= upper - lower + 1 <= 100.
inline void FisherYatesDraw(NumberSet& numbers, qint16 k, qint16 lower, qint16 upper) {
    std::array<qint16, 100> pool{};
    const int size = upper - lower + 1;
    std::iota(pool.begin(), pool.begin() + size, lower);
    numbers.resize(k);
    for (int i = 0; i < k; ++i) {
        const int j = i + static_cast<int>(RandomSource::Rnd() * static_cast<float>(size - i));
        std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
        numbers[i] = pool[static_cast<size_t>(i)];
    }
}
