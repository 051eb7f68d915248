#pragma once

#include "games/SetChances.h"

// The chances of a set of tickets as the terminal shows them, for the odds of a file of
// tickets and for a wheel alike.
namespace SetChancesText {

// The lottery's title, the count of tickets and draws, a row per tier (the best prize in,
// this or better, at random, lines expected) and what each column means.
QString Table(const Game& game, const SetChances::Counts& counts,
              const QList<SetChances::Row>& rows);

} // namespace SetChancesText
