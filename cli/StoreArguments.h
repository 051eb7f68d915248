#pragma once

#include "cli/Command.h"
#include "games/GameList.h"
#include "store/TicketStore.h"
#include "store/TicketWins.h"

#include <QDate>

#include <optional>

// What the results, tickets and check commands share: the database they work on, the game
// they name and the dates they are given.
namespace StoreArguments {

// --database FILE, the store file (the program's own when not given).
CommandOption DatabaseOption();
// --lottery ID, a game of the list command or of a game file.
CommandOption LotteryOption(const QString& description);
// --from DATE and --to DATE.
QList<CommandOption> DateOptions(const QString& what);

// Opens the store the arguments name. When it cannot be used (or cannot be written and
// `write` asks for that), its message goes to the error stream and the exit status comes
// back; nullopt when the store is ready.
std::optional<int> OpenStore(const ParsedArguments& arguments, TicketStore& store, bool write,
                             CommandIo& io);

// The games of the program: the built-in catalogue and the game files.
GameList ProgramGames();

// The game --lottery names, with its key; on a refusal, error holds the message. A family's
// name chooses its era in force on `date` (today when null), and `eras` holds the ids of
// every era of it, for the commands that list what is stored; an era's id chooses that era
// alone.
struct ChosenGame {
    QString key;
    Game game;
    QStringList eras;
};
std::optional<ChosenGame> ChosenLottery(const GameList& games, const ParsedArguments& arguments,
                                        QString* error, const QDate& date = {});

// The eras --lottery names, for the commands that go through what is stored: every era of a
// family, or the one game; empty when --lottery is not given; nullopt with error on a refusal.
std::optional<QStringList> ChosenEras(const GameList& games, const ParsedArguments& arguments,
                                      QString* error);

// The date of an option, null when it is not given; false with error on a bad date.
bool ChosenDate(const ParsedArguments& arguments, const QString& name, QDate* date, QString* error);
// --from and --to, each null when not given; false with error on a bad date.
bool ChosenRange(const ParsedArguments& arguments, QDate* from, QDate* to, QString* error);

// The player's own claim periods from the settings, for every family of the games.
QMap<QString, int> OwnClaimPeriods(const GameList& games);

// The stored tickets' wins now, to be compared after an import; nullopt when they cannot be
// read, and the summary is then left out (the import itself is what was asked for).
std::optional<TicketWins> WinsNow(TicketStore& store, const GameList& games);
// The wins the store holds now that it did not before, as a line for the terminal: empty
// for none, or where either check could not be made.
QString NewWinsLine(const std::optional<TicketWins>& before, TicketStore& store,
                    const GameList& games);

// "3 11 19 27 38 44 + 2 7": a line as the commands print it.
QString LineText(const QList<int>& main, const QList<int>& extra);

} // namespace StoreArguments
