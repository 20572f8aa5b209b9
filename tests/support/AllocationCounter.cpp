// Replaces the C heap functions of this test binary with counting ones (glibc only), so a test
// can prove that code allocates and frees nothing. Counting is per thread and only while a
// ScopedAllocationCounter exists on that thread.

#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// The sanitizers own the heap functions: no counting under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUBO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define NUBO_COUNT_ALLOCATIONS 0
#endif
#endif

#ifndef NUBO_COUNT_ALLOCATIONS
#if defined(__linux__) && defined(__GLIBC__)
#define NUBO_COUNT_ALLOCATIONS 1
#else
#define NUBO_COUNT_ALLOCATIONS 0
#endif
#endif

namespace
{
thread_local int countingDepth = 0;
thread_local long allocationCount = 0;
thread_local long freeCount = 0;

inline void noteAllocation() noexcept
{
    if (countingDepth > 0)
        ++allocationCount;
}

inline void noteFree (void* p) noexcept
{
    if (countingDepth > 0 && p != nullptr)
        ++freeCount;
}
} // namespace

#if NUBO_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t n, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (n, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }

    void free (void* p)
    {
        noteFree (p);
        __libc_free (p);
    }
}
#endif

namespace nubo::test
{

bool allocationCountingAvailable() noexcept
{
    return NUBO_COUNT_ALLOCATIONS != 0;
}

void allocateAndFreeOnce()
{
    // Through volatile pointers, so that the call cannot be inlined, merged or dropped.
    static void* (*volatile allocate) (std::size_t) = ::operator new;
    static void (*volatile release) (void*) = ::operator delete;
    release (allocate (16));
}

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : allocationsAtStart (allocationCount)
    , freesAtStart (freeCount)
{
    ++countingDepth;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --countingDepth;
}

long ScopedAllocationCounter::allocations() const noexcept
{
    return allocationCount - allocationsAtStart;
}

long ScopedAllocationCounter::frees() const noexcept
{
    return freeCount - freesAtStart;
}

} // namespace nubo::test
