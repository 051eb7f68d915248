#pragma once

#include "games/GameList.h"
#include "store/Ledger.h"
#include "store/TicketStore.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace Ui {
class frmLedger;
}

// The ledger: what the stored tickets cost and won, per lottery and year, over a range of
// dates the player may narrow, with a chart of spent and won over time and, under it, the
// plays that won beside what chance predicts. Built afresh at each opening and shown
// modally; it only reads the store.
class frmLedger : public QDialog {
    Q_OBJECT

public:
    // databasePath: the store to read (the program's own by default). games: the list the
    // tickets' games are valued by; the running program's list when none is given.
    explicit frmLedger(const QString& databasePath = TicketStore::DefaultPath(),
                       std::optional<GameList> games = std::nullopt, QWidget* parent = nullptr);
    ~frmLedger() override;

    enum Column {
        colLottery,
        colYear,
        colTickets,
        colPlays,
        colSpent,
        colWon,
        colUnknown,
        colNet,
        colPlaysWon,
        colExpected,
        kColumns
    };

    // Shows the ledger again for the chosen lottery and dates.
    void Refresh();

private:
    void ApplyDesignLook();
    void Form_Load();
    void FillLotteryList(const QList<LedgerRow>& rows);
    void ShowRows(const QList<LedgerRow>& rows);
    void ShowChart(const QList<LedgerRow>& monthRows);
    // The rows of the chosen lottery, all of them for "All lotteries".
    QList<LedgerRow> Chosen(QList<LedgerRow> rows) const;
    void ShowUnreadable(const QString& why);

    std::unique_ptr<Ui::frmLedger> ui;
    GameList games;
    TicketStore store;
    QTimer refreshSoon;
};
