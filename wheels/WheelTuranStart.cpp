#include "wheels/WheelTuranStart.h"

#include "wheels/WheelBound.h"
#include "wheels/WheelConstructions.h"
#include "wheels/WheelStarts.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>

namespace WheelSearchInternal {

namespace {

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

} // namespace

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
    const WheelAnnealer::Needed needed = [v](const NumberMask& set) {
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
} // namespace WheelSearchInternal
