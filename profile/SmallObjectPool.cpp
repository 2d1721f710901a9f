#include "profile/SmallObjectPool.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define QM_KNOWS_SINGLE_THREADED 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#define QM_POOL_STEPS_ASIDE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_POOL_STEPS_ASIDE 1
#endif
#endif

namespace qm {

#ifndef QM_POOL_STEPS_ASIDE

namespace {

// Block sizes are rounded up to this, which is also the alignment every block gets.
constexpr std::size_t kGranule = 8;
constexpr std::size_t kSizeClassCount = kMaxPooledSize / kGranule;

// Slabs start small, so that a small profile does not pay for a large slab, and double up to
// the size of one huge page, the unit in which the system can back them with one page fault.
constexpr std::size_t kFirstSlabSize = std::size_t{64} * 1024;
constexpr std::size_t kHugePageSize = std::size_t{2} * 1024 * 1024;

// The head of every slab: the slabs form a list, newest first, so that they can be given back.
struct SlabHeader {
    SlabHeader* older;
    std::size_t size;
};
constexpr std::size_t kSlabHeaderSize = (sizeof(SlabHeader) + kGranule - 1) / kGranule * kGranule;

// A freed block holds the link to the next free block of its size.
struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t sizeClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

constexpr std::size_t blockSizeOf(std::size_t sizeClass) {
    return (sizeClass + 1) * kGranule;
}

// Maps a slab of `size` bytes, aligned to a huge page when it is as large as one so that the
// system can back it with huge pages. Null when the system has no memory.
void* mapSlab(std::size_t size) {
    const int protection = PROT_READ | PROT_WRITE;
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (size < kHugePageSize) {
        void* slab = ::mmap(nullptr, size, protection, flags, -1, 0);
        return slab == MAP_FAILED ? nullptr : slab;
    }
    // Map a huge page more than needed and cut off what lies outside the aligned part.
    void* mapped = ::mmap(nullptr, size + kHugePageSize, protection, flags, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const std::uintptr_t misalignment =
        reinterpret_cast<std::uintptr_t>(mapped) & (kHugePageSize - 1);
    const std::size_t before = misalignment == 0 ? 0 : kHugePageSize - misalignment;
    const std::size_t after = kHugePageSize - before;
    char* aligned = static_cast<char*>(mapped) + before;
    if (before > 0) {
        ::munmap(mapped, before);
    }
    if (after > 0) {
        ::munmap(aligned + size, after);
    }
    // Only a hint: without huge pages the slab works the same, with more page faults.
    (void)::madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

class Pool {
  public:
    void* allocate(std::size_t size) {
        const std::size_t sizeClass = sizeClassOf(size);
        FreeBlock*& freed = freeBlocks_[sizeClass];
        void* block = nullptr;
        if (freed != nullptr) {
            block = freed;
            freed = freed->next;
        } else {
            const std::size_t blockSize = blockSizeOf(sizeClass);
            if (blockSize > static_cast<std::size_t>(end_ - next_)) {
                addSlab();
            }
            block = next_;
            next_ += blockSize;
        }
        ++liveBlocks_;
        return block;
    }

    void release(void* block, std::size_t size) noexcept {
        auto* freed = static_cast<FreeBlock*>(block);
        FreeBlock*& head = freeBlocks_[sizeClassOf(size)];
        freed->next = head;
        head = freed;
        if (--liveBlocks_ == 0) {
            releaseSlabs();
        }
    }

    std::size_t reservedBytes() const { return reservedBytes_; }

    std::mutex& mutex() { return mutex_; }

  private:
    // Throws std::bad_alloc when the system has no memory; the pool is then unchanged.
    void addSlab() {
        const std::size_t size = nextSlabSize_;
        void* memory = mapSlab(size);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        auto* slab = static_cast<SlabHeader*>(memory);
        slab->older = newestSlab_;
        slab->size = size;
        newestSlab_ = slab;
        reservedBytes_ += size;
        // What is left of the previous slab is too small for this block; it stays unused.
        next_ = static_cast<char*>(memory) + kSlabHeaderSize;
        end_ = static_cast<char*>(memory) + size;
        if (nextSlabSize_ < kHugePageSize) {
            nextSlabSize_ *= 2;
        }
    }

    // Every block is free: all slabs but the newest go back to the system, and the newest is
    // used again from its start, so that a few blocks made and freed over and over cost no
    // system calls.
    void releaseSlabs() noexcept {
        freeBlocks_.fill(nullptr);
        if (newestSlab_ == nullptr) {
            return;
        }
        SlabHeader* slab = newestSlab_->older;
        while (slab != nullptr) {
            SlabHeader* older = slab->older;
            reservedBytes_ -= slab->size;
            ::munmap(slab, slab->size);
            slab = older;
        }
        newestSlab_->older = nullptr;
        next_ = reinterpret_cast<char*>(newestSlab_) + kSlabHeaderSize;
        end_ = reinterpret_cast<char*>(newestSlab_) + newestSlab_->size;
    }

    std::mutex mutex_;
    std::array<FreeBlock*, kSizeClassCount> freeBlocks_{};
    char* next_ = nullptr;
    char* end_ = nullptr;
    SlabHeader* newestSlab_ = nullptr;
    std::size_t nextSlabSize_ = kFirstSlabSize;
    std::size_t liveBlocks_ = 0;
    std::size_t reservedBytes_ = 0;
};

// Never destroyed: objects with static storage may give blocks back during program exit.
Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

// Runs `work` on the pool, under its lock unless the process has only ever had one thread.
template <typename Work>
auto withPool(Work&& work) {
#ifdef QM_KNOWS_SINGLE_THREADED
    if (__libc_single_threaded != 0) {
        return work(pool());
    }
#endif
    const std::lock_guard<std::mutex> lock(pool().mutex());
    return work(pool());
}

}  // namespace

void* allocateSmall(std::size_t size) {
    if (size > kMaxPooledSize) {
        return ::operator new(size);
    }
    return withPool([size](Pool& p) { return p.allocate(size); });
}

void releaseSmall(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size > kMaxPooledSize) {
        ::operator delete(block);
        return;
    }
    withPool([block, size](Pool& p) {
        p.release(block, size);
        return 0;
    });
}

std::size_t smallPoolReservedBytes() {
    return withPool([](Pool& p) { return p.reservedBytes(); });
}

#else

void* allocateSmall(std::size_t size) {
    return ::operator new(size == 0 ? 1 : size);
}

void releaseSmall(void* block, std::size_t /*size*/) noexcept {
    ::operator delete(block);
}

std::size_t smallPoolReservedBytes() {
    return 0;
}

#endif

}  // namespace qm
