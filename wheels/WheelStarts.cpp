#include "wheels/WheelStarts.h"

#include "wheels/WheelConstructions.h"

#include <algorithm>
#include <thread>

namespace WheelSearchInternal {

// `from` completed greedily; empty when stopped.
WheelTickets GreedyStart(const WheelParams& params, quint64 seed, SearchRun& run,
                         const WheelAnnealer::Needed& needed, const WheelTickets& from) {
    WheelAnnealer annealer(params, SplitMix(seed ^ 0x5EEDULL), needed);
    if (!from.empty())
        annealer.Load(from);
    // The greedy wheel of a large lotto design takes a second or two: the progress goes on.
    if (!annealer.CompleteGreedily([&] {
            run.CheckClock();
            if (run.Stopped())
                return true;
            run.Heartbeat();
            return false;
        })) {
        return {};
    }
    return annealer.Tickets();
}

namespace {

// How many numbers a design may be grown by, and the moves each covering added for a new
// number may take (its (t-1)-sets are far fewer, and its search ends sooner).
constexpr int kGrowthReach = 4;
constexpr qint64 kGrowthMoves = 400'000;
// The share of a timed search the orbit wheels get. From 15 numbers up the annealing rarely
// takes a ticket off the best of them, and more time for them finds better ones: at 60 s on
// two threads C(17,6,4) 188 with half against 210 with a tenth or a quarter, C(26,6,4) 1368
// against 1402, C(29,5,3) 420 against 435; from 27 numbers up the two do alike.
constexpr double kConstructionShare = 0.5;
// The fewest moves an orbit wheel is given: with fewer the search of one rarely meets every
// orbit.
constexpr qint64 kLeastOrbitMoves = 50'000;
// Below this many numbers the orbits of the wheel itself do as well as those of one fewer.
constexpr int kLeastGrownByOne = 18;

// A covering of one number fewer grown by that number: the t-sets holding it are met by it
// joined to a covering of the (t-1)-sets of the others in tickets of k-1, built by a short
// search of its own. For "4 if 4" the smaller covering's orbits can be far better than the
// larger one's: C(19,6,4) from the 236 tickets of C(18,6,4) and the 94 of C(18,5,3) is 330,
// against 355 for the best wheel of its own orbits. Empty when `smaller` is, or when stopped.
WheelTickets GrownByOneNumber(const WheelParams& params, WheelTickets smaller, quint64 seed,
                              const WheelOptions& options, SearchRun& run) {
    if (smaller.empty())
        return {};
    const WheelResult below = BuildWheel(
        {params.v - 1, params.k - 1, params.t - 1, params.t - 1},
        SubSearchOptions(options, run, kGrowthMoves, SplitMix(seed + quint64(params.v))));
    if (!below.verdict.Holds())
        return {};
    for (WheelTicket ticket : below.tickets) {
        ticket.push_back(params.v);
        PadTicket(ticket, params.k);
        smaller.push_back(ticket);
    }
    std::sort(smaller.begin(), smaller.end());
    smaller.erase(std::unique(smaller.begin(), smaller.end()), smaller.end());
    return smaller;
}

// A covering grown from a design on fewer numbers, a number at a time (`GrownByOneNumber`).
// Empty when no design is near enough, or when stopped.
WheelTickets GrownFromSmallerDesign(const WheelParams& params, quint64 seed,
                                    const WheelOptions& options, SearchRun& run) {
    if (!params.IsCovering())
        return {};
    for (int fewer = 1; fewer <= kGrowthReach && params.v - fewer > params.k; ++fewer) {
        WheelTickets wheel = SteinerWheel({params.v - fewer, params.k, params.t, params.t});
        if (wheel.empty())
            continue;
        for (int x = params.v - fewer + 1; x <= params.v && !wheel.empty(); ++x)
            wheel = GrownByOneNumber({x, params.k, params.t, params.t}, std::move(wheel), seed,
                                     options, run);
        return wheel;
    }
    return {};
}

// "3 if 3" with tickets of six over many numbers: the numbers in two halves, each half dealt
// into triples the same number of ways so that every pair of the half lies in a triple of
// one of them (`ResolvableTriples`). The i-th dealing of one half beside the i-th
// of the other, every triple of the one joined to every triple of the other, meets every
// triple with two numbers in one half and one in the other: its pair is in some triple of a
// dealing, and the other number in a triple of the matching dealing of the other half. Each
// such ticket holds 18 of those triples, as many as a ticket can. The triples inside a half
// are met by a covering of the half. In 10 s the search takes 49 numbers to about 1,150
// tickets from this start, against 1,310 from the greedy wheel. Empty below `kHalvesLeast`
// numbers, where it does no better, or when stopped.
constexpr int kHalvesLeast = 34;

WheelTickets HalvesProductStart(const WheelParams& params, quint64 seed,
                                const WheelOptions& options, SearchRun& run) {
    if (!params.IsCovering() || params.k != 6 || params.t != 3 || params.v < kHalvesLeast)
        return {};
    const int first = params.v / 2;
    const int second = params.v - first;
    const auto stopped = [&] {
        run.CheckClock();
        return run.Stopped();
    };
    // One or two dealings more than the fewest possible, (n-1)/2 rounded up: the search
    // rarely finds the fewest, and the second extra one only where the first eludes it.
    std::vector<WheelTickets> low;
    std::vector<WheelTickets> high;
    for (int classes = second / 2 + 1; classes <= second / 2 + 2 && low.empty(); ++classes) {
        // The larger half first: it is the one more likely to elude the search.
        high = ResolvableTriples(second, classes, SplitMix(seed + 2), stopped);
        if (!high.empty())
            low = ResolvableTriples(first, classes, SplitMix(seed + 1), stopped);
    }
    if (low.empty() || high.empty())
        return {};
    WheelTickets wheel;
    for (std::size_t i = 0; i < low.size(); ++i) {
        for (const WheelTicket& lower : low[i]) {
            for (const WheelTicket& upper : high[i]) {
                WheelTicket ticket;
                for (const int n : lower)
                    ticket.push_back(n + 1);
                for (const int n : upper)
                    ticket.push_back(first + n + 1);
                wheel.push_back(ticket);
            }
        }
    }
    // Each half's own triples by a covering of the half, built by a short search of its own.
    for (const auto& [from, count] : {std::pair{0, first}, std::pair{first, second}}) {
        const WheelResult half = BuildWheel(
            {count, params.k, params.t, params.t},
            SubSearchOptions(options, run, kGrowthMoves, SplitMix(seed + quint64(count))));
        if (!half.verdict.Holds())
            return {};
        for (WheelTicket ticket : half.tickets) {
            for (int& n : ticket)
                n += from;
            wheel.push_back(ticket);
        }
    }
    std::sort(wheel.begin(), wheel.end());
    return wheel;
}

} // namespace

// Where to start a search from: a design known to be optimal when one fits, else the smallest
// of the greedy wheel and those made from designs on a few more or fewer numbers or with
// smaller tickets. Empty when stopped.
WheelTickets StartingWheel(const WheelParams& params, quint64 seed, const WheelOptions& options,
                           SearchRun& run) {
    if (WheelTickets design = SteinerWheel(params); !design.empty())
        return design;
    WheelTickets best = GreedyStart(params, seed, run);
    if (best.empty())
        return best;
    // The cyclic constructions get a share of a timed search and stop with it; a search by
    // a count of moves keeps to one round of them, so that it stays repeatable.
    ConstructionBudget budget;
    // The search's clock ends them too: a quick estimate with a deadline of a few tenths of a
    // second spent 3 to 9 s on them for "4 if 4" of 17 to 25 numbers.
    budget.stopped = [&run] {
        run.CheckClock();
        return run.Stopped();
    };
    // Nor does a search by a count of moves give one of them more moves than its own.
    if (options.moves > 0)
        budget.orbitMoves = std::min(budget.orbitMoves, std::max(kLeastOrbitMoves, options.moves));
    budget.threads = options.threads > 0 ? options.threads
                                         : std::max(1, int(std::thread::hardware_concurrency()));
    if (options.moves == 0 && options.seconds > 0)
        budget.seconds = options.seconds * kConstructionShare;
    // "4 if 4" and higher also try the orbits of one number fewer, grown by that number,
    // with a third of the constructions' time.
    const bool grow = params.IsCovering() && params.t >= 4 && params.v > kLeastGrownByOne;
    ConstructionBudget smallerBudget = budget;
    if (grow) {
        smallerBudget.seconds = budget.seconds / 3;
        budget.seconds -= smallerBudget.seconds;
    }
    std::vector<WheelTickets> starts = ConstructedStarts(params, budget);
    if (grow) {
        WheelTickets smallest;
        for (WheelTickets& made :
             ConstructedStarts({params.v - 1, params.k, params.t, params.t}, smallerBudget)) {
            if (!made.empty() && (smallest.empty() || made.size() < smallest.size()))
                smallest = std::move(made);
        }
        starts.push_back(GrownByOneNumber(params, std::move(smallest), seed, options, run));
    }
    starts.push_back(GrownFromSmallerDesign(params, seed, options, run));
    starts.push_back(HalvesProductStart(params, seed, options, run));
    for (WheelTickets& made : starts) {
        if (!made.empty() && made.size() < best.size())
            best = std::move(made);
    }
    return best;
}

// Any m numbers put t in one ticket: the first v-m+1 numbers in tickets of k, since at most
// m-1 drawn numbers can miss them all. As few tickets as the bound allows.
WheelTickets SpreadForOneMatch(const WheelParams& params) {
    WheelTickets tickets;
    const int reach = params.v - params.m + 1;
    for (int first = 1; first <= reach; first += params.k) {
        WheelTicket ticket;
        for (int n = first; n < first + params.k && n <= reach; ++n)
            ticket.push_back(n);
        for (int n = params.v; int(ticket.size()) < params.k; --n) {
            if (n > reach || n < first)
                ticket.push_back(n);
        }
        std::sort(ticket.begin(), ticket.end());
        tickets.push_back(ticket);
    }
    return tickets;
}
} // namespace WheelSearchInternal
