#include "BenchSupport.h"

#include "games/Game.h"
#include "games/GameFolders.h"
#include "games/GameOdds.h"
#include "games/SetChances.h"
#include "runtime/Chances.h"

#include <QRandomGenerator>

#include <atomic>
#include <ctime>
#include <vector>

// The exact chances of a set of lines over every draw of a real game, against a plain loop
// over every draw and every line in the same run: 100 EuroMillions lines (5 of 50 and 2 of
// 12, 139,838,160 draws) and 1,000 UK Lotto lines (6 of 59 and a bonus ball, 2,388,046,122
// draws). The count must take at most a hundredth of the plain loop's time. The plain loop
// over the whole of either game takes minutes to hours, so it goes through the first draws
// of the game only (every bonus ball and second-pool draw of each, against every line) and
// its processor time is scaled up by the share of the main draws it went through; every
// main draw costs the plain loop the same.

namespace {

const Game& ShippedGame(const char* id) {
    static const QList<Game> games =
        GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games;
    for (const Game& game : games) {
        if (game.id == QLatin1String(id))
            return game;
    }
    qFatal("the shipped game %s is missing", id);
}

std::vector<Ticket> RandomLines(const Game& game, int count) {
    QRandomGenerator random(20260101);
    std::vector<Ticket> lines;
    for (int i = 0; i < count; ++i) {
        Ticket line;
        while (line.main.Count() < game.main.drawn)
            line.main.Add(int(random.bounded(game.main.size)));
        while (line.second.Count() < qMax(game.second.drawn, 0))
            line.second.Add(int(random.bounded(game.second.size)));
        lines.push_back(line);
    }
    return lines;
}

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void Exact(benchmark::State& state, const char* id, int lines, const char* plain) {
    const Game& game = ShippedGame(id);
    const std::vector<Ticket> set = RandomLines(game, lines);
    for (auto _ : state) {
        const SetChances::Result result = SetChances::Count(game, set);
        if (result.status != SetChances::Status::Done) {
            state.SkipWithError("the count did not finish");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    CompareWith(state, plain, 0.01);
}

// The plain loop through its first `sample` main draws, timed and scaled to all of them.
void Plain(benchmark::State& state, const char* id, int lines, quint64 sample) {
    const Game& game = ShippedGame(id);
    const std::vector<Ticket> set = RandomLines(game, lines);
    const quint64 mainDraws = *Chances::Binomial(game.main.size, game.main.drawn);
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        const SetChances::Control control{&stop, [&](quint64 done, quint64) {
                                              if (done + 1 >= sample)
                                                  stop = true;
                                          }};
        const double start = ProcessSeconds();
        const SetChances::Result result = SetChances::CountPlainly(game, set, control);
        const double seconds = ProcessSeconds() - start;
        benchmark::DoNotOptimize(result);
        state.SetIterationTime(seconds * double(mainDraws) / double(sample));
    }
}

void EuroMillions100(benchmark::State& state) {
    Exact(state, "euromillions-2016", 100, "PlainEuroMillions100/manual_time");
}
void PlainEuroMillions100(benchmark::State& state) {
    Plain(state, "euromillions-2016", 100, 5'000);
}
void UkLotto1000(benchmark::State& state) {
    Exact(state, "uk-lotto-2015", 1000, "PlainUkLotto1000/manual_time");
}
void PlainUkLotto1000(benchmark::State& state) {
    Plain(state, "uk-lotto-2015", 1000, 1'000);
}

} // namespace

BENCHMARK(EuroMillions100)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainEuroMillions100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UkLotto1000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainUkLotto1000)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
