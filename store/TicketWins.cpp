#include "store/TicketWins.h"

#include "store/TicketChecker.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("TicketWins", text);
}

QString TicketCount(qsizetype count) {
    return count == 1 ? Tr("1 ticket") : Tr("%1 tickets").arg(count);
}

// The wins of one game's tickets. The draws come oldest first, so a ticket's own dates are
// one run of them, found by a binary search.
void AddWinsOfGame(const Game& game, const QString& id, const QList<StoredTicket>& tickets,
                   const QList<StoredDraw>& draws, TicketWins& found) {
    const TicketChecker checker(game, draws);
    const auto byDate = [](const StoredDraw& draw, const QDate& date) { return draw.date < date; };
    for (const StoredTicket& ticket : tickets) {
        const std::optional<Ticket> line = checker.LineOf(ticket.main, ticket.extra);
        if (!line) {
            found.notes
                << Tr("ticket %1 not checked: its numbers do not fit %2").arg(ticket.id).arg(id);
            continue;
        }
        ++found.checked;
        const auto first = ticket.firstDate.isNull() ? draws.begin()
                                                     : std::lower_bound(draws.begin(), draws.end(),
                                                                        ticket.firstDate, byDate);
        for (auto at = first; at != draws.end(); ++at) {
            if (!ticket.lastDate.isNull() && at->date > ticket.lastDate)
                break;
            const std::optional<int> tier = checker.TierWon(*line, at - draws.begin());
            if (!tier || *tier < 0)
                continue;
            TicketWin win{ticket.id, id, at->date, at->sequence, *tier, game.tiers[*tier], {}};
            if (game.claimDays > 0)
                win.claimBy = at->date.addDays(game.claimDays);
            found.wins << win;
        }
    }
}

} // namespace

std::optional<TicketWins> CheckStoredTickets(TicketStore& store, const GameList& games,
                                             const QStringList& eras, QString* error) {
    QMap<QString, QList<StoredTicket>> byGame;
    for (const QString& era : eras.isEmpty() ? QStringList{QString()} : eras) {
        bool read = false;
        const QList<StoredTicket> tickets = store.Tickets(era, &read);
        if (!read) {
            *error = Tr("the tickets could not be read: %1").arg(store.LastError());
            return std::nullopt;
        }
        for (const StoredTicket& ticket : tickets)
            byGame[ticket.game] << ticket;
    }
    TicketWins found;
    for (auto it = byGame.cbegin(); it != byGame.cend(); ++it) {
        const GameList::Entry* entry = games.Find(it.key());
        if (entry == nullptr || !entry->game || entry->key != it.key()) {
            // "My pools" and a game whose file is gone have no tiers to check against.
            found.notes << (it.key() == GameList::MyPoolsKey()
                                ? Tr("%1 of My pools not checked: My pools have no prize tiers")
                                      .arg(TicketCount(it.value().size()))
                                : Tr("%1 not checked: %2 is not a game this program knows")
                                      .arg(TicketCount(it.value().size()), it.key()));
            continue;
        }
        bool read = false;
        const QList<StoredDraw> draws = store.Draws(it.key(), {}, {}, &read);
        if (!read) {
            *error = Tr("the draws of %1 could not be read: %2").arg(it.key(), store.LastError());
            return std::nullopt;
        }
        AddWinsOfGame(*entry->game, it.key(), it.value(), draws, found);
    }
    // The order is found on indices and the wins copied once: moving the wins themselves
    // inside the sort makes GCC 12's optimiser warn of uninitialised optional members.
    std::vector<qsizetype> order(static_cast<std::size_t>(found.wins.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<qsizetype>(i);
    std::stable_sort(order.begin(), order.end(), [&found](qsizetype a, qsizetype b) {
        const TicketWin& x = found.wins[a];
        const TicketWin& y = found.wins[b];
        return std::tie(x.date, x.sequence, x.ticket) < std::tie(y.date, y.sequence, y.ticket);
    });
    QList<TicketWin> sorted;
    sorted.reserve(found.wins.size());
    for (const qsizetype at : order)
        sorted.append(found.wins[at]);
    found.wins = std::move(sorted);
    return found;
}

QString PaysText(const GameTier& tier) {
    if (tier.amount)
        return MoneyText(*tier.amount);
    if (tier.freeTicket)
        return Tr("a free ticket");
    if (tier.shared)
        return Tr("prize shared, amount not known");
    return Tr("amount not known");
}

QString WinDrawText(const QDate& date, int sequence) {
    const QString day = date.toString(Qt::ISODate);
    return sequence == 0 ? day : Tr("%1, extra draw %2").arg(day).arg(sequence);
}
