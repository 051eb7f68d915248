#include "cli/ResultsCommand.h"

#include "cli/PoolArguments.h"
#include "cli/StoreArguments.h"
#include "fetch/ResultUpdate.h"
#include "store/HistoryStats.h"
#include "store/ResultColumns.h"
#include "store/ResultFamilies.h"
#include "store/ResultImport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

class Text {
    Q_DECLARE_TR_FUNCTIONS(ResultsCommand)
};

// How far a long import has come, on a terminal only: a pipe or a log gets the report alone.
// Written straight to the terminal and wiped when done, so it is never part of the output.
class TerminalProgress {
public:
    explicit TerminalProgress(const QString& path)
        : m_Path(path.toLocal8Bit()), m_Shown(isatty(STDERR_FILENO) == 1) {}
    ~TerminalProgress() {
        if (m_Shown && m_Percent >= 0) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    ImportProgress Callback() {
        if (!m_Shown)
            return {};
        return [this](qint64 done, qint64 total) {
            const int percent = total > 0 ? int(done * 100 / total) : 100;
            if (percent != m_Percent) {
                m_Percent = percent;
                std::fprintf(stderr, "\r%s: %d%%", m_Path.constData(), percent);
                std::fflush(stderr);
            }
            return true;
        };
    }

private:
    QByteArray m_Path;
    bool m_Shown;
    int m_Percent = -1;
};

int Import(const QStringList& files, const ParsedArguments& arguments, CommandIo& io) {
    if (files.isEmpty())
        return io.Fail(Text::tr("name the result files to import"));
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    std::optional<ColumnChoice> choice;
    if (arguments.IsSet(QStringLiteral("columns"))) {
        QString error;
        choice = ParseColumnChoice(arguments.Value(QStringLiteral("columns")),
                                   arguments.Value(QStringLiteral("date-format")),
                                   arguments.Value(QStringLiteral("delimiter")),
                                   !arguments.IsSet(QStringLiteral("no-header")), &error);
        if (!choice)
            return io.Fail(error);
        if (!arguments.IsSet(QStringLiteral("lottery")))
            return io.Fail(Text::tr("a file read through --columns needs the game named "
                                    "(--lottery)"));
    } else {
        for (const char* name : {"date-format", "delimiter", "no-header"})
            if (arguments.IsSet(QLatin1String(name)))
                return io.Fail(Text::tr("--%1 goes with --columns").arg(QLatin1String(name)));
    }
    const GameList games = StoreArguments::ProgramGames();
    const QList<DrawEra> eras = DrawErasOf(games);
    // A family's name files each row under its era by date; a catalogue record of a family
    // ("uklotto") stands for the family, since nothing is filed under those records.
    const QString plainGame = PlainFileTarget(games, arguments.Value(QStringLiteral("lottery")));
    const std::optional<TicketWins> winsBefore = StoreArguments::WinsNow(store, games);

    bool allStored = true;
    QString text;
    for (const QString& path : files) {
        TerminalProgress progress(path);
        const ImportReport report =
            choice
                ? ImportFileWithColumns(store, path, *choice, eras, plainGame, progress.Callback())
                : ImportResultFile(store, path, eras, plainGame, progress.Callback());
        if (report.Failed()) {
            io.Note(Text::tr("%1: %2").arg(path, report.error));
            allStored = false;
            continue;
        }
        text += Text::tr("%1: %2 added, %3 already stored, %4 conflicts, %5 refused\n")
                    .arg(path)
                    .arg(report.added)
                    .arg(report.alreadyStored)
                    .arg(report.ConflictCount())
                    .arg(report.RefusedCount());
        for (const RowProblem& problem : report.conflicts)
            text += Text::tr("  line %1: conflict: %2\n").arg(problem.line).arg(problem.reason);
        if (report.moreConflicts > 0)
            text += Text::tr("  ... and %1 more conflicts\n").arg(report.moreConflicts);
        for (const RowProblem& problem : report.refused)
            text += Text::tr("  line %1: %2\n").arg(problem.line).arg(problem.reason);
        if (report.moreRefused > 0)
            text += Text::tr("  ... and %1 more refused\n").arg(report.moreRefused);
        if (report.RefusedCount() > 0)
            allStored = false;
    }
    text += StoreArguments::NewWinsLine(winsBefore, store, games);
    if (!io.Write(text.toUtf8()))
        return Command::kOutputFailed;
    return allStored ? Command::kSuccess : Command::kNotDone;
}

// Fetches the chosen lotteries' published files and imports each as `results import` does.
// Nothing but this command fetches anything.
int Update(const ParsedArguments& arguments, CommandIo& io) {
    for (const char* name :
         {"columns", "date-format", "delimiter", "no-header", "from", "to", "format"})
        if (arguments.IsSet(QLatin1String(name)))
            return io.Fail(
                Text::tr("--%1 does not go with results update").arg(QLatin1String(name)));
    const GameList games = StoreArguments::ProgramGames();
    QString error;
    const QList<UpdateTarget> targets =
        UpdateTargets(games, arguments.Value(QStringLiteral("lottery")), &error);
    if (targets.isEmpty())
        return io.Fail(error);
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;

    const std::optional<TicketWins> winsBefore = StoreArguments::WinsNow(store, games);
    ResultUpdater updater(store, games);
    bool allStored = true;
    bool written = true;
    QObject::connect(&updater, &ResultUpdater::SourceFinished, [&](const SourceOutcome& outcome) {
        if (outcome.status == SourceOutcome::Status::Failed ||
            outcome.status == SourceOutcome::Status::Cancelled) {
            io.Note(outcome.Text());
            allStored = false;
            return;
        }
        QString text = outcome.Text() + QLatin1Char('\n');
        for (const RowProblem& problem : outcome.report.conflicts)
            text += Text::tr("  line %1: conflict: %2\n").arg(problem.line).arg(problem.reason);
        for (const RowProblem& problem : outcome.report.refused)
            text += Text::tr("  line %1: %2\n").arg(problem.line).arg(problem.reason);
        if (!outcome.report.refused.isEmpty())
            allStored = false;
        // Each lottery is told as it is done: a slow server does not hold back the others' news.
        written = io.Write(text.toUtf8()) && written;
    });
    updater.Run(targets);
    if (const QString wins = StoreArguments::NewWinsLine(winsBefore, store, games); !wins.isEmpty())
        written = io.Write(wins.toUtf8()) && written;
    if (!written)
        return Command::kOutputFailed;
    return allStored ? Command::kSuccess : Command::kNotDone;
}

QByteArray DrawsText(const QList<StoredDraw>& draws) {
    QString text;
    for (const StoredDraw& draw : draws) {
        text += draw.date.toString(Qt::ISODate) + QStringLiteral("  ") +
                StoreArguments::LineText(draw.main, draw.extra);
        if (draw.bonus)
            text += Text::tr("  bonus %1").arg(*draw.bonus);
        text += QLatin1Char('\n');
    }
    if (draws.isEmpty())
        text = Text::tr("No draws stored.\n");
    return text.toUtf8();
}

QJsonArray JsonNumbers(const QList<int>& numbers) {
    QJsonArray array;
    for (int number : numbers)
        array.append(number);
    return array;
}

QByteArray DrawsJson(const QString& key, const QList<StoredDraw>& draws) {
    QJsonArray array;
    for (const StoredDraw& draw : draws) {
        QJsonObject object{{QStringLiteral("date"), draw.date.toString(Qt::ISODate)},
                           {QStringLiteral("main"), JsonNumbers(draw.main)},
                           {QStringLiteral("extra"), JsonNumbers(draw.extra)}};
        if (draw.drawNumber)
            object.insert(QStringLiteral("drawNumber"), *draw.drawNumber);
        if (draw.bonus)
            object.insert(QStringLiteral("bonus"), *draw.bonus);
        array.append(object);
    }
    return JsonText(
        QJsonObject{{QStringLiteral("lottery"), key}, {QStringLiteral("draws"), array}});
}

int List(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<QuickFormat::Format> format =
        PoolArguments::ChosenFormat(arguments, kFormats, &error);
    if (!format)
        return io.Fail(error);
    const std::optional<StoreArguments::ChosenGame> chosen =
        StoreArguments::ChosenLottery(StoreArguments::ProgramGames(), arguments, &error);
    if (!chosen)
        return io.Fail(error);
    QDate from;
    QDate to;
    if (!StoreArguments::ChosenRange(arguments, &from, &to, &error))
        return io.Fail(error);
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, false, io))
        return *status;

    // A family lists the draws of all its eras, each filed under the rules of its date.
    QList<StoredDraw> draws;
    for (const QString& era : chosen->eras) {
        bool read = false;
        draws << store.Draws(era, from, to, &read);
        if (!read) {
            io.Note(Text::tr("the draws could not be read: %1").arg(store.LastError()));
            return Command::kNotDone;
        }
    }
    std::stable_sort(draws.begin(), draws.end(), [](const StoredDraw& a, const StoredDraw& b) {
        return a.date != b.date ? a.date < b.date : a.sequence < b.sequence;
    });
    if (*format == QuickFormat::Format::Csv) {
        // The plain layout, so that the list imports again as it stands.
        const Game& game = chosen->game;
        QByteArray bytes = PlainResultHeader(game.main.drawn, game.second.drawn, game.bonusBall);
        for (const StoredDraw& draw : draws)
            bytes += PlainResultLine(draw.date, draw.main, draw.extra, draw.bonus);
        return Command::WriteResult(io.Write(bytes));
    }
    if (*format == QuickFormat::Format::Json)
        return Command::WriteResult(io.Write(DrawsJson(chosen->key, draws)));
    return Command::WriteResult(io.Write(DrawsText(draws)));
}

QString PoolText(const PoolHistory& pool) {
    QString text = pool.title + QLatin1Char('\n');
    for (int index = 0; index < pool.counts.size(); ++index)
        text += QStringLiteral("%1 %2\n").arg(pool.lowest + index, 4).arg(pool.counts.at(index), 8);
    return text + Text::tr("Verdict: %1\n").arg(pool.Verdict());
}

int Stats(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    const std::optional<StoreArguments::ChosenGame> chosen =
        StoreArguments::ChosenLottery(StoreArguments::ProgramGames(), arguments, &error);
    if (!chosen)
        return io.Fail(error);
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, false, io))
        return *status;
    bool read = false;
    const QList<StoredDraw> draws = store.Draws(chosen->key, {}, {}, &read);
    if (!read) {
        io.Note(Text::tr("the draws could not be read: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    const HistoryStats stats = CountHistory(chosen->game, draws);
    if (stats.draws == 0 && stats.skipped == 0)
        return Command::WriteResult(
            io.Write(Text::tr("No draws of %1 stored.\n").arg(chosen->key).toUtf8()));
    // Draws are stored, but none can be counted: that is no empty history.
    if (stats.draws == 0) {
        io.Note(Text::tr("none of the %1 stored draws of %2 fits the game, so there is nothing to "
                         "count")
                    .arg(stats.skipped)
                    .arg(chosen->key));
        return Command::kNotDone;
    }
    QString text = Text::tr("%1: %2 draws counted").arg(chosen->key).arg(stats.draws);
    if (stats.skipped > 0)
        text += Text::tr(", %1 that do not fit the game left out").arg(stats.skipped);
    text += QStringLiteral("\n\n") + PoolText(stats.main);
    if (stats.extra)
        text += QLatin1Char('\n') + PoolText(*stats.extra);
    return Command::WriteResult(io.Write(text.toUtf8()));
}

// Every import kept, newest last, with what it added and how much of that is still stored.
int Imports(const ParsedArguments& arguments, CommandIo& io) {
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, false, io))
        return *status;
    bool read = false;
    const QList<TicketStore::ImportRecord> imports = store.Imports(&read);
    if (!read) {
        io.Note(Text::tr("the imports could not be read: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    if (imports.isEmpty())
        return Command::WriteResult(io.Write(Text::tr("No imports recorded.\n").toUtf8()));
    QString text;
    for (const TicketStore::ImportRecord& import : imports)
        text += Text::tr("%1  %2  %3: %4 draws added, %5 still stored\n")
                    .arg(import.id)
                    .arg(import.imported.toString(Qt::ISODate), import.file)
                    .arg(import.added)
                    .arg(import.stored);
    return Command::WriteResult(io.Write(text.toUtf8()));
}

int Undo(const QStringList& words, const ParsedArguments& arguments, CommandIo& io) {
    if (words.size() != 1)
        return io.Fail(Text::tr("say which import to undo: results undo ID (results imports "
                                "lists them)"));
    bool ok = false;
    const qint64 id = words.first().toLongLong(&ok);
    if (!ok || id < 1)
        return io.Fail(
            Text::tr("an import's id is a whole number from 1, not %1").arg(Quoted(words.first())));
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    const std::optional<int> removed = store.UndoImport(id);
    if (!removed) {
        io.Note(Text::tr("the import was not undone: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    return Command::WriteResult(
        io.Write(Text::tr("Import %1 undone: %2 draws removed.\n").arg(id).arg(*removed).toUtf8()));
}

// Removes the stored draw of a game and date, as one mistyped or imported in error.
int Remove(const ParsedArguments& arguments, CommandIo& io) {
    QString error;
    QDate date;
    if (!StoreArguments::ChosenDate(arguments, QStringLiteral("date"), &date, &error))
        return io.Fail(error);
    if (date.isNull())
        return io.Fail(Text::tr("say the date of the draw to remove with --date"));
    const std::optional<StoreArguments::ChosenGame> chosen =
        StoreArguments::ChosenLottery(StoreArguments::ProgramGames(), arguments, &error, date);
    if (!chosen)
        return io.Fail(error);
    TicketStore store;
    if (const std::optional<int> status = StoreArguments::OpenStore(arguments, store, true, io))
        return *status;
    StoredDraw draw;
    draw.game = chosen->key;
    draw.date = date;
    if (!store.ReplaceDraw(draw)) {
        io.Note(Text::tr("the draw was not removed: %1").arg(store.LastError()));
        return Command::kNotDone;
    }
    return Command::WriteResult(io.Write(Text::tr("Removed the draw of %1 on %2.\n")
                                             .arg(chosen->key, date.toString(Qt::ISODate))
                                             .toUtf8()));
}

} // namespace

QString ResultsCommand::Summary() const {
    return tr("Imports the result files lotteries publish or fetches them from the lotteries, "
              "lists a game's stored draws, or counts each number over them with the fairness "
              "check's verdict; lists the imports and undoes one as a whole, or removes one "
              "draw.");
}

QStringList ResultsCommand::ArgumentChoices() const {
    return {QStringLiteral("import"), QStringLiteral("update"),  QStringLiteral("list"),
            QStringLiteral("stats"),  QStringLiteral("imports"), QStringLiteral("undo"),
            QStringLiteral("remove")};
}

QList<CommandOption> ResultsCommand::Options() const {
    return QList<CommandOption>{
               StoreArguments::DatabaseOption(),
               StoreArguments::LotteryOption(
                   tr("The game of the draws (a plain result file, or one read through "
                      "--columns, names none); for update, the lottery to fetch (every lottery "
                      "whose game file names where it publishes its results when not given)."))}
           << StoreArguments::DateOptions(tr("Lists the draws"))
           << CommandOption{QStringLiteral("date"),
                            {},
                            {tr("date")},
                            tr("The draw of <date> (yyyy-mm-dd) that remove takes away."),
                            {}}
           << PoolArguments::FormatOption(kFormats)
           << QList<CommandOption>{
                  {QStringLiteral("columns"),
                   {},
                   {tr("list")},
                   tr("Imports a file of any layout through the columns in <list>, such as "
                      "date=1,main=5-9,second=10-11,bonus=12,draw=2,game=3 (columns counted "
                      "from 1, or named by the header). prizes= gives each tier's amount column "
                      "in the order of the game's tiers (an empty entry skips a tier), last in "
                      "the list; currency=EUR the currency of amounts that name none."),
                   {}},
                  {QStringLiteral("date-format"),
                   {},
                   {tr("format")},
                   tr("Reads the dates of --columns as <format> (dd/MM/yyyy when not given), such "
                      "as yyyy.MM.dd., M/d/yyyy or one of iso, uk, us, european."),
                   [] {
                       QStringList formats{QStringLiteral("iso"), QStringLiteral("uk"),
                                           QStringLiteral("us"), QStringLiteral("european")};
                       for (const DateFormatPreset& preset : DateFormatPresets())
                           formats << preset.format;
                       return formats;
                   }},
                  {QStringLiteral("delimiter"),
                   {},
                   {tr("char")},
                   tr("Takes the fields of --columns as separated by <char>: \",\", \";\" "
                      "or tab (guessed when not given)."),
                   [] {
                       return QStringList{QStringLiteral("comma"), QStringLiteral("semicolon"),
                                          QStringLiteral("tab")};
                   }},
                  {QStringLiteral("no-header"),
                   {},
                   {},
                   tr("Reads the first line of --columns as a draw, not as the columns' names."),
                   {}},
              };
}

int ResultsCommand::Run(const ParsedArguments& arguments, CommandIo& io) const {
    QStringList words = arguments.Positional();
    const QString action = words.isEmpty() ? QString() : words.takeFirst();
    if (action == QLatin1String("import"))
        return Import(words, arguments, io);
    if (action == QLatin1String("undo"))
        return Undo(words, arguments, io);
    if (!words.isEmpty())
        return io.Fail(tr("results %1 takes no argument %2").arg(action, Quoted(words.first())));
    if (action == QLatin1String("update"))
        return Update(arguments, io);
    if (action == QLatin1String("list"))
        return List(arguments, io);
    if (action == QLatin1String("stats"))
        return Stats(arguments, io);
    if (action == QLatin1String("imports"))
        return Imports(arguments, io);
    if (action == QLatin1String("remove"))
        return Remove(arguments, io);
    return io.Fail(tr("say what to do with the results: import, update, list, stats, imports, "
                      "undo or remove"));
}
