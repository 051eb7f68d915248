#include "dialogs/CheckedTickets.h"

#include "store/TicketChecker.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

using ClaimSet = std::set<std::tuple<qint64, QDate, int>>;

qsizetype CountWithin(const QList<QDate>& dates, const QDate& first, const QDate& last) {
    const auto from =
        first.isNull() ? dates.cbegin() : std::lower_bound(dates.cbegin(), dates.cend(), first);
    const auto to =
        last.isNull() ? dates.cend() : std::upper_bound(dates.cbegin(), dates.cend(), last);
    return std::max<qsizetype>(0, to - from);
}

// Known amounts are summed per currency; a free ticket is worth a play where the price is
// known, as the ledger values it; the rest are counted, since no sum can hold them.
void SumWins(TicketRow& row, const Game& game, const QList<DrawRow>& draws) {
    QMap<QString, qint64> sums;
    int unknown = 0;
    for (const TicketRow::Won& won : row.wins) {
        const GameTier& tier = game.tiers[won.tier];
        const TierPrize* paid = PrizeOfTier(draws[won.draw].prizes, won.tier);
        if (tier.amount)
            sums[tier.amount->currency] += tier.amount->hundredths;
        else if (tier.freeTicket && game.price)
            sums[game.price->currency] += game.price->hundredths;
        else if (paid != nullptr && paid->amount)
            sums[paid->amount->currency] += paid->amount->hundredths;
        else
            ++unknown;
    }
    QStringList parts;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        parts << MoneyText(Money{it.value(), it.key()});
        row.wonHundredths += it.value();
    }
    if (row.wins.empty())
        row.won = Tr("nothing");
    else if (unknown == 0)
        row.won = parts.join(QStringLiteral(", "));
    else if (parts.isEmpty())
        row.won = Tr("%1 of unknown amount").arg(unknown);
    else
        row.won =
            Tr("%1 and %2 of unknown amount").arg(parts.join(QStringLiteral(", "))).arg(unknown);
}

// The nearest claim-by date still ahead of the wins not yet claimed; where every one has
// passed, the last of them.
void NearestClaim(TicketRow& row, int claimDays, const QList<DrawRow>& draws, const QDate& today) {
    row.claimBy = {};
    row.claim.clear();
    if (row.wins.empty())
        return;
    const bool allClaimed = std::all_of(row.wins.cbegin(), row.wins.cend(),
                                        [](const TicketRow::Won& won) { return won.claimed; });
    if (allClaimed) {
        row.claim = Tr("claimed");
        return;
    }
    if (claimDays <= 0) {
        row.claim = Tr("not known");
        return;
    }
    QDate ahead;
    QDate passed;
    for (const TicketRow::Won& won : row.wins) {
        if (won.claimed)
            continue;
        const QDate claimBy = draws[won.draw].date.addDays(claimDays);
        if (claimBy >= today && (ahead.isNull() || claimBy < ahead))
            ahead = claimBy;
        if (claimBy < today && (passed.isNull() || claimBy > passed))
            passed = claimBy;
    }
    if (ahead.isValid()) {
        row.claimBy = ahead;
        row.claim = ahead.toString(Qt::ISODate);
    } else {
        row.claimBy = passed;
        row.claim = Tr("passed on %1").arg(passed.toString(Qt::ISODate));
    }
}

// One game's tickets against its draws, appended to `checked.draws` from `offset`.
void CheckGame(const Game& game, const QList<StoredDraw>& draws,
               const QList<const StoredTicket*>& tickets, QList<TicketRow*>& rows,
               const QMap<DrawKey, QList<TierPrize>>& prizes, CheckedTickets& checked,
               const ClaimSet& claimed, int claimDays) {
    const qsizetype offset = checked.draws.size();
    QList<QDate> all;
    QList<QDate> main;
    all.reserve(draws.size());
    for (const StoredDraw& draw : draws) {
        all << draw.date;
        if (draw.sequence == 0)
            main << draw.date;
        checked.draws << DrawRow{draw.game,
                                 QString(),
                                 draw.date,
                                 draw.sequence,
                                 TicketText::Drawn(draw),
                                 0,
                                 0,
                                 draw.stored,
                                 prizes.value({draw.date, draw.sequence})};
    }
    const TicketChecker checker(game, draws);
    for (qsizetype at = 0; at < tickets.size(); ++at) {
        const StoredTicket& ticket = *tickets[at];
        TicketRow& row = *rows[at];
        row.line = checker.LineOf(ticket.main, ticket.extra);
        if (!row.line) {
            row.status = Tr("not checked: the numbers do not fit the game");
            row.best = row.status;
            continue;
        }
        // The draws come oldest first, so a ticket's own dates are one run of them.
        const auto first = ticket.firstDate.isNull()
                               ? all.cbegin()
                               : std::lower_bound(all.cbegin(), all.cend(), ticket.firstDate);
        for (auto date = first; date != all.cend(); ++date) {
            if (!ticket.lastDate.isNull() && *date > ticket.lastDate)
                break;
            const qsizetype index = date - all.cbegin();
            DrawRow& drawRow = checked.draws[offset + index];
            ++drawRow.tickets;
            const std::optional<int> tier = checker.TierWon(*row.line, index);
            if (!tier || *tier < 0)
                continue;
            ++drawRow.winners;
            row.wins.push_back(
                {offset + index, *tier,
                 claimed.count({ticket.id, draws[index].date, draws[index].sequence}) != 0});
            if (row.bestTier < 0 || *tier < row.bestTier)
                row.bestTier = *tier;
        }
        row.drawsChecked = int(CountWithin(all, ticket.firstDate, ticket.lastDate));
        row.plays = CountWithin(main, ticket.firstDate, ticket.lastDate);
        if (row.bestTier >= 0)
            row.best = TicketText::Tier(game.tiers[row.bestTier]);
        else if (row.drawsChecked == 0)
            row.best = Tr("no draw stored yet");
        else
            row.best = Tr("no prize");
        SumWins(row, game, checked.draws);
        row.cost = game.price
                       ? MoneyText(Money{row.plays * game.price->hundredths, game.price->currency})
                       : Tr("price not known");
        NearestClaim(row, claimDays, checked.draws, checked.today);
    }
}

} // namespace

TicketWin CheckedTickets::Win(const TicketRow& row, const TicketRow::Won& won) const {
    const DrawRow& draw = draws[won.draw];
    const Game& game = *games.constFind(row.ticket.game);
    TicketWin win;
    win.ticket = row.ticket.id;
    win.game = row.ticket.game;
    win.date = draw.date;
    win.sequence = draw.sequence;
    win.tierIndex = won.tier;
    win.tier = game.tiers[won.tier];
    // A fixed amount or a free play is the same in every draw; only what the game file leaves
    // open is taken from the draw.
    if (!win.tier.amount && !win.tier.freeTicket)
        if (const TierPrize* paid = PrizeOfTier(draw.prizes, won.tier)) {
            win.drawAmount = paid->amount;
            win.amountReason = paid->reason;
        }
    const ClaimPeriod period = claimPeriods.value(row.ticket.game);
    if (period.days > 0)
        win.claimBy = draw.date.addDays(period.days);
    win.ownPeriod = period.own;
    if (!period.own)
        win.claimRule = game.claimRule;
    win.claimed = won.claimed;
    win.drawStored = draw.stored;
    return win;
}

TicketWins CheckedTickets::AllWins() const {
    TicketWins all;
    for (const TicketRow& row : rows) {
        if (row.Checked() && games.contains(row.ticket.game))
            ++all.checked;
        for (const TicketRow::Won& won : row.wins)
            all.wins << Win(row, won);
    }
    std::stable_sort(all.wins.begin(), all.wins.end(), [](const TicketWin& a, const TicketWin& b) {
        return std::tie(a.date, a.sequence, a.ticket) < std::tie(b.date, b.sequence, b.ticket);
    });
    return all;
}

void CheckedTickets::SetClaimed(int row, std::size_t win, bool claimed) {
    TicketRow& ticket = rows[row];
    ticket.wins[win].claimed = claimed;
    NearestClaim(ticket, claimPeriods.value(ticket.ticket.game).days, draws, today);
}

QList<TicketWin> CheckedTickets::ToClaimSoon(int days) const {
    QList<TicketWin> soon;
    const QDate last = today.addDays(days);
    for (const TicketRow& row : rows) {
        const int claimDays = claimPeriods.value(row.ticket.game).days;
        if (claimDays <= 0)
            continue;
        for (const TicketRow::Won& won : row.wins) {
            const QDate claimBy = draws[won.draw].date.addDays(claimDays);
            if (!won.claimed && claimBy >= today && claimBy <= last)
                soon << Win(row, won);
        }
    }
    std::stable_sort(soon.begin(), soon.end(), [](const TicketWin& a, const TicketWin& b) {
        return std::tie(a.claimBy, a.ticket) < std::tie(b.claimBy, b.ticket);
    });
    return soon;
}

QDateTime CheckedTickets::NewestStored() const {
    QDateTime newest;
    for (const DrawRow& draw : draws)
        if (draw.stored.isValid() && (newest.isNull() || draw.stored > newest))
            newest = draw.stored;
    return newest;
}

QList<TicketWin> CheckedTickets::WinsStoredAfter(const QDateTime& mark) const {
    QList<TicketWin> wins;
    for (const TicketRow& row : rows)
        for (const TicketRow::Won& won : row.wins) {
            const QDateTime& stored = draws[won.draw].stored;
            if (stored.isValid() && (mark.isNull() || stored > mark))
                wins << Win(row, won);
        }
    std::stable_sort(wins.begin(), wins.end(), [](const TicketWin& a, const TicketWin& b) {
        return std::tie(a.date, a.sequence, a.ticket) < std::tie(b.date, b.sequence, b.ticket);
    });
    return wins;
}

QString ClaimFamily(const GameList& games, const QString& gameKey) {
    const GameList::Entry* entry = games.Find(gameKey);
    return entry == nullptr || entry->family.isEmpty() ? gameKey : entry->family;
}

QStringList ClaimFamilies(const GameList& games) {
    QStringList families;
    for (const GameList::Entry& entry : games.Entries())
        if (entry.game)
            families << (entry.family.isEmpty() ? entry.key : entry.family);
    families.removeDuplicates();
    return families;
}

CheckedTickets CheckTickets(TicketStore& store, const GameList& games, const QDate& today,
                            const ClaimPeriods& own) {
    CheckedTickets checked;
    checked.today = today;
    bool read = false;
    const QList<StoredTicket> tickets = store.Tickets({}, &read);
    if (!read) {
        checked.error = Tr("the tickets could not be read: %1").arg(store.LastError());
        return checked;
    }
    ClaimSet claimed;
    const QList<TicketStore::ClaimMark> marks = store.Claims(&read);
    if (!read) {
        checked.error = Tr("the claimed wins could not be read: %1").arg(store.LastError());
        return checked;
    }
    for (const TicketStore::ClaimMark& mark : marks)
        claimed.insert({mark.ticket, mark.date, mark.sequence});
    checked.rows.resize(tickets.size());
    QMap<QString, std::pair<QList<const StoredTicket*>, QList<TicketRow*>>> byGame;
    for (qsizetype at = 0; at < tickets.size(); ++at) {
        const StoredTicket& ticket = tickets[at];
        TicketRow& row = checked.rows[at];
        row.ticket = ticket;
        const GameList::Entry* entry = games.Find(ticket.game);
        row.title = entry != nullptr ? entry->title : ticket.game;
        row.numbers = TicketText::Numbers(ticket.main, ticket.extra);
        row.dates = TicketText::Dates(ticket);
        auto& [ofGame, rowsOfGame] = byGame[ticket.game];
        ofGame << &ticket;
        rowsOfGame << &row;
    }
    for (auto it = byGame.begin(); it != byGame.end(); ++it) {
        const GameList::Entry* entry = games.Find(it.key());
        if (entry == nullptr || !entry->game || entry->key != it.key()) {
            // "My pools" and a game whose file is gone have no tiers to check against.
            for (TicketRow* row : it->second) {
                row->status = it.key() == GameList::MyPoolsKey()
                                  ? Tr("kept, not checked (My pools)")
                                  : Tr("not checked: the game is not known");
                row->best = row->status;
            }
            continue;
        }
        const QList<StoredDraw> draws = store.Draws(it.key(), {}, {}, &read);
        if (!read) {
            checked = {};
            checked.error =
                Tr("the draws of %1 could not be read: %2").arg(it.key(), store.LastError());
            return checked;
        }
        const QMap<DrawKey, QList<TierPrize>> prizes = store.Prizes(it.key(), &read);
        if (!read) {
            checked = {};
            checked.error = Tr("what the draws of %1 paid could not be read: %2")
                                .arg(it.key(), store.LastError());
            return checked;
        }
        const QString family = entry->family.isEmpty() ? it.key() : entry->family;
        const auto ownDays = own.constFind(family);
        checked.claimPeriods.insert(
            it.key(), ownDays != own.cend()
                          ? CheckedTickets::ClaimPeriod{*ownDays, true}
                          : CheckedTickets::ClaimPeriod{entry->game->claimDays, false});
        const qsizetype offset = checked.draws.size();
        CheckGame(*entry->game, draws, it->first, it->second, prizes, checked, claimed,
                  checked.claimPeriods.value(it.key()).days);
        for (qsizetype at = offset; at < checked.draws.size(); ++at)
            checked.draws[at].title = entry->title;
        checked.games.insert(it.key(), *entry->game);
    }

    // Newest first, and every win pointed at its draw's new place.
    std::vector<qsizetype> order(std::size_t(checked.draws.size()));
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at] = qsizetype(at);
    const QList<DrawRow>& draws = checked.draws;
    std::sort(order.begin(), order.end(), [&draws](qsizetype a, qsizetype b) {
        return std::tie(draws[b].date, draws[b].sequence, draws[a].game) <
               std::tie(draws[a].date, draws[a].sequence, draws[b].game);
    });
    std::vector<qsizetype> placeOf(order.size());
    QList<DrawRow> sorted;
    sorted.reserve(checked.draws.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
        placeOf[std::size_t(order[at])] = qsizetype(at);
        sorted << std::move(checked.draws[order[at]]);
    }
    checked.draws = std::move(sorted);
    for (TicketRow& row : checked.rows)
        for (TicketRow::Won& won : row.wins)
            won.draw = placeOf[std::size_t(won.draw)];
    return checked;
}

namespace TicketText {

namespace {
QString Join(const QList<int>& numbers) {
    QStringList parts;
    for (const int number : numbers)
        parts << QString::number(number);
    return parts.join(QStringLiteral(", "));
}
} // namespace

QString Numbers(const QList<int>& main, const QList<int>& extra) {
    QString text = Join(main);
    if (!extra.isEmpty())
        text += QStringLiteral(" + ") + Join(extra);
    return text;
}

QString Drawn(const StoredDraw& draw) {
    QString text = Numbers(draw.main, draw.extra);
    if (draw.bonus)
        text += Tr("; bonus %1").arg(*draw.bonus);
    return text;
}

QString Dates(const StoredTicket& ticket) {
    const auto iso = [](const QDate& date) { return date.toString(Qt::ISODate); };
    if (ticket.firstDate.isNull())
        return Tr("every draw");
    if (ticket.lastDate.isNull() || ticket.lastDate == ticket.firstDate)
        return iso(ticket.firstDate);
    return Tr("%1 to %2").arg(iso(ticket.firstDate), iso(ticket.lastDate));
}

QString Tier(const GameTier& tier) {
    return tier.prize.isEmpty() ? tier.text : Tr("%1 (%2)").arg(tier.text, tier.prize);
}

} // namespace TicketText
