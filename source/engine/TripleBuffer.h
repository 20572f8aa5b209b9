#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace nubo
{

/**
    Hands values from writers to one reader without either side waiting: the writer fills the back
    slot and swaps it with the middle one; the reader swaps the middle with its front slot when the
    middle holds something new. Writers must be serialised by the caller (one writer at a time);
    the reader (the audio thread) only reads and swaps atomics, never allocates.
*/
template <typename Value>
class TripleBuffer
{
public:
    /** Writer: makes value the newest one. */
    void write (const Value& value)
    {
        slots[(std::size_t) back] = value;
        back = middle.exchange (back | freshFlag, std::memory_order_acq_rel) & 3;
    }

    /** Reader: takes the newest value if one was written since the last take; true when it did. */
    bool takeNewest() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & freshFlag) == 0)
            return false;

        front = middle.exchange (front, std::memory_order_acq_rel) & 3;
        return true;
    }

    /** Reader: the value taken last (a default value before the first take). */
    const Value& current() const noexcept { return slots[(std::size_t) front]; }

private:
    static constexpr int freshFlag = 4;

    std::array<Value, 3> slots {};
    std::atomic<int> middle { 1 };
    int front = 0;
    int back = 2;
};

} // namespace nubo
