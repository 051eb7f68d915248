#include "cli/WheelCommand.h"

#include "cli/PoolArguments.h"
#include "cli/SetChancesText.h"
#include "games/SetChances.h"
#include "store/TypedEntry.h"
#include "wheels/WheelAnnealer.h"
#include "wheels/WheelBudget.h"
#include "wheels/WheelFile.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelProof.h"
#include "wheels/WheelSearch.h"

#include <QRegularExpression>

#include <atomic>
#include <csignal>

#include <algorithm>

namespace {

const QStringList kFormats{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")};

// Lottery numbers are small; anything past this is a mistake, not a ball.
constexpr int kLargestNumber = 9999;
constexpr int kMostSeconds = 86400;
constexpr int kMostThreads = 256;

// The library speaks in sentences for the window; here each is a message like every other.
QString AsMessage(QString text) {
    if (text.endsWith(u'.'))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

struct Counts {
    std::optional<WheelParams> params;
    QString error;
};

// The positional counts, V K T M or (for --verify) K T M, each a whole number; the library
// judges how they fit together.
Counts ParamsFrom(const QStringList& positional, bool withV) {
    const QStringList names = withV ? QStringList{"V", "K", "T", "M"} : QStringList{"K", "T", "M"};
    Counts counts;
    if (positional.size() > names.size()) {
        counts.error =
            WheelCommand::tr("unexpected argument %1").arg(Quoted(positional[names.size()]));
        return counts;
    }
    if (positional.size() < names.size()) {
        counts.error = withV
                           ? WheelCommand::tr("give the counts V K T M, for example \"12 6 3 4\": "
                                              "12 chosen numbers, tickets of 6, 3 matched if 4 "
                                              "are drawn among them")
                           : WheelCommand::tr("give the counts K T M after the file, for example "
                                              "\"--verify wheel.txt 6 3 4\"");
        return counts;
    }
    int values[4] = {kWheelMaxNumbers, 0, 0, 0};
    const int first = withV ? 0 : 1;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::optional<int> value = WholeNumber(positional[i], 0, kLargestNumber);
        if (!value) {
            counts.error = AllDigits(positional[i])
                               ? WheelCommand::tr("%1 is too large: it is at most %2, not %3")
                                     .arg(names[i])
                                     .arg(kLargestNumber)
                                     .arg(Quoted(positional[i]))
                               : WheelCommand::tr("%1 must be a whole number, not %2")
                                     .arg(names[i], Quoted(positional[i]));
            return counts;
        }
        values[first + i] = *value;
    }
    const WheelParams params{values[0], values[1], values[2], values[3]};
    if (const QString fault = WheelParamsFault(params); !fault.isEmpty()) {
        counts.error = AsMessage(fault);
        return counts;
    }
    counts.params = params;
    return counts;
}

// "3,11,19" or "3 11 19": distinct numbers from 1 to kLargestNumber, as many as chosen.
std::optional<QList<int>> NumbersFrom(const QString& text, int v, QString* error) {
    QList<int> numbers;
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const std::optional<int> number = WholeNumber(part, 1, kLargestNumber);
        if (!number) {
            *error = WheelCommand::tr("the chosen numbers must be whole numbers from 1 to %1, not "
                                      "%2")
                         .arg(kLargestNumber)
                         .arg(Quoted(part));
            return std::nullopt;
        }
        if (numbers.contains(*number)) {
            *error = WheelCommand::tr("the number %1 is chosen twice").arg(*number);
            return std::nullopt;
        }
        numbers << *number;
    }
    if (numbers.size() != v) {
        *error =
            WheelCommand::tr("--numbers gives %1 numbers, but V is %2").arg(numbers.size()).arg(v);
        return std::nullopt;
    }
    return numbers;
}

// Ctrl-C stops a search, which then gives the best complete wheel it has; a second one ends
// the program at once, as the terminal's default would.
std::atomic_bool g_interrupted{false};

extern "C" void StopSearch(int) {
    g_interrupted.store(true);
    std::signal(SIGINT, SIG_DFL);
}

// Catches Ctrl-C for as long as a search runs.
class InterruptStopsSearch {
public:
    InterruptStopsSearch() {
        g_interrupted.store(false);
        m_Previous = std::signal(SIGINT, StopSearch);
    }
    ~InterruptStopsSearch() { std::signal(SIGINT, m_Previous); }
    InterruptStopsSearch(const InterruptStopsSearch&) = delete;
    InterruptStopsSearch& operator=(const InterruptStopsSearch&) = delete;

private:
    void (*m_Previous)(int) = SIG_DFL;
};

// The lottery whose chances a wheel's tickets are counted for: one whose lines are the
// tickets, K main numbers and nothing else, with every chosen number in its pool.
std::optional<Game> LotteryFor(const ParsedArguments& arguments, const WheelParams& params,
                               const QList<int>& numbers, QString* error) {
    const std::optional<Game> game = PoolArguments::ChosenGame(arguments, error);
    if (!game)
        return std::nullopt;
    if (game->second.IsUsed()) {
        *error = WheelCommand::tr("a wheel's tickets hold main numbers only, and a line of %1 "
                                  "needs its %2 too")
                     .arg(game->Title(), PoolNameOf(game->second, true));
        return std::nullopt;
    }
    if (game->main.drawn != params.k) {
        *error = WheelCommand::tr("a line of %1 holds %2 numbers, but the tickets hold %3; give K "
                                  "as %2")
                     .arg(game->Title())
                     .arg(game->main.drawn)
                     .arg(params.k);
        return std::nullopt;
    }
    for (const int n : numbers) {
        if (!MaskOf(game->main, std::span(&n, 1))) {
            *error = WheelCommand::tr("%1 is not a number of %2, which draws from %3 to %4")
                         .arg(n)
                         .arg(game->Title())
                         .arg(game->main.lowest)
                         .arg(game->main.Highest());
            return std::nullopt;
        }
    }
    return game;
}

// The exact chances of the tickets at the lottery, as the odds of a file of tickets show
// them; empty with the message when they cannot be counted.
QString ChancesText(const Game& game, const QList<QList<int>>& tickets, QString* error) {
    std::vector<Ticket> lines;
    for (const QList<int>& numbers : tickets)
        lines.push_back({*MaskOf(game.main, numbers), {}});
    const SetChances::Result result = SetChances::Count(game, lines);
    if (result.status != SetChances::Status::Done) {
        *error = result.why;
        return {};
    }
    return SetChancesText::Table(game, result.counts, SetChances::Rows(game, result.counts));
}

} // namespace

QString WheelCommand::Summary() const {
    return tr("Builds a wheel: tickets over V chosen numbers such that, if M of the drawn "
              "numbers are among them, some ticket matches at least T. With --verify, checks "
              "the tickets of a file instead.");
}

QString WheelCommand::Arguments() const {
    return QStringLiteral("V K T M | --verify FILE K T M");
}

namespace {

// --lottery as the pool commands take it, with its completion, saying what it does here.
CommandOption LotteryOption() {
    for (CommandOption option : PoolArguments::PoolOptions()) {
        if (option.name == QStringLiteral("lottery")) {
            option.description = WheelCommand::tr(
                "Also tells the exact chance of each prize of the lottery with this key (see the "
                "list command) for the tickets, whose count of numbers must be its line's.");
            return option;
        }
    }
    return {};
}

} // namespace

QList<CommandOption> WheelCommand::Options() const {
    return {
        {QStringLiteral("numbers"),
         {},
         {tr("list")},
         tr("Puts the wheel over these V numbers, such as 3,8,15 (1 to V if not given)."),
         {}},
        {QStringLiteral("seconds"),
         {},
         {tr("seconds")},
         tr("Searches for a smaller wheel for at most <seconds>, 1 to 86,400 (10 if not given)."),
         {}},
        {QStringLiteral("seed"),
         {},
         {tr("seed")},
         tr("Starts the search from <seed>; with --threads 1 the same seed and seconds build "
            "the same wheel, as the search then counts moves instead of watching the clock. "
            "A search still going at four times <seconds> ends there, as without --seed."),
         {}},
        {QStringLiteral("threads"),
         {},
         {tr("count")},
         tr("Searches on <count> threads, 1 to 256 (one per core if not given)."),
         {}},
        {QStringLiteral("tickets"),
         {},
         {tr("count")},
         tr("Builds the <count> tickets that meet the most draws of M numbers with T in one "
            "ticket, for a budget below a whole wheel; a count at or above a whole wheel's size "
            "gives a whole wheel."),
         {}},
        LotteryOption(),
        PoolArguments::FormatOption(kFormats),
        {QStringLiteral("verify"),
         {},
         {tr("file")},
         tr("Checks the tickets of <file>, one a line, numbers separated by blanks or commas: "
            "prints the m-sets no ticket meets and the coverage; exit status 1 when the "
            "guarantee fails."),
         {}},
    };
}

int WheelCommand::Run(const ParsedArguments& arguments, CommandIo& io) const {
    return arguments.IsSet(QStringLiteral("verify")) ? Verify(arguments, io) : Build(arguments, io);
}

int WheelCommand::Verify(const ParsedArguments& arguments, CommandIo& io) const {
    for (const char* option :
         {"numbers", "seconds", "seed", "threads", "format", "tickets", "lottery"}) {
        if (arguments.IsSet(QLatin1String(option)))
            return io.Fail(
                tr("--%1 builds a wheel; it cannot go with --verify").arg(QLatin1String(option)));
    }
    const Counts counts = ParamsFrom(arguments.Positional(), false);
    if (!counts.params)
        return io.Fail(counts.error);
    const WheelParams& p = *counts.params;
    const WheelFileCheck check =
        CheckWheelFile(arguments.Value(QStringLiteral("verify")), p.k, p.t, p.m);
    if (check.exitCode != 0 && check.exitCode != 1)
        return io.Fail(AsMessage(check.error));
    if (!io.Write(check.output.toUtf8()))
        return kOutputFailed;
    return check.exitCode;
}

int WheelCommand::Build(const ParsedArguments& arguments, CommandIo& io) const {
    QString error;
    if (!PoolArguments::ChosenFormat(arguments, kFormats, &error))
        return io.Fail(error);
    const WheelFormat::Format format =
        WheelFormat::FormatNamed(arguments.Value(QStringLiteral("format")))
            .value_or(WheelFormat::Format::Text);
    const Counts counts = ParamsFrom(arguments.Positional(), true);
    if (!counts.params)
        return io.Fail(counts.error);
    const WheelParams params = *counts.params;
    // The one ticket of such a wheel would hold fewer numbers than K says a ticket holds.
    if (params.k > params.v)
        return io.Fail(tr("a ticket of %1 numbers cannot be made from only %2 chosen numbers; "
                          "choose at least %1")
                           .arg(params.k)
                           .arg(params.v));

    QList<int> numbers;
    if (arguments.IsSet(QStringLiteral("numbers"))) {
        const std::optional<QList<int>> chosen =
            NumbersFrom(arguments.Value(QStringLiteral("numbers")), params.v, &error);
        if (!chosen)
            return io.Fail(error);
        numbers = *chosen;
    } else {
        for (int n = 1; n <= params.v; ++n)
            numbers << n;
    }

    std::optional<int> budget;
    if (arguments.IsSet(QStringLiteral("tickets"))) {
        const QString value = arguments.Value(QStringLiteral("tickets"));
        bool ok = false;
        const int count = value.trimmed().toInt(&ok);
        if (!ok)
            return io.Fail(
                tr("the ticket count must be a whole number, not %1").arg(Quoted(value)));
        if (const QString fault = BudgetTicketsFault(count); !fault.isEmpty())
            return io.Fail(AsMessage(fault));
        budget = count;
    }
    std::optional<Game> lottery;
    if (arguments.IsSet(QStringLiteral("lottery"))) {
        if (format != WheelFormat::Format::Text)
            return io.Fail(tr("--lottery shows the chances as text; leave out --format"));
        lottery = LotteryFor(arguments, params, numbers, &error);
        if (!lottery)
            return io.Fail(error);
    }

    WheelOptions options;
    if (arguments.IsSet(QStringLiteral("seconds"))) {
        const QString value = arguments.Value(QStringLiteral("seconds"));
        const std::optional<int> seconds = WholeNumber(value, 1, kMostSeconds);
        if (!seconds)
            return io.Fail(tr("the seconds must be a whole number from 1 to 86,400, not %1")
                               .arg(Quoted(value)));
        options.seconds = *seconds;
    }
    if (arguments.IsSet(QStringLiteral("threads"))) {
        const QString value = arguments.Value(QStringLiteral("threads"));
        const std::optional<int> threads = WholeNumber(value, 1, kMostThreads);
        if (!threads)
            return io.Fail(tr("the thread count must be a whole number from 1 to 256, not %1")
                               .arg(Quoted(value)));
        options.threads = *threads;
    }
    if (arguments.IsSet(QStringLiteral("seed"))) {
        const QString value = arguments.Value(QStringLiteral("seed"));
        bool ok = false;
        const quint64 seed = value.toULongLong(&ok);
        if (!ok || WholeNumber(value.left(1), 0, 9) == std::nullopt)
            return io.Fail(
                tr("the seed must be a whole number from 0 to 18446744073709551615, not %1")
                    .arg(Quoted(value)));
        options.seed = seed;
        // The clock would end the search at a different move on every run; a count of moves
        // ends it at the same one.
        options.moves = std::max<qint64>(1, qint64(options.seconds * double(kSeededWorkPerSecond)) /
                                                WheelAnnealer::MoveWork(params));
        options.deadline = options.seconds * kSeededDeadlineFactor;
        options.seconds = 0;
    }

    if (budget)
        return BuildBudget(params, *budget, numbers, lottery, options, format, io);

    ProvedWheel wheel;
    {
        const InterruptStopsSearch interrupt;
        options.cancel = &g_interrupted;
        wheel = BuildProvedWheel(params, options);
    }
    const WheelResult& result = wheel.result;
    if (!result.error.isEmpty())
        return io.Fail(AsMessage(result.error));
    if (result.stop == WheelStop::Cancelled) {
        // The proof was skipped for the stop; the wheel is given only once it holds.
        const WheelVerdict verdict = VerifyWheel(result.params, result.tickets);
        if (result.tickets.empty() || !verdict.Holds()) {
            io.Note(tr("stopped before any complete wheel was found"));
            return kInterrupted;
        }
        if (!io.Write(
                WheelFormat::FormatWheel(result, MapWheelOnto(result.tickets, numbers), format)))
            return kOutputFailed;
        io.Note(
            tr("stopped: the best complete wheel found so far, %1")
                .arg(WheelFormat::SizeText(qsizetype(result.tickets.size()), result.lowerBound)));
        return kInterrupted;
    }
    if (!result.verdict.Holds())
        return io.Fail(tr("the search found no complete wheel in the time given; allow it more "
                          "with --seconds"));
    const QList<QList<int>> tickets = MapWheelOnto(result.tickets, numbers);
    QByteArray text = WheelFormat::FormatWheel(result, tickets, format);
    if (lottery) {
        const QString chances = ChancesText(*lottery, tickets, &error);
        if (chances.isEmpty())
            return io.Fail(error);
        text += '\n' + chances.toUtf8();
    }
    if (!io.Write(text))
        return kOutputFailed;
    if (format == WheelFormat::Format::Text)
        io.Note(ProvedWheelSizeText(wheel));
    return kSuccess;
}

int WheelCommand::BuildBudget(const WheelParams& params, int count, const QList<int>& numbers,
                              const std::optional<Game>& lottery, WheelOptions options,
                              WheelFormat::Format format, CommandIo& io) const {
    BudgetWheelResult result;
    {
        const InterruptStopsSearch interrupt;
        options.cancel = &g_interrupted;
        result = BuildBudgetWheel(params, count, options);
    }
    if (!result.error.isEmpty())
        return io.Fail(AsMessage(result.error));
    if (result.tickets.empty()) {
        io.Note(tr("stopped before the first %1 tickets were chosen").arg(count));
        return kInterrupted;
    }
    const QList<QList<int>> tickets = MapWheelOnto(result.tickets, numbers);
    QByteArray text = WheelFormat::FormatWheel(WheelFormat::AsWheelResult(result), tickets, format);
    if (format == WheelFormat::Format::Text) {
        text += '\n' + WheelFormat::BudgetText(result).toUtf8() + '\n';
        if (lottery) {
            QString error;
            const QString chances = ChancesText(*lottery, tickets, &error);
            if (chances.isEmpty())
                return io.Fail(error);
            text += '\n' + chances.toUtf8();
        }
    }
    if (!io.Write(text))
        return kOutputFailed;
    if (format != WheelFormat::Format::Text)
        io.Note(WheelFormat::BudgetText(result));
    if (result.stop == WheelStop::Cancelled) {
        io.Note(tr("stopped: the best %1 tickets found so far").arg(result.tickets.size()));
        return kInterrupted;
    }
    return kSuccess;
}
