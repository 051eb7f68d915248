#include "runtime/RandomSource.h"

#include <QRandomGenerator>

#include <atomic>
#include <chrono>

namespace {

// splitmix64's output function: a cheap, well-mixed 64-bit bijection.
quint64 Mix(quint64 z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr quint64 kGoldenGamma = 0x9E3779B97F4A7C15ULL;

// The state is atomic only so that a draw on a worker thread and one in the window's
// thread are never undefined behaviour; a lost update between them does no harm.
struct Generator {
    std::atomic<quint64> state = QRandomGenerator::system()->generate64();
    std::optional<qint64> frozenClock;
};

Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

// The mixed reading of the calling thread's outermost ClockHold.
struct HeldReading {
    bool held = false;
    quint64 mixed = 0;
};
thread_local HeldReading heldReading;

qint64 ClockTicks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

quint64 MixedClockReading(const Generator& generator) {
    if (generator.frozenClock)
        return Mix(static_cast<quint64>(*generator.frozenClock));
    if (heldReading.held)
        return heldReading.mixed;
    return Mix(static_cast<quint64>(ClockTicks()));
}

} // namespace

namespace RandomSource {

namespace {

quint64 Reseeded(quint64 state, quint64 mixedReading) {
    return Mix(state + kGoldenGamma) ^ mixedReading;
}

float ValueOf(quint64 state) {
    const quint64 bits = Mix(state) >> 40; // 24 bits: exact in a float
    return static_cast<float>(bits) / 16777216.0f;
}

} // namespace

void Randomize() {
    Generator& generator = TheGenerator();
    const quint64 mixedReading = MixedClockReading(generator);
    const quint64 state = generator.state.load(std::memory_order_relaxed);
    generator.state.store(Reseeded(state, mixedReading), std::memory_order_relaxed);
}

float Rnd() {
    Generator& generator = TheGenerator();
    const quint64 state = generator.state.load(std::memory_order_relaxed) + kGoldenGamma;
    generator.state.store(state, std::memory_order_relaxed);
    return ValueOf(state);
}

float RandomizedRnd() {
    Generator& generator = TheGenerator();
    const quint64 mixedReading = MixedClockReading(generator);
    const quint64 state =
        Reseeded(generator.state.load(std::memory_order_relaxed), mixedReading) + kGoldenGamma;
    generator.state.store(state, std::memory_order_relaxed);
    return ValueOf(state);
}

ClockHold::ClockHold() : m_outermost(!heldReading.held) {
    if (m_outermost) {
        heldReading.mixed = MixedClockReading(TheGenerator());
        heldReading.held = true;
    }
}

ClockHold::~ClockHold() {
    if (m_outermost)
        heldReading.held = false;
}

void SetSeed(quint64 seed) {
    TheGenerator().state.store(seed, std::memory_order_relaxed);
}

void FreezeClock(std::optional<qint64> reading) {
    TheGenerator().frozenClock = reading;
}

} // namespace RandomSource
