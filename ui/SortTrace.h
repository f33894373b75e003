// The listing of one sort as text, as Wirth tabulates the files after each phase: the
// data before, each step's operation as the step-through window says it, each phase
// headed as its status line names it, every file's runs after each phase, and the data
// after. The window's "Сохранить ход…" and the command line's --trace write it.
//
// Threading: pure functions and a plain observer, on the caller's thread.
#pragma once

#include "FileStream.h"
#include "SortEngine.h"
#include "SortRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

// The most values a listing lists value by value, with a line for every step; a bigger
// sort lists its runs' lengths after each phase instead, and is not recorded.
inline constexpr std::int64_t MostTracedValues = 1000;

// The listing of record's sort, value by value and step by step, in the interface's
// language; lines end in "\n".
QString SortTraceText(const kelvaro::TSortRecord& record);

// Hears a sort's scheme steps and phases, and lists after each phase every file's runs'
// lengths, grouped ("13 × 8": 13 runs of 8 values), without keeping the sort's calls.
class TSortTraceObserver : public kelvaro::TSortObserver {
public:
    TSortTraceObserver(std::int64_t values, const kelvaro::TSortMethod& method);

    bool WantsMoves() const override { return true; }
    void RunsFormed(const kelvaro::TRunLengths& runs) override;
    void SchemeStep(kelvaro::TSchemeStep step, const std::vector<int>& outputs,
                    const std::vector<kelvaro::TTapeRuns>& tapes) override;
    void PassDone(std::int32_t pass) override;
    void CopyDone() override;

    // The listing of the sort heard, in the interface's language.
    QString Text() const;

private:
    // What the files held after a phase: its heading's kind and number, the tapes.
    struct TListed {
        enum class TKind { Distribution, Phase, Copy } Kind = TKind::Phase;
        std::int32_t Phase = 0;
        std::vector<kelvaro::TTapeRuns> Tapes;
    };
    std::int64_t Values_;
    kelvaro::TSortMethod Method_;
    std::vector<std::uint64_t> Formed_;  // the initial runs' lengths, as told
    bool FormedTold_ = false;
    std::vector<TListed> Listed_;
    bool Pending_ = false;  // a phase (or the distribution, or the copy) has ended, its files not listed yet
    TListed::TKind PendingKind_ = TListed::TKind::Phase;
    std::int32_t Phases_ = 0;
    kelvaro::TSchemeStep Last_ = kelvaro::TSchemeStep::Done;
};

// Sorts the stream's values by method with its temp files in tempFolder and returns the
// listing of the sort: step by step from its record for MostTracedValues values or
// fewer, by TSortTraceObserver beyond. Throws what the sort throws.
QString TraceSort(kelvaro::TFileStream& stream, const std::string& tempFolder, const kelvaro::TSortMethod& method);

// The runs' lengths grouped as the listing writes them: "13 × 8, 1 × 5".
QString GroupedLengths(const std::vector<std::uint64_t>& lengths);
