#include "dialogs/CheckedTickets.h"

#include "store/TicketChecker.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

QString DrawKey(const QString& game, const QDate& date, int sequence) {
    return QStringLiteral("%1|%2|%3").arg(game).arg(date.toJulianDay()).arg(sequence);
}

// A known game's draws, oldest first as the store gives them, as dates to count a ticket's
// draws in by binary search.
struct GameDraws {
    const Game* game = nullptr;
    std::shared_ptr<const TicketChecker> fit; // tells whether a ticket's numbers fit
    QList<QDate> all;
    QList<QDate> main;
};

qsizetype CountWithin(const QList<QDate>& dates, const QDate& first, const QDate& last) {
    const auto from =
        first.isNull() ? dates.cbegin() : std::lower_bound(dates.cbegin(), dates.cend(), first);
    const auto to =
        last.isNull() ? dates.cend() : std::upper_bound(dates.cbegin(), dates.cend(), last);
    return std::max<qsizetype>(0, to - from);
}

// Known amounts are summed per currency; a free ticket is worth a play where the price is
// known, as the ledger values it; the rest are counted, since no sum can hold them.
void SumWins(TicketRow& row, const Game& game) {
    QMap<QString, qint64> sums;
    int unknown = 0;
    for (const TicketWin& win : row.wins) {
        if (win.tier.amount)
            sums[win.tier.amount->currency] += win.tier.amount->hundredths;
        else if (win.tier.freeTicket && game.price)
            sums[game.price->currency] += game.price->hundredths;
        else
            ++unknown;
    }
    QStringList parts;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        parts << MoneyText(Money{it.value(), it.key()});
        row.wonHundredths += it.value();
    }
    if (row.wins.isEmpty())
        row.won = Tr("nothing");
    else if (unknown == 0)
        row.won = parts.join(QStringLiteral(", "));
    else if (parts.isEmpty())
        row.won = Tr("%1 of unknown amount").arg(unknown);
    else
        row.won =
            Tr("%1 and %2 of unknown amount").arg(parts.join(QStringLiteral(", "))).arg(unknown);
}

// The nearest claim-by date still ahead; where every one has passed, the last of them.
void NearestClaim(TicketRow& row, const QDate& today) {
    QDate ahead;
    QDate passed;
    for (const TicketWin& win : row.wins) {
        if (win.claimBy.isNull())
            continue;
        if (win.claimBy >= today && (ahead.isNull() || win.claimBy < ahead))
            ahead = win.claimBy;
        if (win.claimBy < today && (passed.isNull() || win.claimBy > passed))
            passed = win.claimBy;
    }
    if (row.wins.isEmpty())
        return;
    if (ahead.isValid()) {
        row.claimBy = ahead;
        row.claim = ahead.toString(Qt::ISODate);
    } else if (passed.isValid()) {
        row.claimBy = passed;
        row.claim = Tr("passed on %1").arg(passed.toString(Qt::ISODate));
    } else {
        row.claim = Tr("not known");
    }
}

} // namespace

const DrawRow* CheckedTickets::DrawOf(const QString& game, const QDate& date, int sequence) const {
    const auto at = drawIndex.constFind(DrawKey(game, date, sequence));
    return at == drawIndex.cend() ? nullptr : &draws[*at];
}

CheckedTickets CheckTickets(TicketStore& store, const GameList& games, const QDate& today) {
    CheckedTickets checked;
    QString error;
    const std::optional<TicketWins> found = CheckStoredTickets(store, games, {}, &error);
    bool read = false;
    const QList<StoredTicket> tickets = found ? store.Tickets({}, &read) : QList<StoredTicket>{};
    if (!found || !read) {
        checked.error = found ? store.LastError() : error;
        return checked;
    }
    QHash<qint64, QList<TicketWin>> winsOf;
    QHash<QString, int> winnersOf;
    for (const TicketWin& win : found->wins) {
        winsOf[win.ticket] << win;
        ++winnersOf[DrawKey(win.game, win.date, win.sequence)];
    }

    QHash<QString, GameDraws> byGame;
    QMap<QString, QList<const StoredTicket*>> checkedOf; // the tickets each game's draws count
    checked.rows.reserve(tickets.size());
    for (const StoredTicket& ticket : tickets) {
        auto known = byGame.find(ticket.game);
        if (known == byGame.end()) {
            GameDraws draws;
            const GameList::Entry* entry = games.Find(ticket.game);
            if (entry != nullptr && entry->game && entry->key == ticket.game) {
                draws.game = &*entry->game;
                const QList<StoredDraw> stored = store.Draws(ticket.game, {}, {}, &read);
                if (!read) {
                    checked = {};
                    checked.error = store.LastError();
                    return checked;
                }
                draws.fit = std::make_shared<const TicketChecker>(*draws.game, QList<StoredDraw>{});
                for (const StoredDraw& draw : stored) {
                    draws.all << draw.date;
                    if (draw.sequence == 0)
                        draws.main << draw.date;
                    checked.draws << DrawRow{draw.game,
                                             entry->title,
                                             draw.date,
                                             draw.sequence,
                                             TicketText::Drawn(draw),
                                             0,
                                             0};
                }
            }
            known = byGame.insert(ticket.game, draws);
        }
        const GameDraws& draws = *known;
        TicketRow row;
        row.ticket = ticket;
        const GameList::Entry* entry = games.Find(ticket.game);
        row.title = entry != nullptr ? entry->title : ticket.game;
        row.numbers = TicketText::Numbers(ticket.main, ticket.extra);
        row.dates = TicketText::Dates(ticket);
        if (draws.game == nullptr) {
            row.status = ticket.game == GameList::MyPoolsKey()
                             ? Tr("kept, not checked (My pools)")
                             : Tr("not checked: the game is not known");
        } else if (row.line = draws.fit->LineOf(ticket.main, ticket.extra); !row.line) {
            row.status = Tr("not checked: the numbers do not fit the game");
        }
        if (!row.Checked()) {
            row.best = row.status;
            checked.rows << row;
            continue;
        }
        const Game& game = *draws.game;
        checkedOf[ticket.game] << &ticket;
        row.drawsChecked = int(CountWithin(draws.all, ticket.firstDate, ticket.lastDate));
        row.plays = CountWithin(draws.main, ticket.firstDate, ticket.lastDate);
        row.wins = winsOf.value(ticket.id);
        for (const TicketWin& win : row.wins)
            if (row.bestTier < 0 || win.tierIndex < row.bestTier) {
                row.bestTier = win.tierIndex;
                row.best = TicketText::Tier(win.tier);
            }
        if (row.drawsChecked == 0)
            row.best = Tr("no draw stored yet");
        else if (row.wins.isEmpty())
            row.best = Tr("no prize");
        SumWins(row, game);
        row.cost = game.price
                       ? MoneyText(Money{row.plays * game.price->hundredths, game.price->currency})
                       : Tr("price not known");
        NearestClaim(row, today);
        checked.rows << row;
    }

    // A draw's tickets are those whose dates hold it: every first date on or before it, less
    // every last date before it.
    for (auto it = checkedOf.cbegin(); it != checkedOf.cend(); ++it) {
        QList<QDate> firsts;
        QList<QDate> lasts;
        for (const StoredTicket* ticket : it.value()) {
            firsts << (ticket->firstDate.isNull() ? QDate(1, 1, 1) : ticket->firstDate);
            if (!ticket->lastDate.isNull())
                lasts << ticket->lastDate;
        }
        std::sort(firsts.begin(), firsts.end());
        std::sort(lasts.begin(), lasts.end());
        for (DrawRow& draw : checked.draws) {
            if (draw.game != it.key())
                continue;
            const auto started = std::upper_bound(firsts.cbegin(), firsts.cend(), draw.date);
            const auto ended = std::lower_bound(lasts.cbegin(), lasts.cend(), draw.date);
            draw.tickets = int((started - firsts.cbegin()) - (ended - lasts.cbegin()));
        }
    }
    std::sort(checked.draws.begin(), checked.draws.end(), [](const DrawRow& a, const DrawRow& b) {
        return std::tie(b.date, b.sequence, a.game) < std::tie(a.date, a.sequence, b.game);
    });
    checked.drawIndex.reserve(checked.draws.size());
    for (qsizetype at = 0; at < checked.draws.size(); ++at) {
        DrawRow& draw = checked.draws[at];
        const QString key = DrawKey(draw.game, draw.date, draw.sequence);
        draw.winners = winnersOf.value(key);
        checked.drawIndex.insert(key, at);
    }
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
