/*
 * Tests of the runtime helpers. Log2 of zero throws EZeroDivide with its fixed message. The
 * ceiling of Log2 is exact at powers of two and rounds up just above them. TRandom advances its
 * seed by a linear recurrence and scales each result into the range by a 32-bit multiply and
 * shift. ClockSeed changes between calls.
 */
#include "Errors.h"
#include "RunTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace kelvaro {
namespace {

TEST(RunTimeTest, LogarithmOfZeroIsTheDivisionByZeroError) {
    try {
        Log2(0.0L);
        FAIL() << "log2(0) returned";
    } catch (const EZeroDivide& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
}

TEST(RunTimeTest, CeilingOfLogarithms) {
    struct Case {
        long double x;
        std::int64_t ceiling;
    };
    const Case cases[] = {{Log2(1), 0},   {Log2(2), 1},       {Log2(3), 2},           {Log2(1024), 10},
                          {Log2(1025), 11}, {Log2(65536), 16}, {Log2(65537), 17},      {Log2(4294967295.0L), 32}};
    // Exact at the powers of two, and above them just past one.
    for (const Case& c : cases) {
        EXPECT_EQ(std::int64_t(std::ceil(c.x)), c.ceiling) << static_cast<double>(c.x);
    }
}

// Each Next first sets Seed to Seed * 134,775,813 + 1 mod 2^32, then returns (Seed * range) >> 32;
// the seeds the test expects follow this rule.
TEST(RunTimeTest, GeneratorFollowsItsRecurrence) {
    TRandom random(0);
    EXPECT_EQ(random.Next(100), 0u);  // seed 1: 100 / 2^32
    EXPECT_EQ(random.Seed, 1u);
    EXPECT_EQ(random.Next(100), 3u);  // seed 134775814: 13,477,581,400 / 2^32
    EXPECT_EQ(random.Seed, 134775814u);
    random.Seed = 0xFFFFFFFFu;  // the seed wraps modulo 2^32
    // -134775813 + 1 = 4,160,191,484 (mod 2^32); s * (2^32 - 1) >> 32 = s - 1.
    EXPECT_EQ(random.Next(0xFFFFFFFFu), 4160191483u);
    EXPECT_EQ(random.Seed, 4160191484u);
}

TEST(RunTimeTest, ClockSeedMoves) {
    const std::uint32_t first = ClockSeed();
    std::uint32_t later = first;
    // Tries up to 1000 times until the value differs, since two quick calls may return the same
    // seed.
    for (int i = 0; i < 1000 && later == first; ++i) {
        later = ClockSeed();
    }
    EXPECT_NE(first, later);
}

}  // namespace
}  // namespace kelvaro
