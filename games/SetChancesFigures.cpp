/*
 * Turns the raw counts of a set of lines into figures and display text. Rows combines the counts
 * with the chances of random lines, and ExpectedReturn with ReturnText weighs prizes against the
 * price. Two kinds of count run through it: best holds each draw once, under its best tier, while
 * lineWins adds up the wins of all lines and can exceed the number of draws.
 */
#include "games/SetChances.h"

#include "games/ExpectedValue.h"
#include "games/SetChancesLimits.h"
#include "runtime/Chances.h"

#include <cmath>

namespace SetChances {

using namespace detail;

// Cannot go below zero as long as each draw is in at most one entry of best.
quint64 Counts::Nothing() const {
    return draws - Any();
}

// Tiers run from best to worst, so this is a running sum: with best = {1, 2, 40}, tier 1 gives 3.
// A tier of -1 gives 0 and one past the end gives the full sum.
quint64 Counts::OrBetter(qsizetype tier) const {
    quint64 sum = 0;
    for (qsizetype t = 0; t <= tier && t < best.size(); ++t)
        sum += best[t];
    return sum;
}

quint64 Counts::Any() const {
    return OrBetter(best.size() - 1);
}

QList<Row> Rows(const Game& game, const Counts& counts) {
    QList<Row> rows;
    Wide allWins = 0;
    for (qsizetype tier = 0; tier < counts.best.size() && tier < game.tiers.size(); ++tier) {
        Row row;
        row.tier = game.tiers[tier].text;
        row.best = counts.best[tier];
        row.orBetter = counts.OrBetter(tier);
        row.random = RandomOrBetter(game, counts.lines, tier).value_or(0);
        // value() gives 0 where lineWins is shorter than the tiers.
        row.lineWins = counts.lineWins.value(tier);
        allWins += row.lineWins;
        rows.append(row);
    }
    Row any;
    any.tier = Tr("Any prize");
    any.best = counts.Any();
    any.orBetter = any.best;
    any.random = RandomAny(game, counts.lines).value_or(0);
    any.lineWins = allWins;
    rows.append(any);
    for (Row& row : rows) {
        row.chance = ChanceText(row.orBetter, counts.draws);
        row.randomChance = ChanceText(row.random);
        row.expected = ExpectedText(row.lineWins, counts.draws);
    }
    return rows;
}

// Returns early, without setting known, when the price, the draws or a tier's worth is missing.
SetReturn ExpectedReturn(const Game& game, const Counts& counts) {
    SetReturn result;
    if (!game.price || counts.draws == 0 || counts.lineWins.size() != game.tiers.size())
        return result;
    const Money& price = *game.price;
    long double perDraw = 0;
    bool counted = false;
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const GameTier& paid = game.tiers[tier];
        qint64 hundredths = 0;
        if (paid.amount && paid.amount->currency == price.currency) {
            hundredths = paid.amount->hundredths;
        } else if (paid.freeTicket) {
            // A free ticket is worth the price of one line.
            hundredths = price.hundredths;
        } else if (paid.shared) {
            result.sharedLeftOut = true;
            continue;
        } else {
            return result; // a prize no one knows: any figure would be a guess
        }
        counted = true;
        perDraw +=
            static_cast<long double>(counts.lineWins[tier]) * static_cast<long double>(hundredths);
    }
    // With shared tiers alone there is nothing to average, so the return stays unknown.
    if (!counted)
        return result;
    result.known = true;
    result.currency = price.currency;
    // The mean per draw, taken from hundredths to whole units: 50 line wins of 1,000 hundredths
    // over 10,000 draws give 0.05.
    result.amount = perDraw / static_cast<long double>(counts.draws) / 100;
    result.cost =
        static_cast<long double>(counts.lines) * static_cast<long double>(price.hundredths) / 100;
    return result;
}

QString ReturnText(const SetReturn& setReturn, qsizetype lines) {
    if (!setReturn.known)
        return {};
    const QString amount = ExpectedValue::AmountText(double(setReturn.amount), setReturn.currency);
    const QString cost = ExpectedValue::AmountText(double(setReturn.cost), setReturn.currency);
    QString text =
        lines == 1
            ? Tr("Expected return %1 at a cost of %2, the same for any line").arg(amount, cost)
            : Tr("Expected return %1 at a cost of %2, the same for any %3 lines: a "
                 "wheel cannot raise it")
                  .arg(amount, cost, QString::number(lines));
    if (setReturn.sharedLeftOut)
        text += Tr("; prizes of shared tiers not counted");
    return text;
}

// The do loop makes zero print as "0". Commas go in from the right, so positions further left stay
// valid: 1234567 becomes 1234,567 and then 1,234,567.
QString CountText(Wide count) {
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(count % 10))));
        count /= 10;
    } while (count > 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// OneInText takes the outcomes first, the reverse of the order here.
QString ChanceText(quint64 winners, quint64 draws) {
    return Chances::OneInText(draws, winners);
}

QString ChanceText(long double chance) {
    // The odds text works on whole counts: the chance as a count of 10^18 outcomes holds
    // more digits than either of its forms prints.
    constexpr quint64 kOutcomes = 1'000'000'000'000'000'000ULL;
    // Written as a negation so that a NaN gives empty text as well.
    if (!(chance > 0))
        return {};
    const quint64 winners =
        chance >= 1 ? kOutcomes
                    : quint64(std::llround(chance * static_cast<long double>(kOutcomes)));
    // A chance too small to round to one outcome, such as 10^-19, is shown as 1 in 10^18 rather
    // than as none.
    return ChanceText(qMax<quint64>(winners, 1), kOutcomes);
}

// A mean number of winning lines per draw, not a probability, so it can be above 1. Large values
// switch to exponent form: 12,000 prints as 1.2e+04.
QString ExpectedText(Wide lineWins, quint64 draws) {
    if (draws == 0)
        return {};
    const long double expected =
        static_cast<long double>(lineWins) / static_cast<long double>(draws);
    return QString::number(double(expected), 'g', 4);
}

} // namespace SetChances
