#include "store/DrawWriter.h"

#include "store/StoreRows.h"

#include <QDateTime>

#include <algorithm>

using StoreRows::DateText;
using StoreRows::DrawColumns;
using StoreRows::DrawFromRow;
using StoreRows::ReachStep;
using StoreRows::Tr;

DrawWriter::DrawWriter(SqliteDatabase& db)
    : m_Game(db, "INSERT OR IGNORE INTO games(id) VALUES (?1)"),
      m_Insert(db, "INSERT INTO draws(game, draw_date, draw_number, main, extra, bonus, "
                   "source, sequence, import_id, stored_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                   "?8, ?9, ?10) "
                   "ON CONFLICT(game, draw_date, sequence) DO NOTHING"),
      m_Stored(db,
               (QByteArray(DrawColumns) + "WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3")
                   .constData()),
      m_Prizes(db), m_Db(db) {
    // One time for the whole change, later than any draw stored before it even where the
    // clock has gone back or two changes fall in one millisecond: a check that saw the draws
    // up to a time then never misses one stored after it.
    QDateTime now = QDateTime::currentDateTimeUtc();
    if (const std::optional<QString> last = db.QueryText("SELECT max(stored_at) FROM draws")) {
        const QDateTime latest = StoreRows::StampFromText(*last);
        if (latest.isValid() && latest >= now)
            now = latest.addMSecs(1);
    }
    m_StoredAt = StoreRows::StampText(now).toLatin1();
}

TicketStore::AddResult DrawWriter::Store(const StoredDraw& draw) {
    using AddResult = TicketStore::AddResult;
    if (!m_LastGame || draw.game != *m_LastGame) {
        m_Game.Bind(1, draw.game);
        if (!m_Game.Run())
            return AddResult::Failed;
        m_LastGame = draw.game;
    }
    if (draw.source != m_LastSource) {
        m_Source = draw.source.toUtf8();
        m_LastSource = draw.source;
    }
    const QByteArray game = draw.game.toUtf8();
    const QByteArray date = DateText(draw.date).toLatin1();
    const QByteArray main = NumbersText(draw.main).toLatin1();
    const QByteArray extra = NumbersText(draw.extra).toLatin1();
    m_Insert.BindUntilRun(1, game);
    m_Insert.BindUntilRun(2, date);
    if (draw.drawNumber)
        m_Insert.Bind(3, *draw.drawNumber);
    m_Insert.BindUntilRun(4, main);
    m_Insert.BindUntilRun(5, extra);
    if (draw.bonus)
        m_Insert.Bind(6, qint64{*draw.bonus});
    m_Insert.BindUntilRun(7, m_Source);
    m_Insert.Bind(8, qint64{draw.sequence});
    if (m_Import)
        m_Insert.Bind(9, *m_Import);
    m_Insert.BindUntilRun(10, m_StoredAt);
    if (!m_Insert.Run())
        return AddResult::Failed;
    if (m_Db.Changes() == 1)
        return m_Prizes.StoreNew(m_Db.LastInsertRowId(), draw.prizes) ? AddResult::Added
                                                                      : AddResult::Failed;

    m_Stored.Bind(1, game);
    m_Stored.Bind(2, date);
    m_Stored.Bind(3, qint64{draw.sequence});
    const bool found = m_Stored.Step();
    const std::optional<StoredDraw> stored =
        found ? std::optional(DrawFromRow(m_Stored)) : std::nullopt;
    m_Stored.Reset();
    if (!stored)
        return AddResult::Failed;
    if (!stored->SameResult(draw))
        return AddResult::Conflict;
    // The same draw again may bring the amounts its tiers paid; one that gives another amount
    // than the stored one is a conflict like another result.
    switch (m_Prizes.AddToStored(draw.game, draw.date, draw.sequence, draw.prizes)) {
    case PrizeWriter::Merge::Stored:
        return AddResult::AlreadyStored;
    case PrizeWriter::Merge::Conflict:
        return AddResult::Conflict;
    case PrizeWriter::Merge::Failed:
        break;
    }
    return AddResult::Failed;
}

bool TicketStore::EnsureGame(const QString& game) {
    SqliteStatement insert(m_Db, "INSERT OR IGNORE INTO games(id) VALUES (?1)");
    insert.Bind(1, game);
    return insert.IsValid() && insert.Run();
}

TicketStore::AddResult TicketStore::AddDraw(const StoredDraw& draw) {
    const std::optional<QList<AddResult>> results = AddDraws({draw});
    return results ? results->front() : AddResult::Failed;
}

std::optional<QList<TicketStore::AddResult>> TicketStore::AddDraws(const QList<StoredDraw>& draws,
                                                                   const QString& importedFrom) {
    if (!ReadyToWrite())
        return std::nullopt;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return std::nullopt;
    ReachStep("begun");
    DrawWriter writer(m_Db);
    if (!writer.IsValid())
        return std::nullopt;
    std::optional<qint64> import;
    if (!importedFrom.isEmpty()) {
        SqliteStatement record(m_Db, "INSERT INTO imports(file, imported) VALUES (?1, ?2)");
        record.Bind(1, importedFrom);
        record.Bind(2, QDateTime::currentDateTime().toString(Qt::ISODate));
        if (!record.IsValid() || !record.Run())
            return std::nullopt;
        import = m_Db.LastInsertRowId();
        writer.SetImport(*import);
    }
    QList<AddResult> results;
    results.reserve(draws.size());
    for (const StoredDraw& draw : draws) {
        const AddResult result = writer.Store(draw);
        if (result == AddResult::Failed)
            return std::nullopt;
        results << result;
        if (results.size() == draws.size() / 2)
            ReachStep("half stored");
    }
    ReachStep("stored");
    if (import) {
        SqliteStatement count(m_Db, "UPDATE imports SET added = ?1 WHERE id = ?2");
        count.Bind(1, qint64(std::count(results.cbegin(), results.cend(), AddResult::Added)));
        count.Bind(2, *import);
        if (!count.IsValid() || !count.Run())
            return std::nullopt;
    }
    if (!change.Commit())
        return std::nullopt;
    ReachStep("committed");
    return results;
}

QList<TicketStore::ImportRecord> TicketStore::Imports(bool* ok) {
    m_LastError.clear();
    if (ok)
        *ok = true;
    QList<ImportRecord> imports;
    if (!CanRead()) {
        m_LastError = m_Message;
        Failed(ok);
        return imports;
    }
    SqliteStatement query(m_Db, "SELECT id, file, imported, added, (SELECT count(*) FROM draws "
                                "WHERE import_id = imports.id) FROM imports ORDER BY id");
    while (query.IsValid() && query.Step())
        imports.append({query.Int(0), query.Text(1),
                        QDateTime::fromString(query.Text(2), Qt::ISODate), int(query.Int(3)),
                        int(query.Int(4))});
    if (!query.IsValid() || !query.Done())
        Failed(ok);
    return imports;
}

std::optional<int> TicketStore::UndoImport(qint64 id) {
    if (!ReadyToWrite())
        return std::nullopt;
    SqliteTransaction change(m_Db);
    SqliteStatement known(m_Db, "SELECT count(*) FROM imports WHERE id = ?1");
    known.Bind(1, id);
    if (!change.IsActive() || !known.IsValid() || !known.Step())
        return std::nullopt;
    if (known.Int(0) == 0) {
        m_LastError = Tr("there is no import %1").arg(id);
        return std::nullopt;
    }
    known.Reset();
    SqliteStatement remove(m_Db, "DELETE FROM draws WHERE import_id = ?1");
    remove.Bind(1, id);
    if (!remove.IsValid() || !remove.Run())
        return std::nullopt;
    const int removed = int(m_Db.Changes());
    SqliteStatement forget(m_Db, "DELETE FROM imports WHERE id = ?1");
    forget.Bind(1, id);
    if (!forget.IsValid() || !forget.Run() || !change.Commit())
        return std::nullopt;
    return removed;
}

bool TicketStore::ReplaceDraw(const StoredDraw& stored, const std::optional<StoredDraw>& by) {
    if (!ReadyToWrite())
        return false;
    SqliteTransaction change(m_Db);
    SqliteStatement remove(
        m_Db, "DELETE FROM draws WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3");
    remove.Bind(1, stored.game);
    remove.Bind(2, DateText(stored.date));
    remove.Bind(3, qint64{stored.sequence});
    if (!change.IsActive() || !remove.IsValid() || !remove.Run())
        return false;
    if (m_Db.Changes() != 1) {
        m_LastError = Tr("no draw of %1 on %2 is stored").arg(stored.game, DateText(stored.date));
        return false;
    }
    if (by) {
        DrawWriter writer(m_Db);
        if (!writer.IsValid() || writer.Store(*by) != AddResult::Added)
            return false;
    }
    return change.Commit();
}

std::optional<TicketStore::RefileReport> TicketStore::Refile(const QString& fingerprint,
                                                             const DrawTarget& drawTarget,
                                                             const TicketTarget& ticketTarget) {
    if (!CanWrite())
        return std::nullopt;
    RefileReport report;
    // Asked on every opening, so a store already filed by these eras is told by one read,
    // before the check that a change would need.
    const auto filedBy = [this]() -> std::optional<QString> {
        SqliteStatement note(m_Db, "SELECT value FROM notes WHERE key = 'filed by'");
        if (!note.IsValid())
            return std::nullopt;
        return note.Step() ? note.Text(0) : QString();
    };
    const std::optional<QString> before = filedBy();
    if (!before)
        return std::nullopt;
    if (*before == fingerprint)
        return report;
    if (!ReadyToWrite())
        return std::nullopt;
    SqliteTransaction change(m_Db);
    if (!change.IsActive())
        return std::nullopt;
    // Another process may have filed it between the read and the change.
    const std::optional<QString> now = filedBy();
    if (!now)
        return std::nullopt;
    if (*now == fingerprint)
        return report;

    struct Move {
        qint64 id;
        StoredDraw draw;
        QString to;
    };
    QList<Move> moves;
    {
        SqliteStatement query(m_Db, (QByteArray("SELECT game, draw_date, draw_number, main, "
                                                "extra, bonus, source, sequence, stored_at, id "
                                                "FROM draws "
                                                "ORDER BY id"))
                                        .constData());
        while (query.IsValid() && query.Step()) {
            StoredDraw draw = DrawFromRow(query);
            QString why;
            const QString to = drawTarget(draw, &why);
            if (!why.isEmpty())
                report.left << (to.isEmpty() || to == draw.game
                                    ? Tr("the draw of %1 %2 stays where it is: %3")
                                          .arg(draw.game, DateText(draw.date), why)
                                    : Tr("the draw of %1 %2 is kept under %3: %4")
                                          .arg(draw.game, DateText(draw.date), to, why));
            if (!to.isEmpty() && to != draw.game)
                moves.append({query.Int(9), std::move(draw), to});
        }
        if (!query.Done())
            return std::nullopt;
    }
    SqliteStatement move(m_Db, "UPDATE OR IGNORE draws SET game = ?1 WHERE id = ?2");
    SqliteStatement drop(m_Db, "DELETE FROM draws WHERE id = ?1");
    for (const Move& each : moves) {
        if (!EnsureGame(each.to))
            return std::nullopt;
        move.Bind(1, each.to);
        move.Bind(2, each.id);
        if (!move.IsValid() || !move.Run())
            return std::nullopt;
        if (m_Db.Changes() == 1) {
            ++report.drawsMoved;
            continue;
        }
        // The era already holds a draw of that date: the same one makes this a copy.
        StoredDraw there;
        {
            SqliteStatement stored(m_Db, (QByteArray(DrawColumns) +
                                          "WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3")
                                             .constData());
            stored.Bind(1, each.to);
            stored.Bind(2, DateText(each.draw.date));
            stored.Bind(3, qint64{each.draw.sequence});
            if (!stored.IsValid() || !stored.Step())
                return std::nullopt;
            there = DrawFromRow(stored);
        }
        StoredDraw moved = each.draw;
        moved.game = each.to;
        if (there.SameResult(moved)) {
            drop.Bind(1, each.id);
            if (!drop.IsValid() || !drop.Run())
                return std::nullopt;
            ++report.copiesDropped;
        } else {
            report.left << Tr("the draw of %1 %2 stays where it is: %3 holds another result for "
                              "that date")
                               .arg(each.draw.game, DateText(each.draw.date), each.to);
        }
    }

    SqliteStatement moveTicket(m_Db, "UPDATE tickets SET game = ?1 WHERE id = ?2");
    bool read = true;
    const QList<StoredTicket> tickets = Tickets({}, &read);
    if (!read)
        return std::nullopt;
    for (const StoredTicket& ticket : tickets) {
        QString why;
        const QString to = ticketTarget(ticket, &why);
        if (!why.isEmpty())
            report.left
                << (to.isEmpty() || to == ticket.game
                        ? Tr("ticket %1 stays under %2: %3").arg(ticket.id).arg(ticket.game, why)
                        : Tr("ticket %1 is kept under %2: %3").arg(ticket.id).arg(to, why));
        if (to.isEmpty() || to == ticket.game)
            continue;
        if (!EnsureGame(to))
            return std::nullopt;
        moveTicket.Bind(1, to);
        moveTicket.Bind(2, ticket.id);
        if (!moveTicket.IsValid() || !moveTicket.Run())
            return std::nullopt;
        ++report.ticketsMoved;
    }

    SqliteStatement remember(m_Db, "INSERT INTO notes(key, value) VALUES ('filed by', ?1) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    remember.Bind(1, fingerprint);
    if (!remember.IsValid() || !remember.Run() || !change.Commit())
        return std::nullopt;
    return report;
}

struct DrawBatch::Change {
    explicit Change(TicketStore& of) : store(of), transaction(of.m_Db), writer(of.m_Db) {}

    TicketStore& store;
    SqliteTransaction transaction;
    DrawWriter writer;
    std::optional<qint64> import;
    qint64 added = 0;
    bool active = false;
};

DrawBatch::DrawBatch(TicketStore& store, const QString& importedFrom) {
    if (!store.ReadyToWrite())
        return;
    m_Change = std::make_unique<Change>(store);
    Change& change = *m_Change;
    if (!change.transaction.IsActive())
        return;
    ReachStep("begun");
    if (!change.writer.IsValid())
        return;
    if (!importedFrom.isEmpty()) {
        SqliteStatement record(store.m_Db, "INSERT INTO imports(file, imported) VALUES (?1, ?2)");
        record.Bind(1, importedFrom);
        record.Bind(2, QDateTime::currentDateTime().toString(Qt::ISODate));
        if (!record.IsValid() || !record.Run())
            return;
        change.import = store.m_Db.LastInsertRowId();
        change.writer.SetImport(*change.import);
    }
    change.active = true;
}

DrawBatch::~DrawBatch() = default;

bool DrawBatch::IsActive() const {
    return m_Change && m_Change->active;
}

TicketStore::AddResult DrawBatch::Store(const StoredDraw& draw) {
    if (!IsActive())
        return TicketStore::AddResult::Failed;
    const TicketStore::AddResult result = m_Change->writer.Store(draw);
    if (result == TicketStore::AddResult::Failed)
        m_Change->active = false; // the change is broken: nothing more goes into it
    else if (result == TicketStore::AddResult::Added)
        ++m_Change->added;
    return result;
}

void DrawBatch::HalfStored() {
    ReachStep("half stored");
}

bool DrawBatch::Commit() {
    if (!IsActive())
        return false;
    Change& change = *m_Change;
    change.active = false;
    ReachStep("stored");
    if (change.import) {
        SqliteStatement count(change.store.m_Db, "UPDATE imports SET added = ?1 WHERE id = ?2");
        count.Bind(1, change.added);
        count.Bind(2, *change.import);
        if (!count.IsValid() || !count.Run())
            return false;
    }
    if (!change.transaction.Commit())
        return false;
    ReachStep("committed");
    return true;
}
