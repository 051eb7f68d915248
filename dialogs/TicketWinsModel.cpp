#include "dialogs/TicketWinsModel.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

QVariant Aligned(bool number) {
    return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                  : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

void TicketWinsModel::SetCheck(std::shared_ptr<const CheckedTickets> check) {
    beginResetModel();
    checked = std::move(check);
    endResetModel();
}

int TicketWinsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !checked ? 0 : int(checked->rows.size());
}

int TicketWinsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TicketWinsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checked)
        return {};
    const TicketRow& row = checked->rows[index.row()];
    const int column = index.column();
    const bool number = column == colTicket || column == colDrawsChecked || column == colWins;
    if (role == Qt::TextAlignmentRole)
        return Aligned(number);
    if (role == SortRole) {
        switch (column) {
        case colTicket:
            return row.ticket.id;
        case colDrawsChecked:
            return row.drawsChecked;
        case colWins:
            return qint64(row.wins.size());
        case colBest:
            // The best prize first when sorted down: no prize after every tier.
            return row.bestTier < 0 ? -1000000 : -row.bestTier;
        case colWon:
            return row.wonHundredths;
        case colClaimBy:
            return row.claimBy.isNull() ? QVariant(qint64(-1))
                                        : QVariant(row.claimBy.toJulianDay());
        default:
            break;
        }
        return data(index, Qt::DisplayRole);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case colTicket:
        return QString::number(row.ticket.id);
    case colGame:
        return row.title;
    case colNumbers:
        return row.numbers;
    case colDates:
        return row.dates;
    case colDrawsChecked:
        return row.Checked() ? QString::number(row.drawsChecked) : QString();
    case colWins:
        return row.Checked() ? QString::number(qint64(row.wins.size())) : QString();
    case colBest:
        return row.best;
    case colWon:
        return row.won;
    case colCost:
        return row.cost;
    case colClaimBy:
        return row.claim;
    default:
        return {};
    }
}

QVariant TicketWinsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colTicket:
        return Tr("Ticket");
    case colGame:
        return Tr("Game");
    case colNumbers:
        return Tr("Numbers");
    case colDates:
        return Tr("For draws");
    case colDrawsChecked:
        return Tr("Draws checked");
    case colWins:
        return Tr("Wins");
    case colBest:
        return Tr("Best tier");
    case colWon:
        return Tr("Won");
    case colCost:
        return Tr("Cost");
    case colClaimBy:
        // The nearest of the wins not yet claimed: a claimed prize needs no reminder.
        return Tr("Claim by");
    default:
        return {};
    }
}

TicketFilterModel::TicketFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(TicketWinsModel::SortRole);
}

void TicketFilterModel::SetFilter(const QString& game, bool winnersOnly,
                                  std::optional<QSet<qint64>> tickets) {
    shownGame = game;
    onlyWinners = winnersOnly;
    onlyTickets = std::move(tickets);
    invalidateFilter();
}

bool TicketFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    Q_UNUSED(sourceParent);
    const auto* tickets = static_cast<const TicketWinsModel*>(sourceModel());
    const TicketRow& row = tickets->Row(sourceRow);
    return (shownGame.isEmpty() || row.ticket.game == shownGame) &&
           (!onlyWinners || !row.wins.empty()) &&
           (!onlyTickets || onlyTickets->contains(row.ticket.id));
}

void TicketDetailsModel::Show(std::shared_ptr<const CheckedTickets> check, int row) {
    beginResetModel();
    checked = std::move(check);
    shownRow = checked && row >= 0 && row < checked->rows.size() ? row : -1;
    endResetModel();
}

int TicketDetailsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || shownRow < 0 ? 0 : int(checked->rows[shownRow].wins.size());
}

int TicketDetailsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TicketDetailsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || shownRow < 0 || role != Qt::DisplayRole)
        return {};
    const TicketRow& row = checked->rows[shownRow];
    const TicketRow::Won& won = row.wins[std::size_t(index.row())];
    const TicketWin win = checked->Win(row, won);
    switch (index.column()) {
    case colDraw:
        return WinDrawText(win.date, win.sequence);
    case colDrawn:
        return checked->draws[won.draw].drawn;
    case colTier:
        return TicketText::Tier(win.tier);
    case colPays:
        return WinPaysText(win);
    case colClaimBy:
        return ClaimText(win);
    default:
        return {};
    }
}

QVariant TicketDetailsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colDraw:
        return Tr("Draw");
    case colDrawn:
        return Tr("Drawn");
    case colTier:
        return Tr("Tier won");
    case colPays:
        return Tr("Pays");
    case colClaimBy:
        return Tr("Claim");
    default:
        return {};
    }
}
