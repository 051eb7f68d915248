#include "wheels/WheelConstructions.h"
#include "wheels/WheelDesignBlocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <set>

using namespace WheelDesigns::detail;

namespace WheelDesigns::detail {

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

} // namespace WheelDesigns::detail

namespace {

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

} // namespace

namespace WheelDesigns::detail {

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

} // namespace WheelDesigns::detail

WheelTickets SteinerWheel(const WheelParams& params) {
    if (!params.IsCovering() || params.FitsOneTicket())
        return {};
    return Numbered(SteinerBlocks(params.v, params.k, params.t));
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
