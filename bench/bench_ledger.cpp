#include "BenchSupport.h"

#include "games/GameFolders.h"
#include "games/GameList.h"
#include "store/Ledger.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <map>
#include <vector>

// What a long-kept record of tickets cost and won: 10,000 lines, each played in every one
// of 3,000 draws of UK Lotto (six from 59 and a bonus ball, fixed amounts for the lower
// tiers, shared ones above), valued by the ledger straight from a store file, against a plain
// loop that takes ready-made masks, a ready-made amount per count of matched numbers and
// each draw's year, and only adds up: at most 3 times. The ledger's figure includes reading
// the tickets and draws from the file, which is part of what a player waits for.

namespace {

constexpr int kTickets = 10'000;
constexpr int kDraws = 3'000;
const QDate kLastDraw(2024, 12, 31);

const Game& Lotto() {
    static const Game game = [] {
        for (const Game& candidate :
             GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games) {
            if (candidate.id == QLatin1String("uk-lotto-2015"))
                return candidate;
        }
        qFatal("the shipped UK Lotto game is missing");
    }();
    return game;
}

QList<int> RandomNumbers(QRandomGenerator& random, int count, int high) {
    QList<int> numbers;
    while (numbers.size() < count) {
        const int number = 1 + int(random.bounded(high));
        if (!numbers.contains(number))
            numbers << number;
    }
    return numbers;
}

struct Record {
    QTemporaryDir folder;
    QString path;
    QList<StoredTicket> tickets;
    QList<StoredDraw> draws;
};

// The store file, made once through the store's own API, and the same tickets and draws
// kept in memory for the plain loop.
const Record& StoredRecord() {
    static const Record* record = [] {
        auto* made = new Record;
        made->path = made->folder.filePath(QStringLiteral("orvanta.db"));
        const Game& game = Lotto();
        QRandomGenerator random(20270104);
        for (int i = 0; i < kDraws; ++i) {
            StoredDraw draw;
            draw.game = game.id;
            draw.date = kLastDraw.addDays(-2 * i);
            const QList<int> drawn = RandomNumbers(random, game.main.drawn + 1, game.main.size);
            draw.main = drawn.first(game.main.drawn);
            draw.bonus = drawn.last();
            draw.source = QStringLiteral("typed");
            made->draws.prepend(draw);
        }
        for (int i = 0; i < kTickets; ++i) {
            StoredTicket ticket;
            ticket.game = game.id;
            ticket.main = RandomNumbers(random, game.main.drawn, game.main.size);
            made->tickets << ticket;
        }
        TicketStore store;
        if (!store.Open(made->path) || !store.AddDraws(made->draws) ||
            !store.AddTickets(made->tickets))
            qFatal("cannot fill the benchmark's store: %s", qPrintable(store.LastError()));
        return made;
    }();
    return *record;
}

NumberMask MaskOfList(const GamePool& pool, const QList<int>& numbers) {
    return MaskOf(pool, std::span(numbers.constData(), std::size_t(numbers.size())))
        .value_or(NumberMask{});
}

void PlainLedgerLoop(benchmark::State& state) {
    const Game& game = Lotto();
    const Record& record = StoredRecord();
    std::vector<NumberMask> tickets;
    for (const StoredTicket& ticket : record.tickets)
        tickets.push_back(MaskOfList(game.main, ticket.main));
    std::vector<NumberMask> mains;
    std::vector<NumberMask> bonuses;
    std::vector<int> years;
    for (const StoredDraw& draw : record.draws) {
        mains.push_back(MaskOfList(game.main, draw.main));
        bonuses.push_back(MaskOfList(game.main, {*draw.bonus}));
        years.push_back(draw.date.year() - record.draws.first().date.year());
    }
    // [matched main numbers * 2 + bonus]: hundredths won, 0 for no prize, -1 for an amount
    // not known.
    const TierEvaluator tiers(game);
    std::vector<qint64> amounts;
    for (int matched = 0; matched <= game.main.drawn; ++matched) {
        for (const bool bonus : {false, true}) {
            const int tier = tiers.TierOf(matched, 0, bonus);
            if (tier < 0)
                amounts.push_back(0);
            else if (game.tiers[tier].amount)
                amounts.push_back(game.tiers[tier].amount->hundredths);
            else if (game.tiers[tier].freeTicket)
                amounts.push_back(game.price->hundredths);
            else
                amounts.push_back(-1);
        }
    }
    const int yearCount = years.back() + 1;
    for (auto _ : state) {
        std::vector<qint64> plays(static_cast<std::size_t>(yearCount));
        std::vector<qint64> won(static_cast<std::size_t>(yearCount));
        std::vector<qint64> wins(static_cast<std::size_t>(yearCount));
        std::vector<qint64> unknown(static_cast<std::size_t>(yearCount));
        for (const NumberMask& ticket : tickets) {
            for (std::size_t draw = 0; draw < mains.size(); ++draw) {
                const auto year = std::size_t(years[draw]);
                const int matched = (ticket & mains[draw]).Count();
                const qint64 amount =
                    amounts[std::size_t(matched * 2 + ((ticket & bonuses[draw]).Empty() ? 0 : 1))];
                ++plays[year];
                wins[year] += amount != 0 ? 1 : 0;
                unknown[year] += amount < 0 ? 1 : 0;
                won[year] += amount > 0 ? amount : 0;
            }
        }
        benchmark::DoNotOptimize(plays.data());
        benchmark::DoNotOptimize(won.data());
        benchmark::DoNotOptimize(wins.data());
        benchmark::DoNotOptimize(unknown.data());
    }
}

void BuildLedgerFromStore(benchmark::State& state) {
    const Record& record = StoredRecord();
    const GameList games({}, {Lotto()}, kLastDraw);
    TicketStore store;
    if (!store.Open(record.path)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) {
        const std::optional<QList<LedgerRow>> rows = BuildLedger(store, games);
        if (!rows || rows->isEmpty()) {
            state.SkipWithError("the ledger could not be built");
            break;
        }
        benchmark::DoNotOptimize(rows->constFirst().won);
    }
    CompareWith(state, "PlainLedgerLoop", 3);
}

// No limit of its own: printed beside the ledger so that what reading the file takes of it
// is seen.
void ReadTicketsAndDraws(benchmark::State& state) {
    TicketStore store;
    if (!store.Open(StoredRecord().path)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Tickets().size());
        benchmark::DoNotOptimize(store.Draws(Lotto().id).size());
    }
}

} // namespace

BENCHMARK(PlainLedgerLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildLedgerFromStore)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTicketsAndDraws)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
