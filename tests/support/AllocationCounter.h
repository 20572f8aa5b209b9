#pragma once

namespace nubo::test
{

/** Whether this test binary counts heap calls (not under the sanitizers, which own malloc). */
bool allocationCountingAvailable() noexcept;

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
