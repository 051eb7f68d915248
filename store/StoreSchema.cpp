#include "store/StoreSchema.h"

#include "store/TicketStore.h"

#include <array>

namespace {

// Each step takes the schema from the version before it to its own number (its place in
// the list plus one). Steps are only ever added at the end: a file is brought forward
// through every step it has not had, in one transaction.
constexpr std::array Migrations = {
    // 1: the games referred to, and the published draws.
    "CREATE TABLE games(id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE draws("
    "  id INTEGER PRIMARY KEY,"
    "  game TEXT NOT NULL REFERENCES games(id),"
    "  draw_date TEXT NOT NULL,"
    "  draw_number INTEGER,"
    "  main TEXT NOT NULL,"
    "  extra TEXT NOT NULL DEFAULT '',"
    "  bonus INTEGER,"
    "  source TEXT NOT NULL,"
    "  UNIQUE(game, draw_date));",
    // 2: the player's tickets.
    "CREATE TABLE tickets("
    "  id INTEGER PRIMARY KEY,"
    "  game TEXT NOT NULL REFERENCES games(id),"
    "  main TEXT NOT NULL,"
    "  extra TEXT NOT NULL DEFAULT '',"
    "  first_date TEXT,"
    "  last_date TEXT,"
    "  added TEXT NOT NULL,"
    "  origin TEXT NOT NULL);"
    "CREATE INDEX tickets_by_game ON tickets(game);",
    // 3: the extra draws a lottery holds on a date beside its main one, each by its
    // sequence number; and the store's own notes (which eras its draws were last filed by).
    "CREATE TABLE draws_new("
    "  id INTEGER PRIMARY KEY,"
    "  game TEXT NOT NULL REFERENCES games(id),"
    "  draw_date TEXT NOT NULL,"
    "  sequence INTEGER NOT NULL DEFAULT 0,"
    "  draw_number INTEGER,"
    "  main TEXT NOT NULL,"
    "  extra TEXT NOT NULL DEFAULT '',"
    "  bonus INTEGER,"
    "  source TEXT NOT NULL,"
    "  UNIQUE(game, draw_date, sequence));"
    "INSERT INTO draws_new(id, game, draw_date, sequence, draw_number, main, extra, bonus, "
    "  source) SELECT id, game, draw_date, 0, draw_number, main, extra, bonus, source FROM draws;"
    "DROP TABLE draws;"
    "ALTER TABLE draws_new RENAME TO draws;"
    "CREATE TABLE notes(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;",
    // 4: every import, so that it can be undone as a whole; each draw names the import that
    // added it (none for a typed one).
    "CREATE TABLE imports("
    "  id INTEGER PRIMARY KEY,"
    "  file TEXT NOT NULL,"
    "  imported TEXT NOT NULL,"
    "  added INTEGER NOT NULL DEFAULT 0);"
    "ALTER TABLE draws ADD COLUMN import_id INTEGER REFERENCES imports(id);"
    "CREATE INDEX draws_by_import ON draws(import_id);",
    // 5: the wins the player has claimed, each by its ticket and draw; and when each draw was
    // stored, so that a check can tell the wins of draws stored since the last one (NULL for
    // a draw stored before this step: it is never new).
    "CREATE TABLE claims("
    "  ticket INTEGER NOT NULL REFERENCES tickets(id) ON DELETE CASCADE,"
    "  draw_date TEXT NOT NULL,"
    "  sequence INTEGER NOT NULL DEFAULT 0,"
    "  claimed_at TEXT NOT NULL,"
    "  PRIMARY KEY(ticket, draw_date, sequence)) WITHOUT ROWID;"
    "ALTER TABLE draws ADD COLUMN stored_at TEXT;"
    "CREATE INDEX draws_by_stored ON draws(stored_at);",
    // 6: what each tier of a draw paid, where a file or the player said: an amount in
    // hundredths of its currency, or (hundredths NULL) the reason it is not known. A shared
    // tier's amount belongs to its draw, and goes with it.
    "CREATE TABLE draw_prizes("
    "  draw INTEGER NOT NULL REFERENCES draws(id) ON DELETE CASCADE,"
    "  tier INTEGER NOT NULL,"
    "  hundredths INTEGER,"
    "  currency TEXT NOT NULL DEFAULT '',"
    "  reason TEXT NOT NULL DEFAULT '',"
    "  PRIMARY KEY(draw, tier)) WITHOUT ROWID;",
};

} // namespace

namespace StoreSchema {

int Steps() {
    return static_cast<int>(Migrations.size());
}

bool BringForward(SqliteDatabase& db) {
    SqliteTransaction change(db);
    if (!change.IsActive())
        return false;
    // Read again under the write lock: another process opening the same new file at the same
    // moment may have brought it forward while this one waited for the lock.
    const std::optional<qint64> version = db.QueryInt("PRAGMA user_version");
    if (!version)
        return false;
    if (*version >= Steps())
        return true;
    for (qint64 step = *version; step < Steps(); ++step)
        if (!db.Exec(Migrations[static_cast<std::size_t>(step)]))
            return false;
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(Steps());
    return db.Exec(setVersion.constData()) && change.Commit();
}

} // namespace StoreSchema

int TicketStore::SchemaVersion() {
    return StoreSchema::Steps();
}
