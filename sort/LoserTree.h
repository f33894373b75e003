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
    int Top() const {
        return Keys_[std::size_t(Winner_)] == Dead ? Ways_ : Source_[std::size_t(Winner_)];
    }

    // The top source offers head next (its head went out and it has another value).
    // Top() must be live. At most ceil(log2 s) <= ceil(log2 ways) comparisons.
    void ReplaceTop(std::int32_t head) { Replay(Key(head, Source_[std::size_t(Winner_)])); }

    // The top source has no more values in this selection. Top() must be live. At
    // most ceil(log2 s) - 1 comparisons.
    void RemoveTop() { Replay(Dead); }

    int Ways() const { return Ways_; }

    // The comparisons made between two live heads since construction: over a
    // selection that takes V values, fewer than V ceil(log2 ways) counting its Start.
    std::uint64_t Comparisons() const { return Comparisons_; }

private:
    // A head and its source as one number whose order is the selection's: the value
    // in the high bits, the source's index reversed in the low ones; a source with
    // nothing to offer is Dead, above every live key.
    static constexpr std::int64_t Dead = INT64_MAX;
    static std::int64_t Key(std::int32_t head, int source) {
        return std::int64_t(head) * 32 + (31 - source);
    }

    void Replay(std::int64_t key);

    int Ways_;
    // The selection's live sources sit in leaves 0 ... s - 1 in index order, the rest
    // Dead: Leaves_ is the least power of two >= s, and leaf j is node Leaves_ + j.
    int Leaves_ = 1;
    int Winner_ = 0;  // the leaf at the top
    std::uint64_t Comparisons_ = 0;
    std::array<std::int64_t, MaxWays> Keys_{};  // each leaf's key
    std::array<int, MaxWays> Source_{};         // each leaf's source
    std::array<int, MaxWays> Loser_{};          // internal node 1 ... Leaves_ - 1: the leaf that lost there
};

}  // namespace kelvaro
