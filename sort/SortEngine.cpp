#include "SortEngine.h"

#include "BlockFile.h"
#include "ChunkSort.h"
#include "Errors.h"
#include "LoserTree.h"
#include "MergeScheme.h"
#include "ParallelSort.h"
#include "PhaseLog.h"
#include "PageCache.h"
#include "Posix.h"
#include "RunTime.h"
#include "Texts.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace kelvaro {

namespace {

// Reports the calls made so far every so many values: one counter per value, the
// callback only now and then.
class TTicker {
public:
    TTicker(TSortObserver* observer, const TFileStream& data, const std::vector<TFileStream>* temps = nullptr)
        : Observer_(observer), Data_(data), Temps_(temps), DataStart_(data.Calls()), DataBytes_(data.Bytes()) {}

    // The sort's threads make calls of their own, more than one thread's (each part of a
    // merge reads and writes its own): the progress then counts the calls one thread
    // would have made for the bytes moved so far, a call a block, so that it keeps pace
    // with the one thread's estimate of the run.
    void CountByBytes(std::int32_t block) { BlockBytes_ = 4 * std::uint64_t(std::max(block, 1)); }

    void Value() {
        if (Observer_ != nullptr && ++Since_ >= Observer_->ProgressEvery()) {
            Report();
        }
    }
    // How many values may move in one go before the next report is due (at least 1;
    // all of limit when nobody listens).
    std::uint64_t Room(std::uint64_t limit) const {
        if (Observer_ == nullptr) {
            return limit;
        }
        const std::uint64_t every = std::max<std::uint64_t>(Observer_->ProgressEvery(), 1);
        return std::min(limit, Since_ < every ? every - Since_ : 1);
    }
    // count values moved at once, reported as Value() would by the last of them (no
    // more than Room() or ValuesToReport() allows).
    void Values(std::uint64_t count) {
        if (Observer_ != nullptr && (Since_ += count) >= Observer_->ProgressEvery()) {
            Report();
        }
    }
    // How many values may move before the next report is due (at least 1).
    std::uint64_t ValuesToReport() const {
        if (Observer_ == nullptr) {
            return UINT64_MAX;
        }
        const std::uint64_t every = Observer_->ProgressEvery();
        return Since_ + 1 >= every ? 1 : every - Since_;
    }
    void Report() {
        if (Observer_ != nullptr) {
            Since_ = 0;
            std::uint64_t calls = Data_.Calls() - DataStart_;
            std::uint64_t bytes = Data_.Bytes() - DataBytes_;
            if (Temps_ != nullptr) {
                for (const TFileStream& temp : *Temps_) {
                    calls += temp.Calls();
                    bytes += temp.Bytes();
                }
            }
            Observer_->Progress(BlockBytes_ > 0 ? bytes / BlockBytes_ : calls);
        }
    }

private:
    TSortObserver* Observer_;
    const TFileStream& Data_;
    const std::vector<TFileStream>* Temps_;
    std::uint64_t DataStart_;
    std::uint64_t DataBytes_;
    std::uint64_t BlockBytes_ = 0;  // counted by bytes: a block's
    std::uint64_t Since_ = 0;
};

template <class NextValue>
void Fill(TFileStream& stream, std::int32_t n, std::int32_t block, TSortObserver* observer, NextValue next) {
    TTicker ticker(observer, stream);
    stream.Truncate();
    stream.SeekStart();
    TBlockWriter writer(stream, block);
    for (std::int32_t k = 0; k < n; ++k) {
        writer.Put(next(k));
        ticker.Value();
    }
    writer.Flush();
    ticker.Report();
}

// Memory for count values of type T, or ESortError naming what it was for.
template <class T, class Allocator>
void Reserve(std::vector<T, Allocator>& values, std::uint64_t count) {
    try {
        values.reserve(count);
    } catch (const std::bad_alloc&) {
        throw ETextError(
            KELVARO_TRANSLATE_NOOP("kelvaro", "Не хватает памяти на %1 значений для начальных серий (%2 байт)"),
            {std::to_string(count), std::to_string(count * sizeof(T))});
    }
}

// The ascending runs the data file holds, found by reading it once: each value after
// the first compared with the one before it, added to compared.
TRunLengths NaturalRuns(TFileStream& data, std::uint64_t n, std::int32_t block, TTicker& ticker,
                        std::uint64_t& compared) {
    data.SeekStart();
    TBlockReader reader(data, block);
    std::vector<std::uint64_t> lengths;
    std::int32_t last = 0;
    std::uint64_t inRun = 0;
    std::uint64_t comparisons = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
        const std::int32_t value = reader.Next();
        if (inRun > 0) {
            ++comparisons;
            if (value < last) {
                lengths.push_back(inRun);
                inRun = 0;
            }
        }
        ++inRun;
        last = value;
        ticker.Value();
    }
    lengths.push_back(inRun);
    compared += comparisons;
    return TRunLengths::Listed(std::move(lengths));
}

// The values of a chunk sorted in memory, read into as a block's buffer.
using TChunk = std::vector<std::int32_t, TBufferAllocator<std::int32_t>>;

// Sorts the chunk on the parallel's threads (ParallelSortChunk), through scratch memory
// of the chunk's size.
void SortChunkInParallel(TParallel& parallel, TChunk& chunk) {
    TChunk scratch;
    Reserve(scratch, chunk.size());
    scratch.resize(chunk.size());
    if (ParallelSortChunk(parallel, chunk.data(), scratch.data(), chunk.size())) {
        chunk.swap(scratch);
    }
}

// Reads count values from the data file's position into chunk, the values from index
// start on, and sorts them in memory, telling a recorder where each sorted value was
// read and that it goes to file toFile, then the observer that the chunk is sorted.
void ReadAndSortChunk(TFileStream& data, std::int32_t block, TChunk& chunk, std::uint64_t start,
                      std::uint64_t count, int toFile, TTicker& ticker, TSortObserver* observer,
                      TParallel* parallel = nullptr) {
    chunk.resize(count);
    TBlockReader reader(data, block);
    // Read in pieces, the ticker's reports between them: a stop is heard and the
    // progress moves while a large chunk comes in, not only once it is back. Each
    // piece is whole blocks, so that the read calls are those of one read.
    const auto wholeBlocks = std::uint64_t(std::max(block, 1));
    for (std::uint64_t got = 0; got < count;) {
        const std::uint64_t room = ticker.Room(count - got);
        const std::uint64_t piece = std::min(count - got, (room + wholeBlocks - 1) / wholeBlocks * wholeBlocks);
        reader.NextValues(chunk.data() + got, piece);
        got += piece;
        ticker.Values(piece);
    }
    if (observer != nullptr && observer->WantsMoves()) {
        // Where each value of the sorted chunk was read, equal values in their order.
        std::vector<std::uint64_t> order(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&chunk](std::uint64_t a, std::uint64_t b) { return chunk[a] < chunk[b]; });
        for (const std::uint64_t i : order) {
            observer->ValueMoved(0, start + i, toFile);
        }
    }
    if (parallel != nullptr) {
        SortChunkInParallel(*parallel, chunk);
    } else {
        SortChunk(chunk.data(), chunk.size());
    }
    if (observer != nullptr) {
        observer->SortedInMemory(count);
    }
}

// The sorted chunk through writer: the calls of a Put() a value, whole blocks written
// straight from the chunk, the ticker told as a Value() a value would tell it.
void WriteChunk(TBlockWriter& writer, const TChunk& chunk, TTicker& ticker) {
    for (std::uint64_t done = 0; done < chunk.size();) {
        const std::uint64_t piece = ticker.Room(chunk.size() - done);
        writer.PutValues(chunk.data() + done, std::size_t(piece));
        done += piece;
        ticker.Values(piece);
    }
}

// Chunks of memory values read, sorted in memory and written back in their place.
TRunLengths RunsSortedInMemory(TFileStream& data, std::uint64_t n, std::uint64_t memory, std::int32_t block,
                               TTicker& ticker, TSortObserver* observer, TParallel* parallel) {
    TChunk chunk;
    Reserve(chunk, std::min(memory, n));
    data.SeekStart();
    for (std::uint64_t start = 0; start < n; start += memory) {
        ReadAndSortChunk(data, block, chunk, start, std::min(memory, n - start), 0, ticker, observer, parallel);
        data.Seek(std::int64_t(4 * start));
        TBlockWriter writer(data, block);
        WriteChunk(writer, chunk, ticker);
        writer.Flush();
    }
    return TRunLengths::Uniform(n, memory);
}

// Replacement selection through a heap of memory values, its runs written back over
// the data file: the output never overtakes what has been read. Adds to compared the
// heap's comparisons and the one that puts each value read after the first memory into
// the current run or the next.
TRunLengths RunsByReplacement(TFileStream& data, std::uint64_t n, std::uint64_t memory, std::int32_t block,
                              TTicker& ticker, TSortObserver* observer, std::uint64_t& compared) {
    // Heard by a recorder: each value's run as it enters the heap, and where each value
    // written was read (of equal entries, the one read first).
    TSortObserver* moves = observer != nullptr && observer->WantsMoves() ? observer : nullptr;
    std::map<std::uint64_t, std::deque<std::uint64_t>> readAt;
    const auto held = [&](std::uint64_t entry, std::uint64_t index) {
        if (moves != nullptr) {
            readAt[entry].push_back(index);
            moves->ValueHeld(index, entry >> 32);
        }
    };
    // A heap entry: its run in the high half, the value in the low one, its sign bit
    // flipped so that the unsigned order is the values' order.
    const auto key = [](std::uint64_t run, std::int32_t value) {
        return run << 32 | (std::uint32_t(value) ^ 0x80000000u);
    };
    std::vector<std::uint64_t> heap;
    Reserve(heap, std::min(memory, n));
    data.SeekStart();
    TSharedPosition position;
    TBlockReader reader(data, block, &position);
    TBlockWriter writer(data, block, &position);
    std::uint64_t read = 0;
    for (; read < std::min(memory, n); ++read) {
        heap.push_back(key(0, reader.Next()));
        held(heap.back(), read);
        ticker.Value();
    }
    std::uint64_t comparisons = 0;
    const auto later = [&comparisons](std::uint64_t a, std::uint64_t b) {
        ++comparisons;
        return a > b;
    };
    std::make_heap(heap.begin(), heap.end(), later);
    std::vector<std::uint64_t> lengths;
    std::uint64_t run = 0;
    std::uint64_t inRun = 0;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const std::uint64_t top = heap.back();
        heap.pop_back();
        const std::uint64_t topRun = top >> 32;
        const auto value = static_cast<std::int32_t>(std::uint32_t(top) ^ 0x80000000u);
        if (topRun != run) {
            lengths.push_back(inRun);
            inRun = 0;
            run = topRun;
        }
        if (moves != nullptr) {
            std::deque<std::uint64_t>& at = readAt[top];
            moves->ValueMoved(0, at.front(), 0);
            at.pop_front();
        }
        writer.Put(value);
        ++inRun;
        ticker.Value();
        if (read < n) {
            const std::int32_t next = reader.Next();
            ++comparisons;
            heap.push_back(key(next >= value ? run : run + 1, next));
            held(heap.back(), read);
            ++read;
            std::push_heap(heap.begin(), heap.end(), later);
            ticker.Value();
        }
    }
    lengths.push_back(inRun);
    writer.Flush();
    compared += comparisons;
    return TRunLengths::Listed(std::move(lengths));
}

// The initial runs formed from the data file one at a time, each written straight onto
// the file the scheme's distribution deals it to (TTapeIo::FormRun).
class TRunFormer {
public:
    virtual ~TRunFormer() = default;
    // Whether the data has another run to form.
    virtual bool More() = 0;
    // Forms the next run through writer, a writer of file file; its length.
    virtual std::uint64_t WriteRun(TBlockWriter& writer, int file) = 0;
    // The runs formed (all of one length but the last where the data doesn't enter).
    virtual TRunLengths Runs() const { return TRunLengths::Listed(Lengths); }
    // Waits for the runs' writes still in flight (the parallel formation's write behind).
    virtual void Drain() {}
    // The lengths of the runs formed so far, and the key comparisons made.
    std::vector<std::uint64_t> Lengths;
    std::uint64_t Compared = 0;
};

// Chunks of M values read, sorted in memory and each written as one run.
class TChunkFormer final : public TRunFormer {
public:
    // parallel: the chunks read, sorted and written by a pipeline on its threads, to the
    // data file or temps (file 1 ... ), when given.
    TChunkFormer(TFileStream& data, std::uint64_t n, std::uint64_t memory, std::int32_t block, TTicker& ticker,
                 TSortObserver* observer, TParallel* parallel = nullptr, std::vector<TFileStream>* temps = nullptr)
        : Data_(data), N_(n), Memory_(memory), Block_(block), Ticker_(ticker), Observer_(observer), Temps_(temps) {
        if (parallel != nullptr) {
            Pipeline_.emplace(*parallel, data, n, memory);
            return;
        }
        Reserve(Chunk_, std::min(memory, n));
        data.SeekStart();
    }
    void Drain() override {
        if (Pipeline_) {
            Pipeline_->Drain();
        }
    }

    bool More() override { return Start_ < N_; }
    TRunLengths Runs() const override { return TRunLengths::Uniform(Start_, Memory_); }

    std::uint64_t WriteRun(TBlockWriter& writer, int file) override {
        if (Pipeline_) {
            // The run goes out behind the writer's back, at its place: the writer goes on
            // after it.
            writer.Flush();
            TFileStream& out = file == 0 ? Data_ : (*Temps_)[std::size_t(file - 1)];
            const std::int64_t at = out.Position();
            const std::uint64_t count = Pipeline_->Next(out, file, at);
            out.Seek(at + std::int64_t(4 * count));
            Start_ += count;
            Lengths.push_back(count);
            return count;
        }
        const std::uint64_t count = std::min(Memory_, N_ - Start_);
        ReadAndSortChunk(Data_, Block_, Chunk_, Start_, count, file, Ticker_, Observer_);
        WriteChunk(writer, Chunk_, Ticker_);
        Start_ += count;
        Lengths.push_back(count);
        return count;
    }

private:
    TFileStream& Data_;
    std::uint64_t N_;
    std::uint64_t Memory_;
    std::int32_t Block_;
    TTicker& Ticker_;
    TSortObserver* Observer_;
    std::vector<TFileStream>* Temps_;
    TChunk Chunk_;
    std::optional<TChunkPipeline> Pipeline_;
    std::uint64_t Start_ = 0;
};

// Replacement selection through a heap of M values, each run written as it comes out
// of the heap (see RunsByReplacement), the next run's values held in the heap meanwhile.
class THeapFormer final : public TRunFormer {
public:
    THeapFormer(TFileStream& data, std::uint64_t n, std::uint64_t memory, std::int32_t block, TTicker& ticker,
                TSortObserver* observer)
        : Data_(data), N_(n), Memory_(memory), Block_(block), Ticker_(ticker),
          Moves_(observer != nullptr && observer->WantsMoves() ? observer : nullptr) {
        Reserve(Heap_, std::min(memory, n));
    }

    bool More() override {
        if (!Started_) {
            Start();
        }
        return !Heap_.empty();
    }

    std::uint64_t WriteRun(TBlockWriter& writer, int file) override {
        std::uint64_t length = 0;
        while (!Heap_.empty() && (Heap_.front() >> 32) == Run_) {
            std::pop_heap(Heap_.begin(), Heap_.end(), Later());
            const std::uint64_t top = Heap_.back();
            Heap_.pop_back();
            const auto value = static_cast<std::int32_t>(std::uint32_t(top) ^ 0x80000000u);
            if (Moves_ != nullptr) {
                std::deque<std::uint64_t>& at = ReadAt_[top];
                Moves_->ValueMoved(0, at.front(), file);
                at.pop_front();
            }
            writer.Put(value);
            ++length;
            Ticker_.Value();
            if (Read_ < N_) {
                const std::int32_t next = Reader_->Next();
                ++Compared;
                Heap_.push_back(Key(next >= value ? Run_ : Run_ + 1, next));
                Held(Heap_.back(), Read_);
                ++Read_;
                std::push_heap(Heap_.begin(), Heap_.end(), Later());
                Ticker_.Value();
            }
        }
        ++Run_;
        Lengths.push_back(length);
        return length;
    }

private:
    // A heap entry: its run in the high half, the value in the low one, its sign bit
    // flipped so that the unsigned order is the values' order.
    static std::uint64_t Key(std::uint64_t run, std::int32_t value) {
        return run << 32 | (std::uint32_t(value) ^ 0x80000000u);
    }
    // The heap's order, its comparisons counted.
    struct TLater {
        std::uint64_t* Compared;
        bool operator()(std::uint64_t a, std::uint64_t b) const {
            ++*Compared;
            return a > b;
        }
    };
    TLater Later() { return TLater{&Compared}; }
    void Held(std::uint64_t entry, std::uint64_t index) {
        if (Moves_ != nullptr) {
            ReadAt_[entry].push_back(index);
            Moves_->ValueHeld(index, entry >> 32);
        }
    }
    void Start() {
        Started_ = true;
        Data_.SeekStart();
        Reader_.emplace(Data_, Block_);
        for (; Read_ < std::min(Memory_, N_); ++Read_) {
            Heap_.push_back(Key(0, Reader_->Next()));
            Held(Heap_.back(), Read_);
            Ticker_.Value();
        }
        std::make_heap(Heap_.begin(), Heap_.end(), Later());
    }

    TFileStream& Data_;
    std::uint64_t N_;
    std::uint64_t Memory_;
    std::int32_t Block_;
    TTicker& Ticker_;
    TSortObserver* Moves_;
    std::optional<TBlockReader> Reader_;
    std::vector<std::uint64_t> Heap_;
    std::map<std::uint64_t, std::deque<std::uint64_t>> ReadAt_;
    std::uint64_t Read_ = 0;
    std::uint64_t Run_ = 0;
    bool Started_ = false;
};

// The initial runs of method, the key comparisons their formation makes added to
// compared (none for the sort of a chunk in memory, one step of its own).
TRunLengths FormRuns(TFileStream& data, std::uint64_t n, const TSortMethod& method, TTicker& ticker,
                     TSortObserver* observer, std::uint64_t& compared, TParallel* parallel) {
    const auto memory = std::uint64_t(method.Memory);
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return NaturalRuns(data, n, method.Block, ticker, compared);
    case TInitialRuns::InMemory:
        return RunsSortedInMemory(data, n, memory, method.Block, ticker, observer, parallel);
    case TInitialRuns::Replacement:
        return RunsByReplacement(data, n, memory, method.Block, ticker, observer, compared);
    case TInitialRuns::Straight:
        break;
    }
    return TRunLengths::Uniform(n, 1);
}

// The sort's files as the tapes of a merge scheme (MergeScheme.h): every value moved
// with the block reader and writer of its file, in the order the scheme makes them.
class TFileTapes final : public TTapeIo {
public:
    // former: the initial runs formed as the first distribution deals them, when given;
    // counter: the files' transfers, which the phases in log are counted by; findsRuns:
    // the runs are found again as they are written (FindsRuns); parallel: large merges
    // split over its threads (ParallelMergeRuns), when given.
    TFileTapes(TFileStream& data, std::vector<TFileStream>& temps, std::int32_t block, TTicker& ticker,
               TSortObserver* observer, TPageCachePass& pageCache, TTransferCounter& counter,
               TPhaseLog& log, TRunFormer* former, bool findsRuns = false, TParallel* parallel = nullptr)
        : Data_(data), Temps_(temps), Block_(block), Ticker_(ticker), Observer_(observer), PageCache_(pageCache),
          Moves_(observer != nullptr && observer->WantsMoves() ? observer : nullptr), Counter_(counter), Log_(log),
          Former_(former), FindsRuns_(findsRuns), Parallel_(parallel), Readers_(temps.size() + 1),
          Writers_(temps.size() + 1), Read_(temps.size() + 1, 0), Ahead_(temps.size() + 1), Ends_(temps.size() + 1) {}

    // The threads' work so far waited for and counted: the formation's writes in flight,
    // and their calls folded into the files' counts and the transfers.
    void Sync() {
        if (Parallel_ != nullptr) {
            if (Former_ != nullptr) {
                Former_->Drain();
            }
            std::vector<TFileStream*> streams{&Data_};
            for (TFileStream& temp : Temps_) {
                streams.push_back(&temp);
            }
            Parallel_->Fold(streams, Counter_.Counts);
        }
    }

    bool Batched() const override { return false; }
    bool FindsRuns() const override { return FindsRuns_; }
    bool Joined(int file) const override { return Ends_[std::size_t(file)].Joined; }

    void StepBegins(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTape>& tapes) override {
        Sync();
        if (std::exchange(LastStep_, step) == TSchemeStep::Distribution) {
            PageCache_.PhaseEnds();  // the distribution has ended
        }
        if (Former_ != nullptr && step != TSchemeStep::Distribution && !RunsTold_) {
            // The runs formed onto the files: the first pass's runs, told as a formation's.
            RunsTold_ = true;
            Ticker_.Report();
            if (Observer_ != nullptr) {
                Observer_->RunsFormed(Former_->Runs());
            }
        }
        Log_.Step(step, outputs, tapes, Counter_.Counts, Written_ + (Former_ != nullptr ? Formed_ : 0));
        if (Moves_ == nullptr) {
            return;
        }
        std::vector<TTapeRuns> runs(tapes.size());
        for (std::size_t i = 0; i < tapes.size(); ++i) {
            runs[i].Dummies = tapes[i].Dummies();
            for (const TRunGroup& group : tapes[i].Runs()) {
                runs[i].Lengths.insert(runs[i].Lengths.end(), std::size_t(group.Count), group.Length);
            }
        }
        Moves_->SchemeStep(step, outputs, runs);
    }

    void OpenOutput(int file, bool emptied) override {
        TFileStream& stream = Stream(file);
        if (emptied) {
            stream.Truncate();
        }
        stream.SeekStart();
        Writers_[std::size_t(file)].emplace(stream, Block_);
        Ends_[std::size_t(file)] = TRunEnd();
    }
    void CloseOutput(int file, std::uint64_t values) override {
        Sync();
        Writers_[std::size_t(file)]->Flush();
        Writers_[std::size_t(file)].reset();
        // What was written must be there: a file cut or replaced from outside meanwhile
        // is an error, not a sorted result. The data file, only rewound, holds its n.
        TFileStream& stream = Stream(file);
        const std::int64_t size = stream.Size();
        const auto bytes = std::int64_t(4 * values);
        if ((file == 0 ? size < bytes : size != bytes) || stream.HasHoleBefore(bytes)) {
            throw ETextError(KELVARO_TRANSLATE_NOOP("kelvaro",
                                                    "Файл %1 изменён извне во время сортировки: записано %2 байт, в "
                                                    "файле %3 байт"),
                             {stream.FullPath(), std::to_string(4 * values), std::to_string(size)});
        }
    }
    void OpenInput(int file) override {
        TFileStream& stream = Stream(file);
        stream.SeekStart();
        Readers_[std::size_t(file)].emplace(stream, Block_);
        Read_[std::size_t(file)] = 0;
        Ahead_[std::size_t(file)].On = false;
    }
    void ReadAhead(int file, std::uint64_t values) override {
        TAhead& ahead = Ahead_[std::size_t(file)];
        ahead.On = true;
        ahead.Left = values;
        Advance(file);
    }
    void CloseInput(int file, std::uint64_t /*values*/) override {
        Readers_[std::size_t(file)].reset();
        Ahead_[std::size_t(file)].On = false;
    }

    void Deal(int file, std::uint64_t length, std::uint64_t count) override { Copy(0, file, length * count); }
    bool MoreRuns() override { return Former_->More(); }
    std::uint64_t FormRun(int file) override {
        const std::uint64_t length = Former_->WriteRun(*Writers_[std::size_t(file)], file);
        Formed_ += length;
        return length;
    }
    void Formed(int, std::uint64_t, std::uint64_t) override {
        throw std::logic_error("the files form their runs one by one");
    }

    // Each merge reads a value of a run only when the one before it has been written
    // (an input read ahead has it in hand already), and of equal values takes the
    // later input's (the higher file's) first. The inputs of one merge are all read
    // ahead (the two-phase merge's temp files) or none are.
    void Merge(const TMergeInput* inputs, int m, int out, std::uint64_t count) override {
        std::uint64_t total = 0;
        for (int i = 0; i < m; ++i) {
            total += inputs[i].Length;
        }
        // Runs found again as they are written follow every value's order on one thread.
        if (Parallel_ != nullptr && !FindsRuns_ && m > 1 && total >= ParallelMergeValues) {
            MergeInParallel(inputs, m, out, count);
            return;
        }
        if (m == 1) {
            Copy(inputs[0].File, out, inputs[0].Length * count);
            return;
        }
        int ahead = 0;
        for (int i = 0; i < m; ++i) {
            ahead += Ahead_[std::size_t(inputs[i].File)].On ? 1 : 0;
        }
        if (ahead == m) {
            MergeEach<true>(inputs, m, out, count);
        } else if (ahead == 0) {
            MergeEach<false>(inputs, m, out, count);
        } else {
            throw std::logic_error("a merge of inputs read ahead and not");
        }
    }

    void PhaseDone(std::int32_t phase) override {
        Sync();
        Log_.PhaseDone(phase);
        PageCache_.PhaseEnds();
        Ticker_.Report();
        if (Observer_ != nullptr) {
            Observer_->PassDone(phase);
        }
    }
    void CopyDone() override {
        Sync();
        PageCache_.PhaseEnds();
        Ticker_.Report();
        if (Observer_ != nullptr) {
            Observer_->CopyDone();
        }
    }

    // The values written to the files so far, and the comparisons of two keys the
    // merges made, and, where the runs are found again, the tests of each run written
    // after another on its file (the last value there against the run's first).
    std::uint64_t Written() const { return Written_; }
    std::uint64_t Compared() const { return Tree_.Comparisons() + JoinTests_ + ParallelCompared_; }

private:
    // The least merge (the values of one run from each input) split over the threads:
    // below it, starting the threads costs more than the merge.
    static constexpr std::uint64_t ParallelMergeValues = std::uint64_t(1) << 15;
    // The least stretch of values a block merge hands to the tree's own loop: below it,
    // finding the stretch costs about what it saves.
    static constexpr std::uint64_t MinStretch = 32;

    // count merges as Merge's, each by ParallelMergeRuns from the places the readers and
    // the writer have reached; the readers and the writer go on after them (an input read
    // ahead with the next run's first value in hand, or its end found), with the calls of
    // fresh ones.
    void MergeInParallel(const TMergeInput* inputs, int m, int out, std::uint64_t count) {
        TFileStream& output = Stream(out);
        Writers_[std::size_t(out)]->Flush();
        std::uint64_t outAt = std::uint64_t(output.Position()) / 4;
        std::vector<TRunOnFile> runs(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            const int file = inputs[i].File;
            const TAhead& ahead = Ahead_[std::size_t(file)];
            runs[std::size_t(i)] = {&Stream(file), file, ahead.On ? ahead.At : Read_[std::size_t(file)],
                                    inputs[i].Length};
        }
        for (std::uint64_t merge = 0; merge < count; ++merge) {
            ParallelCompared_ += ParallelMergeRuns(*Parallel_, runs, output, out, outAt, Block_);
            for (TRunOnFile& run : runs) {
                outAt += run.Length;
                Written_ += run.Length;
                run.Start += run.Length;
            }
        }
        for (int i = 0; i < m; ++i) {
            const int file = inputs[i].File;
            TFileStream& stream = Stream(file);
            TAhead& ahead = Ahead_[std::size_t(file)];
            const std::uint64_t next = runs[std::size_t(i)].Start;
            stream.Seek(std::int64_t(4 * next));
            Readers_[std::size_t(file)].emplace(stream, Block_);
            Read_[std::size_t(file)] = next;
            if (ahead.On && inputs[i].Length * count > 0) {
                // The value in hand went out with its run, and the rest of the runs after it.
                ahead.Left -= inputs[i].Length * count - 1;
                Advance(file);
            }
        }
        output.Seek(std::int64_t(4 * outAt));
        Writers_[std::size_t(out)].emplace(output, Block_);
        Sync();
        Ticker_.Report();
    }

    // An input read one value ahead: the value in hand and where it was read, and the
    // values not read yet.
    struct TAhead {
        bool On = false;
        std::int32_t Value = 0;
        std::uint64_t At = 0;
        std::uint64_t Left = 0;
    };
    // Where the runs are found again, an output's last value since it was opened, and
    // whether the last run written there joined the one before it.
    struct TRunEnd {
        bool Wrote = false;
        bool Joined = false;
        std::int32_t Last = 0;
    };
    // A run from first to last written onto file: it joins the run before it there
    // when that one's last value is <= first, one key comparison.
    void RunWritten(int file, std::int32_t first, std::int32_t last) {
        TRunEnd& end = Ends_[std::size_t(file)];
        end.Joined = end.Wrote && (++JoinTests_, end.Last <= first);
        end.Wrote = true;
        end.Last = last;
    }

    TFileStream& Stream(int file) { return file == 0 ? Data_ : Temps_[std::size_t(file - 1)]; }
    // The next value of a file read ahead into hand, or the read that finds its end.
    void Advance(int file) {
        Advance(Ahead_[std::size_t(file)], *Readers_[std::size_t(file)], Read_[std::size_t(file)]);
    }
    static void Advance(TAhead& ahead, TBlockReader& reader, std::uint64_t& read) {
        if (ahead.Left > 0) {
            ahead.Value = reader.Next();
            ahead.At = read++;
            --ahead.Left;
        } else {
            reader.ReadEnd();
        }
    }

    // count merges of one run from each of inputs onto out, the inputs read ahead or not.
    template <bool ReadAhead>
    void MergeEach(const TMergeInput* inputs, int m, int out, std::uint64_t count) {
        if (Moves_ == nullptr && Block_ > 1 && FileOrderInMemory) {
            MergeBlocks<ReadAhead>(inputs, m, out, count);
            return;
        }
        TBlockWriter& writer = *Writers_[std::size_t(out)];
        std::int32_t hand[MaxWays];
        std::uint64_t at[MaxWays];  // where each value in hand was read
        std::uint64_t left[MaxWays];
        TBlockReader* readers[MaxWays];
        TAhead* aheads[MaxWays];
        std::uint64_t* read[MaxWays];
        for (int i = 0; i < m; ++i) {
            const auto file = std::size_t(inputs[i].File);
            readers[i] = &*Readers_[file];
            aheads[i] = &Ahead_[file];
            read[i] = &Read_[file];
        }
        // The value in hand of input i: an input read ahead holds it already; another
        // is read now.
        const auto take = [&](int i) {
            if constexpr (ReadAhead) {
                hand[i] = aheads[i]->Value;
                at[i] = aheads[i]->At;
            } else {
                hand[i] = readers[i]->Next();
                at[i] = (*read[i])++;
            }
        };
        bool live[MaxWays] = {};  // the inputs beyond m offer nothing
        for (std::uint64_t merge = 0; merge < count; ++merge) {
            std::uint64_t total = 0;
            for (int i = 0; i < m; ++i) {
                left[i] = inputs[i].Length;
                total += left[i];
                live[i] = true;
                take(i);
            }
            Tree_.Start(hand, live);
            const std::int32_t first = hand[Tree_.Top()];
            int best = 0;
            for (; total > 0; --total) {
                best = Tree_.Top();
                Tell(inputs[best].File, at[best], out);
                writer.Put(hand[best]);
                const bool more = --left[best] > 0;
                if constexpr (ReadAhead) {
                    Advance(*aheads[best], *readers[best], *read[best]);  // the next run's, or the end found
                }
                if (more) {
                    take(best);
                    Tree_.ReplaceTop(hand[best]);
                } else {
                    Tree_.RemoveTop();
                }
                Moved();
            }
            if (FindsRuns_) {
                RunWritten(out, first, hand[best]);  // hand[best] was the last value written
            }
        }
    }
    // MergeEach where nobody hears of each value moved and a block is more than one
    // value: the same calls in the same order and the same comparisons, the values
    // taken straight from the readers' buffers and put straight into the writer's, the
    // heads in the tree's keys, progress told between stretches of values.
    template <bool ReadAhead>
    void MergeBlocks(const TMergeInput* inputs, int m, int out, std::uint64_t count) {
        TBlockWriter& writer = *Writers_[std::size_t(out)];
        TBlockReader* readers[MaxWays];
        const std::int32_t* next[MaxWays];  // each input's values in its reader's buffer
        const std::int32_t* end[MaxWays];
        std::uint64_t left[MaxWays];    // of the input's run
        std::uint64_t unread[MaxWays];  // read ahead: of the file, as TAhead::Left
        std::int32_t hand[MaxWays];     // read ahead: the value in hand
        std::int32_t after[MaxWays];    // read ahead: the value at next, when next is before end
        for (int i = 0; i < m; ++i) {
            const auto file = std::size_t(inputs[i].File);
            readers[i] = &*Readers_[file];
            next[i] = readers[i]->WindowBegin();
            end[i] = readers[i]->WindowEnd();
            unread[i] = Ahead_[file].Left;
            hand[i] = Ahead_[file].Value;
            after[i] = next[i] < end[i] ? *next[i] : 0;
        }
        // The tree as a value of this loop's own: the values put can't be its fields.
        TLoserTree tree = Tree_;
        std::int32_t* put = writer.WindowBegin();
        std::int32_t* putEnd = writer.WindowEnd();
        bool live[MaxWays] = {};  // the inputs beyond m offer nothing
        for (std::uint64_t merge = 0; merge < count; ++merge) {
            std::uint64_t total = 0;
            for (int i = 0; i < m; ++i) {
                left[i] = inputs[i].Length;
                total += left[i];
                live[i] = true;
                if constexpr (!ReadAhead) {
                    if (next[i] == end[i]) {
                        readers[i]->RefillWindow();
                        next[i] = readers[i]->WindowBegin();
                        end[i] = readers[i]->WindowEnd();
                    }
                    hand[i] = *next[i]++;
                }
            }
            tree.Start(hand, live);
            const std::int32_t first = total > 0 ? tree.TopHead() : 0;
            std::int32_t last = first;
            while (total > 0) {
                const std::uint64_t stretch = std::min(total, Ticker_.ValuesToReport());
                std::uint64_t k = 0;
                while (k < stretch) {
                    // As long as no input runs out of its run, its window or its file and
                    // the block out doesn't fill, the tree takes the values on its own.
                    std::uint64_t run = std::min(stretch - k, std::uint64_t(putEnd - put));
                    for (int i = 0; i < m; ++i) {
                        if (left[i] > 0) {
                            const auto window = std::uint64_t(end[i] - next[i]);
                            std::uint64_t room = std::min(left[i] - 1, window > 0 ? window - 1 : 0);
                            if constexpr (ReadAhead) {
                                room = std::min(room, unread[i]);
                            }
                            run = std::min(run, room);
                        }
                    }
                    if (run >= MinStretch) {
                        const std::int32_t* at[MaxWays] = {};
                        std::int32_t heads[MaxWays] = {};
                        for (int i = 0; i < m; ++i) {
                            if (left[i] > 0) {
                                at[tree.LeafOf(i)] = next[i];
                                // An input read ahead has its head in hand; another read
                                // it from its window last.
                                heads[tree.LeafOf(i)] = ReadAhead ? hand[i] : next[i][-1];
                            }
                        }
                        tree.TakeStretch(put, std::size_t(run), at, heads);
                        for (int i = 0; i < m; ++i) {
                            const std::int32_t* const moved = at[tree.LeafOf(i)];
                            if (left[i] > 0 && moved != next[i]) {
                                const auto taken = std::uint64_t(moved - next[i]);
                                left[i] -= taken;
                                next[i] = moved;
                                if constexpr (ReadAhead) {
                                    unread[i] -= taken;
                                    hand[i] = moved[-1];
                                    after[i] = *moved;
                                }
                            }
                        }
                        put += run;
                        last = put[-1];
                        if (put == putEnd) {
                            writer.PutUpTo(put);
                            put = writer.WindowBegin();
                        }
                        k += run;
                        continue;
                    }
                    // Value by value until the input short of values has been taken from.
                    const std::uint64_t steps = std::min<std::uint64_t>(stretch - k, MinStretch);
                    for (std::uint64_t step = 0; step < steps; ++step, ++k) {
                        const int best = tree.TopSource();
                        last = tree.TopHead();
                        *put++ = last;
                        if (put == putEnd) {
                            writer.PutUpTo(put);
                            put = writer.WindowBegin();
                        }
                        const bool more = --left[best] > 0;
                        std::int32_t head = 0;
                        if constexpr (ReadAhead) {
                            // The next run's value, or the end found, read as soon as this one is out.
                            if (unread[best] > 0) {
                                if (next[best] == end[best]) {
                                    readers[best]->RefillWindow();
                                    next[best] = readers[best]->WindowBegin();
                                    end[best] = readers[best]->WindowEnd();
                                    after[best] = *next[best];
                                }
                                // The value after it in the buffer was loaded one value before:
                                // the tree needn't wait for the load.
                                hand[best] = after[best];
                                const std::int32_t* const at = ++next[best];
                                after[best] = *(at < end[best] ? at : at - 1);
                                --unread[best];
                            } else {
                                readers[best]->ReadEnd();
                                next[best] = end[best] = readers[best]->WindowEnd();
                            }
                            head = hand[best];
                        } else if (more) {
                            if (next[best] == end[best]) {
                                readers[best]->RefillWindow();
                                next[best] = readers[best]->WindowBegin();
                                end[best] = readers[best]->WindowEnd();
                            }
                            head = *next[best]++;
                        }
                        if (more) {
                            tree.ReplaceTop(head);
                        } else {
                            tree.RemoveTop();
                        }
                    }
                }
                total -= stretch;
                Written_ += stretch;
                Ticker_.Values(stretch);
            }
            if (FindsRuns_) {
                RunWritten(out, first, last);
            }
        }
        Tree_ = tree;
        writer.PutUpTo(put);
        for (int i = 0; i < m; ++i) {
            const auto file = std::size_t(inputs[i].File);
            readers[i]->GivenUpTo(next[i]);
            TAhead& ahead = Ahead_[file];
            if constexpr (ReadAhead) {
                const std::uint64_t read = ahead.Left - unread[i];
                if (read > 0) {
                    Read_[file] += read;
                    ahead.At = Read_[file] - 1;
                    ahead.Value = hand[i];
                    ahead.Left = unread[i];
                }
            } else {
                Read_[file] += inputs[i].Length * count;
            }
        }
    }
    // values values from file from to file to, in their order: a deal, or a merge of one
    // run (one run, where the runs are found again).
    void Copy(int from, int to, std::uint64_t values) {
        TBlockReader& reader = *Readers_[std::size_t(from)];
        TBlockWriter& writer = *Writers_[std::size_t(to)];
        TAhead& ahead = Ahead_[std::size_t(from)];
        std::int32_t first = 0;
        std::int32_t last = 0;
        const bool run = FindsRuns_ && values > 0;
        if (ahead.On) {
            for (std::uint64_t k = 0; k < values; ++k) {
                last = ahead.Value;
                first = k == 0 ? last : first;
                Tell(from, ahead.At, to);
                writer.Put(ahead.Value);
                Advance(from);
                Moved();
            }
            if (run) {
                RunWritten(to, first, last);
            }
            return;
        }
        if (Moves_ == nullptr) {
            // Block by block, in parts that end where a progress report is due; where the
            // runs are found again, the run's first and last values taken one by one.
            const auto one = [&] {
                const std::int32_t value = reader.Next();
                ++Read_[std::size_t(from)];
                writer.Put(value);
                Moved();
                return value;
            };
            if (run) {
                first = one();
                last = first;
            }
            std::uint64_t middle = run ? values - std::min<std::uint64_t>(values, 2) : values;
            Read_[std::size_t(from)] += middle;
            while (middle > 0) {
                const std::uint64_t part = std::min(middle, Ticker_.ValuesToReport());
                reader.CopyTo(writer, part);
                Written_ += part;
                Ticker_.Values(part);
                middle -= part;
            }
            if (run && values > 1) {
                last = one();
            }
            if (run) {
                RunWritten(to, first, last);
            }
            return;
        }
        // Value by value: the calls and bytes of CopyTo, each value seen.
        for (std::uint64_t k = 0; k < values; ++k) {
            const std::int32_t value = reader.Next();
            last = value;
            first = k == 0 ? value : first;
            Tell(from, Read_[std::size_t(from)]++, to);
            writer.Put(value);
            Moved();
        }
        if (run) {
            RunWritten(to, first, last);
        }
    }
    void Moved() {
        ++Written_;
        Ticker_.Value();
    }
    void Tell(int from, std::uint64_t index, int to) {
        if (Moves_ != nullptr) {
            Moves_->ValueMoved(from, index, to);
        }
    }

    TFileStream& Data_;
    std::vector<TFileStream>& Temps_;
    std::int32_t Block_;
    TTicker& Ticker_;
    TSortObserver* Observer_;
    TPageCachePass& PageCache_;
    TSchemeStep LastStep_ = TSchemeStep::Done;  // the step begun last
    TSortObserver* Moves_;  // the observer when it hears of every value moved
    TTransferCounter& Counter_;
    TPhaseLog& Log_;
    TRunFormer* Former_;
    bool FindsRuns_;
    TParallel* Parallel_;
    std::uint64_t ParallelCompared_ = 0;  // the comparisons of the merges split over the threads
    bool RunsTold_ = false;
    std::uint64_t Formed_ = 0;  // the values the formation wrote onto the files
    std::vector<std::optional<TBlockReader>> Readers_;
    std::vector<std::optional<TBlockWriter>> Writers_;
    std::vector<std::uint64_t> Read_;  // the values read from each file since it was rewound
    std::vector<TAhead> Ahead_;
    TLoserTree Tree_{MaxWays};          // the selection of each merge, over its m inputs
    std::vector<TRunEnd> Ends_;         // each output's last run, where the runs are found again
    std::uint64_t JoinTests_ = 0;
    std::uint64_t Written_ = 0;
};

// Reports the calls of a sort's files to a call observer while it lives: the data file
// as file 0, the temp files as 1, 2, ...; the data stream stops reporting with it.
class TCallWatch {
public:
    TCallWatch(TFileCallObserver* observer, TFileStream& data, std::vector<TFileStream>& temps)
        : Data_(data), Attached_(observer != nullptr) {
        if (Attached_) {
            data.SetCallObserver(observer, 0);
            for (std::size_t i = 0; i < temps.size(); ++i) {
                temps[i].SetCallObserver(observer, int(i) + 1);
            }
        }
    }
    ~TCallWatch() {
        if (Attached_) {
            Data_.SetCallObserver(nullptr, 0);  // no position to ask for: never throws
        }
    }
    TCallWatch(const TCallWatch&) = delete;
    TCallWatch& operator=(const TCallWatch&) = delete;

private:
    TFileStream& Data_;
    bool Attached_;
};

// Counts the transfers of a sort's files in counter while it lives: the data file as
// file 0, the temp files as 1, 2, ...
class TTransferWatch {
public:
    TTransferWatch(TTransferCounter& counter, TFileStream& data, std::vector<TFileStream>& temps)
        : Data_(data), Temps_(temps) {
        data.CountTransfers(&counter, 0);
        for (std::size_t i = 0; i < temps.size(); ++i) {
            temps[i].CountTransfers(&counter, int(i) + 1);
        }
    }
    ~TTransferWatch() {
        Data_.CountTransfers(nullptr, 0);  // never throws
        for (TFileStream& temp : Temps_) {
            temp.CountTransfers(nullptr, 0);
        }
    }
    TTransferWatch(const TTransferWatch&) = delete;
    TTransferWatch& operator=(const TTransferWatch&) = delete;

private:
    TFileStream& Data_;
    std::vector<TFileStream>& Temps_;
};

// Where temp file index of a sort goes: in folder, or the current directory.
std::string TempFilePath(const std::string& folder, int index) {
    return folder.empty() ? TempFileName(index) : folder + "/" + TempFileName(index);
}

// EFileError (Create, ELOOP) when path is a symbolic link.
void RefuseLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        throw EFileError(TFileOp::Create, AbsolutePath(path), ELOOP);
    }
}

}  // namespace

std::string TempFileName(int index) { return "TempFile" + std::to_string(index) + ".txt"; }

void RefuseLinkedProgramFiles(int ways, const std::string& folder) {
    RefuseLink(folder.empty() ? std::string(DataFileName) : folder + "/" + DataFileName);
    for (int i = 1; i <= ways; ++i) {
        RefuseLink(TempFilePath(folder, i));
    }
}

// Unsigned, so 10 n can't overflow.
std::uint32_t RandomDataRange(std::int32_t n) { return n > 0 ? std::uint32_t(n) * 10u : 0u; }

namespace {

// FillData's values, written as it says, the page cache as the stream has it.
void FillShape(TFileStream& stream, std::int32_t n, TDataShape shape, std::int32_t block, TSortObserver* observer,
               std::optional<std::uint32_t> seed) {
    TRandom random;
    const auto start = [&] {
        if (seed) {
            random.Seed = *seed;
        } else {
            random.Randomize();
        }
    };
    switch (shape) {
    case TDataShape::Random: {
        start();
        const std::uint32_t range = RandomDataRange(n);
        Fill(stream, n, block, observer, [&](std::int32_t) { return static_cast<std::int32_t>(random.Next(range)); });
        return;
    }
    case TDataShape::Descending:
        Fill(stream, n, block, observer, [n](std::int32_t k) { return n - k; });
        return;
    case TDataShape::Ascending:
        Fill(stream, n, block, observer, [](std::int32_t k) { return k + 1; });
        return;
    case TDataShape::NearlySorted: {
        // A swap starts at one place in 200, so that about 1 % of the values move.
        start();
        bool swapped = false;  // the value before went one place up: this one goes down
        Fill(stream, n, block, observer, [&](std::int32_t k) {
            if (swapped) {
                swapped = false;
                return k;
            }
            if (k + 1 < n && random.Next(200) == 0) {
                swapped = true;
                return k + 2;
            }
            return k + 1;
        });
        return;
    }
    case TDataShape::FewDistinct:
        start();
        Fill(stream, n, block, observer, [&](std::int32_t) { return static_cast<std::int32_t>(random.Next(10)); });
        return;
    }
}

}  // namespace

TDirectMode FillData(TFileStream& stream, std::int32_t n, TDataShape shape, std::int32_t block,
                     TSortObserver* observer, std::optional<std::uint32_t> seed, bool direct) {
    TPageCachePass pageCache(direct, block, stream);
    FillShape(stream, n, shape, block, observer, seed);
    pageCache.PhaseEnds();
    return pageCache.Mode();
}

void FillRandomData(TFileStream& stream, std::int32_t n, TSortObserver* observer) {
    FillData(stream, n, TDataShape::Random, 1, observer);
}

void FillWorstData(TFileStream& stream, std::int32_t n, TSortObserver* observer) {
    FillData(stream, n, TDataShape::Descending, 1, observer);
}

TSortResult SortWithMethod(TFileStream& stream, const TSortMethod& method, TSortObserver* observer,
                           const std::string& tempFolder) {
    CheckSortMethod(method);
    // Every temp file's place first: none is emptied when a later one is a link.
    const int tempFiles = TempFilesOf(method.Scheme, method.Ways);
    for (int i = 1; i <= tempFiles; ++i) {
        RefuseLink(TempFilePath(tempFolder, i));
    }
    std::vector<TFileStream> temps;
    temps.reserve(std::size_t(tempFiles));
    for (int i = 1; i <= tempFiles; ++i) {
        temps.emplace_back(TempFilePath(tempFolder, i));
    }
    const TCallWatch watch(observer != nullptr ? observer->CallObserver() : nullptr, stream, temps);
    TPageCachePass pageCache(method.Direct, method.Block, stream, &temps);
    pageCache.PhaseEnds();  // the data file as the fill left it, from the device

    // 64-bit counts and run lengths: the longest run must not wrap for any file size.
    const std::uint64_t n = static_cast<std::uint64_t>(stream.Size()) / 4;
    if (n == 0) {
        throw EZeroDivide();  // the logarithm of no values, as the pass count has it
    }
    TTicker ticker(observer, stream, &temps);
    TTransferCounter counter;
    const TTransferWatch counting(counter, stream, temps);
    TSortResult result;
    // The formations in memory write every value once: back over the data file, or,
    // where more than one chunk's worth, straight onto the scheme's files.
    result.Written = method.UsesMemory() ? n : 0;
    const bool formed = RunsFormedOntoFiles(n, method);
    TPhaseLog log(formed);
    // More than one thread: the memory formation and the large merges on the threads.
    // A recorder hears every value in its order, and past the page cache every call keeps
    // its alignment: both on one thread.
    std::unique_ptr<TParallel> parallel;
    if (method.Threads > 1 && !method.Direct && (observer == nullptr || !observer->WantsMoves())) {
        parallel = std::make_unique<TParallel>(
            method.Threads, [&ticker](std::uint64_t moved) { ticker.Values(moved); }, int(temps.size()) + 1);
        ticker.CountByBytes(method.Block);
    }
    std::unique_ptr<TRunFormer> former;
    TRunLengths runs;
    if (formed) {
        const auto memory = std::uint64_t(method.Memory);
        if (method.Runs == TInitialRuns::InMemory) {
            former = std::make_unique<TChunkFormer>(stream, n, memory, method.Block, ticker, observer,
                                                    parallel.get(), &temps);
        } else {
            former = std::make_unique<THeapFormer>(stream, n, memory, method.Block, ticker, observer);
        }
    } else {
        runs = FormRuns(stream, n, method, ticker, observer, result.Comparisons, parallel.get());
        if (parallel != nullptr) {
            std::vector<TFileStream*> streams{&stream};
            parallel->Fold(streams, counter.Counts);
        }
        result.InitialRuns = runs.Count();
        if (observer != nullptr) {
            if (method.Runs != TInitialRuns::Straight) {
                ticker.Report();
            }
            observer->RunsFormed(runs);
        }
        pageCache.PhaseEnds();
        log.Formation(counter.Counts, result.Written, runs.Count(), temps.size() + 1);
    }
    // Natural runs are found again on every pass: runs that meet on a file join there.
    TFileTapes tapes(stream, temps, method.Block, ticker, observer, pageCache, counter, log, former.get(),
                     method.Runs == TInitialRuns::Natural, parallel.get());
    result.Passes = RunMergeScheme(method, RunGroupsOf(runs), tapes, formed);
    tapes.Sync();
    if (former != nullptr) {
        result.InitialRuns = former->Lengths.size();
        result.Comparisons += former->Compared;
    }
    result.Written += tapes.Written();
    result.Comparisons += tapes.Compared();
    result.Transfers = counter.Counts;
    result.Phases = std::move(log.Rows);
    result.Direct = pageCache.Mode();
    if (!stream.StillAtPath()) {
        throw ETextError(
            KELVARO_TRANSLATE_NOOP("kelvaro", "Файл данных %1 удалён или заменён извне во время сортировки"),
            {stream.FullPath()});
    }
    if (observer != nullptr) {
        std::uint64_t calls = 0;
        std::uint64_t bytes = 0;
        for (const TFileStream& temp : temps) {
            calls += temp.Calls();
            bytes += temp.Bytes();
        }
        observer->TempFilesDone(calls, bytes);
    }
    for (TFileStream& temp : temps) {
        temp.Close();  // in index order; on an error the destructors close them
    }
    return result;
}

std::int32_t SortKelvaro(TFileStream& stream, std::uint8_t ways, TSortObserver* observer,
                         const std::string& tempFolder) {
    if (ways != 2) {
        throw ETextError(
            KELVARO_TRANSLATE_NOOP("kelvaro", "Сортировка выполняется только через два временных файла, запрошено %1"),
            {std::to_string(ways)});
    }
    return SortWithMethod(stream, TSortMethod{}, observer, tempFolder).Passes;
}

}  // namespace kelvaro
