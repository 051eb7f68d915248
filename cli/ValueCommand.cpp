/*
 * Weighs one play of a lottery against its price and prints the result as text, CSV or JSON. Run
 * turns the options into a set of assumptions, stopping at the first bad one, and hands them with
 * the game to ExpectedValue::Evaluate. The report functions only lay out the finished value, so
 * nothing is written until the input has been accepted and the evaluation has succeeded. A lottery
 * whose first tier has a fixed amount takes its own path: it refuses a jackpot, and the text
 * report leaves out the jackpot and the plays sold.
 */
#include "cli/ValueCommand.h"

#include "cli/PoolArguments.h"
#include "games/ExpectedValue.h"
#include "quickpicks/QuickFormat.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Both the option's declaration and the check in Run read this list, so what is offered and what
// is accepted agree. A new name also needs a case in the switch that ends Run.
const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

// Contributions per play are fractions of a cent for all but the commonest tiers.
constexpr int kContributionDecimals = 4;

// Free functions have no tr() of their own. This class lends them one under the command's context,
// so their strings sit with the command's in a translation.
class Text {
    Q_DECLARE_TR_FUNCTIONS(ValueCommand)
};

// A share or a rate: "0.37", or "37%" as a player may write a tax.
std::optional<double> ShareOf(QString text) {
    // The blanks go first, or the percent sign of "37% " would not be the last character and would
    // be missed.
    text = text.trimmed();
    const bool percent = text.endsWith(u'%');
    if (percent)
        text.chop(1);
    const std::optional<double> number = ExpectedValue::ParseAmount(text);
    if (!number)
        return std::nullopt;
    // "37%" gives 0.37, but a bare "37" stays 37. No range is checked here: the callers' upper
    // limit of 1 is what turns such a number away.
    return percent ? *number / 100 : *number;
}

// These words are data for the CSV and JSON reports and so are not translated, unlike the cells of
// PrizeCell. The switch has no default, which lets a compiler warn when a new kind of payment has
// no case.
QString PaidText(const ExpectedValue::TierValue& tier) {
    switch (tier.paid) {
    case ExpectedValue::Paid::Jackpot:
        return QStringLiteral("jackpot");
    case ExpectedValue::Paid::Fixed:
        return QStringLiteral("fixed");
    case ExpectedValue::Paid::FreeTicket:
        return QStringLiteral("free_ticket");
    case ExpectedValue::Paid::LeftOut:
        break;
    }
    return QStringLiteral("left_out");
}

// A tier that is left out shows words in place of a figure, so that nobody adds it to the return.
// A free ticket shows the worth it was counted at.
QString PrizeCell(const ExpectedValue::TierValue& tier, const QString& currency) {
    switch (tier.paid) {
    case ExpectedValue::Paid::FreeTicket:
        return Text::tr("free play, %1").arg(ExpectedValue::AmountText(tier.prize, currency));
    case ExpectedValue::Paid::LeftOut:
        return Text::tr("not counted");
    case ExpectedValue::Paid::Jackpot:
    case ExpectedValue::Paid::Fixed:
        break;
    }
    return ExpectedValue::AmountText(tier.prize, currency);
}

// Works in two passes, as a column's width is known only once its longest cell has been seen: with
// "Chance" (6) and "1 in 24" (7) the width is 7 and the heading gets one blank in front. The table
// must have a first row, and no row may be longer than it, because that row sets the number of
// widths.
QString Table(const QList<QStringList>& table) {
    QList<qsizetype> widths(table.first().size(), 0);
    for (const QStringList& cells : table) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[c] = qMax(widths[c], cells[c].size());
    }
    QString out;
    for (const QStringList& cells : table) {
        QString line;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // Figures line up on the right, the tier's name on the left.
            const QString cell =
                c == 0 ? cells[c].leftJustified(widths[c]) : cells[c].rightJustified(widths[c]);
            line += (c == 0 ? QString() : QStringLiteral("  ")) + cell;
        }
        // A row whose last cell is empty would otherwise end in nothing but padding.
        while (line.endsWith(u' '))
            line.chop(1);
        out += line + u'\n';
    }
    return out;
}

// Puts what the figures rest on into one line, its parts joined by semicolons. With a fixed top
// prize only the tax is left to tell.
QString AssumptionsText(const ExpectedValue::Assumptions& assumptions,
                        const ExpectedValue::Value& value, bool shareFromFile) {
    QStringList parts;
    if (!value.topFixed) {
        QString jackpot =
            Text::tr("Jackpot %1 as advertised")
                .arg(ExpectedValue::AmountText(assumptions.jackpot, value.currency, 0));
        // A share of 1 changes nothing and is not mentioned. Four significant digits are shown
        // without trailing zeros: 0.5 stays "0.5" and 0.48768 becomes "0.4877". Both wordings hold
        // a single %1, so the same arg fills either.
        if (assumptions.cashShare < 1)
            jackpot += u' ' + (shareFromFile ? Text::tr("(cash share %1, from the game file)")
                                             : Text::tr("(cash share %1)"))
                                  .arg(QString::number(assumptions.cashShare, 'g', 4));
        parts << jackpot;
    }
    parts << Text::tr("tax %1").arg(QString::number(assumptions.tax, 'g', 4));
    // A fixed top prize is paid to every winner: how many plays are sold does not matter.
    if (!value.topFixed)
        parts << Text::tr("plays sold %1")
                     .arg(ExpectedValue::AmountText(assumptions.sold, QString(), 0));
    return parts.join(QStringLiteral("; "));
}

QString TextReport(const Game& game, const ExpectedValue::Assumptions& assumptions,
                   const ExpectedValue::Value& value, bool shareFromFile) {
    QString out = game.Title() + u'\n' + AssumptionsText(assumptions, value, shareFromFile) +
                  QStringLiteral("\n\n");
    // This heading row fixes the column count for Table, so each tier's row below must have four
    // cells too.
    QList<QStringList> table{
        {Text::tr("Tier"), Text::tr("Chance"), Text::tr("Prize after tax"), Text::tr("Per play")}};
    for (const ExpectedValue::TierValue& tier : value.tiers)
        table.append(
            {tier.tier, tier.chance, PrizeCell(tier, value.currency),
             ExpectedValue::AmountText(tier.contribution, value.currency, kContributionDecimals)});
    // Table ends its last row with a line break; the one added here makes the blank line before
    // the notes.
    out += Table(table) + u'\n';
    out += (value.topFixed ? Text::tr("Prize after tax: what a winning play takes home.")
                           : Text::tr("Prize after tax: what a winning play takes home; for the "
                                      "jackpot, on average once shared.")) +
           u'\n';
    out += ExpectedValue::ReturnText(value) + u'\n';
    for (const QString& note : ExpectedValue::Notes(game, assumptions, value))
        out += note + u'\n';
    if (!value.topFixed)
        out += ExpectedValue::SoldNote() + u'\n';
    return out;
}

// The column names and the words for the kind of payment stay untranslated, so a script can rely
// on them. A left-out tier keeps its row and is told apart by its paid column.
QByteArray CsvReport(const ExpectedValue::Value& value) {
    QByteArray csv = "tier,outcomes,winners,chance,paid,prize,per_play,currency\n";
    // Each arg fills the lowest marker still open, so the calls must follow the order of the
    // header. QString::number writes a decimal point whatever the locale, so no decimal comma can
    // split a field.
    for (const ExpectedValue::TierValue& tier : value.tiers)
        csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                   .arg(QuickFormat::CsvField(tier.tier))
                   .arg(tier.odds.outcomes)
                   .arg(tier.odds.winners)
                   .arg(QuickFormat::CsvField(tier.chance), PaidText(tier),
                        QString::number(tier.prize, 'f', 2),
                        QString::number(tier.contribution, 'f', 6), value.currency)
                   .toUtf8();
    return csv;
}

// Prizes and contributions go in as plain numbers, not rounded to 2 and 6 decimals as in the CSV
// report.
QByteArray JsonReport(const Game& game, const ExpectedValue::Assumptions& assumptions,
                      const ExpectedValue::Value& value) {
    QJsonArray tiers;
    for (const ExpectedValue::TierValue& tier : value.tiers) {
        QJsonObject row;
        row.insert(QStringLiteral("tier"), tier.tier);
        // The cast picks one of QJsonValue's number constructors, between which another integer
        // type could be ambiguous.
        row.insert(QStringLiteral("outcomes"), qint64(tier.odds.outcomes));
        row.insert(QStringLiteral("winners"), qint64(tier.odds.winners));
        row.insert(QStringLiteral("chance"), tier.chance);
        row.insert(QStringLiteral("paid"), PaidText(tier));
        row.insert(QStringLiteral("prize"), tier.prize);
        row.insert(QStringLiteral("per_play"), tier.contribution);
        tiers.append(row);
    }
    QJsonObject object;
    object.insert(QStringLiteral("lottery"), game.id);
    object.insert(QStringLiteral("title"), game.Title());
    object.insert(QStringLiteral("currency"), value.currency);
    object.insert(QStringLiteral("price"), value.price);
    // For a fixed top prize these two keys are absent, not null, while sold is written either way.
    // A reader has to test for them.
    if (!value.topFixed) {
        object.insert(QStringLiteral("jackpot"), assumptions.jackpot);
        object.insert(QStringLiteral("cash_share"), assumptions.cashShare);
    }
    object.insert(QStringLiteral("tax"), assumptions.tax);
    object.insert(QStringLiteral("sold"), assumptions.sold);
    object.insert(QStringLiteral("others_expected"), value.othersExpected);
    object.insert(QStringLiteral("share_kept"), value.shareKept);
    object.insert(QStringLiteral("expected_return"), value.perPlay);
    // The key is present in each case: the amount for At, 0 for Always, and null for Never and
    // NoJackpot. A reader must not take null for 0, as the two mean opposite things.
    switch (value.breakEven) {
    case ExpectedValue::BreakEven::At:
        object.insert(QStringLiteral("break_even_jackpot"), value.breakEvenJackpot);
        break;
    case ExpectedValue::BreakEven::Always:
        object.insert(QStringLiteral("break_even_jackpot"), 0);
        break;
    case ExpectedValue::BreakEven::Never:
    case ExpectedValue::BreakEven::NoJackpot:
        object.insert(QStringLiteral("break_even_jackpot"), QJsonValue());
        break;
    }
    object.insert(QStringLiteral("left_out"), QJsonArray::fromStringList(value.leftOut));
    object.insert(QStringLiteral("notes"),
                  QJsonArray::fromStringList(ExpectedValue::Notes(game, assumptions, value)));
    object.insert(QStringLiteral("tiers"), tiers);
    return JsonText(object);
}

} // namespace

QString ValueCommand::Summary() const {
    return tr("Tells what one play of a lottery returns on average at a given jackpot, tier by "
              "tier, and the jackpot at which a play breaks even.");
}

QList<CommandOption> ValueCommand::Options() const {
    // The option is taken by its position, so the order of PoolOptions matters here. Only the
    // description is replaced; the rest stays as the pool commands have it.
    CommandOption lottery = PoolArguments::PoolOptions().at(1);
    lottery.description = tr("The lottery with this key (see the list command).");
    return {
        lottery,
        {QStringLiteral("jackpot"),
         u'j',
         {tr("amount")},
         tr("The jackpot as advertised, in the currency of the price, such as 100000000 or "
            "100,000,000."),
         {}},
        {QStringLiteral("cash-share"),
         u'c',
         {tr("share")},
         tr("The cash a winner may take, as a share of the advertised jackpot, above 0 and at "
            "most 1 (the game file's if it has one, otherwise 1)."),
         {}},
        {QStringLiteral("tax"),
         u'x',
         {tr("rate")},
         tr("The tax on cash prizes, from 0 to 1 or as a percentage such as 37% (0 if not "
            "given)."),
         {}},
        {QStringLiteral("sold"),
         u's',
         {tr("count")},
         tr("The plays expected to be sold for the draw, yours included; the more, the likelier "
            "the jackpot is shared (1 if not given: never shared)."),
         {}},
        PoolArguments::FormatOption(kFormats),
    };
}

int ValueCommand::Run(const ParsedArguments& arguments, CommandIo& io) const {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    if (!arguments.Positional().isEmpty())
        return io.Fail(tr("unexpected argument %1").arg(Quoted(arguments.Positional().first())));
    if (!arguments.IsSet(QStringLiteral("lottery")))
        return io.Fail(tr("--lottery is needed: the lottery whose play is valued"));
    const std::optional<Game> game = PoolArguments::ChosenGame(arguments, &error);
    if (!game)
        return io.Fail(error);
    if (!game->price)
        return io.Fail(tr("%1 records no price of a play, so its value cannot be weighed against "
                          "one")
                           .arg(game->Title()));

    ExpectedValue::Assumptions assumptions;
    // The empty test must come first, as first() needs an element. A game without tiers counts as
    // one with a jackpot, so --jackpot is then required.
    const bool topFixed = !game->tiers.isEmpty() && game->tiers.first().amount.has_value();
    if (arguments.IsSet(QStringLiteral("jackpot"))) {
        const QString text = arguments.Value(QStringLiteral("jackpot"));
        // A jackpot given for a fixed prize is refused, not ignored, so that nobody believes the
        // result took it into account.
        if (topFixed)
            return io.Fail(tr("the top prize of %1 is a fixed %2; leave out --jackpot")
                               .arg(game->Title(), MoneyText(*game->tiers.first().amount)));
        const std::optional<double> jackpot = ExpectedValue::ParseAmount(text);
        if (!jackpot)
            return io.Fail(tr("the jackpot must be an amount such as 100000000 or 100,000,000, "
                              "not %1")
                               .arg(Quoted(text)));
        assumptions.jackpot = *jackpot;
    } else if (!topFixed) {
        return io.Fail(tr("--jackpot is needed: the jackpot of the draw, as advertised"));
    }
    // Noted now because the share itself does not tell where it came from. Only the text report
    // uses it.
    const bool shareFromFile =
        !arguments.IsSet(QStringLiteral("cash-share")) && game->cashShare.has_value();
    // The game file's share, or else 1, is the starting value; the option replaces it below.
    assumptions.cashShare = game->cashShare.value_or(1);
    if (arguments.IsSet(QStringLiteral("cash-share"))) {
        const QString text = arguments.Value(QStringLiteral("cash-share"));
        const std::optional<double> share = ShareOf(text);
        // "49%" becomes 0.49 and passes, while "49" and "0" are refused. Written as !(x > 0), the
        // test also turns away a value that is not a number, which x <= 0 would let through.
        if (!share || !(*share > 0) || *share > 1)
            return io.Fail(tr("the cash share must be above 0 and at most 1, such as 0.49, not %1")
                               .arg(Quoted(text)));
        assumptions.cashShare = *share;
    }
    if (arguments.IsSet(QStringLiteral("tax"))) {
        const QString text = arguments.Value(QStringLiteral("tax"));
        const std::optional<double> tax = ShareOf(text);
        if (!tax || *tax > 1)
            return io.Fail(tr("the tax must be from 0 to 1, or a percentage such as 37%, not %1")
                               .arg(Quoted(text)));
        assumptions.tax = *tax;
    }
    if (arguments.IsSet(QStringLiteral("sold"))) {
        const QString text = arguments.Value(QStringLiteral("sold"));
        const std::optional<double> sold = ExpectedValue::ParseAmount(text);
        // The count is held as a double, so wholeness has to be tested: 1.5 differs from its
        // floor, 1, and is refused. The least is 1 because the player's own play is among those
        // sold.
        if (!sold || *sold < 1 || *sold != std::floor(*sold))
            return io.Fail(tr("the plays sold must be a whole number of at least 1, such as "
                              "30000000, not %1")
                               .arg(Quoted(text)));
        assumptions.sold = *sold;
    }

    const ExpectedValue::Value value = ExpectedValue::Evaluate(*game, assumptions);
    // A failed evaluation is told by a reason in why, so this must be tested before any other
    // field is reported.
    if (!value.why.isEmpty())
        return io.Fail(value.why);
    switch (*format) {
    case QuickFormat::Format::Text:
        return WriteResult(io.Write(TextReport(*game, assumptions, value, shareFromFile).toUtf8()));
    case QuickFormat::Format::Csv:
        return WriteResult(io.Write(CsvReport(value)));
    case QuickFormat::Format::Json:
        return WriteResult(io.Write(JsonReport(*game, assumptions, value)));
    }
    // Reached only if the format has no case above; the three listed ones have all returned by
    // now.
    return kBadInput;
}
