#pragma once

#include "games/Game.h"
#include "store/SqliteDatabase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// What one tier paid in one draw, as a result file or the player gives it: the amount, or
// why it is not known. A shared tier's amount is known only draw by draw, so it is kept with
// the draw rather than in the game file.
struct TierPrize {
    int tier = 0; // in the order of the tiers of the draw's era, from 0
    std::optional<Money> amount;
    QString reason; // why the amount is not known; empty where it is

    bool operator==(const TierPrize&) const = default;
};

// The prize of `tier` among `prizes`, or null where none is given for it.
const TierPrize* PrizeOfTier(const QList<TierPrize>& prizes, int tier);

// An amount as the lotteries' files write it: "2737810,60", "1 305,60", "1.305,60",
// "610 637 EUR", "40 004 420 Ft". The currency is the one the text carries where it carries
// one (kept as given: forints stay forints), else `currency`. A 0 is no prize of 0 but a tier
// nobody won, which says nothing of what a winner would have had: not known. So is text
// that is no amount, with why.
TierPrize PrizeFromText(int tier, const QString& text, const QString& currency);

// The currency an amount's text names ("EUR", "Ft", "€"), as its ISO code; empty for none.
QString CurrencyOfText(const QString& text);

// A tier's amount as the player types it for a draw: TIER is the tier's place in the game's
// list counting from 1, or its text ("5 + 1 Lucky Star"); AMOUNT is as the files write it,
// in the game's price currency unless it names its own. nullopt with the reason for a tier
// the game does not have, or an amount that cannot be read.
std::optional<TierPrize> TypedPrize(const Game& game, const QString& tier, const QString& amount,
                                    QString& error);

// The amounts the player types for a draw in one text, "2=2737810,60; 4 + 2 Lucky Stars=1 305,60"
// (pairs apart by semicolons, as commas mark decimals), each read by TypedPrize; empty text for
// none. nullopt with the first reason, or for a tier given twice.
std::optional<QList<TierPrize>> TypedPrizes(const Game& game, const QString& text, QString& error);

// Where a draw's prizes are kept; for store/ alone. Prizes are stored with their draw in the
// change that stores it, and go with it when it is removed.
class PrizeWriter {
public:
    explicit PrizeWriter(SqliteDatabase& db);

    bool IsValid() const { return m_Insert.IsValid() && m_Read.IsValid(); }

    // The prizes of a draw just inserted.
    bool StoreNew(qint64 draw, const QList<TierPrize>& prizes);

    enum class Merge { Stored, Conflict, Failed };
    // The prizes of a draw found already stored: the amounts it lacks are added (a known
    // amount also takes the place of a stored "not known"); where a stored amount differs,
    // the draw is a conflict and nothing of it changes, so a file never quietly rewrites
    // what the player was told a win paid.
    Merge AddToStored(const QString& game, const QDate& date, int sequence,
                      const QList<TierPrize>& prizes);

private:
    SqliteStatement m_Insert;
    SqliteStatement m_Read;
    SqliteStatement m_Id;
};

// A draw as the prizes are looked up by: its date and sequence within a game.
using DrawKey = std::pair<QDate, int>;
