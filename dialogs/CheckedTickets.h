#pragma once

#include "games/Game.h"
#include "games/GameList.h"
#include "store/TicketStore.h"
#include "store/TicketWins.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// One stored ticket as My Tickets shows it: what it won over every stored draw it was for,
// in money where the game file says, and what it cost.
struct TicketRow {
    StoredTicket ticket;
    QString title;              // of its game
    QString numbers;            // "2, 11, 48, 1, 3 + 13"
    QString dates;              // "every draw", "2024-06-12 to 2024-06-15"
    QString status;             // why it was not checked; empty where it was
    std::optional<Ticket> line; // its masks, for the chances of a set; nullopt where unchecked
    int drawsChecked = 0;       // draws of its dates, extra draws among them
    qint64 plays = 0;           // main draws of its dates, each one play paid for
    // Its wins, oldest first, as small as they can be kept: a long-kept record holds hundreds
    // of thousands. CheckedTickets::Win gives one in full.
    struct Won {
        qsizetype draw = 0; // into CheckedTickets::draws
        int tier = 0;       // index into its game's tiers
        bool claimed = false;
    };
    std::vector<Won> wins;
    int bestTier = -1;        // index of the best tier won; -1 for none
    QString best;             // the best tier in words, or why there is none
    QString won;              // "130.00 USD and 1 of unknown amount"
    qint64 wonHundredths = 0; // of the known amounts, for sorting
    QString cost;             // "6.00 USD", or why it is not known
    QDate claimBy;            // of the nearest win still to claim; null for none
    QString claim;            // that date in words, or "claimed" where every win is

    bool Checked() const { return status.isEmpty(); }
};

// A stored draw of a game that has tickets, as the By draw view lists it.
struct DrawRow {
    QString game;
    QString title;
    QDate date;
    int sequence = 0;
    QString drawn;           // "59, 40, 13, 42, 41, 51; bonus 5"
    int tickets = 0;         // tickets whose dates include it
    int winners = 0;         // of those, tickets that won a prize in it
    QDateTime stored;        // when it was stored; null for a draw stored before the time was kept
    QList<TierPrize> prizes; // what its shared tiers paid, where the store knows
};

struct CheckedTickets {
    QList<TicketRow> rows;      // by ticket id
    QList<DrawRow> draws;       // newest first
    QHash<QString, Game> games; // the eras of the tickets checked, for what their tiers pay
    // The claim period each era's wins were dated by: the player's own for its family where
    // set, its game file's otherwise (0: not known).
    struct ClaimPeriod {
        int days = 0;
        bool own = false;
    };
    QHash<QString, ClaimPeriod> claimPeriods;
    QDate today;   // what decided which claim-by dates have passed
    QString error; // the store could not be read; nothing else holds then

    // A win of a row in full, with what its tier pays, its claim-by date and its mark.
    TicketWin Win(const TicketRow& row, const TicketRow::Won& won) const;
    // Every win of every row, as the store's own check of the tickets gives them.
    TicketWins AllWins() const;
    // Marks a win of a row as claimed or not, as the store now has it, and dates the row's
    // nearest claim again; nothing else of the check changes.
    void SetClaimed(int row, std::size_t win, bool claimed);
    // The wins not marked claimed whose claim-by date is from `today` to `days` days after
    // it, soonest first.
    QList<TicketWin> ToClaimSoon(int days = kClaimReminderDays) const;
    // The latest time one of the draws checked was stored; null where none kept one.
    QDateTime NewestStored() const;
    // The wins in draws stored later than `mark`: what a change made after a check that saw
    // the draws up to `mark` brought. The store dates each change later than any before it,
    // so nothing stored since is missed however the clock moved.
    QList<TicketWin> WinsStoredAfter(const QDateTime& mark) const;
};

// The family whose claim period a game's wins follow: its lottery's, or the game's own id
// where it stands alone.
QString ClaimFamily(const GameList& games, const QString& gameKey);
// The families of every game of the list, for the player's own claim periods.
QStringList ClaimFamilies(const GameList& games);

// Every stored ticket checked in one pass of the batch checker (one per game, each draw
// turned into masks once), with the sums the window shows. Reads only through `store`, so a worker
// thread with a store of its own may run it. `today` decides which claim-by dates have passed;
// a family named in `own` is dated by the player's period, not its game file's. Claimed wins
// are marked as the store has them and left out of a row's nearest claim-by date.
CheckedTickets CheckTickets(TicketStore& store, const GameList& games, const QDate& today,
                            const ClaimPeriods& own = {});

// The window's words for the things a ticket row shows.
namespace TicketText {
QString Numbers(const QList<int>& main, const QList<int>& extra);
QString Drawn(const StoredDraw& draw);
QString Dates(const StoredTicket& ticket);
// "Match 2 (Free Lotto Lucky Dip)": the tier with the prize as the lottery states it.
QString Tier(const GameTier& tier);
} // namespace TicketText
