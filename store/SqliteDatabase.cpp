#include "store/SqliteDatabase.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const QString& path, Mode mode, int busyTimeoutMs) {
    Close();
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = QFile::encodeName(path);
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::Immutable:
        // The one URI ever given: made here from the path, every special byte escaped.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name =
            "file:" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/") +
            "?immutable=1";
        break;
    }
    const int code = sqlite3_open_v2(name.constData(), &m_Db, flags, nullptr);
    if (code != SQLITE_OK) {
        Fail(code);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(m_Db, 0);
    sqlite3_busy_timeout(m_Db, busyTimeoutMs);
    return true;
}

void SqliteDatabase::Close() {
    if (m_Db)
        sqlite3_close_v2(m_Db);
    m_Db = nullptr;
}

bool SqliteDatabase::IsReadOnly() const {
    return m_Db && sqlite3_db_readonly(m_Db, "main") == 1;
}

void SqliteDatabase::Fail(int code) {
    m_LastCode = code & 0xff;
    m_LastError = QString::fromUtf8(m_Db ? sqlite3_errmsg(m_Db) : sqlite3_errstr(code));
}

bool SqliteDatabase::Exec(const char* sql) {
    if (m_Db == nullptr) {
        Fail(SQLITE_MISUSE);
        return false;
    }
    const int code = sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        Fail(code);
        return false;
    }
    return true;
}

void SqliteDatabase::ExecKeepingLastError(const char* sql) {
    if (m_Db)
        sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr);
}

qint64 SqliteDatabase::Changes() const {
    return m_Db ? sqlite3_changes(m_Db) : 0;
}

qint64 SqliteDatabase::LastInsertRowId() const {
    return m_Db ? sqlite3_last_insert_rowid(m_Db) : 0;
}

std::optional<QString> SqliteDatabase::QueryText(const char* sql) {
    SqliteStatement statement(*this, sql);
    if (!statement.IsValid())
        return std::nullopt;
    if (statement.Step())
        return statement.Text(0);
    if (!statement.Done())
        return std::nullopt;
    return QString();
}

std::optional<qint64> SqliteDatabase::QueryInt(const char* sql) {
    SqliteStatement statement(*this, sql);
    if (!statement.IsValid())
        return std::nullopt;
    if (statement.Step())
        return statement.Int(0);
    return std::nullopt;
}

// Every call checks for a statement, as SQLite itself does.
SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : m_Db(db) {
    if (db.Handle() == nullptr) {
        db.Fail(SQLITE_MISUSE);
        return;
    }
    const int code = sqlite3_prepare_v2(db.Handle(), sql, -1, &m_Stmt, nullptr);
    if (code != SQLITE_OK) {
        db.Fail(code);
        sqlite3_finalize(m_Stmt);
        m_Stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    if (m_Stmt)
        sqlite3_finalize(m_Stmt);
}

void SqliteStatement::Bind(int index, qint64 value) {
    if (m_Stmt)
        sqlite3_bind_int64(m_Stmt, index, value);
}

void SqliteStatement::Bind(int index, const QString& value) {
    Bind(index, value.toUtf8());
}

void SqliteStatement::Bind(int index, const QByteArray& utf8) {
    if (m_Stmt)
        sqlite3_bind_text(m_Stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
}

void SqliteStatement::BindUntilRun(int index, const QByteArray& utf8) {
    if (m_Stmt)
        sqlite3_bind_text(m_Stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_STATIC);
}

void SqliteStatement::BindNull(int index) {
    if (m_Stmt)
        sqlite3_bind_null(m_Stmt, index);
}

bool SqliteStatement::Step() {
    const int code = m_Stmt ? sqlite3_step(m_Stmt) : SQLITE_MISUSE;
    if (code == SQLITE_ROW)
        return true;
    m_Done = code == SQLITE_DONE;
    if (!m_Done)
        m_Db.Fail(code);
    return false;
}

bool SqliteStatement::Run() {
    Step();
    const bool done = m_Done;
    Reset();
    return done;
}

void SqliteStatement::Reset() {
    if (m_Stmt) {
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    m_Done = false;
}

qint64 SqliteStatement::Int(int column) const {
    return m_Stmt ? sqlite3_column_int64(m_Stmt, column) : 0;
}

QString SqliteStatement::Text(int column) const {
    if (!m_Stmt)
        return QString();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_Stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_Stmt, column)) : QString();
}

bool SqliteStatement::IsNull(int column) const {
    return !m_Stmt || sqlite3_column_type(m_Stmt, column) == SQLITE_NULL;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : m_Db(db) {
    // IMMEDIATE takes the write lock at once, so a busy database is found before any work.
    m_Active = m_Db.Exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_Active)
        RollBack();
}

void SqliteTransaction::RollBack() {
    m_Db.ExecKeepingLastError("ROLLBACK");
    // A change that filled the disk leaves its pages in the write-ahead log, which keeps its
    // size until the next checkpoint (and past the program's end while another program has
    // the file open): the log is emptied at once, so the room it took is given back.
    if (m_Db.LastCode() == SQLITE_FULL)
        m_Db.ExecKeepingLastError("PRAGMA wal_checkpoint(TRUNCATE)");
}

bool SqliteTransaction::Commit() {
    if (!m_Active)
        return false;
    m_Active = false;
    if (m_Db.Exec("COMMIT"))
        return true;
    RollBack();
    return false;
}
