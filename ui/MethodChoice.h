// What the method's dialog chooses: the sort method and the data of the tests
// (TMethodChoice), the highest starting number it takes, and the data it offers in
// its order, which the kept setting numbers so (MethodSettings.h).
#pragma once

#include "DiskModel.h"
#include "SortMethod.h"

#include <cstdint>
#include <optional>

// What the dialog chooses: the method, the data of the tests (the worst-case box
// overrides the data with the descending shape while it is checked) and the disk model.
struct TMethodChoice {
    kelvaro::TSortMethod Method;
    kelvaro::TDataShape Shape = kelvaro::TDataShape::Random;
    // "Начальное число" and "из часов": the fills reseed from the clock (the default),
    // or test i's fill starts from kelvaro::TestSeed(Seed, i), the same data for every
    // method. The number is kept while the clock is chosen.
    std::int32_t Seed = 0;
    bool SeedFromClock = true;
    // The disk whose time the run's transfers are priced by: it changes nothing of how
    // the tests sort, so the method (and the default's look) is the same whatever it is.
    kelvaro::TDiskModel Disk;

    // The starting number of the fills, none while they seed from the clock.
    std::optional<std::uint32_t> FillNumber() const {
        return SeedFromClock ? std::nullopt : std::optional<std::uint32_t>(std::uint32_t(Seed));
    }
    bool IsDefault() const { return Method.IsDefault() && Shape == kelvaro::TDataShape::Random && SeedFromClock; }
    bool operator==(const TMethodChoice& other) const {
        return Method == other.Method && Shape == other.Shape && FillNumber() == other.FillNumber() &&
               Disk == other.Disk;
    }
};

// The highest starting number the dialog takes: 2^31 - 1.
inline constexpr std::int32_t MaxSeed = 2147483647;

// The data the dialog offers, in the order of its entries (DataShapeNames).
inline constexpr kelvaro::TDataShape DialogShapes[] = {kelvaro::TDataShape::Random, kelvaro::TDataShape::Ascending,
                                                       kelvaro::TDataShape::NearlySorted,
                                                       kelvaro::TDataShape::FewDistinct};
