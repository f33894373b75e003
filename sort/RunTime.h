// Arithmetic and clock helpers the generators and the sort stand on.
//
// Threading: the functions keep no state and may be called from any thread; a TRandom
// belongs to the thread that uses it.
#pragma once

#include <cstdint>

namespace kelvaro {

// Base-2 logarithm in extended precision. Throws EZeroDivide for 0, whose logarithm
// has no finite value; negative arguments give NaN as log2l does.
long double Log2(long double x);

// Low 32 bits of the monotonic clock in nanoseconds.
std::uint32_t ClockSeed();

// The seed of test (1, 2, ...) of a run given the starting number: a mix of the two
// (SplitMix64's finaliser), so that every test's fill, and every run's with the same
// number, starts from the same state whatever the method, while neighbouring tests
// and numbers start far apart.
std::uint32_t TestSeed(std::uint32_t number, std::int32_t test);

// The 32-bit linear congruential generator of the test data:
// seed <- seed * 134775813 + 1 (mod 2^32); value <- high 32 bits of seed * range.
class TRandom {
public:
    explicit TRandom(std::uint32_t seed = 0) : Seed(seed) {}

    // Reseeds from the clock.
    void Randomize() { Seed = ClockSeed(); }

    // Next value in 0 ... range - 1 (0 when range is 0).
    std::uint32_t Next(std::uint32_t range) {
        Seed = Seed * 134775813u + 1u;
        return static_cast<std::uint32_t>((std::uint64_t(Seed) * range) >> 32);
    }

    std::uint32_t Seed;
};

}  // namespace kelvaro
