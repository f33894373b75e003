#include "SortEngine.h"

#include "BlockFile.h"
#include "ChunkSort.h"
#include "Errors.h"
#include "LoserTree.h"
#include "MergeScheme.h"
#include "PageCache.h"
#include "Posix.h"
#include "RunTime.h"
#include "Texts.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>
#include <map>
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
        : Observer_(observer), Data_(data), Temps_(temps), DataStart_(data.Calls()) {}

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
            if (Temps_ != nullptr) {
                for (const TFileStream& temp : *Temps_) {
                    calls += temp.Calls();
                }
            }
            Observer_->Progress(calls);
        }
    }

private:
    TSortObserver* Observer_;
    const TFileStream& Data_;
    const std::vector<TFileStream>* Temps_;
    std::uint64_t DataStart_;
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

// Chunks of memory values read, sorted in memory and written back in their place.
TRunLengths RunsSortedInMemory(TFileStream& data, std::uint64_t n, std::uint64_t memory, std::int32_t block,
                               TTicker& ticker, TSortObserver* observer) {
    TSortObserver* moves = observer != nullptr && observer->WantsMoves() ? observer : nullptr;
    std::vector<std::int32_t, TBufferAllocator<std::int32_t>> chunk;  // read into as a block's buffer
    Reserve(chunk, std::min(memory, n));
    data.SeekStart();
    for (std::uint64_t start = 0; start < n; start += memory) {
        const std::uint64_t count = std::min(memory, n - start);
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
        if (moves != nullptr) {
            // Where each value of the sorted chunk was read, equal values in their order.
            std::vector<std::uint64_t> order(count);
            for (std::uint64_t i = 0; i < count; ++i) {
                order[i] = i;
            }
            std::stable_sort(order.begin(), order.end(),
                             [&chunk](std::uint64_t a, std::uint64_t b) { return chunk[a] < chunk[b]; });
            for (const std::uint64_t i : order) {
                moves->ValueMoved(0, start + i, 0);
            }
        }
        SortChunk(chunk.data(), chunk.size());
        if (observer != nullptr) {
            observer->SortedInMemory(count);
        }
        data.Seek(std::int64_t(4 * start));
        TBlockWriter writer(data, block);
        for (const std::int32_t value : chunk) {
            writer.Put(value);
            ticker.Value();
        }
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

// The initial runs of method, the key comparisons their formation makes added to
// compared (none for the sort of a chunk in memory, one step of its own).
TRunLengths FormRuns(TFileStream& data, std::uint64_t n, const TSortMethod& method, TTicker& ticker,
                     TSortObserver* observer, std::uint64_t& compared) {
    const auto memory = std::uint64_t(method.Memory);
    switch (method.Runs) {
    case TInitialRuns::Natural:
        return NaturalRuns(data, n, method.Block, ticker, compared);
    case TInitialRuns::InMemory:
        return RunsSortedInMemory(data, n, memory, method.Block, ticker, observer);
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
    TFileTapes(TFileStream& data, std::vector<TFileStream>& temps, std::int32_t block, TTicker& ticker,
               TSortObserver* observer, TPageCachePass& pageCache)
        : Data_(data), Temps_(temps), Block_(block), Ticker_(ticker), Observer_(observer), PageCache_(pageCache),
          Moves_(observer != nullptr && observer->WantsMoves() ? observer : nullptr), Readers_(temps.size() + 1),
          Writers_(temps.size() + 1), Read_(temps.size() + 1, 0), Ahead_(temps.size() + 1) {}

    bool Batched() const override { return false; }

    void StepBegins(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTape>& tapes) override {
        if (std::exchange(LastStep_, step) == TSchemeStep::Distribution) {
            PageCache_.PhaseEnds();  // the distribution has ended
        }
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
    }
    void CloseOutput(int file, std::uint64_t /*values*/) override {
        Writers_[std::size_t(file)]->Flush();
        Writers_[std::size_t(file)].reset();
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

    // Each merge reads a value of a run only when the one before it has been written
    // (an input read ahead has it in hand already), and of equal values takes the
    // later input's (the higher file's) first. The inputs of one merge are all read
    // ahead (the two-phase merge's temp files) or none are.
    void Merge(const TMergeInput* inputs, int m, int out, std::uint64_t count) override {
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
        PageCache_.PhaseEnds();
        Ticker_.Report();
        if (Observer_ != nullptr) {
            Observer_->PassDone(phase);
        }
    }
    void CopyDone() override {
        PageCache_.PhaseEnds();
        Ticker_.Report();
        if (Observer_ != nullptr) {
            Observer_->CopyDone();
        }
    }

    // The values written to the files so far, and the comparisons of two keys the
    // merges made.
    std::uint64_t Written() const { return Written_; }
    std::uint64_t Compared() const { return Tree_.Comparisons(); }

private:
    // An input read one value ahead: the value in hand and where it was read, and the
    // values not read yet.
    struct TAhead {
        bool On = false;
        std::int32_t Value = 0;
        std::uint64_t At = 0;
        std::uint64_t Left = 0;
    };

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
            for (; total > 0; --total) {
                const int best = Tree_.Top();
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
        }
    }
    // values values from file from to file to, in their order: a deal, or a merge of one run.
    void Copy(int from, int to, std::uint64_t values) {
        TBlockReader& reader = *Readers_[std::size_t(from)];
        TBlockWriter& writer = *Writers_[std::size_t(to)];
        TAhead& ahead = Ahead_[std::size_t(from)];
        if (ahead.On) {
            for (; values > 0; --values) {
                Tell(from, ahead.At, to);
                writer.Put(ahead.Value);
                Advance(from);
                Moved();
            }
            return;
        }
        if (Moves_ == nullptr) {
            // Block by block, in parts that end where a progress report is due.
            Read_[std::size_t(from)] += values;
            while (values > 0) {
                const std::uint64_t part = std::min(values, Ticker_.ValuesToReport());
                reader.CopyTo(writer, part);
                Written_ += part;
                Ticker_.Values(part);
                values -= part;
            }
            return;
        }
        for (; values > 0; --values) {
            const std::int32_t value = reader.Next();
            Tell(from, Read_[std::size_t(from)]++, to);
            writer.Put(value);
            Moved();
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
    std::vector<std::optional<TBlockReader>> Readers_;
    std::vector<std::optional<TBlockWriter>> Writers_;
    std::vector<std::uint64_t> Read_;  // the values read from each file since it was rewound
    std::vector<TAhead> Ahead_;
    TLoserTree Tree_{MaxWays};          // the selection of each merge, over its m inputs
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
    TSortResult result;
    TRunLengths runs = FormRuns(stream, n, method, ticker, observer, result.Comparisons);
    pageCache.PhaseEnds();
    result.InitialRuns = runs.Count();
    if (observer != nullptr) {
        if (method.Runs != TInitialRuns::Straight) {
            ticker.Report();
        }
        observer->RunsFormed(runs);
    }
    // The formations in memory write every value back once.
    result.Written = method.UsesMemory() ? n : 0;
    TFileTapes tapes(stream, temps, method.Block, ticker, observer, pageCache);
    result.Passes = RunMergeScheme(method, RunGroupsOf(runs), tapes);
    result.Written += tapes.Written();
    result.Comparisons += tapes.Compared();
    result.Direct = pageCache.Mode();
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
