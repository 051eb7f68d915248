#include "games/SetChances.h"

#include "games/SetChancesLimits.h"
#include "games/SetChancesMasks.h"
#include "runtime/Chances.h"

#include <vector>

namespace SetChances {

using namespace detail;

Result CountPlainly(const Game& game, std::span<const Ticket> lines, const Control& control) {
    Result result;
    if (std::optional<Result> refused = Refusal(game, lines, result))
        return *refused;
    const TierEvaluator evaluator(game);
    const quint64 mainDraws = *Chances::Binomial(game.main.size, game.main.drawn);
    const std::vector<NumberMask> seconds = game.second.IsUsed()
                                                ? AllDraws(game.second.drawn, game.second.size)
                                                : std::vector<NumberMask>{NumberMask{}};
    std::vector<Wide> lineWins(size_t(game.tiers.size()), 0);
    quint64 done = 0;
    const bool finished = ForEachDraw(game.main.drawn, game.main.size, [&](const NumberMask& main) {
        if (control.stop && control.stop->load(std::memory_order_relaxed))
            return false;
        if (control.progress)
            control.progress(done, mainDraws);
        ++done;
        std::vector<NumberMask> bonuses{NumberMask{}};
        if (game.bonusBall) {
            bonuses.clear();
            ForEachBit(Span(0, game.main.size) & ~main,
                       [&](int ball) { bonuses.push_back(With(NumberMask{}, ball)); });
        }
        for (const NumberMask& bonus : bonuses) {
            for (const NumberMask& second : seconds) {
                const Draw draw{main, second, bonus};
                int best = kNoRank;
                for (const Ticket& line : lines) {
                    const int tier = evaluator.TierOf(line, draw);
                    if (tier >= 0) {
                        ++lineWins[size_t(tier)];
                        best = qMin(best, tier);
                    }
                }
                if (best != kNoRank)
                    ++result.counts.best[best];
            }
        }
        return true;
    });
    if (!finished) {
        result.status = Status::Stopped;
        return result;
    }
    for (size_t t = 0; t < lineWins.size(); ++t)
        result.counts.lineWins[qsizetype(t)] = lineWins[t];
    result.status = Status::Done;
    return result;
}

} // namespace SetChances
