#pragma once

#include "games/SetChances.h"

#include <climits>
#include <optional>
#include <span>

// What can be counted: the limits of the counts, the checks against them that every count
// makes first, and what one line's odds alone give.
namespace SetChances::detail {

// The rank of "no prize": worse than every tier.
constexpr int kNoRank = INT_MAX;
// A draw of the second pool, times the bonus ball, is one bit of a mask; past this many bits
// the masks would cost more than they save.
constexpr qsizetype kMaxSubDraws = 16384;
constexpr qsizetype kMaxLines = 100000;
// Tiers are kept as bits of one word while a draw is resolved.
constexpr qsizetype kMaxTiers = 63;

inline int RankOf(int tier) {
    return tier >= 0 ? tier : kNoRank;
}

// Every text of the counts, in the one translation context "SetChances".
QString Tr(const char* text);

// Per tier, the draws one play wins it; nullopt where the game has no such figures.
std::optional<QList<quint64>> LineWinners(const Game& game);

// What keeps the game from being counted; empty when nothing does.
QString GameProblem(const Game& game);

QString LinesProblem(const Game& game, std::span<const Ticket> lines);

// The checks both counts share, and the counts that follow from one line's odds alone.
std::optional<Result> Refusal(const Game& game, std::span<const Ticket> lines, Result& result);

} // namespace SetChances::detail
