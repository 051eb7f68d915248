#pragma once

#include "catalogue/Lotto.h"
#include "games/Game.h"
#include "games/GameList.h"
#include "picker/NumberPicker.h"

#include <QString>

#include <optional>

class QComboBox;

// The lottery list of a window that lists games: the one list of games, "My pools" (the
// main window's entries) first, then the built-in lotteries by title, each titled "(2002
// rules)", then the games from files, each entry carrying its key. Every
// window that offers a choice of game fills and reads its list through here, so they all
// offer the same games in the same order and read "My pools" the same way.
class GameChoice {
public:
    // Fills the list from the program's games; myPools is the form whose entries "My pools"
    // stands for.
    GameChoice(QComboBox* list, PoolForm& myPools);
    GameChoice(QComboBox* list, PoolForm& myPools, GameList games);

    // The key of the chosen entry: "mypools" or a lottery's key in lower case.
    QString ChosenKey() const;
    // Chooses the entry with that key, in any case; an unknown or empty key chooses the
    // first entry, so a stale setting never leaves the list empty.
    void Choose(const QString& key);

    // Whether a refused "My pools" entry is told (and focused in the main window) or only
    // gives no pool. A window reading its list on opening must not greet the user with a
    // message about another window.
    enum class Refusals { Tell, Quiet };

    // The chosen game, "My pools" as the main window's entries state it; nullopt when "My
    // pools" refuses an entry or the game cannot be drawn.
    std::optional<Game> ChosenGame(Refusals refusals = Refusals::Tell) const;

    // Adds the entries to a list, "My pools" by that name, and a separator before the older
    // eras and the catalogue, so today's games stand apart from the history.
    static void AddEntries(QComboBox* list, const QList<const GameList::Entry*>& entries);

private:
    QComboBox* list;
    PoolForm& myPools;
    GameList games;
};
