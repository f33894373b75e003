#include "MethodModels.h"

#include "RunCost.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kelvaro {

namespace {

std::uint64_t Blocks(std::uint64_t values, std::uint64_t block) { return values / block + (values % block != 0); }

// The formation's calls of n values; its bytes are 4 a value read or written.
std::uint64_t FormationCalls(std::uint64_t n, const TSortMethod& method) {
    const auto block = std::uint64_t(method.Block);
    const auto memory = std::uint64_t(method.Memory);
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return Blocks(n, block);
    case TInitialRuns::InMemory:
        return 2 * ((n / memory) * Blocks(memory, block) + Blocks(n % memory, block));
    case TInitialRuns::Replacement:
        return 2 * Blocks(n, block);
    case TInitialRuns::Straight:
        break;
    }
    return 0;
}

std::uint64_t FormationBytes(std::uint64_t n, const TSortMethod& method) {
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return 4 * n;
    case TInitialRuns::InMemory:
    case TInitialRuns::Replacement:
        return 8 * n;
    case TInitialRuns::Straight:
        break;
    }
    return 0;
}

// The values a distribution deals to each of ways temp files: run j to file j mod k.
// Runs of one length are counted in closed form.
std::vector<std::uint64_t> Dealt(std::uint64_t n, const TRunLengths& runs, int ways) {
    std::vector<std::uint64_t> dealt(static_cast<std::size_t>(ways));
    const auto k = std::uint64_t(ways);
    if (runs.IsUniform()) {
        // Runs of L but the last: the first full % k files have one run more, and the
        // next one the short run.
        const std::uint64_t length = runs.UniformLength();
        const std::uint64_t full = n / length;
        const std::uint64_t rest = n % length;
        for (std::uint64_t i = 0; i < k; ++i) {
            dealt[i] = (full / k + (i < full % k ? 1 : 0)) * length + (rest > 0 && i == full % k ? rest : 0);
        }
        return dealt;
    }
    for (std::uint64_t j = 0; j < runs.Count(); ++j) {
        dealt[j % k] += runs.Length(j);
    }
    return dealt;
}

// One pass's calls for temp files that got dealt values each.
std::uint64_t PassCalls(std::uint64_t n, std::uint64_t block, const std::vector<std::uint64_t>& dealt) {
    std::uint64_t calls = 2 * Blocks(n, block);
    for (const std::uint64_t d : dealt) {
        calls += 2 * Blocks(d, block) + 1;
    }
    return calls;
}

}  // namespace

std::uint64_t InitialRunsFor(std::int64_t n, const TSortMethod& method) {
    if (n < 1) {
        return 0;
    }
    const auto values = std::uint64_t(n);
    const auto memory = std::uint64_t(method.Memory);
    switch (method.Runs) {
    case TInitialRuns::Straight:
        return values;
    case TInitialRuns::Natural:
        return (values + 1) / 2;
    case TInitialRuns::InMemory:
        return Blocks(values, memory);
    case TInitialRuns::Replacement:
        return std::max<std::uint64_t>(1, values / (2 * memory));
    }
    return values;
}

TMethodCost TestCost(std::uint64_t n, const TSortMethod& method, const TRunLengths& initialRuns) {
    TMethodCost cost;
    if (n < 1) {
        return cost;
    }
    const auto block = std::uint64_t(method.Block);
    cost.Calls = Blocks(n, block) + FormationCalls(n, method);
    cost.Bytes = 4 * n + FormationBytes(n, method);
    cost.Passes = MergePasses(initialRuns.Count(), method.Ways);
    TRunLengths runs = initialRuns;
    for (std::int32_t pass = 0; pass < cost.Passes; ++pass) {
        cost.Calls += PassCalls(n, block, Dealt(n, runs, method.Ways));
        cost.Bytes += 16 * n;
        runs.MergeGroups(method.Ways);
    }
    return cost;
}

TMethodCost TestCost(std::int64_t n, const TSortMethod& method, std::uint64_t initialRuns) {
    if (n < 1) {
        return {};
    }
    const auto values = std::uint64_t(n);
    switch (method.Runs) {
    case TInitialRuns::Straight:
        return TestCost(values, method, TRunLengths::Uniform(values, 1));
    case TInitialRuns::InMemory:
        return TestCost(values, method, TRunLengths::Uniform(values, std::uint64_t(method.Memory)));
    case TInitialRuns::Natural:
    case TInitialRuns::Replacement:
        break;
    }
    // The passes from the runs' count; each pass's values dealt evenly to the temp files.
    const auto block = std::uint64_t(method.Block);
    const auto k = std::uint64_t(method.Ways);
    std::vector<std::uint64_t> even(k);
    for (std::uint64_t i = 0; i < k; ++i) {
        even[i] = values / k + (i < values % k ? 1 : 0);
    }
    TMethodCost cost;
    cost.Passes = MergePasses(std::clamp<std::uint64_t>(initialRuns, 1, values), method.Ways);
    cost.Calls = Blocks(values, block) + FormationCalls(values, method) +
                 std::uint64_t(cost.Passes) * PassCalls(values, block, even);
    cost.Bytes = 4 * values + FormationBytes(values, method) + std::uint64_t(cost.Passes) * 16 * values;
    return cost;
}

}  // namespace kelvaro

namespace kelvaro {

std::uint64_t RunCalls(std::int32_t step, std::int32_t testsCount, const TSortMethod& method) {
    if (method.IsDefault()) {
        return RunCalls(step, testsCount);
    }
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    constexpr std::int64_t most = 65536;
    const std::int64_t tests = std::min<std::int64_t>(testsCount, most);
    long double calls = 0;
    for (std::int64_t t = 1; t <= tests; ++t) {
        const std::int64_t i = t * testsCount / tests;  // every test when there are few
        const std::int64_t n = std::int64_t(step) * i;
        calls += TestCost(n, method, InitialRunsFor(n, method)).Calls;
    }
    calls *= static_cast<long double>(testsCount) / tests;
    if (calls >= 1.8e19L) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return std::uint64_t(calls);
}

}  // namespace kelvaro
