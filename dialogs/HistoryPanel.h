#pragma once

#include "games/GameList.h"
#include "store/HistoryStats.h"
#include "store/TicketStore.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;
class QVBoxLayout;

// The History tab of My Tickets: for one game, how often each number came up over its
// stored draws, as a bar chart beside the band a fair draw's counts stay within, and a table
// of each number's count and the draw it last came up in, with the verdict under them.
class HistoryPanel : public QWidget {
    Q_OBJECT

public:
    // Reads the draws from the store at databasePath (a connection of its own; it only
    // reads), the game named by gameKey in `games`.
    HistoryPanel(const QString& databasePath, GameList games, const QString& gameKey = {},
                 QWidget* parent = nullptr);
    // Reads through a store the caller keeps open (My Tickets' own), which must outlive the
    // panel.
    HistoryPanel(TicketStore& store, GameList games, const QString& gameKey = {},
                 QWidget* parent = nullptr);
    ~HistoryPanel() override;

    enum Column { colPool, colNumber, colTimes, colLastDrawn, colDrawsSince, kColumns };

    // Shows the history of another game: a key of the list, or one that names none (such
    // as "My pools"), for which the panel asks for a game.
    void SetGame(const QString& gameKey);
    // Reads the draws again, after draws were added or removed.
    void Refresh();

    QString GameKey() const { return gameKey; }

private:
    void BuildControls();
    void ShowStats(const HistoryStats& stats);
    void ShowNothing(const QString& why);
    void ClearCharts();

    GameList games;
    QString gameKey;
    TicketStore ownStore;
    TicketStore* store = nullptr;
    QVBoxLayout* charts = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* verdict = nullptr;
};
