#pragma once

#include "games/Game.h"
#include "games/GameOdds.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <optional>
#include <span>

// What a whole set of lines buys: over every equally likely draw of a game (main numbers,
// bonus ball, second pool), how many draws give each tier as the best prize of the set. A
// player buys ten lines or a wheel, not one line, and the odds of one line do not say how
// likely the set is to win something. Every figure is a count of draws, kept exact; floating
// point appears only in the comparison with lines picked at random, whose chance is a ratio
// of products too large to hold exactly.
namespace SetChances {

__extension__ typedef unsigned __int128 Wide;

struct Counts {
    quint64 draws = 0;   // every equally likely draw of the game
    qsizetype lines = 0; // the lines of the set, duplicates included
    // Per tier of the game (an index into game.tiers, the top prize first): the draws for
    // which it is the best prize any line of the set wins.
    QList<quint64> best;
    // Per tier: the pairs of a line and a draw for which that line wins that tier. Divided
    // by draws it is the expected number of lines of the set winning the tier; it is the
    // same for every set of that many lines, as a wheel spreads wins but cannot add any.
    QList<Wide> lineWins;

    quint64 Nothing() const;
    // The draws for which the set wins tier `tier` or a better one.
    quint64 OrBetter(qsizetype tier) const;
    // The draws for which the set wins any tier.
    quint64 Any() const;
    friend bool operator==(const Counts&, const Counts&) = default;
};

enum class Status { Done, Stopped, NotCountable };

struct Result {
    Status status = Status::NotCountable;
    Counts counts;
    QString why; // for NotCountable: what keeps the game or the lines from being counted
};

// A stop flag checked often, and the progress as main draws gone through out of all of them,
// so a window can run the count on a thread of its own and cancel it. Progress is told at
// most about a thousand times.
struct Control {
    const std::atomic<bool>* stop = nullptr;
    std::function<void(quint64 done, quint64 total)> progress;
};

// The exact counts for the set. Each line holds the game's count of main numbers and of
// second-pool numbers, in their pools. A game whose numbers repeat or that has a tier no
// count of matches expresses cannot be counted, nor one whose second pool (times the bonus
// ball) has more than 16,384 draws.
Result Count(const Game& game, std::span<const Ticket> lines, const Control& control = {});

// The same counts by a plain loop over every draw and every line, for checking Count on
// small games: hopeless for a real game with many lines.
Result CountPlainly(const Game& game, std::span<const Ticket> lines, const Control& control = {});

// The chance that `lines` different lines picked at random (each set of that many different
// lines equally likely, as quick picks are) win tier `tier` or better: exactly the mean of
// the chance over every such set, which is 1 - C(T - a, n) / C(T, n) for the T lines the game
// has and the a of them that win against any one draw. Computed in long double. nullopt
// where the game cannot be counted.
std::optional<long double> RandomOrBetter(const Game& game, qsizetype lines, qsizetype tier);
// The same for any tier.
std::optional<long double> RandomAny(const Game& game, qsizetype lines);

// One row of the figures of a set, as every place that shows them lays them out: a tier, or
// any prize at all for the last row.
struct Row {
    QString tier;
    quint64 best = 0;       // draws giving it as the set's best prize (any: every winning one)
    quint64 orBetter = 0;   // draws giving it or a better tier
    QString chance;         // orBetter in draws, "1 in N"; empty when no draw gives it
    long double random = 0; // the chance of it or better for random lines (RandomOrBetter)
    QString randomChance;   // the same as "1 in N"
    Wide lineWins = 0;      // lines winning it, over all draws (any: every winning line)
    QString expected;       // lineWins / draws: the lines winning it at one draw, on average
};

// A row per tier, the top prize first, and a last row for any prize.
QList<Row> Rows(const Game& game, const Counts& counts);

// What the set returns at one draw on average, where the prizes are known: per tier, the lines
// expected to win it (lineWins / draws) times its prize, a free play at the price of one. That
// is the sum of what each line returns on its own, so it is the same for any set of as many
// lines, random or wheeled: a wheel cannot raise it. Tiers that share a pool are not counted;
// a tier whose prize is not known at all leaves the return unknown.
struct SetReturn {
    bool known = false;
    QString currency;
    long double amount = 0; // the whole set's expected return
    long double cost = 0;   // the set's lines at the price of a play
    bool sharedLeftOut = false;
};
SetReturn ExpectedReturn(const Game& game, const Counts& counts);
// "Expected return 1.53 GBP at a cost of 10.00 GBP, the same for any 5 lines: a wheel cannot
// raise it; prizes of shared tiers not counted"; empty where it is not known.
QString ReturnText(const SetReturn& setReturn, qsizetype lines);

// "1 in 2,330,636" for `winners` of `draws`, in the program's one odds text; empty for none.
QString ChanceText(quint64 winners, quint64 draws);
// The same for a chance as a number; empty for 0.
QString ChanceText(long double chance);
// The whole number in digits, grouped by commas: "2,388,046,122".
QString CountText(Wide count);
// The expected number of lines, lineWins / draws, to four significant digits.
QString ExpectedText(Wide lineWins, quint64 draws);

} // namespace SetChances
