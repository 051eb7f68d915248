#pragma once

#include "runtime/NumberMask.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// A wheel for (v, k, t, m): tickets of k numbers from 1..v such that every m of the v numbers
// meet some ticket in at least t of them ("t if m"). m = t is a covering design, m > t a lotto
// design.
struct WheelParams {
    int v = 0;
    int k = 0;
    int t = 0;
    int m = 0;

    bool IsCovering() const { return m == t; }
    // Fewer chosen numbers than a ticket holds: one ticket takes them all.
    bool FitsOneTicket() const { return v <= k; }
    // How many numbers a ticket of the wheel holds from 1..v.
    int TicketWidth() const { return v < k ? v : k; }
    bool operator==(const WheelParams&) const = default;
};

// The largest count of chosen numbers a wheel is built over.
inline constexpr int kWheelMaxNumbers = 99;

// What is wrong with the parameters, in a sentence for the player; empty when nothing is.
QString WheelParamsFault(const WheelParams& params);

// Numbers 1..v, sorted ascending within a ticket.
using WheelTicket = std::vector<int>;
using WheelTickets = std::vector<WheelTicket>;

// C(v, m), the m-subsets a guarantee is checked over; 0 when the count leaves 63 bits, as
// it can for 99 numbers, and no exhaustive check could walk that many.
qint64 SubsetCount(int v, int m);

// The most m-subsets a wheel's proof looks at: every one is checked, at about two billion a
// second on this program's 2-core test machine (C(70, 8), 9.4 billion, in 5 s), so this many
// take about a minute there.
constexpr qint64 kMostProvedSets = 100'000'000'000;

// Why the guarantee of such a wheel cannot be proved in a time a player would wait; empty
// when it can.
QString WheelProofFault(const WheelParams& params);

// Fills a ticket of fewer than k numbers up with the smallest numbers it lacks, and sorts it.
void PadTicket(WheelTicket& ticket, int k);
