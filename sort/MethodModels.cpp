#include "MethodModels.h"

#include "MergeScheme.h"
#include "RunCost.h"
#include "SortEngine.h"

#include <algorithm>
#include <cmath>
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

// floor(log2 x) for x >= 1, 0 for 0.
std::uint64_t FloorLog2(std::uint64_t x) {
    std::uint64_t log = 0;
    while (x > 1) {
        x >>= 1;
        ++log;
    }
    return log;
}

// The values a formation writes back over the data file.
std::uint64_t FormationWrites(std::uint64_t n, const TSortMethod& method) { return method.UsesMemory() ? n : 0; }

// A scheme's files as the model counts them: what each file takes, written and read.
class TCostTapes {
public:
    static constexpr bool Batched = true;

    TCostTapes(std::uint64_t block, std::size_t files, std::int64_t diskBlock = 1,
               std::vector<std::int64_t> held = {})
        : Block_(block), DiskBlock_(std::max<std::int64_t>(1, diskBlock)), Held_(std::move(held)) {
        Held_.resize(files, 0);
        for (std::int64_t& bytes : Held_) {
            bytes = InBlocks(bytes);
        }
    }

    void OpenOutput(int file) { Held_[std::size_t(file)] = 0; }
    void CloseOutput(int file, std::uint64_t values) {
        Calls += Blocks(values, Block_);
        Bytes += 4 * values;
        Written += values;
        Held_[std::size_t(file)] = InBlocks(std::int64_t(4 * values));
        std::int64_t disk = 0;
        for (const std::int64_t bytes : Held_) {
            disk += bytes;
        }
        Disk = std::max(Disk, disk);
    }
    void OpenInput(int /*file*/) {}
    void CloseInput(int /*file*/, std::uint64_t values) {
        Calls += Blocks(values, Block_);
        Bytes += 4 * values;
    }
    void Deal(int, std::uint64_t, std::uint64_t) {}
    // Each value of a merge of m runs: at most m - 1 comparisons.
    void Merge(const TMergeInput* inputs, int m, int, std::uint64_t count) {
        std::uint64_t values = 0;
        for (int i = 0; i < m; ++i) {
            values += inputs[i].Length;
        }
        Comparisons += std::uint64_t(m - 1) * values * count;
    }
    void StepBegins(TSchemeStep, const std::vector<int>&, const std::vector<TTape>&) {}
    void PhaseDone(std::int32_t) {}
    void CopyDone() {}

    std::uint64_t Calls = 0;
    std::uint64_t Bytes = 0;
    std::uint64_t Written = 0;
    std::uint64_t Comparisons = 0;  // the merges' bound
    std::int64_t Disk = 0;  // the most the files took at once

private:
    std::int64_t InBlocks(std::int64_t bytes) const { return (bytes + DiskBlock_ - 1) / DiskBlock_ * DiskBlock_; }

    std::uint64_t Block_;
    std::int64_t DiskBlock_;
    std::vector<std::int64_t> Held_;
};

// The runs the model takes for n values: the formation's where the data doesn't enter,
// else initialRuns runs of about one length, the longer first.
std::vector<TRunGroup> ModelRuns(std::uint64_t n, const TSortMethod& method, std::uint64_t initialRuns) {
    switch (method.Runs) {
    case TInitialRuns::Straight:
        return RunGroupsOf(TRunLengths::Uniform(n, 1));
    case TInitialRuns::InMemory:
        return RunGroupsOf(TRunLengths::Uniform(n, std::uint64_t(method.Memory)));
    case TInitialRuns::Natural:
    case TInitialRuns::Replacement:
        break;
    }
    const std::uint64_t runs = std::clamp<std::uint64_t>(initialRuns, 1, n);
    std::vector<TRunGroup> groups;
    if (n % runs != 0) {
        groups.push_back({n / runs + 1, n % runs});
    }
    groups.push_back({n / runs, runs - n % runs});
    return groups;
}

// The cost of a scheme's sort beside the two-phase one, fill and formation included.
TMethodCost SchemeCost(std::uint64_t n, const TSortMethod& method, const std::vector<TRunGroup>& runs) {
    TCostTapes tapes(std::uint64_t(method.Block), std::size_t(TempFilesOf(method.Scheme, method.Ways)) + 1);
    TMethodCost cost;
    cost.Passes = RunMergeScheme(method, runs, tapes);
    cost.Calls = Blocks(n, std::uint64_t(method.Block)) + FormationCalls(n, method) + tapes.Calls;
    cost.Bytes = 4 * n + FormationBytes(n, method) + tapes.Bytes;
    cost.Written = FormationWrites(n, method) + tapes.Written;
    cost.Comparisons = FormationComparisons(n, method) + tapes.Comparisons;
    return cost;
}

// The two-phase scheme's bound: k - 1 comparisons for each value of each pass.
std::uint64_t TwoPhaseComparisons(std::uint64_t n, const TSortMethod& method, std::int32_t passes) {
    return FormationComparisons(n, method) + std::uint64_t(method.Ways - 1) * n * std::uint64_t(passes);
}

}  // namespace

std::uint64_t FormationComparisons(std::uint64_t n, const TSortMethod& method) {
    if (n < 1) {
        return 0;
    }
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return n - 1;
    case TInitialRuns::Replacement: {
        const std::uint64_t m = std::min(n, std::uint64_t(method.Memory));
        const std::uint64_t log = FloorLog2(m);
        return 3 * m + 2 * log * n + (log + 1) * (n - m);
    }
    case TInitialRuns::Straight:
    case TInitialRuns::InMemory:
        break;
    }
    return 0;
}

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
    case TInitialRuns::Replacement: {
        const long double first = (std::exp(1.0L) - 1) * memory;
        if (values <= first) {
            return 1;
        }
        return 1 + std::uint64_t(std::ceil((values - first) / (2.0L * memory)));
    }
    }
    return values;
}

TMethodCost TestCost(std::uint64_t n, const TSortMethod& method, const TRunLengths& initialRuns) {
    TMethodCost cost;
    if (n < 1) {
        return cost;
    }
    if (method.Scheme != TMergeScheme::TwoPhase) {
        return SchemeCost(n, method, RunGroupsOf(initialRuns));
    }
    const auto block = std::uint64_t(method.Block);
    cost.Calls = Blocks(n, block) + FormationCalls(n, method);
    cost.Bytes = 4 * n + FormationBytes(n, method);
    cost.Passes = MergePasses(initialRuns.Count(), method.Ways);
    cost.Written = FormationWrites(n, method) + 2 * n * std::uint64_t(cost.Passes);
    cost.Comparisons = TwoPhaseComparisons(n, method, cost.Passes);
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
    if (method.Scheme != TMergeScheme::TwoPhase) {
        return SchemeCost(values, method, ModelRuns(values, method, initialRuns));
    }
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
    cost.Written = FormationWrites(values, method) + 2 * values * std::uint64_t(cost.Passes);
    cost.Comparisons = TwoPhaseComparisons(values, method, cost.Passes);
    return cost;
}

std::int64_t SchemeDiskBytes(std::int64_t n, const TSortMethod& method, std::int64_t blockBytes,
                             const std::vector<std::int64_t>& held) {
    if (n < 1) {
        return 0;
    }
    const auto values = std::uint64_t(n);
    std::vector<std::int64_t> files(1, std::int64_t(4 * values));
    files.insert(files.end(), held.begin(), held.end());
    const std::size_t count = std::size_t(TempFilesOf(method.Scheme, method.Ways)) + 1;
    TCostTapes tapes(std::uint64_t(method.Block), count, blockBytes, files);
    // The fill has written the data file while the temp files still hold what they held.
    tapes.CloseOutput(0, values);
    RunMergeScheme(method, ModelRuns(values, method, InitialRunsFor(n, method)), tapes);
    return tapes.Disk;
}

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

std::int64_t RunDiskBytesNeeded(std::int32_t step, std::int32_t testsCount, const TSortMethod& method,
                                std::int64_t blockBytes, const THeldFiles& held) {
    if (method.Scheme == TMergeScheme::TwoPhase) {
        return RunDiskBytesNeeded(step, testsCount, method.Ways, blockBytes, held);
    }
    if (step < 1 || testsCount < 1) {
        return 0;
    }
    const std::int64_t block = std::max<std::int64_t>(1, blockBytes);
    const auto inBlocks = [block](std::int64_t bytes) { return (bytes + block - 1) / block * block; };
    std::vector<std::int64_t> heldTemp;
    std::int64_t heldAll = 0;
    for (int i = 0; i < TempFilesOf(method.Scheme, method.Ways); ++i) {
        heldTemp.push_back(std::size_t(i) < held.Temp.size() ? inBlocks(held.Temp[std::size_t(i)]) : 0);
        heldAll += heldTemp.back();
    }
    const std::int64_t n = std::int64_t(step) * testsCount;
    return SchemeDiskBytes(n, method, block, heldTemp) - inBlocks(held.Data) - heldAll;
}

}  // namespace kelvaro
