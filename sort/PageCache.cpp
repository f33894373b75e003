/*
 * Holds a run's files past the page cache while a TPageCachePass lives. The constructor gathers
 * the data and temp streams, asks each to pass the cache for calls of 4 * block bytes and folds
 * their modes into one. PhaseEnds drops their pages, and the destructor gives them back to the
 * cache.
 */
#include "PageCache.h"

#include "Texts.h"

namespace kelvaro {

TDirectMode CombinedDirectMode(TDirectMode a, TDirectMode b) {
    if (a == TDirectMode::DroppedPages || b == TDirectMode::DroppedPages) {
        return TDirectMode::DroppedPages;
    }
    // DroppedPages outranks Direct, which outranks None; for example, Direct with DroppedPages
    // gives DroppedPages.
    return a == TDirectMode::Direct || b == TDirectMode::Direct ? TDirectMode::Direct : TDirectMode::None;
}

const char* DirectModeNote(TDirectMode mode) {
    if (mode != TDirectMode::DroppedPages) {
        return nullptr;
    }
    return KELVARO_TRANSLATE_NOOP(
        "kelvaro", "Файловая система не принимает O_DIRECT: вместо этого страницы файлов сбрасываются из кэша после каждой фазы");
}

TPageCachePass::TPageCachePass(bool direct, std::int32_t block, TFileStream& data, std::vector<TFileStream>* temps) {
    // Without direct, Streams_ stays empty, so PhaseEnds and the destructor do nothing and Mode_
    // stays None.
    if (!direct) {
        return;
    }
    Streams_.push_back(&data);
    if (temps != nullptr) {
        for (TFileStream& temp : *temps) {
            Streams_.push_back(&temp);
        }
    }
    // PassPageCache never throws: no stream is left past the page cache without a holder.
    const auto bytes = std::size_t(block > 1 ? block : 1) * 4;
    // The data stream always comes first, so front() has a stream; a block of 0 or less still asks
    // for 4 bytes.
    Mode_ = Streams_.front()->PassPageCache(bytes);
    for (std::size_t i = 1; i < Streams_.size(); ++i) {
        Mode_ = CombinedDirectMode(Mode_, Streams_[i]->PassPageCache(bytes));
    }
}

TPageCachePass::~TPageCachePass() {
    for (TFileStream* stream : Streams_) {
        stream->UsePageCache();
    }
}

void TPageCachePass::PhaseEnds() {
    for (TFileStream* stream : Streams_) {
        stream->DropPages();
    }
}

}  // namespace kelvaro
