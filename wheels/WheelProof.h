#pragma once

#include "wheels/WheelParams.h"
#include "wheels/WheelSearch.h"

#include <QString>

#include <atomic>
#include <optional>

// Proof that a wheel is the smallest there is, for wheels small enough to search exhaustively:
// a wheel of s tickets is found, then every way of choosing s - 1 tickets is ruled out.

struct WheelProofOptions {
    // Search nodes (tickets tried) the exhaustive part may spend; 0 for no limit. Nodes, not
    // seconds, so that a budget ends in the same place on any machine.
    qint64 nodes = 20'000'000;
    // Wall-clock cap on top of the nodes; 0 for none.
    double seconds = 0;
    // Set by the caller to stop; noticed within a few thousand nodes.
    const std::atomic_bool* cancel = nullptr;
    // A valid wheel the caller already has (numbers 1..v), to start below; when empty, one
    // is built by a short seeded search.
    WheelTickets known;
};

enum class WheelProofOutcome {
    // `tickets` is a smallest wheel: none has fewer.
    Proved,
    // The budget ran out first: `tickets` is the best wheel found, and none has fewer than
    // `atLeast`.
    Unfinished,
    Cancelled,
    // Too many tickets or sets to search exhaustively (`error` says so).
    TooLarge,
};

struct WheelProofResult {
    WheelParams params;
    WheelProofOutcome outcome = WheelProofOutcome::Unfinished;
    // The smallest wheel found (numbers 1..v, each ticket and the list sorted).
    WheelTickets tickets;
    // No wheel has fewer tickets than this: the bound, or what the search ruled out.
    qint64 atLeast = 0;
    qint64 nodes = 0;
    QString error;

    bool Proved() const { return outcome == WheelProofOutcome::Proved; }
};

// The most tickets of k numbers from v, and the most m-sets, the exhaustive search takes on:
// C(14, 6) = 3003 tickets and C(14, 4) = 1001 sets still search quickly node by node.
inline constexpr qint64 kMostProofTickets = 5000;
inline constexpr qint64 kMostProofSets = 5000;

// Finds a smallest wheel for valid parameters, or says how far it got.
WheelProofResult ProveSmallestWheel(const WheelParams& params,
                                    const WheelProofOptions& options = {});

// The outcome in a sentence for the player, e.g. "10 numbers, 3 if 4: 4 tickets; no wheel
// can have fewer".
QString WheelProofText(const WheelProofResult& result);

// A wheel built as BuildWheel builds it, with the exhaustive search where the numbers are few
// enough: first, so that a wheel proved smallest ends the work at once rather than the search
// running out its time; and after a search above its bound, to prove its wheel smallest, find
// a smaller one, or say how far below no wheel can go. Both keep to the search's time and its
// cancel flag.
struct ProvedWheel {
    WheelResult result;
    std::optional<WheelProofResult> proof; // where the exhaustive search could tell more
};
ProvedWheel BuildProvedWheel(const WheelParams& params, const WheelOptions& options);

// How small the wheel is, in a sentence: the bound's words at the bound, else the proof's.
QString ProvedWheelSizeText(const ProvedWheel& wheel);
