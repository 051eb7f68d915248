#pragma once

#include "store/DrawPrizes.h"
#include "store/SqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One published draw of a game: the main numbers in the order they were drawn, the
// numbers of the second pool, and the bonus ball where the game has one.
struct StoredDraw {
    QString game;
    QDate date;
    std::optional<qint64> drawNumber;
    int sequence = 0; // 0: the main draw of its date; 1, 2, ...: an extra draw held with it
    QList<int> main;
    QList<int> extra;
    std::optional<int> bonus;
    QString source; // the file it was imported from, or "typed"
    // When it was stored, to the millisecond; null for a draw stored before the store kept
    // the time. Each change stores its draws at one time, later than any stored before it.
    QDateTime stored;
    // What its tiers paid, where a file or the player gave it. Stored with the draw; a draw
    // read back from the store leaves it empty (Prizes() reads them by game).
    QList<TierPrize> prizes;

    // The same numbers drawn (the source and the draw number may differ).
    bool SameResult(const StoredDraw& other) const;
};

enum class TicketOrigin { MainWindow, QuickPicks, Wheel, Typed };

// Where a ticket came from, as the store keeps it and the tools show it: "quick picks".
QString TicketOriginText(TicketOrigin origin);

// A line the player played, for one draw date or a range of them.
struct StoredTicket {
    qint64 id = 0;
    QString game;
    QList<int> main;
    QList<int> extra;
    QDate firstDate;
    QDate lastDate;
    QDateTime added;
    TicketOrigin origin = TicketOrigin::Typed;
};

// The player's tickets and the draw results, kept in one SQLite file. Every change is one
// transaction; the schema is versioned and an older file is brought forward when opened.
// A file that cannot be used leaves the store unavailable with one message for the user,
// and the file itself untouched.
class TicketStore {
public:
    enum class State {
        Closed,
        Ready,       // reads and writes
        ReadOnly,    // reads only; Message() says why
        Unavailable, // nothing; Message() says why and what to do
    };
    // The schema this program writes; files of a later version are only read.
    static int SchemaVersion();

    // The file the running program keeps: beside the program where its settings are kept
    // beside it, otherwise orvanta/orvanta.db in the user's data folder.
    static QString DefaultPath();

    // A lock held by another process is waited for this long before the file is reported
    // as in use.
    bool Open(const QString& path, int busyTimeoutMs = 3000);
    void Close();

    State CurrentState() const { return m_State; }
    bool CanRead() const { return m_State == State::Ready || m_State == State::ReadOnly; }
    bool CanWrite() const { return m_State == State::Ready; }
    // For the user: what is wrong with the file and what to do. Empty when Ready.
    QString Message() const { return m_Message; }
    QString Path() const { return m_Path; }

    enum class AddResult { Added, AlreadyStored, Conflict, Failed };
    // Adds one draw in its own transaction. The same draw again adds nothing; another
    // result for the same game and date is a conflict and the stored one stays.
    AddResult AddDraw(const StoredDraw& draw);
    // Adds many draws in one transaction: all are stored, or (on a failure) none. The
    // results come in the order of the draws.
    // `importedFrom`, where given, records the change as an import of that file, which
    // UndoImport() takes back as a whole.
    std::optional<QList<AddResult>> AddDraws(const QList<StoredDraw>& draws,
                                             const QString& importedFrom = {});

    struct ImportRecord {
        qint64 id = 0;
        QString file;
        QDateTime imported;
        int added = 0;  // draws the import added
        int stored = 0; // of those, still stored as it added them
    };
    QList<ImportRecord> Imports(bool* ok = nullptr);
    // Removes the draws the import added, and the record of it; the number removed, or
    // nullopt (LastError() says why). Draws stored before it, or typed since, stay.
    std::optional<int> UndoImport(qint64 id);
    // Removes the stored draw (its game, date and sequence), and stores `by` in its place in
    // the same change where given: the mending of a mistyped draw, or the keeping of a
    // file's result over a typed one.
    bool ReplaceDraw(const StoredDraw& stored, const std::optional<StoredDraw>& by = {});

    // The main draw of a game on a date (sequence 0), or the extra draw `sequence`. The
    // reads give nothing both when nothing is stored and when the file cannot be read;
    // `ok`, where given, tells the two apart (false: LastError() says why).
    std::optional<StoredDraw> Draw(const QString& game, const QDate& date, int sequence = 0,
                                   bool* ok = nullptr);
    // A game's draws between two dates (either may be null for an open end), oldest first.
    QList<StoredDraw> Draws(const QString& game, const QDate& from = {}, const QDate& to = {},
                            bool* ok = nullptr);
    // The prizes stored with a game's draws, by date and sequence; each draw's in the order
    // of its tiers.
    QMap<DrawKey, QList<TierPrize>> Prizes(const QString& game, bool* ok = nullptr);

    // The new ticket's id, or nullopt when it could not be stored.
    std::optional<qint64> AddTicket(const StoredTicket& ticket);
    // Adds many tickets in one transaction: all are stored, or (on a failure) none, so a
    // save that fails halfway never leaves part of a set of lines behind.
    bool AddTickets(const QList<StoredTicket>& tickets);
    QList<StoredTicket> Tickets(const QString& game = {}, bool* ok = nullptr);
    enum class RemoveResult { Removed, NotStored, Failed };
    RemoveResult Remove(qint64 id);
    bool RemoveTicket(qint64 id) { return Remove(id) == RemoveResult::Removed; }

    // Moves draws and tickets to the game each target names, in one transaction, unless the
    // store last did so for the same `fingerprint` (of the rules the targets follow). A
    // target gives the game a row belongs to, or empty to leave it where it is with why.
    // A draw whose new place holds the same draw already is dropped as the copy it is; one
    // whose new place holds another result stays where it is. Nothing else is ever lost.
    struct RefileReport {
        int drawsMoved = 0;
        int copiesDropped = 0;
        int ticketsMoved = 0;
        QStringList left; // what stayed where it was, and why
    };
    using DrawTarget = std::function<QString(const StoredDraw&, QString* why)>;
    using TicketTarget = std::function<QString(const StoredTicket&, QString* why)>;
    std::optional<RefileReport> Refile(const QString& fingerprint, const DrawTarget& drawTarget,
                                       const TicketTarget& ticketTarget);

    // Checks, once per opening, that nothing in the file is damaged where a change would
    // write (its indexes as well as its tables) before the first change is made: a change
    // written into a damaged file spreads the damage. A damaged file is then kept for
    // reading only, and Message() says so. Every change asks this itself; a caller asks
    // first to refuse before doing any work.
    bool ReadyToWrite();

    // Why the last read or change failed, for a message.
    QString LastError() const;

    // The store's own notes: small values it keeps about itself (which eras it was filed by,
    // what a results address last answered). Empty for a key never noted; SetNote is one
    // change of its own and false when it could not be made.
    QString Note(const QString& key);
    bool SetNote(const QString& key, const QString& value);

    // A win the player has claimed (or taken back as not claimed): the ticket and the draw
    // it won in, by date and sequence. The ticket and a draw of its game on that date must
    // be stored; false with LastError() naming what is missing. Unmarking a win never
    // marked is no change and no failure.
    bool SetClaimed(qint64 ticket, const QDate& date, int sequence, bool claimed);
    struct ClaimMark {
        qint64 ticket = 0;
        QDate date;
        int sequence = 0;
        QDateTime claimedAt;
    };
    // Every claimed win, by ticket, date and sequence.
    QList<ClaimMark> Claims(bool* ok = nullptr);

    // The newest stored time of a game's draws when its wins were last checked; null when
    // they never were. A draw stored later than this holds the game's new wins.
    QDateTime LastChecked(const QString& game);
    // Records, in one change, a check of each game that saw its draws up to the time given.
    bool SetLastChecked(const QMap<QString, QDateTime>& newestSeen);

private:
    // The full check that a change would not write into damage; false (the file kept for
    // reading, Message() saying why) when it would.
    bool CheckIntact();
    // Turns the write-ahead log on, once the file may be written; false with LastError().
    bool UseWriteAheadLog();
    // Makes a new store at the path; false (refused) when it cannot be made.
    bool Create(int busyTimeoutMs);
    void Refuse(State state, const QString& message);
    // Refuses the file for the reason the last failed statement gives; false.
    bool RefuseFor(int code);
    // Opens again for reading only after the file could not be opened for writing for a
    // reason (a read-only folder, a full disk) that leaves it intact; false when not even
    // reading works.
    // Why the file or its place cannot be written, in the user's words.
    QString CauseText(int code) const;
    QString CauseText(int code, const QString& error) const;
    // After a reading opening failed: reads the file without the files SQLite keeps beside
    // it where that is safe; false (refused for the first failure's reason) where not.
    bool ReadAsItLies(int busyTimeoutMs);
    bool FallBackToReading(const QString& why, int busyTimeoutMs);
    bool Failed(bool* ok);
    bool EnsureGame(const QString& game);
    // Within a transaction the caller holds.
    std::optional<qint64> InsertTicket(const StoredTicket& ticket);

    SqliteDatabase m_Db;
    State m_State = State::Closed;
    QString m_Message;
    QString m_Path;
    QString m_LastError;
    int m_BusyTimeoutMs = 3000;
    bool m_CheckedForWriting = false;

    friend class DrawBatch;
};

// A test seam: when set, called at each step of a change of many draws ("begun", "half
// stored", "stored", "committed"), so a crash test can stop the program at each in turn.
// Null in the program, where it costs one test of a pointer per change.
extern void (*StoreStepHook)(const char* step);

// Numbers as the store keeps them: "3,11,19".
QString NumbersText(const QList<int>& numbers);
std::optional<QList<int>> NumbersFromText(const QString& text);

// Draws stored one at a time in one change, for an import too long to hold as a list: they
// are kept only when Commit() succeeds, and the store is left as it was when the batch goes
// before that (a failure, a cancel, a kill). Results as AddDraws gives them.
class DrawBatch {
public:
    // Begins the change; IsActive() is false, with the store's LastError(), when it cannot.
    explicit DrawBatch(TicketStore& store, const QString& importedFrom = {});
    ~DrawBatch();
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    bool IsActive() const;
    TicketStore::AddResult Store(const StoredDraw& draw);
    // Tells the step hook that half of the draws are stored, which only the caller knows.
    void HalfStored();
    bool Commit();

private:
    struct Change;
    std::unique_ptr<Change> m_Change;
};
