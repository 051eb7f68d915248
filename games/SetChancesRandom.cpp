#include "games/SetChances.h"

#include "games/SetChancesLimits.h"
#include "runtime/Chances.h"

#include <cmath>

namespace SetChances {

using namespace detail;

namespace {

std::optional<long double> RandomWinning(const Game& game, qsizetype lines, quint64 winners) {
    if (!GameProblem(game).isEmpty() || lines < 0)
        return std::nullopt;
    const quint64 draws = *GameOdds::Outcomes(game);
    const std::optional<quint64> mainLines = Chances::Binomial(game.main.size, game.main.drawn);
    const std::optional<quint64> secondLines =
        game.second.IsUsed() ? Chances::Binomial(game.second.size, game.second.drawn)
                             : std::optional<quint64>(1);
    if (!mainLines || !secondLines)
        return std::nullopt;
    // Every draw is like every other to the lines: the same count of lines wins against
    // each, and over all draws those are the draws one line wins times the lines.
    const Wide total = Wide(*mainLines) * Wide(*secondLines);
    const Wide product = total * Wide(winners);
    if (product % draws != 0)
        return std::nullopt;
    const Wide winning = product / draws;
    const Wide picked = qMin(Wide(lines), total);
    if (total - winning < picked)
        return 1.0L;
    // The chance that no picked line wins: C(total - winning, picked) / C(total, picked).
    long double logNone = 0;
    for (Wide i = 0; i < picked; ++i)
        logNone +=
            std::log1p(-static_cast<long double>(winning) / static_cast<long double>(total - i));
    return -std::expm1(logNone);
}

} // namespace

std::optional<long double> RandomOrBetter(const Game& game, qsizetype lines, qsizetype tier) {
    const std::optional<QList<quint64>> winners =
        GameProblem(game).isEmpty() ? LineWinners(game) : std::nullopt;
    if (!winners || tier < 0 || tier >= winners->size())
        return std::nullopt;
    quint64 sum = 0;
    for (qsizetype t = 0; t <= tier; ++t)
        sum += winners->at(t);
    return RandomWinning(game, lines, sum);
}

std::optional<long double> RandomAny(const Game& game, qsizetype lines) {
    if (game.tiers.isEmpty())
        return std::nullopt;
    return RandomOrBetter(game, lines, game.tiers.size() - 1);
}

} // namespace SetChances
