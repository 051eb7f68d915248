#include "store/ResultImport.h"

#include "store/ResultColumns.h"
#include "store/ResultImportDetail.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <memory>

namespace ResultImport::detail {

QString Tr(const char* text) {
    return QCoreApplication::translate("ResultImport", text);
}

} // namespace ResultImport::detail

using namespace ResultImport::detail;

namespace {

// The eras a file's rows are checked against: those of the family its layout names, or of
// the game the user named for a plain file; empty with `error` set when there are none.
QList<DrawEra> FamilyEras(ResultLayout layout, const QList<DrawEra>& eras, const QString& plainGame,
                          QString& error) {
    const bool named = layout != ResultLayout::Plain && layout != ResultLayout::Chosen;
    const QString family = named ? LayoutFamily(layout) : plainGame;
    if (family.isEmpty()) {
        error = Tr("a plain result file needs the game named (--lottery)");
        return {};
    }
    // A file that names its lottery is not filed under another one the user named.
    if (named && !plainGame.isEmpty()) {
        bool same = plainGame.compare(family, Qt::CaseInsensitive) == 0;
        for (const DrawEra& era : eras)
            if (era.game.compare(plainGame, Qt::CaseInsensitive) == 0 &&
                era.family.compare(family, Qt::CaseInsensitive) == 0)
                same = true;
        if (!same) {
            error = Tr("the file holds draws of %1 (%2), not of %3")
                        .arg(family, LayoutName(layout), plainGame);
            return {};
        }
    }
    // A family's name takes its eras; an era's id, or a game on its own, that one alone.
    QList<DrawEra> familyEras;
    for (const DrawEra& era : eras)
        if (era.family.compare(family, Qt::CaseInsensitive) == 0)
            familyEras << era;
    if (familyEras.isEmpty())
        for (const DrawEra& era : eras)
            if (era.game.compare(family, Qt::CaseInsensitive) == 0)
                familyEras << era;
    if (familyEras.isEmpty())
        error = Tr("no game \"%1\" is known").arg(family);
    return familyEras;
}

QString StoreFailure(TicketStore& store) {
    return store.CanWrite() ? Tr("nothing was stored: %1").arg(store.LastError()) : store.Message();
}

// Gives the next piece of a file, empty at its end; false, with why, when it cannot be read.
using PieceSource = std::function<bool(QByteArrayView& piece, QString& error)>;

// One file's import as its rows come in: each row checked and stored in the one change of
// the file, the report's lists kept as long as asked.
class StreamedImport {
public:
    StreamedImport(TicketStore& store, const QString& source, const QList<DrawEra>& eras,
                   const QString& plainGame, qint64 total, qsizetype kept)
        : m_Store(store), m_Source(source), m_Eras(eras), m_PlainGame(plainGame), m_Total(total),
          m_Kept(kept), m_Today(QDate::currentDate()) {}

    // The handlers a stream of the file's rows hands them to.
    ResultFileStream::Handlers Handlers() {
        ResultFileStream::Handlers handlers;
        handlers.layout = [this](ResultLayout layout) { return Begin(layout); };
        handlers.row = [this](const ResultRow& row) { return Take(row); };
        handlers.problem = [this](const RowProblem& problem) {
            if (m_Batch)
                Refuse(problem.line, problem.reason);
            return true;
        };
        return handlers;
    }

    // Reads the file through `stream`, made with Handlers(): the known layouts' stream or
    // that of a choice of columns, which share everything else.
    template <typename Stream>
    ImportReport Run(Stream& stream, const PieceSource& next, const ImportProgress& progress) {
        m_Position = [&stream] { return stream.Position(); };
        qint64 done = 0;
        bool read = true;
        QString readError;
        for (;;) {
            QByteArrayView piece;
            if (!next(piece, readError)) {
                read = false;
                break;
            }
            if (piece.isEmpty())
                break;
            done += piece.size();
            if (!stream.Add(piece))
                break;
            if (progress && !progress(done, m_Total))
                return Cancelled();
        }
        const bool whole = read && !stream.Stopped() && stream.Error().isEmpty() && stream.Finish();
        m_Position = {};
        if (!read)
            return Failure(readError);
        // What the file is comes first, then whether it is of the game, then the store.
        if (!stream.Error().isEmpty())
            return Failure(stream.Error());
        if (!m_GameError.isEmpty())
            return Failure(m_GameError);
        if (!whole || !m_Batch)
            return Failure(StoreFailure(m_Store));
        if (!m_HalfTold)
            m_Batch->HalfStored();
        if (!m_Batch->Commit())
            return Failure(StoreFailure(m_Store));
        return m_Report;
    }

private:
    bool Begin(ResultLayout layout) {
        m_Report.layout = layout;
        m_FamilyEras = FamilyEras(layout, m_Eras, m_PlainGame, m_GameError);
        // Read on all the same: a quote left open further down is what the file is told by.
        if (!m_GameError.isEmpty())
            return true;
        m_Batch = std::make_unique<DrawBatch>(m_Store, m_Source);
        if (!m_Batch->IsActive()) {
            m_Batch.reset();
            return false;
        }
        return true;
    }

    bool Take(const ResultRow& row) {
        if (!m_Batch)
            return true;
        QString reason;
        std::optional<StoredDraw> draw = DrawFromRow(row, m_FamilyEras, reason, m_Today);
        if (!draw) {
            Refuse(row.line, reason);
        } else {
            draw->source = m_Source;
            switch (m_Batch->Store(*draw)) {
            case TicketStore::AddResult::Added:
                ++m_Report.added;
                break;
            case TicketStore::AddResult::AlreadyStored:
                ++m_Report.alreadyStored;
                break;
            case TicketStore::AddResult::Conflict:
                if (m_Report.conflicts.size() < m_Kept) {
                    m_Report.conflicts << RowProblem{
                        row.line, Tr("differs from the draw stored for %1; the stored one is kept")
                                      .arg(draw->date.toString(Qt::ISODate))};
                    m_Report.conflicting << std::move(*draw);
                } else {
                    ++m_Report.moreConflicts;
                }
                break;
            case TicketStore::AddResult::Failed:
                m_Batch.reset();
                return false;
            }
        }
        if (!m_HalfTold && m_Position && m_Position() * 2 >= m_Total) {
            m_HalfTold = true;
            m_Batch->HalfStored();
        }
        return true;
    }

    void Refuse(int line, const QString& reason) {
        if (m_Report.refused.size() < m_Kept)
            m_Report.refused << RowProblem{line, reason};
        else
            ++m_Report.moreRefused;
    }

    // Whatever was stored goes with the change: the report says only what the file was.
    ImportReport Failure(const QString& error) {
        m_Batch.reset();
        ImportReport report;
        report.layout = m_Report.layout;
        report.error = error;
        return report;
    }

    ImportReport Cancelled() {
        m_Batch.reset();
        m_Position = {};
        ImportReport report;
        report.layout = m_Report.layout;
        report.cancelled = true;
        return report;
    }

    TicketStore& m_Store;
    const QString& m_Source;
    const QList<DrawEra>& m_Eras;
    const QString& m_PlainGame;
    const qint64 m_Total;
    const qsizetype m_Kept; // problems of each kind listed; the rest are counted
    const QDate m_Today;
    ImportReport m_Report;
    QList<DrawEra> m_FamilyEras;
    QString m_GameError;
    std::unique_ptr<DrawBatch> m_Batch;
    std::function<qint64()> m_Position; // of the stream being read, in bytes of the file
    bool m_HalfTold = false;
};

} // namespace

ImportReport ImportResults(TicketStore& store, const QByteArray& bytes, const QString& source,
                           const QList<DrawEra>& eras, const QString& plainGame) {
    EncodingGuess guess;
    guess.Add(bytes);
    qsizetype at = 0;
    const PieceSource next = [&bytes, &at](QByteArrayView& piece, QString&) {
        piece = QByteArrayView(bytes).sliced(at, std::min(kImportPieceSize, bytes.size() - at));
        at += piece.size();
        return true;
    };
    // The bytes are held already, and their problems with them: all are listed.
    StreamedImport import(store, source, eras, plainGame, bytes.size(),
                          std::numeric_limits<qsizetype>::max());
    ResultFileStream stream(guess.Result(), guess.MarkSize(), import.Handlers());
    return import.Run(stream, next, {});
}

ImportReport ImportContents(TicketStore& store, const ResultFileContents& contents,
                            const QString& source, const QList<DrawEra>& eras,
                            const QString& plainGame) {
    ImportReport report;
    report.layout = contents.layout;
    if (!contents.error.isEmpty()) {
        report.error = contents.error;
        return report;
    }
    QString gameError;
    const QList<DrawEra> familyEras = FamilyEras(contents.layout, eras, plainGame, gameError);
    if (!gameError.isEmpty()) {
        report.error = gameError;
        return report;
    }

    report.refused = contents.problems;
    QList<StoredDraw> draws;
    QList<int> lines;
    draws.reserve(contents.rows.size());
    lines.reserve(contents.rows.size());
    for (const ResultRow& row : contents.rows) {
        QString reason;
        if (std::optional<StoredDraw> draw = DrawFromRow(row, familyEras, reason)) {
            draw->source = source;
            draws << std::move(*draw);
            lines << row.line;
        } else {
            report.refused << RowProblem{row.line, reason};
        }
    }
    std::sort(report.refused.begin(), report.refused.end(),
              [](const RowProblem& a, const RowProblem& b) { return a.line < b.line; });

    const std::optional<QList<TicketStore::AddResult>> results = store.AddDraws(draws, source);
    if (!results) {
        report.error = StoreFailure(store);
        return report;
    }
    for (qsizetype i = 0; i < results->size(); ++i) {
        switch ((*results)[i]) {
        case TicketStore::AddResult::Added:
            ++report.added;
            break;
        case TicketStore::AddResult::AlreadyStored:
            ++report.alreadyStored;
            break;
        case TicketStore::AddResult::Conflict:
            report.conflicts << RowProblem{
                lines[i], Tr("differs from the draw stored for %1; the stored one is kept")
                              .arg(draws[i].date.toString(Qt::ISODate))};
            report.conflicting << draws[i];
            break;
        case TicketStore::AddResult::Failed:
            break;
        }
    }
    return report;
}

ImportReport ImportResultFile(TicketStore& store, const QString& path, const QList<DrawEra>& eras,
                              const QString& plainGame, const ImportProgress& progress) {
    return ImportResultFile(store, path, eras, plainGame, progress, kImportPieceSize);
}

namespace {

// Reads the file at `path` a piece at a time into a stream of its rows that `makeStream`
// makes for the encoding the file was found in.
template <typename MakeStream>
ImportReport ImportFromPath(TicketStore& store, const QString& path, const QList<DrawEra>& eras,
                            const QString& plainGame, const ImportProgress& progress,
                            qsizetype pieceSize, const MakeStream& makeStream) {
    ImportReport report;
    // A device or a pipe would be read forever; a file past any lottery's history is not one
    // of results.
    constexpr qint64 kLargest = 512LL * 1024 * 1024;
    const QString tooLarge = Tr("is larger than 512 MB, more than any lottery's results");
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        report.error = Tr("is not a regular file");
        return report;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error = file.errorString();
        return report;
    }
    const qint64 total = file.size();
    if (total > kLargest) {
        report.error = tooLarge;
        return report;
    }
    QByteArray buffer(std::max<qsizetype>(pieceSize, 1), Qt::Uninitialized);
    qint64 given = 0;
    const PieceSource next = [&](QByteArrayView& piece, QString& error) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0) {
            error = file.errorString();
            return false;
        }
        given += read;
        // The file may grow while it is read; it is still held to the same bound.
        if (given > kLargest) {
            error = tooLarge;
            return false;
        }
        piece = QByteArrayView(buffer.constData(), qsizetype(read));
        return true;
    };

    // Without a byte order mark only the whole file tells its encoding, so it is looked
    // through once before its rows are read.
    EncodingGuess guess;
    for (QByteArrayView piece; !guess.Known();) {
        if (!next(piece, report.error))
            return report;
        if (piece.isEmpty())
            break;
        guess.Add(piece);
    }
    if (!file.seek(0)) {
        report.error = file.errorString();
        return report;
    }
    given = 0;
    StreamedImport import(store, path, eras, plainGame, total, ImportReport::kKeptProblems);
    const auto stream = makeStream(guess, import.Handlers());
    return import.Run(*stream, next, progress);
}

} // namespace

ImportReport ImportResultFile(TicketStore& store, const QString& path, const QList<DrawEra>& eras,
                              const QString& plainGame, const ImportProgress& progress,
                              qsizetype pieceSize) {
    return ImportFromPath(store, path, eras, plainGame, progress, pieceSize,
                          [](const EncodingGuess& guess, ResultFileStream::Handlers handlers) {
                              return std::make_unique<ResultFileStream>(
                                  guess.Result(), guess.MarkSize(), std::move(handlers));
                          });
}

ImportReport ImportFileWithColumns(TicketStore& store, const QString& path,
                                   const ColumnChoice& choice, const QList<DrawEra>& eras,
                                   const QString& plainGame, const ImportProgress& progress) {
    return ImportFileWithColumns(store, path, choice, eras, plainGame, progress, kImportPieceSize);
}

ImportReport ImportFileWithColumns(TicketStore& store, const QString& path,
                                   const ColumnChoice& choice, const QList<DrawEra>& eras,
                                   const QString& plainGame, const ImportProgress& progress,
                                   qsizetype pieceSize) {
    return ImportFromPath(
        store, path, eras, plainGame, progress, pieceSize,
        [&choice](const EncodingGuess& guess, ResultFileStream::Handlers handlers) {
            return std::make_unique<ColumnsFileStream>(choice, guess.Result(), guess.MarkSize(),
                                                       std::move(handlers));
        });
}
