#pragma once

#include "dialogs/CheckedTickets.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <QSet>

#include <memory>
#include <optional>

// The tickets of a check, one row a ticket. The check is shared with the other views and
// replaced whole when the tickets are checked again; a change of filter never re-checks.
class TicketWinsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        colTicket,
        colGame,
        colNumbers,
        colDates,
        colDrawsChecked,
        colWins,
        colBest,
        colWon,
        colCost,
        colClaimBy,
        kColumns
    };
    // The value a column sorts by, where its text would sort wrongly.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void SetCheck(std::shared_ptr<const CheckedTickets> check);
    const CheckedTickets* Check() const { return checked.get(); }
    const TicketRow& Row(int row) const { return checked->rows[row]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const CheckedTickets> checked;
};

// The tickets of one game (all when none is chosen), or its winners only, or only the
// tickets named (those with a win to claim soon).
class TicketFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TicketFilterModel(QObject* parent = nullptr);
    void SetFilter(const QString& game, bool winnersOnly,
                   std::optional<QSet<qint64>> tickets = std::nullopt);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString shownGame;
    bool onlyWinners = false;
    std::optional<QSet<qint64>> onlyTickets;
};

// One ticket's wins, draw by draw: the details of the row chosen above.
class TicketDetailsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { colDraw, colDrawn, colTier, colPays, colClaimBy, kColumns };

    using QAbstractTableModel::QAbstractTableModel;

    // The wins of row `row` of the check; -1 for none.
    void Show(std::shared_ptr<const CheckedTickets> check, int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const CheckedTickets> checked;
    int shownRow = -1;
};
