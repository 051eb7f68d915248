#include "wheels/WheelSearch.h"

#include "wheels/WheelAnnealer.h"
#include "wheels/WheelBound.h"
#include "wheels/WheelConstructions.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

quint64 SplitMix(quint64 x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// What every search thread shares: the stop, the clock and the one-at-a-time progress calls.
class SearchRun {
public:
    SearchRun(const WheelOptions& options, qint64 lowerBound)
        : options_(options), lowerBound_(lowerBound), start_(Clock::now()) {}

    double Elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // True once the search must end: a cancel or the clock.
    bool Stopped() {
        if (stop_.load(std::memory_order_relaxed))
            return true;
        if (options_.cancel != nullptr && options_.cancel->load(std::memory_order_relaxed)) {
            cancelled_ = true;
            stop_ = true;
        }
        return stop_.load(std::memory_order_relaxed);
    }
    void CheckClock() {
        const double limit = options_.seconds > 0 && options_.deadline > 0
                                 ? std::min(options_.seconds, options_.deadline)
                                 : std::max(options_.seconds, options_.deadline);
        if (limit > 0 && Elapsed() >= limit) {
            limited_ = true;
            stop_ = true;
        }
    }
    // A part of the search ended at its share of the time or the moves.
    void NoteLimit() { limited_ = true; }
    bool Limited() const { return limited_; }
    bool Cancelled() const { return cancelled_; }
    void AddMoves(qint64 moves) { moves_ += moves; }
    qint64 Moves() const { return moves_; }

    // `size` is the size of the whole wheel the caller now knows of.
    void Report(int size) {
        if (!options_.progress)
            return;
        std::lock_guard lock(mutex_);
        if (size > 0 && (best_ == 0 || size < best_))
            best_ = size;
        lastReport_ = Clock::now().time_since_epoch().count();
        options_.progress({best_, lowerBound_, Elapsed(), moves_.load()});
    }
    // A report when the last one is a quarter of a second old.
    void Heartbeat() {
        const Clock::duration since(Clock::now().time_since_epoch().count() - lastReport_);
        if (options_.progress && since > std::chrono::milliseconds(250))
            Report(0);
    }

private:
    const WheelOptions& options_;
    qint64 lowerBound_;
    Clock::time_point start_;
    std::atomic_bool stop_{false};
    std::atomic_bool cancelled_{false};
    std::atomic_bool limited_{false};
    std::atomic<qint64> moves_{0};
    std::mutex mutex_;
    int best_ = 0;
    // Read by the heartbeat without the lock, so a plain count of clock ticks.
    std::atomic<Clock::rep> lastReport_{0};
};

// Moves without a valid wheel after which a search starts afresh: in proportion to the
// neighbours of the wheel, so that large wheels, which make steady progress, are left alone.
qint64 StallMoves(const WheelParams& params, int size) {
    const qint64 width = params.TicketWidth();
    return std::max<qint64>(1'500'000,
                            50 * qint64(size) * width * std::max<qint64>(1, params.v - width));
}

constexpr double kTemperatureShares[] = {0.06, 0.12, 0.09};

struct PartBudget {
    double seconds = 0; // 0: none
    qint64 moves = 0;   // per thread; 0: none
};

// Anneals one part (the whole wheel, or one group of a join) from a valid start. `others` is
// the size of the rest of the wheel, added to every size reported. The smallest wheel any
// thread reached, the lowest thread first among equals.
WheelTickets AnnealPart(const WheelParams& params, const WheelTickets& start, qint64 target,
                        PartBudget budget, int threads, quint64 seed, int others, SearchRun& run,
                        const WheelAnnealer::Needed& needed = {}) {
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

    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back(work, i);
        for (std::thread& thread : pool)
            thread.join();
    }
    const auto smallest =
        std::min_element(bests.begin(), bests.end(), [](const ThreadBest& a, const ThreadBest& b) {
            return a.tickets.size() < b.tickets.size();
        });
    return smallest->tickets;
}

// `from` completed greedily; empty when stopped.
WheelTickets GreedyStart(const WheelParams& params, quint64 seed, SearchRun& run,
                         const WheelAnnealer::Needed& needed = {}, const WheelTickets& from = {}) {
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

// How many numbers a design may be grown by, and the moves each covering added for a new
// number may take (its (t-1)-sets are far fewer, and its search ends sooner).
constexpr int kGrowthReach = 4;
constexpr qint64 kGrowthMoves = 400'000;

// A covering grown from a design on fewer numbers, a number x at a time: the t-sets holding x
// are met by x joined to a covering of the (t-1)-sets of the numbers before it, in tickets of
// k-1, built by a short search of its own. Empty when no design is near enough, or when stopped.
WheelTickets GrownFromSmallerDesign(const WheelParams& params, quint64 seed,
                                    const WheelOptions& options, SearchRun& run) {
    if (!params.IsCovering())
        return {};
    for (int fewer = 1; fewer <= kGrowthReach && params.v - fewer > params.k; ++fewer) {
        WheelTickets wheel = SteinerWheel({params.v - fewer, params.k, params.t, params.t});
        if (wheel.empty())
            continue;
        for (int x = params.v - fewer + 1; x <= params.v; ++x) {
            const WheelResult below = BuildWheel(
                {x - 1, params.k - 1, params.t - 1, params.t - 1},
                SubSearchOptions(options, run, kGrowthMoves, SplitMix(seed + quint64(x))));
            if (!below.verdict.Holds())
                return {};
            for (WheelTicket ticket : below.tickets) {
                ticket.push_back(x);
                PadTicket(ticket, params.k);
                wheel.push_back(ticket);
            }
        }
        std::sort(wheel.begin(), wheel.end());
        wheel.erase(std::unique(wheel.begin(), wheel.end()), wheel.end());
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
    std::vector<WheelTickets> starts = ConstructedStarts(params);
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

QString TooLarge(const WheelParams& params) {
    return QCoreApplication::translate("WheelSearch",
                                       "This wheel is too large to build: %1 numbers with "
                                       "\"%2 if %3\" needs more sets checked than the search can "
                                       "hold.")
        .arg(params.v)
        .arg(params.t)
        .arg(params.m);
}

struct Group {
    int first = 0; // 0-based
    int size = 0;
    // The group's wheel answers "t if m" for this m: t for a covering of its t-sets.
    int m = 0;
};

WheelParams GroupParams(const WheelParams& params, const Group& group) {
    return {group.size, params.k, params.t, group.m};
}

// For a lotto design too large to search whole: numbers split into g groups with
// g (t - 1) < m, so any m drawn numbers put t in one group, and a covering of each group that
// meets every t of its numbers. Empty when the groups would be too large too.
std::vector<Group> JoinGroups(const WheelParams& params) {
    const int count = std::max(1, (params.m - 1) / (params.t - 1));
    std::vector<Group> groups;
    int first = 0;
    for (int i = 0; i < count; ++i) {
        const int size = params.v / count + (i < params.v % count ? 1 : 0);
        groups.push_back({first, size, params.t});
        first += size;
    }
    for (const Group& group : groups) {
        if (!WheelAnnealer::Fits({group.size, params.k, params.t, params.t}))
            return {};
    }
    return groups;
}

// A way to join a lotto design: groups of the numbers, each to be met by a covering of its
// t-sets, and tickets fixed beforehand (numbers 1..v).
struct Join {
    std::vector<Group> groups;
    WheelTickets fixed;
};

// How far the splits tried for a join go from the even one.
constexpr int kSplitReach = 3;

// For "3 if 6": two groups with their coverings and a small group of c numbers (2 <= c < k)
// held whole by tickets that each add k - c numbers of the first group, every number of that
// group but one among them. Six drawn numbers put 3 in the first or second group, or 3 in the
// small group (held whole), or 2 in each group: then the small group's 2 and one of the first
// group's 2 share a ticket. For 49 numbers, 22 + 22 + 5 join into 77 + 77 + 21 tickets.
Join JoinWithSmallGroup(const WheelParams& params, int first, int second) {
    const int small = params.v - first - second;
    const int width = params.k - small;
    Join join{{{0, first, params.t}, {first, second, params.t}}, {}};
    for (int from = 0; from < first - 1; from += width) {
        WheelTicket ticket;
        for (int n = first + second + 1; n <= params.v; ++n)
            ticket.push_back(n);
        for (int i = 0; i < width; ++i)
            ticket.push_back(1 + (from + i) % first);
        std::sort(ticket.begin(), ticket.end());
        join.fixed.push_back(ticket);
    }
    return join;
}

// The joins tried: the even split, and for two groups a few uneven ones, since a design that
// fits one side can outweigh the balance ("3 if 6" of 49 joins 26 and 23 numbers into fewer
// tickets than 25 and 24); for "3 if 6" also two groups beside a small one.
std::vector<Join> JoinChoices(const WheelParams& params) {
    std::vector<Join> joins;
    const std::vector<Group> even = JoinGroups(params);
    if (even.empty())
        return joins;
    joins.push_back({even, {}});
    if (even.size() != 2)
        return joins;
    const auto fits = [&](int size) {
        return WheelAnnealer::Fits({size, params.k, params.t, params.t});
    };
    for (int shift = 1; shift <= kSplitReach && even[1].size - shift >= 1; ++shift) {
        const int first = even[0].size + shift;
        if (fits(first))
            joins.push_back({{{0, first, params.t}, {first, params.v - first, params.t}}, {}});
    }
    if (params.t != 3 || params.m != 6)
        return joins;
    for (int small = std::max(2, params.k - 2); small < params.k; ++small) {
        const int half = (params.v - small) / 2;
        for (int first = std::max(params.k, half - kSplitReach); first <= half; ++first) {
            const int second = params.v - small - first;
            if (fits(second))
                joins.push_back(JoinWithSmallGroup(params, first, second));
        }
    }
    return joins;
}

// Two groups may also share the draw unevenly: m drawn numbers put t in the first group or
// m + 1 - t in the second, so a design on the first (at its bound already) can stand beside a
// lotto design on the rest. "3 if 6" of 40 numbers: 77 tickets on 22 and "3 if 4" on 18.
std::vector<Join> DesignAndLottoJoins(const WheelParams& params) {
    std::vector<Join> joins;
    const int rest = params.m + 1 - params.t;
    if (rest <= params.t)
        return joins;
    for (int first = params.k + 1; first < params.v; ++first) {
        const Group second{first, params.v - first, rest};
        if (WheelAnnealer::Fits(GroupParams(params, second)) &&
            !SteinerWheel({first, params.k, params.t, params.t}).empty())
            joins.push_back({{{0, first, params.t}, second}, {}});
    }
    return joins;
}

// A lotto design's greedy wheel is far above what a short search makes of it (58 against 26
// tickets for "3 if 4" of 18 numbers), so a join's lotto groups are judged by a short search of
// their own: about a second of moves on one thread, seeded, within a quarter of the caller's
// time left and its cancel. Empty when stopped, or when the search had no whole wheel in time.
constexpr qint64 kGroupSearchWork = 40'000'000;
constexpr double kGroupSearchShare = 0.25;

WheelTickets ShortSearch(const WheelParams& part, quint64 seed, const WheelOptions& options,
                         SearchRun& run) {
    WheelOptions search = SubSearchOptions(
        options, run, std::max<qint64>(1, kGroupSearchWork / WheelAnnealer::MoveWork(part)), seed);
    if (options.seconds > 0)
        search.seconds = std::max(0.001, (options.seconds - run.Elapsed()) * kGroupSearchShare);
    const WheelResult result = BuildWheel(part, search);
    run.CheckClock();
    return result.verdict.Holds() && !run.Stopped() ? result.tickets : WheelTickets{};
}

// The starting wheel of every group of a join, numbered within the group (none for a group of
// fewer than its m numbers); fewer wheels than groups when stopped. Joins share groups, so the
// starts are kept by size and guarantee.
std::vector<WheelTickets> GroupStarts(const WheelParams& params, const std::vector<Group>& groups,
                                      quint64 seed, const WheelOptions& options, SearchRun& run,
                                      std::map<std::pair<int, int>, WheelTickets>& made) {
    std::vector<WheelTickets> wheels;
    for (const Group& group : groups) {
        const WheelParams part = GroupParams(params, group);
        if (part.v < part.m) {
            wheels.emplace_back();
        } else if (part.FitsOneTicket()) {
            WheelTicket all;
            for (int n = 1; n <= part.v; ++n)
                all.push_back(n);
            wheels.push_back({all});
        } else {
            auto found = made.find({part.v, part.m});
            if (found == made.end()) {
                const quint64 partSeed = seed + quint64(part.v);
                WheelTickets start = part.IsCovering() ? StartingWheel(part, partSeed, options, run)
                                                       : ShortSearch(part, partSeed, options, run);
                if (start.empty())
                    break;
                found = made.emplace(std::pair{part.v, part.m}, std::move(start)).first;
            }
            wheels.push_back(found->second);
        }
    }
    return wheels;
}

// Three or more groups need not be even: any sizes making v put t of m drawn numbers in one
// group, and coverings of some sizes hold far more numbers per ticket than others (tickets of
// 6 meet every pair of 9 numbers in 3 tickets, of 12 numbers only in 6). So every size within
// reach of the even split gets a short search, and the sizes whose coverings sum least are
// chosen: "2 if 6" of 59 numbers is 9 + 9 + 13 + 14 + 14 numbers in 3 + 3 + 7 + 7 + 7 = 27
// tickets, where the even split takes 30. The searches share a quarter of the time left, the
// sizes nearest the even split first; a size not searched in time is left out, and the even
// split stands when its own sizes were not. The searched wheels go into `made`.
std::vector<Group> CheapestPartition(const WheelParams& params, const std::vector<Group>& even,
                                     quint64 seed, const WheelOptions& options, SearchRun& run,
                                     std::map<std::pair<int, int>, WheelTickets>& made) {
    const int count = int(even.size());
    const int low = std::max(1, params.v / count - kSplitReach);
    const int high = std::min(params.v, (params.v + count - 1) / count + kSplitReach);
    WheelOptions partOptions = options;
    if (options.seconds > 0)
        partOptions.seconds = run.Elapsed() + (options.seconds - run.Elapsed()) * kGroupSearchShare;
    // Tickets for each size; -1 where none was found.
    std::vector<int> cost(std::size_t(high + 1), -1);
    std::vector<int> order;
    for (int size = low; size <= high; ++size)
        order.push_back(size);
    const int middle = params.v / count;
    std::stable_sort(order.begin(), order.end(), [middle](int a, int b) {
        return std::abs(a - middle) < std::abs(b - middle);
    });
    for (const int size : order) {
        const WheelParams part{size, params.k, params.t, params.t};
        if (part.v < part.t) {
            cost[std::size_t(size)] = 0;
        } else if (part.FitsOneTicket()) {
            cost[std::size_t(size)] = 1;
        } else if (WheelAnnealer::Fits(part)) {
            if (partOptions.seconds > 0 && run.Elapsed() >= partOptions.seconds)
                continue;
            auto found = made.find({part.v, part.m});
            if (found == made.end()) {
                WheelTickets searched = ShortSearch(part, seed + quint64(part.v), partOptions, run);
                if (run.Stopped())
                    return even;
                if (searched.empty())
                    continue;
                found = made.emplace(std::pair{part.v, part.m}, std::move(searched)).first;
            }
            cost[std::size_t(size)] = int(found->second.size());
        }
    }
    // best[g][n]: the fewest tickets of g groups making n numbers; the last size taken.
    constexpr int kNone = std::numeric_limits<int>::max();
    std::vector<std::vector<int>> best(std::size_t(count + 1),
                                       std::vector<int>(std::size_t(params.v + 1), kNone));
    std::vector<std::vector<int>> last = best;
    best[0][0] = 0;
    for (int g = 1; g <= count; ++g) {
        for (int n = 0; n <= params.v; ++n) {
            for (int size = low; size <= std::min(high, n); ++size) {
                const int before = best[std::size_t(g - 1)][std::size_t(n - size)];
                const int here = cost[std::size_t(size)];
                if (before == kNone || here < 0 ||
                    before + here >= best[std::size_t(g)][std::size_t(n)])
                    continue;
                best[std::size_t(g)][std::size_t(n)] = before + here;
                last[std::size_t(g)][std::size_t(n)] = size;
            }
        }
    }
    if (best[std::size_t(count)][std::size_t(params.v)] == kNone)
        return even;
    std::vector<int> sizes;
    for (int g = count, n = params.v; g > 0; --g) {
        sizes.push_back(last[std::size_t(g)][std::size_t(n)]);
        n -= sizes.back();
    }
    std::sort(sizes.begin(), sizes.end());
    std::vector<Group> groups;
    int first = 0;
    for (const int size : sizes) {
        groups.push_back({first, size, params.t});
        first += size;
    }
    return groups;
}

int TicketCount(const std::vector<WheelTickets>& wheels) {
    int count = 0;
    for (const WheelTickets& wheel : wheels)
        count += int(wheel.size());
    return count;
}

// The join whose starting wheels and fixed tickets are fewest, with its groups' wheels
// numbered within each group; no groups when none fits or when stopped.
struct ChosenJoin {
    Join join;
    std::vector<WheelTickets> wheels;

    int Size() const { return TicketCount(wheels) + int(join.fixed.size()); }
    // Numbers 1..v.
    WheelTickets Tickets(int k) const {
        WheelTickets tickets;
        for (std::size_t i = 0; i < join.groups.size(); ++i) {
            for (WheelTicket ticket : wheels[i]) {
                for (int& n : ticket)
                    n += join.groups[i].first;
                PadTicket(ticket, k);
                tickets.push_back(ticket);
            }
        }
        tickets.insert(tickets.end(), join.fixed.begin(), join.fixed.end());
        return tickets;
    }
};

// The join whose starting wheels are fewest. A join with a lotto group starts from a searched
// wheel and the others mostly from greedy ones, so before one wins, the coverings of the best
// other join get the same short search, and that join keeps a tie: "3 if 6" of 36 numbers
// starts at 77 + 11 as 22 and 14, but 18 and 18 anneal to fewer.
ChosenJoin ChooseJoin(const WheelParams& params, quint64 seed, const WheelOptions& options,
                      SearchRun& run) {
    ChosenJoin coverings;
    std::map<std::pair<int, int>, WheelTickets> made;
    std::vector<Join> joins = JoinChoices(params);
    if (!joins.empty() && joins.front().groups.size() >= 3)
        joins.front().groups =
            CheapestPartition(params, joins.front().groups, seed, options, run, made);
    for (const Join& join : joins) {
        std::vector<WheelTickets> starts =
            GroupStarts(params, join.groups, seed, options, run, made);
        if (starts.size() != join.groups.size())
            return {};
        const int size = TicketCount(starts) + int(join.fixed.size());
        if (coverings.join.groups.empty() || size < coverings.Size())
            coverings = {join, std::move(starts)};
    }
    // The design-and-lotto joins come after, so that a short time limit still finds the
    // others; one whose short search could not finish is passed over.
    ChosenJoin mixed;
    for (const Join& join : DesignAndLottoJoins(params)) {
        std::vector<WheelTickets> starts =
            GroupStarts(params, join.groups, seed, options, run, made);
        const int size = TicketCount(starts);
        if (starts.size() == join.groups.size() &&
            (mixed.join.groups.empty() || size < mixed.Size()))
            mixed = {join, std::move(starts)};
    }
    if (mixed.join.groups.empty() || mixed.Size() >= coverings.Size())
        return coverings;
    // Groups of the same size share one search.
    std::map<int, WheelTickets> searched;
    for (std::size_t i = 0; i < coverings.join.groups.size(); ++i) {
        const WheelParams part = GroupParams(params, coverings.join.groups[i]);
        if (part.v < part.m || part.FitsOneTicket() ||
            qint64(coverings.wheels[i].size()) <= WheelLowerBound(part))
            continue;
        auto found = searched.find(part.v);
        if (found == searched.end())
            found =
                searched.emplace(part.v, ShortSearch(part, seed + quint64(part.v), options, run))
                    .first;
        if (!found->second.empty() && found->second.size() < coverings.wheels[i].size())
            coverings.wheels[i] = found->second;
    }
    return mixed.Size() < coverings.Size() ? mixed : coverings;
}

// Anneals the wheels of a join's groups in turn, the seconds and the moves (0: none) shared
// out in proportion to the sets each group's wheel must meet. The moves are those of the whole
// wheel, and a group's move costs far less (one of a pair covering of 12 numbers, a
// ninety-thousandth of one of "2 if 6" of 59), so a group gets the work of its share, counted
// in its own moves.
void AnnealJoin(const WheelParams& params, ChosenJoin& chosen, double seconds, qint64 moves,
                int threads, quint64 seed, SearchRun& run) {
    std::vector<WheelParams> parts;
    qint64 weights = 0;
    const auto searched = [](const WheelParams& part) {
        return part.v >= part.m && !part.FitsOneTicket();
    };
    for (const Group& group : chosen.join.groups) {
        parts.push_back(GroupParams(params, group));
        if (searched(parts.back()))
            weights += SubsetCount(group.size, group.m);
    }
    const double start = run.Elapsed();
    qint64 weightsLeft = weights;
    for (std::size_t i = 0; i < parts.size() && !run.Stopped(); ++i) {
        const WheelParams& part = parts[i];
        if (!searched(part))
            continue;
        const qint64 weight = SubsetCount(part.v, part.m);
        PartBudget share;
        if (seconds > 0) {
            const double left = seconds - (run.Elapsed() - start);
            share.seconds = std::max(0.0, left * double(weight) / double(weightsLeft));
        }
        if (moves > 0) {
            const double work = double(moves) * double(WheelAnnealer::MoveWork(params)) *
                                double(weight) / double(weights);
            share.moves = qint64(std::clamp(work / double(WheelAnnealer::MoveWork(part)), 1.0,
                                            double(std::numeric_limits<qint64>::max() / 2)));
        }
        weightsLeft -= weight;
        const int others = chosen.Size() - int(chosen.wheels[i].size());
        chosen.wheels[i] = AnnealPart(part, chosen.wheels[i], WheelLowerBound(part), share, threads,
                                      seed + i, others, run);
    }
}

// Most of Turán's triples have two numbers in one part and one in the next, and a ticket of
// k - 2 numbers of a part and 2 of the next holds the most of them. So for each part, a
// covering of its pairs in tickets of k - 2 (a short search of its own) beside each pair of
// the next part, in turn: every such triple once, in about 3 C(v/3, k-2, 2) v/6 tickets. Each
// pair gets the covering's numbers shuffled afresh, so that the triples inside the part fall
// in many tickets too; the rest are met greedily. Empty when stopped. A short search finds
// pair coverings within a ticket of what eight times as long finds.
//
// With tickets of six, a part of about 16 numbers takes the seven affine planes of order 4
// on 16 points in turn instead: each holds every pair of the part, and together they hold
// every triple of it, which shuffled coverings leave to a few dozen more tickets. A part of
// 14 or 15 numbers uses the planes' lines without the missing points, and the one or two
// numbers of a part of 17 or 18 beyond the planes are met greedily. "3 if 4" of 48 numbers
// so comes to 480 tickets, against about 540 from shuffled coverings after 10 s of search;
// parts of other sizes do better shuffled (38 numbers, in parts of 12 and 13: 274 against
// 296; 57, in parts of 19: 963 against 995).
constexpr qint64 kPairCoveringMoves = 50'000;
constexpr std::size_t kPlanesLeast = 14;
constexpr std::size_t kPlanesMost = 18;

WheelTickets TuranProductStart(const WheelParams& triples, const WheelAnnealer::Needed& needed,
                               quint64 seed, const WheelOptions& options, SearchRun& run) {
    const int v = triples.v;
    std::array<std::vector<int>, 3> parts;
    for (int n = 1; n <= v; ++n)
        parts[std::size_t((n - 1) * 3 / v)].push_back(n);
    std::mt19937_64 shuffle(SplitMix(seed ^ 0x7A4ULL));
    WheelTickets tickets;
    const std::vector<WheelTickets> planes =
        triples.k == 6 ? SixteenPointAffinePlanes() : std::vector<WheelTickets>{};
    // By the size of the part: parts of one size share their covering. Its tickets hold
    // places in the part, from 0.
    std::map<std::size_t, WheelTickets> pairCoverings;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::vector<int> part = parts[i];
        const std::vector<int>& next = parts[(i + 1) % parts.size()];
        if (part.size() < 2 || next.size() < 2)
            continue;
        const bool byPlanes =
            !planes.empty() && part.size() >= kPlanesLeast && part.size() <= kPlanesMost;
        auto pairs = pairCoverings.find(part.size());
        if (!byPlanes && pairs == pairCoverings.end()) {
            const WheelResult built =
                BuildWheel({int(part.size()), triples.k - 2, 2, 2},
                           SubSearchOptions(options, run, kPairCoveringMoves, SplitMix(seed + i)));
            if (!built.verdict.Holds())
                return {};
            WheelTickets places = built.tickets;
            for (WheelTicket& ticket : places) {
                for (int& n : ticket)
                    --n;
            }
            pairs = pairCoverings.emplace(part.size(), places).first;
        }
        for (std::size_t j = 0; j < next.size(); j += 2) {
            if (!byPlanes)
                std::shuffle(part.begin(), part.end(), shuffle);
            const WheelTickets& layer = byPlanes ? planes[(j / 2) % planes.size()] : pairs->second;
            // An odd last number goes with the first.
            const int second = j + 1 < next.size() ? next[j + 1] : next.front();
            for (const WheelTicket& places : layer) {
                WheelTicket ticket{next[j], second};
                for (const int place : places) {
                    if (std::size_t(place) < part.size())
                        ticket.push_back(part[std::size_t(place)]);
                }
                PadTicket(ticket, triples.k);
                tickets.push_back(ticket);
            }
        }
    }
    return GreedyStart(triples, seed, run, needed, tickets);
}

// "3 if 4" as a covering of Turán's triples: a far smaller wheel than the search finds for all
// 4-sets once the numbers are many (of 49 numbers with tickets of six, about 530 tickets
// against 828 in 10 s), though a larger one for few numbers (27 against 26 of 18). Started
// from the smaller of the greedy covering and the one above. The covering's moves look at
// triples, so its move budget is the work of `budget.moves` moves of the whole wheel. Empty
// when stopped before the first covering was whole.
WheelTickets TuranWheel(const WheelParams& params, PartBudget budget, int threads, quint64 seed,
                        const WheelOptions& options, SearchRun& run) {
    const WheelParams triples{params.v, params.k, params.t, params.t};
    const int v = params.v;
    const WheelAnnealer::Needed needed = [v](const WheelMask& set) {
        return InTuranTriples(v, set);
    };
    WheelTickets start = GreedyStart(triples, seed, run, needed);
    if (start.empty())
        return {};
    if (params.k >= 4) {
        WheelTickets product = TuranProductStart(triples, needed, seed, options, run);
        if (!product.empty() && product.size() < start.size())
            start = std::move(product);
    }
    run.Report(int(start.size()));
    if (budget.moves > 0)
        budget.moves = std::max<qint64>(1, budget.moves * WheelAnnealer::MoveWork(params) /
                                               WheelAnnealer::MoveWork(triples));
    return AnnealPart(triples, start, WheelLowerBound(params), budget, threads, seed, 0, run,
                      needed);
}

bool CoversTuranTriples(const WheelParams& params) {
    return params.t == 3 && params.m == 4;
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
        result.verdict = VerifyWheel(result.params, result.tickets, options.cancel);
        if (result.verdict.cancelled)
            result.stop = WheelStop::Cancelled;
    }
    result.moves = run.Moves();
    result.seconds = run.Elapsed();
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
