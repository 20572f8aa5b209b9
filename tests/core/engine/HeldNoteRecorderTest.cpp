#include "engine/HeldNoteRecorder.h"
#include "performance/PlayedChordWatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{

using nubo::HeldNoteRecorder;

juce::MidiBuffer blockOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer midi;
    int time = 0;

    for (const auto& m : messages)
        midi.addEvent (m, time++);

    return midi;
}

juce::MidiMessage on (int key, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity);
}

juce::MidiMessage off (int key, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, key, (juce::uint8) 64);
}

TEST (HeldNoteRecorder, FollowsNoteOnsOffsVelocityZeroAndAllNotesOff)
{
    HeldNoteRecorder record;
    const auto start = record.getVersion();

    record.process (blockOf ({ on (60), on (64), on (67, 1), on (40, 100, 2), on (127, 100, 16) }));
    auto held = record.read();
    EXPECT_EQ (held.heldNotes(), juce::Array<int> ({ 40, 60, 64, 67, 127 }));
    EXPECT_TRUE (held.isHeld (2, 40));
    EXPECT_FALSE (held.isHeld (1, 40));
    EXPECT_TRUE (held.isHeld (16, 127));
    EXPECT_EQ (held.version, start + 2);

    // A note-on of velocity 0 releases, like a note-off (whatever its release velocity).
    record.process (blockOf ({ on (64, 0), off (67) }));
    EXPECT_EQ (record.read().heldNotes(), juce::Array<int> ({ 40, 60, 127 }));

    // "All notes off" and "all sound off" empty only their own channel.
    record.process (blockOf ({ juce::MidiMessage::allNotesOff (1) }));
    EXPECT_EQ (record.read().heldNotes(), juce::Array<int> ({ 40, 127 }));
    record.process (blockOf ({ juce::MidiMessage::allSoundOff (16) }));
    EXPECT_EQ (record.read().heldNotes(), juce::Array<int> ({ 40 }));

    // The same note held on two channels counts once in the held set and needs both releases.
    record.process (blockOf ({ on (40, 90, 3), off (40, 2) }));
    EXPECT_EQ (record.read().heldNotes(), juce::Array<int> ({ 40 }));
    record.process (blockOf ({ off (40, 3) }));
    EXPECT_TRUE (record.read().isEmpty());
}

TEST (HeldNoteRecorder, PublishesOnlyWhenSomethingChanged)
{
    HeldNoteRecorder record;
    record.process (blockOf ({ on (60) }));
    const auto version = record.getVersion();

    // Repeated note-ons, releases of notes not held, controllers, short and system messages.
    record.process (blockOf ({ on (60, 30), off (61), juce::MidiMessage::controllerEvent (1, 64, 127), juce::MidiMessage::pitchWheel (1, 100),
                               juce::MidiMessage::allNotesOff (2), juce::MidiMessage::midiClock(), juce::MidiMessage::programChange (1, 4) }));
    EXPECT_EQ (record.getVersion(), version);
    EXPECT_EQ (record.read().heldNotes(), juce::Array<int> ({ 60 }));

    record.releaseAll();
    EXPECT_EQ (record.getVersion(), version + 2);
    EXPECT_TRUE (record.read().isEmpty());
}

// The audio thread plays chords (whole sets on and off within one block) while the message
// thread reads: every copy a reader gets is one of the sets the writer published, never a mix.
// Run under ThreadSanitizer with the tsan preset.
TEST (HeldNoteRecorder, ReaderNeverSeesAHalfWrittenRecord)
{
    HeldNoteRecorder record;
    std::atomic<bool> done { false };

    // Chords spread over all channels and both halves of each channel's record.
    const int chords[][4] = { { 0, 0, 0, 0 }, { 10, 70, 100, 127 }, { 5, 60, 64, 67 }, { 20, 33, 90, 120 } };

    std::thread audio ([&] {
        std::mt19937 random (3);
        int current = 0;

        for (int block = 0; block < 100000; ++block)
        {
            const int next = (int) (random() % 4);
            juce::MidiBuffer midi;

            for (auto key : chords[current])
                if (current != 0)
                    midi.addEvent (off (key, 1 + key % 16), 0);

            for (auto key : chords[next])
                if (next != 0)
                    midi.addEvent (on (key, 100, 1 + key % 16), 1);

            record.process (midi);
            current = next;
        }

        done = true;
    });

    int reads = 0;

    while (! done)
    {
        const auto copy = record.read();
        const auto held = copy.heldNotes();
        bool known = held.isEmpty();

        for (int c = 1; c < 4 && ! known; ++c)
            known = held == juce::Array<int> (chords[c], 4);

        ASSERT_TRUE (known) << "a torn copy of " << held.size() << " notes";
        EXPECT_EQ (copy.version % 2, 0u);
        ++reads;
    }

    audio.join();
    EXPECT_GT (reads, 0);
}

TEST (PlayedChordWatcher, RecognisesOnlyWhenTheHeldNotesChanged)
{
    HeldNoteRecorder record;
    nubo::PlayedChordWatcher watcher (record);

    struct Log final : nubo::PlayedChordWatcher::Listener
    {
        void heldChordChanged (const nubo::PlayedChord& chord) override { changes.add (chord.pitches.size()); }
        void chordReleased (const nubo::PlayedChord& chord, double heldMs) override
        {
            released.add (chord.result.hasReading() ? chord.result.best().chordType : -1);
            lengths.add (heldMs);
        }
        juce::Array<int> changes, released;
        juce::Array<double> lengths;
    } log;
    watcher.addListener (&log);

    EXPECT_FALSE (watcher.poll (0.0, -1)); // nothing published yet
    record.process (blockOf ({ on (55), on (59), on (62), on (65) }));
    EXPECT_TRUE (watcher.poll (10.0, -1));
    EXPECT_EQ (watcher.getCurrent().result.best().chordType, 6); // G7
    EXPECT_FALSE (watcher.poll (20.0, -1));
    EXPECT_FALSE (watcher.poll (30.0, -1));
    EXPECT_EQ (watcher.getRecognitionCount(), 1);

    // Released and pressed again between two looks: the held set is the same, nothing happens.
    record.process (blockOf ({ off (62) }));
    record.process (blockOf ({ on (62) }));
    EXPECT_FALSE (watcher.poll (40.0, -1));
    EXPECT_EQ (watcher.getRecognitionCount(), 1);

    record.process (blockOf ({ off (55), off (59), off (62), off (65), on (60), on (64), on (67) }));
    EXPECT_TRUE (watcher.poll (510.0, -1));
    record.process (blockOf ({ juce::MidiMessage::allNotesOff (1) }));
    EXPECT_TRUE (watcher.poll (760.0, -1));
    EXPECT_TRUE (watcher.getCurrent().pitches.isEmpty());

    EXPECT_EQ (log.changes, juce::Array<int> ({ 4, 3, 0 }));
    EXPECT_EQ (log.released, juce::Array<int> ({ 6, 0 })); // G7, then C major
    EXPECT_EQ (log.lengths, juce::Array<double> ({ 500.0, 250.0 }));
    EXPECT_EQ (watcher.getRecognitionCount(), 3);
    watcher.removeListener (&log);
}

} // namespace
