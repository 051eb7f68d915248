#pragma once

#include "games/GameList.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the player's tickets cost and won, per game and year (or month): each ticket counted over
// the stored main draws of its own dates, each win valued as its game file says (a fixed amount; a
// free ticket at the price of a play) or a shared one at what its draw paid where that is stored;
// a shared prize of no stored amount, or one in another currency, is counted apart as of unknown
// amount. Beside it, what chance predicts for that many plays.
struct LedgerRow {
    QString game; // an era's id
    QString title;
    int year = 0;
    int month = 0;         // 1 to 12 in a ledger by month; 0 in one by year
    int tickets = 0;       // tickets with a play in the period
    qint64 plays = 0;      // ticket lines times the draws they were for
    QString currency;      // of the price; empty where the game file gives none
    qint64 spent = 0;      // hundredths; 0 where the price is not known
    qint64 won = 0;        // hundredths of the known amounts
    int unknownPrizes = 0; // prizes whose amount is not known
    qint64 playsWon = 0;   // plays that won any prize
    // That one play wins anything, from the rules: `winners` of `outcomes` equally likely
    // draws; outcomes 0 where it cannot be told.
    quint64 outcomes = 0;
    quint64 winners = 0;

    // The plays chance predicts would win something, of these.
    double ExpectedWins() const {
        return outcomes == 0 ? 0 : double(plays) * double(winners) / double(outcomes);
    }

    bool PriceKnown() const { return !currency.isEmpty(); }
};

enum class LedgerPeriod { Year, Month };

// The rows for the draws from `from` to `to` (either may be null for an open end), by game,
// then period, oldest first; only periods with a play have a row. nullopt when the store
// could not be read (its LastError() says why).
std::optional<QList<LedgerRow>> BuildLedger(TicketStore& store, const GameList& games,
                                            const QDate& from = {}, const QDate& to = {},
                                            LedgerPeriod period = LedgerPeriod::Year);

// What the rows come to, in the words the player reads under a ledger: what was spent and
// won in each currency the prices are in, and how many plays won beside what chance predicts
// for that many ("4 plays won a prize; chance says 1 in 9.23 a play, about 0.5 of 5."), so
// that a lucky or an unlucky run is seen as such. One game's chance is told as its odds; the
// rows of several games share only the number chance predicts.
QString LedgerSentence(const QList<LedgerRow>& rows);
