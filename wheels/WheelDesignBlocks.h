#pragma once

#include "wheels/WheelParams.h"

#include <vector>

// Inside the wheels library: the designs known, as blocks over the points 0..v-1, for the
// wheels made from them on other numbers or with other tickets.
namespace WheelDesigns::detail {

using Block = std::vector<int>;
using Blocks = std::vector<Block>;

// The blocks as tickets of the numbers 1..v, each ticket and the list sorted.
WheelTickets Numbered(const Blocks& blocks);

// The design in which every t of the v points lie in exactly one block of k; empty when none
// of those known fits.
Blocks SteinerBlocks(int v, int k, int t);

} // namespace WheelDesigns::detail
