#include "BenchSupport.h"
#include "FisherYates.h"

#include "picker/NumberPicker.h"
#include "tests/picker/FakePoolForm.h"

#include <QString>

namespace {

// Arguments: main count, main pool, Powerball count, Powerball pool (0 and 0: unticked).
void Press(benchmark::State& state) {
    FakePoolForm form;
    form.texts[PoolField::K] = QString::number(state.range(0));
    form.texts[PoolField::N] = QString::number(state.range(1));
    form.texts[PoolField::KExtra] = QString::number(state.range(2));
    form.texts[PoolField::NExtra] = QString::number(state.range(3));
    form.powerball = state.range(2) > 0 ? 1 : 0;
    for (auto _ : state) {
        GenerateNumbers(form);
        benchmark::DoNotOptimize(form.results);
        benchmark::DoNotOptimize(form.powerballLine);
    }
    if (!form.messages.isEmpty())
        state.SkipWithError("the press refused its entries");
    CompareWith(state,
                "FisherYates/" + std::to_string(state.range(0)) + "/" +
                    std::to_string(state.range(1)) + "/" + std::to_string(state.range(2)) + "/" +
                    std::to_string(state.range(3)),
                5);
}

// The same draw done the plain way, sorted and written out by the same code.
void FisherYates(benchmark::State& state) {
    const auto k = static_cast<qint16>(state.range(0));
    const auto n = static_cast<qint16>(state.range(1));
    const auto kExtra = static_cast<qint16>(state.range(2));
    const auto nExtra = static_cast<qint16>(state.range(3));
    NumberSet numbers;
    NumberSet extra;
    QString results;
    QString powerballLine;
    for (auto _ : state) {
        FisherYatesDraw(numbers, k, 1, n);
        SortNumbers(numbers);
        results = MainLine(numbers);
        if (kExtra > 0) {
            FisherYatesDraw(extra, kExtra, 1, nExtra);
            SortNumbers(extra);
            powerballLine = PowerballLine(extra);
        }
        benchmark::DoNotOptimize(results);
        benchmark::DoNotOptimize(powerballLine);
    }
}

// The usual 6 from 49, two pools, and the full pool 9 from 9 where a draw that retries
// on repeats does the most work.
void PressCases(benchmark::internal::Benchmark* b) {
    b->Args({6, 49, 0, 0})->Args({5, 69, 1, 26})->Args({9, 9, 0, 0})->Args({9, 99, 2, 99});
}

BENCHMARK(Press)->Apply(PressCases);
BENCHMARK(FisherYates)->Apply(PressCases);

} // namespace

BENCHMARK_MAIN();
