// Test data generators and the external merge sort of the data file: k ways, four
// formations of the initial runs, four merge schemes; by default straight two-way
// merging through two temp files.
//
// The data file and the sort's temp files hold a plain sequence of signed 32-bit
// values, 4 bytes little-endian each, from offset 0, with nothing else in them.
//
// Threading: a fill or a sort runs wholly on the thread that calls it, on the stream
// it is given and the temp files it opens and closes itself; the engine holds no state
// between calls. Two sorts at once in one folder can't both have the temp files: the
// second fails to create them.
#pragma once

#include "FileStream.h"
#include "MergeScheme.h"
#include "SortMethod.h"
#include "SortPhases.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

// Name of the data file, relative to the current directory.
inline constexpr const char* DataFileName = "TestFile.txt";

// Name of temp file index (1-based): "TempFile1.txt", "TempFile2.txt", ... "TempFile16.txt".
std::string TempFileName(int index);

// Refuses a symbolic link in the place of one of the program's own files in folder (the
// current directory when empty): the data file and temp files 1 ... ways. Throws
// EFileError (TFileOp::Create, ELOOP) naming the first link found; returns when there
// is none. Nothing is touched: a check before any file is written.
void RefuseLinkedProgramFiles(int ways, const std::string& folder = std::string());

// Watches a fill or a sort as it goes, at no extra system call: derive from it and
// override what you want to hear of; the engine calls it on the thread that runs the
// fill or the sort, and any exception it throws ends the fill or the sort there (the
// temp files are closed as it unwinds).
class TSortObserver {
public:
    // progressEvery: how many values moved between two Progress calls within a pass.
    explicit TSortObserver(std::uint64_t progressEvery = 4096) : ProgressEvery_(progressEvery) {}
    virtual ~TSortObserver() = default;

    // The read and write calls the fill or the sort has made so far (on the data file
    // and the temp files): every ProgressEvery() values moved, and at the end of the
    // fill and of every pass.
    virtual void Progress(std::uint64_t /*callsSoFar*/) {}

    // After pass (1, 2, ...) has merged its runs back, or a scheme's merge phase has
    // ended: the data file and the temp files hold what that pass or phase made of them.
    virtual void PassDone(std::int32_t /*pass*/) {}

    // After the copy that brings a scheme's one run back onto the data file, where its
    // last phase wrote elsewhere.
    virtual void CopyDone() {}

    // Once the initial runs are formed, before pass 1: their lengths (for a method whose
    // runs depend on the data, what its cost comes from).
    virtual void RunsFormed(const TRunLengths& /*runs*/) {}

    // The in-memory formation has read a chunk of values values and sorted it in memory;
    // its writes back follow.
    virtual void SortedInMemory(std::uint64_t /*values*/) {}

    // At the end of a sort, before the temp files close: the read and write calls
    // made on them in all and the bytes those moved. Not called when the sort fails.
    virtual void TempFilesDone(std::uint64_t /*calls*/, std::uint64_t /*bytes*/) {}

    // Whether the observer hears of every value the scheme moves, and of its steps
    // (ValueMoved, SchemeStep): a recorder does, the run doesn't.
    virtual bool WantsMoves() const { return false; }
    // A value taken from index fromIndex of file fromFile (0 the data file) for file
    // toFile, heard before it is handed to that file's writer: every value a scheme
    // deals, merges or copies, and every value a formation writes back (from memory,
    // where it was read from the data file): a chunk sorted in memory tells all of its
    // values, in their sorted order, before SortedInMemory.
    virtual void ValueMoved(int /*fromFile*/, std::uint64_t /*fromIndex*/, int /*toFile*/) {}
    // Replacement selection puts the value read from index fromIndex of the data file
    // into its heap, for run run (0, 1, ...).
    virtual void ValueHeld(std::uint64_t /*fromIndex*/, std::uint64_t /*run*/) {}
    // A scheme's step begins (the distribution, a merge phase or a step of a cascade
    // phase, the copy back, and Done at its end), writing outputs, the files then
    // holding tapes (the data file first).
    virtual void SchemeStep(TSchemeStep /*step*/, const std::vector<int>& /*outputs*/,
                            const std::vector<TTapeRuns>& /*tapes*/) {}

    // Where a sort reports each of its calls on the data file (number 0) and the temp
    // files (1, 2, ...): every Read, Write, SeekStart and Truncate, as it is made. None
    // by default, and then the streams report nothing.
    virtual TFileCallObserver* CallObserver() { return nullptr; }

    std::uint64_t ProgressEvery() const { return ProgressEvery_; }

private:
    std::uint64_t ProgressEvery_;
};

// The range of a random fill of n values: 10 n, taken modulo 2^32 (past 429,496,729
// values it wraps); 0 for n <= 0.
std::uint32_t RandomDataRange(std::int32_t n);

// Rewrites the stream with n uniformly random values in 0 ... RandomDataRange(n) - 1,
// drawn by TRandom, reseeding the generator from the clock first. The file ends
// after the last value; n <= 0 leaves it empty. Throws EFileError when the file can't
// be cut or a value can't be written whole.
void FillRandomData(TFileStream& stream, std::int32_t n, TSortObserver* observer = nullptr);

// Rewrites the stream with n, n - 1, ..., 1; otherwise as FillRandomData.
void FillWorstData(TFileStream& stream, std::int32_t n, TSortObserver* observer = nullptr);

// Rewrites the stream with n values of shape (FillRandomData's for Random,
// FillWorstData's for Descending), written through a buffer of block values, one write
// call a block; otherwise as FillRandomData. The shapes drawn by TRandom start from
// seed when one is given (the same seed, the same values), else from the clock.
// With direct, the file is written past the page cache (TSortMethod::Direct: O_DIRECT
// where block allows it, else its pages written out and dropped at the end) and given
// back to it after; returns how (TDirectMode), None without direct.
TDirectMode FillData(TFileStream& stream, std::int32_t n, TDataShape shape, std::int32_t block = 1,
                     TSortObserver* observer = nullptr, std::optional<std::uint32_t> seed = std::nullopt,
                     bool direct = false);

// What a sort made: its merge passes, the initial runs it formed, its moves and its
// comparisons.
struct TSortResult {
    std::int32_t Passes = 0;        // the passes, or a distribution's merge phases
    std::uint64_t InitialRuns = 0;
    std::uint64_t Written = 0;      // the values written to the files, the fill's aside: the moves M
    // The comparisons C of two keys: the merges' selection (only of two runs both still
    // in the merge), replacement selection's heap and its choice of each value's run,
    // and the natural runs' scan (n - 1), which finds them again on every pass: one more
    // for each run written onto a file after another there (its first value against the
    // last one there, whether the two join). The sort of a chunk in memory is one step
    // whose comparisons are not counted.
    std::uint64_t Comparisons = 0;
    // The read and write calls that moved values on the data file and the temp files,
    // the positionings among them, and the bytes they moved.
    TTransfers Transfers;
    // Its phases, in order (TSortPhases).
    TSortPhases Phases;
    // How the files met the page cache (method.Direct): None without Direct; Direct when
    // every file took O_DIRECT; DroppedPages when one didn't (its block unaligned, its
    // file system without O_DIRECT) and had its pages dropped after each phase instead.
    TDirectMode Direct = TDirectMode::None;
};

// Sorts the stream's values in place into ascending order by merging through the
// temp files of method.Scheme (TempFilesOf: "TempFile1.txt" ...) in the current
// directory, created in index order. First the initial runs are formed (see
// TInitialRuns; natural runs by a reading scan, the memory formations writing their
// runs back over the data file); then they are merged method.Ways at a time by the
// scheme's row on the one driver of MergeScheme.h, ending with the one run on the data
// file. The two-phase scheme: each pass deals the runs out to the temp files in turn
// and merges them back, until one run is left: ceil(log_k R) passes for R initial runs.
// The others: each output file emptied before it is written. On equal values the higher
// file goes first. Every file is read and written through a buffer of method.Block
// values. The temp files stay on
// disk with the last distribution. The default method is SortKelvaro's sort, call for
// call. Throws ESortError for a method out of its ranges, or EFileError for a symbolic
// link at a temp file's place (both before any file is touched), or for memory that
// can't be had, and otherwise as SortKelvaro. The temp files go into
// tempFolder (the current directory when empty). The observer's call observer, when it
// has one, hears every read, write, rewind, seek and truncation on the data file
// (file 0) and the temp files (1 ... k), a block's read or write as one call. With
// method.Direct the files are read and written past the page cache (TPageCachePass,
// PageCache.h: the data file's pages dropped first where they are dropped), the same
// calls, and the result says how; the data stream is given back to the page cache as
// the sort ends.
TSortResult SortWithMethod(TFileStream& stream, const TSortMethod& method, TSortObserver* observer = nullptr,
                           const std::string& tempFolder = std::string());

// The default method's sort (SortWithMethod with TSortMethod()), by its own name:
// sorts the stream's values in place into ascending order by straight two-way merging
// through the two temp files in tempFolder (the current directory when empty), and
// returns the passes made, ceil(log2 N) for N values. Every pass deals runs of L = 1,
// 2, 4, ... values out to the temp files alternately and merges them back in pairs;
// equal values come from temp file 2 first. The temp files stay on disk with the last
// distribution. ways other than 2 is refused (ETextError; SortWithMethod takes k ways).
// Throws EZeroDivide for an empty file (after the temp files are created), and
// EFileError when a temp file can't be created or a value can't be moved whole.
// Every temp file is closed again on each way out. observer, when given, hears of
// the sort's progress, its passes and its temp files' cost, and its CallObserver, when
// it has one, of every call on the files (the data stream stops reporting as the sort
// ends).
std::int32_t SortKelvaro(TFileStream& stream, std::uint8_t ways, TSortObserver* observer = nullptr,
                         const std::string& tempFolder = std::string());

}  // namespace kelvaro
