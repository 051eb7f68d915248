#include "wheels/WheelConstructions.h"

#include "runtime/Chances.h"
#include "wheels/WheelOrbits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <deque>
#include <numeric>
#include <queue>
#include <random>
#include <set>

namespace {

// Blocks over points 0..v-1.
using Block = std::vector<int>;
using Blocks = std::vector<Block>;

// How many numbers beyond the player's a design may have to give a start by dropping them.
constexpr int kLargerDesignReach = 3;
// Below this many numbers the annealing alone reaches the smallest wheels known.
constexpr int kLeastCyclic = 13;
// The cyclic wheels tried hold 0 to this many numbers fixed: which does best varies (C(18,6,4)
// with 3 fixed, C(17,6,4) with 2).
constexpr int kMostFixed = 3;
constexpr quint64 kCyclicSeed = 0x6f72626974;
// A cyclic move looks at the C(k, t) t-sets of a ticket twice: with more than this many (tickets
// of nine and "6 if 6", 84) one round takes over ten seconds, and C(20,9,6) found nothing in it.
constexpr quint64 kMostCyclicSubsets = 35;

WheelTickets Numbered(const Blocks& blocks) {
    WheelTickets tickets;
    tickets.reserve(blocks.size());
    for (const Block& block : blocks) {
        WheelTicket ticket;
        for (const int point : block)
            ticket.push_back(point + 1);
        std::sort(ticket.begin(), ticket.end());
        tickets.push_back(ticket);
    }
    std::sort(tickets.begin(), tickets.end());
    return tickets;
}

bool IsPrime(int n) {
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d) {
        if (n % d == 0)
            return false;
    }
    return true;
}

// The 759 codewords of weight 8 of the extended binary Golay code, as blocks of 24 points.
Blocks GolayOctads() {
    // 1 + x^2 + x^4 + x^5 + x^6 + x^10 + x^11 generates the cyclic Golay code of length 23;
    // an overall parity bit in position 23 extends it.
    constexpr quint32 kGenerator = 0xC75;
    Blocks octads;
    for (quint32 message = 0; message < (1U << 12); ++message) {
        quint32 word = 0;
        for (int i = 0; i < 12; ++i) {
            if ((message >> i) & 1U)
                word ^= kGenerator << i;
        }
        if (std::popcount(word) % 2 != 0)
            word |= 1U << 23;
        if (std::popcount(word) != 8)
            continue;
        Block octad;
        for (quint32 rest = word; rest != 0; rest &= rest - 1)
            octad.push_back(std::countr_zero(rest));
        octads.push_back(octad);
    }
    return octads;
}

// The octads holding all of the points 24 - dropped .. 23, those points taken out: a Steiner
// system on 24 - dropped points with blocks of 8 - dropped and t = 5 - dropped.
Blocks GolayDesign(int dropped) {
    const int kept = 24 - dropped;
    Blocks design;
    for (Block octad : GolayOctads()) {
        const auto outside =
            std::count_if(octad.begin(), octad.end(), [&](int point) { return point >= kept; });
        if (outside != dropped)
            continue;
        octad.erase(
            std::remove_if(octad.begin(), octad.end(), [&](int point) { return point >= kept; }),
            octad.end());
        design.push_back(octad);
    }
    return design;
}

// GF(p^2) for an odd prime p as a + b w with w^2 a non-residue; a + b w is numbered a + p b.
class SquareField {
public:
    explicit SquareField(int p) : p_(p) {
        nonResidue_ = 2;
        while (IsSquare(nonResidue_))
            ++nonResidue_;
        inverse_.assign(std::size_t(p * p), 0);
        for (int x = 1; x < p * p; ++x) {
            for (int y = 1; y < p * p; ++y) {
                if (Multiply(x, y) == 1)
                    inverse_[std::size_t(x)] = y;
            }
        }
    }
    int Size() const { return p_ * p_; }
    int Add(int x, int y) const { return (x % p_ + y % p_) % p_ + p_ * ((x / p_ + y / p_) % p_); }
    int Multiply(int x, int y) const {
        const int a = x % p_, b = x / p_, c = y % p_, d = y / p_;
        return (a * c + nonResidue_ * b * d) % p_ + p_ * ((a * d + b * c) % p_);
    }
    int Inverse(int x) const { return inverse_[std::size_t(x)]; }

private:
    bool IsSquare(int n) const {
        for (int x = 1; x < p_; ++x) {
            if (x * x % p_ == n)
                return true;
        }
        return false;
    }
    int p_;
    int nonResidue_;
    std::vector<int> inverse_;
};

// The circles of the inversive plane of order p: the images of GF(p) and infinity on the
// projective line over GF(p^2) under its Möbius maps, every three points on exactly one. The
// maps are reached from translations by 1 and w, scalings and z -> 1/z.
Blocks InversivePlane(int p) {
    const SquareField field(p);
    const int infinity = field.Size();
    const int w = p; // a + b w with a = 0, b = 1
    const auto translate = [&](int z, int by) { return z == infinity ? z : field.Add(z, by); };
    const auto scale = [&](int z, int by) { return z == infinity ? z : field.Multiply(z, by); };
    const auto invert = [&](int z) {
        return z == infinity ? 0 : z == 0 ? infinity : field.Inverse(z);
    };

    Block base;
    for (int a = 0; a < p; ++a)
        base.push_back(a);
    base.push_back(infinity);
    std::set<Block> seen{base};
    std::deque<Block> pending{base};
    const auto reach = [&](const Block& from, const auto& map) {
        Block image;
        for (const int z : from)
            image.push_back(map(z));
        std::sort(image.begin(), image.end());
        if (seen.insert(image).second)
            pending.push_back(image);
    };
    while (!pending.empty()) {
        const Block circle = pending.front();
        pending.pop_front();
        reach(circle, [&](int z) { return translate(z, 1); });
        reach(circle, [&](int z) { return translate(z, w); });
        for (int by = 2; by < field.Size(); ++by)
            reach(circle, [&](int z) { return scale(z, by); });
        reach(circle, invert);
    }
    return Blocks(seen.begin(), seen.end());
}

// The lines of the projective plane over GF(p): points and lines are the nonzero triples whose
// first nonzero coordinate is 1, a point lying on a line when their dot product is 0.
Blocks ProjectivePlane(int p) {
    std::vector<std::array<int, 3>> triples;
    for (int x = 0; x < p; ++x) {
        for (int y = 0; y < p; ++y) {
            for (int z = 0; z < p; ++z) {
                const int first = x != 0 ? x : y != 0 ? y : z;
                if (first == 1)
                    triples.push_back({x, y, z});
            }
        }
    }
    Blocks lines;
    for (const auto& line : triples) {
        Block points;
        for (std::size_t i = 0; i < triples.size(); ++i) {
            const auto& point = triples[i];
            if ((line[0] * point[0] + line[1] * point[1] + line[2] * point[2]) % p == 0)
                points.push_back(int(i));
        }
        lines.push_back(points);
    }
    return lines;
}

// The lines of the affine plane over GF(p), the point (x, y) numbered x + p y.
Blocks AffinePlane(int p) {
    Blocks lines;
    for (int slope = 0; slope < p; ++slope) {
        for (int height = 0; height < p; ++height) {
            Block line;
            for (int x = 0; x < p; ++x)
                line.push_back(x + p * ((slope * x + height) % p));
            lines.push_back(line);
        }
    }
    for (int x = 0; x < p; ++x) {
        Block line;
        for (int y = 0; y < p; ++y)
            line.push_back(x + p * y);
        lines.push_back(line);
    }
    return lines;
}

Blocks SteinerBlocks(int v, int k, int t) {
    if (t >= 3 && t <= 5 && k == t + 3 && v == t + 19)
        return GolayDesign(5 - t);
    const int p = k - 1;
    if (t == 3 && p % 2 == 1 && IsPrime(p) && v == p * p + 1)
        return InversivePlane(p);
    if (t == 2 && IsPrime(p) && v == p * p + p + 1)
        return ProjectivePlane(p);
    if (t == 2 && IsPrime(k) && v == k * k)
        return AffinePlane(k);
    return {};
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

WheelTickets SteinerWheel(const WheelParams& params) {
    if (!params.IsCovering() || params.FitsOneTicket())
        return {};
    return Numbered(SteinerBlocks(params.v, params.k, params.t));
}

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

namespace {

// The lines of the projective space over GF(2) of dimension 3: its points are the numbers
// 1..15 as vectors of GF(2)^4, and {a, b, a ^ b} is a line. Bit p of a line is point p.
std::vector<quint16> ProjectiveLines() {
    std::set<quint16> lines;
    for (int a = 1; a < 16; ++a) {
        for (int b = a + 1; b < 16; ++b)
            lines.insert(quint16((1U << a) | (1U << b) | (1U << (a ^ b))));
    }
    return {lines.begin(), lines.end()};
}

// Extends `spread` (pairwise disjoint lines, their points `covered`) with lines of `lines` not
// yet `taken` until its five lines hold all 15 points, and calls `fn` with each such spread
// until it returns true; true then.
template <typename Fn>
bool ForEachSpread(const std::vector<quint16>& lines, const std::vector<char>& taken,
                   std::vector<std::size_t>& spread, quint16 covered, const Fn& fn) {
    constexpr quint16 kAllPoints = 0xFFFE;
    if (covered == kAllPoints)
        return fn();
    const int first = std::countr_one(quint16(covered | 1U));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (taken[i] || ((unsigned(lines[i]) >> first) & 1U) == 0 || (lines[i] & covered) != 0)
            continue;
        spread.push_back(i);
        if (ForEachSpread(lines, taken, spread, quint16(covered | lines[i]), fn))
            return true;
        spread.pop_back();
    }
    return false;
}

// Splits the lines not `taken` into spreads, each holding the first line left; false when
// they cannot be. `packing` gets the spreads, as indexes of lines.
bool PackLines(const std::vector<quint16>& lines, std::vector<char>& taken,
               std::vector<std::vector<std::size_t>>& packing) {
    const auto left = std::find(taken.begin(), taken.end(), 0);
    if (left == taken.end())
        return true;
    const std::size_t first = std::size_t(left - taken.begin());
    std::vector<std::size_t> spread{first};
    taken[first] = 1;
    const bool packed = ForEachSpread(lines, taken, spread, lines[first], [&] {
        for (const std::size_t i : spread)
            taken[i] = 1;
        packing.push_back(spread);
        if (PackLines(lines, taken, packing))
            return true;
        packing.pop_back();
        for (const std::size_t i : spread)
            taken[i] = i == first;
        return false;
    });
    if (!packed)
        taken[first] = 0;
    return packed;
}

} // namespace

std::vector<WheelTickets> SixteenPointAffinePlanes() {
    const std::vector<quint16> lines = ProjectiveLines();
    std::vector<char> taken(lines.size(), 0);
    std::vector<std::vector<std::size_t>> packing;
    if (!PackLines(lines, taken, packing))
        return {};
    std::vector<WheelTickets> planes;
    for (const std::vector<std::size_t>& spread : packing) {
        // A line with the zero vector is a plane through it, the GF(2)^4 subspace
        // {0, a, b, a ^ b}; its four cosets are parallel lines of the affine plane.
        std::set<WheelTicket> parallels;
        for (const std::size_t i : spread) {
            for (int shift = 0; shift < 16; ++shift) {
                WheelTicket coset{shift};
                for (quint16 rest = lines[i]; rest != 0; rest &= quint16(rest - 1))
                    coset.push_back(shift ^ std::countr_zero(rest));
                std::sort(coset.begin(), coset.end());
                parallels.insert(coset);
            }
        }
        planes.emplace_back(parallels.begin(), parallels.end());
    }
    return planes;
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
    // One round of the fixed counts; with a time budget, more rounds from other seeds while it
    // lasts, since which seed finds the smallest varies as much as which count does. The
    // first round shares the time evenly, so a short budget still tries every count.
    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    for (int run = 0; cyclic; ++run) {
        const int round = run / (kMostFixed + 1);
        const int fixed = run % (kMostFixed + 1);
        if (round > 0 && (budget.seconds <= 0 || elapsed() >= budget.seconds))
            break;
        const double until =
            round == 0 ? budget.seconds * (fixed + 1) / (kMostFixed + 1) : budget.seconds;
        const auto stopped = [&] {
            if (budget.stopped && budget.stopped())
                return true;
            return budget.seconds > 0 && elapsed() >= until;
        };
        if (stopped())
            break;
        starts.push_back(
            CyclicWheel(params, fixed, budget.orbitMoves, kCyclicSeed + quint64(run), stopped));
    }
    return starts;
}
