#include "wheels/WheelVerifier.h"

#include <functional>
#include <unordered_map>

namespace {

struct MaskHash {
    std::size_t operator()(const NumberMask& mask) const {
        return std::hash<quint64>()(mask.low * 0x9E3779B97F4A7C15ULL ^ mask.high);
    }
};

// An m-set is met by a ticket in t or more numbers exactly when one of its t-subsets lies in
// that ticket. So the count walks the m-sets as a tree of growing sets and cuts a branch as
// soon as the set holds a covered t-subset: what is left to walk are the sets with no covered
// t-subset, none at all at full depth for a valid wheel. To know which numbers may still be
// added, every covered (t-1)-set maps to the numbers that complete it to a covered t-set (the
// union of the tickets holding it).
class UnmetCounter {
public:
    UnmetCounter(const WheelParams& params, const WheelTickets& tickets,
                 const std::atomic_bool* cancel)
        : params_(params), cancel_(cancel), numbers_(NumberMask::Below(params.v)) {
        for (const WheelTicket& ticket : tickets) {
            NumberMask mask;
            std::vector<int> members;
            for (const int n : ticket) {
                if (n >= 1 && n <= params.v && !mask.Has(n - 1)) {
                    mask.Add(n - 1);
                    members.push_back(n - 1);
                }
            }
            if (params.t == 1) {
                everywhere_ |= mask;
                continue;
            }
            ForEachSubset(members, params.t - 1, NumberMask{}, 0,
                          [&](const NumberMask& subset) { completions_[subset] |= mask; });
        }
    }

    WheelVerdict Count() {
        WheelVerdict verdict;
        verdict.total = SubsetCount(params_.v, params_.m);
        chosen_.clear();
        verdict.unmet = Walk(-1, everywhere_);
        verdict.cancelled = cancelled_;
        return verdict;
    }

private:
    template <typename Fn>
    static void ForEachSubset(const std::vector<int>& items, int size, NumberMask subset,
                              std::size_t from, const Fn& fn) {
        if (size == 0) {
            fn(subset);
            return;
        }
        for (std::size_t i = from; i + std::size_t(size) <= items.size(); ++i) {
            NumberMask next = subset;
            next.Add(items[i]);
            ForEachSubset(items, size - 1, next, i + 1, fn);
        }
    }

    NumberMask CompletionsOf(const NumberMask& set) const {
        const auto it = completions_.find(set);
        return it == completions_.end() ? NumberMask{} : it->second;
    }

    // Numbers that, added with x to the chosen set, would complete a covered t-set.
    NumberMask ForbiddenWith(int x) const {
        NumberMask forbidden;
        NumberMask seed;
        seed.Add(x);
        ForEachSubset(chosen_, params_.t - 2, seed, 0,
                      [&](const NumberMask& subset) { forbidden |= CompletionsOf(subset); });
        return forbidden;
    }

    qint64 Walk(int last, const NumberMask& forbidden) {
        if (cancel_ != nullptr && (++steps_ & 0xFFF) == 0 &&
            cancel_->load(std::memory_order_relaxed)) {
            cancelled_ = true;
        }
        if (cancelled_)
            return 0;
        NumberMask candidates = numbers_ & ~forbidden & ~NumberMask::Below(last + 1);
        const int depth = int(chosen_.size());
        const int still = params_.m - depth;
        if (still == 1)
            return candidates.Count();
        qint64 unmet = 0;
        while (candidates.Count() >= still) {
            const int x = candidates.Lowest();
            candidates.Remove(x);
            NumberMask next = forbidden;
            if (params_.t >= 2 && depth >= params_.t - 2)
                next |= ForbiddenWith(x);
            chosen_.push_back(x);
            unmet += Walk(x, next);
            chosen_.pop_back();
        }
        return unmet;
    }

    WheelParams params_;
    const std::atomic_bool* cancel_;
    NumberMask numbers_;
    NumberMask everywhere_;
    std::unordered_map<NumberMask, NumberMask, MaskHash> completions_;
    std::vector<int> chosen_;
    quint64 steps_ = 0;
    bool cancelled_ = false;
};

} // namespace

WheelVerdict VerifyWheel(const WheelParams& params, const WheelTickets& tickets,
                         const std::atomic_bool* cancel) {
    return UnmetCounter(params, tickets, cancel).Count();
}
