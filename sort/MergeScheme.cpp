#include "MergeScheme.h"

#include <numeric>

namespace kelvaro {

namespace {

constexpr std::uint64_t Most = std::uint64_t(1) << 62;

std::uint64_t Add(std::uint64_t a, std::uint64_t b) { return std::min(Most, a + b); }

std::uint64_t Total(const std::vector<std::uint64_t>& level) {
    std::uint64_t total = 0;
    for (const std::uint64_t runs : level) {
        total = Add(total, runs);
    }
    return total;
}

std::vector<std::uint64_t> FirstLevel(int ways) {
    std::vector<std::uint64_t> level(std::size_t(ways), 0);
    level[0] = 1;
    return level;
}

// What a level adds to the one below.
std::vector<std::uint64_t> Increase(const std::vector<std::uint64_t>& from, const std::vector<std::uint64_t>& to) {
    std::vector<std::uint64_t> more(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        more[i] = to[i] - from[i];
    }
    return more;
}

}  // namespace

std::vector<std::uint64_t> NextLevel(TMergeScheme scheme, const std::vector<std::uint64_t>& level) {
    const std::size_t ways = level.size();
    std::vector<std::uint64_t> next(ways);
    if (scheme == TMergeScheme::Cascade) {
        // The i-th tape gets the runs of the first k - i tapes.
        std::uint64_t sum = 0;
        std::vector<std::uint64_t> prefix(ways);
        for (std::size_t i = 0; i < ways; ++i) {
            sum = Add(sum, level[i]);
            prefix[i] = sum;
        }
        for (std::size_t i = 0; i < ways; ++i) {
            next[i] = prefix[ways - 1 - i];
        }
        return next;
    }
    for (std::size_t i = 0; i + 1 < ways; ++i) {
        next[i] = Add(level[0], level[i + 1]);
    }
    next[ways - 1] = level[0];
    return next;
}

std::vector<std::uint64_t> PerfectLevel(TMergeScheme scheme, int ways, int level) {
    std::vector<std::uint64_t> runs = FirstLevel(ways);
    for (int l = 0; l < level; ++l) {
        runs = NextLevel(scheme, runs);
    }
    return runs;
}

int LevelFor(TMergeScheme scheme, int ways, std::uint64_t runs) {
    std::vector<std::uint64_t> level = FirstLevel(ways);
    int l = 0;
    while (Total(level) < runs) {
        level = NextLevel(scheme, level);
        ++l;
    }
    return l;
}

std::vector<TRunGroup> RunGroupsOf(const TRunLengths& runs) {
    std::vector<TRunGroup> groups;
    const std::uint64_t count = runs.Count();
    if (runs.IsUniform()) {
        if (count > 1) {
            groups.push_back({runs.Length(0), count - 1});
        }
        if (count > 0) {
            groups.push_back({runs.Length(count - 1), 1});
        }
        return groups;
    }
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint64_t length = runs.Length(j);
        if (!groups.empty() && groups.back().Length == length) {
            ++groups.back().Count;
        } else {
            groups.push_back({length, 1});
        }
    }
    return groups;
}

THorizontalDeal::THorizontalDeal(TMergeScheme scheme, int ways)
    : Scheme_(scheme), Level_(FirstLevel(ways)), Missing_(Level_) {}

int THorizontalDeal::Next() {
    if (std::accumulate(Missing_.begin(), Missing_.end(), std::uint64_t(0)) == 0) {
        std::vector<std::uint64_t> next = NextLevel(Scheme_, Level_);
        Missing_ = Increase(Level_, next);
        Level_ = std::move(next);
    }
    std::size_t most = 0;
    for (std::size_t i = 1; i < Missing_.size(); ++i) {
        if (Missing_[i] > Missing_[most]) {
            most = i;
        }
    }
    --Missing_[most];
    return int(most);
}

void THorizontalDeal::Counts(TMergeScheme scheme, int ways, std::uint64_t count, std::vector<std::uint64_t>& dealt,
                             std::vector<std::uint64_t>& missing) {
    dealt.assign(std::size_t(ways), 0);
    std::vector<std::uint64_t> level = FirstLevel(ways);
    std::vector<std::uint64_t> need = level;
    for (;;) {
        const std::uint64_t total = Total(need);
        if (count <= total) {
            break;
        }
        for (std::size_t i = 0; i < need.size(); ++i) {
            dealt[i] += need[i];
        }
        count -= total;
        std::vector<std::uint64_t> next = NextLevel(scheme, level);
        need = Increase(level, next);
        level = std::move(next);
    }
    // count runs into need, each to the tape missing the most: the largest needs come
    // down to a water line h, and what is left goes one each to the first tapes at it.
    const auto above = [&](std::uint64_t h) {
        std::uint64_t sum = 0;
        for (const std::uint64_t n : need) {
            sum += n > h ? n - h : 0;
        }
        return sum;
    };
    std::uint64_t low = 0;
    std::uint64_t high = *std::max_element(need.begin(), need.end());
    while (low < high) {  // the least h with above(h) <= count
        const std::uint64_t mid = low + (high - low) / 2;
        if (above(mid) <= count) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    const std::uint64_t h = low;
    std::uint64_t rest = count - above(h);
    missing.assign(need.size(), 0);
    for (std::size_t i = 0; i < need.size(); ++i) {
        std::uint64_t given = need[i] > h ? need[i] - h : 0;
        if (rest > 0 && need[i] >= h && h > 0) {
            ++given;
            --rest;
        }
        dealt[i] += given;
        missing[i] = need[i] - given;
    }
}

}  // namespace kelvaro
