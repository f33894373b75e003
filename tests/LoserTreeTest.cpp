// The tree of losers against the merge's scan of all k heads: the same sources taken
// in the same order, ties included, and at most ceil(log2 k) comparisons a value.
#include "LoserTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

using Values = std::vector<std::int32_t>;

// The merge's own selection: the least head, the last one found of equal heads.
int Scan(const Values& heads, const std::vector<bool>& live) {
    const int ways = int(heads.size());
    int best = ways;
    for (int i = 0; i < ways; ++i) {
        if (live[std::size_t(i)] && (best == ways || heads[std::size_t(i)] <= heads[std::size_t(best)])) best = i;
    }
    return best;
}

int CeilLog2(int k) {
    int l = 0;
    while ((1 << l) < k) ++l;
    return l;
}

enum class THeads { RandomWide, RandomFew, Equal, Descending, Extremes };

// What source i offers one after another in a selection (empty: not live).
std::vector<Values> Sources(THeads kind, int ways, std::mt19937& engine) {
    std::vector<Values> sources(static_cast<std::size_t>(ways));
    for (int i = 0; i < ways; ++i) {
        const std::size_t length = engine() % 4 == 0 ? engine() % 3 : engine() % 40;
        Values& s = sources[std::size_t(i)];
        for (std::size_t j = 0; j < length; ++j) {
            switch (kind) {
            case THeads::RandomWide: s.push_back(std::int32_t(engine())); break;
            case THeads::RandomFew: s.push_back(std::int32_t(engine() % 4) - 2); break;
            case THeads::Equal: s.push_back(5); break;
            case THeads::Descending: s.push_back(1000 - std::int32_t(j) * ways - i); break;
            case THeads::Extremes: s.push_back(engine() % 2 ? INT32_MIN : INT32_MAX); break;
            }
        }
    }
    return sources;
}

TEST(LoserTree, TakesTheSourcesTheScanTakes) {
    std::mt19937 engine(32);
    for (int ways = 2; ways <= TLoserTree::MaxWays; ++ways) {
        for (const THeads kind :
             {THeads::RandomWide, THeads::RandomFew, THeads::Equal, THeads::Descending, THeads::Extremes}) {
            TLoserTree tree(ways);
            for (int selection = 0; selection < 20; ++selection) {  // one tree, started again and again
                const std::vector<Values> sources = Sources(kind, ways, engine);
                std::vector<std::size_t> at(static_cast<std::size_t>(ways));
                Values heads(static_cast<std::size_t>(ways));
                std::vector<bool> live(static_cast<std::size_t>(ways));
                bool liveFlags[TLoserTree::MaxWays] = {};
                std::uint64_t values = 0;
                for (std::size_t i = 0; i < std::size_t(ways); ++i) {
                    live[i] = liveFlags[i] = !sources[i].empty();
                    heads[i] = live[i] ? sources[i][0] : -1;
                    values += sources[i].size();
                }
                const std::uint64_t before = tree.Comparisons();
                tree.Start(heads.data(), liveFlags);
                const std::string what = std::to_string(ways) + " ways, heads " + std::to_string(int(kind)) +
                                         ", selection " + std::to_string(selection);
                for (std::uint64_t taken = 0; taken < values; ++taken) {
                    const int expected = Scan(heads, live);
                    ASSERT_EQ(tree.Top(), expected) << what << ", value " << taken;
                    const auto i = std::size_t(expected);
                    if (++at[i] < sources[i].size()) {
                        heads[i] = sources[i][at[i]];
                        tree.ReplaceTop(heads[i]);
                    } else {
                        live[i] = false;
                        tree.RemoveTop();
                    }
                }
                EXPECT_EQ(tree.Top(), ways) << what;
                EXPECT_LE(tree.Comparisons() - before, values * std::uint64_t(CeilLog2(ways))) << what;
            }
        }
    }
}

// With every head live, Start compares k - 1 times and each value at most the tree's height.
TEST(LoserTree, CountsCeilLog2KComparisonsAValue) {
    for (int ways : {2, 3, 5, 8, 16}) {
        TLoserTree tree(ways);
        Values heads(std::size_t(ways), 0);
        bool live[TLoserTree::MaxWays];
        for (bool& l : live) l = true;
        tree.Start(heads.data(), live);
        const std::uint64_t afterStart = tree.Comparisons();
        EXPECT_EQ(afterStart, std::uint64_t(ways - 1)) << ways;
        const int height = CeilLog2(ways);
        for (int v = 0; v < 1000; ++v) tree.ReplaceTop(v);
        // A tree whose k is not a power of two has shorter paths where leaves are missing.
        EXPECT_LE(tree.Comparisons() - afterStart, std::uint64_t(1000 * height)) << ways;
        EXPECT_GE(tree.Comparisons() - afterStart, 1000u) << ways;
    }
}

// The tree of losers as the book draws it: leaves holding the heads, each node the leaf
// that lost there, a value's way up reading the loser's leaf at every node. Its
// comparisons are the matches of two live heads made on the way up.
class TBookTree {
public:
    explicit TBookTree(int ways) : Ways_(ways) {}
    void Start(const Values& heads, const std::vector<bool>& live) {
        Keys_.clear();
        Source_.clear();
        for (int i = 0; i < Ways_; ++i) {
            if (live[std::size_t(i)]) {
                Keys_.push_back(Key(heads[std::size_t(i)], i));
                Source_.push_back(i);
            }
        }
        Leaves_ = 1;
        while (Leaves_ < int(Keys_.size())) Leaves_ *= 2;
        Keys_.resize(std::size_t(Leaves_), Dead);
        Source_.resize(std::size_t(Leaves_), Ways_);
        Loser_.assign(std::size_t(Leaves_), 0);
        std::vector<int> winner(2 * std::size_t(Leaves_));
        for (int j = 0; j < Leaves_; ++j) winner[std::size_t(Leaves_ + j)] = j;
        for (int node = Leaves_ - 1; node >= 1; --node) {
            const int a = winner[2 * std::size_t(node)], b = winner[2 * std::size_t(node) + 1];
            Count(Keys_[std::size_t(a)], Keys_[std::size_t(b)]);
            const bool aFirst = Keys_[std::size_t(a)] < Keys_[std::size_t(b)];
            winner[std::size_t(node)] = aFirst ? a : b;
            Loser_[std::size_t(node)] = aFirst ? b : a;
        }
        Winner_ = winner[1];
    }
    int Top() const { return Keys_[std::size_t(Winner_)] == Dead ? Ways_ : Source_[std::size_t(Winner_)]; }
    void Replace(std::int32_t head) { Replay(Key(head, Source_[std::size_t(Winner_)])); }
    void Remove() { Replay(Dead); }
    std::uint64_t Comparisons = 0;

private:
    static constexpr std::int64_t Dead = INT64_MAX;
    static std::int64_t Key(std::int32_t head, int source) { return std::int64_t(head) * 32 + (31 - source); }
    void Count(std::int64_t a, std::int64_t b) { Comparisons += a != Dead && b != Dead; }
    void Replay(std::int64_t key) {
        int leaf = Winner_;
        Keys_[std::size_t(leaf)] = key;
        for (int node = (Leaves_ + leaf) / 2; node >= 1; node /= 2) {
            const int other = Loser_[std::size_t(node)];
            Count(key, Keys_[std::size_t(other)]);
            if (Keys_[std::size_t(other)] < key) {
                Loser_[std::size_t(node)] = leaf;
                leaf = other;
                key = Keys_[std::size_t(other)];
            }
        }
        Winner_ = leaf;
    }
    int Ways_;
    int Leaves_ = 1;
    int Winner_ = 0;
    std::vector<std::int64_t> Keys_;
    std::vector<int> Source_;
    std::vector<int> Loser_;
};

// The comparisons the merge counts are the book's tree's, match for match: selection
// after selection, over every width, full trees and trees with missing leaves alike,
// with sources running out early and late.
TEST(LoserTree, CountsTheComparisonsOfTheBooksTree) {
    std::mt19937 engine(77);
    for (int ways = 1; ways <= TLoserTree::MaxWays; ++ways) {
        for (const THeads kind :
             {THeads::RandomWide, THeads::RandomFew, THeads::Equal, THeads::Descending, THeads::Extremes}) {
            TLoserTree tree(ways);
            TBookTree book(ways);
            for (int selection = 0; selection < 20; ++selection) {
                const std::vector<Values> sources = Sources(kind, ways, engine);
                std::vector<std::size_t> at(static_cast<std::size_t>(ways));
                Values heads(static_cast<std::size_t>(ways));
                std::vector<bool> live(static_cast<std::size_t>(ways));
                bool liveFlags[TLoserTree::MaxWays] = {};
                std::uint64_t values = 0;
                for (std::size_t i = 0; i < std::size_t(ways); ++i) {
                    live[i] = liveFlags[i] = !sources[i].empty();
                    heads[i] = live[i] ? sources[i][0] : -1;
                    values += sources[i].size();
                }
                tree.Start(heads.data(), liveFlags);
                book.Start(heads, live);
                const std::string what = std::to_string(ways) + " ways, heads " + std::to_string(int(kind)) +
                                         ", selection " + std::to_string(selection);
                ASSERT_EQ(tree.Comparisons(), book.Comparisons) << what << ", its start";
                for (std::uint64_t taken = 0; taken < values; ++taken) {
                    ASSERT_EQ(tree.Top(), book.Top()) << what << ", value " << taken;
                    const auto i = std::size_t(tree.Top());
                    ASSERT_EQ(tree.TopHead(), sources[i][at[i]]) << what << ", value " << taken;
                    if (++at[i] < sources[i].size()) {
                        tree.ReplaceTop(sources[i][at[i]]);
                        book.Replace(sources[i][at[i]]);
                    } else {
                        tree.RemoveTop();
                        book.Remove();
                    }
                    ASSERT_EQ(tree.Comparisons(), book.Comparisons) << what << ", value " << taken;
                }
                EXPECT_EQ(tree.Top(), ways) << what;
            }
        }
    }
}

TEST(LoserTree, NoLiveSourceAndOneSource) {
    TLoserTree tree(4);
    EXPECT_EQ(tree.Top(), 4);  // none live before Start
    const std::int32_t heads[] = {1, 2, 3, 4};
    const bool none[] = {false, false, false, false};
    tree.Start(heads, none);
    EXPECT_EQ(tree.Top(), 4);
    const bool third[] = {false, false, true, false};
    tree.Start(heads, third);
    EXPECT_EQ(tree.Top(), 2);
    tree.ReplaceTop(INT32_MIN);
    EXPECT_EQ(tree.Top(), 2);
    tree.RemoveTop();
    EXPECT_EQ(tree.Top(), 4);
    EXPECT_EQ(tree.Comparisons(), 0u);

    TLoserTree single(1);
    const bool live[] = {true};
    single.Start(heads, live);
    EXPECT_EQ(single.Top(), 0);
    single.RemoveTop();
    EXPECT_EQ(single.Top(), 1);
    EXPECT_THROW(TLoserTree(0), std::out_of_range);
    EXPECT_THROW(TLoserTree(TLoserTree::MaxWays + 1), std::out_of_range);
}

// A merge that takes a stretch at once (TakeStretch, split in parts or not) against one
// that takes the same values one by one: the same values out, the same comparisons,
// and the tree left as the one by one's, so that the rest of the merge goes alike; with
// sources empty from the start and one run out before the stretch (dead leaves).
TEST(LoserTree, AStretchTakesWhatReplaceTopWould) {
    std::mt19937 engine(41);
    for (int ways : {1, 2, 3, 5, 6, 8, 11, 16}) {
        for (const THeads kind : {THeads::RandomWide, THeads::RandomFew, THeads::Equal, THeads::Extremes}) {
            for (const bool split : {false, true}) {
                const std::string what = std::to_string(ways) + " ways, heads " + std::to_string(int(kind)) +
                                         (split ? ", split" : ", whole");
                std::vector<Values> sources(static_cast<std::size_t>(ways));
                for (int i = 0; i < ways; ++i) {
                    // Source 1 is empty, source 2 runs out early, the others are long.
                    const std::size_t length = i == 1 && ways > 2 ? 0 : i == 2 ? 3 : 3000 + engine() % 2000;
                    Values& source = sources[std::size_t(i)];
                    for (std::size_t j = 0; j < length; ++j) {
                        switch (kind) {
                        case THeads::RandomWide: source.push_back(std::int32_t(engine())); break;
                        case THeads::RandomFew: source.push_back(std::int32_t(engine() % 4) - 2); break;
                        case THeads::Equal: source.push_back(5); break;
                        default: source.push_back(engine() % 2 ? INT32_MIN : INT32_MAX); break;
                        }
                    }
                    if (i == 2) {
                        // Below the others' values (of the extremes, among them): it runs
                        // out within the first values.
                        source.assign(source.size(), kind == THeads::Equal ? 4 : kind == THeads::RandomFew ? -3 : INT32_MIN);
                    }
                    std::sort(source.begin(), source.end());
                }
                bool live[TLoserTree::MaxWays] = {};
                Values heads(TLoserTree::MaxWays);
                for (int i = 0; i < ways; ++i) {
                    live[i] = !sources[std::size_t(i)].empty();
                    heads[std::size_t(i)] = live[i] ? sources[std::size_t(i)][0] : 0;
                }
                TLoserTree one(ways);
                one.Start(heads.data(), live);
                TLoserTree stretch = one;
                std::vector<std::size_t> at(static_cast<std::size_t>(ways), 0);
                // One by one on a tree, as a merge takes: the values out.
                const auto take = [&](TLoserTree& tree, std::vector<std::size_t>& where, Values& out) {
                    const auto i = std::size_t(tree.Top());
                    out.push_back(sources[i][where[i]]);
                    if (++where[i] < sources[i].size()) {
                        tree.ReplaceTop(sources[i][where[i]]);
                    } else {
                        tree.RemoveTop();
                    }
                };
                Values outOne, outStretch;
                while (ways > 2 && at[2] < sources[2].size()) {  // source 2 runs out
                    take(one, at, outOne);
                }
                std::vector<std::size_t> atStretch = at;
                outStretch = outOne;
                stretch = one;
                // The stretch: no live source runs out, and each has one value more.
                std::size_t count = SIZE_MAX;
                for (int i = 0; i < ways; ++i) {
                    const Values& source = sources[std::size_t(i)];
                    if (at[std::size_t(i)] < source.size()) {
                        count = std::min(count, source.size() - at[std::size_t(i)] - 2);
                    }
                }
                ASSERT_GE(count, TLoserTree::InterleaveFrom) << what;
                const std::uint64_t before = one.Comparisons();
                for (std::size_t c = 0; c < count; ++c) {
                    take(one, at, outOne);
                }
                const std::int32_t* next[TLoserTree::MaxWays] = {};
                std::int32_t leafHeads[TLoserTree::MaxWays] = {};
                for (int i = 0; i < ways; ++i) {
                    const Values& source = sources[std::size_t(i)];
                    if (atStretch[std::size_t(i)] < source.size()) {
                        next[stretch.LeafOf(i)] = source.data() + atStretch[std::size_t(i)] + 1;
                        leafHeads[stretch.LeafOf(i)] = source[atStretch[std::size_t(i)]];
                    }
                }
                outStretch.resize(outStretch.size() + count);
                stretch.TakeStretch(outStretch.data() + outStretch.size() - count, count, next,
                                    split ? leafHeads : nullptr);
                ASSERT_EQ(outStretch, outOne) << what;
                EXPECT_EQ(stretch.Comparisons(), one.Comparisons()) << what << ", " << one.Comparisons() - before;
                for (int i = 0; i < ways; ++i) {
                    const Values& source = sources[std::size_t(i)];
                    if (atStretch[std::size_t(i)] < source.size()) {
                        atStretch[std::size_t(i)] = std::size_t(next[stretch.LeafOf(i)] - source.data()) - 1;
                    }
                }
                EXPECT_EQ(atStretch, at) << what;
                // The rest of the merge, one by one on both.
                while (one.Top() < ways) {
                    ASSERT_EQ(stretch.Top(), one.Top()) << what;
                    take(one, at, outOne);
                    take(stretch, atStretch, outStretch);
                }
                EXPECT_EQ(stretch.Top(), ways) << what;
                EXPECT_EQ(outStretch, outOne) << what;
                EXPECT_EQ(stretch.Comparisons(), one.Comparisons()) << what;
            }
        }
    }
}

}  // namespace
}  // namespace kelvaro
