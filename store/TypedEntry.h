#pragma once

#include "games/Game.h"
#include "store/TicketStore.h"

#include <QList>
#include <QString>

#include <optional>

// A ticket or a draw as the player types it: numbers separated by spaces or commas, dates as
// 2024-06-12. Each reader returns what to store, or the reason it cannot be stored in words
// that name the entry to correct.

// How the reason is written: a sentence for a window's message box ("The last date comes
// before the first."), or a clause in the style of the terminal tool's other errors ("the
// last date comes before the first"), which it prints after its own name.
enum class EntryStyle { Window, Terminal };

// The numbers of one pool typed for a ticket: exactly as many as the pool draws, each in the
// pool, none twice (unless the pool draws with repeats).
std::optional<QList<int>> TypedNumbers(const QString& text, const GamePool& pool,
                                       const QString& poolName, QString& error,
                                       EntryStyle style = EntryStyle::Window);

// The same check for numbers already read, such as the lines a window keeps as tickets.
bool NumbersFitPool(const QList<int>& numbers, const GamePool& pool, const QString& poolName,
                    QString& error, EntryStyle style = EntryStyle::Window);

// The pool's name in the reasons: its own ("Powerball"), or "main numbers" or
// "second-pool numbers".
QString PoolNameOf(const GamePool& pool, bool second);

// A date typed as yyyy-mm-dd; the empty text is no date.
std::optional<QDate> TypedDate(const QString& text, const QString& what, QString& error,
                               EntryStyle style = EntryStyle::Window);

struct TypedTicket {
    QString main;
    QString extra;
    QString firstDate; // empty: every draw of the game
    QString lastDate;  // empty: the first date only, or every draw when both are empty
};
std::optional<StoredTicket> TicketFromTyped(const Game& game, const TypedTicket& typed,
                                            QString& error, EntryStyle style = EntryStyle::Window);

struct TypedDraw {
    QString date;
    QString main;
    QString extra;
    QString bonus;
    // What shared tiers paid, "2=2737810,60; 4 + 2 Lucky Stars=1 305,60" (see TypedPrizes);
    // empty for none.
    QString prizes = {};
};
// Checked against the game's own rules, as a plain result file of its draws would be.
std::optional<StoredDraw> DrawFromTyped(const Game& game, const TypedDraw& typed, QString& error,
                                        EntryStyle style = EntryStyle::Window);
