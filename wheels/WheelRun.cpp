#include "wheels/WheelRun.h"

#include <algorithm>
#include <thread>

namespace WheelSearchInternal {

quint64 SplitMix(quint64 x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

namespace {

// Moves without a valid wheel after which a search starts afresh: in proportion to the
// neighbours of the wheel, so that large wheels, which make steady progress, are left alone.
qint64 StallMoves(const WheelParams& params, int size) {
    const qint64 width = params.TicketWidth();
    return std::max<qint64>(1'500'000,
                            50 * qint64(size) * width * std::max<qint64>(1, params.v - width));
}

constexpr double kTemperatureShares[] = {0.06, 0.12, 0.09};

} // namespace

// Anneals one part (the whole wheel, or one group of a join) from a valid start. `others` is
// the size of the rest of the wheel, added to every size reported. The smallest wheel any
// thread reached, the lowest thread first among equals.
WheelTickets AnnealPart(const WheelParams& params, const WheelTickets& start, qint64 target,
                        PartBudget budget, int threads, quint64 seed, int others, SearchRun& run,
                        const WheelAnnealer::Needed& needed) {
    struct ThreadBest {
        WheelTickets tickets;
    };
    std::vector<ThreadBest> bests(std::size_t(threads), ThreadBest{start});
    if (qint64(start.size()) <= target || run.Stopped())
        return start;
    std::mutex bestMutex;
    int partBest = int(start.size());
    const double partStart = run.Elapsed();
    // Set by the thread that reaches the target, so that the others end too.
    std::atomic_bool reached{false};

    const auto work = [&](int index) {
        WheelAnnealer annealer(params, SplitMix(seed + quint64(index)), needed);
        annealer.Load(start);
        qint64 counted = 0;
        qint64 lastValid = 0;
        int misses = 0;
        // Wheels differ in the share that suits them (C(15,9,6) 0.06, C(10,6,4) 0.1 to 0.15):
        // threads start on different ones and a thread moves on at every fresh start.
        int epoch = index;
        annealer.SetTemperatureShare(
            kTemperatureShares[std::size_t(epoch) % std::size(kTemperatureShares)]);
        const auto spent = [&] { return budget.moves > 0 && annealer.Effort() >= budget.moves; };
        while (!run.Stopped() && !reached.load(std::memory_order_relaxed)) {
            if (annealer.Moves() - lastValid > StallMoves(params, annealer.Size())) {
                // Going down a ticket at a time, a search can stall at a size where the greedy
                // start's structure must be undone; a fresh greedy wheel thinned straight to a
                // size well below crosses that where the slow descent does not. Each miss in a
                // row halves the leap, down to one ticket below the best.
                lastValid = annealer.Moves();
                const int best = int(bests[std::size_t(index)].tickets.size());
                const int gap = std::max(0, best - 1 - int(target));
                const int size = std::max(1, best - 1 - (misses < 16 ? gap >> (2 + misses) : 0));
                ++misses;
                ++epoch;
                annealer.SetTemperatureShare(
                    kTemperatureShares[std::size_t(epoch) % std::size(kTemperatureShares)]);
                annealer.Load({});
                if (!annealer.CompleteGreedily([&] {
                        run.CheckClock();
                        return run.Stopped();
                    }))
                    break;
                // Thinning a large wheel takes seconds, so the clock is read at every ticket.
                while (annealer.Size() > size) {
                    run.CheckClock();
                    if (run.Stopped() || spent())
                        break;
                    annealer.RemoveWeakestTicket();
                }
                continue;
            }
            if (annealer.Unmet() == 0) {
                lastValid = annealer.Moves();
                const int size = annealer.Size();
                if (size < int(bests[std::size_t(index)].tickets.size())) {
                    misses = 0;
                    bests[std::size_t(index)].tickets = annealer.Tickets();
                    bool smaller = false;
                    {
                        std::lock_guard lock(bestMutex);
                        if (size < partBest) {
                            partBest = size;
                            smaller = true;
                        }
                    }
                    if (smaller)
                        run.Report(others + size);
                }
                if (size <= target) {
                    reached = true;
                    break;
                }
                // A greedy wheel of a large lotto design can drop many tickets in a row here,
                // each a scan of the wheel, with no move between to read the clock or the budget.
                run.CheckClock();
                if (spent()) {
                    run.NoteLimit();
                    break;
                }
                annealer.RemoveWeakestTicket();
                continue;
            }
            if (spent()) {
                run.NoteLimit();
                break;
            }
            annealer.Move();
            if ((annealer.Moves() & 0xFF) == 0) {
                run.AddMoves(annealer.Moves() - counted);
                counted = annealer.Moves();
                if (budget.seconds > 0 && run.Elapsed() - partStart >= budget.seconds) {
                    run.NoteLimit();
                    break;
                }
                run.CheckClock();
                if (index == 0)
                    run.Heartbeat();
            }
        }
        run.AddMoves(annealer.Moves() - counted);
    };

    OnThreads(threads, work);
    const auto smallest =
        std::min_element(bests.begin(), bests.end(), [](const ThreadBest& a, const ThreadBest& b) {
            return a.tickets.size() < b.tickets.size();
        });
    return smallest->tickets;
}

// The options of a search run inside another to make a start: one thread, a move budget and
// no clock of its own (so that a seed gives the same start every time), the caller's cancel,
// and the caller's progress clock kept going meanwhile.
WheelOptions SubSearchOptions(const WheelOptions& options, SearchRun& run, qint64 moves,
                              quint64 seed) {
    WheelOptions sub;
    sub.seconds = 0;
    sub.moves = moves;
    sub.seed = seed;
    sub.threads = 1;
    sub.cancel = options.cancel;
    sub.progress = [&run](const WheelProgress&) { run.Heartbeat(); };
    return sub;
}

void Finish(WheelResult& result, const WheelOptions& options, SearchRun& run) {
    for (WheelTicket& ticket : result.tickets)
        std::sort(ticket.begin(), ticket.end());
    std::sort(result.tickets.begin(), result.tickets.end());
    if (run.Cancelled()) {
        result.stop = WheelStop::Cancelled;
        result.verdict.total = SubsetCount(result.params.v, result.params.m);
        result.verdict.cancelled = true;
    } else {
        if (qint64(result.tickets.size()) <= result.lowerBound)
            result.stop = WheelStop::ReachedBound;
        else
            result.stop = run.Limited() ? WheelStop::Limit : WheelStop::Exhausted;
        if (options.prove) {
            result.verdict = VerifyWheel(result.params, result.tickets, options.cancel);
            if (result.verdict.cancelled)
                result.stop = WheelStop::Cancelled;
        } else {
            result.verdict.total = SubsetCount(result.params.v, result.params.m);
            result.verdict.cancelled = true;
        }
    }
    result.moves = run.Moves();
    result.seconds = run.Elapsed();
}
void OnThreads(int threads, const std::function<void(int index)>& work) {
    if (threads <= 1) {
        work(0);
        return;
    }
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(work, i);
    for (std::thread& thread : pool)
        thread.join();
}

} // namespace WheelSearchInternal
