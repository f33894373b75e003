#include "LoserTree.h"

#include <stdexcept>
#include <string>

namespace kelvaro {

TLoserTree::TLoserTree(int ways) : Ways_(ways) {
    if (ways < 1 || ways > MaxWays) {
        throw std::out_of_range("a tree of losers over " + std::to_string(ways) + " sources");
    }
    Keys_.fill(Dead);
}

void TLoserTree::Start(const std::int32_t* heads, const bool* live) {
    int count = 0;
    for (int i = 0; i < Ways_; ++i) {
        if (live[i]) {
            Keys_[std::size_t(count)] = Key(heads[i], i);
            Source_[std::size_t(count)] = i;
            ++count;
        }
    }
    Leaves_ = 1;
    while (Leaves_ < count) {
        Leaves_ *= 2;
    }
    for (int j = count; j < Leaves_; ++j) {
        Keys_[std::size_t(j)] = Dead;
    }
    // The winner of each node, from the leaves up; the loser stays at the node.
    std::array<int, 2 * MaxWays> winner{};
    for (int i = 0; i < Leaves_; ++i) {
        winner[std::size_t(Leaves_ + i)] = i;
    }
    for (int node = Leaves_ - 1; node >= 1; --node) {
        const int a = winner[std::size_t(2 * node)];
        const int b = winner[std::size_t(2 * node + 1)];
        const std::int64_t ka = Keys_[std::size_t(a)];
        const std::int64_t kb = Keys_[std::size_t(b)];
        Comparisons_ += ka != Dead && kb != Dead;
        const bool aFirst = ka < kb;
        winner[std::size_t(node)] = aFirst ? a : b;
        Loser_[std::size_t(node)] = aFirst ? b : a;
    }
    Winner_ = winner[1];
}

void TLoserTree::Replay(std::int64_t key) {
    int leaf = Winner_;
    Keys_[std::size_t(leaf)] = key;
    for (int node = (Leaves_ + leaf) / 2; node >= 1; node /= 2) {
        const int other = Loser_[std::size_t(node)];
        const std::int64_t otherKey = Keys_[std::size_t(other)];
        Comparisons_ += key != Dead && otherKey != Dead;
        // Without a branch: which side wins is as good as random in a merge.
        const bool otherWins = otherKey < key;
        Loser_[std::size_t(node)] = otherWins ? leaf : other;
        leaf = otherWins ? other : leaf;
        key = otherWins ? otherKey : key;
    }
    Winner_ = leaf;
}

}  // namespace kelvaro
