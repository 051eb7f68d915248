#pragma once

#include "runtime/NumberMask.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <bit>
#include <optional>
#include <span>

// One lottery in one era of its rules: the pools a ticket is filled from and drawn from,
// and the prize tiers, each a rule a program can evaluate.

// A pool: `drawn` numbers out of `size`, numbered from `lowest`. With `repeats` each number
// is drawn on its own, as digits are, so the same number may come up more than once.
struct GamePool {
    int drawn = 0;
    int size = 0;
    int lowest = 1;
    bool repeats = false;
    QString name; // "Powerball", "Lucky Stars"; may be empty for the main pool

    bool IsUsed() const { return drawn > 0; }
    int Highest() const { return lowest + size - 1; }
    // What one number of the pool is called ("Lucky Star" of the "Lucky Stars"), for a column
    // that holds one of them; empty where the pool has no name.
    QString NumberName() const;
    friend bool operator==(const GamePool&, const GamePool&) = default;
};

// Whether a tier asks for the bonus ball: it must be among the ticket's numbers, must not
// be, or does not matter.
enum class BonusRule { Any, Matched, NotMatched };

// What a ticket must match to win a tier. A tier "as published" is a play type that no
// count of matched numbers expresses (a straight, a box, a pair); nothing here evaluates
// it, and nothing guesses its meaning.
struct TierRule {
    bool asPublished = false;
    int main = 0;   // main numbers matched, exactly
    int second = 0; // second-pool numbers matched, exactly
    BonusRule bonus = BonusRule::Any;

    friend bool operator==(const TierRule&, const TierRule&) = default;
};

// Published odds as printed: "1 in 2,330,636" or "1 in 38.32", kept as the whole number
// of hundredths (or whatever the last printed digit is) so that the printed rounding is
// known exactly: the value is `scaled` / 10^`decimals`.
struct PublishedOdds {
    quint64 scaled = 0;
    int decimals = 0;
    QString text;

    friend bool operator==(const PublishedOdds&, const PublishedOdds&) = default;
};

// An amount of money in hundredths of its currency's unit, so that sums are exact.
struct Money {
    qint64 hundredths = 0;
    QString currency; // ISO 4217: "GBP", "USD"

    friend bool operator==(const Money&, const Money&) = default;
};

// "1,000,000.00 USD": the amount with its currency's code, never a symbol that two
// currencies share.
QString MoneyText(const Money& money);
// "30.00": the amount alone, as a file of figures holds it.
QString AmountText(const Money& money);

struct GameTier {
    QString text;
    TierRule rule;
    std::optional<PublishedOdds> odds;
    QString prize; // where it is fixed, as the lottery states it ("£30"); empty otherwise
    // What the tier pays, where the file says: a fixed amount, a share of a pool, or a free
    // play. At most one holds; none of them where it is not known.
    std::optional<Money> amount = std::nullopt;
    bool shared = false;
    bool freeTicket = false;
};

// Where a lottery publishes its results file, as the game file of its era in force names
// it: fetched only when the player asks for an update.
struct ResultSource {
    QString url;    // https only
    QString layout; // one of ResultSourceLayouts(): "uk-lotto", "ny-powerball", ...
    bool zip = false;
    QString source; // where the address itself is published

    friend bool operator==(const ResultSource&, const ResultSource&) = default;
};

// The layouts of published result files this program reads, as a game file names them.
const QStringList& ResultSourceLayouts();

struct Game {
    QString id;
    QString family; // the lottery across its eras ("powerball"); empty for a game on its own
    QString name;
    QString country;
    QString era; // "2002 rules" for the built-in catalogue; empty for a file's game
    QDate validFrom;
    QDate validTo;                 // null: still in force, or until the next era of its family
    bool gapAfter = false;         // no draws were held between validTo and the next era
    QList<Qt::DayOfWeek> drawDays; // empty where the schedule is not known
    std::optional<Money> price;    // of one play
    // The cash a jackpot winner may take instead of the advertised sum paid over the years, as
    // a share of it; not known where the file gives none (or where the jackpot is paid whole).
    std::optional<double> cashShare;
    // The largest jackpot the lottery has paid in this era, as advertised; not known where
    // the file gives none.
    std::optional<Money> largestJackpot;
    int claimDays = 0; // days from the draw to claim a prize; 0: not published
    QString claimRule; // whose rule claimDays is, where it differs by place
    QString notes;
    QList<ResultSource> results; // several where the lottery splits its history
    GamePool main;
    GamePool second; // unused (drawn 0) when the player picks from one pool only
    bool bonusBall = false;
    QString bonusName;
    int playsPerTicket = 1;
    QString source;
    QList<GameTier> tiers;
    QString file;   // the game file it was read from; empty for a built-in game
    QString record; // the catalogue record's Key, for a built-in game; its id may differ

    // "UK: National Lotto (2002 rules)", "UK: Lotto"
    QString Title() const;

    bool InForceOn(const QDate& date) const {
        return (validFrom.isNull() || date >= validFrom) && (validTo.isNull() || date <= validTo);
    }
    bool IsDrawDay(const QDate& date) const {
        return drawDays.isEmpty() || drawDays.contains(Qt::DayOfWeek(date.dayOfWeek()));
    }
    // The first draw day on or after `date`; `date` itself where the days are not known.
    QDate NextDrawOnOrAfter(const QDate& date) const;
    // "from 2009-01-07 to 2012-01-14", "from 2015-10-07"; empty for an undated game.
    QString DatesText() const;
};

// A pool's numbers as a NumberMask: bit i stands for the pool's number lowest + i. Pools
// hold at most kMaxPoolSize numbers.
constexpr int kMaxPoolSize = 128;

// The numbers of `pool` as a mask; nullopt when one lies outside the pool.
std::optional<NumberMask> MaskOf(const GamePool& pool, std::span<const int> numbers);

// One play: the player's numbers.
struct Ticket {
    NumberMask main;
    NumberMask second;
};

// One draw: its numbers, and the bonus ball (its mask empty when the game has none).
struct Draw {
    NumberMask main;
    NumberMask second;
    NumberMask bonus;
};

// Which tier a play wins, from the counts of matched numbers: a table built once per game,
// so that evaluating a play is a few mask operations and one look-up.
class TierEvaluator {
public:
    static constexpr int kNoPrize = -1;
    // An "as published" tier stands before any tier the play's matches satisfy, so what the
    // play won cannot be told from its matches.
    static constexpr int kCannotTell = -2;

    explicit TierEvaluator(const Game& game);

    // The index into the game's tiers of the prize, kNoPrize or kCannotTell.
    int TierOf(const Ticket& ticket, const Draw& draw) const {
        const int main = (ticket.main & draw.main).Count();
        const int second = (ticket.second & draw.second).Count();
        const int bonus = !(ticket.main & draw.bonus).Empty() ? 1 : 0;
        return TierOf(main, second, bonus != 0);
    }

    // The same from the counts themselves; counts beyond the pools win nothing.
    int TierOf(int main, int second, bool bonusMatched) const {
        if (main < 0 || main >= m_mainCounts || second < 0 || second >= m_secondCounts)
            return kNoPrize;
        return m_table[(main * m_secondCounts + second) * 2 + (bonusMatched ? 1 : 0)];
    }

private:
    int m_mainCounts = 0;
    int m_secondCounts = 0;
    QList<int> m_table; // [(main * m_secondCounts + second) * 2 + bonus]
};

// The first tier whose rule holds for the counts, kNoPrize or kCannotTell, walking the
// tiers; TierEvaluator gives the same answer from its table.
int FirstTierHolding(const Game& game, int main, int second, bool bonusMatched);

// Whether the rule holds for those counts; an "as published" rule never does.
bool RuleHolds(const TierRule& rule, int main, int second, bool bonusMatched);
