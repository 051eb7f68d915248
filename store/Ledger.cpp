#include "store/Ledger.h"

#include "games/GameOdds.h"
#include "runtime/Chances.h"
#include "store/TicketChecker.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// The chance that one play wins any prize: its tiers' winning draws of all the draws;
// nullopt where a tier's odds cannot be told from its rule.
std::optional<GameOdds::Odds> AnyPrizeChance(const Game& game) {
    const std::optional<quint64> outcomes = GameOdds::Outcomes(game);
    if (!outcomes || *outcomes == 0)
        return std::nullopt;
    Game onePlay = game;
    onePlay.playsPerTicket = 1;
    GameOdds::Odds any{*outcomes, 0};
    for (qsizetype tier = 0; tier < game.tiers.size(); ++tier) {
        const std::optional<GameOdds::Odds> odds = GameOdds::TierOdds(onePlay, tier);
        if (!odds)
            return std::nullopt;
        any.winners += odds->winners;
    }
    return any;
}

// What a tier with no fixed value paid in one draw, where the draw's amount is stored in the
// currency of the price: one in another currency cannot be added to what was spent.
std::optional<qint64> DrawValue(const QList<TierPrize>* prizes, int tier, const Game& game) {
    const GameTier& of = game.tiers[tier];
    if (prizes == nullptr || !game.price || of.amount || of.freeTicket)
        return std::nullopt;
    const TierPrize* prize = PrizeOfTier(*prizes, tier);
    if (prize == nullptr || !prize->amount || prize->amount->currency != game.price->currency)
        return std::nullopt;
    return prize->amount->hundredths;
}

QString tr(const char* text) {
    return QCoreApplication::translate("Ledger", text);
}

// "1 play", "1,024 plays": counts grouped as English writes them, like the amounts.
QString Plays(qint64 count) {
    return count == 1 ? tr("1 play")
                      : tr("%1 plays").arg(QLocale(QLocale::English).toString(count));
}

} // namespace

std::optional<QList<LedgerRow>> BuildLedger(TicketStore& store, const GameList& games,
                                            const QDate& from, const QDate& to,
                                            LedgerPeriod period) {
    bool read = false;
    const QList<StoredTicket> tickets = store.Tickets({}, &read);
    if (!read)
        return std::nullopt;
    QMap<QString, QList<StoredTicket>> byGame;
    for (const StoredTicket& ticket : tickets)
        byGame[ticket.game] << ticket;

    QList<LedgerRow> rows;
    for (auto it = byGame.cbegin(); it != byGame.cend(); ++it) {
        const GameList::Entry* entry = games.Find(it.key());
        if (entry == nullptr || !entry->game || entry->key != it.key())
            continue; // "My pools", or a game no longer known: nothing to value it by
        const Game& game = *entry->game;
        QList<StoredDraw> draws = store.Draws(game.id, from, to, &read);
        if (!read)
            return std::nullopt;
        draws.erase(std::remove_if(draws.begin(), draws.end(),
                                   [](const StoredDraw& draw) { return draw.sequence != 0; }),
                    draws.end());
        const TicketChecker checker(game, draws);
        // A shared tier is valued at what it paid in its draw, where that is stored.
        const QMap<DrawKey, QList<TierPrize>> stored = store.Prizes(game.id, &read);
        if (!read)
            return std::nullopt;
        std::vector<const QList<TierPrize>*> prizesOf(std::size_t(draws.size()), nullptr);
        if (!stored.isEmpty())
            for (qsizetype index = 0; index < draws.size(); ++index) {
                const auto of = stored.constFind({draws[index].date, draws[index].sequence});
                if (of != stored.cend())
                    prizesOf[std::size_t(index)] = &*of;
            }

        // Draws come oldest first, so each period is one run of them and a ticket's dates one
        // run too: the pairs of a ticket and a draw, millions over a long record, then cost
        // the check and a few additions, with no date or map looked at for each.
        std::vector<std::size_t> periodOf;
        periodOf.reserve(std::size_t(draws.size()));
        QList<std::pair<int, int>> periods; // year, and month or 0
        for (const StoredDraw& draw : draws) {
            const std::pair<int, int> of{draw.date.year(),
                                         period == LedgerPeriod::Month ? draw.date.month() : 0};
            if (periods.isEmpty() || periods.constLast() != of)
                periods << of;
            periodOf.push_back(std::size_t(periods.size() - 1));
        }
        // What each tier adds: its amount, a free play at the price of one, or a prize of
        // unknown amount (a shared one, or one in another currency than the price's).
        std::vector<std::optional<qint64>> values;
        for (const GameTier& tier : game.tiers) {
            if (tier.amount && game.price && tier.amount->currency == game.price->currency)
                values.emplace_back(tier.amount->hundredths);
            else if (tier.freeTicket && game.price)
                values.emplace_back(game.price->hundredths);
            else
                values.emplace_back(std::nullopt);
        }
        std::vector<LedgerRow> sums(std::size_t(periods.size()));
        const auto before = [](const StoredDraw& draw, const QDate& date) {
            return draw.date < date;
        };
        const auto after = [](const QDate& date, const StoredDraw& draw) {
            return date < draw.date;
        };
        for (const StoredTicket& ticket : it.value()) {
            const std::optional<Ticket> line = checker.LineOf(ticket.main, ticket.extra);
            if (!line)
                continue;
            const qsizetype first =
                ticket.firstDate.isValid()
                    ? std::lower_bound(draws.cbegin(), draws.cend(), ticket.firstDate, before) -
                          draws.cbegin()
                    : 0;
            const qsizetype last =
                ticket.lastDate.isValid()
                    ? std::upper_bound(draws.cbegin(), draws.cend(), ticket.lastDate, after) -
                          draws.cbegin()
                    : draws.size();
            std::size_t counted = std::size_t(-1);
            for (qsizetype index = first; index < last; ++index) {
                const std::size_t at = periodOf[std::size_t(index)];
                LedgerRow& row = sums[at];
                if (at != counted) {
                    ++row.tickets;
                    counted = at;
                }
                ++row.plays;
                const std::optional<int> tier = checker.TierWon(*line, index);
                if (!tier || *tier < 0)
                    continue;
                ++row.playsWon;
                if (const std::optional<qint64>& value = values[std::size_t(*tier)])
                    row.won += *value;
                else if (const std::optional<qint64> paid =
                             DrawValue(prizesOf[std::size_t(index)], *tier, game))
                    row.won += *paid;
                else
                    ++row.unknownPrizes;
            }
        }
        const std::optional<GameOdds::Odds> chance = AnyPrizeChance(game);
        for (std::size_t index = 0; index < sums.size(); ++index) {
            LedgerRow& row = sums[index];
            if (row.plays == 0)
                continue;
            row.game = game.id;
            row.title = entry->title;
            row.year = periods[qsizetype(index)].first;
            row.month = periods[qsizetype(index)].second;
            if (chance) {
                row.outcomes = chance->outcomes;
                row.winners = chance->winners;
            }
            if (game.price) {
                row.currency = game.price->currency;
                row.spent = row.plays * game.price->hundredths;
            }
            rows << row;
        }
    }
    return rows;
}

QString LedgerSentence(const QList<LedgerRow>& rows) {
    if (rows.isEmpty())
        return tr("No plays of stored tickets in stored draws.");
    QMap<QString, std::pair<qint64, qint64>> money; // spent and won, by currency
    qint64 plays = 0;
    qint64 playsWon = 0;
    qint64 unknownPrizes = 0;
    // Chance is told only over plays whose chance is known: a guess for the others would
    // pass for a prediction.
    qint64 playsWithChance = 0;
    double expected = 0;
    QSet<std::pair<quint64, quint64>> chances;
    QStringList unpriced;
    for (const LedgerRow& row : rows) {
        plays += row.plays;
        playsWon += row.playsWon;
        unknownPrizes += row.unknownPrizes;
        if (row.PriceKnown()) {
            money[row.currency].first += row.spent;
            money[row.currency].second += row.won;
        } else if (!unpriced.contains(row.title)) {
            unpriced << row.title;
        }
        if (row.outcomes != 0) {
            playsWithChance += row.plays;
            expected += row.ExpectedWins();
            chances.insert({row.outcomes, row.winners});
        }
    }
    QStringList parts;
    for (auto it = money.cbegin(); it != money.cend(); ++it)
        parts << tr("spent %1, won %2, net %3")
                     .arg(MoneyText({it->first, it.key()}), MoneyText({it->second, it.key()}),
                          MoneyText({it->second - it->first, it.key()}));
    QString text = parts.join(QStringLiteral("; "));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (unknownPrizes > 0) {
        const QString unknown = unknownPrizes == 1
                                    ? tr("1 prize of unknown amount")
                                    : tr("%1 prizes of unknown amount")
                                          .arg(QLocale(QLocale::English).toString(unknownPrizes));
        text += text.isEmpty() ? unknown.left(1).toUpper() + unknown.mid(1) + u'.'
                               : tr(", and %1.").arg(unknown);
    } else if (!text.isEmpty()) {
        text += u'.';
    }
    if (!unpriced.isEmpty())
        text +=
            (text.isEmpty() ? QString() : QStringLiteral(" ")) +
            tr("The price of a play is not known for %1.").arg(unpriced.join(QStringLiteral(", ")));
    const QString expectedText = QString::number(expected, 'f', 1);
    QString chance;
    if (playsWithChance == 0)
        chance = tr("%1 won a prize.").arg(Plays(playsWon));
    else if (chances.size() == 1 && playsWithChance == plays)
        chance = tr("%1 won a prize; chance says %2 a play, about %3 of %4.")
                     .arg(Plays(playsWon),
                          Chances::OneInText(chances.cbegin()->first, chances.cbegin()->second),
                          expectedText, QLocale(QLocale::English).toString(plays));
    else if (playsWithChance == plays)
        chance = tr("%1 won a prize; chance says about %2 of %3.")
                     .arg(Plays(playsWon), expectedText, QLocale(QLocale::English).toString(plays));
    else
        chance = tr("%1 won a prize; chance says about %2 of the %3 whose chance is known.")
                     .arg(Plays(playsWon), expectedText,
                          QLocale(QLocale::English).toString(playsWithChance));
    return text.isEmpty() ? chance : text + u' ' + chance;
}
