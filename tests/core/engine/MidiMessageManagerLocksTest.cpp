// The scheduler's audio-thread block (what processBlock runs) with each of the scheduler's locks
// held by another thread: it never waits, and nothing is lost or reordered. Also run under
// ThreadSanitizer.

#include "support/LockHolding.h"

#include <gtest/gtest.h>

namespace
{

TEST (MidiMessageManagerLocks, BlocksNeverWaitForALockAndLoseNothing)
{
    nubo::test::expectNoWaitingAndNothingLost ([] (nubo::test::HeldLock which) {
        nubo::MidiMessageManager scheduler;
        juce::MidiBuffer buffer;
        buffer.ensureSize (2048);

        return nubo::test::playWhileHolding (which, scheduler, [&] {
            buffer.clear();
            scheduler.renderMidiBlock (buffer, 64, 48000.0, 6000.0);
            std::vector<juce::MidiMessage> messages;
            for (const auto meta : buffer)
                messages.push_back (meta.getMessage());
            return messages;
        });
    });
}

} // namespace
