#pragma once

// Lotto designs joined from the wheels of disjoint groups of the numbers. Internal to the
// wheels library.

#include "wheels/WheelRun.h"

namespace WheelSearchInternal {

struct Group {
    int first = 0; // 0-based
    int size = 0;
    // The group's wheel answers "t if m" for this m: t for a covering of its t-sets.
    int m = 0;
};

inline WheelParams GroupParams(const WheelParams& params, const Group& group) {
    return {group.size, params.k, params.t, group.m};
}

// For a lotto design too large to search whole, the even split into groups any m drawn
// numbers put t of in one; empty when the groups would be too large too.
std::vector<Group> JoinGroups(const WheelParams& params);

// A way to join a lotto design: groups of the numbers, each to be met by a covering of its
// t-sets, and tickets fixed beforehand (numbers 1..v).
struct Join {
    std::vector<Group> groups;
    WheelTickets fixed;
};

int TicketCount(const std::vector<WheelTickets>& wheels);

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

// The join whose starting wheels are fewest; no groups when none fits or when stopped.
ChosenJoin ChooseJoin(const WheelParams& params, quint64 seed, const WheelOptions& options,
                      SearchRun& run);

// Anneals the wheels of a join's groups in turn, the seconds and the moves (0: none) shared
// out between them.
void AnnealJoin(const WheelParams& params, ChosenJoin& chosen, double seconds, qint64 moves,
                int threads, quint64 seed, SearchRun& run);

} // namespace WheelSearchInternal
