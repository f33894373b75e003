// Knuth's tree of losers (The Art of Computer Programming, vol. 3, 5.4.1) for the
// k-way selection of a merge: of k sources, each offering its head value, which one's
// head goes out next, in ceil(log2 k) comparisons a value.
//
// The order is the merge's: the least head first; of equal heads, the source of the
// HIGHER index first (so a merge through it writes its files exactly as one that
// scans all k heads with `hand[i] <= hand[best]` and keeps the last it finds).
//
// Threading: a plain value, used by one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvaro {

class TLoserTree {
public:
    static constexpr int MaxWays = 16;

    // A tree over ways sources, 1 ... MaxWays (std::out_of_range otherwise), none of
    // them live until Start.
    explicit TLoserTree(int ways);

    // A new selection: source i offers heads[i] when live[i], and nothing otherwise.
    // The tree is built over the live sources only, s of them: at most s - 1
    // comparisons, and ceil(log2 s) levels for the values that follow.
    void Start(const std::int32_t* heads, const bool* live);

    // The source whose head goes out next: of the live ones, the least head, and of
    // equal heads the highest index; Ways() when none is live.
    int Top() const { return Top_ == Dead ? Ways_ : Source_[std::size_t(LeafOf(Top_))]; }
    // Top() and its head, for a Top() that is live.
    int TopSource() const { return Source_[std::size_t(LeafOf(Top_))]; }
    std::int32_t TopHead() const { return static_cast<std::int32_t>(Top_ >> 5); }

    // The top source offers head next (its head went out and it has another value).
    // Top() must be live. At most ceil(log2 s) <= ceil(log2 ways) comparisons.
    void ReplaceTop(std::int32_t head) {
        const int leaf = LeafOf(Top_);
        const std::int64_t key = Key(head, leaf);
        if (DeadLeaves_ == 0) {
            // Every node on the way up holds a live head: each level compares two.
            Comparisons_ += std::uint64_t(Levels_);
            Top_ = Replay<false>(key, leaf);
        } else {
            Top_ = Replay<true>(key, leaf);
        }
    }

    // The top source has no more values in this selection. Top() must be live. At
    // most ceil(log2 s) - 1 comparisons.
    void RemoveTop() {
        const int leaf = LeafOf(Top_);
        ++DeadLeaves_;
        Top_ = ReplayCounted(Dead, leaf);
    }

    // A stretch of count values taken at once: each goes out to out in turn, the top's
    // head, and its source offers next the value at next[l] for its leaf l, which then
    // moves on by one, as count rounds of ReplaceTop, match for match and counted alike.
    // No source runs out in the stretch: each live leaf's next[l] has as many values as
    // it will be taken, and one more (read before its turn, so that the tree needn't
    // wait for the load); next[l] is nullptr for a leaf that isn't live.
    // With heads (each live leaf's head now, by leaf), a long stretch is split at keys
    // near its ranks count p / StretchParts into up to StretchParts parts, each merged
    // on a tree of its own, all in turn (InterleaveFrom values on): the
    // same values out, the same comparisons counted (a match's count depends only on
    // which leaves are live), and the tree left as the whole stretch would leave it
    // (a tree of losers' nodes are a function of its leaves' keys).
    void TakeStretch(std::int32_t* out, std::size_t count, const std::int32_t** next,
                     const std::int32_t* heads = nullptr);
    static constexpr int StretchParts = 2;
    static constexpr std::size_t InterleaveFrom = 1024;
    // The leaf of a source live since Start (the stretch's next is by leaf).
    int LeafOf(int source) const { return Leaf_[std::size_t(source)]; }

    int Ways() const { return Ways_; }

    // The comparisons made between two live heads since construction: over a
    // selection that takes V values, fewer than V ceil(log2 ways) counting its Start.
    std::uint64_t Comparisons() const { return Comparisons_; }

private:
    // A head and its leaf as one number whose order is the selection's: the value in
    // the high bits, the leaf reversed in the low ones (the leaves are in the sources'
    // order, so of equal heads the higher source's comes first); a source with nothing
    // to offer is Dead, above every live key.
    static constexpr std::int64_t Dead = INT64_MAX;
    static std::int64_t Key(std::int32_t head, int leaf) { return std::int64_t(head) * 32 + (31 - leaf); }
    static int LeafOf(std::int64_t key) { return 31 - int(key & 31); }
    template <int Levels>
    void TakeStretchAt(std::int32_t* out, std::size_t count, const std::int32_t** next, const std::int32_t* heads);
    struct TPart;
    template <int Levels>
    static void TakeOne(TPart& part, std::int64_t& top, std::int32_t*& out, std::uint64_t& compared);
    template <int Levels, int Parts>
    static void TakeParts(TPart* const* parts, const std::size_t* counts);
    // The nodes of a tree over leaves keys (a power of two of them), each the loser of its
    // match, and its winner; each match of two live keys added to compared when given.
    static std::int64_t Build(const std::int64_t* keys, int leaves, std::int64_t* nodes,
                              std::uint64_t* compared = nullptr);

    // A live key goes up from leaf, each node keeping the loser of its match: the
    // winner's key. Without a branch: which side wins is as good as random in a merge.
    // Counted: each match with a live node's key added to the comparisons (nothing to
    // count when no node on the way can be Dead).
    template <bool Counted>
    std::int64_t Replay(std::int64_t key, int leaf) {
        std::uint64_t compared = 0;
        for (int node = (Leaves_ + leaf) >> 1; node >= 1; node >>= 1) {
            const std::int64_t other = Nodes_[std::size_t(node)];
            if constexpr (Counted) {
                compared += std::uint64_t(other != Dead);
            }
            const bool otherWins = other < key;
            Nodes_[std::size_t(node)] = otherWins ? key : other;
            key = otherWins ? other : key;
        }
        Comparisons_ += compared;
        return key;
    }
    // The same for any key, live or Dead, each match of two live keys counted.
    std::int64_t ReplayCounted(std::int64_t key, int leaf) {
        std::uint64_t compared = 0;
        for (int node = (Leaves_ + leaf) >> 1; node >= 1; node >>= 1) {
            const std::int64_t other = Nodes_[std::size_t(node)];
            compared += std::uint64_t(key != Dead) & std::uint64_t(other != Dead);
            const bool otherWins = other < key;
            Nodes_[std::size_t(node)] = otherWins ? key : other;
            key = otherWins ? other : key;
        }
        Comparisons_ += compared;
        return key;
    }

    int Ways_;
    // The selection's live sources sit in leaves 0 ... s - 1 in index order, the rest
    // Dead: Leaves_ is the least power of two >= s, 2^Levels_, and leaf j is node
    // Leaves_ + j. Each internal node 1 ... Leaves_ - 1 holds the key that lost there,
    // so that a value's way up reads no leaf.
    int Leaves_ = 1;
    int Levels_ = 0;
    int DeadLeaves_ = 0;   // leaves whose key is Dead: none, and no node on a way up is
    std::int64_t Top_ = Dead;  // the winner's key
    std::uint64_t Comparisons_ = 0;
    std::array<std::int64_t, MaxWays> Nodes_{};  // node 1 ... Leaves_ - 1: the key that lost there
    std::array<int, MaxWays> Leaf_{};            // each live source's leaf
    std::array<int, MaxWays> Source_{};          // each live leaf's source
};

}  // namespace kelvaro
