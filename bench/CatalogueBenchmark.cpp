#include "BenchSupport.h"
#include "FisherYates.h"

#include "catalogue/modORV.h"

#include <algorithm>

namespace {

void ReleaseBalls(benchmark::State& state, const modORV::LottoRef& lottery) {
    for (auto _ : state) {
        lottery->ReleaseBalls();
        benchmark::DoNotOptimize(lottery->MainBall_1());
    }
    CompareWith(state, "FisherYates/" + lottery->Key().toStdString());
}

// The same slots filled the plain way: seven main numbers (distinct unless the game
// allows repeats), two different extra numbers when the game has an extra pool, each
// sorted as the game sorts them.
void FisherYates(benchmark::State& state, const modORV::LottoRef& lottery) {
    NumberSet main;
    NumberSet extra;
    const qint16 lower = lottery->MainLower();
    const qint16 upper = lottery->MainUpper();
    for (auto _ : state) {
        if (lottery->MainDuplicate()) {
            main.resize(Lotto::kMainSlots);
            for (qint16& ball : main)
                ball = static_cast<qint16>(lower + RandomSource::Rnd() *
                                                       static_cast<float>(upper - lower + 1));
        } else {
            FisherYatesDraw(main, Lotto::kMainSlots, lower, upper);
        }
        if (lottery->SortBalls())
            std::sort(main.begin(), main.end());
        if (lottery->ExtraBalls() > 0) {
            FisherYatesDraw(extra, 2, lottery->ExtraLower(), lottery->ExtraUpper());
            std::sort(extra.begin(), extra.end());
        }
        benchmark::DoNotOptimize(main.data());
        benchmark::DoNotOptimize(extra.data());
    }
}

void LoadLotteries(benchmark::State& state) {
    for (auto _ : state) {
        modORV::LoadLotteries();
        benchmark::DoNotOptimize(modORV::colLotteries().size());
    }
}

BENCHMARK(LoadLotteries);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // One pair per catalogue lottery; the records are loaded once and drawn over and over.
    modORV::LoadLotteries();
    const QList<modORV::LottoRef> lotteries = modORV::colLotteries();
    for (const modORV::LottoRef& lottery : lotteries) {
        const std::string key = lottery->Key().toStdString();
        benchmark::RegisterBenchmark(("ReleaseBalls/" + key).c_str(), ReleaseBalls, lottery);
        benchmark::RegisterBenchmark(("FisherYates/" + key).c_str(), FisherYates, lottery);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
