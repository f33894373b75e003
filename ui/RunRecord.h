// A run's own record: the settings it runs with, made once as it starts, and each
// test's row as the test ends. The chart, its table (the copy, the CSV), the report and
// the command line read a run from it, never from the window's controls, which may
// say otherwise by then.
#pragma once

#include "MethodChoice.h"
#include "RunSettings.h"
#include "RunTable.h"
#include "SortMethod.h"
#include "TestRun.h"

#include <cstdint>
#include <vector>

struct TRunRecord {
    // Test i of the run sorts Step * i values, i = 1 ... TestsCount.
    std::int32_t Step = 0;
    std::int32_t TestsCount = 0;
    // The method the tests sort by, the data as the run starts (the data chosen, the
    // worst case resolved by TestShape), the fills' starting number (none: each fill
    // from the clock) and the disk model the run's transfers are priced by.
    TMethodChoice Run;
    // A row a test, in the order they ended: its figures, its method and the data it
    // ran with. The worst-case box applies from the next test, so tests after a change
    // of it have other data than the first.
    TRunTable Table;
    // The phases of the run's last test that has ended (none before the first).
    kelvaro::TSortPhases LastPhases;

    // A test has ended: its row joins the record.
    void Add(const kelvaro::TTestRow& row) { Table.Add(row); }

    // The data of the run's first test: the data it ran with once it has ended, the
    // data the run starts with before.
    kelvaro::TDataShape FirstShape() const;
    // The method and data of the run's last test ended (of its start before the first).
    TMethodChoice Latest() const;

    // A test whose data differ from the test's before it (the worst-case box changed
    // during the run): its number (1 the first) and its data.
    struct TDataChange {
        std::int32_t Test = 0;
        kelvaro::TDataShape Shape = kelvaro::TDataShape::Random;
    };
    // Every such test after the first, in order; none when all ran with the same data.
    std::vector<TDataChange> DataChanges() const;
};

// The record of a run of settings as it starts, before its first test.
TRunRecord StartRecord(const TRunSettings& settings);
