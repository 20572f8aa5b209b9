// While the host bypasses the plug-in it calls processBlockBypassed: nothing new starts, every
// note the plug-in started ends, the host's MIDI passes through, and after the bypass the
// plug-in plays on from a clean state.

#include "engine/NuboChord2AudioProcessor.h"
#include "performance/PitchChordManager.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

namespace
{

using Lines = std::vector<std::string>;
using juce::MidiMessage;

struct BypassRig
{
    BypassRig()
    {
        processor = nubo::test::makeVst3Instance (256);
        block ({}); // the first block empties the queue
    }

    /** One block of 256 samples, bypassed or not, with these incoming events. */
    Lines block (std::vector<std::pair<int, MidiMessage>> events, bool bypassed = false)
    {
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (2048);

        for (auto& [time, message] : events)
            midi.addEvent (message, time);

        if (bypassed)
            processor->processBlockBypassed (audio, midi);
        else
            processor->processBlock (audio, midi);

        return nubo::test::transcript (midi);
    }

    Lines bypassedBlock (std::vector<std::pair<int, MidiMessage>> events = {}) { return block (std::move (events), true); }

    std::unique_ptr<NuboChord2AudioProcessor> processor;
};

TEST (Bypass, QueuedNoteOffsAndTimedNotesEndQueuedNoteOnsNeverStart)
{
    BypassRig rig;
    auto& p = *rig.processor;

    p.addTimedMidiNote (new nubo::TimedMidiNote (64, 0.5f, 2, 1000000));
    p.addMidiMessageQue (MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    EXPECT_EQ (rig.block ({}), (Lines { "0: note-on E3 vel 64 ch 2", "1: note-on C3 vel 100 ch 1" }));

    // Bypassed: a chord released (its note-off queued) and a new one pressed (its note-on queued).
    p.addMidiMessageQue (MidiMessage::noteOff (1, 60));
    p.addMidiMessageQue (MidiMessage::noteOn (1, 62, (juce::uint8) 100));
    p.addMidiMessageQue (MidiMessage::noteOff (1, 62));

    EXPECT_EQ (rig.bypassedBlock ({ { 3, MidiMessage::noteOn (1, 48, (juce::uint8) 80) } }),
               (Lines { "3: note-on C2 vel 80 ch 1", "3: note-off C3 vel 0 ch 1", "3: note-off D3 vel 0 ch 1", "3: note-off E3 vel 64 ch 2" }));
    EXPECT_EQ (p.getNumTimedNotes(), 0);
    EXPECT_EQ (p.getNumQueuedMessages(), 0);
    EXPECT_EQ (rig.bypassedBlock ({ { 7, MidiMessage::noteOff (1, 48) } }), (Lines { "7: note-off C2 vel 0 ch 1" }));

    // Playing on: the dropped note-on stays dropped, new notes play.
    EXPECT_EQ (rig.block ({}), Lines {});

    // A note still held (a chord button not yet released) ends too; its own note-off, queued
    // later, goes out as it comes.
    p.addMidiMessageQue (MidiMessage::noteOn (1, 67, (juce::uint8) 100));
    EXPECT_EQ (rig.block ({}), (Lines { "0: note-on G3 vel 100 ch 1" }));
    EXPECT_EQ (rig.bypassedBlock(), (Lines { "0: note-off G3 vel 0 ch 1" }));
    EXPECT_EQ (rig.bypassedBlock(), Lines {});
    p.addMidiMessageQue (MidiMessage::noteOff (1, 67));
    EXPECT_EQ (rig.bypassedBlock(), (Lines { "0: note-off G3 vel 0 ch 1" }));

    p.addMidiMessageQue (MidiMessage::noteOn (1, 65, (juce::uint8) 90));
    EXPECT_EQ (rig.block ({}), (Lines { "0: note-on F3 vel 90 ch 1" }));
}

TEST (Bypass, TheSequencerFallsSilentAndPlaysOnAfterwards)
{
    BypassRig rig;
    auto& p = *rig.processor;

    // One chord held over a loop of four quarter notes.
    nubo::One_SequenceMidiNote event;
    event.setMidiNotes ({ nubo::MidiNoteInfo (60, 0.5f, 1), nubo::MidiNoteInfo (67, 0.5f, 1) });
    event.timing.start = 0.0;
    event.timing.length = 4.0;
    event.timing.end = 4.0;
    event.timing.name = "Normal";
    event.timing.stepCount = 4;
    event.timing.stepLength = 1.0;
    p.getSequencer().loadAndStartSequence ({ event });

    const Lines chordOn { "0: note-on C3 vel 63 ch 1", "1: note-on G3 vel 63 ch 1" };
    EXPECT_EQ (rig.block ({}), chordOn);

    EXPECT_EQ (rig.bypassedBlock(), (Lines { "0: note-off C3 vel 63 ch 1", "0: note-off G3 vel 63 ch 1" }));
    EXPECT_EQ (rig.bypassedBlock(), Lines {}) << "it does not step while bypassed";
    EXPECT_TRUE (p.getSequencer().isRunning());

    EXPECT_EQ (rig.block ({}), chordOn);
    p.getSequencer().stopSequence();
    EXPECT_EQ (rig.block ({}), (Lines { "0: note-off C3 vel 63 ch 1", "1: note-off G3 vel 63 ch 1" }));
}

TEST (Bypass, KeyboardChordsEndAndKeysPassThroughUntilTheBypassEnds)
{
    BypassRig rig;
    auto& p = *rig.processor;

    nubo::PitchChordManager setUp (nullptr);
    setUp.setChordName ("Maj");
    p.getStateTexts().buttonModeState = setUp.toXMLString();
    p.setKeyboardChordSetting (1, 0); // a chord per key

    EXPECT_EQ (rig.block ({ { 2, MidiMessage::noteOn (1, 60, (juce::uint8) 100) } }),
               (Lines { "2: note-on C3 vel 100 ch 1", "2: note-on E3 vel 100 ch 1", "2: note-on G3 vel 100 ch 1" }));

    // The held chord ends ahead of the block's events; keys and controllers pass through as they are.
    EXPECT_EQ (rig.bypassedBlock ({ { 5, MidiMessage::noteOn (1, 62, (juce::uint8) 90) }, { 6, MidiMessage::allNotesOff (1) } }),
               (Lines { "0: note-off C3 vel 0 ch 1", "0: note-off E3 vel 0 ch 1", "0: note-off G3 vel 0 ch 1", "5: note-on D3 vel 90 ch 1",
                        "6: cc 123 = 0 ch 1" }));
    EXPECT_EQ (rig.bypassedBlock ({ { 1, MidiMessage::noteOff (1, 60) }, { 2, MidiMessage::noteOff (1, 62) } }),
               (Lines { "1: note-off C3 vel 0 ch 1", "2: note-off D3 vel 0 ch 1" }));

    // After the bypass keys play chords again, and a release ends what its key started.
    EXPECT_EQ (rig.block ({ { 0, MidiMessage::noteOn (1, 64, (juce::uint8) 100) } }),
               (Lines { "0: note-on E3 vel 100 ch 1", "0: note-on G#3 vel 100 ch 1", "0: note-on B3 vel 100 ch 1" }));
    EXPECT_EQ (rig.block ({ { 0, MidiMessage::noteOff (1, 64) } }),
               (Lines { "0: note-off E3 vel 0 ch 1", "0: note-off G#3 vel 0 ch 1", "0: note-off B3 vel 0 ch 1" }));
}

} // namespace
