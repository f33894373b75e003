#include "LoserTree.h"

#include <algorithm>
#include <new>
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
            keys[std::size_t(count)] = Key(heads[i], count);
            Leaf_[std::size_t(i)] = count;
            Source_[std::size_t(count)] = i;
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
    Top_ = Build(keys.data(), Leaves_, Nodes_.data(), &Comparisons_);
}

// One part of a stretch taken on its own tree: the tree's nodes, its top, each live
// leaf's next key and where the key after it is, and where its values go.
struct TLoserTree::TPart {
    std::int64_t Nodes[TLoserTree::MaxWays];
    std::int64_t Ahead[TLoserTree::MaxWays];
    const std::int32_t* Next[TLoserTree::MaxWays];
    std::int64_t Top;
    std::int32_t* Out;
    std::uint64_t Compared;
};

// One value out of part, whose top, output and count are held in the caller's
// registers: its top's value, the top's leaf offering the key read ahead, which climbs
// to the root, each node keeping the loser of its match (without a branch).
template <int Levels>
inline void TLoserTree::TakeOne(TPart& part, std::int64_t& top, std::int32_t*& out, std::uint64_t& compared) {
    const int leaf = LeafOf(top);
    *out++ = std::int32_t(top >> 5);
    std::int64_t key = part.Ahead[leaf];
    part.Ahead[leaf] = Key(*++part.Next[leaf], leaf);
    std::size_t node = std::size_t((1 << Levels) + leaf) >> 1;
#pragma GCC unroll 4
    for (int level = 0; level < Levels; ++level) {
        const std::int64_t other = part.Nodes[node];
        compared += std::uint64_t(other != Dead);
        const bool otherWins = other < key;
        part.Nodes[node] = otherWins ? key : other;
        key = otherWins ? other : key;
        node >>= 1;
    }
    top = key;
}

// count[p] values out of each of Parts parts, their steps taken in turn: the parts'
// climbs don't wait for each other, so the core works on all of them at once.
template <int Levels, int Parts>
void TLoserTree::TakeParts(TPart* const* parts, const std::size_t* counts) {
    std::int64_t top[Parts];
    std::int32_t* out[Parts];
    std::uint64_t compared[Parts];
    std::size_t common = counts[0];
#pragma GCC unroll 4
    for (int p = 0; p < Parts; ++p) {
        top[p] = parts[p]->Top;
        out[p] = parts[p]->Out;
        compared[p] = 0;
        common = std::min(common, counts[p]);
    }
    for (std::size_t c = 0; c < common; ++c) {
#pragma GCC unroll 4
        for (int p = 0; p < Parts; ++p) {
            TakeOne<Levels>(*parts[p], top[p], out[p], compared[p]);
        }
    }
    for (int p = 0; p < Parts; ++p) {
        for (std::size_t c = common; c < counts[p]; ++c) {
            TakeOne<Levels>(*parts[p], top[p], out[p], compared[p]);
        }
        parts[p]->Top = top[p];
        parts[p]->Out = out[p];
        parts[p]->Compared = compared[p];
    }
}

template <int Levels>
void TLoserTree::TakeStretchAt(std::int32_t* out, std::size_t count, const std::int32_t** next,
                               const std::int32_t* heads) {
    constexpr int Leaves = 1 << Levels;
    // The parts' states staggered in memory: at the same offsets within a page, the
    // core would take the loads of one part's nodes for the stores of another's.
    constexpr std::size_t Stride = (sizeof(TPart) + 63) / 64 * 64 + 192;
    alignas(64) unsigned char room[Stride * StretchParts];
    TPart* part[StretchParts];
    for (int p = 0; p < StretchParts; ++p) {
        part[p] = ::new (static_cast<void*>(room + Stride * std::size_t(p))) TPart;
    }
    std::size_t counts[StretchParts];
    // Where each part begins in each leaf's values (0 its head, j > 0 next[l][j - 1])
    // and in the stretch.
    std::uint64_t begins[StretchParts][MaxWays] = {};
    std::size_t starts[StretchParts + 1] = {0};
    int parts = 1;
    if (heads != nullptr && count >= InterleaveFrom) {
        // Each live leaf has count + 2 values to hand: its head, and next[l][0 ... count].
        const auto keyAt = [&](int leaf, std::size_t at) {
            return Key(at == 0 ? heads[leaf] : next[leaf][at - 1], leaf);
        };
        int live[MaxWays];
        int lives = 0;
        for (int leaf = 0; leaf < Leaves; ++leaf) {
            if (next[leaf] != nullptr) {
                live[lives++] = leaf;
            }
        }
        // A part ends before a key: in each leaf, the values whose keys are less. The
        // key is the median of the leaves' keys at the part's share of the stretch, which
        // in a merge of like runs falls near its rank; a part that comes out empty or
        // past the stretch's end isn't split off.
        for (int p = 1; p < StretchParts && lives > 0; ++p) {
            const std::size_t rank = count / StretchParts * std::size_t(p);
            const std::size_t share = std::min(count + 1, rank / std::size_t(lives));
            std::int64_t keys[MaxWays];
            for (int i = 0; i < lives; ++i) {
                keys[i] = keyAt(live[i], share);
            }
            std::nth_element(keys, keys + lives / 2, keys + lives);
            const std::int64_t end = keys[lives / 2];
            std::size_t total = 0;
            std::uint64_t at[MaxWays] = {};
            for (int i = 0; i < lives; ++i) {
                std::size_t low = 0;
                std::size_t high = count + 2;
                while (low < high) {
                    const std::size_t middle = low + (high - low) / 2;
                    if (keyAt(live[i], middle) < end) {
                        low = middle + 1;
                    } else {
                        high = middle;
                    }
                }
                at[live[i]] = low;
                total += low;
            }
            if (total <= starts[parts - 1] || total >= count) {
                break;
            }
            std::copy(at, at + MaxWays, begins[parts]);
            starts[parts++] = total;
        }
    }
    starts[parts] = count;
    for (int p = 0; p < parts; ++p) {
        TPart& it = *part[p];
        std::int64_t keys[MaxWays];
        for (int leaf = 0; leaf < Leaves; ++leaf) {
            const std::int32_t* const at = next[leaf];
            it.Next[leaf] = at == nullptr ? nullptr : at + begins[p][leaf];
            it.Ahead[leaf] = at == nullptr ? Dead : Key(*it.Next[leaf], leaf);
            if (p > 0) {
                keys[leaf] = at == nullptr ? Dead : Key(begins[p][leaf] == 0 ? heads[leaf] : it.Next[leaf][-1], leaf);
            }
        }
        if (p == 0) {
            std::copy(Nodes_.begin(), Nodes_.end(), it.Nodes);
            it.Top = Top_;
        } else {
            it.Top = Build(keys, Leaves, it.Nodes);
        }
        it.Out = out + starts[p];
        counts[p] = starts[p + 1] - starts[p];
        it.Compared = 0;
    }
    if (parts == 1) {
        TakeParts<Levels, 1>(part, counts);
    } else {
        TakeParts<Levels, StretchParts>(part, counts);
    }
    const TPart& last = *part[parts - 1];
    std::copy(last.Nodes, last.Nodes + MaxWays, Nodes_.begin());
    Top_ = last.Top;
    for (int leaf = 0; leaf < Leaves; ++leaf) {
        next[leaf] = last.Next[leaf];
    }
    for (int p = 0; p < parts; ++p) {
        Comparisons_ += part[p]->Compared;
    }
}

std::int64_t TLoserTree::Build(const std::int64_t* keys, int leaves, std::int64_t* nodes, std::uint64_t* compared) {
    // The winner of each node, from the leaves up; the loser stays at the node.
    std::array<std::int64_t, 2 * MaxWays> winner{};
    for (int i = 0; i < leaves; ++i) {
        winner[std::size_t(leaves + i)] = keys[i];
    }
    for (int node = leaves - 1; node >= 1; --node) {
        const std::int64_t ka = winner[std::size_t(2 * node)];
        const std::int64_t kb = winner[std::size_t(2 * node + 1)];
        if (compared != nullptr) {
            *compared += ka != Dead && kb != Dead;
        }
        const bool aFirst = ka < kb;
        winner[std::size_t(node)] = aFirst ? ka : kb;
        nodes[node] = aFirst ? kb : ka;
    }
    return winner[1];
}

void TLoserTree::TakeStretch(std::int32_t* out, std::size_t count, const std::int32_t** next,
                             const std::int32_t* heads) {
    switch (Levels_) {
    case 0: TakeStretchAt<0>(out, count, next, nullptr); break;
    case 1: TakeStretchAt<1>(out, count, next, heads); break;
    case 2: TakeStretchAt<2>(out, count, next, heads); break;
    case 3: TakeStretchAt<3>(out, count, next, heads); break;
    default: TakeStretchAt<4>(out, count, next, heads); break;
    }
}

}  // namespace kelvaro
