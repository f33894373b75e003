// The memory of the sort's large buffers (chunks, blocks, the parallel merges' parts),
// kept when a sort gives it back so that the next sort of the run takes it again.
// Fresh memory costs a page fault a page on first touch, and on a virtual machine that
// is the hypervisor's too: a chunk of 64 MiB came in at 0.15 s fresh and 0.005 s kept.
//
// Memory is kept only from KeptFrom bytes on, and at most KeptMost bytes in all; what is
// given back beyond that goes back to the system. ReleaseKeptBuffers gives it all back
// (the window does at the end of a run, so that memory isn't held while idle).
//
// Threading: every function may be called from any thread at once.
#pragma once

#include <cstddef>

namespace kelvaro {

inline constexpr std::size_t KeptFrom = std::size_t(64) << 10;
inline constexpr std::size_t KeptMost = std::size_t(2) << 30;

// Memory for bytes bytes on align's boundary (a power of two, at least the pointer's
// size), kept memory of exactly that size and alignment first; nullptr when there is
// none. huge: the system asked for huge pages for it (only advice).
void* TakeBuffer(std::size_t bytes, std::size_t align, bool huge) noexcept;
// Memory TakeBuffer gave for the same bytes and align: kept, or freed.
void GiveBackBuffer(void* memory, std::size_t bytes, std::size_t align) noexcept;
// Every kept buffer freed.
void ReleaseKeptBuffers() noexcept;
// The bytes kept now.
std::size_t KeptBytes() noexcept;

}  // namespace kelvaro
