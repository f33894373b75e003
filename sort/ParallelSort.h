// The parts of a sort that run on several threads (TSortMethod::Threads > 1): the sort
// of a chunk in memory split over the threads, the k-way merge of runs on files split
// by exact splitters (Splitters.h) into parts merged at once, each into its own region
// of the output, and the in-memory formation's pipeline that reads the next chunk and
// writes the last one while the current one is sorted.
//
// What runs on the threads (SortWithMethod with TSortMethod::Threads > 1):
// - the formation sorted in memory: with more than M values, the pipeline (a chunk read
//   while the one before sorts and the one before that is written), each chunk's sort
//   split over the threads; with at most M, the one chunk's sort split over them. The
//   straight runs need no formation; the natural runs' scan and replacement selection's
//   heap stay on the sort's own thread, each a sequence of its own;
// - every scheme's merges of at least 2^15 values (one run of each input) split over the
//   threads; the smaller merges, the deals and copies (the two-phase distribution, a
//   cascade's copy, the copy back), and every merge of natural runs (found again as they
//   are written, their joins following each value's order) on the sort's own thread.
// A sort past the page cache (TSortMethod::Direct), and a sort whose observer hears every
// value (a recording), runs on one thread.
//
// The counts beside one thread's: the moves are the same, and so are the comparisons
// of the formations; a merge split in parts counts each part's tree, which compares only
// the inputs that have values in its part, so its comparisons differ from the one merge's
// by a few at each part's ends (fewer where an input has nothing in a part). The calls and
// bytes are the threads' own: each part reads its inputs and writes its output with
// positioned calls of buffers of at least 16384 values (or B), the search of a splitter
// reads single values (O(32 k log n) of them), the readers and the writer after a split
// merge start afresh (the writer's partial block written first), and the pipeline moves
// a chunk in pieces of 2^18 values; each positioned call is counted as a positioning.
// The model (MethodModels.h) stays one thread's.
//
// Threading: the sort's own thread (the one that calls SortWithMethod) makes every call
// here; the work runs on threads a TParallel starts and joins, which read and write the
// files with positioned calls (TFileStream::ReadAt, WriteAt) only. The observer is heard
// only on the sort's own thread, while it waits: a stop it throws ends the work within
// the next block.
#pragma once

#include "BlockFile.h"
#include "FileStream.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvaro {

// Values in memory of the sort's own, given back to the buffers kept for the next sort
// (BufferPool.h) when done with.
struct TGiveBack {
    std::size_t Bytes = 0;
    void operator()(std::int32_t* values) const { FreeBufferMemory(values, Bytes); }
};
using TValues = std::unique_ptr<std::int32_t[], TGiveBack>;

// The threads' calls on one file, folded into the file's stream and the sort's
// transfer counter by the sort's own thread (TParallel::Fold).
struct TIoTally {
    std::atomic<std::uint64_t> Reads{0};
    std::atomic<std::uint64_t> Writes{0};
    std::atomic<std::uint64_t> Positionings{0};
    std::atomic<std::uint64_t> Bytes{0};
};

// Work on up to Threads() threads while the calling thread waits and ticks. The first
// failure anywhere (a task's exception, or the tick's: a stop) tells the others to stop
// (Stopping()), and is rethrown by the wait once every thread of the work has ended.
class TParallel {
public:
    // tick: called on the calling thread about every 20 ms while it waits, with the
    // values the work has moved since the last call (Moved). files: the files the
    // tallies are kept for, 0 ... files - 1.
    TParallel(int threads, std::function<void(std::uint64_t)> tick, int files);
    // Stops and joins whatever still runs.
    ~TParallel();
    TParallel(const TParallel&) = delete;
    TParallel& operator=(const TParallel&) = delete;

    int Threads() const { return Threads_; }

    // Runs task(0) ... task(count - 1), at most Threads() at once, and returns when all
    // have ended; throws the first failure then.
    void Run(int count, const std::function<void(int)>& task);

    // A task on a thread of its own, started by Start and waited for by Wait.
    class TJob {
    public:
        TJob() = default;
        TJob(TJob&&) = default;
        TJob& operator=(TJob&& other) noexcept;  // joins the thread it held first
        ~TJob();  // joins the thread: its owner has told it to stop first
        bool Running() const { return State_ != nullptr; }

    private:
        friend class TParallel;
        void Join() noexcept;
        struct TState {
            std::thread Thread;
            bool Done = false;
        };
        std::unique_ptr<TState> State_;
    };
    TJob Start(std::function<void()> task);
    // Waits for job to end (nothing when it doesn't run), ticking; throws the first
    // failure of any work.
    void Wait(TJob& job);

    // Whether the work is to stop: a failure has been met. Tasks ask between blocks.
    bool Stopping() const { return Stop_.load(std::memory_order_relaxed); }
    // Tells the work to stop (a failure of the caller's own, or its end).
    void Stop() { Stop_.store(true); }
    // values more moved by a task, for the tick.
    void Moved(std::uint64_t values) { Moved_.fetch_add(values, std::memory_order_relaxed); }

    // The tally of file file's calls made by the threads.
    TIoTally& Tally(int file) { return Tallies_[std::size_t(file)]; }
    // Moves the tallies into the streams (streams[i] file i, none when nullptr) and counts.
    void Fold(const std::vector<TFileStream*>& streams, TTransfers& counts);

private:
    // Records a failure of the current exception (the first one is kept) and stops.
    void Fail() noexcept;
    // Waits until done() holds, ticking; done is asked under Mutex_.
    void WaitUntil(const std::function<bool()>& done);
    void Rethrow();

    int Threads_;
    std::function<void(std::uint64_t)> Tick_;
    std::vector<TIoTally> Tallies_;
    std::atomic<bool> Stop_{false};
    std::atomic<std::uint64_t> Moved_{0};
    std::mutex Mutex_;
    std::condition_variable Changed_;
    std::exception_ptr Error_;
};

// Sorts values[0, count) ascending on the parallel's threads: slices sorted at once
// (SortChunk), then merged at once into scratch by parts split at exact splitters;
// small counts by one SortChunk. beforeMerge, when given, is called on the calling
// thread once the slices are sorted, before scratch is written (it may wait for scratch
// to be free). Returns where the result is: true in scratch (count values), false in
// values.
bool ParallelSortChunk(TParallel& parallel, std::int32_t* values, std::int32_t* scratch, std::size_t count,
                       const std::function<void()>& beforeMerge = {});

// One run on a file for a parallel merge: Length values from value index Start.
struct TRunOnFile {
    const TFileStream* File = nullptr;
    int Number = 0;  // the file's number (its tally)
    std::uint64_t Start = 0;
    std::uint64_t Length = 0;
};

// Merges the runs into out (file number outNumber) from value index outStart on, split
// into parts at exact splitters, each merged through a tree of losers of its own with
// buffers of block values (at least 16384) and positioned calls. Returns the key
// comparisons the trees made. Throws EFileError (Read, Write) naming the file whose call
// failed, as a block reader and writer do.
std::uint64_t ParallelMergeRuns(TParallel& parallel, const std::vector<TRunOnFile>& runs, const TFileStream& out,
                                int outNumber, std::uint64_t outStart, std::int32_t block);

// The in-memory formation's chunks on the parallel's threads: the next chunk read from
// the data file while the current one sorts, the last one written while the next one
// is read and sorted (four chunk buffers: double buffering around the sort, and the
// sort's merge into a buffer of its own, so that it needn't wait for the write).
class TChunkPipeline {
public:
    // Chunks of memory values of the n values of data (file number 0).
    TChunkPipeline(TParallel& parallel, const TFileStream& data, std::uint64_t n, std::uint64_t memory);
    // Stops and joins its read and write.
    ~TChunkPipeline();
    TChunkPipeline(const TChunkPipeline&) = delete;
    TChunkPipeline& operator=(const TChunkPipeline&) = delete;

    // Sorts the next chunk (read ahead already, or now) and hands it to the write behind:
    // to out (file number outNumber) at byte offset at. Returns its length.
    std::uint64_t Next(const TFileStream& out, int outNumber, std::int64_t at);
    // Waits for the write in flight; throws the failure of any.
    void Drain();

private:
    void StartRead();

    TParallel& Parallel_;
    const TFileStream& Data_;
    std::uint64_t N_;
    std::uint64_t Memory_;
    std::uint64_t ReadStart_ = 0;  // the chunk read ahead, or to be read next
    std::uint64_t ReadCount_ = 0;
    std::vector<TValues> Buffers_;
    int Reading_ = 0;  // the buffer being read into
    int Spare_ = 1;    // a buffer free for the next read
    int Scratch_ = 2;  // a buffer free for the sort's merge
    int Writing_ = 3;  // the buffer whose values the write behind writes
    TParallel::TJob Read_;
    TParallel::TJob Write_;
};

}  // namespace kelvaro
