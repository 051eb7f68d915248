#include "wheels/WheelJoins.h"

#include "wheels/WheelBound.h"
#include "wheels/WheelConstructions.h"
#include "wheels/WheelStarts.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace WheelSearchInternal {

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

namespace {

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

} // namespace

int TicketCount(const std::vector<WheelTickets>& wheels) {
    int count = 0;
    for (const WheelTickets& wheel : wheels)
        count += int(wheel.size());
    return count;
}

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
} // namespace WheelSearchInternal
