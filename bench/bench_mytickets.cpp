#include "BenchSupport.h"

#include "catalogue/modORV.h"
#include "dialogs/frmMyTickets.h"
#include "games/BuiltInGames.h"
#include "games/GameFolders.h"
#include "store/ResultFamilies.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <optional>

// My Tickets with a long-kept record: 1,000 UK Lotto tickets, each for every one of 3,000
// stored draws. Opening the window (made, shown, its tickets checked and listed) and a change
// of the game filter must each take at most 200 ms and 100 MB more than the process held
// before. These are limits a player feels, not ratios to a yardstick, so the figures are wall
// time and the peak of the resident set, each printed beside its limit. The first opening is
// measured cold, fonts and styles loaded with it, and counts like any other.

namespace {

constexpr int kTickets = 1'000;
constexpr int kDraws = 3'000;
constexpr double kTimeLimitMs = 200;
constexpr double kMemoryLimitMb = 100;
const QString kGame = QStringLiteral("uk-lotto-2015");

GameList ShippedGames() {
    return GameList(BuiltInGames::All(),
                    GameFolders::Load({QStringLiteral(ORV_SHIPPED_GAMES_DIR)}).games);
}

std::optional<double> StatusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toDouble() /
                   1024.0;
    return std::nullopt;
}

// Resets the peak to what is held now, so the next peak is that of the step measured alone.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The store the window opens: every draw a day from the era's first, every ticket for all.
const QString& FilledStore() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("orvanta.db"));
        TicketStore store;
        if (!store.Open(file))
            qFatal("the benchmark's store could not be made");
        QRandomGenerator random(20270104);
        const auto line = [&random] {
            QList<int> numbers;
            while (numbers.size() < 6) {
                const int number = random.bounded(1, 60);
                if (!numbers.contains(number))
                    numbers << number;
            }
            return numbers;
        };
        const QDate first(2015, 10, 10);
        QList<StoredDraw> draws;
        for (int day = 0; day < kDraws; ++day) {
            StoredDraw draw;
            draw.game = kGame;
            draw.date = first.addDays(day);
            draw.main = line();
            do
                draw.bonus = random.bounded(1, 60);
            while (draw.main.contains(*draw.bonus));
            draw.source = QStringLiteral("bench");
            draws << draw;
        }
        QList<StoredTicket> tickets;
        for (int count = 0; count < kTickets; ++count) {
            StoredTicket ticket;
            ticket.game = kGame;
            ticket.main = line();
            ticket.firstDate = first;
            ticket.lastDate = first.addDays(kDraws - 1);
            tickets << ticket;
        }
        if (!store.AddDraws(draws) || !store.AddTickets(tickets))
            qFatal("the benchmark's store could not be filled: %s", qPrintable(store.LastError()));
        // Filed once, as the program's first opening would, so that every opening measured
        // is an ordinary one.
        if (!RefileByDate(store, ShippedGames()))
            qFatal("the benchmark's store could not be filed: %s", qPrintable(store.LastError()));
        return file;
    }();
    return path;
}

void Report(benchmark::State& state, const char* what, double worstMs, double worstMb) {
    state.counters["ms"] = worstMs;
    state.counters["MB"] = worstMb;
    state.counters["time_vs_limit"] = worstMs / kTimeLimitMs;
    state.counters["memory_vs_limit"] = worstMb / kMemoryLimitMb;
    std::fprintf(stderr,
                 "%s: %.1f ms (%.2f of the %.0f ms limit), %.1f MB (%.2f of the %.0f MB "
                 "limit)%s\n",
                 what, worstMs, worstMs / kTimeLimitMs, kTimeLimitMs, worstMb,
                 worstMb / kMemoryLimitMb, kMemoryLimitMb,
                 worstMs > kTimeLimitMs || worstMb > kMemoryLimitMb ? "  OVER" : "");
    if (worstMs > kTimeLimitMs || worstMb > kMemoryLimitMb)
        state.SkipWithError("over the limit");
}

void MyTicketsOpening(benchmark::State& state) {
    const QString& path = FilledStore();
    const GameList games = ShippedGames();
    double worstMs = 0;
    double worstMb = 0;
    for (auto _ : state) {
        const double before = StatusMb("VmRSS:").value_or(0);
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        auto window = std::make_unique<frmMyTickets>(path, games);
        window->show();
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const double mb = StatusMb("VmHWM:").value_or(0) - before;
        state.SetIterationTime(ms / 1000);
        if (window->findChild<QTableView*>(QStringLiteral("grdChecks"))->model()->rowCount() !=
            kTickets)
            state.SkipWithError("the table does not list every ticket");
        worstMs = std::max(worstMs, ms);
        worstMb = std::max(worstMb, mb);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        // What the window freed goes back to the system, so the next opening's peak is its
        // own and not hidden in memory the allocator kept.
        malloc_trim(0);
        state.ResumeTiming();
    }
    Report(state, "My Tickets, opening", worstMs, worstMb);
}

void MyTicketsFilterChange(benchmark::State& state) {
    const GameList games = ShippedGames();
    frmMyTickets window(FilledStore(), games);
    window.show();
    QCoreApplication::processEvents();
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("cboLottery"));
    const int lotto = combo->findData(kGame);
    double worstMs = 0;
    double worstMb = 0;
    bool all = false;
    for (auto _ : state) {
        const double before = StatusMb("VmRSS:").value_or(0);
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        combo->setCurrentIndex(all ? 0 : lotto);
        window.cboLottery_Click();
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const double mb = StatusMb("VmHWM:").value_or(0) - before;
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        worstMb = std::max(worstMb, mb);
        all = !all;
    }
    Report(state, "My Tickets, a change of the game filter", worstMs, worstMb);
}

} // namespace

BENCHMARK(MyTicketsOpening)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MyTicketsFilterChange)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    modORV::LoadLotteries();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
