#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A thin hold on one SQLite connection: open, run, prepare, read typed values and the
// last error. The SQL itself lives with the store's queries; nothing outside store/ sees
// this class.
class SqliteDatabase {
public:
    // Immutable reads without the shared memory file beside a database in write-ahead mode,
    // for a disk too full to make one; it is right only while nothing else writes the file
    // and its write-ahead log is empty.
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (and, read-write, creates) the file. The name is always a plain path: SQLite is
    // never asked to read it as a URI. A lock held by another process is waited
    // for up to busyTimeoutMs before a statement gives up with SQLITE_BUSY.
    bool Open(const QString& path, Mode mode, int busyTimeoutMs);
    void Close();
    bool IsReadOnly() const;

    // Runs statements that return no rows.
    bool Exec(const char* sql);

    // The first column of the first row of a query, as text; nullopt on an error.
    std::optional<QString> QueryText(const char* sql);
    std::optional<qint64> QueryInt(const char* sql);

    // The last error's primary result code (SQLITE_BUSY, SQLITE_NOTADB...) and its text.
    int LastCode() const { return m_LastCode; }
    QString LastError() const { return m_LastError; }

    // Rows changed by the last statement, and the row id the last insert gave.
    qint64 Changes() const;
    qint64 LastInsertRowId() const;

    sqlite3* Handle() const { return m_Db; }
    void Fail(int code);
    // Runs a statement whose failure changes nothing the caller could act on (a rollback
    // after an error), keeping the error that led to it.
    void ExecKeepingLastError(const char* sql);

private:
    sqlite3* m_Db = nullptr;
    int m_LastCode = 0;
    QString m_LastError;
};

// One prepared statement, reset for each use so that it can be bound and stepped again.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool IsValid() const { return m_Stmt != nullptr; }

    // Parameters count from 1, as SQLite's do.
    void Bind(int index, qint64 value);
    void Bind(int index, const QString& value);
    void Bind(int index, const QByteArray& utf8);
    // Binds without a copy, for a statement run many times over: the bytes must stay as
    // they are until the statement has been run (or reset).
    void BindUntilRun(int index, const QByteArray& utf8);
    void BindNull(int index);

    // True while a row is there to read; false at the end or on an error (Done() tells).
    bool Step();
    bool Done() const { return m_Done; }
    // Runs a statement that returns no rows and resets it; false on an error.
    bool Run();
    void Reset();

    qint64 Int(int column) const;
    QString Text(int column) const;
    bool IsNull(int column) const;

private:
    SqliteDatabase& m_Db;
    sqlite3_stmt* m_Stmt = nullptr;
    bool m_Done = false;
};

// Everything between its start and Commit() is one change; leaving the scope without a
// commit rolls it back, so an error or an early return never leaves half a change.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool IsActive() const { return m_Active; }
    bool Commit();

private:
    void RollBack();

    SqliteDatabase& m_Db;
    bool m_Active = false;
};
