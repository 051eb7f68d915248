#pragma once

#include "store/ResultFile.h"
#include "store/TicketStore.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

struct ColumnChoice;

// What a draw of one game era holds: the rows of a result file are checked against the
// era that was in force on their date.
struct DrawEra {
    QString game;   // the id its draws are stored under
    QString family; // the result files' name for the game across its eras ("uk-lotto")
    QString name;   // "Powerball", for messages
    QDate from;     // null: since the beginning
    QDate to;       // null: still in force
    int mainCount = 0;
    int mainLow = 1;
    int mainHigh = 0;
    int extraCount = 0;
    int extraLow = 1;
    int extraHigh = 0;
    bool bonus = false; // a bonus ball from what is left of the main pool

    bool InForceOn(const QDate& date) const {
        return (from.isNull() || date >= from) && (to.isNull() || date <= to);
    }
    // "Powerball from 2009-01-07 to 2012-01-14", as a refusal names the era.
    QString Title() const;
};

struct ImportReport {
    ResultLayout layout = ResultLayout::Unknown;
    int added = 0;
    int alreadyStored = 0;
    QList<RowProblem> conflicts;   // rows that differ from the stored draw of their date
    QList<StoredDraw> conflicting; // those rows' draws, in the same order, for a choice
    QList<RowProblem> refused;     // rows that cannot be a draw of the game
    // A file read from its path keeps only the first kKeptProblems of each list above, and
    // counts the rest here: a file of a million bad rows takes no more memory than one of a
    // thousand.
    qint64 moreConflicts = 0;
    qint64 moreRefused = 0;
    QString error;          // the file or the store failed; nothing was stored
    bool cancelled = false; // stopped on request; nothing was stored

    static constexpr qsizetype kKeptProblems = 1000;

    bool Failed() const { return !error.isEmpty(); }
    qint64 ConflictCount() const { return conflicts.size() + moreConflicts; }
    qint64 RefusedCount() const { return refused.size() + moreRefused; }
};

// Checks a row against the era of its family in force on its date, and only that era, and
// returns the draw to store, or the reason it cannot be one. A date before the family's
// first era, or later than tomorrow (a draw abroad may carry tomorrow's date), is refused.
std::optional<StoredDraw> DrawFromRow(const ResultRow& row, const QList<DrawEra>& eras,
                                      QString& reason, const QDate& today = QDate::currentDate());

// Reads a result file and stores its good rows in one transaction: a failure (or a kill)
// leaves the store as it was before the file. `plainGame` names the game of a plain file
// (its id or family); the published layouts name their own, and a `plainGame` that is not of
// that family fails the file. The rows are read and stored as they come, as from a file, and
// every problem is listed.
ImportReport ImportResults(TicketStore& store, const QByteArray& bytes, const QString& source,
                           const QList<DrawEra>& eras, const QString& plainGame = {});

// The same for rows already read (by ReadResultFile or through a choice of columns).
ImportReport ImportContents(TicketStore& store, const ResultFileContents& contents,
                            const QString& source, const QList<DrawEra>& eras,
                            const QString& plainGame = {});

// How far an import has come in bytes of the file; false from it cancels the import, and
// then nothing of the file is kept.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

// Reads the result file at `path` a piece at a time and stores its good rows as
// ImportResults does, in memory that does not grow with the file, telling `progress` after
// each piece. Anything but a regular file, or a file larger than any lottery's history,
// fails. Touches nothing but the store and the file, so it may run on a thread of its own
// with a store of its own.
ImportReport ImportResultFile(TicketStore& store, const QString& path, const QList<DrawEra>& eras,
                              const QString& plainGame = {}, const ImportProgress& progress = {});

// The same, in pieces of `pieceSize` bytes: small pieces let a test put a piece's edge
// inside a character, a field or a line break.
ImportReport ImportResultFile(TicketStore& store, const QString& path, const QList<DrawEra>& eras,
                              const QString& plainGame, const ImportProgress& progress,
                              qsizetype pieceSize);

// Reads a file of no known layout at `path` through a choice of columns as ImportResultFile
// reads the known ones: a piece at a time, the same report, progress and cancel, and nothing
// kept of a file that fails or is cancelled.
ImportReport ImportFileWithColumns(TicketStore& store, const QString& path,
                                   const ColumnChoice& choice, const QList<DrawEra>& eras,
                                   const QString& plainGame = {},
                                   const ImportProgress& progress = {});
ImportReport ImportFileWithColumns(TicketStore& store, const QString& path,
                                   const ColumnChoice& choice, const QList<DrawEra>& eras,
                                   const QString& plainGame, const ImportProgress& progress,
                                   qsizetype pieceSize);

// The bytes read at a time from a result file.
inline constexpr qsizetype kImportPieceSize = 1024 * 1024;
