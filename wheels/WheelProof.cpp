#include "wheels/WheelProof.h"

#include "runtime/Chances.h"
#include "wheels/WheelBound.h"
#include "wheels/WheelFormat.h"
#include "wheels/WheelSearch.h"
#include "wheels/WheelVerifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The annealing moves spent on the wheel the proof starts below when the caller has none: a
// fraction of a second, and on the small cases the proof takes on it all but always ends at
// the smallest size already, leaving the exhaustive part one size to rule out.
constexpr qint64 kStartMoves = 300'000;
constexpr quint64 kStartSeed = 20'270'104;
// How often, in nodes, the clock and the cancel flag are read.
constexpr qint64 kCheckEvery = 4096;

std::vector<NumberMask> Subsets(int v, int size) {
    std::vector<NumberMask> subsets;
    std::vector<int> pick(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        pick[std::size_t(i)] = i;
    while (true) {
        NumberMask mask;
        for (const int n : pick)
            mask.Add(n);
        subsets.push_back(mask);
        int i = size - 1;
        while (i >= 0 && pick[std::size_t(i)] == v - size + i)
            --i;
        if (i < 0)
            return subsets;
        ++pick[std::size_t(i)];
        for (int j = i + 1; j < size; ++j)
            pick[std::size_t(j)] = pick[std::size_t(j - 1)] + 1;
    }
}

// Depth-first search for a wheel of at most a given number of tickets. At each node the unmet
// set with the fewest tickets still allowed to meet it is met in every way it can be; a ticket
// tried there and given up is barred below it, so no choice of tickets is reached twice in
// different orders. A node is cut when even the tickets meeting the most unmet sets could not
// meet them all in the tickets left. The first ticket is {0..k-1}: every wheel has a ticket,
// and renumbering makes it that one.
class Search {
public:
    Search(const WheelParams& params, const WheelProofOptions& options)
        : m_Params(params), m_Options(options) {
        m_Tickets = Subsets(params.v, params.k);
        const std::vector<NumberMask> sets = Subsets(params.v, params.m);
        m_Meets.resize(m_Tickets.size());
        m_MetBy.resize(sets.size());
        for (std::size_t ticket = 0; ticket < m_Tickets.size(); ++ticket) {
            for (std::size_t set = 0; set < sets.size(); ++set) {
                if (m_Tickets[ticket].Meets(sets[set]) >= params.t) {
                    m_Meets[ticket].push_back(int(set));
                    m_MetBy[set].push_back(int(ticket));
                }
            }
        }
        // Every ticket meets as many sets: the numbers are all alike.
        m_MostGain = int(m_Meets.front().size());
        if (params.IsCovering()) {
            for (const NumberMask& set : sets) {
                std::vector<int> points;
                for (int n = 0; n < params.v; ++n) {
                    if (set.Has(n))
                        points.push_back(n);
                }
                m_PointsOf.push_back(points);
            }
            // A ticket holding a number holds C(k-1, t-1) of the t-sets with it.
            m_PerNumber = int(*Chances::Binomial(params.k - 1, params.t - 1));
        }
        if (options.seconds > 0)
            m_Clock.start();
    }

    // A wheel of at most `size` tickets, or nothing when there is none or the search stopped
    // first (`Stopped()` tells which).
    std::optional<std::vector<int>> Find(int size) {
        const std::size_t sets = m_MetBy.size();
        m_Met.assign(sets, 0);
        m_Open.assign(sets, 0);
        m_Gain.assign(m_Tickets.size(), m_MostGain);
        m_Allowed.assign(m_Tickets.size(), 1);
        m_Tally.assign(std::size_t(m_MostGain) + 1, 0);
        m_Tally[std::size_t(m_MostGain)] = int(m_Tickets.size());
        for (std::size_t set = 0; set < sets; ++set)
            m_Open[set] = int(m_MetBy[set].size());
        m_Unmet = int(sets);
        m_UnmetWith.assign(std::size_t(m_Params.v), 0);
        for (const std::vector<int>& points : m_PointsOf) {
            for (const int n : points)
                ++m_UnmetWith[std::size_t(n)];
        }
        m_Chosen.clear();
        if (size < 1)
            return std::nullopt;
        Take(0);
        if (m_PointsOf.empty() || m_Params.t < 2 || size < 2) {
            if (Dive(size - 1))
                return m_Chosen;
            return std::nullopt;
        }
        // A covering's second ticket: the t-set {0..t-2, k} lies in no first ticket, so some
        // ticket holds it and its k-t other numbers, a of them from t-1..k-1 and the rest
        // from k+1..v-1. Renumbering within those two runs keeps the first ticket and the
        // set, so one ticket of each a stands for all: once its branch is searched, the
        // others of that a are barred.
        NumberMask set;
        for (int n = 0; n + 1 < m_Params.t; ++n)
            set.Add(n);
        set.Add(m_Params.k);
        const NumberMask firstRest =
            NumberMask::Below(m_Params.k) & ~NumberMask::Below(m_Params.t - 1);
        std::vector<std::vector<int>> byShare(std::size_t(m_Params.k) + 1);
        for (std::size_t i = 0; i < m_Tickets.size(); ++i) {
            if (m_Allowed[i] && m_Tickets[i].Meets(set) == m_Params.t)
                byShare[std::size_t(m_Tickets[i].Meets(firstRest))].push_back(int(i));
        }
        for (const std::vector<int>& share : byShare) {
            if (share.empty())
                continue;
            Take(share.front());
            if (Dive(size - 2))
                return m_Chosen;
            Drop(share.front());
            if (m_Stopped)
                return std::nullopt;
            for (const int ticket : share)
                Bar(ticket);
        }
        return std::nullopt;
    }

    bool Stopped() const { return m_Stopped; }
    qint64 Nodes() const { return m_Nodes; }
    const NumberMask& Ticket(int i) const { return m_Tickets[std::size_t(i)]; }

private:
    void Bar(int ticket) {
        m_Allowed[std::size_t(ticket)] = 0;
        --m_Tally[std::size_t(m_Gain[std::size_t(ticket)])];
        for (const int set : m_Meets[std::size_t(ticket)])
            --m_Open[std::size_t(set)];
    }
    void Allow(int ticket) {
        m_Allowed[std::size_t(ticket)] = 1;
        ++m_Tally[std::size_t(m_Gain[std::size_t(ticket)])];
        for (const int set : m_Meets[std::size_t(ticket)])
            ++m_Open[std::size_t(set)];
    }
    void ShiftGains(int set, int by) {
        for (const int other : m_MetBy[std::size_t(set)]) {
            int& gain = m_Gain[std::size_t(other)];
            if (m_Allowed[std::size_t(other)]) {
                --m_Tally[std::size_t(gain)];
                ++m_Tally[std::size_t(gain + by)];
            }
            gain += by;
        }
    }
    void Take(int ticket) {
        Bar(ticket);
        m_Chosen.push_back(ticket);
        for (const int set : m_Meets[std::size_t(ticket)]) {
            if (m_Met[std::size_t(set)]++ == 0) {
                --m_Unmet;
                ShiftGains(set, -1);
                if (!m_PointsOf.empty()) {
                    for (const int n : m_PointsOf[std::size_t(set)])
                        --m_UnmetWith[std::size_t(n)];
                }
            }
        }
    }
    void Drop(int ticket) {
        for (const int set : m_Meets[std::size_t(ticket)]) {
            if (--m_Met[std::size_t(set)] == 0) {
                ++m_Unmet;
                ShiftGains(set, 1);
                if (!m_PointsOf.empty()) {
                    for (const int n : m_PointsOf[std::size_t(set)])
                        ++m_UnmetWith[std::size_t(n)];
                }
            }
        }
        m_Chosen.pop_back();
        Allow(ticket);
    }

    bool OutOfBudget() {
        ++m_Nodes;
        if (m_Options.nodes > 0 && m_Nodes > m_Options.nodes)
            m_Stopped = true;
        if (m_Nodes % kCheckEvery == 0) {
            if (m_Options.cancel != nullptr && m_Options.cancel->load(std::memory_order_relaxed))
                m_Stopped = true;
            if (m_Options.seconds > 0 && double(m_Clock.elapsed()) > m_Options.seconds * 1000)
                m_Stopped = true;
        }
        return m_Stopped;
    }

    // The unmet sets the `left` allowed tickets meeting the most of them could meet at best.
    int MostMet(int left) const {
        int sum = 0;
        for (int gain = m_MostGain; gain > 0 && left > 0; --gain) {
            const int take = std::min(left, m_Tally[std::size_t(gain)]);
            sum += take * gain;
            left -= take;
        }
        return sum;
    }

    // For a covering: the unmet t-sets with a number need tickets holding it, C(k-1, t-1)
    // of them a ticket at most, and the tickets left hold k numbers each.
    bool NumbersFit(int left) const {
        if (m_PointsOf.empty())
            return true;
        int places = 0;
        for (const int unmet : m_UnmetWith)
            places += (unmet + m_PerNumber - 1) / m_PerNumber;
        return places <= left * m_Params.k;
    }

    bool Dive(int left) {
        if (m_Unmet == 0)
            return true;
        if (left == 0 || OutOfBudget() || MostMet(left) < m_Unmet || !NumbersFit(left))
            return false;
        int branch = -1;
        for (std::size_t set = 0; set < m_Met.size(); ++set) {
            if (m_Met[set] == 0 && (branch < 0 || m_Open[set] < m_Open[std::size_t(branch)])) {
                branch = int(set);
                if (m_Open[set] <= 1)
                    break;
            }
        }
        std::vector<int> ways;
        for (const int ticket : m_MetBy[std::size_t(branch)]) {
            if (m_Allowed[std::size_t(ticket)])
                ways.push_back(ticket);
        }
        // Tickets meeting the most unmet sets first: a wheel, where there is one, comes sooner.
        std::stable_sort(ways.begin(), ways.end(), [&](int a, int b) {
            return m_Gain[std::size_t(a)] > m_Gain[std::size_t(b)];
        });
        std::size_t barred = 0;
        bool found = false;
        for (; barred < ways.size(); ++barred) {
            Take(ways[barred]);
            found = Dive(left - 1);
            if (found)
                break;
            Drop(ways[barred]);
            Bar(ways[barred]);
            if (m_Stopped)
                break;
        }
        if (found) {
            // Keep the wheel in m_Chosen; the state past this point is not used again.
            return true;
        }
        for (std::size_t i = 0; i < barred; ++i)
            Allow(ways[i]);
        if (barred < ways.size() && m_Stopped) {
            // Stopped after barring ways[barred]'s predecessors only; ways[barred] was barred
            // just before the stop was seen.
            Allow(ways[barred]);
        }
        return false;
    }

    WheelParams m_Params;
    WheelProofOptions m_Options;
    QElapsedTimer m_Clock;
    std::vector<NumberMask> m_Tickets;
    // The sets each ticket meets in t or more, and the tickets meeting each set.
    std::vector<std::vector<int>> m_Meets;
    std::vector<std::vector<int>> m_MetBy;
    int m_MostGain = 0;
    // Per set: chosen tickets meeting it, and allowed tickets that could.
    std::vector<int> m_Met;
    std::vector<int> m_Open;
    // Per ticket: unmet sets it would meet; whether it may still be chosen.
    std::vector<int> m_Gain;
    std::vector<char> m_Allowed;
    // How many allowed tickets have each gain.
    std::vector<int> m_Tally;
    int m_Unmet = 0;
    // Coverings only: the numbers of each set, and per number the unmet sets holding it.
    std::vector<std::vector<int>> m_PointsOf;
    std::vector<int> m_UnmetWith;
    int m_PerNumber = 1;
    std::vector<int> m_Chosen;
    qint64 m_Nodes = 0;
    bool m_Stopped = false;
};

WheelTickets Numbered(const Search& search, const std::vector<int>& chosen, int v) {
    WheelTickets wheel;
    for (const int i : chosen) {
        WheelTicket ticket;
        for (int n = 0; n < v; ++n) {
            if (search.Ticket(i).Has(n))
                ticket.push_back(n + 1);
        }
        wheel.push_back(ticket);
    }
    std::sort(wheel.begin(), wheel.end());
    return wheel;
}

QString Tickets(qint64 count) {
    return count == 1 ? QCoreApplication::translate("WheelProof", "1 ticket")
                      : QCoreApplication::translate("WheelProof", "%1 tickets").arg(count);
}

} // namespace

WheelProofResult ProveSmallestWheel(const WheelParams& params, const WheelProofOptions& options) {
    WheelProofResult result;
    result.params = params;
    if (const QString fault = WheelParamsFault(params); !fault.isEmpty()) {
        result.outcome = WheelProofOutcome::TooLarge;
        result.error = fault;
        return result;
    }
    if (params.FitsOneTicket()) {
        WheelTicket ticket;
        for (int n = 1; n <= params.v; ++n)
            ticket.push_back(n);
        PadTicket(ticket, params.k);
        result.tickets = {ticket};
        result.atLeast = 1;
        result.outcome = WheelProofOutcome::Proved;
        return result;
    }
    const std::optional<quint64> ticketCount = Chances::Binomial(params.v, params.k);
    const std::optional<quint64> setCount = Chances::Binomial(params.v, params.m);
    if (!ticketCount || !setCount || *ticketCount > quint64(kMostProofTickets) ||
        *setCount > quint64(kMostProofSets)) {
        result.outcome = WheelProofOutcome::TooLarge;
        result.error = QCoreApplication::translate("WheelProof",
                                                   "%1 numbers with tickets of %2 are too many "
                                                   "to try every wheel: a smaller one may exist.")
                           .arg(params.v)
                           .arg(params.k);
        return result;
    }
    result.atLeast = WheelLowerBound(params);

    // The caller's wheel counts only as tickets of k numbers from 1..v that meet every set.
    WheelTickets best = options.known;
    const bool wellFormed = std::all_of(best.begin(), best.end(), [&](const WheelTicket& ticket) {
        NumberMask numbers;
        for (const int n : ticket) {
            if (n >= 1 && n <= params.v)
                numbers.Add(n - 1);
        }
        return int(ticket.size()) == params.k && numbers.Count() == params.k;
    });
    if (best.empty() || !wellFormed || !VerifyWheel(params, best, options.cancel).Holds()) {
        WheelOptions start;
        start.seconds = 0;
        start.moves = kStartMoves;
        start.seed = kStartSeed;
        start.threads = 1;
        start.cancel = options.cancel;
        best = BuildWheel(params, start).tickets;
    }
    if (options.cancel != nullptr && options.cancel->load()) {
        result.tickets = best;
        result.outcome = WheelProofOutcome::Cancelled;
        return result;
    }

    Search search(params, options);
    // With no wheel at all (the start cancelled), every size up to all the tickets is open.
    qint64 above = best.empty() ? qint64(*ticketCount) + 1 : qint64(best.size());
    while (above - 1 >= result.atLeast) {
        const std::optional<std::vector<int>> smaller = search.Find(int(above - 1));
        if (smaller) {
            best = Numbered(search, *smaller, params.v);
            above = qint64(best.size());
            continue;
        }
        if (!search.Stopped())
            result.atLeast = above; // none of above - 1, and so none of fewer
        break;
    }
    result.nodes = search.Nodes();
    result.tickets = best;
    if (qint64(best.size()) == result.atLeast && !best.empty())
        result.outcome = WheelProofOutcome::Proved;
    else if (options.cancel != nullptr && options.cancel->load())
        result.outcome = WheelProofOutcome::Cancelled;
    else
        result.outcome = WheelProofOutcome::Unfinished;
    return result;
}

QString WheelProofText(const WheelProofResult& result) {
    if (result.outcome == WheelProofOutcome::TooLarge)
        return result.error;
    const WheelParams& p = result.params;
    const QString head = QCoreApplication::translate("WheelProof", "%1 numbers, %2 if %3: %4")
                             .arg(p.v)
                             .arg(p.t)
                             .arg(p.m)
                             .arg(Tickets(qint64(result.tickets.size())));
    switch (result.outcome) {
    case WheelProofOutcome::Proved:
        return QCoreApplication::translate("WheelProof", "%1; no wheel can have fewer").arg(head);
    case WheelProofOutcome::Cancelled:
        return QCoreApplication::translate("WheelProof",
                                           "%1; stopped before a smaller wheel was ruled out")
            .arg(head);
    default:
        return QCoreApplication::translate("WheelProof",
                                           "%1; no wheel can have fewer than %2, and the search "
                                           "for a smaller one ran out of its budget")
            .arg(head)
            .arg(result.atLeast);
    }
}

ProvedWheel BuildProvedWheel(const WheelParams& params, const WheelOptions& options) {
    ProvedWheel wheel;
    WheelProofOptions first;
    first.seconds = options.seconds / 2;
    first.cancel = options.cancel;
    if (WheelProofResult proved = ProveSmallestWheel(params, first);
        proved.Proved() && !proved.tickets.empty()) {
        wheel.result.params = params;
        wheel.result.tickets = proved.tickets;
        wheel.result.lowerBound = WheelLowerBound(params);
        wheel.result.verdict = VerifyWheel(params, proved.tickets);
        wheel.result.stop = WheelStop::ReachedBound;
        wheel.proof = std::move(proved);
        return wheel;
    }
    wheel.result = BuildWheel(params, options);
    WheelResult& result = wheel.result;
    if (!result.error.isEmpty() || result.stop == WheelStop::Cancelled || !result.verdict.Holds() ||
        qint64(result.tickets.size()) <= result.lowerBound)
        return wheel;
    WheelProofOptions after;
    after.known = result.tickets;
    after.seconds = options.seconds;
    after.cancel = options.cancel;
    WheelProofResult proved = ProveSmallestWheel(params, after);
    if (proved.outcome == WheelProofOutcome::TooLarge ||
        proved.outcome == WheelProofOutcome::Cancelled || proved.tickets.empty())
        return wheel;
    if (proved.tickets.size() < result.tickets.size()) {
        result.tickets = proved.tickets;
        result.verdict = VerifyWheel(params, result.tickets);
    }
    wheel.proof = std::move(proved);
    return wheel;
}

QString ProvedWheelSizeText(const ProvedWheel& wheel) {
    const WheelResult& result = wheel.result;
    // At its bound a wheel is plainly smallest, and the bound says so in its own words.
    if (wheel.proof && qint64(result.tickets.size()) > result.lowerBound)
        return WheelProofText(*wheel.proof);
    return WheelFormat::SizeText(qsizetype(result.tickets.size()), result.lowerBound);
}
