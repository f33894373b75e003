// The rows of a sort's phases (SortPhases.h), kept as its scheme's steps begin: the
// same bookkeeping for the sort's files and for the model's counting tapes, each
// giving the transfers and values written so far. Internal to the engine.
//
// Threading: plain code on the caller's thread.
#pragma once

#include "FileStream.h"
#include "MergeScheme.h"
#include "SortPhases.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

class TPhaseLog {
public:
    // formed: the scheme's first distribution forms the initial runs as it deals them.
    explicit TPhaseLog(bool formed = false) : Formed_(formed) {}

    // The formation's own pass before the scheme (a natural runs' scan, the memory
    // formations writing their runs back), when it moved anything: its transfers and
    // values written, the data file then holding runs runs of files files.
    void Formation(const TTransfers& now, std::uint64_t written, std::uint64_t runs, std::size_t files) {
        if (now.Reads + now.Writes == 0) {
            return;
        }
        TPhaseRow row;
        row.Kind = TPhaseKind::Formation;
        row.Inputs = {0};
        if (now.Writes > 0) {
            row.Outputs = {0};
        }
        row.Runs.assign(files, 0);
        row.Dummies.assign(files, 0);
        row.Runs[0] = runs;
        row.Reads = now.Reads;
        row.Writes = now.Writes;
        row.Written = written;
        Rows.push_back(row);
        Start_ = now;
        StartWritten_ = written;
    }

    // A step of the scheme begins (Done at its end), the tapes as they stand: the step
    // before it ends; a merge step goes on the row of its phase until that phase is done.
    void Step(TSchemeStep step, const std::vector<int>& outputs, const std::vector<TTape>& tapes,
              const TTransfers& now, std::uint64_t written) {
        if (Open_) {
            TPhaseRow& row = Rows.back();
            for (std::size_t file = 0; file < tapes.size() && file < Before_.size(); ++file) {
                if (tapes[file].Count() < Before_[file] && !Has(row.Inputs, int(file))) {
                    row.Inputs.push_back(int(file));
                }
            }
            row.Runs.clear();
            row.Dummies.clear();
            for (const TTape& tape : tapes) {
                row.Runs.push_back(tape.Count() - tape.Dummies());
                row.Dummies.push_back(tape.Dummies());
            }
            const TTransfers made = now - Start_;
            row.Reads = made.Reads;
            row.Writes = made.Writes;
            row.Written = written - StartWritten_;
        }
        Before_.clear();
        for (const TTape& tape : tapes) {
            Before_.push_back(tape.Count());
        }
        if (step == TSchemeStep::Done) {
            Open_ = false;
            return;
        }
        if (step == TSchemeStep::Merge && Open_ && Rows.back().Kind == TPhaseKind::Merge && Rows.back().Phase == 0) {
            for (const int output : outputs) {  // a cascade phase's next step
                if (!Has(Rows.back().Outputs, output)) {
                    Rows.back().Outputs.push_back(output);
                }
            }
            return;
        }
        TPhaseRow row;
        row.Kind = step == TSchemeStep::Distribution ? (Formed_ ? TPhaseKind::Formation : TPhaseKind::Distribution)
                   : step == TSchemeStep::Copy       ? TPhaseKind::Copy
                                                     : TPhaseKind::Merge;
        if (row.Kind == TPhaseKind::Formation) {
            row.Inputs = {0};
        }
        Formed_ = false;
        row.Outputs = outputs;
        Rows.push_back(row);
        Open_ = true;
        Start_ = now;
        StartWritten_ = written;
    }

    // Merge phase phase has ended: the next merge step starts a row of its own.
    void PhaseDone(std::int32_t phase) {
        if (Open_ && Rows.back().Kind == TPhaseKind::Merge) {
            Rows.back().Phase = phase;
        }
    }

    TSortPhases Rows;

private:
    static bool Has(const std::vector<int>& files, int file) {
        for (const int f : files) {
            if (f == file) {
                return true;
            }
        }
        return false;
    }

    bool Formed_;
    bool Open_ = false;
    TTransfers Start_;
    std::uint64_t StartWritten_ = 0;
    std::vector<std::uint64_t> Before_;
};

}  // namespace kelvaro
