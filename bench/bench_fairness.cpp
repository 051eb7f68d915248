#include "BenchSupport.h"
#include "FisherYates.h"

#include "fairness/FairnessCheck.h"
#include "picker/NumberPicker.h"
#include "quickpicks/MyPools.h"

#include <array>

namespace {

// The size of a long fairness run: ten million lines of 6 from 49.
constexpr qint64 kDraws = 10000000;

using Counts = std::array<qint64, 50>;

void Count(const NumberSet& numbers, Counts& counts) {
    for (const qint16 number : numbers)
        ++counts[static_cast<std::size_t>(number)];
}

// The program's draw, re-seeding before every pick, with nothing but counting around it.
void ProgramDraw(benchmark::State& state) {
    NumberSet numbers;
    Counts counts{};
    for (auto _ : state) {
        for (qint64 line = 0; line < kDraws; ++line) {
            DrawNumbers(numbers, 6, 49);
            Count(numbers, counts);
        }
    }
    benchmark::DoNotOptimize(counts);
    CompareWith(state, "FisherYates", 3);
}

// The plain way on the same random source, counted the same way.
void FisherYates(benchmark::State& state) {
    NumberSet numbers;
    Counts counts{};
    for (auto _ : state) {
        for (qint64 line = 0; line < kDraws; ++line) {
            FisherYatesDraw(numbers, 6, 1, 49);
            Count(numbers, counts);
        }
    }
    benchmark::DoNotOptimize(counts);
}

// What the window runs: the draw sorted as the program shows it, and every statistic
// counted. No limit: the figure says what a run of this size costs beside the reference.
void FairnessCheck(benchmark::State& state) {
    const std::optional<Game> game = MyPools::FromEntries(6, 49);
    for (auto _ : state) {
        const Fairness::DrawCounts counts = Fairness::CheckGame(*game, kDraws);
        benchmark::DoNotOptimize(counts.draws);
    }
    CompareWith(state, "FisherYates");
}

BENCHMARK(ProgramDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(FisherYates)->Unit(benchmark::kMillisecond);
BENCHMARK(FairnessCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
