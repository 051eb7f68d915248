/*
 * Values the stored tickets against the stored draws: a ledger of cost and winnings, a list of
 * wins, and the marking of a win as claimed. The actions settle their arguments first, then open
 * the store, and leave the reckoning to BuildLedger or CheckStoredTickets; what remains here is
 * choosing, printing and recording. Check and Claim rest on the same calculation, so a win can be
 * marked exactly when a full check finds it. Ledger opens the store for reading, Claim for
 * writing, and Check for writing only with --new.
 */
#include "cli/TicketsWins.h"

#include "cli/PoolArguments.h"
#include "cli/StoreArguments.h"
#include "runtime/Chances.h"
#include "store/Ledger.h"
#include "store/TicketWins.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// The --format option is declared with the list of the same name in TicketsCommand.cpp, so the two
// must agree. A format added here needs its own branch in both Ledger and Check.
const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

// Shares the translation context of TicketsCommand, so a text used in both places, such as the
// refusal of a bad ticket id, needs one translation.
class Text {
    Q_DECLARE_TR_FUNCTIONS(TicketsCommand)
};

// `one` is used as it stands, while `many` must hold a %1 for the number. Zero takes the plural:
// "0 plays". The number follows the user's locale, so 1234 may show as "1,234".
QString Counted(qint64 count, const char* one, const char* many) {
    return count == 1 ? Text::tr(one) : Text::tr(many).arg(QLocale().toString(count));
}

// Amounts are whole hundredths of the currency, so 1250 stands for 12.50; sums and differences
// stay exact until they are printed.
QString HundredthsText(qint64 hundredths, const QString& currency) {
    return MoneyText(Money{hundredths, currency});
}

// What the tickets cost and won, per game and year, beside what chance predicts.

} // namespace

namespace TicketsWins {

// Prints a row for each game and year that BuildLedger gives, after leaving out the games not
// asked for. All three formats are filled in the same loop: text and CSV into `text`, JSON into
// `array`.
int Ledger(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    QDate from;
    QDate to;
    if (!StoreArguments::ChosenRange(arguments, &from, &to, &error))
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
    // Not const, because the rows of other games are erased from it below. An empty list is a
    // valid answer; nullopt means that the store failed.
    std::optional<QList<LedgerRow>> rows = BuildLedger(store, games, from, to);
    if (!rows) {
        io.Note(Text::tr("the tickets could not be valued: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    // The ledger is built for all games and narrowed afterwards. The test for an empty list
    // matters: without --lottery no row's game would be found in it, and every row would be
    // erased.
    if (!eras.isEmpty())
        rows->erase(
            std::remove_if(rows->begin(), rows->end(),
                           [&eras](const LedgerRow& row) { return !eras.contains(row.game); }),
            rows->end());
    // Gives an empty text where the price is not known, so that no sum is shown as if it were a
    // real zero.
    const auto money = [](const LedgerRow& row, qint64 hundredths) {
        return row.PriceKnown() ? HundredthsText(hundredths, row.currency) : QString();
    };
    QString text;
    if (*format == QuickFormat::Format::Csv)
        text = QStringLiteral("lottery,year,tickets,plays,currency,spent,won,unknown_prizes,net,"
                              "plays_won,expected_plays_won\n");
    QJsonArray array;
    for (const LedgerRow& row : *rows) {
        // One decimal for the text and CSV forms: 3.14159 becomes "3.1". JSON takes the unrounded
        // value instead.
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
            // Prizes without a known amount are given as a count beside the sum; the net figure
            // below is reckoned from `won` alone and does not allow for them.
            if (row.unknownPrizes > 0)
                text += Text::tr(" and %1 of unknown amount").arg(row.unknownPrizes);
            // Winnings less cost, so a loss is negative: 1000 won and 2400 spent give -1400, that
            // is -14.00.
            if (row.PriceKnown())
                text += Text::tr(", net %1").arg(money(row, row.won - row.spent));
            // Ends the line about money; the indented line about winning plays follows. With
            // `outcomes` at 0 there are no odds to compare with, so that line gives the count
            // alone; CSV then leaves its field empty and JSON writes null.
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
            // The fields must keep the order of the header above. An unknown price leaves spent,
            // won and net empty and not 0, which would read as a free ticket or a year without
            // winnings.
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
            // Money is written here as a number in whole units, 1250 hundredths as 12.5, and as
            // null when the price is not known. There is no key for the net, which a reader gets
            // as won less spent.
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
    // Also reached when there were rows but --lottery left none of them. CSV then has just its
    // header, and JSON has returned above with an empty array.
    if (*format == QuickFormat::Format::Text && rows->isEmpty())
        text = Text::tr("No plays of stored tickets in stored draws.\n");
    return Command::WriteResult(io.Write(text.toUtf8()));
}

// Lists the wins of the stored tickets, or with --new those not yet seen by such a check. The wins
// are worked out afresh on each run; what --new records is that the check was made.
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
    // A check without --new asks for no write access, so it also works on a store that can be read
    // but not written.
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, onlyNew, io))
        return *status;
    // An empty `eras` checks the tickets of all games. The player's own claim periods are passed
    // along because they bear on the last day to claim, and the reason for a failure comes back in
    // `error`.
    const std::optional<TicketWins> checked =
        CheckStoredTickets(store, games, eras, &error, StoreArguments::OwnClaimPeriods(games));
    if (!checked) {
        io.Note(error);
        return Command::kNotDone;
    }
    // Notes are kept apart from the result, so that CSV and JSON output can still be read by a
    // program.
    for (const QString& note : checked->notes)
        io.Note(note);
    // Must come before RecordCheck: the new wins are measured against the last recorded check, and
    // once this one is recorded it would be the last itself.
    const QList<TicketWin> wins = onlyNew ? WinsSinceLastCheck(store, *checked) : checked->wins;
    // Counts all the tickets checked, not those that won, and --new does not make it smaller.
    const int ticketCount = checked->checked;
    // Recorded before the wins are written: a check whose output is lost was still made,
    // and the wins stay listed in full by a check without --new.
    if (onlyNew && !RecordCheck(store, *checked)) {
        // Returns before any win is written, so a list from --new appears only when its check has
        // been recorded.
        io.Note(Text::tr("this check could not be recorded: %1").arg(store.LastError()));
        return Command::kNotDone;
    }

    if (*format == QuickFormat::Format::Json) {
        QJsonArray array;
        for (const TicketWin& win : wins) {
            // Empty when the amount is not known, as can happen with a shared prize. The keys
            // "amount" and "currency" are still written, as null, so each win has both.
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
            // The amount is written as text here, unlike the numbers in the ledger's JSON; a
            // reader of both has to handle the two kinds.
            object.insert(QStringLiteral("amount"),
                          amount ? QJsonValue(AmountText(*amount)) : QJsonValue());
            object.insert(QStringLiteral("currency"),
                          amount ? QJsonValue(amount->currency) : QJsonValue());
            // Why a shared amount is not known, where the file or the player said.
            if (!amount && !win.amountReason.isEmpty())
                object.insert(QStringLiteral("amount_not_known"), win.amountReason);
            // The player's own period goes before the game's rule: with ownPeriod set, "own" is
            // written even if claimRule holds a text. With neither, the value is null.
            object.insert(QStringLiteral("claim_rule"),
                          win.ownPeriod             ? QJsonValue(QStringLiteral("own"))
                          : win.claimRule.isEmpty() ? QJsonValue()
                                                    : QJsonValue(win.claimRule));
            object.insert(QStringLiteral("claim_by"),
                          win.claimBy.isNull() ? QJsonValue()
                                               : QJsonValue(win.claimBy.toString(Qt::ISODate)));
            array.append(object);
        }
        // The number of tickets stands beside the wins, so an empty array still tells whether any
        // ticket was checked.
        return Command::WriteResult(io.Write(JsonText(QJsonObject{
            {QStringLiteral("tickets"), ticketCount}, {QStringLiteral("wins"), array}})));
    }
    QString text;
    if (*format == QuickFormat::Format::Csv) {
        text = QStringLiteral(
            "ticket,lottery,draw,sequence,tier,prize,amount,currency,claim_by,claimed\n");
        // The tier and the prize are free text that may hold a comma, so they go through CsvField;
        // the other fields are joined as they are. An unknown claim date becomes an empty field.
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
    // The ticket's number is put in first by itself, and the texts together in one call, so a
    // percent sign within a tier's name is not taken for a placeholder.
    for (const TicketWin& win : wins)
        text += Text::tr("Ticket %1  %2  %3  %4: %5, %6\n")
                    .arg(win.ticket)
                    .arg(win.game, WinDrawText(win.date, win.sequence), win.tier.text,
                         WinPaysText(win), ClaimText(win));
    const QString tickets =
        ticketCount == 1 ? Text::tr("1 ticket") : Text::tr("%1 tickets").arg(ticketCount);
    // The closing line stands after the wins, if any: two wins among five tickets give "2 wins: 5
    // tickets checked." The forms with and without "new" are separate whole texts, so each can be
    // translated as a sentence.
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
    // A ticket for several draws can win more than once, so its id does not settle which win is
    // meant. This has to be asked before ChosenDate, which takes a missing option as a null date
    // and not as an error.
    if (!arguments.IsSet(QStringLiteral("draw")))
        return io.Fail(Text::tr("name the draw the ticket won in with --draw DATE"));
    QDate date;
    if (!StoreArguments::ChosenDate(arguments, QStringLiteral("draw"), &date, &error))
        return io.Fail(error);
    // Stays 0, the main draw, unless --sequence names an extra draw held on the same date.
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
    // --undo takes the same path with the opposite value, so it too needs a win that the check
    // finds.
    const bool claimed = !arguments.IsSet(QStringLiteral("undo"));
    const GameList games = StoreArguments::ProgramGames();
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    // Runs over the tickets of all games, since the id alone names the ticket and --lottery plays
    // no part here.
    const std::optional<TicketWins> checked =
        CheckStoredTickets(store, games, {}, &error, StoreArguments::OwnClaimPeriods(games));
    if (!checked) {
        io.Note(error);
        return Command::kNotDone;
    }
    // All three must match. If ticket 7 won in both the main draw and extra draw 2 of one date,
    // leaving out --sequence picks the main draw, and the other win keeps its mark as it was.
    const auto win =
        std::find_if(checked->wins.cbegin(), checked->wins.cend(), [&](const TicketWin& each) {
            return each.ticket == *id && each.date == date && each.sequence == sequence;
        });
    // Stops before SetClaimed, so no mark is stored for a draw in which the ticket won nothing.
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
    // The state shown comes from what was just asked for, because `win` was read before the
    // change. After --undo the last day to claim is added, or "a day not known" where there is
    // none.
    const QString what =
        Text::tr("Ticket %1  %2  %3  %4: %5\n")
            .arg(*id)
            .arg(win->game, WinDrawText(date, sequence), win->tier.text,
                 claimed ? Text::tr("marked claimed")
                         : Text::tr("marked not claimed, claim by %1")
                               .arg(win->claimBy.isNull() ? Text::tr("a day not known")
                                                          : win->claimBy.toString(Qt::ISODate)));
    // The mark is stored by now, so a failure to write this line affects the exit status but does
    // not take the mark back.
    return Command::WriteResult(io.Write(what.toUtf8()));
}

} // namespace TicketsWins
