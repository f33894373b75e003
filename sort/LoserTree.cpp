#include "LoserTree.h"

#include <stdexcept>
#include <string>

namespace kelvaro {

TLoserTree::TLoserTree(int ways) : Ways_(ways) {
    if (ways < 1 || ways > MaxWays) {
        throw std::out_of_range("a tree of losers over " + std::to_string(ways) + " sources");
    }
    Nodes_.fill(Dead);
}

void TLoserTree::Start(const std::int32_t* heads, const bool* live) {
    std::array<std::int64_t, MaxWays> keys{};  // each leaf's key
    int count = 0;
    for (int i = 0; i < Ways_; ++i) {
        if (live[i]) {
            keys[std::size_t(count)] = Key(heads[i], i);
            Leaf_[std::size_t(i)] = count;
            ++count;
        }
    }
    Leaves_ = 1;
    Levels_ = 0;
    while (Leaves_ < count) {
        Leaves_ *= 2;
        ++Levels_;
    }
    for (int j = count; j < Leaves_; ++j) {
        keys[std::size_t(j)] = Dead;
    }
    DeadLeaves_ = Leaves_ - count;
    // The winner of each node, from the leaves up; the loser stays at the node.
    std::array<std::int64_t, 2 * MaxWays> winner{};
    for (int i = 0; i < Leaves_; ++i) {
        winner[std::size_t(Leaves_ + i)] = keys[std::size_t(i)];
    }
    for (int node = Leaves_ - 1; node >= 1; --node) {
        const std::int64_t ka = winner[std::size_t(2 * node)];
        const std::int64_t kb = winner[std::size_t(2 * node + 1)];
        Comparisons_ += ka != Dead && kb != Dead;
        const bool aFirst = ka < kb;
        winner[std::size_t(node)] = aFirst ? ka : kb;
        Nodes_[std::size_t(node)] = aFirst ? kb : ka;
    }
    Top_ = winner[1];
}

}  // namespace kelvaro
