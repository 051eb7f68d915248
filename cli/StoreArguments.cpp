#include "cli/StoreArguments.h"

#include "store/ResultFamilies.h"

#include "quickpicks/LotteryList.h"
#include "settings/ClaimPeriodSettings.h"
#include "store/TypedEntry.h"

namespace {

class Text {
    Q_DECLARE_TR_FUNCTIONS(StoreArguments)
};

} // namespace

namespace StoreArguments {

CommandOption DatabaseOption() {
    return {QStringLiteral("database"),
            {},
            {Text::tr("file")},
            Text::tr("Keeps the tickets and draws in <file> instead of the program's own "
                     "database."),
            {}};
}

CommandOption LotteryOption(const QString& description) {
    return {QStringLiteral("lottery"), {}, {Text::tr("id")}, description, {}};
}

QList<CommandOption> DateOptions(const QString& what) {
    return {
        {QStringLiteral("from"),
         {},
         {Text::tr("date")},
         Text::tr("%1 from <date> on (yyyy-mm-dd).").arg(what),
         {}},
        {QStringLiteral("to"),
         {},
         {Text::tr("date")},
         Text::tr("%1 up to <date> (yyyy-mm-dd).").arg(what),
         {}},
    };
}

std::optional<int> OpenStore(const ParsedArguments& arguments, TicketStore& store, bool write,
                             CommandIo& io) {
    const QString path = arguments.IsSet(QStringLiteral("database"))
                             ? arguments.Value(QStringLiteral("database"))
                             : TicketStore::DefaultPath();
    store.Open(path);
    if (store.CanWrite()) {
        // A store filed by older rules is brought up to the eras known now, once, before
        // anything in it is read.
        const std::optional<TicketStore::RefileReport> refiled =
            RefileByDate(store, ProgramGames());
        if (!refiled)
            io.Note(
                Text::tr("the draws could not be filed by their dates: %1").arg(store.LastError()));
        else if (const QString report = RefileReportText(*refiled); !report.isEmpty())
            io.Note(report);
    }
    if (write ? store.CanWrite() : store.CanRead())
        return std::nullopt;
    // A store that is there but only readable says why in its message as well.
    io.Note(store.Message().isEmpty() ? Text::tr("%1 cannot be used").arg(path) : store.Message());
    // The store's message is the window's too, so the option that chooses another file is
    // named here.
    io.Note(Text::tr("(--database FILE opens another tickets and results file)"));
    return Command::kNotDone;
}

GameList ProgramGames() {
    modORV::LoadLotteries();
    return GameList::ForProgram();
}

std::optional<ChosenGame> ChosenLottery(const GameList& games, const ParsedArguments& arguments,
                                        QString* error, const QDate& date) {
    if (!arguments.IsSet(QStringLiteral("lottery"))) {
        *error = Text::tr("name the game with --lottery ID (the list command shows them)");
        return std::nullopt;
    }
    const QString key = arguments.Value(QStringLiteral("lottery"));
    const GameList::Entry* entry = games.Find(key, date);
    if (!entry && games.IsFamily(key)) {
        const Game& first = *games.ErasOf(key).front()->game;
        *error = Text::tr("no rules of %1 are known for %2 (its first draw was on %3)")
                     .arg(Quoted(key), date.toString(Qt::ISODate),
                          first.validFrom.toString(Qt::ISODate));
        return std::nullopt;
    }
    if (!entry) {
        *error = Text::tr("there is no lottery with the key %1; the list command shows them all")
                     .arg(Quoted(key));
        return std::nullopt;
    }
    if (!entry->game) {
        *error = Text::tr("%1 has no rules of its own to keep or check draws by; name a lottery")
                     .arg(Quoted(key));
        return std::nullopt;
    }
    QStringList eras;
    for (const GameList::Entry* era : games.ErasOf(key))
        eras << era->key;
    if (eras.isEmpty())
        eras << entry->key;
    return ChosenGame{entry->key, *entry->game, eras};
}

std::optional<QStringList> ChosenEras(const GameList& games, const ParsedArguments& arguments,
                                      QString* error) {
    if (!arguments.IsSet(QStringLiteral("lottery")))
        return QStringList();
    const std::optional<ChosenGame> chosen = ChosenLottery(games, arguments, error);
    if (!chosen)
        return std::nullopt;
    return chosen->eras;
}

bool ChosenDate(const ParsedArguments& arguments, const QString& name, QDate* date,
                QString* error) {
    if (!arguments.IsSet(name))
        return true;
    const std::optional<QDate> typed =
        TypedDate(arguments.Value(name), QStringLiteral("--") + name, *error, EntryStyle::Terminal);
    if (!typed)
        return false;
    *date = *typed;
    return true;
}

bool ChosenRange(const ParsedArguments& arguments, QDate* from, QDate* to, QString* error) {
    return ChosenDate(arguments, QStringLiteral("from"), from, error) &&
           ChosenDate(arguments, QStringLiteral("to"), to, error);
}

QMap<QString, int> OwnClaimPeriods(const GameList& games) {
    QStringList families;
    for (const GameList::Entry& entry : games.Entries())
        if (entry.game) {
            const QString family = entry.family.isEmpty() ? entry.key : entry.family;
            if (!families.contains(family))
                families << family;
        }
    return ClaimPeriodSettings::Own(families);
}

std::optional<TicketWins> WinsNow(TicketStore& store, const GameList& games) {
    QString error;
    return CheckStoredTickets(store, games, {}, &error, OwnClaimPeriods(games));
}

QString NewWinsLine(const std::optional<TicketWins>& before, TicketStore& store,
                    const GameList& games) {
    if (!before)
        return {};
    const std::optional<TicketWins> after = WinsNow(store, games);
    if (!after)
        return {};
    const QString summary = NewWinsSummary(WinsNotIn(*before, *after), games);
    return summary.isEmpty() ? QString() : summary + QLatin1Char('\n');
}

QString LineText(const QList<int>& main, const QList<int>& extra) {
    QStringList words;
    for (int number : main)
        words << QString::number(number);
    if (!extra.isEmpty()) {
        words << QStringLiteral("+");
        for (int number : extra)
            words << QString::number(number);
    }
    return words.join(u' ');
}

} // namespace StoreArguments
