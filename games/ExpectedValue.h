#pragma once

#include "games/Game.h"
#include "games/GameOdds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What one play of a game returns on average at a given jackpot: each tier's exact chance
// times what a winning play takes home, summed. Exact chances come from the tier rules;
// amounts are worked in floating point, as no one pays a fraction of a cent anyway.
//
// The jackpot is the top tier's prize, split among every play that wins it. The other
// winners, X, are taken as Poisson with mean lambda = (sold - 1) x P(jackpot): each of the
// other plays sold wins on its own with that small chance. A winning play then takes
// jackpot / (1 + X), whose mean is E[1/(1+X)] = (1 - e^-lambda) / lambda (1 as lambda goes
// to 0: no one else can win). Fixed tiers pay their amount to every winner, a free play is
// worth its price, and a tier that shares a pool of unknown size is left out, which the
// result says.
namespace ExpectedValue {

// What the player supplies about one draw.
struct Assumptions {
    double jackpot = 0;   // as advertised, in units of the price's currency
    double cashShare = 1; // the part of the advertised jackpot paid as cash; 1 for all of it
    double tax = 0;       // the rate taken from cash prizes, 0 to 1
    double sold = 1;      // the plays sold for the draw, this one included
};

enum class Paid {
    Jackpot,    // the top tier: the jackpot, shared among its winners
    Fixed,      // a fixed amount to every winner
    FreeTicket, // a free play, worth the price of one
    LeftOut,    // a share of a pool, or an amount not known: not counted
};

struct TierValue {
    QString tier;
    GameOdds::Odds odds; // for one play
    QString chance;      // "1 in N"
    Paid paid = Paid::LeftOut;
    double prize = 0;        // what a winning play takes home on average, after tax
    double contribution = 0; // the chance times the prize
};

enum class BreakEven {
    At,        // at breakEvenJackpot
    Always,    // the other tiers alone return the price: any jackpot does
    Never,     // nothing of the jackpot reaches the player (all taxed away, no cash)
    NoJackpot, // the top prize is a fixed amount: no jackpot to choose
};

struct Value {
    QString why; // what keeps the game from being valued; empty when it could be
    QString currency;
    double price = 0;
    QList<TierValue> tiers;
    bool topFixed = false;     // the top tier pays a fixed amount, whatever the jackpot
    double jackpotCash = 0;    // the jackpot as cash after tax, before any sharing
    double othersExpected = 0; // lambda: the other plays expected to win the jackpot
    double shareKept = 1;      // E[1/(1+X)]: the part of the jackpot a winner keeps on average
    double perPlay = 0;        // the expected return of one play
    QStringList leftOut;       // the tiers not counted
    BreakEven breakEven = BreakEven::Never;
    double breakEvenJackpot = 0; // the advertised jackpot at which perPlay equals the price
};

// E[1/(1+X)] for X Poisson with mean lambda: (1 - e^-lambda) / lambda, and 1 at lambda 0.
double ShareKept(double lambda);

// The expected return of one play of `game` under the assumptions. At a given count of plays
// sold the return rises in step with the jackpot, so a break-even jackpot exists unless
// nothing of it reaches the player. Sales do rise with the jackpot in practice, and with them
// the sharing: the break-even jackpot holds for the sales entered only.
Value Evaluate(const Game& game, const Assumptions& assumptions);

// "1,234.56 USD" with `decimals` places, thousands grouped as English writes them.
QString AmountText(double amount, const QString& currency, int decimals = 2);

// Reads an amount as a player types it: "100000000", "1,000,000,000", "2.50". Commas only
// between groups of three digits; nullopt for anything else and for a negative amount.
std::optional<double> ParseAmount(const QString& text);

// "Expected return per play: 0.30 USD, at a price of 2.00 USD".
QString ReturnText(const Value& value);
// The sentences that go with the figures, wherever they are shown: how the jackpot's sharing
// was counted, the break-even jackpot and, where the game file records the largest jackpot
// the lottery has paid and the break-even lies above it, that no jackpot paid so far was
// worth a play; then the tiers left out.
QStringList Notes(const Game& game, const Assumptions& assumptions, const Value& value);
// The return and the notes, one a line, as Quick Picks shows them; the reason where the game
// could not be valued.
QString Summary(const Game& game, const Assumptions& assumptions, const Value& value);

// A plain note on how to judge the plays sold for a draw.
QString SoldNote();

} // namespace ExpectedValue
