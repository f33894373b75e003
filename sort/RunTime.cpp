#include "RunTime.h"

#include "Errors.h"

#include <cmath>
#include <ctime>

namespace kelvaro {

long double Log2(long double x) {
    // log2l(0) quietly yields -inf, and turning that into an integer is undefined.
    if (x == 0.0L) {
        throw EZeroDivide();
    }
    return log2l(x);
}


std::uint32_t ClockSeed() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // Linux always has this clock
    const std::uint64_t ns = std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
    return static_cast<std::uint32_t>(ns);
}

std::uint32_t TestSeed(std::uint32_t number, std::int32_t test) {
    std::uint64_t z = (std::uint64_t(number) << 32 | std::uint32_t(test)) + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

}  // namespace kelvaro
