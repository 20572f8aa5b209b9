#pragma once

// Another thread holds one of the scheduler's locks while the audio thread plays queued notes,
// timed notes, the step sequencer and a reset: the audio thread must go on without waiting, and
// once the lock is free every message must arrive, in order.

#include "core/performance/SequencerTestSupport.h"
#include "engine/MidiMessageManager.h"
#include "support/MidiTranscript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace nubo::test
{

/** Holds a lock on its own thread until released, or for 30 s at most (so that a processBlock
    that waits for it ends the test as a failure rather than hanging). */
template <typename Lock>
class LockHolder
{
public:
    explicit LockHolder (Lock& l)
        : lock (l)
        , thread ([this] { hold(); })
    {
        std::unique_lock<std::mutex> g (mutex);
        changed.wait (g, [this] { return held; });
    }

    ~LockHolder()
    {
        release();
        thread.join();
    }

    void release()
    {
        {
            const std::lock_guard<std::mutex> g (mutex);
            releaseRequested = true;
        }
        changed.notify_all();
    }

    /** False when the holder gave up waiting for release(). */
    bool stillHeld()
    {
        const std::lock_guard<std::mutex> g (mutex);
        return held && ! timedOut;
    }

private:
    void hold()
    {
        lock.enter();
        std::unique_lock<std::mutex> g (mutex);
        held = true;
        changed.notify_all();
        timedOut = ! changed.wait_for (g, std::chrono::seconds (30), [this] { return releaseRequested; });
        lock.exit();
        held = false;
    }

    Lock& lock;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, releaseRequested = false, timedOut = false;
    std::thread thread;
};

enum class HeldLock
{
    none,
    queue,
    timedNotes,
    sequencer
};

/** The messages of one channel, in order. */
using Transcript = std::map<int, std::vector<std::string>>;

/** Queued notes (channel 1), timed notes (channel 2) and the sequencer (channel 3, at 6000 bpm:
    480 samples per quarter note) play while another thread holds one of the scheduler's locks
    for 30 blocks of 64 samples, then without it for as long again, then a reset is requested
    while the lock is held once more. block runs one 64-sample block at 6000 bpm and 48 kHz and
    returns its messages. */
inline Transcript playWhileHolding (HeldLock which, MidiMessageManager& p, const std::function<std::vector<juce::MidiMessage>()>& block)
{
    for (int i = 0; i < 20; ++i)
        p.addMidiMessageQue (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100));
    for (int i = 0; i < 3; ++i)
        p.addTimedMidiNote (new TimedMidiNote (70 + i, 1.0f, 2, 50 + 600 * i));
    p.getSequencer().loadAndStartSequence ({ makeEvent (0.0, 0.5, { 50, 54 }, 4, 0.5, 0.79f, 3),
                                             makeEvent (0.5, 0.5, { 52 }, 4, 0.5, 0.79f, 3),
                                             makeEvent (1.5, 0.5, { 57, 60 }, 4, 0.5, 0.79f, 3) });

    Transcript result;
    const auto run = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
            for (const auto& m : block())
                result[m.getChannel()].push_back (describe (m));
    };

    const auto whileHeld = [&] (const std::function<void()>& body) {
        switch (which)
        {
            case HeldLock::none:
                body();
                return;
            case HeldLock::queue:
            {
                LockHolder<juce::CriticalSection> holder (p.getQueueLock());
                body();
                EXPECT_TRUE (holder.stillHeld()) << "the audio thread waited for the queue lock";
                return;
            }
            case HeldLock::timedNotes:
            {
                LockHolder<juce::CriticalSection> holder (p.getTimedNoteLock());
                body();
                EXPECT_TRUE (holder.stillHeld()) << "the audio thread waited for the timed-note lock";
                return;
            }
            case HeldLock::sequencer:
            {
                LockHolder<juce::SpinLock> holder (p.getSequencer().getStateLock());
                body();
                EXPECT_TRUE (holder.stillHeld()) << "the audio thread waited for the sequencer's lock";
                return;
            }
        }
    };

    whileHeld ([&] { run (30); });
    run (30);
    p.getSequencer().stopSequence();
    run (2);

    whileHeld ([&] {
        p.requestAllMidiReset();
        run (5);
    });

    run (20);
    EXPECT_FALSE (p.hasPendingMidiWork());
    return result;
}

/** Plays the scenario (play builds a fresh scheduler and runs playWhileHolding on it) with no
    lock held and with each lock held, and compares what each source sent. */
inline void expectNoWaitingAndNothingLost (const std::function<Transcript (HeldLock)>& play)
{
    const auto reference = play (HeldLock::none);

    // The reference played everything: 20 queued notes, 3 timed notes on and off, several
    // sequencer events, and a whole reset.
    ASSERT_GE (reference.at (1).size(), 20u + 130u);
    ASSERT_EQ (reference.at (2).size(), 6u + 130u);
    ASSERT_GE (reference.at (3).size(), 10u + 130u);
    EXPECT_EQ (reference.at (16).size(), 130u);

    for (const auto which : { HeldLock::queue, HeldLock::timedNotes, HeldLock::sequencer })
    {
        const auto held = play (which);

        // Every source's messages arrive, in the same order. The sequencer, whose clock stands
        // still while it cannot step, may have played less of its loop in the same blocks.
        EXPECT_EQ (held.at (1), reference.at (1)) << "lock " << (int) which;
        EXPECT_EQ (held.at (2), reference.at (2)) << "lock " << (int) which;
        EXPECT_EQ (held.at (16), reference.at (16)) << "lock " << (int) which;

        const auto& seq = held.at (3);
        const auto& full = reference.at (3);
        const auto notesPlayed = seq.size() - 130; // without the reset's messages
        ASSERT_GE (notesPlayed, 10u) << "lock " << (int) which;
        EXPECT_TRUE (std::equal (seq.begin(), seq.begin() + (long) notesPlayed, full.begin())) << "lock " << (int) which;
        EXPECT_TRUE (std::equal (seq.end() - 130, seq.end(), full.end() - 130)) << "lock " << (int) which;
    }
}

} // namespace nubo::test
