#include "games/GameCheck.h"

#include "games/GameOdds.h"
#include "runtime/Chances.h"

#include <QCoreApplication>

namespace GameCheck {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("GameCheck", text);
}

QString TierField(qsizetype tier) {
    return QStringLiteral("tiers[%1]").arg(tier);
}

// The limits every window and command draws and checks within, so that a game this check
// passes is offered everywhere rather than dropped by one of them.
constexpr int kMostMainPicked = 9;
constexpr int kMostSecondPicked = 2;
constexpr int kLargestNumber = 255;
constexpr int kMostPlaysPerTicket = 100;

// Why a pool cannot be drawn; empty when it can.
QString PoolProblem(const GamePool& pool, int mostPicked) {
    if (pool.drawn < 1)
        return Tr("cannot be drawn: it must pick 1 number or more, not %1").arg(pool.drawn);
    if (pool.size < 1)
        return Tr("cannot be drawn: it must hold 1 number or more, not %1").arg(pool.size);
    if (pool.size > kMaxPoolSize)
        return Tr("cannot be drawn: it holds %1 numbers, more than the %2 a pool may hold")
            .arg(pool.size)
            .arg(kMaxPoolSize);
    if (!pool.repeats && pool.drawn > pool.size)
        return Tr("cannot be drawn: it picks %1 different numbers from only %2")
            .arg(pool.drawn)
            .arg(pool.size);
    if (pool.lowest < 0)
        return Tr("cannot be drawn: its lowest number %1 is below 0").arg(pool.lowest);
    if (pool.drawn > mostPicked)
        return Tr("picks %1 numbers; a ticket here holds at most %2 from this pool")
            .arg(pool.drawn)
            .arg(mostPicked);
    if (qint64(pool.lowest) + pool.size - 1 > kLargestNumber)
        return Tr("its numbers run to %1; the numbers of a pool go up to %2 at most")
            .arg(qint64(pool.lowest) + pool.size - 1)
            .arg(kLargestNumber);
    return {};
}

// Why no draw can satisfy the rule itself, before the tiers above it are considered.
QString RuleProblem(const Game& game, const TierRule& rule) {
    if (rule.main < 0 || rule.main > game.main.drawn)
        return Tr("can never be won: it asks for %1 main numbers of the %2 a ticket holds")
            .arg(rule.main)
            .arg(game.main.drawn);
    if (!game.second.IsUsed() && rule.second != 0)
        return Tr("can never be won: it asks for %1 second-pool numbers, and the game has no "
                  "second pool")
            .arg(rule.second);
    if (rule.second < 0 || (game.second.IsUsed() && rule.second > game.second.drawn))
        return Tr("can never be won: it asks for %1 second-pool numbers of the %2 a ticket holds")
            .arg(rule.second)
            .arg(game.second.drawn);
    if (rule.bonus == BonusRule::Matched && !game.bonusBall)
        return Tr("can never be won: it asks for the bonus ball, and the game draws none");
    if (rule.bonus == BonusRule::Matched && rule.main == game.main.drawn)
        return Tr("can never be won: the bonus ball cannot match when every main number has");
    return {};
}

} // namespace

QList<Problem> Check(const Game& game) {
    QList<Problem> problems;
    const QString mainProblem = PoolProblem(game.main, kMostMainPicked);
    if (!mainProblem.isEmpty())
        problems.append({QStringLiteral("pools.main"), mainProblem});
    if (game.second.IsUsed() || game.second.size != 0) {
        const QString secondProblem = PoolProblem(game.second, kMostSecondPicked);
        if (!secondProblem.isEmpty())
            problems.append({QStringLiteral("pools.second"), secondProblem});
    }
    if (game.bonusBall && mainProblem.isEmpty() && !game.main.repeats &&
        game.main.size <= game.main.drawn)
        problems.append({QStringLiteral("pools.bonus"),
                         Tr("cannot be drawn: no number is left in the main pool after its draw")});
    if (game.bonusBall && game.main.repeats)
        problems.append({QStringLiteral("pools.bonus"),
                         Tr("cannot be drawn from a main pool whose numbers repeat")});
    if (game.playsPerTicket < 1 || game.playsPerTicket > kMostPlaysPerTicket)
        problems.append(
            {QStringLiteral("plays_per_ticket"),
             Tr("must be from 1 to %1, not %2").arg(kMostPlaysPerTicket).arg(game.playsPerTicket)});
    if (game.tiers.isEmpty())
        problems.append({QStringLiteral("tiers"), Tr("a game needs at least one tier")});
    // The jackpot is weighed against the price of a play; in another currency it could not be.
    if (game.largestJackpot && game.price && game.largestJackpot->currency != game.price->currency)
        problems.append({QStringLiteral("largest_jackpot.currency"),
                         Tr("is %1, and the price is in %2: give the jackpot in the price's "
                            "currency")
                             .arg(game.largestJackpot->currency, game.price->currency)});
    if (!problems.isEmpty())
        return problems; // the tiers cannot be judged against pools that cannot be drawn

    for (qsizetype i = 0; i < game.tiers.size(); ++i) {
        const GameTier& tier = game.tiers[i];
        if (tier.rule.asPublished)
            continue;
        if (game.main.repeats) {
            problems.append({TierField(i), Tr("counts matched numbers, but the main numbers "
                                              "repeat as digits do; only play types kept as "
                                              "published apply")});
            continue;
        }
        bool duplicate = false;
        for (qsizetype j = 0; j < i && !duplicate; ++j) {
            if (!game.tiers[j].rule.asPublished && game.tiers[j].rule == tier.rule) {
                problems.append({TierField(i), Tr("has the same rule as tier %1 (\"%2\")")
                                                   .arg(j + 1)
                                                   .arg(game.tiers[j].text)});
                duplicate = true;
            }
        }
        if (duplicate)
            continue;
        const QString ruleProblem = RuleProblem(game, tier.rule);
        if (!ruleProblem.isEmpty()) {
            problems.append({TierField(i), ruleProblem});
            continue;
        }
        const std::optional<GameOdds::Odds> exact = GameOdds::TierOdds(game, i);
        if (!exact) {
            problems.append({TierField(i), Tr("its odds are too large to count exactly")});
            continue;
        }
        if (exact->winners == 0) {
            problems.append({TierField(i), Tr("can never be won: every draw that satisfies it "
                                              "wins a tier above it first")});
            continue;
        }
        if (tier.odds && !GameOdds::Agrees(*tier.odds, *exact))
            problems.append(
                {TierField(i) + QStringLiteral(".odds"),
                 Tr("the published odds %1 disagree with the exact odds of the rule, %2")
                     .arg(tier.odds->text, Chances::OneInText(exact->outcomes, exact->winners))});
    }
    return problems;
}

} // namespace GameCheck
