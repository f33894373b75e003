// Benchmark of the step-through window's record, run by hand (not by CTest): for 64
// values (the window's most) and a few methods, the heap the record of one sort takes
// (mallinfo2 before and after it is made, the sort's own buffers freed by then) and the
// time to compute the state after any step: the slowest step of the record, the
// minimum of five rounds over every step.
// Usage: record_bench
#include "SortRecord.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <string>

using namespace kelvaro;
using Clock = std::chrono::steady_clock;

namespace {

struct TCase {
    const char* Name;
    TSortMethod Method;
};

std::size_t HeapInUse() { return mallinfo2().uordblks; }

volatile std::int64_t Sink = 0;

}  // namespace

int main() {
    test::TTempDir dir;
    const TCase cases[] = {
        {"2 ways, straight (the default)", TSortMethod{}},
        {"16 ways, straight", TSortMethod{16, TInitialRuns::Straight, 1024, 1}},
        {"4 ways, in memory M = 8", TSortMethod{4, TInitialRuns::InMemory, 8, 1}},
        {"3 ways, replacement M = 4, B = 2", TSortMethod{3, TInitialRuns::Replacement, 4, 2}},
        {"2 ways, natural, B = 4", TSortMethod{2, TInitialRuns::Natural, 1024, 4}},
    };
    std::printf("%-36s %8s %8s %12s %14s %14s\n", "method, 64 random values", "steps", "calls", "record bytes",
                "slowest step", "mean step");
    for (const TCase& c : cases) {
        std::optional<TSortRecord> record;
        std::size_t bytes = 0;
        {
            TFileStream data(DataFileName);
            FillRandomData(data, 64);
            const std::size_t before = HeapInUse();
            record = RecordSort(data, std::string(), c.Method);
            bytes = HeapInUse() - before;
        }
        double slowest = 1e9;
        double mean = 1e9;
        for (int round = 0; round < 5; ++round) {
            double worst = 0;
            double total = 0;
            for (std::int64_t step = 0; step <= record->Steps(); ++step) {
                const Clock::time_point from = Clock::now();
                const TSortState state = record->StateAt(step);
                const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
                worst = std::max(worst, seconds);
                total += seconds;
                Sink = state.Step;  // the state is used: its computation stays
            }
            slowest = std::min(slowest, worst);
            mean = std::min(mean, total / double(record->Steps() + 1));
        }
        std::printf("%-36s %8lld %8lld %12zu %11.1f µs %11.1f µs\n", c.Name, static_cast<long long>(record->Steps()),
                    static_cast<long long>(record->CallSteps()), bytes, slowest * 1e6, mean * 1e6);
    }
    return 0;
}
