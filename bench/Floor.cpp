/*
 * Builds and replays the file input/output of a two-way balanced merge sort without comparing
 * values. CallTrace runs the sort in memory and records, for each value moved, which of two temp
 * files it goes to or comes from. BareLoop replays that trace on the data file and the two temp
 * files, one 4-byte read or write call a value. BareFill writes the values first and FillValues
 * makes them. The replay follows the sort only when it gets the same values, the same number of
 * passes and that run's trace.
 */
#include "Floor.h"

#include "RunTime.h"
#include "SortEngine.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvaro::bench {

// The trace holds 2 n bytes a pass: n distribution targets, then n merge sources, in the order
// BareLoop consumes them.
std::vector<std::uint8_t> CallTrace(std::vector<std::int32_t> values, int passes) {
    const std::uint64_t n = values.size();
    std::vector<std::uint8_t> trace;
    trace.reserve(2 * n * std::uint64_t(passes));
    std::vector<std::int32_t> temp[2];
    for (std::uint64_t runLength = 1; passes-- > 0; runLength *= 2) {
        temp[0].clear();
        temp[1].clear();
        for (std::uint64_t k = 0; k < n; ++k) {
            // Runs of runLength values go to the two temps in turn: with runLength 2, values 0 to
            // 5 go to 0, 0, 1, 1, 0, 0.
            const int target = int((k / runLength) % 2);
            trace.push_back(std::uint8_t(target));
            temp[target].push_back(values[k]);
        }
        std::uint64_t at1 = 0, at2 = 0;
        std::uint64_t count1 = std::min<std::uint64_t>(runLength, temp[0].size());
        std::uint64_t count2 = std::min<std::uint64_t>(runLength, temp[1].size());
        for (std::uint64_t k = 0; k < n; ++k) {
            // The first temp wins only on a strictly smaller value, so ties come from the second;
            // a run with no values left gives way to the other.
            const bool first = count2 == 0 || (count1 != 0 && temp[0][at1] < temp[1][at2]);
            trace.push_back(first ? 0 : 1);
            values[k] = first ? temp[0][at1++] : temp[1][at2++];
            --(first ? count1 : count2);
            // Both runs are done, so the next pair starts, shorter where a temp has fewer values
            // left; for n = 5 at runLength 1 the last pair is one value against none.
            if (count1 == 0 && count2 == 0) {
                count1 = std::min<std::uint64_t>(runLength, temp[0].size() - at1);
                count2 = std::min<std::uint64_t>(runLength, temp[1].size() - at2);
            }
        }
    }
    return trace;
}

void BareLoop(int data, std::uint64_t n, int passes, const std::vector<std::uint8_t>& trace) {
    int temp[2];
    for (int i = 0; i < 2; ++i) {
        temp[i] = open(TempFileName(i + 1).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (temp[i] < 0 || flock(temp[i], LOCK_EX | LOCK_NB) != 0 || ftruncate(temp[i], 0) != 0) std::perror("bare loop");
    }
    struct stat info;
    fstat(data, &info);
    const std::uint8_t* next = trace.data();
    std::int32_t v = 0;
    std::int32_t hand[2] = {0, 0};
    // Each pass reads the data file again from its start, with both temps emptied.
    for (int p = 0; p < passes; ++p) {
        lseek(data, 0, SEEK_SET);
        for (int i = 0; i < 2; ++i) {
            (void)!ftruncate(temp[i], 0);
            lseek(temp[i], 0, SEEK_SET);
        }
        for (std::uint64_t k = 0; k < n; ++k) {
            if (read(data, &v, 4) != 4 || write(temp[*next++], &v, 4) != 4) std::perror("bare loop");
        }
        lseek(data, 0, SEEK_SET);
        lseek(temp[0], 0, SEEK_SET);
        // Each temp's first value is read ahead into hand; the merge writes the chosen source's
        // held value, then reads that source's next one.
        lseek(temp[1], 0, SEEK_SET);
        (void)!read(temp[0], &hand[0], 4);
        (void)!read(temp[1], &hand[1], 4);
        for (std::uint64_t k = 0; k < n; ++k) {
            const int from = *next++;
            if (write(data, &hand[from], 4) != 4) std::perror("bare loop");
            (void)!read(temp[from], &hand[from], 4);
        }
    }
    close(temp[0]);
    close(temp[1]);
}

void BareFill(int data, const std::vector<std::int32_t>& values) {
    if (ftruncate(data, 0) != 0) std::perror("bare fill");
    lseek(data, 0, SEEK_SET);
    for (const std::int32_t& v : values) {
        if (write(data, &v, 4) != 4) std::perror("bare fill");
    }
}

std::vector<std::int32_t> FillValues(std::int32_t n, bool worst, std::uint32_t seed) {
    std::vector<std::int32_t> values(std::size_t(std::max(n, 0)));
    TRandom random(seed);
    const std::uint32_t range = RandomDataRange(n);
    // The worst case is descending, from n down to 1.
    for (std::int32_t k = 0; k < n; ++k) {
        values[std::size_t(k)] = worst ? n - k : static_cast<std::int32_t>(random.Next(range));
    }
    return values;
}

}  // namespace kelvaro::bench
