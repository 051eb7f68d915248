#include "dialogs/DrawTicketsModel.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("frmMyTickets", text);
}

bool HoldsDate(const StoredTicket& ticket, const QDate& date) {
    return (ticket.firstDate.isNull() || date >= ticket.firstDate) &&
           (ticket.lastDate.isNull() || date <= ticket.lastDate);
}

} // namespace

void DrawListModel::Show(std::shared_ptr<const CheckedTickets> check, const QString& game,
                         bool winnersOnly) {
    beginResetModel();
    checked = std::move(check);
    shown.clear();
    if (checked)
        for (qsizetype at = 0; at < checked->draws.size(); ++at) {
            const DrawRow& draw = checked->draws[at];
            if (draw.tickets > 0 && (game.isEmpty() || draw.game == game) &&
                (!winnersOnly || draw.winners > 0))
                shown.push_back(at);
        }
    endResetModel();
}

const DrawRow* DrawListModel::Draw(int row) const {
    return row >= 0 && std::size_t(row) < shown.size() ? &checked->draws[shown[std::size_t(row)]]
                                                       : nullptr;
}

int DrawListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown.size());
}

int DrawListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant DrawListModel::data(const QModelIndex& index, int role) const {
    const DrawRow* draw = index.isValid() ? Draw(index.row()) : nullptr;
    if (draw == nullptr)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= colTickets ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colDraw:
        return WinDrawText(draw->date, draw->sequence);
    case colGame:
        return draw->title;
    case colDrawn:
        return draw->drawn;
    case colTickets:
        return QString::number(draw->tickets);
    case colWinners:
        return QString::number(draw->winners);
    default:
        return {};
    }
}

QVariant DrawListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colDraw:
        return Tr("Draw");
    case colGame:
        return Tr("Game");
    case colDrawn:
        return Tr("Drawn");
    case colTickets:
        return Tr("Tickets");
    case colWinners:
        return Tr("Winners");
    default:
        return {};
    }
}

void DrawTicketsModel::Show(std::shared_ptr<const CheckedTickets> check, const DrawRow* draw) {
    beginResetModel();
    checked = std::move(check);
    entries.clear();
    const qsizetype drawAt = draw != nullptr && checked ? draw - checked->draws.constData() : -1;
    if (drawAt >= 0)
        for (const TicketRow& row : checked->rows) {
            if (row.ticket.game != draw->game || !row.line || !HoldsDate(row.ticket, draw->date))
                continue;
            Entry entry{&row, std::nullopt};
            for (const TicketRow::Won& won : row.wins)
                if (won.draw == drawAt)
                    entry.win = checked->Win(row, won);
            entries.push_back(entry);
        }
    endResetModel();
}

std::vector<Ticket> DrawTicketsModel::Lines() const {
    std::vector<Ticket> lines;
    lines.reserve(entries.size());
    for (const Entry& entry : entries)
        lines.push_back(*entry.row->line);
    return lines;
}

int DrawTicketsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries.size());
}

int DrawTicketsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant DrawTicketsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const Entry& entry = entries[std::size_t(index.row())];
    switch (index.column()) {
    case colTicket:
        return QString::number(entry.row->ticket.id);
    case colNumbers:
        return entry.row->numbers;
    case colWon:
        return entry.win ? TicketText::Tier(entry.win->tier) : Tr("no prize");
    case colPays:
        return entry.win ? WinPaysText(*entry.win) : QString();
    default:
        return {};
    }
}

QVariant DrawTicketsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colTicket:
        return Tr("Ticket");
    case colNumbers:
        return Tr("Numbers");
    case colWon:
        return Tr("Won");
    case colPays:
        return Tr("Pays");
    default:
        return {};
    }
}
