#include "cli/TicketsCommand.h"

#include "cli/PoolArguments.h"
#include "cli/StoreArguments.h"
#include "cli/TicketsWins.h"
#include "store/TypedEntry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace {

const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

class Text {
    Q_DECLARE_TR_FUNCTIONS(TicketsCommand)
};

QString DatesText(const StoredTicket& ticket) {
    if (ticket.firstDate.isNull())
        return Text::tr("every draw");
    if (ticket.lastDate.isNull() || ticket.lastDate == ticket.firstDate)
        return ticket.firstDate.toString(Qt::ISODate);
    return ticket.firstDate.toString(Qt::ISODate) + QStringLiteral(" to ") +
           ticket.lastDate.toString(Qt::ISODate);
}

// The dates a ticket is for: --from and --to as typed, or the next draw (--next) or the next
// N draws (--draws N) of the game's schedule from today.
std::optional<TypedTicket> TypedDates(const ParsedArguments& arguments, const GameList& games,
                                      QString* error) {
    TypedTicket typed{
        {}, {}, arguments.Value(QStringLiteral("from")), arguments.Value(QStringLiteral("to"))};
    const bool next = arguments.IsSet(QStringLiteral("next"));
    const bool several = arguments.IsSet(QStringLiteral("draws"));
    if (!next && !several)
        return typed;
    if (next && several) {
        *error = Text::tr("give either --next or --draws, not both");
        return std::nullopt;
    }
    if (!typed.firstDate.isEmpty() || !typed.lastDate.isEmpty()) {
        *error = Text::tr("give either dates (--from, --to) or the next draws (--next, --draws)");
        return std::nullopt;
    }
    int count = 1;
    if (several) {
        const std::optional<int> typedCount =
            WholeNumber(arguments.Value(QStringLiteral("draws")), 1, 1000);
        if (!typedCount) {
            *error = Text::tr("the number of draws must be a whole number from 1 to 1,000, not %1")
                         .arg(Quoted(arguments.Value(QStringLiteral("draws"))));
            return std::nullopt;
        }
        count = *typedCount;
    }
    const std::optional<StoreArguments::ChosenGame> today =
        StoreArguments::ChosenLottery(games, arguments, error, QDate::currentDate());
    if (!today)
        return std::nullopt;
    if (today->game.drawDays.isEmpty()) {
        *error = Text::tr("the draw days of %1 are not known; give the dates with --from and --to")
                     .arg(today->key);
        return std::nullopt;
    }
    QDate first = today->game.NextDrawOnOrAfter(QDate::currentDate());
    QDate last = first;
    for (int i = 1; i < count; ++i)
        last = today->game.NextDrawOnOrAfter(last.addDays(1));
    typed.firstDate = first.toString(Qt::ISODate);
    typed.lastDate = last.toString(Qt::ISODate);
    return typed;
}

int Add(const QStringList& numbers, const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const GameList games = StoreArguments::ProgramGames();
    std::optional<TypedTicket> typed = TypedDates(arguments, games, &error);
    if (!typed)
        return io.Fail(error);
    typed->main = numbers.join(u' ');
    typed->extra = arguments.Value(QStringLiteral("extra"));
    // A family's name takes the era in force on the ticket's first date.
    const QDate first = QDate::fromString(typed->firstDate, Qt::ISODate);
    const std::optional<StoreArguments::ChosenGame> chosen =
        StoreArguments::ChosenLottery(games, arguments, &error, first);
    if (!chosen)
        return io.Fail(error);
    std::optional<StoredTicket> ticket =
        TicketFromTyped(chosen->game, *typed, error, EntryStyle::Terminal);
    if (!ticket) {
        const GameList::Entry* era = games.Find(games.FamilyOf(chosen->key), first);
        if (era && era->key != chosen->key && first.isValid())
            error += Text::tr("; on %1 the rules were those of %2")
                         .arg(first.toString(Qt::ISODate), era->key);
        return io.Fail(error);
    }
    for (const QDate& date : {ticket->firstDate, ticket->lastDate})
        if (date.isValid() && !chosen->game.IsDrawDay(date))
            io.Note(Text::tr("warning: %1 is a %2, not a draw day of %3")
                        .arg(date.toString(Qt::ISODate),
                             QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat),
                             chosen->key));
    ticket->game = chosen->key;
    ticket->added = QDateTime::currentDateTime();
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    const std::optional<qint64> id = store.AddTicket(*ticket);
    if (!id) {
        io.Note(Text::tr("the ticket was not stored: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    return Command::WriteResult(
        io.Write(Text::tr("Ticket %1 added: %2 %3, %4\n")
                     .arg(*id)
                     .arg(ticket->game, StoreArguments::LineText(ticket->main, ticket->extra),
                          DatesText(*ticket))
                     .toUtf8()));
}

QJsonArray JsonNumbers(const QList<int>& numbers) {
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

int List(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    const std::optional<QStringList> chosenEras =
        StoreArguments::ChosenEras(StoreArguments::ProgramGames(), arguments, &error);
    if (!chosenEras)
        return io.Fail(error);
    const QStringList& eras = *chosenEras;
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, false, io))
        return *status;
    QList<StoredTicket> tickets;
    // "No tickets stored" is an answer only when the store could be asked.
    for (const QString& era : eras.isEmpty() ? QStringList{QString()} : eras) {
        bool read = false;
        tickets << store.Tickets(era, &read);
        if (!read) {
            io.Note(Text::tr("the tickets could not be read: %1").arg(store.LastError()));
            return Command::kNotDone;
        }
    }
    std::sort(tickets.begin(), tickets.end(),
              [](const StoredTicket& a, const StoredTicket& b) { return a.id < b.id; });

    if (*format == QuickFormat::Format::Json) {
        QJsonArray array;
        for (const StoredTicket& ticket : tickets)
            array.append(
                QJsonObject{{QStringLiteral("id"), ticket.id},
                            {QStringLiteral("lottery"), ticket.game},
                            {QStringLiteral("main"), JsonNumbers(ticket.main)},
                            {QStringLiteral("extra"), JsonNumbers(ticket.extra)},
                            {QStringLiteral("from"), ticket.firstDate.toString(Qt::ISODate)},
                            {QStringLiteral("to"), ticket.lastDate.toString(Qt::ISODate)},
                            {QStringLiteral("added"), ticket.added.toString(Qt::ISODate)},
                            {QStringLiteral("origin"), TicketOriginText(ticket.origin)}});
        return Command::WriteResult(
            io.Write(JsonText(QJsonObject{{QStringLiteral("tickets"), array}})));
    }
    QString text;
    if (*format == QuickFormat::Format::Csv) {
        text = QStringLiteral("id,lottery,main,extra,from,to,added,origin\n");
        for (const StoredTicket& ticket : tickets)
            text += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                        .arg(ticket.id)
                        .arg(ticket.game, NumbersText(ticket.main).replace(u',', u' '),
                             NumbersText(ticket.extra).replace(u',', u' '),
                             ticket.firstDate.toString(Qt::ISODate),
                             ticket.lastDate.toString(Qt::ISODate),
                             ticket.added.toString(Qt::ISODate), TicketOriginText(ticket.origin));
        return Command::WriteResult(io.Write(text.toUtf8()));
    }
    for (const StoredTicket& ticket : tickets)
        text += QStringLiteral("%1  %2  %3  (%4, %5)\n")
                    .arg(ticket.id)
                    .arg(ticket.game, StoreArguments::LineText(ticket.main, ticket.extra),
                         DatesText(ticket), TicketOriginText(ticket.origin));
    if (tickets.isEmpty())
        text = Text::tr("No tickets stored.\n");
    return Command::WriteResult(io.Write(text.toUtf8()));
}

int Remove(const QStringList& ids, const ParsedArguments& arguments, CommandIo& io) {
    if (ids.size() != 1)
        return io.Fail(Text::tr("name the one ticket to remove by its id (tickets list shows it)"));
    const std::optional<int> id = WholeNumber(ids.first(), 1, std::numeric_limits<int>::max());
    if (!id && AllDigits(ids.first()) && ids.first().count(u'0') != ids.first().size())
        return io.Fail(Text::tr("there is no ticket %1: ticket ids go up to %2")
                           .arg(Quoted(ids.first()))
                           .arg(std::numeric_limits<int>::max()));
    if (!id)
        return io.Fail(
            Text::tr("a ticket's id is a whole number, not %1").arg(Quoted(ids.first())));
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    switch (store.Remove(*id)) {
    case TicketStore::RemoveResult::Removed:
        break;
    case TicketStore::RemoveResult::NotStored:
        io.Note(Text::tr("there is no ticket %1 to remove").arg(*id));
        return Command::kNotDone;
    case TicketStore::RemoveResult::Failed:
        io.Note(Text::tr("ticket %1 was not removed: %2").arg(*id).arg(store.LastError()));
        return Command::kNotDone;
    }
    return Command::WriteResult(io.Write(Text::tr("Ticket %1 removed.\n").arg(*id).toUtf8()));
}

} // namespace

QString TicketsCommand::Summary() const {
    return tr("Keeps the lines you played as tickets: adds one, lists them, removes one, "
              "checks them all against the stored draws, marks a win claimed, or tells what they "
              "cost and won.");
}

QStringList TicketsCommand::ArgumentChoices() const {
    return {QStringLiteral("add"),   QStringLiteral("list"),  QStringLiteral("remove"),
            QStringLiteral("check"), QStringLiteral("claim"), QStringLiteral("ledger")};
}

QList<CommandOption> TicketsCommand::Options() const {
    return QList<CommandOption>{
               StoreArguments::DatabaseOption(),
               StoreArguments::LotteryOption(tr("The game of the ticket; for list and check, "
                                                "only its tickets.")),
               {QStringLiteral("extra"),
                {},
                {tr("numbers")},
                tr("The numbers of the second pool, separated by commas (\"3,9\")."),
                {}}}
           << StoreArguments::DateOptions(tr("The ticket is for the draws"))
           << CommandOption{QStringLiteral("next"),
                            {},
                            {},
                            tr("The ticket is for the next draw of the game's schedule."),
                            {}}
           << CommandOption{QStringLiteral("draws"),
                            {},
                            {tr("N")},
                            tr("The ticket is for the next <N> draws of the game's schedule."),
                            {}}
           << CommandOption{QStringLiteral("new"),
                            {},
                            {},
                            tr("check: lists only the wins in draws stored since the last check "
                               "with --new, and records this one."),
                            {}}
           << CommandOption{QStringLiteral("draw"),
                            {},
                            {tr("date")},
                            tr("claim: the draw the ticket won in (yyyy-mm-dd)."),
                            {}}
           << CommandOption{QStringLiteral("sequence"),
                            {},
                            {tr("N")},
                            tr("claim: the extra draw <N> held on that date; 0, the main draw, "
                               "when not given."),
                            {}}
           << CommandOption{QStringLiteral("undo"),
                            {},
                            {},
                            tr("claim: marks the win not claimed again."),
                            {}}
           << PoolArguments::FormatOption(kFormats);
}

int TicketsCommand::Run(const ParsedArguments& arguments, CommandIo& io) const {
    QStringList words = arguments.Positional();
    const QString action = words.isEmpty() ? QString() : words.takeFirst();
    if (action == QLatin1String("add"))
        return Add(words, arguments, io);
    if (action == QLatin1String("remove"))
        return Remove(words, arguments, io);
    if (action == QLatin1String("list")) {
        if (!words.isEmpty())
            return io.Fail(tr("tickets list takes no argument %1").arg(Quoted(words.first())));
        return List(arguments, io);
    }
    if (action == QLatin1String("check")) {
        if (!words.isEmpty())
            return io.Fail(tr("tickets check takes no argument %1").arg(Quoted(words.first())));
        return TicketsWins::Check(arguments, io);
    }
    if (action == QLatin1String("claim"))
        return TicketsWins::Claim(words, arguments, io);
    if (action == QLatin1String("ledger")) {
        if (!words.isEmpty())
            return io.Fail(tr("tickets ledger takes no argument %1").arg(Quoted(words.first())));
        return TicketsWins::Ledger(arguments, io);
    }
    return io.Fail(
        tr("say what to do with the tickets: add, list, remove, check, claim or ledger"));
}
