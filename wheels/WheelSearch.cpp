#include "wheels/WheelSearch.h"

#include "wheels/WheelAnnealer.h"
#include "wheels/WheelBound.h"
#include "wheels/WheelJoins.h"
#include "wheels/WheelRun.h"
#include "wheels/WheelStarts.h"
#include "wheels/WheelTuranStart.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <thread>

using namespace WheelSearchInternal;

namespace {

QString TooLarge(const WheelParams& params) {
    return QCoreApplication::translate("WheelSearch",
                                       "This wheel is too large to build: %1 numbers with "
                                       "\"%2 if %3\" needs more sets checked than the search can "
                                       "hold.")
        .arg(params.v)
        .arg(params.t)
        .arg(params.m);
}

} // namespace

WheelResult BuildWheel(const WheelParams& params, const WheelOptions& options) {
    WheelResult result;
    result.params = params;
    result.error = WheelParamsFault(params);
    // Refused before the search, not after it: a wheel no one can wait for the proof of is
    // no wheel to give.
    if (result.error.isEmpty())
        result.error = WheelProofFault(params);
    if (!result.error.isEmpty())
        return result;
    result.lowerBound = WheelLowerBound(params);
    SearchRun run(options, result.lowerBound);
    const quint64 seed = options.seed ? *options.seed : QRandomGenerator::system()->generate64();
    const int threads = options.threads > 0 ? options.threads
                                            : std::max(1, int(std::thread::hardware_concurrency()));
    const PartBudget budget{0, options.moves};

    if (params.FitsOneTicket()) {
        WheelTicket all;
        for (int n = 1; n <= params.v; ++n)
            all.push_back(n);
        result.tickets = {all};
    } else if (params.t == 1) {
        result.tickets = SpreadForOneMatch(params);
    } else if (WheelAnnealer::Fits(params)) {
        // A lotto design small enough to anneal whole may still start best as a join (the
        // greedy "3 if 6" of 40 numbers has 191 tickets, a join about 100). The join comes
        // first: the greedy wheel of a large design takes longer than a short time limit, and
        // the join is a wheel to give when the clock ends it.
        ChosenJoin chosen;
        if (!params.IsCovering() && JoinGroups(params).size() >= 2)
            chosen = ChooseJoin(params, seed, options, run);
        // Likewise the covering of Turán's triples, with half the time, comes before the
        // greedy wheel. The whole wheel is still annealed from the greedy one, which goes
        // further with few numbers, and the smaller wheel is kept.
        WheelTickets turan;
        PartBudget whole = budget;
        if (CoversTuranTriples(params)) {
            whole.moves = options.moves > 0 ? std::max<qint64>(1, options.moves / 2) : 0;
            PartBudget half{0, whole.moves};
            if (options.seconds > 0)
                half.seconds = std::max(0.001, (options.seconds - run.Elapsed()) / 2);
            turan = TuranWheel(params, half, threads, seed, options, run);
        }
        WheelTickets start = StartingWheel(params, seed, options, run);
        if (!chosen.join.groups.empty() && (start.empty() || chosen.Size() < int(start.size()))) {
            // Half the time for the groups' wheels, half for the whole wheel.
            whole.moves = options.moves > 0 ? std::max<qint64>(1, options.moves / 2) : 0;
            run.Report(chosen.Size());
            AnnealJoin(params, chosen,
                       options.seconds > 0 ? (options.seconds - run.Elapsed()) / 2 : 0, whole.moves,
                       threads, seed, run);
            start = chosen.Tickets(params.k);
        }
        if (!start.empty()) {
            run.Report(int(start.size()));
            result.tickets =
                AnnealPart(params, start, result.lowerBound, whole, threads, seed, 0, run);
        }
        if (!turan.empty() && (result.tickets.empty() || turan.size() < result.tickets.size()))
            result.tickets = std::move(turan);
    } else {
        if (JoinGroups(params).empty() || params.IsCovering()) {
            result.error = TooLarge(params);
            return result;
        }
        // The size of the chosen join is known from the first report.
        ChosenJoin chosen = ChooseJoin(params, seed, options, run);
        if (!chosen.join.groups.empty()) {
            run.Report(chosen.Size());
            AnnealJoin(params, chosen, options.seconds > 0 ? options.seconds - run.Elapsed() : 0,
                       options.moves, threads, seed, run);
            result.tickets = chosen.Tickets(params.k);
        }
    }
    Finish(result, options, run);
    return result;
}

QList<QList<int>> MapWheelOnto(const WheelTickets& tickets, QList<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    QList<QList<int>> mapped;
    for (const WheelTicket& ticket : tickets) {
        QList<int> line;
        for (const int n : ticket) {
            if (n >= 1 && n <= numbers.size())
                line << numbers[n - 1];
        }
        std::sort(line.begin(), line.end());
        mapped << line;
    }
    std::sort(mapped.begin(), mapped.end());
    return mapped;
}
