// Memory for the many small objects of a loaded profile.
//
// A profile held in memory has a list link, an entry and a text block for every entry line of
// the file: millions of objects of a few dozen bytes for a large profile. The general-purpose
// allocator spends more time and memory on their bookkeeping (a header on every block, sizes
// rounded up, fresh memory touched one small page at a time) than the load spends on reading
// the file. This pool hands them out from large slabs instead, without a header, rounded to 8
// bytes, one after the other in the order they are made (so that walking a section touches
// memory that lies together), and asks the system for huge pages for the slabs.
//
// Blocks of up to kMaxPooledSize bytes come from the pool; larger ones, rare, from operator
// new. A freed block is kept for the next block of its size; the slabs are given back to the
// system when the last block in the pool is freed, as happens when a loaded profile is
// destroyed.
//
// Thread-safe: a lock guards the pool once the process has started a second thread; before
// that, no other thread can be inside it and the lock is skipped.
//
// Under AddressSanitizer every block comes from operator new, so that the sanitizer checks the
// objects and reports their leaks as it does for all others.
#pragma once

#include <cstddef>

namespace qm {

// The largest block the pool hands out itself.
inline constexpr std::size_t kMaxPooledSize = 256;

// A block of `size` bytes (at least 1), aligned for any object of up to 8-byte alignment.
// Throws std::bad_alloc, as operator new does, when no memory is left.
void* allocateSmall(std::size_t size);

// Gives back a block from allocateSmall with the same size. Null is ignored.
void releaseSmall(void* block, std::size_t size) noexcept;

// The bytes of the pool's slabs that the system has given it now (0 under AddressSanitizer).
std::size_t smallPoolReservedBytes();

}  // namespace qm
