#include "LoserTree.h"

#include <stdexcept>
#include <string>

namespace kelvaro {

TLoserTree::TLoserTree(int ways) : Ways_(ways), Leaves_(1) {
    if (ways < 1 || ways > MaxWays) {
        throw std::out_of_range("a tree of losers over " + std::to_string(ways) + " sources");
    }
    while (Leaves_ < ways) {
        Leaves_ *= 2;
    }
    Keys_.fill(Dead);
}

void TLoserTree::Start(const std::int32_t* heads, const bool* live) {
    for (int i = 0; i < Leaves_; ++i) {
        Keys_[std::size_t(i)] = i < Ways_ && live[i] ? Key(heads[i], i) : Dead;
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
    int source = Winner_;
    Keys_[std::size_t(source)] = key;
    for (int node = (Leaves_ + source) / 2; node >= 1; node /= 2) {
        const int other = Loser_[std::size_t(node)];
        const std::int64_t otherKey = Keys_[std::size_t(other)];
        Comparisons_ += key != Dead && otherKey != Dead;
        if (otherKey < key) {
            Loser_[std::size_t(node)] = source;
            source = other;
            key = otherKey;
        }
    }
    Winner_ = source;
}

}  // namespace kelvaro
