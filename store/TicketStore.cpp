#include "store/TicketStore.h"

#include "runtime/AppInfo.h"
#include "store/StorePath.h"
#include "store/StoreRows.h"
#include "store/StoreSchema.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

using StoreRows::DamagedText;
using StoreRows::Tr;
using StoreSchema::BringForward;
using StoreSchema::kMostSteps;

namespace {

// Less room than this on the disk and SQLite cannot make the files it keeps beside a
// database (its shared memory file alone takes 32 kB).
constexpr qint64 kRoomToWrite = 64 * 1024;

} // namespace

QString TicketStore::DefaultPath() {
    const QString programFolder = App::Path();
    if (App::KeepsFilesBesideProgram(programFolder))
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
                                      "Choose another file.")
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
               Tr("The tickets and results file %1 cannot be created: %2. Choose another file.")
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
                        "file there, or choose another file.")
                   : Tr("The tickets and results file %1 is damaged or is not a database: it "
                        "holds only %2 of the 512 bytes the smallest one has. It has been left as "
                        "it is: look at "
                        "what it holds, or choose another file.")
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
            return Tr(
                "The tickets and results file %1 is read-only. Tickets and results can be "
                "seen but not saved; copy it to a folder you can write to and choose the copy.");
        return Tr("The tickets and results file %1 can be read but not written: %2. Tickets and "
                  "results can be seen but not saved; copy it to a folder you can write to and "
                  "choose the copy.")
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
            Refuse(
                State::Unavailable,
                Tr("The tickets and results file %1 cannot be written (%2), so it cannot be "
                   "brought up to date. Copy it to a folder you can write to and choose the copy.")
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
                       "one, or choose another file.")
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
