#include "BenchSupport.h"
#include "ShippedGames.h"

#include "games/Game.h"
#include "games/GameFolders.h"

#include <QList>
#include <QRandomGenerator>

#include <vector>

// Evaluating the tier of a million ticket-draw pairs against a plain loop that only counts
// matched numbers with the same masks: the rule look-up must cost no more than 3 times the
// counting itself. The game is the shipped EuroMillions (two pools, 13 tiers).

namespace {

constexpr int kPairs = 1'000'000;

NumberMask RandomMask(QRandomGenerator& random, const GamePool& pool) {
    NumberMask mask;
    while (mask.Count() < pool.drawn)
        mask.Add(int(random.bounded(pool.size)));
    return mask;
}

struct Pairs {
    std::vector<Ticket> tickets;
    std::vector<Draw> draws;
};

const Pairs& RandomPairs() {
    static const Pairs pairs = [] {
        Pairs made;
        QRandomGenerator random(20261213);
        const Game& game = EuroMillions();
        made.tickets.reserve(kPairs);
        made.draws.reserve(kPairs);
        for (int i = 0; i < kPairs; ++i) {
            made.tickets.push_back(
                {RandomMask(random, game.main), RandomMask(random, game.second)});
            made.draws.push_back(
                {RandomMask(random, game.main), RandomMask(random, game.second), NumberMask{}});
        }
        return made;
    }();
    return pairs;
}

void CountMatches(benchmark::State& state) {
    const Pairs& pairs = RandomPairs();
    for (auto _ : state) {
        long long total = 0;
        for (int i = 0; i < kPairs; ++i) {
            total += (pairs.tickets[size_t(i)].main & pairs.draws[size_t(i)].main).Count();
            total += (pairs.tickets[size_t(i)].second & pairs.draws[size_t(i)].second).Count();
        }
        benchmark::DoNotOptimize(total);
    }
}

void EvaluateTiers(benchmark::State& state) {
    const Pairs& pairs = RandomPairs();
    const TierEvaluator evaluator(EuroMillions());
    for (auto _ : state) {
        long long total = 0;
        for (int i = 0; i < kPairs; ++i)
            total += evaluator.TierOf(pairs.tickets[size_t(i)], pairs.draws[size_t(i)]);
        benchmark::DoNotOptimize(total);
    }
    CompareWith(state, "CountMatches", 3);
}

// What the program's start adds: reading and checking every shipped game file.
void LoadShippedGames(benchmark::State& state) {
    for (auto _ : state) {
        GameFolders::Loaded loaded = GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)});
        benchmark::DoNotOptimize(loaded);
    }
}

} // namespace

BENCHMARK(CountMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateTiers)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadShippedGames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
