#pragma once

namespace nubo::test
{

/** Whether this test binary counts heap calls (not under the sanitizers, which own malloc). */
bool allocationCountingAvailable() noexcept;

/** One operator new and its operator delete, called where the compiler cannot see them: the
    self-check that a ScopedAllocationCounter sees this thread's heap calls (one allocation, one
    free). A plain `delete new int` will not do, as the compiler may drop its heap calls. */
void allocateAndFreeOnce();

/** Counts the calling thread's heap allocations (malloc, calloc, realloc and aligned variants,
    through which operator new and JUCE's HeapBlock both go) and frees while it exists. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    long allocations() const noexcept;
    long frees() const noexcept;

private:
    long allocationsAtStart, freesAtStart;
};

} // namespace nubo::test
