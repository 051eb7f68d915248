#include "store/TicketStore.h"

#include "store/StoreRows.h"

#include <QDateTime>

using StoreRows::BindDate;
using StoreRows::DateText;
using StoreRows::DrawColumns;
using StoreRows::DrawFromRow;
using StoreRows::OriginFromText;
using StoreRows::StampFromText;
using StoreRows::StampText;
using StoreRows::Tr;

std::optional<StoredDraw> TicketStore::Draw(const QString& game, const QDate& date, int sequence,
                                            bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return std::nullopt;
    }
    SqliteStatement query(
        m_Db, (QByteArray(DrawColumns) + "WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3")
                  .constData());
    query.Bind(1, game);
    query.Bind(2, DateText(date));
    query.Bind(3, qint64{sequence});
    if (query.IsValid() && query.Step())
        return DrawFromRow(query);
    if (!query.IsValid() || !query.Done())
        Failed(ok);
    return std::nullopt;
}

QList<StoredDraw> TicketStore::Draws(const QString& game, const QDate& from, const QDate& to,
                                     bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    QList<StoredDraw> draws;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return draws;
    }
    SqliteStatement query(m_Db, (QByteArray(DrawColumns) +
                                 "WHERE game = ?1 AND (?2 IS NULL OR draw_date >= ?2) "
                                 "AND (?3 IS NULL OR draw_date <= ?3) ORDER BY draw_date, sequence")
                                    .constData());
    query.Bind(1, game);
    BindDate(query, 2, from);
    BindDate(query, 3, to);
    while (query.IsValid() && query.Step())
        draws << DrawFromRow(query);
    // Half a list is no answer: a read that fails partway gives nothing.
    if (!query.IsValid() || !query.Done()) {
        Failed(ok);
        draws.clear();
    }
    return draws;
}

std::optional<qint64> TicketStore::AddTicket(const StoredTicket& ticket) {
    if (!ReadyToWrite())
        return std::nullopt;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return std::nullopt;
    const std::optional<qint64> id = InsertTicket(ticket);
    if (!id || !change.Commit())
        return std::nullopt;
    return id;
}

bool TicketStore::AddTickets(const QList<StoredTicket>& tickets) {
    if (!ReadyToWrite())
        return false;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return false;
    for (const StoredTicket& ticket : tickets)
        if (!InsertTicket(ticket))
            return false;
    return change.Commit();
}

std::optional<qint64> TicketStore::InsertTicket(const StoredTicket& ticket) {
    if (!EnsureGame(ticket.game))
        return std::nullopt;
    SqliteStatement insert(m_Db, "INSERT INTO tickets(game, main, extra, first_date, last_date, "
                                 "added, origin) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.Bind(1, ticket.game);
    insert.Bind(2, NumbersText(ticket.main));
    insert.Bind(3, NumbersText(ticket.extra));
    BindDate(insert, 4, ticket.firstDate);
    BindDate(insert, 5, ticket.lastDate);
    const QDateTime added = ticket.added.isValid() ? ticket.added : QDateTime::currentDateTime();
    insert.Bind(6, added.toString(Qt::ISODate));
    insert.Bind(7, TicketOriginText(ticket.origin));
    if (!insert.IsValid() || !insert.Run())
        return std::nullopt;
    return m_Db.LastInsertRowId();
}

QList<StoredTicket> TicketStore::Tickets(const QString& game, bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    QList<StoredTicket> tickets;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return tickets;
    }
    SqliteStatement query(m_Db, "SELECT id, game, main, extra, first_date, last_date, added, "
                                "origin FROM tickets WHERE ?1 IS NULL OR game = ?1 ORDER BY id");
    if (game.isEmpty())
        query.BindNull(1);
    else
        query.Bind(1, game);
    while (query.IsValid() && query.Step()) {
        StoredTicket ticket;
        ticket.id = query.Int(0);
        ticket.game = query.Text(1);
        ticket.main = NumbersFromText(query.Text(2)).value_or(QList<int>());
        ticket.extra = NumbersFromText(query.Text(3)).value_or(QList<int>());
        ticket.firstDate = QDate::fromString(query.Text(4), Qt::ISODate);
        ticket.lastDate = QDate::fromString(query.Text(5), Qt::ISODate);
        ticket.added = QDateTime::fromString(query.Text(6), Qt::ISODate);
        ticket.origin = OriginFromText(query.Text(7));
        tickets << ticket;
    }
    if (!query.IsValid() || !query.Done()) {
        Failed(ok);
        tickets.clear();
    }
    return tickets;
}

TicketStore::RemoveResult TicketStore::Remove(qint64 id) {
    if (!ReadyToWrite())
        return RemoveResult::Failed;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return RemoveResult::Failed;
    SqliteStatement remove(m_Db, "DELETE FROM tickets WHERE id = ?1");
    remove.Bind(1, id);
    if (!remove.IsValid() || !remove.Run())
        return RemoveResult::Failed;
    if (m_Db.Changes() != 1)
        return RemoveResult::NotStored;
    return change.Commit() ? RemoveResult::Removed : RemoveResult::Failed;
}

QString TicketStore::Note(const QString& key) {
    if (!CanRead())
        return {};
    SqliteStatement query(m_Db, "SELECT value FROM notes WHERE key = ?1");
    query.Bind(1, key);
    if (!query.IsValid() || !query.Step())
        return {};
    return query.Text(0);
}

bool TicketStore::SetNote(const QString& key, const QString& value) {
    if (!ReadyToWrite())
        return false;
    SqliteStatement remember(m_Db, "INSERT INTO notes(key, value) VALUES (?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    remember.Bind(1, key);
    remember.Bind(2, value);
    return remember.IsValid() && remember.Run();
}

bool TicketStore::SetClaimed(qint64 ticket, const QDate& date, int sequence, bool claimed) {
    if (!ReadyToWrite())
        return false;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return false;
    if (!claimed) {
        SqliteStatement forget(
            m_Db, "DELETE FROM claims WHERE ticket = ?1 AND draw_date = ?2 AND sequence = ?3");
        forget.Bind(1, ticket);
        forget.Bind(2, DateText(date));
        forget.Bind(3, qint64{sequence});
        return forget.IsValid() && forget.Run() && change.Commit();
    }
    // A mark for a ticket or a draw that is not there would be a claim of nothing, and one
    // that a later draw of that date would take for its own.
    SqliteStatement known(m_Db,
                          "SELECT (SELECT count(*) FROM tickets WHERE id = ?1), "
                          "(SELECT count(*) FROM draws JOIN tickets ON tickets.id = ?1 AND "
                          "draws.game = tickets.game WHERE draw_date = ?2 AND sequence = ?3)");
    known.Bind(1, ticket);
    known.Bind(2, DateText(date));
    known.Bind(3, qint64{sequence});
    if (!known.IsValid() || !known.Step())
        return false;
    if (known.Int(0) == 0) {
        m_LastError = Tr("there is no ticket %1").arg(ticket);
        return false;
    }
    if (known.Int(1) == 0) {
        m_LastError =
            Tr("no draw of ticket %1's game on %2 is stored")
                .arg(ticket)
                .arg(sequence == 0 ? DateText(date)
                                   : Tr("%1, extra draw %2").arg(DateText(date)).arg(sequence));
        return false;
    }
    known.Reset();
    SqliteStatement mark(m_Db, "INSERT INTO claims(ticket, draw_date, sequence, claimed_at) "
                               "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING");
    mark.Bind(1, ticket);
    mark.Bind(2, DateText(date));
    mark.Bind(3, qint64{sequence});
    mark.Bind(4, StampText(QDateTime::currentDateTimeUtc()));
    return mark.IsValid() && mark.Run() && change.Commit();
}

QList<TicketStore::ClaimMark> TicketStore::Claims(bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    QList<ClaimMark> marks;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return marks;
    }
    SqliteStatement query(m_Db, "SELECT ticket, draw_date, sequence, claimed_at FROM claims "
                                "ORDER BY ticket, draw_date, sequence");
    while (query.IsValid() && query.Step())
        marks.append({query.Int(0), QDate::fromString(query.Text(1), Qt::ISODate),
                      int(query.Int(2)), StampFromText(query.Text(3))});
    if (!query.IsValid() || !query.Done()) {
        Failed(ok);
        marks.clear();
    }
    return marks;
}

namespace {

QString LastCheckKey(const QString& game) {
    return QStringLiteral("last check ") + game;
}

} // namespace

QDateTime TicketStore::LastChecked(const QString& game) {
    return StampFromText(Note(LastCheckKey(game)));
}

bool TicketStore::SetLastChecked(const QMap<QString, QDateTime>& newestSeen) {
    if (!ReadyToWrite())
        return false;
    SqliteTransaction change(m_Db);
    SqliteStatement remember(m_Db, "INSERT INTO notes(key, value) VALUES (?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!change.IsActive() || !remember.IsValid())
        return false;
    for (auto it = newestSeen.cbegin(); it != newestSeen.cend(); ++it) {
        if (!it.value().isValid())
            continue;
        remember.Bind(1, LastCheckKey(it.key()));
        remember.Bind(2, StampText(it.value()));
        if (!remember.Run())
            return false;
    }
    return change.Commit();
}
