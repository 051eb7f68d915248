#pragma once

#include "dialogs/CheckedTickets.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <vector>

// The stored draws that had tickets, newest first, of one game (all when none is chosen),
// or those with a winner only.
class DrawListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { colDraw, colGame, colDrawn, colTickets, colWinners, kColumns };

    using QAbstractTableModel::QAbstractTableModel;

    void Show(std::shared_ptr<const CheckedTickets> check, const QString& game, bool winnersOnly);
    // The draw at a row shown; nullptr for none.
    const DrawRow* Draw(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const CheckedTickets> checked;
    std::vector<qsizetype> shown; // into checked->draws
};

// The tickets of one draw and what each won in it.
class DrawTicketsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { colTicket, colNumbers, colWon, colPays, kColumns };

    using QAbstractTableModel::QAbstractTableModel;

    // The tickets of `draw` in the check; a null draw shows none.
    void Show(std::shared_ptr<const CheckedTickets> check, const DrawRow* draw);
    // Their lines, for the chances of the set.
    std::vector<Ticket> Lines() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Entry {
        const TicketRow* row = nullptr;
        std::optional<TicketWin> win; // none where it won nothing
    };
    std::shared_ptr<const CheckedTickets> checked;
    std::vector<Entry> entries;
};
