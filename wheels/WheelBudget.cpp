#include "wheels/WheelBudget.h"

#include "runtime/Chances.h"
#include "wheels/WheelAnnealer.h"
#include "wheels/WheelBound.h"
#include "wheels/WheelRun.h"
#include "wheels/WheelVerifier.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>
#include <thread>

using namespace WheelSearchInternal;

namespace {

// The m-sets greedy choice may look at for all N tickets when it weighs every ticket there is
// for each: about a second's work. Beyond it, fillings of unmet m-sets at random.
constexpr quint64 kMostGreedyWork = 200'000'000;
constexpr int kGreedyTries = 64;

// The temperature shares the threads take in turn; a stalled thread moves to the next and
// goes back to the best tickets it has had.
constexpr double kShares[] = {0.06, 0.12, 0.03};
constexpr qint64 kStallMoves = 500'000;

QString Tr(const char* text) {
    return QCoreApplication::translate("WheelBudget", text);
}

// The m-sets one ticket meets in t or more numbers.
quint64 MetByOneTicket(const WheelParams& params) {
    const int width = params.TicketWidth();
    quint64 sets = 0;
    for (int j = params.t; j <= params.m; ++j) {
        sets += Chances::Binomial(width, j).value_or(0) *
                Chances::Binomial(params.v - width, params.m - j).value_or(0);
    }
    return sets;
}

bool EveryTicketAffordable(const WheelParams& params, int count) {
    const std::optional<quint64> tickets = Chances::Binomial(params.v, params.TicketWidth());
    return tickets && *tickets <= kMostGreedyWork / std::max<quint64>(1, MetByOneTicket(params)) /
                                      quint64(std::max(1, count));
}

// N tickets, or fewer when they meet every m-set first. Once `stopped` says so the rest are
// chosen from random fillings, which is quick: the N tickets are wanted even so.
void Greedy(WheelAnnealer& annealer, const WheelParams& params, int tickets,
            const std::function<bool()>& stopped) {
    const bool every = EveryTicketAffordable(params, tickets);
    while (annealer.Size() < tickets && annealer.Unmet() > 0)
        annealer.AddMostMeetingTicket(every && !stopped(), kGreedyTries);
}

// Anneals N tickets from `start` on each thread; the tickets with the fewest unmet m-sets
// any thread passed through, the lowest thread first among equals.
std::vector<NumberMask> AnnealAtSize(const WheelParams& params, const WheelTickets& start,
                                     qint64 fewestUnmet, qint64 movesPerThread, int threads,
                                     quint64 seed, SearchRun& run) {
    struct Best {
        std::vector<NumberMask> masks;
        qint64 unmet = std::numeric_limits<qint64>::max();
    };
    std::vector<Best> bests(static_cast<std::size_t>(threads));
    // Set by the thread that reaches the fewest unmet m-sets possible, so that the others end.
    std::atomic_bool reached{false};
    const auto work = [&](int index) {
        WheelAnnealer annealer(params, SplitMix(seed + quint64(index)), {});
        annealer.Load(start);
        Best& best = bests[std::size_t(index)];
        best = {annealer.Masks(), annealer.Unmet()};
        int epoch = index;
        annealer.SetTemperatureShare(kShares[std::size_t(epoch) % std::size(kShares)]);
        qint64 counted = 0;
        qint64 lastGain = 0;
        while (annealer.Unmet() > fewestUnmet && !reached.load(std::memory_order_relaxed) &&
               !run.Stopped()) {
            if (movesPerThread > 0 && annealer.Moves() >= movesPerThread) {
                run.NoteLimit();
                break;
            }
            annealer.Move();
            if (annealer.Unmet() < best.unmet) {
                best = {annealer.Masks(), annealer.Unmet()};
                lastGain = annealer.Moves();
            } else if (annealer.Moves() - lastGain > kStallMoves) {
                lastGain = annealer.Moves();
                ++epoch;
                annealer.SetTemperatureShare(kShares[std::size_t(epoch) % std::size(kShares)]);
                annealer.Load(WheelAnnealer::TicketsOf(best.masks));
            }
            if ((annealer.Moves() & 0xFF) == 0) {
                run.AddMoves(annealer.Moves() - counted);
                counted = annealer.Moves();
                run.CheckClock();
                if (index == 0)
                    run.Heartbeat();
            }
        }
        if (best.unmet <= fewestUnmet)
            reached = true;
        run.AddMoves(annealer.Moves() - counted);
    };
    OnThreads(threads, work);
    return std::min_element(bests.begin(), bests.end(),
                            [](const Best& a, const Best& b) { return a.unmet < b.unmet; })
        ->masks;
}

} // namespace

QString BudgetTicketsFault(int tickets) {
    if (tickets < 1)
        return Tr("A budget must buy at least one ticket.");
    if (tickets > kMostBudgetTickets)
        return Tr("A budget of more than %1 tickets is no budget; build the whole wheel instead.")
            .arg(QLocale().toString(kMostBudgetTickets));
    return {};
}

BudgetWheelResult BuildBudgetWheel(const WheelParams& params, int tickets,
                                   const WheelOptions& options) {
    BudgetWheelResult result;
    result.params = params;
    result.asked = tickets;
    result.error = WheelParamsFault(params);
    if (result.error.isEmpty())
        result.error = BudgetTicketsFault(tickets);
    if (result.error.isEmpty() && !WheelAnnealer::Fits(params))
        result.error = Tr("These tickets are too many ways to count: %1 numbers with \"%2 if "
                          "%3\" have more sets to meet than a budget wheel can weigh.")
                           .arg(params.v)
                           .arg(params.t)
                           .arg(params.m);
    if (!result.error.isEmpty())
        return result;
    result.lowerBound = WheelLowerBound(params);
    result.total = SubsetCount(params.v, params.m);
    SearchRun run(options, result.lowerBound);
    const quint64 seed = options.seed ? *options.seed : QRandomGenerator::system()->generate64();
    const int threads = options.threads > 0 ? options.threads
                                            : std::max(1, int(std::thread::hardware_concurrency()));

    const auto finish = [&](WheelTickets chosen) {
        run.Stopped();
        for (WheelTicket& ticket : chosen)
            std::sort(ticket.begin(), ticket.end());
        std::sort(chosen.begin(), chosen.end());
        result.tickets = std::move(chosen);
        if (run.Cancelled()) {
            result.stop = WheelStop::Cancelled;
        } else {
            const WheelVerdict verdict = VerifyWheel(params, result.tickets, options.cancel);
            result.met = result.total - verdict.unmet;
            if (verdict.cancelled)
                result.stop = WheelStop::Cancelled;
            else if (result.Full())
                result.stop = qint64(result.tickets.size()) <= result.lowerBound
                                  ? WheelStop::ReachedBound
                                  : WheelStop::Exhausted;
            else
                result.stop = run.Limited() ? WheelStop::Limit : WheelStop::Exhausted;
        }
        result.moves = run.Moves();
        result.seconds = run.Elapsed();
        return result;
    };

    // A whole wheel within the budget is the best N tickets can do; the bound says when the
    // search for one is worth half the budget.
    // Its progress is the budget's too: it runs first, on the same clock.
    WheelOptions half = options;
    WheelTickets whole;
    const bool searchWhole = tickets >= result.lowerBound;
    if (searchWhole) {
        if (options.seconds > 0)
            half.seconds = options.seconds / 2;
        if (options.moves > 0)
            half.moves = std::max<qint64>(1, options.moves / 2);
        half.seed = SplitMix(seed ^ 0xB0D6E7ULL);
        const WheelResult built = BuildWheel(params, half);
        if (built.stop == WheelStop::Cancelled)
            return finish(built.verdict.Holds() ? built.tickets : WheelTickets{});
        if (built.verdict.Holds() && qint64(built.tickets.size()) <= tickets)
            return finish(built.tickets);
        whole = built.tickets;
    }

    WheelAnnealer greedy(params, SplitMix(seed ^ 0x5EEDULL), {});
    Greedy(greedy, params, tickets, [&] {
        run.CheckClock();
        return run.Stopped();
    });
    if (run.Cancelled())
        return finish({});
    WheelTickets start = greedy.Tickets();
    if (!whole.empty()) {
        // A whole wheel a few tickets too large, its weakest tickets dropped, often meets more
        // than greedy tickets do.
        WheelAnnealer thinned(params, SplitMix(seed ^ 0x7A1ULL), {});
        thinned.Load(whole);
        // Each drop scans the wheel, seconds for a large lotto design: the clock is read
        // at every one.
        while (thinned.Size() > tickets) {
            run.CheckClock();
            if (run.Stopped())
                break;
            thinned.RemoveWeakestTicket();
        }
        if (thinned.Size() == tickets && thinned.Unmet() < greedy.Unmet())
            start = thinned.Tickets();
    }
    if (options.progress)
        run.Report(tickets);
    qint64 moves = 0;
    if (options.moves > 0)
        moves = std::max<qint64>(1, options.moves - (searchWhole ? half.moves : 0));
    // No N tickets meet more than N times what one ticket meets: tickets of a covering that
    // share no t numbers stop the search there.
    const quint64 most = MetByOneTicket(params) * quint64(tickets);
    const qint64 fewestUnmet = most >= quint64(result.total) ? 0 : result.total - qint64(most);
    const std::vector<NumberMask> best =
        AnnealAtSize(params, start, fewestUnmet, moves, threads, seed, run);
    // The best the annealing passed through, its start among them: never fewer m-sets met
    // than the greedy tickets.
    return finish(WheelAnnealer::TicketsOf(best));
}
