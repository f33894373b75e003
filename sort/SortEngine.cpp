#include "SortEngine.h"

#include "Errors.h"
#include "RunTime.h"

#include <algorithm>
#include <vector>

namespace kelvaro {

namespace {

// Writes one value; a value not written whole is an error, never a silent loss.
void WriteValue(TFileStream& stream, std::int32_t value) {
    const int written = stream.Write(value);
    if (written != 4) {
        const std::string reason = stream.LastError() != 0
                                       ? SystemErrorText(stream.LastError())
                                       : "записано " + std::to_string(written) + " байт из 4";
        throw EWriteError("Ошибка записи в файл \"" + stream.FullPath() + "\": " + reason);
    }
}

// Reads one value into value. When the file must still hold a value (expected),
// anything short of 4 bytes is an error; otherwise a read at the end of the file
// leaves value as it was.
void ReadValue(TFileStream& stream, std::int32_t& value, bool expected) {
    if (stream.Read(value) != 4 && expected) {
        const std::string reason = stream.LastError() != 0 ? SystemErrorText(stream.LastError())
                                                           : "файл оказался короче, чем ожидалось";
        throw EReadError("Ошибка чтения файла \"" + stream.FullPath() + "\": " + reason);
    }
}

template <class NextValue>
void Fill(TFileStream& stream, std::int32_t n, NextValue next) {
    stream.Truncate();
    stream.SeekStart();
    for (std::int32_t k = 0; k < n; ++k) {
        WriteValue(stream, next(k));
    }
}

}  // namespace

std::string TempFileName(int index) { return "TempFile" + std::to_string(index) + ".txt"; }

void FillRandomData(TFileStream& stream, std::int32_t n) {
    TRandom random;
    random.Randomize();
    // Unsigned, so 10*n can't overflow: past 429,496,729 values the range wraps.
    const std::uint32_t range = n > 0 ? std::uint32_t(n) * 10u : 0u;
    Fill(stream, n, [&](std::int32_t) { return static_cast<std::int32_t>(random.Next(range)); });
}

void FillWorstData(TFileStream& stream, std::int32_t n) {
    Fill(stream, n, [n](std::int32_t k) { return n - k; });
}

std::int32_t SortKelvaro(TFileStream& stream, std::uint8_t ways, const TPassObserver& afterPass) {
    if (ways != 2) {
        throw ESortError("Сортировка выполняется только через два временных файла, запрошено " +
                         std::to_string(ways));
    }
    std::vector<TFileStream> temps;
    temps.reserve(ways);
    for (int index = 1; index <= ways; ++index) {
        temps.emplace_back(TempFileName(index));
    }

    const std::int64_t size = stream.Size();
    if (size < 0) {
        throw EReadError("Ошибка чтения файла \"" + stream.FullPath() + "\": не удалось узнать его размер");
    }
    // 64-bit counts and run lengths: the longest run must not wrap for any file size.
    const std::uint64_t n = static_cast<std::uint64_t>(size) / 4;
    const auto passCount =
        static_cast<std::int32_t>(Ceil(Log2(static_cast<long double>(n)) / Log2(static_cast<long double>(ways))));

    std::int32_t passes = 0;
    std::uint64_t runLength = 1;
    TFileStream& temp1 = temps[0];
    TFileStream& temp2 = temps[1];
    for (std::int32_t pass = 0; pass < passCount; ++pass) {
        ++passes;

        // Distribution: runs of runLength values to temp file 1, 2, 1, 2, ...
        stream.SeekStart();
        for (TFileStream& temp : temps) {
            temp.Truncate();
            temp.SeekStart();
        }
        std::uint64_t dealt[2] = {0, 0};
        std::size_t target = 0;
        std::uint64_t inRun = 0;
        for (std::uint64_t k = 0; k < n; ++k) {
            std::int32_t value = 0;
            ReadValue(stream, value, true);
            WriteValue(temps[target], value);
            ++dealt[target];
            if (++inRun == runLength) {
                inRun = 0;
                target = (target + 1) % ways;
            }
        }

        // Merge: each pair of runs, one from each temp file, back over the data file.
        stream.SeekStart();
        temp1.SeekStart();
        temp2.SeekStart();
        std::uint64_t left1 = dealt[0];  // values of a temp file not yet written back,
        std::uint64_t left2 = dealt[1];  // the one in hand included
        std::int32_t a = 0;
        std::int32_t b = 0;
        ReadValue(temp1, a, left1 > 0);
        ReadValue(temp2, b, left2 > 0);
        std::uint64_t count1 = std::min(runLength, left1);
        std::uint64_t count2 = std::min(runLength, left2);
        for (std::uint64_t k = 0; k < n; ++k) {
            if (count2 == 0 || (a < b && count1 != 0)) {
                WriteValue(stream, a);
                --left1;
                ReadValue(temp1, a, left1 > 0);
                --count1;
            } else {
                WriteValue(stream, b);
                --left2;
                ReadValue(temp2, b, left2 > 0);
                --count2;
            }
            if (count1 == 0 && count2 == 0) {
                count1 = std::min(runLength, left1);
                count2 = std::min(runLength, left2);
            }
        }
        runLength *= 2;
        if (afterPass) {
            afterPass(passes);
        }
    }
    temps.clear();  // closes temp file 1, then temp file 2
    return passes;
}

}  // namespace kelvaro
