#include "store/TicketWins.h"

#include "store/TicketChecker.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <set>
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
void AddWinsOfGame(const Game& game, const QString& id, std::optional<int> ownDays,
                   const QList<StoredTicket>& tickets, const QList<StoredDraw>& draws,
                   const QMap<DrawKey, QList<TierPrize>>& prizes, TicketWins& found) {
    const int claimDays = ownDays.value_or(game.claimDays);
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
            TicketWin win;
            win.ticket = ticket.id;
            win.game = id;
            win.date = at->date;
            win.sequence = at->sequence;
            win.tierIndex = *tier;
            win.tier = game.tiers[*tier];
            // A fixed amount or a free play is the same in every draw; only what the game
            // file leaves open is taken from the draw.
            if (!win.tier.amount && !win.tier.freeTicket && !prizes.isEmpty()) {
                const auto of = prizes.constFind({at->date, at->sequence});
                if (of != prizes.cend())
                    if (const TierPrize* prize = PrizeOfTier(*of, *tier)) {
                        win.drawAmount = prize->amount;
                        win.amountReason = prize->reason;
                    }
            }
            if (claimDays > 0)
                win.claimBy = at->date.addDays(claimDays);
            win.ownPeriod = ownDays.has_value();
            if (!ownDays)
                win.claimRule = game.claimRule;
            win.drawStored = at->stored;
            found.wins << win;
        }
    }
}

} // namespace

std::optional<TicketWins> CheckStoredTickets(TicketStore& store, const GameList& games,
                                             const QStringList& eras, QString* error,
                                             const ClaimPeriods& own) {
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
        const QMap<DrawKey, QList<TierPrize>> prizes = store.Prizes(it.key(), &read);
        if (!read) {
            *error = Tr("the prizes of %1 could not be read: %2").arg(it.key(), store.LastError());
            return std::nullopt;
        }
        const QString family = entry->family.isEmpty() ? it.key() : entry->family;
        const auto ownDays = own.constFind(family);
        AddWinsOfGame(*entry->game, it.key(),
                      ownDays == own.cend() ? std::nullopt : std::optional<int>(*ownDays),
                      it.value(), draws, prizes, found);
        QDateTime& newest = found.newestStored[it.key()];
        for (const StoredDraw& draw : draws)
            if (draw.stored.isValid() && (!newest.isValid() || draw.stored > newest))
                newest = draw.stored;
    }
    bool read = false;
    const QList<TicketStore::ClaimMark> marks = store.Claims(&read);
    if (!read) {
        *error = Tr("the claimed wins could not be read: %1").arg(store.LastError());
        return std::nullopt;
    }
    std::set<std::tuple<qint64, QDate, int>> claimed;
    for (const TicketStore::ClaimMark& mark : marks)
        claimed.insert({mark.ticket, mark.date, mark.sequence});
    for (TicketWin& win : found.wins)
        win.claimed = claimed.count({win.ticket, win.date, win.sequence}) != 0;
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

QString WinPaysText(const TicketWin& win) {
    if (win.drawAmount)
        return MoneyText(*win.drawAmount);
    const QString pays = PaysText(win.tier);
    if (win.amountReason.isEmpty() || win.tier.amount || win.tier.freeTicket)
        return pays;
    return Tr("%1 (%2)").arg(pays, win.amountReason);
}

std::optional<Money> WinAmount(const TicketWin& win) {
    return win.tier.amount ? win.tier.amount : win.drawAmount;
}

QString WinDrawText(const QDate& date, int sequence) {
    const QString day = date.toString(Qt::ISODate);
    return sequence == 0 ? day : Tr("%1, extra draw %2").arg(day).arg(sequence);
}

QList<TicketWin> WinsSinceLastCheck(TicketStore& store, const TicketWins& checked) {
    QMap<QString, QDateTime> last;
    QList<TicketWin> wins;
    for (const TicketWin& win : checked.wins) {
        if (!last.contains(win.game))
            last.insert(win.game, store.LastChecked(win.game));
        const QDateTime& seen = last[win.game];
        // A draw stored before the store kept the time was there before any check.
        if (win.drawStored.isValid() && (!seen.isValid() || win.drawStored > seen))
            wins << win;
    }
    return wins;
}

bool RecordCheck(TicketStore& store, const TicketWins& checked) {
    return store.SetLastChecked(checked.newestStored);
}

QList<TicketWin> WinsNotIn(const TicketWins& before, const TicketWins& after) {
    std::set<std::tuple<qint64, QString, QDate, int>> known;
    for (const TicketWin& win : before.wins)
        known.insert({win.ticket, win.game, win.date, win.sequence});
    QList<TicketWin> wins;
    for (const TicketWin& win : after.wins)
        if (known.count({win.ticket, win.game, win.date, win.sequence}) == 0)
            wins << win;
    return wins;
}

QString NewWinsSummary(const QList<TicketWin>& wins, const GameList& games, const QDate& today) {
    if (wins.isEmpty())
        return {};
    const QLocale english = QLocale::c();
    const auto dayText = [&english](const QDate& date, const QDate& besides) {
        return english.toString(date, date.year() == besides.year() ? QStringLiteral("d MMM")
                                                                    : QStringLiteral("d MMM yyyy"));
    };
    QSet<QString> eras;
    for (const TicketWin& win : wins)
        eras.insert(win.game);
    // One part for each tier of each draw, in the order of the wins (by draw).
    QStringList parts;
    std::set<std::tuple<QString, QDate, int, int>> told;
    QSet<qint64> tickets;
    for (const TicketWin& win : wins) {
        tickets.insert(win.ticket);
        if (told.count({win.game, win.date, win.sequence, win.tierIndex}) != 0)
            continue;
        told.insert({win.game, win.date, win.sequence, win.tierIndex});
        QString part = win.tier.text + QStringLiteral(", ") + WinPaysText(win) +
                       Tr(", draw of %1 %2")
                           .arg(english.dayName(win.date.dayOfWeek(), QLocale::ShortFormat),
                                dayText(win.date, today));
        if (win.sequence != 0)
            part += Tr(" (extra draw %1)").arg(win.sequence);
        if (!win.claimBy.isNull())
            part += Tr("; claim by %1").arg(dayText(win.claimBy, win.date));
        if (eras.size() > 1) {
            const GameList::Entry* entry = games.Find(win.game);
            part = (entry ? entry->title : win.game) + QStringLiteral(": ") + part;
        }
        parts << part;
    }
    const QString who =
        tickets.size() == 1 ? Tr("1 ticket won") : Tr("%1 tickets won").arg(tickets.size());
    return who + QStringLiteral(": ") + parts.join(QStringLiteral(". "));
}

QList<TicketWin> WinsToClaimSoon(const TicketWins& checked, const QDate& today, int days) {
    QList<TicketWin> wins;
    const QDate last = today.addDays(days);
    for (const TicketWin& win : checked.wins)
        if (!win.claimed && win.claimBy.isValid() && win.claimBy >= today && win.claimBy <= last)
            wins << win;
    std::stable_sort(wins.begin(), wins.end(),
                     [](const TicketWin& a, const TicketWin& b) { return a.claimBy < b.claimBy; });
    return wins;
}

QString ClaimText(const TicketWin& win) {
    if (win.claimed)
        return Tr("claimed");
    if (win.claimBy.isNull())
        return Tr("claim period not known");
    return Tr("claim by %1").arg(win.claimBy.toString(Qt::ISODate));
}
