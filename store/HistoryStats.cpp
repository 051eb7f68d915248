#include "store/HistoryStats.h"

#include "fairness/Statistics.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

bool Fits(const GamePool& pool, const QList<int>& numbers) {
    if (numbers.size() != pool.drawn)
        return false;
    for (const int number : numbers)
        if (number < pool.lowest || number > pool.Highest())
            return false;
    return true;
}

// What the numbers of one pool did: how often each came up, and the draw it last came up
// in (its index among the counted draws, oldest first; -1 for never).
struct PoolTally {
    QList<qint64> counts;
    QList<qsizetype> last;
};

PoolHistory Tested(const GamePool& pool, const QString& title, const PoolTally& tally,
                   const QList<QDate>& dates) {
    const auto draws = int(dates.size());
    Fairness::PoolCounts fairness;
    fairness.title = title;
    fairness.pool = pool;
    fairness.counts = tally.counts;
    PoolHistory history;
    history.title = title;
    history.lowest = pool.lowest;
    history.counts = tally.counts;
    for (const qsizetype last : tally.last) {
        history.lastDrawn << (last < 0 ? QDate() : dates[last]);
        history.drawsSince << (last < 0 ? draws : draws - 1 - int(last));
    }
    history.test = Fairness::UniformTest(fairness, draws);
    history.expected = Fairness::ExpectedCount(fairness, draws);
    if (pool.size > 0) {
        const double share = double(pool.drawn) / double(pool.size);
        const double spread = 1.96 * std::sqrt(double(draws) * share * (1 - share));
        history.bandLow = std::max(0.0, history.expected - spread);
        history.bandHigh = history.expected + spread;
    }
    return history;
}

} // namespace

HistoryStats CountHistory(const Game& game, const QList<StoredDraw>& draws) {
    const bool hasExtra = game.second.IsUsed();
    PoolTally main{QList<qint64>(game.main.size, 0), QList<qsizetype>(game.main.size, -1)};
    PoolTally extra{QList<qint64>(hasExtra ? game.second.size : 0, 0),
                    QList<qsizetype>(hasExtra ? game.second.size : 0, -1)};
    // Oldest first, so that the last draw a number came up in is the latest of them.
    QList<const StoredDraw*> byDate;
    for (const StoredDraw& draw : draws)
        byDate << &draw;
    std::stable_sort(byDate.begin(), byDate.end(),
                     [](const StoredDraw* a, const StoredDraw* b) { return a->date < b->date; });
    HistoryStats stats;
    QList<QDate> dates;
    for (const StoredDraw* draw : byDate) {
        if (!Fits(game.main, draw->main) || (hasExtra && !Fits(game.second, draw->extra))) {
            ++stats.skipped;
            continue;
        }
        const qsizetype at = dates.size();
        dates << draw->date;
        for (const int number : draw->main) {
            ++main.counts[number - game.main.lowest];
            main.last[number - game.main.lowest] = at;
        }
        if (hasExtra) {
            for (const int number : draw->extra) {
                ++extra.counts[number - game.second.lowest];
                extra.last[number - game.second.lowest] = at;
            }
        }
    }
    stats.draws = int(dates.size());
    const QString mainTitle = game.main.name.isEmpty()
                                  ? QCoreApplication::translate("HistoryStats", "Main numbers")
                                  : game.main.name;
    stats.main = Tested(game.main, mainTitle, main, dates);
    if (hasExtra) {
        const QString extraTitle = game.second.name.isEmpty()
                                       ? QCoreApplication::translate("HistoryStats", "Second pool")
                                       : game.second.name;
        stats.extra = Tested(game.second, extraTitle, extra, dates);
    }
    return stats;
}
