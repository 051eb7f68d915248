#pragma once

// The writer of draws; for store/ alone.

#include "store/TicketStore.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The statements of a change of many draws, prepared once for all of them. A draw is
// inserted unless its game and date are taken; only then is the stored one read, to tell
// the same draw again from a conflicting one.
class DrawWriter {
public:
    explicit DrawWriter(SqliteDatabase& db);

    bool IsValid() const {
        return m_Game.IsValid() && m_Insert.IsValid() && m_Stored.IsValid() && m_Prizes.IsValid();
    }

    // The import the draws stored from here on belong to; none for typed draws.
    void SetImport(qint64 id) { m_Import = id; }

    TicketStore::AddResult Store(const StoredDraw& draw);

private:
    SqliteStatement m_Game;
    SqliteStatement m_Insert;
    SqliteStatement m_Stored;
    PrizeWriter m_Prizes;
    SqliteDatabase& m_Db;
    std::optional<QString> m_LastGame; // the game last made sure of in the games table
    QString m_LastSource;
    QByteArray m_Source;
    std::optional<qint64> m_Import;
    QByteArray m_StoredAt;
};
