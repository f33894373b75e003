#include "ParallelSort.h"

#include "ChunkSort.h"
#include "Errors.h"
#include "LoserTree.h"
#include "Splitters.h"
#include "Texts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace kelvaro {

namespace {

// How long the waiting thread sleeps between two ticks.
constexpr auto TickEvery = std::chrono::milliseconds(20);
// Thrown by a task that sees the stop: it ends the task, and is never the error kept
// (the failure that stopped the work came first).
struct TStopped {};

// The values a thread moves between two looks at the stop.
constexpr std::uint64_t PieceValues = std::uint64_t(1) << 18;

// The file's bytes as values, in place: the files are little-endian.
void DecodeInPlace(std::int32_t* values, std::size_t count) {
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) {
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = DecodeValue(reinterpret_cast<const unsigned char*>(values + i));
        }
    }
}
void EncodeInPlace(std::int32_t* values, std::size_t count) {
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t value = values[i];
            EncodeValue(value, reinterpret_cast<unsigned char*>(values + i));
        }
    }
}

// Reads count values from value index start of file into values, whole: EFileError
// (Read) naming the file otherwise, 0 for its errno when the file ended first.
void ReadValuesAt(TParallel& parallel, const TFileStream& file, int number, std::uint64_t start,
                  std::int32_t* values, std::size_t count) {
    auto* bytes = reinterpret_cast<unsigned char*>(values);
    std::size_t done = 0;
    TIoTally& tally = parallel.Tally(number);
    tally.Positionings.fetch_add(1, std::memory_order_relaxed);
    while (done < 4 * count) {
        int error = 0;
        const std::int64_t got = file.ReadAt(bytes + done, 4 * count - done, std::int64_t(4 * start + done), error);
        if (got <= 0) {
            throw EFileError(TFileOp::Read, file.FullPath(), got < 0 ? error : 0);
        }
        tally.Reads.fetch_add(1, std::memory_order_relaxed);
        tally.Bytes.fetch_add(std::uint64_t(got), std::memory_order_relaxed);
        done += std::size_t(got);
    }
    DecodeInPlace(values, count);
}

// Writes count values at value index start of file, whole: EFileError (Write) naming
// the file otherwise, as a block writer's write.
void WriteValuesAt(TParallel& parallel, const TFileStream& file, int number, std::uint64_t start,
                   std::int32_t* values, std::size_t count) {
    EncodeInPlace(values, count);
    int error = 0;
    const std::int64_t done =
        file.WriteAt(reinterpret_cast<const unsigned char*>(values), 4 * count, std::int64_t(4 * start), error);
    TIoTally& tally = parallel.Tally(number);
    tally.Positionings.fetch_add(1, std::memory_order_relaxed);
    tally.Writes.fetch_add(1, std::memory_order_relaxed);
    tally.Bytes.fetch_add(std::uint64_t(std::max<std::int64_t>(done, 0)), std::memory_order_relaxed);
    if (done < std::int64_t(4 * count)) {
        throw EFileError(TFileOp::Write, file.FullPath(), error);
    }
}

// Memory for count values as the chunk's (AllocateBufferMemory: kept memory first, huge
// pages for a chunk's worth); ESortError naming what it is for.
TValues AllocateValues(std::uint64_t count) {
    const std::size_t bytes = std::size_t(std::max<std::uint64_t>(count, 1)) * 4;
    try {
        if (count <= SIZE_MAX / 8) {
            return TValues(static_cast<std::int32_t*>(AllocateBufferMemory(bytes)), TGiveBack{bytes});
        }
    } catch (const std::bad_alloc&) {
        // said below
    }
    throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro", "Не хватает памяти на %1 значений для начальных серий (%2 байт)"),
                     {std::to_string(count), std::to_string(count * 4)});
}

// The parts of a merge on each thread: the threads take them one after another, so that
// one slower than the others (a core shared, a part with more calls) holds up less.
constexpr int PartsAThread = 4;

// Splits runs (k of them, lengths given) into parts at ranks total p / parts: positions
// [p * k + i] for part boundary p = 0 ... parts, value(i, j) as SplitAtRank's.
template <class Value>
std::vector<std::uint64_t> Splitters(TParallel& parallel, int k, const std::uint64_t* lengths, int parts,
                                     Value value) {
    std::uint64_t total = 0;
    for (int i = 0; i < k; ++i) {
        total += lengths[i];
    }
    std::vector<std::uint64_t> positions(std::size_t((parts + 1) * k), 0);
    std::copy(lengths, lengths + k, positions.begin() + std::ptrdiff_t(parts * k));
    if (parts > 1) {
        parallel.Run(parts - 1, [&](int p) {
            const std::uint64_t rank = total / std::uint64_t(parts) * std::uint64_t(p + 1);
            SplitAtRank(k, lengths, rank, value, &positions[std::size_t((p + 1) * k)]);
        });
    }
    return positions;
}

// The least stretch of values a merge hands to the tree's own loop: below it, finding
// the stretch costs about what it saves.
constexpr std::size_t StretchFrom = 32;

// A k-way merge of sources, each a sequence handed out a buffer at a time, through a
// tree of losers: next(i, buffer) refills source i's buffer and says how many values it
// holds (0: none left); put(values, count) takes the output's values. The tree's
// comparisons.
template <class Refill, class Put>
std::uint64_t MergeSources(int k, std::int32_t* const* buffers, Refill refill, Put put, std::int32_t* out,
                           std::size_t outCapacity) {
    TLoserTree tree(std::max(k, 1));
    std::int32_t heads[TLoserTree::MaxWays];
    bool live[TLoserTree::MaxWays] = {};
    std::size_t at[TLoserTree::MaxWays] = {};
    std::size_t have[TLoserTree::MaxWays] = {};
    for (int i = 0; i < k; ++i) {
        have[i] = refill(i);
        live[i] = have[i] > 0;
        heads[i] = live[i] ? buffers[i][0] : 0;
    }
    tree.Start(heads, live);
    std::size_t filled = 0;
    std::size_t steps = 0;  // value by value before the next stretch is looked for
    for (int best = tree.Top(); best < k; best = tree.Top()) {
        if (steps == 0) {
            // As long as no source's buffer runs out and the output's doesn't fill, the
            // tree takes the values on its own.
            std::size_t run = outCapacity - filled;
            for (int i = 0; i < k; ++i) {
                if (have[i] > 0) {
                    const std::size_t after = have[i] - at[i] - 1;  // values behind the head
                    run = std::min(run, after > 0 ? after - 1 : 0);
                }
            }
            if (run >= StretchFrom) {
                const std::int32_t* next[TLoserTree::MaxWays] = {};
                std::int32_t leafHeads[TLoserTree::MaxWays] = {};
                for (int i = 0; i < k; ++i) {
                    if (have[i] > 0) {
                        next[tree.LeafOf(i)] = buffers[i] + at[i] + 1;
                        leafHeads[tree.LeafOf(i)] = heads[i];
                    }
                }
                tree.TakeStretch(out + filled, run, next, leafHeads);
                for (int i = 0; i < k; ++i) {
                    if (have[i] > 0) {
                        at[i] = std::size_t(next[tree.LeafOf(i)] - buffers[i]) - 1;
                        heads[i] = buffers[i][at[i]];
                    }
                }
                filled += run;
                if (filled == outCapacity) {
                    put(out, filled);
                    filled = 0;
                }
                continue;
            }
            steps = StretchFrom;
        }
        --steps;
        out[filled++] = heads[best];
        if (filled == outCapacity) {
            put(out, filled);
            filled = 0;
        }
        if (++at[best] == have[best]) {
            at[best] = 0;
            have[best] = refill(best);
        }
        if (have[best] > 0) {
            heads[best] = buffers[best][at[best]];
            tree.ReplaceTop(heads[best]);
        } else {
            tree.RemoveTop();
        }
    }
    if (filled > 0) {
        put(out, filled);
    }
    return tree.Comparisons();
}

}  // namespace

TParallel::TParallel(int threads, std::function<void(std::uint64_t)> tick, int files)
    : Threads_(std::max(threads, 1)), Tick_(std::move(tick)), Tallies_(std::size_t(std::max(files, 1))) {}

TParallel::~TParallel() { Stop(); }

TParallel::TJob::~TJob() { Join(); }

TParallel::TJob& TParallel::TJob::operator=(TJob&& other) noexcept {
    if (this != &other) {
        Join();
        State_ = std::move(other.State_);
    }
    return *this;
}

void TParallel::TJob::Join() noexcept {
    if (State_ != nullptr && State_->Thread.joinable()) {
        State_->Thread.join();
    }
    State_.reset();
}

void TParallel::Fail() noexcept {
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        if (Error_ == nullptr) {
            Error_ = std::current_exception();
        }
    }
    Stop();
    Changed_.notify_all();
}

void TParallel::Rethrow() {
    std::exception_ptr error;
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        error = Error_;
    }
    if (error != nullptr) {
        std::rethrow_exception(error);
    }
}

void TParallel::WaitUntil(const std::function<bool()>& done) {
    std::unique_lock<std::mutex> lock(Mutex_);
    while (!done()) {
        Changed_.wait_for(lock, TickEvery);
        if (Tick_ && !Stopping()) {
            lock.unlock();
            try {
                Tick_(Moved_.exchange(0, std::memory_order_relaxed));
            } catch (...) {
                Fail();  // a stop, or the observer's failure: the work ends, then it is thrown
            }
            lock.lock();
        }
    }
}

void TParallel::Run(int count, const std::function<void(int)>& task) {
    Rethrow();
    std::atomic<int> next{0};
    int running = 0;
    const auto work = [&] {
        try {
            for (int i = next.fetch_add(1); i < count && !Stopping(); i = next.fetch_add(1)) {
                task(i);
            }
        } catch (...) {
            Fail();
        }
        const std::lock_guard<std::mutex> lock(Mutex_);
        --running;
        Changed_.notify_all();
    };
    const int threads = std::min(Threads_, count);
    std::vector<std::thread> started;
    started.reserve(std::size_t(threads));
    {
        const std::lock_guard<std::mutex> lock(Mutex_);
        running = threads;
    }
    for (int t = 0; t < threads; ++t) {
        try {
            started.emplace_back(work);
        } catch (...) {
            Fail();  // no thread to be had: the ones started end, then it is thrown
            const std::lock_guard<std::mutex> lock(Mutex_);
            running -= threads - t;
            break;
        }
    }
    WaitUntil([&] { return running == 0; });
    for (std::thread& thread : started) {
        thread.join();
    }
    Rethrow();
}

TParallel::TJob TParallel::Start(std::function<void()> task) {
    Rethrow();
    TJob job;
    job.State_ = std::make_unique<TJob::TState>();
    TJob::TState* state = job.State_.get();
    state->Thread = std::thread([this, state, task = std::move(task)] {
        try {
            if (!Stopping()) {
                task();
            }
        } catch (...) {
            Fail();
        }
        const std::lock_guard<std::mutex> lock(Mutex_);
        state->Done = true;
        Changed_.notify_all();
    });
    return job;
}

void TParallel::Wait(TJob& job) {
    if (job.State_ != nullptr) {
        TJob::TState* state = job.State_.get();
        WaitUntil([state] { return state->Done; });
        job = TJob();  // joined
    }
    Rethrow();
}

void TParallel::Fold(const std::vector<TFileStream*>& streams, TTransfers& counts) {
    for (std::size_t i = 0; i < Tallies_.size(); ++i) {
        TIoTally& tally = Tallies_[i];
        const std::uint64_t reads = tally.Reads.exchange(0);
        const std::uint64_t writes = tally.Writes.exchange(0);
        const std::uint64_t bytes = tally.Bytes.exchange(0);
        counts.Reads += reads;
        counts.Writes += writes;
        counts.Bytes += bytes;
        counts.Positionings += tally.Positionings.exchange(0);
        if (i < streams.size() && streams[i] != nullptr) {
            streams[i]->NoteCalls(reads + writes, bytes);
        }
    }
}

bool ParallelSortChunk(TParallel& parallel, std::int32_t* values, std::int32_t* scratch, std::size_t count,
                       const std::function<void()>& beforeMerge) {
    const int slices = int(std::min<std::size_t>(std::size_t(std::min(parallel.Threads(), TLoserTree::MaxWays)),
                                                 count / 4096));
    if (slices <= 1) {
        SortChunk(values, count);
        return false;
    }
    std::uint64_t lengths[TLoserTree::MaxWays];
    std::int32_t* starts[TLoserTree::MaxWays];
    for (int s = 0; s < slices; ++s) {
        const std::size_t from = count / std::size_t(slices) * std::size_t(s);
        const std::size_t to = s + 1 == slices ? count : count / std::size_t(slices) * std::size_t(s + 1);
        starts[s] = values + from;
        lengths[s] = to - from;
    }
    parallel.Run(slices, [&](int s) { SortChunk(starts[s], std::size_t(lengths[s])); });
    if (beforeMerge) {
        beforeMerge();
    }
    const std::vector<std::uint64_t> at =
        Splitters(parallel, slices, lengths, slices * PartsAThread, [&](int i, std::uint64_t j) { return starts[i][j]; });
    parallel.Run(slices * PartsAThread, [&](int p) {
        std::int32_t* sources[TLoserTree::MaxWays];
        std::uint64_t left[TLoserTree::MaxWays];
        std::uint64_t outAt = 0;
        for (int i = 0; i < slices; ++i) {
            const std::uint64_t from = at[std::size_t(p * slices + i)];
            sources[i] = starts[i] + from;
            left[i] = at[std::size_t((p + 1) * slices + i)] - from;
            outAt += from;
        }
        // Each source hands out its whole part at once, read in place.
        std::int32_t* buffers[TLoserTree::MaxWays];
        std::int32_t* out = scratch + outAt;
        MergeSources(
            slices, buffers,
            [&](int i) {
                buffers[i] = sources[i];
                const std::uint64_t have = left[i];
                left[i] = 0;
                return std::size_t(have);
            },
            [](std::int32_t*, std::size_t) {}, out, SIZE_MAX);
    });
    return true;
}

std::uint64_t ParallelMergeRuns(TParallel& parallel, const std::vector<TRunOnFile>& runs, const TFileStream& out,
                                int outNumber, std::uint64_t outStart, std::int32_t block) {
    const int k = int(runs.size());
    std::uint64_t lengths[TLoserTree::MaxWays];
    std::uint64_t total = 0;
    for (int i = 0; i < k; ++i) {
        lengths[i] = runs[std::size_t(i)].Length;
        total += lengths[i];
    }
    if (total == 0) {
        return 0;
    }
    const int parts = int(std::min<std::uint64_t>(std::uint64_t(parallel.Threads() * PartsAThread), total));
    const std::vector<std::uint64_t> at = Splitters(parallel, k, lengths, parts, [&](int i, std::uint64_t j) {
        const TRunOnFile& run = runs[std::size_t(i)];
        std::int32_t value = 0;
        ReadValuesAt(parallel, *run.File, run.Number, run.Start + j, &value, 1);
        return value;
    });
    const std::size_t buffer = std::size_t(std::max<std::int32_t>(block, 16384));
    std::vector<std::uint64_t> compared(std::size_t(parts), 0);
    parallel.Run(parts, [&](int p) {
        std::uint64_t next[TLoserTree::MaxWays];
        std::uint64_t left[TLoserTree::MaxWays];
        std::uint64_t outAt = outStart;
        std::vector<TValues> owned;
        std::int32_t* buffers[TLoserTree::MaxWays];
        std::size_t sizes[TLoserTree::MaxWays];
        for (int i = 0; i < k; ++i) {
            const std::uint64_t from = at[std::size_t(p * k + i)];
            next[i] = runs[std::size_t(i)].Start + from;
            left[i] = at[std::size_t((p + 1) * k + i)] - from;
            outAt += from;
            sizes[i] = std::size_t(std::min<std::uint64_t>(left[i], buffer));
            owned.push_back(AllocateValues(sizes[i]));
            buffers[i] = owned.back().get();
        }
        const TValues output = AllocateValues(buffer);
        compared[std::size_t(p)] = MergeSources(
            k, buffers,
            [&](int i) -> std::size_t {
                if (left[i] == 0 || parallel.Stopping()) {
                    return 0;
                }
                const std::size_t count = std::size_t(std::min<std::uint64_t>(left[i], sizes[i]));
                const TRunOnFile& run = runs[std::size_t(i)];
                ReadValuesAt(parallel, *run.File, run.Number, next[i], buffers[i], count);
                next[i] += count;
                left[i] -= count;
                return count;
            },
            [&](std::int32_t* values, std::size_t count) {
                if (parallel.Stopping()) {
                    throw TStopped();
                }
                WriteValuesAt(parallel, out, outNumber, outAt, values, count);
                outAt += count;
                parallel.Moved(count);
            },
            output.get(), buffer);
    });
    std::uint64_t comparisons = 0;
    for (const std::uint64_t c : compared) {
        comparisons += c;
    }
    return comparisons;
}

TChunkPipeline::TChunkPipeline(TParallel& parallel, const TFileStream& data, std::uint64_t n, std::uint64_t memory)
    : Parallel_(parallel), Data_(data), N_(n), Memory_(memory) {
    const std::uint64_t size = std::min(memory, n);
    for (int i = 0; i < 4; ++i) {
        Buffers_.push_back(AllocateValues(size));
    }
}

TChunkPipeline::~TChunkPipeline() {
    if (Read_.Running() || Write_.Running()) {
        Parallel_.Stop();  // an error unwinds: the jobs end within their piece, then join
    }
}

void TChunkPipeline::StartRead() {
    ReadCount_ = std::min(Memory_, N_ - ReadStart_);
    std::int32_t* into = Buffers_[std::size_t(Reading_)].get();
    const std::uint64_t start = ReadStart_;
    const std::uint64_t count = ReadCount_;
    Read_ = Parallel_.Start([this, into, start, count] {
        for (std::uint64_t got = 0; got < count && !Parallel_.Stopping();) {
            const std::uint64_t piece = std::min(count - got, PieceValues);
            ReadValuesAt(Parallel_, Data_, 0, start + got, into + got, std::size_t(piece));
            got += piece;
            Parallel_.Moved(piece);
        }
    });
}

std::uint64_t TChunkPipeline::Next(const TFileStream& out, int outNumber, std::int64_t at) {
    if (!Read_.Running()) {
        StartRead();
    }
    Parallel_.Wait(Read_);
    const int current = Reading_;
    const std::uint64_t count = ReadCount_;
    ReadStart_ += count;
    // The next chunk comes in while this one sorts: into the spare buffer. The sort's
    // scratch is a fourth buffer, so that it needn't wait for the write behind.
    std::swap(Reading_, Spare_);
    if (ReadStart_ < N_) {
        StartRead();
    }
    std::int32_t* values = Buffers_[std::size_t(current)].get();
    const bool inScratch =
        ParallelSortChunk(Parallel_, values, Buffers_[std::size_t(Scratch_)].get(), std::size_t(count), {});
    Parallel_.Wait(Write_);
    if (inScratch) {
        // The sorted chunk is written from the scratch; the buffer written last is the
        // next scratch, and the chunk's own (Spare_ now) is free.
        std::swap(Scratch_, Writing_);
    } else {
        // The sorted chunk is written from where it is; the buffer written last is spare.
        Spare_ = Writing_;
        Writing_ = current;
    }
    std::int32_t* sorted = Buffers_[std::size_t(Writing_)].get();
    const TFileStream* file = &out;
    Write_ = Parallel_.Start([this, sorted, count, file, outNumber, at] {
        for (std::uint64_t done = 0; done < count && !Parallel_.Stopping();) {
            const std::uint64_t piece = std::min(count - done, PieceValues);
            WriteValuesAt(Parallel_, *file, outNumber, std::uint64_t(at) / 4 + done, sorted + done, std::size_t(piece));
            done += piece;
            Parallel_.Moved(piece);
        }
    });
    return count;
}

void TChunkPipeline::Drain() { Parallel_.Wait(Write_); }

}  // namespace kelvaro
