#include "games/ExpectedValue.h"

#include "runtime/Chances.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ExpectedValue {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("ExpectedValue", text);
}

long double ChanceOf(const GameOdds::Odds& odds) {
    return odds.outcomes == 0
               ? 0.0L
               : static_cast<long double>(odds.winners) / static_cast<long double>(odds.outcomes);
}

QString Share(double share) {
    return QString::number(share, 'g', 4);
}

} // namespace

double ShareKept(double lambda) {
    if (!(lambda > 0))
        return 1;
    // expm1 keeps the digits that 1 - exp(-lambda) would lose for a small lambda.
    return -std::expm1(-lambda) / lambda;
}

Value Evaluate(const Game& game, const Assumptions& assumptions) {
    Value value;
    if (!game.price) {
        value.why = Tr("%1 records no price of a play").arg(game.Title());
        return value;
    }
    if (game.tiers.isEmpty()) {
        value.why = Tr("%1 has no prize tiers").arg(game.Title());
        return value;
    }
    if (!(assumptions.jackpot >= 0) || !(assumptions.cashShare > 0) ||
        !(assumptions.cashShare <= 1) || !(assumptions.tax >= 0) || !(assumptions.tax <= 1) ||
        !(assumptions.sold >= 1) || !std::isfinite(assumptions.jackpot) ||
        !std::isfinite(assumptions.sold)) {
        value.why = Tr("the jackpot must be at least 0, the cash share above 0 and at most 1, "
                       "the tax from 0 to 1, and the plays sold at least 1");
        return value;
    }
    value.currency = game.price->currency;
    value.price = double(game.price->hundredths) / 100;
    Game onePlay = game;
    onePlay.playsPerTicket = 1;
    const double keep = 1 - assumptions.tax;
    // The jackpot's value at a jackpot of 1, so that the break-even follows without a search.
    long double perUnitJackpot = 0;
    long double rest = 0;
    for (qsizetype t = 0; t < game.tiers.size(); ++t) {
        const GameTier& tier = game.tiers[t];
        const std::optional<GameOdds::Odds> odds = GameOdds::TierOdds(onePlay, t);
        if (!odds) {
            value.why = Tr("the odds of %1, tier \"%2\", cannot be counted exactly")
                            .arg(game.Title(), tier.text);
            return value;
        }
        TierValue row;
        row.tier = tier.text;
        row.odds = *odds;
        row.chance = Chances::OneInText(odds->outcomes, odds->winners);
        const long double chance = ChanceOf(*odds);
        if (tier.amount && tier.amount->currency == value.currency) {
            row.paid = Paid::Fixed;
            row.prize = double(tier.amount->hundredths) / 100 * keep;
            if (t == 0)
                value.topFixed = true;
        } else if (tier.freeTicket) {
            // A free play is a play: worth what one costs, and no income to tax.
            row.paid = Paid::FreeTicket;
            row.prize = value.price;
        } else if (t == 0) {
            row.paid = Paid::Jackpot;
            value.othersExpected = (assumptions.sold - 1) * double(chance);
            value.shareKept = ShareKept(value.othersExpected);
            value.jackpotCash = assumptions.jackpot * assumptions.cashShare * keep;
            row.prize = value.jackpotCash * value.shareKept;
            perUnitJackpot = chance * assumptions.cashShare * keep * value.shareKept;
        } else {
            row.paid = Paid::LeftOut;
            value.leftOut << tier.text;
        }
        row.contribution = double(chance * row.prize);
        if (row.paid != Paid::Jackpot)
            rest += chance * row.prize;
        value.perPlay += row.contribution;
        value.tiers << row;
    }
    if (value.topFixed) {
        value.breakEven = BreakEven::NoJackpot;
    } else if (rest >= value.price) {
        value.breakEven = BreakEven::Always;
    } else if (!(perUnitJackpot > 0)) {
        value.breakEven = BreakEven::Never;
    } else {
        value.breakEven = BreakEven::At;
        value.breakEvenJackpot = double((value.price - rest) / perUnitJackpot);
    }
    return value;
}

QString AmountText(double amount, const QString& currency, int decimals) {
    QString text = QString::number(std::abs(amount), 'f', decimals);
    const qsizetype point = text.indexOf(u'.');
    for (qsizetype at = (point < 0 ? text.size() : point) - 3; at > 0; at -= 3)
        text.insert(at, u',');
    // A figure that rounds to nothing carries no sign.
    if (amount < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(u'-');
    return currency.isEmpty() ? text : text + u' ' + currency;
}

std::optional<double> ParseAmount(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^(?:\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double amount = QString(trimmed).remove(u',').toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

QString ReturnText(const Value& value) {
    return Tr("Expected return per play: %1, at a price of %2")
        .arg(AmountText(value.perPlay, value.currency), AmountText(value.price, value.currency));
}

QStringList Notes(const Game& game, const Assumptions& assumptions, const Value& value) {
    QStringList notes;
    if (!value.why.isEmpty())
        return notes;
    if (value.topFixed) {
        notes << Tr("The top prize is a fixed amount, paid to every winner: no jackpot to "
                    "enter.");
    } else {
        if (assumptions.cashShare < 1)
            notes << Tr("The jackpot is taken as cash, %1 of the advertised sum.")
                         .arg(Share(assumptions.cashShare));
        if (assumptions.sold <= 1)
            notes << Tr("No plays sold were entered: the jackpot is counted as never shared, "
                        "which overstates it.");
        else
            notes << Tr("Sharing: the other winners X are counted as Poisson with mean "
                        "λ = (sold - 1) x P(jackpot) = %1; a winner keeps "
                        "E[1/(1+X)] = (1 - e^-λ) / λ = %2 of the jackpot on average.")
                         .arg(QString::number(value.othersExpected, 'g', 4),
                              QString::number(value.shareKept, 'g', 4));
    }
    if (assumptions.tax > 0)
        notes << Tr("Cash prizes are counted after a tax of %1.").arg(Share(assumptions.tax));
    if (std::any_of(value.tiers.begin(), value.tiers.end(),
                    [](const TierValue& tier) { return tier.paid == Paid::FreeTicket; }))
        notes << Tr("A free play is counted at the price of a play, untaxed.");
    switch (value.breakEven) {
    case BreakEven::At: {
        notes << Tr("Break-even jackpot: %1 (advertised), at these plays sold.")
                     .arg(AmountText(value.breakEvenJackpot, value.currency, 0));
        const std::optional<Money>& largest = game.largestJackpot;
        if (largest && largest->currency == value.currency &&
            value.breakEvenJackpot > double(largest->hundredths) / 100)
            notes << Tr("The expected return is below the price for every jackpot the lottery "
                        "has paid.");
        else if (value.perPlay < value.price)
            notes << Tr("The expected return is below the price at the jackpot entered.");
        break;
    }
    case BreakEven::Always:
        notes << Tr("The other prizes alone return the price: every jackpot breaks even.");
        break;
    case BreakEven::Never:
        notes << Tr("No jackpot breaks even: nothing of it reaches the player.");
        break;
    case BreakEven::NoJackpot:
        if (value.perPlay < value.price)
            notes << Tr("The expected return is below the price.");
        break;
    }
    if (!value.leftOut.isEmpty())
        notes << Tr("Left out, as shares of a pool of unknown size or of no known amount: %1.")
                     .arg(value.leftOut.join(QStringLiteral(", ")));
    return notes;
}

QString Summary(const Game& game, const Assumptions& assumptions, const Value& value) {
    if (!value.why.isEmpty())
        return value.why;
    return (QStringList{ReturnText(value)} + Notes(game, assumptions, value))
        .join(QLatin1Char('\n'));
}

QString SoldNote() {
    return Tr("Plays sold: the more there are, the likelier the jackpot is shared. Sales rise "
              "with the jackpot, most steeply near a record; lotteries publish the sales of "
              "past draws, and a draw with a similar jackpot is the best guide.");
}

} // namespace ExpectedValue
