#pragma once

#include <QtGlobal>

#include <bit>

// A set of numbers 0..127 as two words, so that meeting counts are two popcounts: a wheel's
// tickets over numbers 0..v-1, or a game's pool, bit i standing for its number lowest + i.
struct NumberMask {
    quint64 low = 0;
    quint64 high = 0;

    void Add(int n) {
        if (n < 64)
            low |= quint64{1} << n;
        else
            high |= quint64{1} << (n - 64);
    }
    void Remove(int n) {
        if (n < 64)
            low &= ~(quint64{1} << n);
        else
            high &= ~(quint64{1} << (n - 64));
    }
    bool Has(int n) const { return n < 64 ? (low >> n) & 1U : (high >> (n - 64)) & 1U; }
    int Count() const { return std::popcount(low) + std::popcount(high); }
    bool Empty() const { return (low | high) == 0; }
    NumberMask operator&(const NumberMask& o) const { return {low & o.low, high & o.high}; }
    NumberMask operator|(const NumberMask& o) const { return {low | o.low, high | o.high}; }
    NumberMask& operator|=(const NumberMask& o) {
        low |= o.low;
        high |= o.high;
        return *this;
    }
    NumberMask operator~() const { return {~low, ~high}; }
    bool operator==(const NumberMask&) const = default;
    // Lowest member, or 128 when empty.
    int Lowest() const {
        if (low != 0)
            return std::countr_zero(low);
        if (high != 0)
            return 64 + std::countr_zero(high);
        return 128;
    }
    // Numbers 0..n-1.
    static NumberMask Below(int n) {
        NumberMask mask;
        if (n >= 64) {
            mask.low = ~quint64{0};
            mask.high = n >= 128 ? ~quint64{0} : (quint64{1} << (n - 64)) - 1;
        } else {
            mask.low = (quint64{1} << n) - 1;
        }
        return mask;
    }
    // Intersection with a meeting count of at least `need`, the question every check asks.
    int Meets(const NumberMask& o) const {
        return std::popcount(low & o.low) + std::popcount(high & o.high);
    }
};
