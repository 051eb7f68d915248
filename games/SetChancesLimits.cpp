/*
 * Decides whether a game and its lines can be counted, and prepares the result if so. Refusal runs
 * GameProblem and then LinesProblem, whose empty string means no objection, and fills in the
 * totals that need no walk through the draws.
 */
#include "games/SetChancesLimits.h"

#include "games/SetChancesMasks.h"

#include <QCoreApplication>

namespace SetChances::detail {

QString Tr(const char* text) {
    return QCoreApplication::translate("SetChances", text);
}

// Entries follow the order of the tiers. playsPerTicket is set to 1 on a copy, so the figures are
// for a single line; one tier without odds voids the whole list.
std::optional<QList<quint64>> LineWinners(const Game& game) {
    Game one = game;
    one.playsPerTicket = 1;
    QList<quint64> winners;
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const std::optional<GameOdds::Odds> odds = GameOdds::TierOdds(one, tier);
        if (!odds)
            return std::nullopt;
        winners.append(odds->winners);
    }
    return winners;
}

QString GameProblem(const Game& game) {
    const GamePool& main = game.main;
    const GamePool& second = game.second;
    if (main.drawn <= 0 || main.drawn > main.size || main.size > kMaxPoolSize || main.repeats ||
        (second.IsUsed() &&
         (second.drawn > second.size || second.size > kMaxPoolSize || second.repeats)))
        return Tr("%1 draws numbers that can repeat or cannot be drawn").arg(game.Title());
    if (game.bonusBall && main.size <= main.drawn)
        return Tr("%1 leaves no number for its bonus ball").arg(game.Title());
    for (const GameTier& tier : game.tiers) {
        if (tier.rule.asPublished)
            return Tr("%1 has a tier that is no count of matched numbers").arg(game.Title());
    }
    if (game.tiers.size() > kMaxTiers)
        return Tr("%1 has more than %2 tiers").arg(game.Title()).arg(kMaxTiers);
    // Refusal dereferences both of these optionals without a test of its own, so this check must
    // stay.
    if (!GameOdds::Outcomes(game) || !LineWinners(game))
        return Tr("the draws of %1 are too many to count").arg(game.Title());
    return {};
}

// An empty set passes, and so does the same line given twice. Messages number the lines from 1.
QString LinesProblem(const Game& game, std::span<const Ticket> lines) {
    if (qsizetype(lines.size()) > kMaxLines)
        return Tr("at most %1 lines can be counted together").arg(kMaxLines);
    const NumberMask mainPool = Span(0, game.main.size);
    const NumberMask secondPool = Span(0, qMax(game.second.size, 0));
    const int secondDrawn = qMax(game.second.drawn, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Ticket& line = lines[i];
        // The right count alone is not enough: a number outside the pool must be ruled out too.
        if (line.main.Count() != game.main.drawn || !(line.main & ~mainPool).Empty() ||
            line.second.Count() != secondDrawn || !(line.second & ~secondPool).Empty())
            return Tr("line %1 does not hold the numbers a play of %2 holds")
                .arg(i + 1)
                .arg(game.Title());
    }
    return {};
}

std::optional<Result> Refusal(const Game& game, std::span<const Ticket> lines, Result& result) {
    QString why = GameProblem(game);
    if (why.isEmpty())
        why = LinesProblem(game, lines);
    if (!why.isEmpty()) {
        result.why = why;
        return result;
    }
    // Reached only after both checks have passed.
    const QList<quint64> winners = *LineWinners(game);
    result.counts.draws = *GameOdds::Outcomes(game);
    result.counts.lines = qsizetype(lines.size());
    result.counts.best = QList<quint64>(game.tiers.size(), 0);
    // Depends on how many lines there are, not on their numbers: 258 winning draws per line and 10
    // lines give 2,580, with a draw counted once for each line it pays.
    for (const quint64 perLine : winners)
        result.counts.lineWins.append(Wide(perLine) * Wide(lines.size()));
    return std::nullopt;
}

} // namespace SetChances::detail
