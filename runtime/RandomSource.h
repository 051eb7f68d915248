#pragma once

#include <QtGlobal>

#include <optional>

// The program's one random generator. It is seeded once from the operating system's
// entropy. Re-seeding from the clock mixes the reading into the current state instead of
// replacing it, so two re-seeds within one clock tick still lead to different values.
namespace RandomSource {

// Mixes a high-resolution clock reading into the state.
void Randomize();

// The next value: uniform in [0, 1), with 24 random bits.
float Rnd();

// For tests: restart from a fixed seed, and read a frozen clock (nullopt: the real one).
void SetSeed(quint64 seed);
void FreezeClock(std::optional<qint64> reading);

} // namespace RandomSource
