#include "cli/TicketsCommand.h"

#include "cli/PoolArguments.h"
#include "cli/StoreArguments.h"
#include "runtime/Chances.h"
#include "store/Ledger.h"
#include "store/TicketWins.h"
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

QString Counted(qint64 count, const char* one, const char* many) {
    return count == 1 ? Text::tr(one) : Text::tr(many).arg(QLocale().toString(count));
}

QString HundredthsText(qint64 hundredths, const QString& currency) {
    return MoneyText(Money{hundredths, currency});
}

// What the tickets cost and won, per game and year, beside what chance predicts.
int Ledger(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    QDate from;
    QDate to;
    if (!StoreArguments::ChosenDate(arguments, QStringLiteral("from"), &from, &error) ||
        !StoreArguments::ChosenDate(arguments, QStringLiteral("to"), &to, &error))
        return io.Fail(error);
    const GameList games = StoreArguments::ProgramGames();
    const std::optional<QStringList> chosenEras =
        StoreArguments::ChosenEras(games, arguments, &error);
    if (!chosenEras)
        return io.Fail(error);
    const QStringList& eras = *chosenEras;
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, false, io))
        return *status;
    std::optional<QList<LedgerRow>> rows = BuildLedger(store, games, from, to);
    if (!rows) {
        io.Note(Text::tr("the tickets could not be valued: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    if (!eras.isEmpty())
        rows->erase(
            std::remove_if(rows->begin(), rows->end(),
                           [&eras](const LedgerRow& row) { return !eras.contains(row.game); }),
            rows->end());
    const auto money = [](const LedgerRow& row, qint64 hundredths) {
        return row.PriceKnown() ? HundredthsText(hundredths, row.currency) : QString();
    };
    QString text;
    if (*format == QuickFormat::Format::Csv)
        text = QStringLiteral("lottery,year,tickets,plays,currency,spent,won,unknown_prizes,net,"
                              "plays_won,expected_plays_won\n");
    QJsonArray array;
    for (const LedgerRow& row : *rows) {
        const QString expected = QString::number(row.ExpectedWins(), 'f', 1);
        switch (*format) {
        case QuickFormat::Format::Text: {
            text += row.PriceKnown() ? Text::tr("%1, %2: %3, %4, spent %5, won %6")
                                           .arg(row.game)
                                           .arg(row.year)
                                           .arg(Counted(row.tickets, "1 ticket", "%1 tickets"),
                                                Counted(row.plays, "1 play", "%1 plays"),
                                                money(row, row.spent), money(row, row.won))
                                     : Text::tr("%1, %2: %3, %4 (the price is not known)")
                                           .arg(row.game)
                                           .arg(row.year)
                                           .arg(Counted(row.tickets, "1 ticket", "%1 tickets"),
                                                Counted(row.plays, "1 play", "%1 plays"));
            if (row.unknownPrizes > 0)
                text += Text::tr(" and %1 of unknown amount").arg(row.unknownPrizes);
            if (row.PriceKnown())
                text += Text::tr(", net %1").arg(money(row, row.won - row.spent));
            text += u'\n';
            // A lucky or an unlucky year is seen as such only beside what chance predicts.
            text += row.outcomes == 0
                        ? Text::tr("  %1 won a prize.\n")
                              .arg(Counted(row.playsWon, "1 play", "%1 plays"))
                        : Text::tr("  %1 won a prize; chance says %2 a play, about %3 of %4.\n")
                              .arg(Counted(row.playsWon, "1 play", "%1 plays"),
                                   Chances::OneInText(row.outcomes, row.winners), expected)
                              .arg(row.plays);
            break;
        }
        case QuickFormat::Format::Csv:
            text +=
                QStringList{row.game,
                            QString::number(row.year),
                            QString::number(row.tickets),
                            QString::number(row.plays),
                            row.currency,
                            row.PriceKnown() ? AmountText(Money{row.spent, row.currency})
                                             : QString(),
                            row.PriceKnown() ? AmountText(Money{row.won, row.currency}) : QString(),
                            QString::number(row.unknownPrizes),
                            row.PriceKnown() ? AmountText(Money{row.won - row.spent, row.currency})
                                             : QString(),
                            QString::number(row.playsWon),
                            row.outcomes == 0 ? QString() : expected}
                    .join(u',') +
                u'\n';
            break;
        case QuickFormat::Format::Json:
            array.append(
                QJsonObject{{QStringLiteral("lottery"), row.game},
                            {QStringLiteral("year"), row.year},
                            {QStringLiteral("tickets"), row.tickets},
                            {QStringLiteral("plays"), row.plays},
                            {QStringLiteral("currency"), row.currency},
                            {QStringLiteral("spent"),
                             row.PriceKnown() ? QJsonValue(double(row.spent) / 100) : QJsonValue()},
                            {QStringLiteral("won"),
                             row.PriceKnown() ? QJsonValue(double(row.won) / 100) : QJsonValue()},
                            {QStringLiteral("unknown_prizes"), row.unknownPrizes},
                            {QStringLiteral("plays_won"), row.playsWon},
                            {QStringLiteral("expected_plays_won"),
                             row.outcomes == 0 ? QJsonValue() : QJsonValue(row.ExpectedWins())}});
            break;
        }
    }
    if (*format == QuickFormat::Format::Json)
        return Command::WriteResult(
            io.Write(JsonText(QJsonObject{{QStringLiteral("ledger"), array}})));
    if (*format == QuickFormat::Format::Text && rows->isEmpty())
        text = Text::tr("No plays of stored tickets in stored draws.\n");
    return Command::WriteResult(io.Write(text.toUtf8()));
}

int Check(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    const GameList games = StoreArguments::ProgramGames();
    const std::optional<QStringList> chosenEras =
        StoreArguments::ChosenEras(games, arguments, &error);
    if (!chosenEras)
        return io.Fail(error);
    const QStringList& eras = *chosenEras;
    // Only the new wins' check is recorded, so it alone needs to write.
    const bool onlyNew = arguments.IsSet(QStringLiteral("new"));
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, onlyNew, io))
        return *status;
    const std::optional<TicketWins> checked =
        CheckStoredTickets(store, games, eras, &error, StoreArguments::OwnClaimPeriods(games));
    if (!checked) {
        io.Note(error);
        return Command::kNotDone;
    }
    for (const QString& note : checked->notes)
        io.Note(note);
    const QList<TicketWin> wins = onlyNew ? WinsSinceLastCheck(store, *checked) : checked->wins;
    const int ticketCount = checked->checked;
    // Recorded before the wins are written: a check whose output is lost was still made,
    // and the wins stay listed in full by a check without --new.
    if (onlyNew && !RecordCheck(store, *checked)) {
        io.Note(Text::tr("this check could not be recorded: %1").arg(store.LastError()));
        return Command::kNotDone;
    }

    if (*format == QuickFormat::Format::Json) {
        QJsonArray array;
        for (const TicketWin& win : wins) {
            const std::optional<Money> amount = WinAmount(win);
            QJsonObject object{{QStringLiteral("ticket"), win.ticket},
                               {QStringLiteral("lottery"), win.game},
                               {QStringLiteral("draw"), win.date.toString(Qt::ISODate)},
                               {QStringLiteral("sequence"), win.sequence},
                               {QStringLiteral("tier"), win.tier.text},
                               {QStringLiteral("prize"), WinPaysText(win)},
                               {QStringLiteral("shared"), win.tier.shared},
                               {QStringLiteral("free_ticket"), win.tier.freeTicket},
                               {QStringLiteral("claimed"), win.claimed}};
            object.insert(QStringLiteral("amount"),
                          amount ? QJsonValue(AmountText(*amount)) : QJsonValue());
            object.insert(QStringLiteral("currency"),
                          amount ? QJsonValue(amount->currency) : QJsonValue());
            // Why a shared amount is not known, where the file or the player said.
            if (!amount && !win.amountReason.isEmpty())
                object.insert(QStringLiteral("amount_not_known"), win.amountReason);
            object.insert(QStringLiteral("claim_rule"),
                          win.ownPeriod             ? QJsonValue(QStringLiteral("own"))
                          : win.claimRule.isEmpty() ? QJsonValue()
                                                    : QJsonValue(win.claimRule));
            object.insert(QStringLiteral("claim_by"),
                          win.claimBy.isNull() ? QJsonValue()
                                               : QJsonValue(win.claimBy.toString(Qt::ISODate)));
            array.append(object);
        }
        return Command::WriteResult(io.Write(JsonText(QJsonObject{
            {QStringLiteral("tickets"), ticketCount}, {QStringLiteral("wins"), array}})));
    }
    QString text;
    if (*format == QuickFormat::Format::Csv) {
        text = QStringLiteral(
            "ticket,lottery,draw,sequence,tier,prize,amount,currency,claim_by,claimed\n");
        for (const TicketWin& win : wins) {
            const std::optional<Money> amount = WinAmount(win);
            text += QStringList{QString::number(win.ticket),
                                win.game,
                                win.date.toString(Qt::ISODate),
                                QString::number(win.sequence),
                                QuickFormat::CsvField(win.tier.text),
                                QuickFormat::CsvField(WinPaysText(win)),
                                amount ? AmountText(*amount) : QString(),
                                amount ? amount->currency : QString(),
                                win.claimBy.toString(Qt::ISODate),
                                win.claimed ? QStringLiteral("yes") : QStringLiteral("no")}
                        .join(u',') +
                    u'\n';
        }
        return Command::WriteResult(io.Write(text.toUtf8()));
    }
    for (const TicketWin& win : wins)
        text += Text::tr("Ticket %1  %2  %3  %4: %5, %6\n")
                    .arg(win.ticket)
                    .arg(win.game, WinDrawText(win.date, win.sequence), win.tier.text,
                         WinPaysText(win), ClaimText(win));
    const QString tickets =
        ticketCount == 1 ? Text::tr("1 ticket") : Text::tr("%1 tickets").arg(ticketCount);
    if (wins.isEmpty())
        text +=
            (onlyNew ? Text::tr("No new wins: %1 checked.\n") : Text::tr("No wins: %1 checked.\n"))
                .arg(tickets);
    else if (onlyNew)
        text += Text::tr("%1: %2 checked.\n")
                    .arg(wins.size() == 1 ? Text::tr("1 new win")
                                          : Text::tr("%1 new wins").arg(wins.size()),
                         tickets);
    else
        text +=
            Text::tr("%1: %2 checked.\n")
                .arg(wins.size() == 1 ? Text::tr("1 win") : Text::tr("%1 wins").arg(wins.size()),
                     tickets);
    return Command::WriteResult(io.Write(text.toUtf8()));
}

// Marks a win claimed, or (--undo) not claimed: only a win the check finds can be.
int Claim(const QStringList& ids, const ParsedArguments& arguments, CommandIo& io) {
    if (ids.size() != 1)
        return io.Fail(Text::tr("name the one ticket whose win to mark by its id (tickets check "
                                "shows it)"));
    const std::optional<int> id = WholeNumber(ids.first(), 1, std::numeric_limits<int>::max());
    if (!id)
        return io.Fail(
            Text::tr("a ticket's id is a whole number, not %1").arg(Quoted(ids.first())));
    QString error;
    if (!arguments.IsSet(QStringLiteral("draw")))
        return io.Fail(Text::tr("name the draw the ticket won in with --draw DATE"));
    QDate date;
    if (!StoreArguments::ChosenDate(arguments, QStringLiteral("draw"), &date, &error))
        return io.Fail(error);
    int sequence = 0;
    if (arguments.IsSet(QStringLiteral("sequence"))) {
        const std::optional<int> typed =
            WholeNumber(arguments.Value(QStringLiteral("sequence")), 0, 99);
        if (!typed)
            return io.Fail(
                Text::tr("the draw's sequence must be a whole number from 0 to 99, not %1")
                    .arg(Quoted(arguments.Value(QStringLiteral("sequence")))));
        sequence = *typed;
    }
    const bool claimed = !arguments.IsSet(QStringLiteral("undo"));
    const GameList games = StoreArguments::ProgramGames();
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    const std::optional<TicketWins> checked =
        CheckStoredTickets(store, games, {}, &error, StoreArguments::OwnClaimPeriods(games));
    if (!checked) {
        io.Note(error);
        return Command::kNotDone;
    }
    const auto win =
        std::find_if(checked->wins.cbegin(), checked->wins.cend(), [&](const TicketWin& each) {
            return each.ticket == *id && each.date == date && each.sequence == sequence;
        });
    if (win == checked->wins.cend()) {
        io.Note(Text::tr("ticket %1 won nothing in the draw of %2 (tickets check lists the wins)")
                    .arg(*id)
                    .arg(WinDrawText(date, sequence)));
        return Command::kNotDone;
    }
    if (!store.SetClaimed(*id, date, sequence, claimed)) {
        io.Note(Text::tr("the win was not marked: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    const QString what =
        Text::tr("Ticket %1  %2  %3  %4: %5\n")
            .arg(*id)
            .arg(win->game, WinDrawText(date, sequence), win->tier.text,
                 claimed ? Text::tr("marked claimed")
                         : Text::tr("marked not claimed, claim by %1")
                               .arg(win->claimBy.isNull() ? Text::tr("a day not known")
                                                          : win->claimBy.toString(Qt::ISODate)));
    return Command::WriteResult(io.Write(what.toUtf8()));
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
        return Check(arguments, io);
    }
    if (action == QLatin1String("claim"))
        return Claim(words, arguments, io);
    if (action == QLatin1String("ledger")) {
        if (!words.isEmpty())
            return io.Fail(tr("tickets ledger takes no argument %1").arg(Quoted(words.first())));
        return Ledger(arguments, io);
    }
    return io.Fail(
        tr("say what to do with the tickets: add, list, remove, check, claim or ledger"));
}
