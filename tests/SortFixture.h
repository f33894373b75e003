// What the engine's tests share: values as a list, a method by its figures, and a test
// on a data file of its own in a fresh temp directory.
#pragma once

#include "FileStream.h"
#include "SortEngine.h"
#include "SortMethod.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro::test {

using Values = std::vector<std::int32_t>;

// A method of scheme, ways and initial runs, with M = memory and a block of block values.
inline TSortMethod Method(TMergeScheme scheme, int ways, TInitialRuns runs = TInitialRuns::Straight,
                          std::int32_t memory = 1024, std::int32_t block = 1) {
    return TSortMethod{ways, runs, memory, block, scheme};
}
// The same of the two-phase scheme.
inline TSortMethod Method(int ways, TInitialRuns runs = TInitialRuns::Straight, std::int32_t memory = 1024,
                          std::int32_t block = 1) {
    return Method(TMergeScheme::TwoPhase, ways, runs, memory, block);
}

// Whether runs of method on data of shape can join as the sort finds them again on
// every pass (two runs met on a file, the one's last value <= the other's first):
// natural runs of data neither ascending (one run) nor descending (each value below all
// before it). Then the sort takes no more passes than its model, which counts the
// initial runs' lengths; else the model's passes and cost exactly.
inline bool RunsMayJoin(const TSortMethod& method, TDataShape shape) {
    return method.Runs == TInitialRuns::Natural && shape != TDataShape::Ascending && shape != TDataShape::Descending;
}

// A test in a temp directory of its own, the data file (or the file named by the
// derived test's constructor) open there as Data.
class DataFileTest : public ::testing::Test {
protected:
    explicit DataFileTest(const std::string& name = DataFileName) : Data(name) {}

    // The file holds values, and its position is at their end.
    void Load(const Values& values) {
        Data.Truncate();
        Data.SeekStart();
        for (const std::int32_t v : values) {
            ASSERT_EQ(Data.Write(v), 4);
        }
    }

    TTempDir Dir;  // entered before the file is opened in it
    TFileStream Data;
};

}  // namespace kelvaro::test
