#pragma once

#include "games/GameList.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// One ticket's win in one stored draw, with what its era's game file says it pays. The tier
// is a copy, so a win outlives the game list it was checked against.
struct TicketWin {
    qint64 ticket = 0;
    QString game; // the era's id
    QDate date;
    int sequence = 0; // 0 for the main draw of the date
    int tierIndex = 0;
    GameTier tier;
    // What the tier paid in this draw, where the file or the player gave it and the game file
    // gives no fixed amount; else why it is not known, where that was stored.
    std::optional<Money> drawAmount;
    QString amountReason;
    QDate claimBy; // null where the claim period is not known
    // Whose rule claimBy follows: the era's claim rule ("UK National Lottery") where its
    // period differs by place; empty where the player's own period is used (ownPeriod).
    QString claimRule;
    bool ownPeriod = false;
    bool claimed = false;
    QDateTime drawStored; // when the draw was stored; null for a draw stored before that was kept

    // The same ticket in the same draw (the claim mark and the tier aside).
    bool SameWin(const TicketWin& other) const {
        return ticket == other.ticket && game == other.game && date == other.date &&
               sequence == other.sequence;
    }
};

struct TicketWins {
    QList<TicketWin> wins; // by draw date, then sequence, then ticket
    int checked = 0;       // tickets of known games whose numbers fit them
    QStringList notes;     // tickets that could not be checked, and why
    // For each game whose tickets were checked, the latest time one of its draws was
    // stored: what the check saw, for TicketStore::SetLastChecked().
    QMap<QString, QDateTime> newestStored;
};

// The player's own claim periods in days, by family (or by a game's id where it has none),
// in place of what the game files say: where the period differs by state or country, the
// files give one place's rule.
using ClaimPeriods = QMap<QString, int>;

// Every stored ticket of `eras` (all when empty) against all its stored draws: one batch
// checker per game, each draw turned into masks once, so a ticket costs a mask comparison
// per draw it is for. Each win's claim-by date follows `own` where it names the game's
// family, its era's claim period otherwise; each is marked as claimed or not. nullopt when
// the store could not be read; `error` says why.
std::optional<TicketWins> CheckStoredTickets(TicketStore& store, const GameList& games,
                                             const QStringList& eras, QString* error,
                                             const ClaimPeriods& own = {});

// The wins among `checked` in draws stored since the store last recorded a check of their
// game (every win of a game never checked).
QList<TicketWin> WinsSinceLastCheck(TicketStore& store, const TicketWins& checked);
// Records that `checked` has been seen, so the next WinsSinceLastCheck() starts after it.
bool RecordCheck(TicketStore& store, const TicketWins& checked);

// The wins of `after` that `before` did not have: what an import or an update brought.
QList<TicketWin> WinsNotIn(const TicketWins& before, const TicketWins& after);

// The wins in words, for the player after an import: "2 tickets won: Match 3, 30.00 GBP,
// draw of Sat 9 Jan; claim by 8 Jul". Wins of one tier in one draw are told once; a year is
// named where it is not today's (a claim-by date's where it is not its draw's). Empty for
// no wins.
QString NewWinsSummary(const QList<TicketWin>& wins, const GameList& games,
                       const QDate& today = QDate::currentDate());

// How long before a claim-by date the player is reminded of an unclaimed win.
constexpr int kClaimReminderDays = 30;

// The wins not marked claimed whose claim-by date is from `today` to `days` days after it,
// soonest first: what the player must not forget.
QList<TicketWin> WinsToClaimSoon(const TicketWins& checked, const QDate& today,
                                 int days = kClaimReminderDays);

// "claim by 2027-07-08", "claimed", "claim period not known": a win's claim, for a list.
QString ClaimText(const TicketWin& win);

// What a tier pays, in words: the amount, or why it is not known.
QString PaysText(const GameTier& tier);
// What a win pays, in words: its draw's amount where one is stored, else as its tier says,
// with why a shared amount is not known where that was stored.
QString WinPaysText(const TicketWin& win);
// The amount a win pays, where it is known: its tier's fixed one or its draw's.
std::optional<Money> WinAmount(const TicketWin& win);

// "2027-01-09", or "2027-01-09, extra draw 1".
QString WinDrawText(const QDate& date, int sequence);
