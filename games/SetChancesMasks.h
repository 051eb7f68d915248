#pragma once

#include "games/Game.h"

#include <bit>
#include <vector>

// The bit work the counts share: a set of numbers (a line, a draw, a pool) is one mask, and the
// draws of a pool are gone through as masks in order.
namespace SetChances::detail {

inline NumberMask With(NumberMask mask, int bit) {
    mask.Add(bit);
    return mask;
}

// The bits from `from` up to but not including `to`.
inline NumberMask Span(int from, int to) {
    return NumberMask::Below(to) & ~NumberMask::Below(from);
}

template <typename Visit> void ForEachBit(const NumberMask& mask, Visit visit) {
    for (quint64 word = mask.low; word != 0; word &= word - 1)
        visit(std::countr_zero(word));
    for (quint64 word = mask.high; word != 0; word &= word - 1)
        visit(64 + std::countr_zero(word));
}

// Every way of drawing `drawn` of `size` numbers as a mask, in order, until `visit` says no.
template <typename Visit> bool ForEachDraw(int drawn, int size, Visit visit) {
    std::vector<int> at(static_cast<size_t>(drawn));
    for (int i = 0; i < drawn; ++i)
        at[size_t(i)] = i;
    while (true) {
        NumberMask mask;
        for (const int bit : at)
            mask.Add(bit);
        if (!visit(mask))
            return false;
        int i = drawn - 1;
        while (i >= 0 && at[size_t(i)] == size - drawn + i)
            --i;
        if (i < 0)
            return true;
        ++at[size_t(i)];
        for (int j = i + 1; j < drawn; ++j)
            at[size_t(j)] = at[size_t(j - 1)] + 1;
    }
}

inline std::vector<NumberMask> AllDraws(int drawn, int size) {
    std::vector<NumberMask> draws;
    ForEachDraw(drawn, size, [&](const NumberMask& mask) {
        draws.push_back(mask);
        return true;
    });
    return draws;
}

} // namespace SetChances::detail
