/*
 * Answers a sort method's questions from its scheme and formation rows, with a fallback for a
 * value found in neither. It checks a method's settings against their ranges and throws ETextError
 * with a translated message naming the setting. It derives the ways and memory from buffers and
 * counts merge passes. CheckSortMethod runs WithBuffers to require that given ways and memory
 * agree with the buffers. TRunLengths holds either one length over n values or a list of lengths,
 * and MergeGroups folds it one pass at a time, as a merge of k runs would.
 */
#include "SortMethod.h"

#include "Errors.h"
#include "MethodTable.h"
#include "Texts.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <thread>
#include <utility>

namespace kelvaro {

namespace {

// format names the setting and has %1 for low, %2 for high, %3 for value.
void CheckRange(const char* format, std::int64_t value, std::int64_t low, std::int64_t high) {
    // Both bounds are inclusive.
    if (value < low || value > high) {
        // The arguments go in the order low, high, value to fill %1, %2 and %3.
        throw ETextError(format, {std::to_string(low), std::to_string(high), std::to_string(value)});
    }
}

}  // namespace

// The questions of a method, answered by its rows (MethodTable.h). A value past a table
// (a method not yet checked) uses no memory, has no runs from the data, merges up to
// MaxWays through k temp files, and its phases are no passes.

bool TSortMethod::UsesMemory() const {
    const TFormationRow* row = FindFormation(Runs);
    return row != nullptr && row->UsesMemory;
}

bool TSortMethod::RunsFromData() const {
    const TFormationRow* row = FindFormation(Runs);
    return row != nullptr && row->RunsFromData;
}

int MaxWaysOf(TMergeScheme scheme) {
    const TSchemeRow* row = FindScheme(scheme);
    return row != nullptr ? row->MaxWays : MaxWays;
}

int TempFilesOf(TMergeScheme scheme, int ways) {
    const TSchemeRow* row = FindScheme(scheme);
    return row != nullptr ? row->TempFilesPerWay * ways : ways;
}

bool PhasesArePasses(TMergeScheme scheme) {
    const TSchemeRow* row = FindScheme(scheme);
    return row != nullptr && row->PhasesArePasses;
}

bool RunsFormedOntoFiles(std::uint64_t n, const TSortMethod& method) {
    return method.UsesMemory() && n > std::uint64_t(std::max(method.Memory, 1));
}

TSortMethod WithBuffers(TSortMethod method) {
    if (method.Buffers > 0) {
        // With 5 buffers of block 4, the ways become 4 and M becomes 20. With 17 buffers, the
        // balanced scheme's ways are clamped down to its own maximum.
        method.Ways = std::clamp(method.Buffers - 1, MinWays, MaxWaysOf(method.Scheme));
        // The product is taken in 64 bits and capped at MaxMemory before the cast to 32 bits.
        method.Memory = std::int32_t(std::min<std::int64_t>(std::int64_t(method.Buffers) * method.Block, MaxMemory));
    }
    return method;
}

int MaxThreads() {
    // hardware_concurrency may return 0, so the count is held to 1 ... 1024. It is computed once,
    // on the first call.
    static const int cores = std::max(1, int(std::min(std::thread::hardware_concurrency(), 1024U)));
    return cores;
}

void CheckSortMethod(const TSortMethod& method) {
    if (FindScheme(method.Scheme) == nullptr) {
        throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro", "Неизвестная схема слияния"), {});
    }
    CheckRange(KELVARO_TRANSLATE_NOOP("kelvaro", "Число путей слияния должно быть от %1 до %2, задано %3"),
               method.Ways, MinWays, MaxWaysOf(method.Scheme));
    // Memory is checked only for a formation that holds values in memory, so an unused M may lie
    // outside its range.
    if (method.UsesMemory()) {
        CheckRange(KELVARO_TRANSLATE_NOOP("kelvaro", "Память, значений, должно быть от %1 до %2, задано %3"),
                   method.Memory, MinMemory, MaxMemory);
    }
    CheckRange(KELVARO_TRANSLATE_NOOP("kelvaro", "Блок, значений, должно быть от %1 до %2, задано %3"),
               method.Block, MinBlock, MaxBlock);
    if (FindFormation(method.Runs) == nullptr) {
        throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro", "Неизвестный способ образования начальных серий"), {});
    }
    CheckRange(KELVARO_TRANSLATE_NOOP("kelvaro", "Потоков должно быть от %1 до %2, задано %3"), method.Threads,
               MinThreads, MaxThreads());
    if (method.Buffers != 0) {
        CheckRange(KELVARO_TRANSLATE_NOOP("kelvaro", "Буферов должно быть от %1 до %2, задано %3"), method.Buffers,
                   MinBuffers, MaxBuffers);
        const TSortMethod derived = WithBuffers(method);
        // Ways or memory set apart from the buffers are refused, and the message gives the values
        // the buffers imply.
        if (derived.Ways != method.Ways || derived.Memory != method.Memory) {
            throw ETextError(
                KELVARO_TRANSLATE_NOOP("kelvaro", "Пути и память заданы буферами: %1 пути и %2 значений памяти"),
                {std::to_string(derived.Ways), std::to_string(derived.Memory)});
        }
    }
}

std::int32_t MergePasses(std::uint64_t runs, int ways) {
    std::int32_t passes = 0;
    // reach = ways^passes, held below 2^64: once it passes runs the count is found.
    for (std::uint64_t reach = 1; reach < runs; ++passes) {
        // If multiplying again would pass 2^64 - 1, reach is already beyond 2^64 / ways, so one
        // more pass surely covers any runs count. In the normal case, 10 runs merged 3 ways go
        // reach 1, 3, 9, 27, which gives 3 passes.
        if (reach > std::numeric_limits<std::uint64_t>::max() / std::uint64_t(ways)) {
            return passes + 1;
        }
        reach *= std::uint64_t(ways);
    }
    return passes;
}

std::uint64_t MethodMemoryBytes(const TSortMethod& method) {
    const TFormationRow* row = FindFormation(method.Runs);
    return row != nullptr ? row->MemoryBytes(method) : 0;
}

TRunLengths TRunLengths::Uniform(std::uint64_t n, std::uint64_t length) {
    TRunLengths runs;
    runs.Values_ = n;
    runs.Length_ = length;
    return runs;
}

TRunLengths TRunLengths::Listed(std::vector<std::uint64_t> lengths) {
    TRunLengths runs;
    runs.Uniform_ = false;
    runs.Listed_ = std::move(lengths);
    return runs;
}

std::uint64_t TRunLengths::Count() const {
    if (!Uniform_) {
        return Listed_.size();
    }
    // This is a ceiling division that needs a nonzero length: 10 values in runs of 4 make 3 runs.
    return Values_ / Length_ + (Values_ % Length_ != 0 ? 1 : 0);
}

std::uint64_t TRunLengths::Length(std::uint64_t j) const {
    if (!Uniform_) {
        return Listed_[j];
    }
    const std::uint64_t start = j * Length_;
    // Only the last run is shorter: run 2 of 10 values in runs of 4 starts at 8 and has 2 values.
    return std::min(Length_, Values_ - start);
}

void TRunLengths::MergeGroups(int ways) {
    const auto k = std::uint64_t(ways);
    if (Uniform_) {
        // Past the whole file the length means "all of it": held there, it can't wrap.
        Length_ = Length_ >= Values_ ? Length_ : (Length_ > Values_ / k ? std::max<std::uint64_t>(Values_, 1) : Length_ * k);
        return;
    }
    std::vector<std::uint64_t> merged;
    merged.reserve(Listed_.size() / k + 1);
    // Lengths are summed in groups of k, and the last group may be short: 3, 5, 2 merged two ways
    // give 8, 2.
    for (std::size_t j = 0; j < Listed_.size(); j += k) {
        const std::size_t end = std::min(Listed_.size(), std::size_t(j + k));
        merged.push_back(std::accumulate(Listed_.begin() + j, Listed_.begin() + end, std::uint64_t(0)));
    }
    Listed_ = std::move(merged);
}

}  // namespace kelvaro
