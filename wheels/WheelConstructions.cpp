#include "wheels/WheelConstructions.h"

#include "runtime/Chances.h"
#include "wheels/WheelDesignBlocks.h"
#include "wheels/WheelOrbits.h"
#include "wheels/WheelRun.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <numeric>
#include <queue>
#include <random>
#include <set>

using namespace WheelDesigns::detail;

namespace {

// How many numbers beyond the player's a design may have to give a start by dropping them.
constexpr int kLargerDesignReach = 3;
// Below this many numbers the annealing alone reaches the smallest wheels known.
constexpr int kLeastCyclic = 13;
// The cyclic wheels tried hold 0 to this many numbers fixed: which does best varies (C(17,6,4)
// 210 with 2 fixed, C(20,6,4) 442 with 3, C(24,6,4) 990 with 4, in 10 million moves each).
constexpr int kMostFixed = 4;
constexpr quint64 kCyclicSeed = 0x6f72626974;
// A cyclic move looks at the C(k, t) t-sets of a ticket twice: with more than this many (tickets
// of nine and "6 if 6", 84) one round takes over ten seconds, and C(20,9,6) found nothing in it.
constexpr quint64 kMostCyclicSubsets = 35;

// The groups whose orbits make the wheels tried: the cyclic turns with 0 to kMostFixed numbers
// fixed, the ones that usually do best first, and two runs turned at once with the numbers
// left over (0 or 1) fixed, and two more (C(18,6,4) 236 with two runs of 8, against 245 with
// one cycle of 15).
std::vector<NumberGroup> OrbitGroups(int v) {
    std::vector<NumberGroup> groups;
    for (int fixed = 0; fixed < kMostFixed; ++fixed)
        groups.push_back(CyclicTurns(v, fixed));
    groups.push_back(ParallelTurns(v, 2, v % 2 + 2));
    groups.push_back(CyclicTurns(v, kMostFixed));
    groups.push_back(ParallelTurns(v, 2, v % 2));
    return groups;
}

// Calls `fn` with the colexicographic rank among the t-subsets of 0..v-1 of every set made of
// `extra` (-1 for none) and enough points of the sorted `block` to make t.
// C(n, r) for the t-sets of a design's numbers. The designs known hold t of at most 6, and
// C(99, 6) fits with room to spare.
qint64 DesignCount(int n, int r) {
    return qint64(*Chances::Binomial(n, r));
}

template <typename Fn> void ForEachSetWith(const Block& block, int extra, int t, const Fn& fn) {
    std::array<int, 32> picked{};
    const int wanted = extra >= 0 ? t - 1 : t;
    const auto visit = [&](const auto& self, std::size_t from, int count) -> void {
        if (count == wanted) {
            qint64 rank = 0;
            int place = 1;
            bool placed = extra < 0;
            for (int i = 0; i < count; ++i) {
                if (!placed && extra < picked[std::size_t(i)]) {
                    rank += DesignCount(extra, place++);
                    placed = true;
                }
                rank += DesignCount(picked[std::size_t(i)], place++);
            }
            if (!placed)
                rank += DesignCount(extra, place);
            fn(rank);
            return;
        }
        for (std::size_t i = from; i + std::size_t(wanted - count) <= block.size(); ++i) {
            picked[std::size_t(count)] = block[i];
            self(self, i + 1, count + 1);
        }
    };
    visit(visit, 0, 0);
}

} // namespace

WheelTickets WheelFromLargerDesign(const WheelParams& params) {
    if (!params.IsCovering() || params.FitsOneTicket())
        return {};
    for (int extra = 1; extra <= kLargerDesignReach && params.v + extra <= kWheelMaxNumbers;
         ++extra) {
        const WheelTickets design = SteinerWheel({params.v + extra, params.k, params.t, params.t});
        if (design.empty())
            continue;
        std::set<WheelTicket> tickets;
        for (WheelTicket ticket : design) {
            ticket.erase(
                std::remove_if(ticket.begin(), ticket.end(), [&](int n) { return n > params.v; }),
                ticket.end());
            PadTicket(ticket, params.k);
            tickets.insert(ticket);
        }
        return WheelTickets(tickets.begin(), tickets.end());
    }
    return {};
}

WheelTickets WheelFromSmallerTickets(const WheelParams& params) {
    if (!params.IsCovering() || params.FitsOneTicket() || params.t < 2)
        return {};
    Blocks design = SteinerBlocks(params.v, params.k - 1, params.t - 1);
    if (design.empty())
        return {};
    for (Block& block : design)
        std::sort(block.begin(), block.end());
    std::vector<char> met(std::size_t(DesignCount(params.v, params.t)), 0);
    std::vector<char> used(design.size(), 0);
    // A design ticket with `extra` added: it meets the t-sets of its own numbers, which any
    // extension of it meets, and those holding `extra` and t-1 of its numbers.
    struct Extension {
        int block;
        int extra;
    };
    std::vector<Extension> extensions;
    for (int b = 0; b < int(design.size()); ++b) {
        for (int x = 0; x < params.v; ++x) {
            if (!std::binary_search(design[std::size_t(b)].begin(), design[std::size_t(b)].end(),
                                    x))
                extensions.push_back({b, x});
        }
    }
    const auto forEachMet = [&](const Extension& e, const auto& fn) {
        const Block& block = design[std::size_t(e.block)];
        if (!used[std::size_t(e.block)])
            ForEachSetWith(block, -1, params.t, fn);
        ForEachSetWith(block, e.extra, params.t, fn);
    };
    const auto gain = [&](const Extension& e) {
        int count = 0;
        forEachMet(e, [&](qint64 rank) { count += met[std::size_t(rank)] == 0; });
        return count;
    };
    // Largest gain first, the earliest extension among equals; a gain read from the queue may
    // have fallen since, and is then put back as it now stands.
    std::priority_queue<std::pair<int, int>> queue;
    for (int i = 0; i < int(extensions.size()); ++i)
        queue.push({gain(extensions[std::size_t(i)]), -i});
    Blocks blocks;
    while (!queue.empty()) {
        const auto [listed, negated] = queue.top();
        queue.pop();
        const Extension& e = extensions[std::size_t(-negated)];
        const int now = gain(e);
        if (now == 0)
            continue;
        if (now < listed) {
            queue.push({now, negated});
            continue;
        }
        forEachMet(e, [&](qint64 rank) { met[std::size_t(rank)] = 1; });
        used[std::size_t(e.block)] = 1;
        Block ticket = design[std::size_t(e.block)];
        ticket.push_back(e.extra);
        blocks.push_back(ticket);
    }
    return Numbered(blocks);
}

bool InTuranTriples(int v, const NumberMask& triple) {
    std::array<int, 3> inPart{};
    for (int n = 0; n < v; ++n) {
        if (triple.Has(n))
            ++inPart[std::size_t(n * 3 / v)];
    }
    for (std::size_t part = 0; part < 3; ++part) {
        if (inPart[part] == 3 || (inPart[part] == 2 && inPart[(part + 1) % 3] == 1))
            return true;
    }
    return false;
}

std::vector<WheelTickets> ResolvableTriples(int n, int classes, quint64 seed,
                                            const std::function<bool()>& stopped) {
    // Each class is n points dealt into ceil(n/3) triples, the places left over filled with
    // points dealt already. A move swaps two points of one class between
    // two of its triples; the cost is the pairs no triple holds. Worse moves are taken with
    // a chance that falls as the search goes on, so that it does not freeze in a corner.
    constexpr qint64 kMaxMoves = 4'000'000;
    constexpr qint64 kCheckEvery = 1 << 16;
    if (n < 3 || classes < 1)
        return {};
    const int triples = (n + 2) / 3;
    const int places = 3 * triples;
    std::mt19937_64 rng(seed);
    std::vector<std::vector<int>> dealt(std::size_t(classes),
                                        std::vector<int>(std::size_t(places), 0));
    std::vector<int> held(std::size_t(n * n), 0);
    qint64 unheld = qint64(n) * (n - 1) / 2;
    const auto change = [&](int a, int b, int by) {
        if (a == b)
            return;
        int& count = held[std::size_t(std::min(a, b) * n + std::max(a, b))];
        unheld += (count == 0 ? -1 : 0);
        count += by;
        unheld += (count == 0 ? 1 : 0);
    };
    const auto changeTriple = [&](const int* t, int by) {
        change(t[0], t[1], by);
        change(t[0], t[2], by);
        change(t[1], t[2], by);
    };
    // The places left over take different points, so that no point is dealt three times and
    // a class without a point twice in one triple always exists.
    std::vector<int> points(static_cast<std::size_t>(n));
    std::iota(points.begin(), points.end(), 0);
    for (std::vector<int>& deal : dealt) {
        std::shuffle(points.begin(), points.end(), rng);
        for (int i = 0; i < places; ++i)
            deal[std::size_t(i)] = i < n ? i : points[std::size_t(i - n)];
        std::shuffle(deal.begin(), deal.end(), rng);
    }
    // A triple may then hold a point twice; the moves below never make one so, and fixing the
    // start is a matter of redealing until none does.
    for (std::vector<int>& deal : dealt) {
        const auto repeats = [&] {
            for (int t = 0; t < triples; ++t) {
                const int* p = &deal[std::size_t(3 * t)];
                if (p[0] == p[1] || p[0] == p[2] || p[1] == p[2])
                    return true;
            }
            return false;
        };
        while (repeats())
            std::shuffle(deal.begin(), deal.end(), rng);
        for (int t = 0; t < triples; ++t)
            changeTriple(&deal[std::size_t(3 * t)], 1);
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    double temperature = 0.15;
    for (qint64 move = 1; unheld > 0; ++move) {
        if (move % kCheckEvery == 0) {
            if (move >= kMaxMoves || stopped())
                return {};
            temperature = std::max(0.02, temperature * 0.99);
        }
        std::vector<int>& deal = dealt[std::size_t(rng() % quint64(classes))];
        const int i = int(rng() % quint64(places));
        const int j = int(rng() % quint64(places));
        if (i / 3 == j / 3)
            continue;
        int* first = &deal[std::size_t(i / 3 * 3)];
        int* second = &deal[std::size_t(j / 3 * 3)];
        const int a = deal[std::size_t(i)];
        const int b = deal[std::size_t(j)];
        if (a == b || std::count(first, first + 3, b) > 0 || std::count(second, second + 3, a) > 0)
            continue;
        const auto swapPoints = [&] {
            changeTriple(first, -1);
            changeTriple(second, -1);
            std::swap(deal[std::size_t(i)], deal[std::size_t(j)]);
            changeTriple(first, 1);
            changeTriple(second, 1);
        };
        const qint64 before = unheld;
        swapPoints();
        const qint64 rise = unheld - before;
        if (rise > 0 && chance(rng) >= std::exp(-double(rise) / temperature))
            swapPoints(); // back
    }
    std::vector<WheelTickets> resolved;
    for (const std::vector<int>& deal : dealt) {
        WheelTickets parallel;
        for (int t = 0; t < triples; ++t) {
            WheelTicket triple(deal.begin() + 3 * t, deal.begin() + 3 * t + 3);
            std::sort(triple.begin(), triple.end());
            parallel.push_back(triple);
        }
        resolved.push_back(parallel);
    }
    return resolved;
}

std::vector<WheelTickets> ConstructedStarts(const WheelParams& params,
                                            const ConstructionBudget& budget) {
    std::vector<WheelTickets> starts;
    starts.push_back(WheelFromLargerDesign(params));
    starts.push_back(WheelFromSmallerTickets(params));
    const bool cyclic = params.IsCovering() && params.t >= 3 && params.v >= kLeastCyclic &&
                        !(params.t == 3 && params.k >= 6) && budget.orbitMoves > 0 &&
                        *Chances::Binomial(params.k, params.t) <= kMostCyclicSubsets;
    if (!cyclic)
        return starts;
    const std::vector<NumberGroup> groups = OrbitGroups(params.v);
    const int count = int(groups.size());
    const int threads = std::max(1, budget.threads);
    // One round of the groups; with a time budget, more rounds from other seeds while it
    // lasts, since which seed finds the smallest varies as much as which group does. The
    // first round shares the time evenly, so a short budget still tries every group.
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    std::atomic_int next{0};
    std::mutex foundMutex;
    // By run, so that a budget of moves gives the same starts in the same order however the
    // threads interleave.
    std::vector<std::pair<int, WheelTickets>> found;
    const auto work = [&](int) {
        while (true) {
            const int run = next++;
            const int round = run / count;
            if (round > 0 && (budget.seconds <= 0 || elapsed() >= budget.seconds))
                return;
            // The runs of the first round go in batches of one a thread.
            const double share = std::min(1.0, double(run / threads + 1) * threads / double(count));
            const double until = round == 0 ? budget.seconds * share : budget.seconds;
            const auto stopped = [&] {
                if (budget.stopped && budget.stopped())
                    return true;
                return budget.seconds > 0 && elapsed() >= until;
            };
            if (stopped())
                return;
            WheelTickets wheel = GroupWheel(params, groups[std::size_t(run % count)],
                                            budget.orbitMoves, kCyclicSeed + quint64(run), stopped);
            std::lock_guard lock(foundMutex);
            found.emplace_back(run, std::move(wheel));
        }
    };
    WheelSearchInternal::OnThreads(threads, work);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [run, wheel] : found)
        starts.push_back(std::move(wheel));
    return starts;
}
