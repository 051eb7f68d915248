#include "wheels/WheelOrbits.h"

#include "wheels/WheelBound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

// Moves at one count of base tickets before one more is added, while no count has met every
// orbit yet; and once one has, the moves at one count fewer before the search starts it
// afresh from the same base tickets.
constexpr qint64 kGrowthMoves = 50'000;
constexpr qint64 kStageMoves = 150'000;
constexpr qint64 kCheckEvery = 4096;
// The largest t taken: the orbits of C(v, t) sets are listed whole.
constexpr int kMostT = 8;
// The annealing temperature, in orbits met or lost: high enough to leave a corner, low enough
// that a wheel one or two orbits short keeps closing in (0.15 and 0.55 did worse on "4 if 4"
// of 16 to 20 numbers).
constexpr double kTemperature = 0.3;

class Orbits {
public:
    Orbits(const WheelParams& params, const NumberGroup& group)
        : m_V(params.v), m_K(params.k), m_T(params.t), m_N(int(group.size())) {
        // Flat tables of where each element and the element that undoes it take each number:
        // a move turns a set back through every element, so these are read most of all.
        m_Turns.assign(std::size_t(m_N) * std::size_t(m_V), 0);
        m_Backs.assign(m_Turns.size(), 0);
        for (std::size_t g = 0; g < group.size(); ++g) {
            for (int x = 0; x < m_V; ++x) {
                const int to = group[g][std::size_t(x)];
                m_Turns[g * std::size_t(m_V) + std::size_t(x)] = to;
                m_Backs[g * std::size_t(m_V) + std::size_t(to)] = x;
            }
        }
        m_Binomial.assign(std::size_t(m_V + 1), std::vector<qint64>(std::size_t(m_T + 1), 0));
        for (int a = 0; a <= m_V; ++a) {
            m_Binomial[std::size_t(a)][0] = 1;
            for (int b = 1; b <= std::min(a, m_T); ++b)
                m_Binomial[std::size_t(a)][std::size_t(b)] =
                    m_Binomial[std::size_t(a - 1)][std::size_t(b - 1)] +
                    (b <= a - 1 ? m_Binomial[std::size_t(a - 1)][std::size_t(b)] : 0);
        }
        m_OrbitOf.assign(std::size_t(m_Binomial[std::size_t(m_V)][std::size_t(m_T)]), -1);
        std::vector<int> set(static_cast<std::size_t>(m_T));
        for (int i = 0; i < m_T; ++i)
            set[std::size_t(i)] = i;
        std::vector<int> turned(static_cast<std::size_t>(m_T));
        while (true) {
            const qint64 rank = Rank(set);
            if (m_OrbitOf[std::size_t(rank)] < 0) {
                const int id = int(m_Representatives.size());
                m_Representatives.push_back(set);
                for (int by = 0; by < m_N; ++by) {
                    for (int i = 0; i < m_T; ++i)
                        turned[std::size_t(i)] = Turn(set[std::size_t(i)], by);
                    m_OrbitOf[std::size_t(Rank(turned))] = id;
                }
            }
            int i = m_T - 1;
            while (i >= 0 && set[std::size_t(i)] == m_V - m_T + i)
                --i;
            if (i < 0)
                break;
            ++set[std::size_t(i)];
            for (int j = i + 1; j < m_T; ++j)
                set[std::size_t(j)] = set[std::size_t(j - 1)] + 1;
        }
        // The t-subsets of a ticket, as places 0..k-1.
        std::vector<int> pick(static_cast<std::size_t>(m_T));
        for (int i = 0; i < m_T; ++i)
            pick[std::size_t(i)] = i;
        while (true) {
            m_Places.push_back(pick);
            int i = m_T - 1;
            while (i >= 0 && pick[std::size_t(i)] == m_K - m_T + i)
                --i;
            if (i < 0)
                break;
            ++pick[std::size_t(i)];
            for (int j = i + 1; j < m_T; ++j)
                pick[std::size_t(j)] = pick[std::size_t(j - 1)] + 1;
        }
    }

    // x moved by the group's element `by`, and by the element that undoes it.
    int Turn(int x, int by) const {
        return m_Turns[std::size_t(by) * std::size_t(m_V) + std::size_t(x)];
    }
    int TurnBack(int x, int by) const {
        return m_Backs[std::size_t(by) * std::size_t(m_V) + std::size_t(x)];
    }
    int Count() const { return int(m_Representatives.size()); }
    const std::vector<int>& Representative(int orbit) const {
        return m_Representatives[std::size_t(orbit)];
    }

    // The orbits of the t-subsets of `ticket` (k distinct points), one per subset.
    template <typename Fn> void ForEachOrbit(const std::vector<int>& ticket, const Fn& fn) const {
        std::array<int, kMostT> subset{};
        for (const std::vector<int>& places : m_Places) {
            for (int i = 0; i < m_T; ++i)
                subset[std::size_t(i)] = ticket[std::size_t(places[std::size_t(i)])];
            fn(m_OrbitOf[std::size_t(Rank(subset.data()))]);
        }
    }

private:
    // Colexicographic rank of a set of t points, in any order.
    qint64 Rank(const int* points) const {
        std::array<int, kMostT> set{};
        // Insertion: a handful of points.
        for (int i = 0; i < m_T; ++i) {
            int j = i;
            for (; j > 0 && set[std::size_t(j - 1)] > points[i]; --j)
                set[std::size_t(j)] = set[std::size_t(j - 1)];
            set[std::size_t(j)] = points[i];
        }
        qint64 rank = 0;
        for (int i = 0; i < m_T; ++i)
            rank += m_Binomial[std::size_t(set[std::size_t(i)])][std::size_t(i + 1)];
        return rank;
    }
    qint64 Rank(const std::vector<int>& set) const { return Rank(set.data()); }

    int m_V, m_K, m_T, m_N;
    std::vector<int> m_Turns;
    std::vector<int> m_Backs;
    std::vector<std::vector<qint64>> m_Binomial;
    std::vector<int> m_OrbitOf;
    std::vector<std::vector<int>> m_Representatives;
    std::vector<std::vector<int>> m_Places;
};

} // namespace

NumberGroup ParallelTurns(int v, int cycles, int fixed) {
    const int turning = v - fixed;
    NumberGroup group;
    if (cycles < 1 || fixed < 0 || turning < cycles || turning % cycles != 0)
        return group;
    const int n = turning / cycles;
    for (int by = 0; by < n; ++by) {
        std::vector<int> element(static_cast<std::size_t>(v));
        for (int x = 0; x < v; ++x)
            element[std::size_t(x)] = x < turning ? x / n * n + (x % n + by) % n : x;
        group.push_back(std::move(element));
    }
    return group;
}

NumberGroup CyclicTurns(int v, int fixed) {
    return ParallelTurns(v, 1, fixed);
}

WheelTickets CyclicWheel(const WheelParams& params, int fixed, qint64 moves, quint64 seed,
                         const std::function<bool()>& stopped) {
    if (fixed < 0 || params.v - fixed < params.k)
        return {};
    return GroupWheel(params, CyclicTurns(params.v, fixed), moves, seed, stopped);
}

WheelTickets GroupWheel(const WheelParams& params, const NumberGroup& group, qint64 moves,
                        quint64 seed, const std::function<bool()>& stopped) {
    const int n = int(group.size());
    if (!params.IsCovering() || params.t < 2 || params.t > kMostT || n < 1 ||
        params.FitsOneTicket())
        return {};
    // Each element must take the numbers onto themselves, or the orbits would read past them.
    for (const std::vector<int>& element : group) {
        if (int(element.size()) != params.v)
            return {};
        std::vector<char> hit(element.size(), 0);
        for (const int x : element) {
            if (x < 0 || x >= params.v || hit[std::size_t(x)]++)
                return {};
        }
    }
    const Orbits orbits(params, group);
    const int k = params.k;
    const int t = params.t;
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);

    // Base tickets, how many of their t-subsets fall in each orbit, and the orbits none does
    // (with each one's place in that list).
    std::vector<std::vector<int>> base;
    std::vector<int> hits(std::size_t(orbits.Count()), 0);
    std::vector<int> unmet(std::size_t(orbits.Count()));
    std::vector<int> unmetAt(std::size_t(orbits.Count()));
    for (int o = 0; o < orbits.Count(); ++o) {
        unmet[std::size_t(o)] = o;
        unmetAt[std::size_t(o)] = o;
    }
    const auto hit = [&](int orbit, int by) {
        int& count = hits[std::size_t(orbit)];
        if (count == 0 && by > 0) {
            const int at = unmetAt[std::size_t(orbit)];
            const int last = unmet.back();
            unmet[std::size_t(at)] = last;
            unmetAt[std::size_t(last)] = at;
            unmet.pop_back();
        }
        count += by;
        if (count == 0) {
            unmetAt[std::size_t(orbit)] = int(unmet.size());
            unmet.push_back(orbit);
        }
    };
    const auto place = [&](const std::vector<int>& ticket, int by) {
        orbits.ForEachOrbit(ticket, [&](int orbit) { hit(orbit, by); });
    };
    const auto randomTicket = [&] {
        std::vector<int> points(std::size_t(params.v));
        for (int i = 0; i < params.v; ++i)
            points[std::size_t(i)] = i;
        std::shuffle(points.begin(), points.end(), rng);
        points.resize(std::size_t(k));
        return points;
    };
    // How many orbits only this base ticket meets: what dropping it would lose.
    const auto alone = [&](const std::vector<int>& ticket) {
        int lost = 0;
        std::vector<int> seen;
        orbits.ForEachOrbit(ticket, [&](int orbit) { seen.push_back(orbit); });
        std::sort(seen.begin(), seen.end());
        for (std::size_t i = 0; i < seen.size();) {
            std::size_t j = i;
            while (j < seen.size() && seen[j] == seen[i])
                ++j;
            lost += hits[std::size_t(seen[i])] == int(j - i);
            i = j;
        }
        return lost;
    };

    // Start a fifth above the bound's count of whole orbits, where the best known wheels of
    // this kind lie; a count that no search meets gets one more.
    const qint64 bound = SchoenheimBound(params.v, k, t);
    const int start = std::max<int>(1, int((6 * bound + 5 * n - 1) / (5 * n)));
    for (int i = 0; i < start; ++i) {
        base.push_back(randomTicket());
        place(base.back(), 1);
    }
    std::vector<std::vector<int>> best;
    qint64 stageLeft = kGrowthMoves;
    std::vector<int> inBlock(std::size_t(params.v), -1);
    std::vector<char> inSet(std::size_t(params.v), 0);
    std::vector<int> otherPlaces(static_cast<std::size_t>(k));
    std::vector<int> changed;
    for (qint64 move = 0; move < moves; ++move) {
        if (move % kCheckEvery == 0 && stopped && stopped())
            break;
        if (unmet.empty()) {
            best = base;
            if (base.size() == 1)
                break;
            // Drop the base ticket whose orbits others meet most, and go on one fewer.
            std::size_t weakest = 0;
            int fewest = -1;
            for (std::size_t b = 0; b < base.size(); ++b) {
                const int lost = alone(base[b]);
                if (fewest < 0 || lost < fewest) {
                    fewest = lost;
                    weakest = b;
                }
            }
            place(base[weakest], -1);
            base.erase(base.begin() + std::ptrdiff_t(weakest));
            stageLeft = kStageMoves;
            // A base ticket that no orbit needed leaves every one met: drop the next.
            continue;
        }
        if (--stageLeft <= 0) {
            // Once a count has been met the search stays one below it till the moves end.
            if (best.empty()) {
                base.push_back(randomTicket());
                place(base.back(), 1);
            }
            stageLeft = best.empty() ? kGrowthMoves : kStageMoves;
            continue;
        }
        // An unmet orbit, turned at random; a base ticket that some turn of it shares t-1
        // points with takes the missing point in place of one of its others.
        const std::vector<int>& rep =
            orbits.Representative(unmet[std::size_t(rng() % quint64(unmet.size()))]);
        const std::size_t b = std::size_t(rng() % quint64(base.size()));
        std::vector<int>& ticket = base[b];
        for (int i = 0; i < k; ++i)
            inBlock[std::size_t(ticket[std::size_t(i)])] = i;
        // Turns of the ticket sharing t-1 points with the set, found by turning the set back.
        int chosenTurn = -1;
        int missing = -1;
        int seenTurns = 0;
        const int offset = int(rng() % quint64(n));
        for (int step = 0; step < n; ++step) {
            const int by = (offset + step) % n;
            int shared = 0;
            int outside = -1;
            for (const int x : rep) {
                const int back = orbits.TurnBack(x, by);
                if (inBlock[std::size_t(back)] >= 0)
                    ++shared;
                else
                    outside = back;
            }
            if (shared == t - 1) {
                // Reservoir choice among the turns that fit.
                if (rng() % quint64(++seenTurns) == 0) {
                    chosenTurn = by;
                    missing = outside;
                }
            }
        }
        changed = ticket;
        if (chosenTurn < 0) {
            // No turn fits: a point swapped at random keeps the search moving.
            int added = int(rng() % quint64(params.v));
            while (inBlock[std::size_t(added)] >= 0)
                added = int(rng() % quint64(params.v));
            changed[std::size_t(rng() % quint64(k))] = added;
        } else {
            // Replace one of the ticket's points outside the turned-back set.
            for (const int x : rep)
                inSet[std::size_t(orbits.TurnBack(x, chosenTurn))] = 1;
            int others = 0;
            for (int i = 0; i < k; ++i) {
                if (!inSet[std::size_t(ticket[std::size_t(i)])])
                    otherPlaces[std::size_t(others++)] = i;
            }
            changed[std::size_t(otherPlaces[std::size_t(rng() % quint64(others))])] = missing;
            for (const int x : rep)
                inSet[std::size_t(orbits.TurnBack(x, chosenTurn))] = 0;
        }
        for (int i = 0; i < k; ++i)
            inBlock[std::size_t(ticket[std::size_t(i)])] = -1;
        const qint64 before = qint64(unmet.size());
        place(ticket, -1);
        place(changed, 1);
        const qint64 rise = qint64(unmet.size()) - before;
        if (rise > 0 && chance(rng) >= std::exp(-double(rise) / kTemperature)) {
            place(changed, -1);
            place(ticket, 1);
        } else {
            ticket = changed;
        }
    }
    if (best.empty())
        return {};
    std::set<WheelTicket> tickets;
    for (const std::vector<int>& ticket : best) {
        for (int by = 0; by < n; ++by) {
            WheelTicket turned;
            for (const int x : ticket)
                turned.push_back(orbits.Turn(x, by) + 1);
            std::sort(turned.begin(), turned.end());
            tickets.insert(turned);
        }
    }
    return {tickets.begin(), tickets.end()};
}
