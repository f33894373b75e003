/*
 * Builds a run's record from its settings as the run starts. It reads back the data each test ran
 * with from the table's rows, and falls back to the start's data while no row has come.
 */
#include "RunRecord.h"

kelvaro::TDataShape TRunRecord::FirstShape() const {
    return Table.IsEmpty() ? Run.Shape : Table.Rows().front().Shape;
}

TMethodChoice TRunRecord::Latest() const {
    TMethodChoice latest = Run;
    if (!Table.IsEmpty()) {
        latest.Shape = Table.Rows().back().Shape;
    }
    return latest;
}

std::vector<TRunRecord::TDataChange> TRunRecord::DataChanges() const {
    std::vector<TDataChange> changes;
    const std::vector<kelvaro::TTestRow>& rows = Table.Rows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].Shape != rows[i - 1].Shape) {
            // Test numbers count from 1, so row index i is test i + 1: shapes Random, Random,
            // Descending give one change, at test 3.
            changes.push_back({std::int32_t(i + 1), rows[i].Shape});
        }
    }
    return changes;
}

TRunRecord StartRecord(const TRunSettings& settings) {
    TRunRecord record;
    record.Step = settings.Step;
    record.TestsCount = settings.TestsCount;
    record.Run.Method = settings.Method;
    record.Run.Shape = settings.StartShape();
    record.Run.SeedFromClock = !settings.FillNumber.has_value();
    record.Run.Seed = settings.FillNumber ? std::int32_t(*settings.FillNumber) : 0;
    record.Run.Disk = settings.Disk;
    return record;
}
