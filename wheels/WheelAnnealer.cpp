#include "wheels/WheelAnnealer.h"

#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The temperature is a share of the running mean rise of the moves that would leave more
// m-sets unmet, so that one setting suits wheels whose moves shift a few sets and wheels whose
// moves shift dozens. It is held, not cooled: searches cooled from warmer starts went cold in
// a corner more often than held ones, and the caller restarts a search that stalls, with
// another share when one does not suit the wheel.
// How quickly the mean rise follows the moves: about the last thousand rises count.
constexpr double kRiseWeight = 0.001;
// The most tickets one move compares with its unmet m-set.
constexpr std::size_t kTicketWindow = 64;

int Members(const NumberMask& set, int* out) {
    int count = 0;
    for (quint64 word = set.low; word != 0; word &= word - 1)
        out[count++] = std::countr_zero(word);
    for (quint64 word = set.high; word != 0; word &= word - 1)
        out[count++] = 64 + std::countr_zero(word);
    return count;
}

template <typename Fn>
void ForEachCombination(const int* items, int count, int size, NumberMask base, const Fn& fn) {
    if (size == 0) {
        fn(base);
        return;
    }
    for (int i = 0; i + size <= count; ++i) {
        NumberMask next = base;
        next.Add(items[i]);
        ForEachCombination(items + i + 1, count - i - 1, size - 1, next, fn);
    }
}

} // namespace

WheelAnnealer::WheelAnnealer(const WheelParams& params, quint64 seed, Needed needed)
    : params_(params), needed_(std::move(needed)), width_(params.TicketWidth()), rng_(seed),
      moveWork_(MoveWork(params)) {
    const int columns = params.m + 1;
    binomial_.assign(std::size_t((kWheelMaxNumbers + 1) * columns), 0);
    // A rank stays below C(v, m), within the table limit, so a count beyond 63 bits is never
    // added to one; held as the largest count, it still compares above every rank.
    constexpr qint64 kAboveEveryRank = std::numeric_limits<qint64>::max();
    for (int n = 0; n <= kWheelMaxNumbers; ++n) {
        for (int r = 0; r < columns; ++r) {
            const std::optional<quint64> c = Chances::Binomial(n, r);
            binomial_[std::size_t(n * columns + r)] =
                c && *c < quint64(kAboveEveryRank) ? qint64(*c) : kAboveEveryRank;
        }
    }
    Load({});
}

qint64 WheelAnnealer::MoveWork(const WheelParams& params) {
    // Choosing the set, the ticket and the swap costs about as much as looking at 20 sets.
    constexpr qint64 kChoosing = 20;
    const int width = params.TicketWidth();
    // A design whose count leaves 32 bits is costed at that: no move of it can be afforded
    // anyway, and budgets scaled by the cost stay within 64 bits.
    constexpr quint64 kMostWork = quint64(1) << 32;
    const std::optional<quint64> held = Chances::Binomial(width - 1, params.t - 1);
    const std::optional<quint64> rest =
        Chances::Binomial(params.v - width - 1, params.m - params.t);
    quint64 sets = 0;
    if (!held || !rest || qMulOverflow(*held, *rest, &sets) || sets > kMostWork)
        sets = kMostWork;
    return kChoosing + 2 * qint64(sets);
}

qint64 WheelAnnealer::Rank(NumberMask set) const {
    // Colexicographic rank: the sum of C(member, place) over the members in ascending order.
    const int columns = params_.m + 1;
    qint64 rank = 0;
    int place = 1;
    for (quint64 word = set.low; word != 0; word &= word - 1)
        rank += binomial_[std::size_t(std::countr_zero(word) * columns + place++)];
    for (quint64 word = set.high; word != 0; word &= word - 1)
        rank += binomial_[std::size_t((64 + std::countr_zero(word)) * columns + place++)];
    return rank;
}

NumberMask WheelAnnealer::Unrank(qint64 rank) const {
    const int columns = params_.m + 1;
    NumberMask set;
    int n = params_.v - 1;
    for (int place = params_.m; place >= 1; --place) {
        while (binomial_[std::size_t(n * columns + place)] > rank)
            --n;
        set.Add(n);
        rank -= binomial_[std::size_t(n * columns + place)];
        --n;
    }
    return set;
}

template <typename Fn>
void WheelAnnealer::ForEachMetSet(const NumberMask& ticket, const Fn& fn) const {
    int inside[128];
    int outside[128];
    const int insideCount = Members(ticket, inside);
    const int outsideCount = Members(NumberMask::Below(params_.v) & ~ticket, outside);
    for (int j = params_.t; j <= std::min(insideCount, params_.m); ++j) {
        ForEachCombination(inside, insideCount, j, NumberMask{}, [&](const NumberMask& part) {
            ForEachCombination(outside, outsideCount, params_.m - j, part,
                               [&](const NumberMask& set) { fn(Rank(set)); });
        });
    }
}

// The m-sets holding `from`, t-1 numbers of `keep` and the rest from `outside`: those whose
// meeting with a ticket crosses t when `from` joins or leaves it.
template <typename Fn>
void WheelAnnealer::ForEachSwapSet(int from, const NumberMask& keep, const NumberMask& outside,
                                   const Fn& fn) const {
    int kept[128];
    int rest[128];
    const int keptCount = Members(keep, kept);
    const int restCount = Members(outside, rest);
    NumberMask base;
    base.Add(from);
    ForEachCombination(kept, keptCount, params_.t - 1, base, [&](const NumberMask& part) {
        ForEachCombination(rest, restCount, params_.m - params_.t, part,
                           [&](const NumberMask& set) { fn(Rank(set)); });
    });
}

void WheelAnnealer::Meet(qint64 rank) {
    quint32& count = meets_[std::size_t(rank)];
    if (count++ == 0) {
        const qint32 at = unmetAt_[std::size_t(rank)];
        const qint32 last = unmet_.back();
        unmet_[std::size_t(at)] = last;
        unmetAt_[std::size_t(last)] = at;
        unmet_.pop_back();
        unmetAt_[std::size_t(rank)] = -1;
    }
}

void WheelAnnealer::Unmeet(qint64 rank) {
    quint32& count = meets_[std::size_t(rank)];
    if (--count == 0) {
        unmetAt_[std::size_t(rank)] = qint32(unmet_.size());
        unmet_.push_back(qint32(rank));
    }
}

template <typename Fn>
void WheelAnnealer::ForEachHeldSet(const NumberMask& ticket, const Fn& fn) const {
    if (holders_.empty())
        return;
    int members[128];
    const int count = Members(ticket, members);
    ForEachCombination(members, count, params_.t - 1, NumberMask{},
                       [&](const NumberMask& set) { fn(Rank(set)); });
}

template <typename Fn>
void WheelAnnealer::ForEachHeldSetWith(int number, const NumberMask& rest, const Fn& fn) const {
    if (holders_.empty())
        return;
    int members[128];
    const int count = Members(rest, members);
    NumberMask base;
    base.Add(number);
    ForEachCombination(members, count, params_.t - 2, base,
                       [&](const NumberMask& set) { fn(Rank(set)); });
}

void WheelAnnealer::Hold(qint64 rank, qint32 ticket) {
    holders_[std::size_t(rank)].push_back(ticket);
}

void WheelAnnealer::Release(qint64 rank, qint32 ticket) {
    std::vector<qint32>& list = holders_[std::size_t(rank)];
    *std::find(list.begin(), list.end(), ticket) = list.back();
    list.pop_back();
}

void WheelAnnealer::AddTicket(const NumberMask& ticket) {
    const qint32 index = qint32(masks_.size());
    masks_.push_back(ticket);
    ForEachMetSet(ticket, [&](qint64 rank) { Meet(rank); });
    ForEachHeldSet(ticket, [&](qint64 rank) { Hold(rank, index); });
}

void WheelAnnealer::RemoveTicketAt(std::size_t index) {
    const NumberMask ticket = masks_[index];
    const qint32 last = qint32(masks_.size() - 1);
    ForEachHeldSet(ticket, [&](qint64 rank) { Release(rank, qint32(index)); });
    if (qint32(index) != last) {
        ForEachHeldSet(masks_.back(), [&](qint64 rank) {
            std::vector<qint32>& list = holders_[std::size_t(rank)];
            *std::find(list.begin(), list.end(), last) = qint32(index);
        });
    }
    masks_[index] = masks_.back();
    masks_.pop_back();
    ForEachMetSet(ticket, [&](qint64 rank) { Unmeet(rank); });
}

void WheelAnnealer::Load(const WheelTickets& tickets) {
    // Fits(params_) holds, so the m-sets are few.
    const std::size_t sets = std::size_t(Chances::Binomial(params_.v, params_.m).value_or(0));
    masks_.clear();
    meets_.assign(sets, 0);
    // Without lists of holders (no t-1 to share, or more (t-1)-sets than 64 bits count) a
    // ticket is chosen at random.
    const std::optional<quint64> held =
        params_.t >= 2 ? Chances::Binomial(params_.v, params_.t - 1) : std::nullopt;
    holders_.assign(std::size_t(held.value_or(0)), {});
    unmet_.resize(sets);
    unmetAt_.resize(sets);
    for (std::size_t i = 0; i < sets; ++i) {
        unmet_[i] = qint32(i);
        unmetAt_[i] = qint32(i);
    }
    // A set no wheel needs is held once by no ticket, so that it never falls unmet.
    if (needed_) {
        for (std::size_t i = 0; i < sets; ++i) {
            if (!needed_(Unrank(qint64(i))))
                Meet(qint64(i));
        }
    }
    for (const WheelTicket& numbers : tickets) {
        NumberMask ticket;
        for (const int n : numbers)
            ticket.Add(n - 1);
        AddTicket(ticket);
    }
    meanRise_ = 1;
}

int WheelAnnealer::RandomMember(const NumberMask& set) {
    int members[128];
    const int count = Members(set, members);
    return members[Below(count)];
}

bool WheelAnnealer::CompleteGreedily(const std::function<bool()>& stopped) {
    // Each new ticket holds an unmet m-set. For a covering the rest of the ticket is filled a
    // number at a time, each time with a number completing the most unmet t-sets; for a lotto
    // design, of a few random fillings the one meeting the most unmet m-sets is kept. Quick
    // and far from the best: the annealing that follows takes the wheel down.
    constexpr int kTries = 4;
    const NumberMask all = NumberMask::Below(params_.v);
    int members[128];
    while (!unmet_.empty()) {
        if (stopped())
            return false;
        const NumberMask target = Unrank(unmet_[std::size_t(Below(int(unmet_.size())))]);
        NumberMask best = target;
        if (params_.IsCovering()) {
            while (best.Count() < width_) {
                const int count = Members(best, members);
                int chosen = -1;
                qint64 most = -1;
                int alike = 0;
                for (int x = 0; x < params_.v; ++x) {
                    if (best.Has(x))
                        continue;
                    qint64 gain = 0;
                    NumberMask with;
                    with.Add(x);
                    ForEachCombination(members, count, params_.t - 1, with,
                                       [&](const NumberMask& set) {
                                           gain += meets_[std::size_t(Rank(set))] == 0;
                                       });
                    if (gain > most) {
                        most = gain;
                        chosen = x;
                        alike = 1;
                    } else if (gain == most && Below(++alike) == 0) {
                        chosen = x;
                    }
                }
                best.Add(chosen);
            }
        } else {
            qint64 bestGain = -1;
            for (int attempt = 0; attempt < kTries; ++attempt) {
                NumberMask ticket = target;
                while (ticket.Count() < width_)
                    ticket.Add(RandomMember(all & ~ticket));
                qint64 gain = 0;
                ForEachMetSet(ticket, [&](qint64 rank) { gain += meets_[std::size_t(rank)] == 0; });
                if (gain > bestGain) {
                    bestGain = gain;
                    best = ticket;
                }
            }
        }
        AddTicket(best);
    }
    return true;
}

qint64 WheelAnnealer::NewlyMet(const NumberMask& ticket) const {
    qint64 gain = 0;
    ForEachMetSet(ticket, [&](qint64 rank) { gain += meets_[std::size_t(rank)] == 0; });
    return gain;
}

void WheelAnnealer::AddMostMeetingTicket(bool every, int tries) {
    if (unmet_.empty())
        return;
    const NumberMask all = NumberMask::Below(params_.v);
    NumberMask best;
    qint64 most = -1;
    if (every) {
        int numbers[128];
        const int count = Members(all, numbers);
        ForEachCombination(numbers, count, width_, NumberMask{}, [&](const NumberMask& ticket) {
            if (const qint64 gain = NewlyMet(ticket); gain > most) {
                most = gain;
                best = ticket;
            }
        });
    } else {
        for (int attempt = 0; attempt < tries; ++attempt) {
            NumberMask ticket = Unrank(unmet_[std::size_t(Below(int(unmet_.size())))]);
            while (ticket.Count() < width_)
                ticket.Add(RandomMember(all & ~ticket));
            if (const qint64 gain = NewlyMet(ticket); gain > most) {
                most = gain;
                best = ticket;
            }
        }
    }
    AddTicket(best);
}

void WheelAnnealer::RemoveWeakestTicket() {
    // Among equals a random one: the first would always take tickets from the same end of a
    // sorted wheel and starve its smallest numbers.
    std::size_t weakest = 0;
    qint64 fewest = std::numeric_limits<qint64>::max();
    int alike = 0;
    for (std::size_t i = 0; i < masks_.size(); ++i) {
        qint64 alone = 0;
        ForEachMetSet(masks_[i], [&](qint64 rank) {
            alone += meets_[std::size_t(rank)] == 1;
            ++scanned_;
        });
        if (alone < fewest) {
            fewest = alone;
            weakest = i;
            alike = 1;
        } else if (alone == fewest && Below(++alike) == 0) {
            weakest = i;
        }
    }
    if (!masks_.empty())
        RemoveTicketAt(weakest);
}

std::size_t WheelAnnealer::ChooseTicket(const NumberMask& target) {
    // A ticket sharing t-1 numbers with the unmet set, each equally likely: it holds exactly
    // one (t-1)-subset of the set (two would make t), so the lists do not overlap.
    if (!holders_.empty()) {
        std::size_t total = 0;
        ForEachHeldSet(target, [&](qint64 rank) { total += holders_[std::size_t(rank)].size(); });
        if (total > 0) {
            std::size_t pick = std::size_t(rng_() % total);
            std::size_t chosen = 0;
            ForEachHeldSet(target, [&](qint64 rank) {
                const std::vector<qint32>& list = holders_[std::size_t(rank)];
                if (pick < list.size() && pick != std::size_t(-1)) {
                    chosen = std::size_t(list[pick]);
                    pick = std::size_t(-1);
                } else if (pick != std::size_t(-1)) {
                    pick -= list.size();
                }
            });
            return chosen;
        }
    }
    // None does: of a window of tickets from a random place, one sharing the most, so that a
    // move does not cost the whole wheel.
    const std::size_t count = masks_.size();
    const std::size_t window = std::min<std::size_t>(count, kTicketWindow);
    const std::size_t first = count > window ? std::size_t(Below(int(count))) : 0;
    std::size_t chosen = 0;
    int best = -1;
    int alike = 0;
    for (std::size_t j = 0; j < window; ++j) {
        const std::size_t i = (first + j) % count;
        const int shared = masks_[i].Meets(target);
        if (shared > best) {
            best = shared;
            alike = 1;
            chosen = i;
        } else if (shared == best && Below(++alike) == 0) {
            chosen = i;
        }
    }
    return chosen;
}

void WheelAnnealer::Move() {
    ++moves_;
    const NumberMask target = Unrank(unmet_[std::size_t(Below(int(unmet_.size())))]);
    const std::size_t chosen = ChooseTicket(target);
    const NumberMask ticket = masks_[chosen];
    const int out = RandomMember(ticket & ~target);
    const int in = RandomMember(target & ~ticket);
    NumberMask keep = ticket;
    keep.Remove(out);
    NumberMask outside = NumberMask::Below(params_.v) & ~ticket;
    outside.Remove(in);

    lost_.clear();
    gained_.clear();
    qint64 delta = 0;
    ForEachSwapSet(out, keep, outside, [&](qint64 rank) {
        lost_.push_back(rank);
        delta += meets_[std::size_t(rank)] == 1;
    });
    ForEachSwapSet(in, keep, outside, [&](qint64 rank) {
        gained_.push_back(rank);
        delta -= meets_[std::size_t(rank)] == 0;
    });
    if (delta > 0) {
        meanRise_ += (double(delta) - meanRise_) * kRiseWeight;
        const double chance = std::exp(-double(delta) / (share_ * meanRise_));
        if (double(rng_() >> 11) * 0x1.0p-53 >= chance)
            return;
    }
    for (const qint64 rank : gained_)
        Meet(rank);
    for (const qint64 rank : lost_)
        Unmeet(rank);
    ForEachHeldSetWith(out, keep, [&](qint64 rank) { Release(rank, qint32(chosen)); });
    ForEachHeldSetWith(in, keep, [&](qint64 rank) { Hold(rank, qint32(chosen)); });
    NumberMask moved = keep;
    moved.Add(in);
    masks_[chosen] = moved;
}

WheelTickets WheelAnnealer::Tickets() const {
    return TicketsOf(masks_);
}

WheelTickets WheelAnnealer::TicketsOf(const std::vector<NumberMask>& masks) {
    WheelTickets tickets;
    tickets.reserve(masks.size());
    for (const NumberMask& mask : masks) {
        WheelTicket ticket;
        int members[128];
        const int count = Members(mask, members);
        for (int i = 0; i < count; ++i)
            ticket.push_back(members[i] + 1);
        tickets.push_back(ticket);
    }
    std::sort(tickets.begin(), tickets.end());
    return tickets;
}
