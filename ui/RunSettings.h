// What a run is given: its settings, read from the window's controls as it starts, and
// what the window's runs are given beyond the controls (fixed for the program, set
// otherwise by the tests and the benchmarks).
#pragma once

#include "DiskModel.h"
#include "SortMethod.h"
#include "System.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How a run reports its progress: at most one report per Interval during its tests;
// none at all when Show is false.
struct TRunProgress {
    bool Show = true;
    std::chrono::steady_clock::duration Interval = std::chrono::milliseconds(100);
};

// The data a test fills: descending (n, n - 1, ..., 1) while the worst-case box
// ("Худший вариант") is checked, else the data chosen. The one place the box overrides
// the choice: the checks, the worker's tests, the run's record and the step-through
// window all ask it.
inline kelvaro::TDataShape TestShape(kelvaro::TDataShape chosen, bool worstData) {
    return worstData ? kelvaro::TDataShape::Descending : chosen;
}

// What a run is asked to do. Checked once, before the run touches anything, by the side
// that starts it (CheckRun in RunChecks.h).
struct TRunSettings {
    std::int32_t Step = 0;
    std::int32_t TestsCount = 0;
    // How the tests sort, and their data while the worst-case flag is off.
    kelvaro::TSortMethod Method;
    kelvaro::TDataShape Shape = kelvaro::TDataShape::Random;
    // The worst-case box as the run starts, for the checks and the run's record (the
    // worker reads it anew for each test, TRunThread::SetWorstData).
    bool WorstData = false;
    // The fills' starting number: test i's fill starts from kelvaro::TestSeed(number, i);
    // none, and every fill reseeds from the clock.
    std::optional<std::uint32_t> FillNumber;
    // The disk model the run's transfers are priced by (the choice's); the sort goes
    // the same whatever it is.
    kelvaro::TDiskModel Disk;
    TRunProgress Progress;

    // The data of the run's first test, as the run starts.
    kelvaro::TDataShape StartShape() const { return TestShape(Shape, WorstData); }
};

// What the window's runs are given beyond its controls; read as a run starts.
struct TRunOptions {
    TRunProgress Progress;
    // Where the checks before a run learn the free disk space, the memory that can be
    // had and the files' sizes: the machine, or a test's own figures. Not owned; it
    // outlives the runs.
    const kelvaro::TSystem* System = &kelvaro::MachineSystem();
};
