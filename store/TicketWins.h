#pragma once

#include "games/GameList.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QList>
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
    QDate claimBy; // null where the era's claim period is not known
};

struct TicketWins {
    QList<TicketWin> wins; // by draw date, then sequence, then ticket
    int checked = 0;       // tickets of known games whose numbers fit them
    QStringList notes;     // tickets that could not be checked, and why
};

// Every stored ticket of `eras` (all when empty) against all its stored draws: one batch
// checker per game, each draw turned into masks once, so a ticket costs a mask comparison
// per draw it is for. nullopt when the store could not be read; `error` says why.
std::optional<TicketWins> CheckStoredTickets(TicketStore& store, const GameList& games,
                                             const QStringList& eras, QString* error);

// What a win pays, in words: the amount, or why it is not known.
QString PaysText(const GameTier& tier);

// "2027-01-09", or "2027-01-09, extra draw 1".
QString WinDrawText(const QDate& date, int sequence);
