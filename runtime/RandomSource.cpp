#include "runtime/RandomSource.h"

#include <QRandomGenerator>

#include <chrono>

namespace {

// splitmix64's output function: a cheap, well-mixed 64-bit bijection.
quint64 Mix(quint64 z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr quint64 kGoldenGamma = 0x9E3779B97F4A7C15ULL;

struct Generator {
    quint64 state = QRandomGenerator::system()->generate64();
    std::optional<qint64> frozenClock;
};

Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

qint64 ClockReading() {
    const Generator& generator = TheGenerator();
    if (generator.frozenClock)
        return *generator.frozenClock;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

namespace RandomSource {

void Randomize() {
    Generator& generator = TheGenerator();
    const auto reading = static_cast<quint64>(ClockReading());
    generator.state = Mix(generator.state + kGoldenGamma) ^ Mix(reading);
}

float Rnd() {
    Generator& generator = TheGenerator();
    generator.state += kGoldenGamma;
    const quint64 bits = Mix(generator.state) >> 40; // 24 bits: exact in a float
    return static_cast<float>(bits) / 16777216.0f;
}

void SetSeed(quint64 seed) {
    TheGenerator().state = seed;
}

void FreezeClock(std::optional<qint64> reading) {
    TheGenerator().frozenClock = reading;
}

} // namespace RandomSource
