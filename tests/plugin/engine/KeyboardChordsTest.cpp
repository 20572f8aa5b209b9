/*
 * Tests the keyboard-chord option, which turns keys arriving from the host into chords in
 * processBlock. Each test builds a KeyboardRig: a VST3 instance with 512-sample blocks, an empty
 * first block, a chord set-up written as PitchChordManager XML into the processor's state texts
 * and published, and a mode set through setKeyboardChordSetting. The test then feeds events one
 * block at a time and compares the transcript of the resulting buffer with the expected lines. In
 * the shown cases mode 0 passes keys through, mode 1 plays the set chord on each key, and mode 2
 * plays the main key's scale-degree chords on white keys.
 */
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "performance/PitchChordManager.h"
#include "support/AllocationCounter.h"
#include "support/RandomKeys.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>

namespace
{

using Lines = std::vector<std::string>;
using nubo::test::transcript;

/** A processor with one chord set-up per mode and the option set, its first block run. */
struct KeyboardRig
{
    explicit KeyboardRig (int mode, const juce::String& chordName = "Maj", int mainKey = 0, int channel = 1)
    {
        processor = nubo::test::makeVst3Instance (512);
        // The empty first block comes before any chord is set, because the processor drops on its
        // first block whatever was queued before playback; every later block then starts from that
        // steady state.
        block ({});

        setChord (chordName, mainKey, channel);
        // The second argument picks a panel; the rig always uses 0, and ReleaseEndsExactly passes
        // 2 as another panel.
        processor->setKeyboardChordSetting (mode, 0);
    }

    // Can be called mid-test, even while another thread runs blocks, to swap the chord, key,
    // channel or note order that later key presses use.
    void setChord (const juce::String& chordName, int mainKey = 0, int channel = 1, const juce::String& order = "Normal")
    {
        nubo::PitchChordManager setUp (nullptr);
        setUp.setChordName (chordName);
        setUp.setMainKey (mainKey);
        setUp.setMidiChannel (channel);
        setUp.setNoteOrderReplace (order);
        processor->getStateTexts().buttonModeState = setUp.toXMLString();
        // Publishing after the text is written is what lets blocks run after this call play the
        // new set-up, as the shared-pitch and stress tests rely on.
        processor->publishKeyboardChordsFromTexts();
    }

    /** One block of 512 samples with these incoming events; the host's buffer reserved as JUCE's
        wrappers reserve it. */
    Lines block (std::vector<std::pair<int, juce::MidiMessage>> events)
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        juce::MidiBuffer midi;
        // The 2048-byte reserve matches the host buffer that AFullHostBuffer fills past its limit,
        // so results here match a real host's capacity.
        midi.ensureSize (2048);

        for (auto& [time, message] : events)
            midi.addEvent (message, time);

        processor->processBlock (audio, midi);
        return transcript (midi);
    }

    std::unique_ptr<NuboChord2AudioProcessor> processor;
};

juce::MidiMessage on (int key, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity);
}

juce::MidiMessage off (int key, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0);
}

TEST (KeyboardChords, OffPassesEverythingThroughUnchanged)
{
    KeyboardRig rig (0);
    EXPECT_EQ (rig.block ({ { 3, on (60) }, { 7, juce::MidiMessage::controllerEvent (1, 64, 127) }, { 9, off (60) } }),
               (Lines { "3: note-on C3 vel 100 ch 1", "7: cc 64 = 127 ch 1", "9: note-off C3 vel 0 ch 1" }));
}

TEST (KeyboardChords, ChordPerKeyAtTheKeysSampleAndVelocity)
{
    // Chord notes go out on the set-up's channel 3, whatever channel the key came on, while the
    // controller stays on channel 1; key 40 on channel 2 gives E1 G1 B1 on channel 3.
    KeyboardRig rig (1, "min", 0, 3);

    EXPECT_EQ (rig.block ({ { 5, juce::MidiMessage::controllerEvent (1, 64, 127) }, { 10, on (62, 90) }, { 20, on (40, 10, 2) } }),
               (Lines { "5: cc 64 = 127 ch 1", "10: note-on D3 vel 90 ch 3", "10: note-on F3 vel 90 ch 3", "10: note-on A3 vel 90 ch 3",
                        "20: note-on E1 vel 10 ch 3", "20: note-on G1 vel 10 ch 3", "20: note-on B1 vel 10 ch 3" }));

    // Each release ends its chord at the release's own sample, with the pitch wheel between them
    // kept in order at sample 1.
    EXPECT_EQ (rig.block ({ { 0, off (62) }, { 1, juce::MidiMessage::pitchWheel (1, 9000) }, { 2, off (40, 2) } }),
               (Lines { "0: note-off D3 vel 0 ch 3", "0: note-off F3 vel 0 ch 3", "0: note-off A3 vel 0 ch 3",
                        "1: " + nubo::test::describe (juce::MidiMessage::pitchWheel (1, 9000)), "2: note-off E1 vel 0 ch 3",
                        "2: note-off G1 vel 0 ch 3", "2: note-off B1 vel 0 ch 3" }));
}

TEST (KeyboardChords, ScaleDegreesFollowTheMainKey)
{
    const struct
    {
        int mainKey, key;
        Lines notes;
    } cases[] = {
        { 0, 60, { "note-on C3", "note-on E3", "note-on G3" } },   // I in C
        { 0, 62, { "note-on D3", "note-on F3", "note-on A3" } },   // ii
        { 0, 71, { "note-on B3", "note-on D4", "note-on F4" } },   // vii°
        { 3, 60, { "note-on D#3", "note-on G3", "note-on A#3" } }, // I in E♭
        { 3, 65, { "note-on G#3", "note-on C4", "note-on D#4" } }, // IV in E♭
        { 3, 67, { "note-on A#3", "note-on D4", "note-on F4" } },  // V in E♭
    };

    for (const auto& c : cases)
    {
        KeyboardRig rig (2, "Maj", c.mainKey);
        Lines notes;
        for (const auto& line : rig.block ({ { 0, on (c.key) } }))
            notes.push_back (line.substr (3, line.find (" vel") - 3));
        EXPECT_EQ (notes, c.notes) << c.mainKey << " " << c.key;
    }

    // Black keys pass through; a seventh chord type gives the diatonic sevenths.
    KeyboardRig rig (2, "7", 0);
    // Key 61 is a black key in C, so in mode 2 it passes through unchanged instead of making a
    // chord.
    EXPECT_EQ (rig.block ({ { 4, on (61) } }), (Lines { "4: note-on C#3 vel 100 ch 1" }));
    // Key 67 is degree V in C; with a seventh chord type it gives four notes rather than three.
    EXPECT_EQ (rig.block ({ { 0, on (67) } }).size(), 4u);
}

TEST (KeyboardChords, SharedPitchesSoundUntilTheLastChordHoldingThemIsReleased)
{
    KeyboardRig rig (1, "Maj");
    // C major and E minor share E and G.
    rig.block ({ { 0, on (60) } });
    rig.setChord ("min");
    // E and G are already sounding from the C major chord, so the E minor chord adds only B.
    EXPECT_EQ (rig.block ({ { 0, on (64) } }), (Lines { "0: note-on B3 vel 100 ch 1" }));

    // Releasing C ends only C3, because E and G are still held by the E minor chord.
    EXPECT_EQ (rig.block ({ { 0, off (60) } }), (Lines { "0: note-off C3 vel 0 ch 1" }));
    // The last release ends every remaining pitch, leaving nothing sounding.
    EXPECT_EQ (rig.block ({ { 0, off (64) } }), (Lines { "0: note-off E3 vel 0 ch 1", "0: note-off G3 vel 0 ch 1", "0: note-off B3 vel 0 ch 1" }));
    EXPECT_EQ (rig.processor->getKeyboardChordPlayer().getSoundingNoteCount(), 0);
}

TEST (KeyboardChords, ReleaseEndsExactlyWhatTheKeyStartedWhateverChangedMeanwhile)
{
    KeyboardRig rig (1, "Maj");
    rig.block ({ { 0, on (60) } });

    rig.setChord ("m7", 0, 5);                     // another chord and channel
    rig.processor->setKeyboardChordSetting (0, 2); // the option off, another panel
    // The release at sample 8 ends the C major chord on channel 1 that the key started, not the m7
    // on channel 5; the new press at sample 9 passes through because the option is now off.
    EXPECT_EQ (rig.block ({ { 8, off (60) }, { 9, on (60) } }),
               (Lines { "8: note-off C3 vel 0 ch 1", "8: note-off E3 vel 0 ch 1", "8: note-off G3 vel 0 ch 1", "9: note-on C3 vel 100 ch 1" }));
    // With the option off, the key's next release passes through.
    EXPECT_EQ (rig.block ({ { 0, off (60) } }), (Lines { "0: note-off C3 vel 0 ch 1" }));
}

TEST (KeyboardChords, SettingIsSavedWithTheProjectAndChordsComeBack)
{
    KeyboardRig rig (2, "Maj", 7);
    juce::MemoryBlock block;
    rig.processor->getStateInformation (block);

    KeyboardRig restored (0);
    restored.processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.processor->getStateTextsCopy().keyboardChordMode, 2);
    EXPECT_EQ (restored.block ({ { 0, on (60) } }), (Lines { "0: note-on G3 vel 100 ch 1", "0: note-on B3 vel 100 ch 1", "0: note-on D4 vel 100 ch 1" }));
}

TEST (KeyboardChords, AFullHostBufferDefersNoteOffsAndNeverStartsWhatDoesNotFit)
{
    KeyboardRig rig (1, "Maj");
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();

    // 200 keys at once: 600 notes do not fit 2 KB; every started note is ended later, in full.
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    // Keys 10 to 109 go on channel 1 for k below 100 and keys 10 to 29 on channel 2 for k up to
    // 119, so 120 major chords ask for 360 note-ons at once.
    for (int k = 0; k < 120; ++k)
        midi.addEvent (on (k % 100 + 10, 100, 1 + k / 100), k);
    rig.processor->processBlock (audio, midi);
    EXPECT_LE ((int) midi.data.size(), 2048);
    const int started = rig.processor->getKeyboardChordPlayer().getSoundingNoteCount();
    // Some notes must start even though not all of them fit in the buffer.
    EXPECT_GT (started, 0);

    int offs = 0;
    // Round 0 releases every key; the nineteen empty rounds after it give the processor room to
    // send the note-offs it could not fit at first.
    for (int round = 0; round < 20; ++round)
    {
        juce::MidiBuffer release;
        release.ensureSize (2048);
        if (round == 0)
            for (int k = 0; k < 120; ++k)
                release.addEvent (off (k % 100 + 10, 1 + k / 100), k);
        rig.processor->processBlock (audio, release);
        EXPECT_LE ((int) release.data.size(), 2048);
        for (const auto meta : release)
            offs += meta.getMessage().isNoteOff() ? 1 : 0;
    }

    EXPECT_EQ (rig.processor->getKeyboardChordPlayer().getSoundingNoteCount(), 0);
    // Each note that started must have been ended by the time the rounds finish.
    EXPECT_GE (offs, started);
}

// One thread plays random keys through processBlock while another changes the chord, the panel
// and the option: every note started is ended, nothing is left sounding, and the audio thread
// never allocates.
TEST (KeyboardChords, StressFromTwoThreads)
{
    KeyboardRig rig (1, "Maj");
    std::atomic<bool> done { false };
    long allocations = 0;
    nubo::test::NoteBalance balance;

    std::thread audio ([&] {
        nubo::test::RandomKeys keys (7, 36, 48);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        // The final block, at index 2999, releases every key still held, so the balance can come
        // out even at the end.
        for (int blockIndex = 0; blockIndex < 3000; ++blockIndex)
        {
            midi.clear();
            keys.addToggles (midi, 6, 50);

            if (blockIndex == 2999) // let go of everything
                keys.releaseAll (midi, 500);

            buffer.clear();
            {
                // Only processBlock is inside the counter's scope, so allocations and frees both
                // count against the audio thread alone.
                nubo::test::ScopedAllocationCounter counter;
                rig.processor->processBlock (buffer, midi);
                allocations += counter.allocations() + counter.frees();
            }

            // Tallies note-ons against note-offs per channel and note, taken from each block's
            // output.
            balance.count (midi);
        }

        done = true;
    });

    const char* chords[] = { "Maj", "min", "m7", "7sus4", "dim", "---" };
    for (int i = 0; ! done; ++i)
    {
        // Cycles through six chord names, including "---", main keys 0 to 11 and channels 1 to 3,
        // with "Top" order on every fifth pass.
        rig.setChord (chords[i % 6], i % 12, 1 + i % 3, i % 5 == 0 ? "Top" : "Normal");
        // i % 7 == 6 turns the option off; otherwise the mode alternates between 2 and 1, so i = 3
        // gives 2, i = 4 gives 1 and i = 6 gives 0.
        rig.processor->setKeyboardChordSetting (i % 7 == 6 ? 0 : 1 + i % 2, 0);
        std::this_thread::yield();
    }

    audio.join();

    // The zero-allocation check applies only where the test build can count allocations.
    if (nubo::test::allocationCountingAvailable())
    {
        EXPECT_EQ (allocations, 0);
    }

    EXPECT_EQ (rig.processor->getKeyboardChordPlayer().getSoundingNoteCount(), 0);
    EXPECT_EQ (balance.unbalanced(), (std::map<std::pair<int, int>, int> {})) << "(channel, note) -> ons - offs";
}

} // namespace
