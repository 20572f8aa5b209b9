// The audio thread's contract: processBlock never waits for a lock another thread holds, never
// allocates or frees, and whatever it has to put off comes out later, in order.

#include "core/performance/SequencerTestSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/PitchChordManager.h"
#include "performance/StepSequencer_Bass.h"
#include "support/AllocationCounter.h"
#include "support/LockHolding.h"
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
        nubo::test::ScopedAllocationCounter counter;
        nubo::test::allocateAndFreeOnce();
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
// processBlock with each of the scheduler's locks held by another thread.
TEST (ProcessBlockRealtime, NeverWaitsForALockAndLosesNothing)
{
    nubo::test::expectNoWaitingAndNothingLost ([] (nubo::test::HeldLock which) {
        Host host (6000.0, 64);
        host.block();

        return nubo::test::playWhileHolding (which, *host.processor, [&host] {
            host.block();
            std::vector<juce::MidiMessage> messages;
            for (const auto meta : host.midi)
                messages.push_back (meta.getMessage());
            return messages;
        });
    });
}

// The first block empties the queue; when another thread holds the queue lock just then, the
// emptying (and all sending) waits for a later block.
TEST (ProcessBlockRealtime, FirstBlockEmptiesTheQueueOnceTheLockIsFree)
{
    Host host;
    auto& p = *host.processor;
    p.addMidiMessageQue (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));

    {
        nubo::test::LockHolder<juce::CriticalSection> holder (p.getQueueLock());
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
