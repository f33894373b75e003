// The sort of a chunk in memory against std::sort: every data shape the program fills,
// small and odd sizes, negative values and the extremes of the 32-bit range.
#include "ChunkSort.h"
#include "SortEngine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

using Values = std::vector<std::int32_t>;

// std::sort runs on a copy, so the expected order comes from the untouched input; values is taken
// by value, so SortChunk sorts the test's own copy.
void ExpectSortsLikeStdSort(Values values, const std::string& what) {
    Values expected = values;
    std::sort(expected.begin(), expected.end());
    SortChunk(values.data(), values.size());
    ASSERT_EQ(values, expected) << what;
}

// Sizes around every power of two up to 2^16, each small size itself.
std::vector<std::int32_t> Sizes() {
    std::vector<std::int32_t> sizes;
    // Every size from 1 to 70, then p - 1, p and p + 1 for p = 128, 256, ..., 65536 (e.g. 127,
    // 128, 129), then 100003.
    for (std::int32_t n = 1; n <= 70; ++n) sizes.push_back(n);
    for (std::int32_t p = 128; p <= 1 << 16; p *= 2) {
        for (std::int32_t n : {p - 1, p, p + 1}) sizes.push_back(n);
    }
    sizes.push_back(100003);
    return sizes;
}

TEST(ChunkSort, SortsEveryShapeTheProgramFills) {
    const test::TTempDir dir;
    TFileStream data(DataFileName);
    const TDataShape shapes[] = {TDataShape::Random, TDataShape::Descending, TDataShape::Ascending,
                                 TDataShape::NearlySorted, TDataShape::FewDistinct};
    for (const TDataShape shape : shapes) {
        for (const std::int32_t n : Sizes()) {
            // Each size is filled through the one stream opened above, then read back from the
            // file by name before it is sorted.
            FillData(data, n, shape, 65536);
            ExpectSortsLikeStdSort(test::ReadValues(DataFileName),
                                   "shape " + std::to_string(int(shape)) + ", n = " + std::to_string(n));
        }
    }
    // 1 << 20 is 1048576 values.
    FillData(data, 1 << 20, TDataShape::Random, 65536);  // the largest chunk, once
    ExpectSortsLikeStdSort(test::ReadValues(DataFileName), "random, n = 2^20");
}

TEST(ChunkSort, NegativeValuesAndTheExtremes) {
    // A fixed seed makes every run of the test build the same values.
    std::mt19937 engine(32);
    for (const std::int32_t n : Sizes()) {
        // All three vectors are filled in one loop from one engine, so each holds n values.
        Values wide(static_cast<std::size_t>(n)), extremes(wide.size()), negative(wide.size());
        for (std::size_t i = 0; i < wide.size(); ++i) {
            wide[i] = std::int32_t(engine());  // the whole range, half of it negative
            const std::int32_t pick[] = {INT32_MIN, INT32_MAX, -1, 0, 1, INT32_MIN + 1, INT32_MAX - 1};
            // engine() % 7 is 0 to 6, an index into the seven picks.
            extremes[i] = pick[engine() % 7];
            // engine() % 1000 is 0 to 999, so each value lies between -1000 and -1.
            negative[i] = -std::int32_t(engine() % 1000) - 1;
        }
        ExpectSortsLikeStdSort(wide, "whole range, n = " + std::to_string(n));
        ExpectSortsLikeStdSort(extremes, "extremes, n = " + std::to_string(n));
        ExpectSortsLikeStdSort(negative, "negative, n = " + std::to_string(n));
    }
    // The two extremes in reverse order; the next two are 1000 equal values at either end of the
    // range.
    ExpectSortsLikeStdSort({INT32_MAX, INT32_MIN}, "two extremes");
    ExpectSortsLikeStdSort(Values(1000, INT32_MIN), "all INT32_MIN");
    ExpectSortsLikeStdSort(Values(1000, INT32_MAX), "all INT32_MAX");
    Values big(1 << 20);
    for (std::int32_t& v : big) v = std::int32_t(engine());
    ExpectSortsLikeStdSort(big, "whole range, n = 2^20");
}

TEST(ChunkSort, NoValuesAndOneValueStayAsTheyAre) {
    std::int32_t one = INT32_MIN;
    SortChunk(&one, 1);
    EXPECT_EQ(one, INT32_MIN);
    // Passes only if a null pointer with size 0 returns without touching memory.
    SortChunk(nullptr, 0);
}

}  // namespace
}  // namespace kelvaro
