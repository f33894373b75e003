// A fill's or a sort's files past the page cache (TSortMethod::Direct), so that its
// time is the device's: each file with O_DIRECT where its block allows it, else its
// pages written out and dropped after each phase (TFileStream::PassPageCache).
//
// Threading: as the streams it holds (FileStream.h).
#pragma once

#include "FileStream.h"

#include <cstdint>
#include <vector>

namespace kelvaro {

// The mode of files of which one is in mode a and the others in b: DroppedPages when
// either is, else Direct when either is, else None.
TDirectMode CombinedDirectMode(TDirectMode a, TDirectMode b);

// What the user is told of mode once, as the run begins: a marked text (Texts.h) for
// DroppedPages, that the file system takes no O_DIRECT and the pages are dropped after
// each phase instead; nullptr for None and Direct, which need no word.
const char* DirectModeNote(TDirectMode mode);

// Holds the streams past the page cache while it lives, for calls of block values
// each; without direct, leaves them as they are and does nothing.
class TPageCachePass {
public:
    TPageCachePass(bool direct, std::int32_t block, TFileStream& data, std::vector<TFileStream>* temps = nullptr);
    // Gives every stream back to the page cache (TFileStream::UsePageCache).
    ~TPageCachePass();
    TPageCachePass(const TPageCachePass&) = delete;
    TPageCachePass& operator=(const TPageCachePass&) = delete;

    // The files' mode together (CombinedDirectMode): None without direct.
    TDirectMode Mode() const { return Mode_; }

    // A phase has ended (the fill, the formation of the runs, a distribution, a merge
    // phase, the copy back): every stream whose pages are dropped writes out what it
    // wrote and drops them. Throws EFileError as TFileStream::DropPages.
    void PhaseEnds();

private:
    std::vector<TFileStream*> Streams_;
    TDirectMode Mode_ = TDirectMode::None;
};

}  // namespace kelvaro
