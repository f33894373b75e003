// Exact splitting of k sorted runs by rank (the multiway partitioning of Varman et al.,
// as libstdc++'s parallel multiway merge and STXXL's parallel merger split their
// work): for a rank r, a position in each run such that the positions sum to r and
// every value left of them is <= every value right of them. The parts between the
// splitters of ranks r0 < r1 < ... merge independently, each into its own region of
// the output, and together make exactly the one merge of all runs.
//
// Threading: pure functions of the runs they are given, safe on any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvaro {

// Sets positions[0, k) for rank over k runs, run i of lengths[i] values sorted in
// ascending order, value(i, j) its value j (an int32 value; may throw, which ends the
// search). Of equal values the lower run's are taken first: a value v left of the
// splitters in run i means every v of the runs before i is left too. rank 0 gives all
// zeros, rank >= the runs' total all the lengths. Reads O(32 k log n) values: a
// bisection of the values' range, each run's count of values <= the middle found by a
// binary search within the bounds the bisection has narrowed it to.
template <class Value>
void SplitAtRank(int k, const std::uint64_t* lengths, std::uint64_t rank, Value&& value,
                 std::uint64_t* positions) {
    std::uint64_t total = 0;
    for (int i = 0; i < k; ++i) {
        total += lengths[i];
    }
    if (rank == 0 || rank >= total) {
        for (int i = 0; i < k; ++i) {
            positions[i] = rank == 0 ? 0 : lengths[i];
        }
        return;
    }
    // The count of values <= v in run i, searched within [low, high].
    const auto countAtMost = [&](int i, std::int64_t v, std::uint64_t low, std::uint64_t high) {
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (std::int64_t(value(i, middle)) <= v) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    };
    // Invariants: count(<= low - 1) < rank <= count(<= high); below[i] is run i's count
    // of values <= low - 1 and above[i] its count of values <= high.
    const auto ways = static_cast<std::size_t>(k);
    std::vector<std::uint64_t> below(ways, 0), above(lengths, lengths + k), at(ways, 0);
    std::int64_t low = INT32_MIN;
    std::int64_t high = INT32_MAX;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        std::uint64_t count = 0;
        for (int i = 0; i < k; ++i) {
            at[std::size_t(i)] = countAtMost(i, middle, below[std::size_t(i)], above[std::size_t(i)]);
            count += at[std::size_t(i)];
        }
        if (count >= rank) {
            high = middle;
            above = at;
        } else {
            low = middle + 1;
            below = at;
        }
    }
    // low is the value the rank falls on: below[i] values less than it in run i, then
    // above[i] - below[i] equal to it, handed out to the runs in their order.
    std::uint64_t need = rank;
    for (int i = 0; i < k; ++i) {
        need -= below[std::size_t(i)];
    }
    for (int i = 0; i < k; ++i) {
        const std::uint64_t equal = above[std::size_t(i)] - below[std::size_t(i)];
        const std::uint64_t take = equal < need ? equal : need;
        positions[i] = below[std::size_t(i)] + take;
        need -= take;
    }
}

}  // namespace kelvaro
