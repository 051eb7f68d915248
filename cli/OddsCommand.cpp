#include "cli/OddsCommand.h"

#include "cli/PoolArguments.h"
#include "cli/SetChancesText.h"
#include "games/GameOdds.h"
#include "games/SetChances.h"
#include "quickpicks/QuickOdds.h"
#include "quickpicks/QuickPicker.h"
#include "runtime/Chances.h"
#include "store/TypedEntry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

class Text {
    Q_DECLARE_TR_FUNCTIONS(OddsCommand)
};

// The tickets of the file, one a line: the main numbers, then " + " and the second pool's
// where the game has one. Blank lines are passed over; any other line that is no ticket of the
// game refuses the whole file, by its line number and why.
std::optional<std::vector<Ticket>> TicketsOf(const Game& game, const QString& path,
                                             QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = Text::tr("cannot read %1: %2").arg(Quoted(path), file.errorString());
        return std::nullopt;
    }
    static const QRegularExpression lineBreaks(QStringLiteral("\\r\\n|\\r|\\n"));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(lineBreaks);
    std::vector<Ticket> tickets;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QString line = lines[at].trimmed();
        if (line.isEmpty())
            continue;
        const auto refuse = [&](const QString& why) {
            *error = Text::tr("%1, line %2: %3").arg(Quoted(path)).arg(at + 1).arg(why);
            return std::nullopt;
        };
        const QStringList parts = line.split(u'+');
        if (game.second.IsUsed() && parts.size() != 2)
            return refuse(Text::tr("write the %1 after \" + \", as in \"%2\"")
                              .arg(PoolNameOf(game.second, true))
                              .arg(game.second.drawn == 1 ? QStringLiteral("3 12 20 31 44 + 7")
                                                          : QStringLiteral("3 12 20 31 44 + 2 7")));
        if (!game.second.IsUsed() && parts.size() != 1)
            return refuse(Text::tr("%1 has no second pool; leave out \"+\"").arg(game.Title()));
        QString why;
        const std::optional<QList<int>> main = TypedNumbers(
            parts[0], game.main, PoolNameOf(game.main, false), why, EntryStyle::Terminal);
        if (!main)
            return refuse(why);
        Ticket ticket;
        ticket.main = *MaskOf(game.main, *main);
        if (game.second.IsUsed()) {
            const std::optional<QList<int>> second = TypedNumbers(
                parts[1], game.second, PoolNameOf(game.second, true), why, EntryStyle::Terminal);
            if (!second)
                return refuse(why);
            ticket.second = *MaskOf(game.second, *second);
        }
        tickets.push_back(ticket);
    }
    if (tickets.empty()) {
        *error = Text::tr("%1 holds no tickets").arg(Quoted(path));
        return std::nullopt;
    }
    return tickets;
}

QJsonValue JsonCount(SetChances::Wide count) {
    if (count <= SetChances::Wide(std::numeric_limits<qint64>::max()))
        return qint64(count);
    return SetChances::CountText(count).remove(u',');
}

} // namespace

QString OddsCommand::Summary() const {
    return tr("Tells the exact odds of the top prize for the pool, per line and for the lines "
              "asked for.");
}

QString OddsCommand::Arguments() const {
    return PoolArguments::PoolUsage();
}

QList<CommandOption> OddsCommand::Options() const {
    QList<CommandOption> options{
        {QStringLiteral("lines"),
         u'n',
         {tr("count")},
         tr("The odds for <count> different lines, 1 to 1,000,000 (1 if not given)."),
         {}},
    };
    options << PoolArguments::PoolOptions();
    options.append({QStringLiteral("tickets"),
                    u't',
                    {tr("file")},
                    tr("The exact chances of the tickets in <file> (one a line, the second "
                       "pool's numbers after \" + \") winning each tier of the --lottery, beside "
                       "as many lines picked at random."),
                    {}});
    return options << PoolArguments::FormatOption(kFormats);
}

int OddsCommand::RunTickets(const ParsedArguments& arguments, CommandIo& io) const {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    if (!arguments.Positional().isEmpty() || arguments.IsSet(QStringLiteral("extra")) ||
        arguments.IsSet(QStringLiteral("lines")))
        return io.Fail(tr("--tickets takes the lottery from --lottery, and no pool or line count"));
    if (!arguments.IsSet(QStringLiteral("lottery")))
        return io.Fail(tr("--tickets needs --lottery to say which lottery the tickets are for"));
    const std::optional<Game> game = PoolArguments::ChosenGame(arguments, &error);
    if (!game)
        return io.Fail(error);
    const std::optional<std::vector<Ticket>> tickets =
        TicketsOf(*game, arguments.Value(QStringLiteral("tickets")), &error);
    if (!tickets)
        return io.Fail(error);
    const SetChances::Result result = SetChances::Count(*game, *tickets);
    if (result.status != SetChances::Status::Done)
        return io.Fail(result.why);
    const SetChances::Counts& counts = result.counts;
    const QList<SetChances::Row> rows = SetChances::Rows(*game, counts);
    switch (*format) {
    case QuickFormat::Format::Text:
        return WriteResult(io.Write(SetChancesText::Table(*game, counts, rows).toUtf8()));
    case QuickFormat::Format::Csv: {
        QByteArray csv = "tier,best_draws,or_better_draws,draws,or_better,at_random,line_wins,"
                         "lines_expected\n";
        for (const SetChances::Row& row : rows)
            csv +=
                QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                    .arg(QuickFormat::CsvField(row.tier))
                    .arg(row.best)
                    .arg(row.orBetter)
                    .arg(counts.draws)
                    .arg(QuickFormat::CsvField(row.chance), QuickFormat::CsvField(row.randomChance),
                         SetChances::CountText(row.lineWins).remove(u','), row.expected)
                    .toUtf8();
        return WriteResult(io.Write(csv));
    }
    case QuickFormat::Format::Json: {
        QJsonArray tiers;
        for (const SetChances::Row& row : rows) {
            QJsonObject tier;
            tier.insert(QStringLiteral("tier"), row.tier);
            tier.insert(QStringLiteral("best_draws"), JsonCount(row.best));
            tier.insert(QStringLiteral("or_better_draws"), JsonCount(row.orBetter));
            tier.insert(QStringLiteral("or_better"), row.chance);
            tier.insert(QStringLiteral("at_random"), row.randomChance);
            tier.insert(QStringLiteral("at_random_chance"), double(row.random));
            tier.insert(QStringLiteral("line_wins"), JsonCount(row.lineWins));
            tier.insert(QStringLiteral("lines_expected"),
                        double(static_cast<long double>(row.lineWins) /
                               static_cast<long double>(counts.draws)));
            tiers.append(tier);
        }
        QJsonObject odds;
        odds.insert(QStringLiteral("lottery"), game->id);
        odds.insert(QStringLiteral("title"), game->Title());
        odds.insert(QStringLiteral("tickets"), qint64(counts.lines));
        odds.insert(QStringLiteral("draws"), JsonCount(counts.draws));
        if (const SetChances::SetReturn expected = SetChances::ExpectedReturn(*game, counts);
            expected.known) {
            QJsonObject value;
            value.insert(QStringLiteral("amount"), double(expected.amount));
            value.insert(QStringLiteral("cost"), double(expected.cost));
            value.insert(QStringLiteral("currency"), expected.currency);
            value.insert(QStringLiteral("shared_tiers_not_counted"), expected.sharedLeftOut);
            odds.insert(QStringLiteral("expected_return"), value);
        }
        odds.insert(QStringLiteral("any"), tiers.last());
        tiers.removeLast();
        odds.insert(QStringLiteral("tiers"), tiers);
        return WriteResult(io.Write(JsonText(odds)));
    }
    }
    return kBadInput;
}

int OddsCommand::Run(const ParsedArguments& arguments, CommandIo& io) const {
    if (arguments.IsSet(QStringLiteral("tickets")))
        return RunTickets(arguments, io);
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    const std::optional<qsizetype> lineCount = PoolArguments::ChosenLineCount(arguments, &error);
    if (!lineCount)
        return io.Fail(error);
    const qsizetype count = *lineCount;
    const std::optional<Game> drawn = PoolArguments::GameToDraw(arguments, &error);
    if (!drawn)
        return io.Fail(error);

    const std::optional<quint64> outcomes = QuickOdds::OutcomesPerLine(*drawn);
    if (outcomes && quint64(count) > *outcomes)
        return io.Fail(tr("the pool has only %1 different lines, so the odds for %2 different "
                          "lines cannot be given")
                           .arg(*outcomes)
                           .arg(count));
    const QString perLine = outcomes ? Chances::OneInText(*outcomes, 1) : QString();
    const QString forLines = outcomes ? QuickOdds::OneInText(*outcomes, count) : QString();
    switch (*format) {
    case QuickFormat::Format::Text: {
        QString text;
        // A lottery's odds are its whole prize table; the top prize for the lines follows.
        if (arguments.IsSet(QStringLiteral("lottery"))) {
            if (const std::optional<Game> game = PoolArguments::ChosenGame(arguments, &error))
                text = GameOdds::OddsReport(*game) + u'\n';
        }
        return WriteResult(io.Write((text + QuickOdds::Summary(*drawn, count) + u'\n').toUtf8()));
    }
    case QuickFormat::Format::Csv:
        return WriteResult(
            io.Write("outcomes,lines,per_line,for_lines\n" +
                     QStringLiteral("%1,%2,%3,%4\n")
                         .arg(outcomes.value_or(0))
                         .arg(count)
                         .arg(QuickFormat::CsvField(perLine), QuickFormat::CsvField(forLines))
                         .toUtf8()));
    case QuickFormat::Format::Json: {
        QJsonObject odds;
        odds.insert(QStringLiteral("outcomes"),
                    outcomes ? QJsonValue(qint64(*outcomes)) : QJsonValue());
        odds.insert(QStringLiteral("lines"), qint64(count));
        odds.insert(QStringLiteral("per_line"), perLine);
        odds.insert(QStringLiteral("for_lines"), forLines);
        return WriteResult(io.Write(JsonText(odds)));
    }
    }
    return kBadInput;
}
