// The audio thread's contract: processBlock never waits for a lock another thread holds, never
// allocates or frees, and whatever it has to put off comes out later, in order.

#include "core/performance/SequencerTestSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/PitchChordManager.h"
#include "performance/StepSequencer_Bass.h"
#include "support/AllocationCounter.h"
#include "support/MidiTranscript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace
{

using nubo::test::makeEvent;

struct TempoHead final : juce::AudioPlayHead
{
    explicit TempoHead (double b)
        : bpm (b)
    {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

    double bpm;
};

/** A VST3 instance (stereo in and out) at 48 kHz, whose first block has run, fed by a host
    that reserves its MIDI buffer once (2 KB, as JUCE's VST3 wrapper does) and clears it every
    block. */
struct Host
{
    explicit Host (double bpm = 120.0, int blockSize = 512)
        : head (bpm)
        , audio (2, blockSize)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<NuboChord2AudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->setPlayHead (&head);
        midi.ensureSize (2048);
    }

    ~Host() { processor->setPlayHead (nullptr); }

    /** One block; host events (bytes, position) are put into the buffer first. Returns the
        messages of the block. */
    std::vector<std::string> block (std::vector<std::pair<juce::MidiMessage, int>> hostEvents = {})
    {
        midi.clear();
        for (const auto& [m, position] : hostEvents)
            midi.addEvent (m, position);

        audio.clear();
        processor->processBlock (audio, midi);
        ++blocks;

        std::vector<std::string> lines;
        for (const auto meta : midi)
            lines.push_back (nubo::test::describe (meta.getMessage()));
        return lines;
    }

    TempoHead head;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::unique_ptr<NuboChord2AudioProcessor> processor;
    int blocks = 0;
};

//==============================================================================
TEST (ProcessBlockRealtime, NeitherAllocatesNorFrees)
{
    if (! nubo::test::allocationCountingAvailable())
        GTEST_SKIP() << "heap calls are not counted in this build (sanitizers)";

    {
        // Through volatile pointers, which the compiler cannot see through and elide.
        static void* (*volatile allocate) (std::size_t) = std::malloc;
        static void (*volatile release) (void*) = std::free;
        nubo::test::ScopedAllocationCounter counter;
        release (allocate (16));
        ASSERT_EQ (counter.allocations(), 1) << "the counter must see allocations for this test to mean anything";
        ASSERT_EQ (counter.frees(), 1);
    }

    Host host;
    long allocations = 0, frees = 0;
    std::map<std::string, int> seen;

    const auto countedBlock = [&] (std::vector<std::pair<juce::MidiMessage, int>> hostEvents = {}) {
        host.midi.clear();
        for (const auto& [m, position] : hostEvents)
            host.midi.addEvent (m, position);

        {
            nubo::test::ScopedAllocationCounter counter;
            host.processor->processBlock (host.audio, host.midi);
            allocations += counter.allocations();
            frees += counter.frees();
        }

        for (const auto meta : host.midi)
        {
            const auto m = meta.getMessage();
            ++seen[m.isController() ? "cc " + std::to_string (m.getControllerNumber()) : (m.isNoteOn() ? "on" : "off") + std::string (" ch ") + std::to_string (m.getChannel())];
        }
    };

    countedBlock(); // the first block, which empties the queue

    // Queue drain: more than one block's buffer can hold. Timed notes ending along the way.
    for (int i = 0; i < 300; ++i)
        host.processor->addMidiMessageQue (juce::MidiMessage::controllerEvent (1, 20, i % 128));
    for (int i = 0; i < 20; ++i)
        host.processor->addTimedMidiNote (new nubo::TimedMidiNote (60 + i, 0.8f, 2, 100 + 37 * i));

    // Host MIDI passing through.
    for (int i = 0; i < 4; ++i)
        countedBlock ({ { juce::MidiMessage::noteOn (5, 40, (juce::uint8) 90), 3 }, { juce::MidiMessage::noteOff (5, 40), 400 } });

    // A reset, larger than the host's buffer.
    host.processor->requestAllMidiReset();
    for (int i = 0; i < 12; ++i)
        countedBlock();

    // The step sequencer: a chord every half note, through its boundaries and loop ends.
    nubo::PitchChordManager chord (host.processor.get());
    chord.setMidiChannel (3);
    nubo::StepSequencer_Bass pattern (2, 1.0);
    pattern.setStepTypeName (0, nubo::STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME::STEP_VARIATION_NOTE_Normal);
    pattern.setStepTypeName (1, nubo::STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME::STEP_VARIATION_NOTE_OFF);
    chord.sendSequenceMidiNote (&pattern);

    for (int i = 0; i < 200; ++i)
        countedBlock();

    chord.stopSequenceMidiNote();
    countedBlock();

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);

    // Everything above really happened (each channel also got the reset's 128 note-offs).
    EXPECT_EQ (seen["cc 20"], 300);
    EXPECT_EQ (seen["on ch 2"], 20);
    EXPECT_EQ (seen["off ch 2"], 20 + 128);
    EXPECT_EQ (seen["on ch 5"], 4);
    EXPECT_EQ (seen["cc 123"], 16);
    EXPECT_EQ (seen["cc 120"], 16);
    EXPECT_EQ (seen["on ch 3"], 3 * 3); // at samples 0, 48000 and 96000 of 102400
    EXPECT_EQ (seen["off ch 3"], 3 * 3 + 128);
}

//==============================================================================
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
    while the lock is held once more. */
Transcript playWhileHolding (HeldLock which)
{
    Host host (6000.0, 64);
    host.block();

    auto& p = *host.processor;
    for (int i = 0; i < 20; ++i)
        p.addMidiMessageQue (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100));
    for (int i = 0; i < 3; ++i)
        p.addTimedMidiNote (new nubo::TimedMidiNote (70 + i, 1.0f, 2, 50 + 600 * i));
    p.getSequencer().loadAndStartSequence ({ makeEvent (0.0, 0.5, { 50, 54 }, 4, 0.5, 0.79f, 3),
                                             makeEvent (0.5, 0.5, { 52 }, 4, 0.5, 0.79f, 3),
                                             makeEvent (1.5, 0.5, { 57, 60 }, 4, 0.5, 0.79f, 3) });

    Transcript result;
    const auto run = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
            for (const auto meta : (host.block(), host.midi))
            {
                const auto m = meta.getMessage();
                result[m.getChannel()].push_back (nubo::test::describe (m));
            }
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
                EXPECT_TRUE (holder.stillHeld()) << "processBlock waited for the queue lock";
                return;
            }
            case HeldLock::timedNotes:
            {
                LockHolder<juce::CriticalSection> holder (p.getTimedNoteLock());
                body();
                EXPECT_TRUE (holder.stillHeld()) << "processBlock waited for the timed-note lock";
                return;
            }
            case HeldLock::sequencer:
            {
                LockHolder<juce::SpinLock> holder (p.getSequencer().getStateLock());
                body();
                EXPECT_TRUE (holder.stillHeld()) << "processBlock waited for the sequencer's lock";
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

TEST (ProcessBlockRealtime, NeverWaitsForALockAndLosesNothing)
{
    const auto reference = playWhileHolding (HeldLock::none);

    // The reference played everything: 20 queued notes, 3 timed notes on and off, several
    // sequencer events, and a whole reset.
    ASSERT_GE (reference.at (1).size(), 20u + 130u);
    ASSERT_EQ (reference.at (2).size(), 6u + 130u);
    ASSERT_GE (reference.at (3).size(), 10u + 130u);
    EXPECT_EQ (reference.at (16).size(), 130u);

    for (const auto which : { HeldLock::queue, HeldLock::timedNotes, HeldLock::sequencer })
    {
        const auto held = playWhileHolding (which);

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

// The first block empties the queue; when another thread holds the queue lock just then, the
// emptying (and all sending) waits for a later block.
TEST (ProcessBlockRealtime, FirstBlockEmptiesTheQueueOnceTheLockIsFree)
{
    Host host;
    auto& p = *host.processor;
    p.addMidiMessageQue (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));

    {
        LockHolder<juce::CriticalSection> holder (p.getQueueLock());
        EXPECT_TRUE (host.block().empty());
        EXPECT_TRUE (holder.stillHeld());
    }

    EXPECT_EQ (p.getNumQueuedMessages(), 1);
    EXPECT_TRUE (host.block().empty()); // emptied now
    EXPECT_EQ (p.getNumQueuedMessages(), 0);

    p.addMidiMessageQue (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100));
    EXPECT_EQ (host.block(), (std::vector<std::string> { "note-on D3 vel 100 ch 1" }));
}

} // namespace
