#include "engine/MidiNoteInfo.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/PitchChordManager.h"
#include "performance/StepSequencer_Bass.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

namespace
{

namespace Names = nubo::STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;
using nubo::test::transcript;
using Lines = std::vector<std::string>;

struct TempoHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

    double bpm = 120.0;
};

struct Rig
{
    explicit Rig (int blockSize = 512)
    {
        processor = nubo::test::makeVst3Instance (blockSize);
        processor->setPlayHead (&head);
        block (blockSize); // the first block starts from an empty queue
    }

    ~Rig() { processor->setPlayHead (nullptr); }

    juce::MidiBuffer block (int numSamples = 512)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (2048); // as JUCE's VST3 wrapper reserves it
        processor->processBlock (audio, midi);
        return midi;
    }

    TempoHead head;
    std::unique_ptr<NuboChord2AudioProcessor> processor;
};

// Status nibble and velocity byte of every event (a note-on of velocity 0 stays a note-on here).
std::vector<std::pair<int, int>> statusAndVelocity (const juce::MidiBuffer& buffer)
{
    std::vector<std::pair<int, int>> events;

    for (const auto meta : buffer)
        events.emplace_back (meta.data[0] & 0xf0, meta.numBytes > 2 ? (int) meta.data[2] : -1);

    return events;
}

// The velocity roulette's entry n sets the velocity n / 127; every note message the host receives
// for it carries byte n again: the chord's note-ons and note-offs, the step sequencer's notes and
// timed notes. The default 0.79 plays 100.
TEST (ChordStatePlayback, EveryVelocityEntryPlaysItsOwnByte)
{
    using Events = std::vector<std::pair<int, int>>;

    Rig rig;
    nubo::PitchChordManager chord (rig.processor.get());
    nubo::StepSequencer_Bass pattern (1, 1.0);
    pattern.setStepTypeName (0, Names::STEP_VARIATION_NOTE_Normal);

    for (int entry = 0; entry <= 127; ++entry)
    {
        const auto velocity = (float) entry / 127.0f;
        const Events ons (3, { 0x90, entry }), offs (3, { 0x80, entry });
        chord.setVelocity (velocity);

        chord.sendMidiNoteOn_CurrentChord();
        ASSERT_EQ (statusAndVelocity (rig.block()), ons) << "chord note-ons, entry " << entry;
        chord.sendMidiNoteOff_CurrentChord();
        ASSERT_EQ (statusAndVelocity (rig.block()), offs) << "chord note-offs, entry " << entry;

        chord.sendSequenceMidiNote (&pattern);
        ASSERT_EQ (statusAndVelocity (rig.block()), ons) << "sequencer note-ons, entry " << entry;
        chord.stopSequenceMidiNote();
        ASSERT_EQ (statusAndVelocity (rig.block()), offs) << "sequencer note-offs, entry " << entry;

        rig.processor->addTimedMidiNote (new nubo::TimedMidiNote (60, velocity, 1, 3));
        ASSERT_EQ (statusAndVelocity (rig.block()), (Events { { 0x90, entry }, { 0x80, entry } })) << "timed note, entry " << entry;
    }

    chord.setVelocity (0.79f);
    chord.sendMidiNoteOn_CurrentChord();
    EXPECT_EQ (statusAndVelocity (rig.block()), Events (3, { 0x90, 100 }));
}

// A chord state bound to the processor plays through the host's blocks: the press comes out
// in the next block, the release after a change of root switches off the chord that sounds.
TEST (ChordStatePlayback, PressAndReleaseReachTheHost)
{
    Rig rig;
    nubo::PitchChordManager chord (rig.processor.get());

    chord.sendMidiNoteOn_CurrentChord();
    EXPECT_EQ (transcript (rig.block()), (Lines { "0: note-on C3 vel 100 ch 1", "1: note-on E3 vel 100 ch 1", "2: note-on G3 vel 100 ch 1" }));

    chord.setChordRootPitchNum (62);
    chord.sendMidiNoteOff_CurrentChord();
    EXPECT_EQ (transcript (rig.block()), (Lines { "0: note-off C3 vel 100 ch 1", "1: note-off E3 vel 100 ch 1", "2: note-off G3 vel 100 ch 1" }));
    EXPECT_FALSE (rig.processor->hasPendingMidiWork());
}

// The step sequencer runs inside processBlock at the host's tempo and stops on request.
TEST (ChordStatePlayback, SequencerPlaysAtTheHostTempo)
{
    Rig rig;
    nubo::PitchChordManager chord (rig.processor.get());

    nubo::StepSequencer_Bass pattern (2, 1.0);
    pattern.setStepTypeName (0, Names::STEP_VARIATION_NOTE_Normal);
    chord.sendSequenceMidiNote (&pattern);
    EXPECT_TRUE (rig.processor->hasPendingMidiWork());

    EXPECT_EQ (transcript (rig.block()).size(), 3u);

    // At 120 bpm the chord ends after 24000 samples: at sample 448 of the block covering samples
    // 23552 … 24063 (the first block played samples 0 … 511).
    for (int i = 1; i < 46; ++i)
        ASSERT_TRUE (rig.block().isEmpty()) << "block " << i;

    EXPECT_EQ (transcript (rig.block()), (Lines { "448: note-off C3 vel 100 ch 1", "449: note-off E3 vel 100 ch 1", "450: note-off G3 vel 100 ch 1" }));

    // Half the tempo: the position is the count over the new samples per quarter note, so the
    // count of 24064 falls back into the first step, which sounds again and ends at count 48000.
    rig.head.bpm = 60.0;
    EXPECT_EQ (transcript (rig.block()).size(), 3u);

    int blocksUntilOff = 1;

    while (rig.block().isEmpty() && blocksUntilOff < 200)
        ++blocksUntilOff;

    EXPECT_EQ (blocksUntilOff, 46); // counts 24577 … 48128: (48000 − 24576) / 512 = 45.75

    chord.stopSequenceMidiNote();
    EXPECT_EQ (transcript (rig.block()).size(), 3u);
    EXPECT_FALSE (rig.processor->hasPendingMidiWork());
    EXPECT_TRUE (rig.block().isEmpty());
}

/** Every message of the sequencer, at its sample in the host's timeline, playing "Normal",
    "NoteOff", "Inversion1", "NoteOff" (one quarter note each) at 120 bpm and 48 kHz for
    numSamples samples in blocks of blockSize. */
std::vector<std::pair<long, std::string>> sequencerTimeline (int blockSize, long numSamples)
{
    Rig rig (blockSize);
    nubo::PitchChordManager chord (rig.processor.get());

    nubo::StepSequencer_Bass pattern (4, 1.0);
    pattern.setStepTypeName (0, Names::STEP_VARIATION_NOTE_Normal);
    pattern.setStepTypeName (1, Names::STEP_VARIATION_NOTE_OFF);
    pattern.setStepTypeName (2, Names::STEP_VARIATION_NOTE_Inversion1);
    pattern.setStepTypeName (3, Names::STEP_VARIATION_NOTE_OFF);
    chord.sendSequenceMidiNote (&pattern);

    std::vector<std::pair<long, std::string>> timeline;

    for (long blockStart = 0; blockStart < numSamples; blockStart += blockSize)
        for (const auto meta : rig.block (blockSize))
            timeline.emplace_back (blockStart + meta.samplePosition, nubo::test::describe (meta.getMessage()));

    return timeline;
}

// Each sequenced note goes out at the sample at which it falls due, not at the start of its
// block: the chords land on the beat grid (24000 samples per quarter note), their notes on
// consecutive samples, and the block size changes nothing.
TEST (ChordStatePlayback, SequencedNotesLandOnTheirSampleWhateverTheBlockSize)
{
    const long length = 2 * 96000 + 1024; // two loops and the start of a third
    const auto at512 = sequencerTimeline (512, length);
    const auto at64 = sequencerTimeline (64, length);

    std::vector<long> noteOns, noteOffs;
    for (const auto& [time, message] : at512)
        (message.rfind ("note-on", 0) == 0 ? noteOns : noteOffs).push_back (time);

    std::vector<long> expectedOns, expectedOffs;
    for (long beat : { 0, 2, 4, 6, 8 })
        for (long k : { 0, 1, 2 })
            expectedOns.push_back (beat * 24000 + k);
    for (long beat : { 1, 3, 5, 7 })
        for (long k : { 0, 1, 2 })
            expectedOffs.push_back (beat * 24000 + k);

    EXPECT_EQ (noteOns, expectedOns);
    EXPECT_EQ (noteOffs, expectedOffs);
    EXPECT_EQ (at64, at512);
    ASSERT_GE (at512.size(), 3u);
    EXPECT_EQ (at512[0].second, "note-on C3 vel 100 ch 1");
    EXPECT_EQ (at512[3].second, "note-off C3 vel 100 ch 1");
}

} // namespace
