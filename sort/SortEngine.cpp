#include "SortEngine.h"

#include "Errors.h"
#include "RunTime.h"
#include "Texts.h"

#include <algorithm>

namespace kelvaro {

namespace {

// How many values one distribution dealt to each temp file.
struct TDealt {
    std::uint64_t First = 0;
    std::uint64_t Second = 0;
};

// Reports the calls made so far every so many values: one counter per value, the
// callback only now and then.
class TTicker {
public:
    TTicker(TSortObserver* observer, const TFileStream& data, const TFileStream* temp1 = nullptr,
            const TFileStream* temp2 = nullptr)
        : Observer_(observer),
          Data_(data),
          Temp1_(temp1),
          Temp2_(temp2),
          DataStart_(data.Calls()) {}

    void Value() {
        if (Observer_ != nullptr && ++Since_ >= Observer_->ProgressEvery()) {
            Report();
        }
    }
    void Report() {
        if (Observer_ != nullptr) {
            Since_ = 0;
            Observer_->Progress(Data_.Calls() - DataStart_ + (Temp1_ ? Temp1_->Calls() : 0) +
                                (Temp2_ ? Temp2_->Calls() : 0));
        }
    }

private:
    TSortObserver* Observer_;
    const TFileStream& Data_;
    const TFileStream* Temp1_;
    const TFileStream* Temp2_;
    std::uint64_t DataStart_;
    std::uint64_t Since_ = 0;
};

template <class NextValue>
void Fill(TFileStream& stream, std::int32_t n, TSortObserver* observer, NextValue next) {
    TTicker ticker(observer, stream);
    stream.Truncate();
    stream.SeekStart();
    for (std::int32_t k = 0; k < n; ++k) {
        WriteValue(stream, next(k));
        ticker.Value();
    }
    ticker.Report();
}

// Deals the n values of data out to the emptied temp files in runs of runLength
// values: the first run to temp1, the next to temp2, and so on alternately.
TDealt Distribute(TFileStream& data, TFileStream& temp1, TFileStream& temp2, std::uint64_t n,
                  std::uint64_t runLength, TTicker& ticker) {
    data.SeekStart();
    temp1.Truncate();
    temp1.SeekStart();
    temp2.Truncate();
    temp2.SeekStart();
    TDealt dealt;
    bool toFirst = true;
    std::uint64_t inRun = 0;
    for (std::uint64_t k = 0; k < n; ++k) {
        WriteValue(toFirst ? temp1 : temp2, ReadValue(data));
        ++(toFirst ? dealt.First : dealt.Second);
        ticker.Value();
        if (++inRun == runLength) {
            inRun = 0;
            toFirst = !toFirst;
        }
    }
    return dealt;
}

// Reads the next value of a temp file into hand. While left > 0 the file must still
// hold one; past its last value the read is made all the same (it finds the end of
// the file) and hand stays as it was, never to be chosen again.
void ReadAhead(TFileStream& temp, std::int32_t& hand, std::uint64_t left) {
    if (left > 0) {
        hand = ReadValue(temp);
    } else {
        temp.Read(hand);
    }
}

// Merges each pair of runs, one from each temp file, back over the data file in
// ascending order; on equal values the one from temp2 goes first.
void Merge(TFileStream& data, TFileStream& temp1, TFileStream& temp2, std::uint64_t n, std::uint64_t runLength,
           const TDealt& dealt, TTicker& ticker) {
    data.SeekStart();
    temp1.SeekStart();
    temp2.SeekStart();
    std::uint64_t left1 = dealt.First;  // values of a temp file not yet written back,
    std::uint64_t left2 = dealt.Second;  // the one in hand included
    std::int32_t a = 0;
    std::int32_t b = 0;
    ReadAhead(temp1, a, left1);
    ReadAhead(temp2, b, left2);
    std::uint64_t count1 = std::min(runLength, left1);
    std::uint64_t count2 = std::min(runLength, left2);
    for (std::uint64_t k = 0; k < n; ++k) {
        if (count2 == 0 || (a < b && count1 != 0)) {
            WriteValue(data, a);
            --left1;
            ReadAhead(temp1, a, left1);
            --count1;
        } else {
            WriteValue(data, b);
            --left2;
            ReadAhead(temp2, b, left2);
            --count2;
        }
        if (count1 == 0 && count2 == 0) {
            count1 = std::min(runLength, left1);
            count2 = std::min(runLength, left2);
        }
        ticker.Value();
    }
}

}  // namespace

std::string TempFileName(int index) { return "TempFile" + std::to_string(index) + ".txt"; }

// Unsigned, so 10 n can't overflow.
std::uint32_t RandomDataRange(std::int32_t n) { return n > 0 ? std::uint32_t(n) * 10u : 0u; }

void FillRandomData(TFileStream& stream, std::int32_t n, TSortObserver* observer) {
    TRandom random;
    random.Randomize();
    const std::uint32_t range = RandomDataRange(n);
    Fill(stream, n, observer, [&](std::int32_t) { return static_cast<std::int32_t>(random.Next(range)); });
}

void FillWorstData(TFileStream& stream, std::int32_t n, TSortObserver* observer) {
    Fill(stream, n, observer, [n](std::int32_t k) { return n - k; });
}

std::int32_t SortKelvaro(TFileStream& stream, std::uint8_t ways, TSortObserver* observer) {
    if (ways != 2) {
        throw ETextError(
            KELVARO_TRANSLATE_NOOP("kelvaro", "Сортировка выполняется только через два временных файла, запрошено %1"),
            {std::to_string(ways)});
    }
    TFileStream temp1(TempFileName(1));
    TFileStream temp2(TempFileName(2));

    // 64-bit counts and run lengths: the longest run must not wrap for any file size.
    const std::uint64_t n = static_cast<std::uint64_t>(stream.Size()) / 4;
    const auto passCount =
        static_cast<std::int32_t>(Ceil(Log2(static_cast<long double>(n)) / Log2(static_cast<long double>(ways))));

    TTicker ticker(observer, stream, &temp1, &temp2);
    std::int32_t passes = 0;
    std::uint64_t runLength = 1;
    while (passes < passCount) {
        ++passes;
        const TDealt dealt = Distribute(stream, temp1, temp2, n, runLength, ticker);
        Merge(stream, temp1, temp2, n, runLength, dealt, ticker);
        runLength *= 2;
        ticker.Report();
        if (observer != nullptr) {
            observer->PassDone(passes);
        }
    }
    if (observer != nullptr) {
        observer->TempFilesDone(temp1.Calls() + temp2.Calls(), temp1.Bytes() + temp2.Bytes());
    }
    temp1.Close();  // in index order; on an error the destructors close them
    temp2.Close();
    return passes;
}

}  // namespace kelvaro
