#include "store/TicketStore.h"

#include "settings/PoolSettings.h"
#include "store/StorePath.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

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
};

QString Tr(const char* text) {
    return QCoreApplication::translate("TicketStore", text);
}

// A version past every step this program knows is a newer program's file, to be read only;
// past any number of steps a program of this line could reach, or below zero, it is no
// version but a damaged header: one flipped bit above the lowest byte gives such a number.
constexpr qint64 kMostSteps = 255;

// Less room than this on the disk and SQLite cannot make the files it keeps beside a
// database (its shared memory file alone takes 32 kB).
constexpr qint64 kRoomToWrite = 64 * 1024;

int SchemaSteps() {
    return static_cast<int>(Migrations.size());
}

// Brings the file to this program's schema through every step it has not had, in one
// change.
bool BringForward(SqliteDatabase& db) {
    SqliteTransaction change(db);
    if (!change.IsActive())
        return false;
    // Read again under the write lock: another process opening the same new file at the same
    // moment may have brought it forward while this one waited for the lock.
    const std::optional<qint64> version = db.QueryInt("PRAGMA user_version");
    if (!version)
        return false;
    if (*version >= SchemaSteps())
        return true;
    for (qint64 step = *version; step < SchemaSteps(); ++step)
        if (!db.Exec(Migrations[static_cast<std::size_t>(step)]))
            return false;
    const QByteArray setVersion = "PRAGMA user_version = " + QByteArray::number(SchemaSteps());
    return db.Exec(setVersion.constData()) && change.Commit();
}

QString DamagedText() {
    return Tr("The tickets and results file %1 is damaged or is not a database. It has been "
              "left as it is. Move it aside to start a new one, or choose another file with "
              "--database.");
}

TicketOrigin OriginFromText(const QString& text) {
    for (TicketOrigin origin :
         {TicketOrigin::MainWindow, TicketOrigin::QuickPicks, TicketOrigin::Wheel})
        if (text == TicketOriginText(origin))
            return origin;
    return TicketOrigin::Typed;
}

QString DateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

void BindDate(SqliteStatement& statement, int index, const QDate& date) {
    if (date.isValid())
        statement.Bind(index, DateText(date));
    else
        statement.BindNull(index);
}

StoredDraw DrawFromRow(const SqliteStatement& row) {
    StoredDraw draw;
    draw.game = row.Text(0);
    draw.date = QDate::fromString(row.Text(1), Qt::ISODate);
    if (!row.IsNull(2))
        draw.drawNumber = row.Int(2);
    draw.main = NumbersFromText(row.Text(3)).value_or(QList<int>());
    draw.extra = NumbersFromText(row.Text(4)).value_or(QList<int>());
    if (!row.IsNull(5))
        draw.bonus = static_cast<int>(row.Int(5));
    draw.source = row.Text(6);
    draw.sequence = static_cast<int>(row.Int(7));
    return draw;
}

constexpr const char* DrawColumns =
    "SELECT game, draw_date, draw_number, main, extra, bonus, source, sequence FROM draws ";

void ReachStep(const char* step) {
    if (StoreStepHook)
        StoreStepHook(step);
}

// Writes `value`'s decimal digits, at most `width` of them zero-padded to it, before `end`;
// returns where they begin.
char* DigitsBefore(char* end, unsigned value, int width = 1) {
    do {
        *--end = char('0' + value % 10);
        value /= 10;
        --width;
    } while (value != 0 || width > 0);
    return end;
}

// The store's text for numbers and dates, built straight as the bytes SQLite is given:
// an import writes these for every row.
QByteArray NumbersBytes(const QList<int>& numbers) {
    QByteArray text;
    text.reserve(numbers.size() * 12);
    for (int number : numbers) {
        if (!text.isEmpty())
            text += ',';
        if (number < 0) {
            text += QByteArray::number(number);
            continue;
        }
        char digits[12];
        char* const end = digits + sizeof digits;
        const char* begin = DigitsBefore(end, unsigned(number));
        text.append(begin, end - begin);
    }
    return text;
}

QByteArray DateBytes(const QDate& date) {
    if (!date.isValid())
        return {};
    if (date.year() < 1000 || date.year() > 9999)
        return date.toString(Qt::ISODate).toLatin1();
    char text[10];
    DigitsBefore(text + 4, unsigned(date.year()), 4);
    text[4] = '-';
    DigitsBefore(text + 7, unsigned(date.month()), 2);
    text[7] = '-';
    DigitsBefore(text + 10, unsigned(date.day()), 2);
    return QByteArray(text, 10);
}

// The statements of a change of many draws, prepared once for all of them. A draw is
// inserted unless its game and date are taken; only then is the stored one read, to tell
// the same draw again from a conflicting one.
class DrawWriter {
public:
    explicit DrawWriter(SqliteDatabase& db)
        : m_Game(db, "INSERT OR IGNORE INTO games(id) VALUES (?1)"),
          m_Insert(db, "INSERT INTO draws(game, draw_date, draw_number, main, extra, bonus, "
                       "source, sequence, import_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
                       "ON CONFLICT(game, draw_date, sequence) DO NOTHING"),
          m_Stored(
              db, (QByteArray(DrawColumns) + "WHERE game = ?1 AND draw_date = ?2 AND sequence = ?3")
                      .constData()),
          m_Db(db) {}

    bool IsValid() const { return m_Game.IsValid() && m_Insert.IsValid() && m_Stored.IsValid(); }

    // The import the draws stored from here on belong to; none for typed draws.
    void SetImport(qint64 id) { m_Import = id; }

    TicketStore::AddResult Store(const StoredDraw& draw) {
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
        const QByteArray date = DateBytes(draw.date);
        const QByteArray main = NumbersBytes(draw.main);
        const QByteArray extra = NumbersBytes(draw.extra);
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
        if (!m_Insert.Run())
            return AddResult::Failed;
        if (m_Db.Changes() == 1)
            return AddResult::Added;

        m_Stored.Bind(1, game);
        m_Stored.Bind(2, date);
        m_Stored.Bind(3, qint64{draw.sequence});
        const bool found = m_Stored.Step();
        const std::optional<StoredDraw> stored =
            found ? std::optional(DrawFromRow(m_Stored)) : std::nullopt;
        m_Stored.Reset();
        if (!stored)
            return AddResult::Failed;
        return stored->SameResult(draw) ? AddResult::AlreadyStored : AddResult::Conflict;
    }

private:
    SqliteStatement m_Game;
    SqliteStatement m_Insert;
    SqliteStatement m_Stored;
    SqliteDatabase& m_Db;
    std::optional<QString> m_LastGame; // the game last made sure of in the games table
    QString m_LastSource;
    QByteArray m_Source;
    std::optional<qint64> m_Import;
};

} // namespace

QString TicketOriginText(TicketOrigin origin) {
    switch (origin) {
    case TicketOrigin::MainWindow:
        return QStringLiteral("main window");
    case TicketOrigin::QuickPicks:
        return QStringLiteral("quick picks");
    case TicketOrigin::Wheel:
        return QStringLiteral("wheel");
    case TicketOrigin::Typed:
        break;
    }
    return QStringLiteral("typed");
}

void (*StoreStepHook)(const char* step) = nullptr;

bool StoredDraw::SameResult(const StoredDraw& other) const {
    // One file keeps the order of the draw, another sorts it: the numbers make the draw.
    const auto sorted = [](QList<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    return game == other.game && date == other.date && sequence == other.sequence &&
           sorted(main) == sorted(other.main) && sorted(extra) == sorted(other.extra) &&
           bonus == other.bonus;
}

QString NumbersText(const QList<int>& numbers) {
    return QString::fromLatin1(NumbersBytes(numbers));
}

std::optional<QList<int>> NumbersFromText(const QString& text) {
    QList<int> numbers;
    if (text.isEmpty())
        return numbers;
    for (const QString& part : text.split(u',')) {
        bool ok = false;
        const int number = part.toInt(&ok);
        if (!ok)
            return std::nullopt;
        numbers << number;
    }
    return numbers;
}

int TicketStore::SchemaVersion() {
    return static_cast<int>(Migrations.size());
}

QString TicketStore::DefaultPath() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (KeepsSettingsBesideProgram(programFolder))
        return QDir(programFolder).filePath(QStringLiteral("orvanta.db"));
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(data).filePath(QStringLiteral("orvanta/orvanta.db"));
}

void TicketStore::Refuse(State state, const QString& message) {
    m_State = state;
    m_Message = message.arg(QDir::toNativeSeparators(m_Path));
    m_LastError = m_Message;
    if (state == State::Unavailable)
        m_Db.Close();
}

bool TicketStore::Create(int busyTimeoutMs) {
    // Made whole under a name of its own and only then put in place, so that no process ever
    // finds the file half made: two starting together would otherwise both see a new file,
    // and one of them a file that is still empty.
    const QString made = m_Path + QStringLiteral(".new-%1").arg(QCoreApplication::applicationPid());
    const auto removeMade = [&made] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(made + QLatin1String(suffix));
    };
    removeMade();
    SqliteDatabase db;
    const bool whole = db.Open(made, SqliteDatabase::Mode::ReadWrite, busyTimeoutMs) &&
                       db.QueryText("PRAGMA journal_mode = WAL") && BringForward(db);
    const int code = db.LastCode();
    const QString error = db.LastError();
    db.Close();
    if (!whole) {
        removeMade();
        Refuse(State::Unavailable, Tr("The tickets and results file %1 cannot be created: %2. "
                                      "Choose another file with --database.")
                                       .arg(QStringLiteral("%1"), CauseText(code, error)));
        return false;
    }
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(m_Path);
    // Never over a file: one that another process put there first is the one to open.
    int placed =
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (placed != 0 && errno == EINVAL) {
        // A file system without that kind of rename: a link does not replace either.
        placed = ::link(from.constData(), to.constData());
        // Nor links (a memory card's): a plain rename once nothing is there, which leaves
        // only the moment between the look and the rename open to another program.
        if (placed != 0 && errno != EEXIST && !QFileInfo::exists(m_Path))
            placed = ::rename(from.constData(), to.constData());
    }
    const int reason = errno;
    removeMade();
    if (placed != 0 && reason != EEXIST) {
        Refuse(State::Unavailable,
               Tr("The tickets and results file %1 cannot be created: %2. Choose another file "
                  "with --database.")
                   .arg(QStringLiteral("%1"), QString::fromLocal8Bit(std::strerror(reason))));
        return false;
    }
    return true;
}

QString TicketStore::CauseText(int code) const {
    return CauseText(code, m_Db.LastError());
}

QString TicketStore::CauseText(int code, const QString& error) const {
    const QFileInfo file(m_Path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    // A disk with too little room for the shared memory file beside a database fails as an
    // input or output error, not as a full disk, so the room itself is asked about.
    const QStorageInfo disk(file.absolutePath());
    if (code == SQLITE_FULL || (disk.isValid() && disk.bytesAvailable() < kRoomToWrite))
        return Tr("the disk that holds it is full");
    if (disk.isValid() && disk.isReadOnly())
        return Tr("the disk that holds it is mounted read-only");
    if (!QFileInfo(file.absolutePath()).isWritable())
        return Tr("the folder %1 is read-only").arg(folder);
    if (file.exists() && !file.isWritable())
        return Tr("the file is read-only");
    return error;
}

bool TicketStore::RefuseFor(int code) {
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        Refuse(State::Unavailable, Tr("The tickets and results file %1 is in use by another "
                                      "program. Close that program and try again."));
        return false;
    }
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
        Refuse(State::Unavailable, DamagedText());
        return false;
    }
    // Anything else is the place, not the file: it is never called damaged, and moving it
    // aside is never advised.
    Refuse(State::Unavailable, Tr("The tickets and results file %1 cannot be opened: %2. It "
                                  "has been left as it is.")
                                   .arg(QStringLiteral("%1"), CauseText(code)));
    return false;
}

bool TicketStore::ReadAsItLies(int busyTimeoutMs) {
    // A reader of a file in write-ahead mode needs a shared memory file beside it, which a
    // full disk or a read-only place cannot hold; the file is then read as it lies, which is
    // all of it while its write-ahead log is empty.
    const int code = m_Db.LastCode();
    const QFileInfo log(m_Path + QStringLiteral("-wal"));
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOTADB ||
        code == SQLITE_CORRUPT || log.size() > 0 ||
        !m_Db.Open(m_Path, SqliteDatabase::Mode::Immutable, busyTimeoutMs) ||
        !m_Db.QueryInt("PRAGMA user_version"))
        return RefuseFor(code);
    return true;
}

bool TicketStore::FallBackToReading(const QString& why, int busyTimeoutMs) {
    if (!(m_Db.Open(m_Path, SqliteDatabase::Mode::ReadOnly, busyTimeoutMs) &&
          m_Db.QueryInt("PRAGMA user_version")) &&
        !ReadAsItLies(busyTimeoutMs))
        return false;
    m_Db.Exec("PRAGMA foreign_keys = ON");
    Refuse(State::ReadOnly, why);
    return true;
}

bool TicketStore::Open(const QString& path, int busyTimeoutMs) {
    m_BusyTimeoutMs = busyTimeoutMs;
    Close();
    m_Path = path;
    StorePlace place = InspectStorePath(path, path == DefaultPath());
    if (place.kind == StorePlace::Kind::Refused) {
        Refuse(State::Unavailable, place.problem);
        return false;
    }
    if (place.kind == StorePlace::Kind::Existing && place.size < kSmallestStore) {
        // SQLite would take it for a new, empty database and make it one.
        Refuse(State::Unavailable,
               place.size == 0
                   ? Tr("The tickets and results file %1 is empty (0 bytes), so it holds no "
                        "tickets or results. It has been left as it is: delete it to start a new "
                        "file there, or choose another file with --database.")
                   : Tr("The tickets and results file %1 is damaged or is not a database: it "
                        "holds only %2 of the 512 bytes the smallest one has. It has been left as "
                        "it is: look at "
                        "what it holds, or choose another file with --database.")
                         .arg(QStringLiteral("%1"), QString::number(place.size)));
        return false;
    }
    if (place.kind == StorePlace::Kind::New) {
        if (!Create(busyTimeoutMs))
            return false;
        place = InspectStorePath(path, false);
        if (place.kind != StorePlace::Kind::Existing) {
            Refuse(State::Unavailable, place.problem);
            return false;
        }
    }
    // A file in a place that cannot be written is read from the start: opened for writing,
    // SQLite would fail at the first statement that needs a file beside it, and not say why.
    const bool readOnly = !place.fileWritable || !place.folderWritable;
    if (!m_Db.Open(path,
                   readOnly ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::ReadWrite,
                   busyTimeoutMs))
        return RefuseFor(m_Db.LastCode());
    // A reason to read only that leaves the file intact, in the user's words.
    const auto readOnlyText = [this, &place] {
        const QStorageInfo disk(QFileInfo(m_Path).absolutePath());
        if (!place.fileWritable && !(disk.isValid() && disk.isReadOnly()))
            return Tr("The tickets and results file %1 is read-only. Tickets and results can be "
                      "seen but not saved; copy it to a folder you can write to and choose the "
                      "copy with --database.");
        return Tr("The tickets and results file %1 can be read but not written: %2. Tickets and "
                  "results can be seen but not saved; copy it to a folder you can write to and "
                  "choose the copy with --database.")
            .arg(QStringLiteral("%1"), CauseText(SQLITE_READONLY));
    };
    // A failure where only reading may work: the disk is full or the place read-only.
    const auto writingFailed = [this, busyTimeoutMs](int code) {
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOTADB ||
            code == SQLITE_CORRUPT)
            return RefuseFor(code);
        const QString cause = CauseText(code);
        return FallBackToReading(
            Tr("The tickets and results file %1 can be read but not written: %2. Tickets and "
               "results can be seen but not saved until it can be written again.")
                .arg(QStringLiteral("%1"), cause),
            busyTimeoutMs);
    };

    // Reading anything at all is the first test of the file: a file that is not a
    // database, or is locked, says so here, before anything could be written to it.
    std::optional<qint64> version = m_Db.QueryInt("PRAGMA user_version");
    if (!version && !readOnly)
        return writingFailed(m_Db.LastCode());
    if (!version &&
        (!ReadAsItLies(busyTimeoutMs) || !(version = m_Db.QueryInt("PRAGMA user_version")))) {
        if (m_State != State::Unavailable)
            RefuseFor(m_Db.LastCode());
        return false;
    }
    if (*version < 0 || *version > kMostSteps) {
        Refuse(State::Unavailable, DamagedText());
        return false;
    }
    const std::optional<QString> check = m_Db.QueryText("PRAGMA quick_check");
    if (!check)
        return RefuseFor(m_Db.LastCode());
    if (*check != QLatin1String("ok")) {
        Refuse(State::Unavailable, DamagedText());
        return false;
    }

    if (*version > SchemaVersion()) {
        // Reopened read-only, so that not even a journal setting touches the newer file.
        if (!(m_Db.Open(path, SqliteDatabase::Mode::ReadOnly, busyTimeoutMs) &&
              m_Db.QueryInt("PRAGMA user_version")) &&
            !ReadAsItLies(busyTimeoutMs))
            return false;
        Refuse(State::ReadOnly, Tr("The tickets and results file %1 was written by a newer "
                                   "version of this program. It is open for reading only, so "
                                   "that nothing in it is lost; update the program to add to "
                                   "it."));
        return true;
    }
    if (readOnly || m_Db.IsReadOnly()) {
        if (*version < SchemaVersion()) {
            Refuse(State::Unavailable,
                   Tr("The tickets and results file %1 cannot be written (%2), so it cannot be "
                      "brought up to date. Copy it to a folder you can write to and choose the "
                      "copy with --database.")
                       .arg(QStringLiteral("%1"), CauseText(SQLITE_READONLY)));
            return false;
        }
        m_Db.Exec("PRAGMA foreign_keys = ON");
        Refuse(State::ReadOnly, readOnlyText());
        return true;
    }

    if (!m_Db.Exec("PRAGMA foreign_keys = ON"))
        return RefuseFor(m_Db.LastCode());
    m_State = State::Ready;
    if (*version < SchemaVersion()) {
        // An older file is checked as any file is before its first change (which this is);
        // a new one has nothing to check.
        if (*version > 0 && !CheckIntact()) {
            if (m_State == State::ReadOnly) {
                const QString damaged = m_Message;
                Refuse(State::Unavailable, DamagedText());
                m_Message = damaged;
                return false;
            }
            return writingFailed(m_Db.LastCode());
        }
        // Brought forward in the journal it has, so that a step that fails leaves the file
        // as it was to the byte; the log is taken up once the file is of this version.
        if (!BringForward(m_Db)) {
            const int code = m_Db.LastCode();
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                return RefuseFor(code);
            Refuse(State::Unavailable, Tr("The tickets and results file %1 could not be brought "
                                          "up to date (%2). It has been left as it was.")
                                           .arg(QStringLiteral("%1"), CauseText(code)));
            return false;
        }
        if (!UseWriteAheadLog())
            return writingFailed(m_Db.LastCode());
        m_CheckedForWriting = true;
    }
    m_State = State::Ready;
    m_LastError.clear();
    return true;
}

void TicketStore::Close() {
    m_Db.Close();
    m_State = State::Closed;
    m_Message.clear();
    m_LastError.clear();
    m_CheckedForWriting = false;
}

bool TicketStore::ReadyToWrite() {
    m_LastError.clear();
    if (!CanWrite()) {
        m_LastError =
            m_Message.isEmpty() ? Tr("the tickets and results file is not open") : m_Message;
        return false;
    }
    if (m_CheckedForWriting)
        return true;
    if (!CheckIntact() || !UseWriteAheadLog())
        return false;
    m_CheckedForWriting = true;
    return true;
}

bool TicketStore::CheckIntact() {
    // The full check, not the quick one every opening runs: only the full one compares each
    // index with its table, and a write goes through the indexes (a damaged UNIQUE index
    // lets a second draw in for the same game and date, or reports a conflict with none).
    // Once per opening, where a write is asked for: on a file of 100,000 draws (10.5 MB) it
    // takes about 35 ms, against 11 ms for the quick check, so reads never pay for it.
    const std::optional<QString> check = m_Db.QueryText("PRAGMA integrity_check(1)");
    if (!check && m_Db.LastCode() != SQLITE_CORRUPT && m_Db.LastCode() != SQLITE_NOTADB)
        return false;
    if (!check || *check != QLatin1String("ok")) {
        const QString found = check ? *check : m_Db.LastError();
        m_State = State::ReadOnly;
        m_Message = Tr("The tickets and results file %1 is damaged (%2). Nothing will be written "
                       "to it; what can still be read is shown. Move it aside to start a new "
                       "one, or choose another file with --database.")
                        .arg(QDir::toNativeSeparators(m_Path), found);
        m_LastError = m_Message;
        return false;
    }
    return true;
}

bool TicketStore::UseWriteAheadLog() {
    // Switching the journal writes the file's header, so it waits for the check that the
    // file may be written. The switch takes the file to itself for a moment and, unlike a
    // statement, does not wait for a lock: another program reading the file at that moment
    // is waited for here, as long as a statement would wait.
    std::optional<QString> journal;
    QElapsedTimer waited;
    waited.start();
    while (!(journal = m_Db.QueryText("PRAGMA journal_mode = WAL")) &&
           m_Db.LastCode() == SQLITE_BUSY && waited.elapsed() < m_BusyTimeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!journal)
        m_LastError = CauseText(m_Db.LastCode());
    return journal.has_value();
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

QString TicketStore::LastError() const {
    if (!m_LastError.isEmpty())
        return m_LastError;
    if (m_Db.LastCode() == SQLITE_BUSY || m_Db.LastCode() == SQLITE_LOCKED)
        return Tr("another program is changing the file; try again when it is done");
    return m_Db.LastError();
}

bool TicketStore::Failed(bool* ok) {
    if (ok)
        *ok = false;
    if (m_LastError.isEmpty())
        m_LastError = LastError();
    return false;
}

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
                                                "extra, bonus, source, sequence, id FROM draws "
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
                moves.append({query.Int(8), std::move(draw), to});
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
