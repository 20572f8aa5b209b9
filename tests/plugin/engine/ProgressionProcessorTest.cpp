/*
 * Checks that the processor plays a chord progression on a sample-exact timeline driven by a host
 * transport. TransportHead reports tempo, playing state and PPQ from plain fields. ProgressionRig
 * builds a VST3 instance holding four chords in progression A. Its run method feeds blocks, moves
 * the PPQ in step with the samples and gathers the output as lines stamped with absolute samples.
 * The tests compare these transcripts across block sizes and cover edits, bypass, the keyboard
 * mapping, chaining across lanes, heap calls per block and saved-state round trips, including
 * malformed state.
 */
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/PitchChordManager.h"
#include "support/AllocationCounter.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Lines = std::vector<std::string>;

/** A host whose transport the test moves. */
struct TransportHead final : juce::AudioPlayHead
{
    // A fresh PositionInfo is built from the three fields on every call, so a test changes the
    // transport just by writing bpm, playing or ppq between blocks.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }

    // By default the transport runs at 120 BPM from PPQ 0, so an armed progression starts sounding
    // in the very first block.
    double bpm = 120.0;
    bool playing = true;
    double ppq = 0.0;
};

// Builds a progression chord from a root MIDI note and a chord type and leaves every other field,
// length included, at its default. In these tests type 1 sounds minor: chordAt (69, 1) is expected
// to play A3, C4 and E4.
nubo::ProgressionChord chordAt (int root, int type = 0)
{
    nubo::ProgressionChord c;
    c.chord.root = root;
    c.chord.chordType = type;
    return c;
}

/** A VST3 instance at 48 kHz with C, G, Am, F (a bar each) in progression A. */
struct ProgressionRig
{
    // Passing armed as false lets a test start playback some other way, through the keyboard or
    // through the player's start().
    explicit ProgressionRig (int blockSize = 512, bool armed = true)
        : audio (2, blockSize)
    {
        processor = nubo::test::makeVst3Instance (blockSize);
        processor->setPlayHead (&head);

        auto& model = processor->getProgressionModel();
        // Lane 0 (letter A), positions 0 to 3. At the default length each chord lasts a bar: four
        // beats at 120 BPM and 48 kHz is 96000 samples, which matches the expected onsets at 0,
        // 96000, 192000 and 288000.
        model.insert (0, 0, chordAt (60));
        model.insert (0, 1, chordAt (67));
        model.insert (0, 2, chordAt (69, 1));
        model.insert (0, 3, chordAt (65));
        model.setArmed (armed);
        midi.ensureSize (2048);
    }

    /** Blocks from sample from to to, the host's PPQ following the samples; the notes with their
        absolute sample. */
    Lines run (juce::int64 from, juce::int64 to, std::vector<std::pair<int, juce::MidiMessage>> incoming = {}, bool bypassed = false)
    {
        Lines lines;
        const int blockSize = audio.getNumSamples();

        // Blocks step by the rig's block size from `from`. When to minus from is not a multiple of
        // it, the last block runs past `to`. For example, run (0, 400000) at 512 ends its last
        // block at 400384.
        for (auto s = from; s < to; s += blockSize)
        {
            midi.clear();

            // Incoming events go only into the first block, and their times are offsets within it,
            // so they show in the transcript at from plus time.
            if (s == from)
                for (auto& [time, m] : incoming)
                    midi.addEvent (m, time);

            // At 120 BPM a beat is 0.5 s, or 24000 samples at 48 kHz, so the PPQ is the sample
            // divided by 24000. For example, sample 96000 gives PPQ 4, the start of the second
            // bar.
            head.ppq = (double) s / 24000.0;

            if (bypassed)
                processor->processBlockBypassed (audio, midi);
            else
                processor->processBlock (audio, midi);

            // Each line is stamped with the absolute sample s plus the event's offset, so
            // transcripts made with different block sizes can be compared line for line.
            for (const auto meta : midi)
                lines.push_back (std::to_string (s + meta.samplePosition) + ": " + nubo::test::describe (meta.getMessage()));
        }

        return lines;
    }

    TransportHead head;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
    std::unique_ptr<NuboChord2AudioProcessor> processor;
};

// Keeps only the note-on lines and drops note-offs and anything else.
Lines noteOnTimes (const Lines& lines)
{
    Lines ons;

    for (const auto& l : lines)
        if (l.find ("note-on") != std::string::npos)
            ons.push_back (l);

    return ons;
}

// 400000 samples cover the four bars and the loop's return to C at 384000. That wrap is why the
// playing index is back at 0 afterwards.
TEST (ProgressionProcessor, ProcessBlockPlaysTheSameTimelineAt512And64Samples)
{
    ProgressionRig big (512), small (64);
    const auto at512 = big.run (0, 400000);
    const auto at64 = small.run (0, 400000);

    EXPECT_EQ (at512, at64);
    EXPECT_EQ (noteOnTimes (at512),
               (Lines { "0: note-on C3 vel 100 ch 1", "0: note-on E3 vel 100 ch 1", "0: note-on G3 vel 100 ch 1",
                        "96000: note-on G3 vel 100 ch 1", "96000: note-on B3 vel 100 ch 1", "96000: note-on D4 vel 100 ch 1",
                        "192000: note-on A3 vel 100 ch 1", "192000: note-on C4 vel 100 ch 1", "192000: note-on E4 vel 100 ch 1",
                        "288000: note-on F3 vel 100 ch 1", "288000: note-on A3 vel 100 ch 1", "288000: note-on C4 vel 100 ch 1",
                        "384000: note-on C3 vel 100 ch 1", "384000: note-on E3 vel 100 ch 1", "384000: note-on G3 vel 100 ch 1" }));
    EXPECT_EQ (big.processor->getProgressionPlayer().getPlayingIndex(), 0);
}

// The voice's saved text sets channel 5 and velocity 0.5, which the transcript shows as velocity
// 64, and the text is published into the progression before the first block.
TEST (ProgressionProcessor, PlaysThePanelsChannelAndVelocityAndFollowsEdits)
{
    ProgressionRig rig;
    nubo::PitchChordManager voice (nullptr);
    voice.setMidiChannel (5);
    voice.setVelocity (0.5f);
    rig.processor->getStateTexts().chordProgressionState = voice.toXMLString();
    rig.processor->publishProgressionFromTexts();

    EXPECT_EQ (rig.run (0, 512), (Lines { "0: note-on C3 vel 64 ch 5", "0: note-on E3 vel 64 ch 5", "0: note-on G3 vel 64 ch 5" }));

    // The sounding chord edited on the message thread: swapped at the next block.
    rig.processor->getProgressionModel().replace (0, 0, chordAt (62, 1));
    // The replacement takes effect at the start of the next block: the old chord's note-offs come
    // first, then the new chord's note-ons, all at sample 512.
    EXPECT_EQ (rig.run (512, 1024), (Lines { "512: note-off C3 vel 0 ch 5", "512: note-off E3 vel 0 ch 5", "512: note-off G3 vel 0 ch 5", "512: note-on D3 vel 64 ch 5", "512: note-on F3 vel 64 ch 5", "512: note-on A3 vel 64 ch 5" }));

    // Disarmed: the notes end.
    rig.processor->getProgressionModel().setArmed (false);
    // Disarming ends the sounding notes at the next block's first sample and starts nothing new.
    EXPECT_EQ (rig.run (1024, 1536), (Lines { "1024: note-off D3 vel 0 ch 5", "1024: note-off F3 vel 0 ch 5", "1024: note-off A3 vel 0 ch 5" }));
}

// Disarmed, so only the keyboard sounds the progression. White keys from C3 up stand for the
// chords in order: C for the first, D for the second and so on.
TEST (ProgressionProcessor, WhiteKeysFromC3PlayTheProgressionOnShow)
{
    ProgressionRig rig (512, false);
    rig.processor->setKeyboardChordSetting (3, 0);

    // Host key presses and releases on channel 1 at velocity 90 and 0.
    const auto on = [] (int key) { return juce::MidiMessage::noteOn (1, key, (juce::uint8) 90); };
    const auto off = [] (int key) { return juce::MidiMessage::noteOff (1, key, (juce::uint8) 0); };

    // D (the second white key) plays G; C♯ passes through; B2 below C3 passes through.
    EXPECT_EQ (rig.run (0, 512, { { 10, on (62) }, { 20, on (61) }, { 30, on (59) } }),
               (Lines { "10: note-on G3 vel 90 ch 1", "10: note-on B3 vel 90 ch 1", "10: note-on D4 vel 90 ch 1",
                        "20: note-on C#3 vel 90 ch 1", "30: note-on B2 vel 90 ch 1" }));

    // F (the fourth white key) plays F major, sharing A3 and C4 with nothing held: its release
    // ends exactly what it started, while G stays.
    EXPECT_EQ (rig.run (512, 1024, { { 5, on (65) }, { 50, off (65) } }),
               (Lines { "517: note-on F3 vel 90 ch 1", "517: note-on A3 vel 90 ch 1", "517: note-on C4 vel 90 ch 1",
                        "562: note-off F3 vel 0 ch 1", "562: note-off A3 vel 0 ch 1", "562: note-off C4 vel 0 ch 1" }));

    // Keys beyond the progression's four chords pass through.
    EXPECT_EQ (rig.run (1024, 1536, { { 0, on (67) } }), (Lines { "1024: note-on G3 vel 90 ch 1" }));

    // Switching the letter on show re-maps the keys.
    rig.processor->getProgressionModel().insert (1, 0, chordAt (62, 1));
    // Showing letter B (lane 1), whose first chord is D minor, makes C3 play D3, F3 and A3 instead
    // of C major.
    rig.processor->getProgressionModel().setShown (1);
    EXPECT_EQ (rig.run (1536, 2048, { { 0, on (60) } }),
               (Lines { "1536: note-on D3 vel 90 ch 1", "1536: note-on F3 vel 90 ch 1", "1536: note-on A3 vel 90 ch 1" }));
}

// First the armed chord sounds in block one; then the bypassed block ends it at its first sample
// while the host's note at offset 7 passes through at 519.
TEST (ProgressionProcessor, BypassDuringPlaybackEndsTheChordPassesHostMidiAndPlaysOnCleanly)
{
    ProgressionRig rig;
    EXPECT_EQ (noteOnTimes (rig.run (0, 512)).size(), 3u);

    const auto hostNote = juce::MidiMessage::noteOn (2, 40, (juce::uint8) 70);
    // The run from 1024 to 97024 crosses the second chord's start at 96000. While bypassed, that
    // start produces nothing, and the first normal block at 97024 sounds the chord once at its
    // first sample.
    EXPECT_EQ (rig.run (512, 1024, { { 7, hostNote } }, true),
               (Lines { "512: note-off C3 vel 0 ch 1", "512: note-off E3 vel 0 ch 1", "512: note-off G3 vel 0 ch 1", "519: note-on E1 vel 70 ch 2" }));
    // Still bypassed while the host plays on, across the next chord's start: nothing starts.
    EXPECT_EQ (rig.run (1024, 97024, {}, true), Lines {});

    // Bypass ends inside the second chord: it sounds from the first block, once.
    const auto after = rig.run (97024, 97536);
    EXPECT_EQ (after, (Lines { "97024: note-on G3 vel 100 ch 1", "97024: note-on B3 vel 100 ch 1", "97024: note-on D4 vel 100 ch 1" }));
}

// With the transport stopped and the progression disarmed, a block is silent. start() then plays
// from the player itself, and stop() ends the chord at the next block's first sample.
TEST (ProgressionProcessor, StartWithoutATransportAndStop)
{
    ProgressionRig rig (512, false);
    rig.head.playing = false;
    EXPECT_EQ (rig.run (0, 512), Lines {});

    rig.processor->getProgressionPlayer().start();
    EXPECT_EQ (noteOnTimes (rig.run (512, 1024)).size(), 3u);

    rig.processor->getProgressionPlayer().stop();
    EXPECT_EQ (rig.run (1024, 1536), (Lines { "1024: note-off C3 vel 0 ch 1", "1024: note-off E3 vel 0 ch 1", "1024: note-off G3 vel 0 ch 1" }));
}

// Sixty-four-sample blocks with the keyboard mapping on. Every 100 blocks E (the third white key)
// goes down, and 50 blocks later it is released.
TEST (ProgressionProcessor, PlayingAcrossChordChangesAllocatesNothing)
{
    ProgressionRig rig (64);
    rig.processor->setKeyboardChordSetting (3, 0);
    rig.run (0, 64); // the first block

    long allocations = 0;

    for (juce::int64 s = 64; s < 200000; s += 64)
    {
        rig.midi.clear();

        if (s % 6400 == 0)
            rig.midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 80), 3);
        if (s % 6400 == 3200)
            rig.midi.addEvent (juce::MidiMessage::noteOff (1, 64, (juce::uint8) 0), 7);

        rig.head.ppq = (double) s / 24000.0;
        // The transport stops between samples 150000 and 160000 and then resumes, so stopping and
        // starting again are counted too.
        rig.head.playing = s < 150000 || s > 160000;

        // The counter covers processBlock alone, so clearing the buffer and moving the play head
        // are not counted.
        nubo::test::ScopedAllocationCounter counter;
        rig.processor->processBlock (rig.audio, rig.midi);
        allocations += counter.allocations() + counter.frees();
    }

    // Blocks run either way, but the count is checked only where the build counts heap calls.
    if (nubo::test::allocationCountingAvailable())
    {
        EXPECT_EQ (allocations, 0);
    }
}

/** The rig's A (C, G, Am, F, a bar each), B (Dm, two bars), C empty and D (E, a bar), played
    A to D in a row: seven bars, looping. */
void chainLanes (ProgressionRig& rig)
{
    // Dm is given a length of 8, which the helper's comment calls two bars. Lane 2 (C) is left
    // empty and lane 3 holds one E major chord, so the chained loop lasts 4 + 2 + 1 = 7 bars, or
    // 672000 samples.
    auto& model = rig.processor->getProgressionModel();
    auto dm = chordAt (62, 1);
    dm.length = 8.0;
    model.insert (1, 0, dm);
    model.insert (3, 0, chordAt (64));
    model.setChained (true);
}

// rfind from position 0 is a starts-with test. The colon after the sample keeps, for example,
// "38400" from matching lines at 384000.
Lines linesAt (const Lines& lines, const std::string& sample)
{
    Lines at;

    for (const auto& l : lines)
        if (l.rfind (sample + ":", 0) == 0)
            at.push_back (l);

    return at;
}

// The piece boundaries 400384, 600064 and 700416 are whole multiples of both 512 and 64. Each
// falls just after a boundary: inside B, inside D, and back in A after the loop.
TEST (ProgressionProcessor, AToDInARowPlaysAcrossTheLanesAt512And64Samples)
{
    ProgressionRig big (512), small (64);
    chainLanes (big);
    chainLanes (small);
    auto& player = big.processor->getProgressionPlayer();

    // Played in pieces, to look at the chord sounding in between.
    auto at512 = big.run (0, 400384);
    EXPECT_EQ (player.getPlayingLetter(), 1);
    EXPECT_EQ (player.getPlayingIndex(), 0);

    for (auto& l : big.run (400384, 600064))
        at512.push_back (l);
    EXPECT_EQ (player.getPlayingLetter(), 3);
    EXPECT_EQ (player.getPlayingIndex(), 0);

    for (auto& l : big.run (600064, 700416))
        at512.push_back (l);
    EXPECT_EQ (player.getPlayingLetter(), 0);
    EXPECT_EQ (player.getPlayingIndex(), 0);

    EXPECT_EQ (at512, small.run (0, 700416));

    // A's last chord gives way to B's at bar 5 (sample 384000), B's to D's at bar 7, D's to A's
    // first at bar 8, the end of the loop.
    EXPECT_EQ (linesAt (at512, "384000"), (Lines { "384000: note-off F3 vel 0 ch 1", "384000: note-off A3 vel 0 ch 1", "384000: note-off C4 vel 0 ch 1", "384000: note-on D3 vel 100 ch 1", "384000: note-on F3 vel 100 ch 1", "384000: note-on A3 vel 100 ch 1" }));
    // At 576000 the three Dm note-offs are listed before the note-ons, so index 3 holds the first
    // note of the E major chord.
    EXPECT_EQ (noteOnTimes (linesAt (at512, "576000")).size(), 3u);
    EXPECT_EQ (linesAt (at512, "576000")[3], "576000: note-on E3 vel 100 ch 1");
    EXPECT_EQ (noteOnTimes (linesAt (at512, "672000")),
               (Lines { "672000: note-on C3 vel 100 ch 1", "672000: note-on E3 vel 100 ch 1", "672000: note-on G3 vel 100 ch 1" }));
    // One loop starts seven chords of three notes each, the return to A at 672000 included.
    EXPECT_EQ (noteOnTimes (at512).size(), 7u * 3u);

    // A jump of the host's transport into D lands on D's chord.
    EXPECT_EQ (noteOnTimes (big.run (614400, 614912)).front(), "614400: note-on E3 vel 100 ch 1");
}

// Disarmed with the transport stopped, start() runs the player on its own clock, and the lane
// changes land on the same samples as with the host's transport.
TEST (ProgressionProcessor, AToDInARowRunsFreelyWithoutATransportAndIsSaved)
{
    ProgressionRig rig (512, false);
    chainLanes (rig);
    rig.head.playing = false;
    rig.processor->getProgressionPlayer().start();

    const auto lines = rig.run (0, 600064);
    EXPECT_EQ (noteOnTimes (linesAt (lines, "384000")).size(), 3u);
    EXPECT_EQ (noteOnTimes (linesAt (lines, "576000")).front(), "576000: note-on E3 vel 100 ch 1");
    EXPECT_EQ (rig.processor->getProgressionPlayer().getPlayingLetter(), 3);

    juce::MemoryBlock saved;
    rig.processor->getStateInformation (saved);
    NuboChord2AudioProcessor restored;
    // After the state is saved and loaded into a new processor, the chained flag is still set.
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (restored.getProgressionModel().getSet().chained);
}

TEST (ProgressionProcessor, AToDInARowAllocatesNothing)
{
    ProgressionRig rig (64);
    chainLanes (rig);
    rig.run (0, 64);
    long allocations = 0;
    int noteOns = 0;
    std::set<int> lettersHeard;

    // Across the boundaries A to B, B to D and D to A, and a jump back.
    for (juce::int64 s = 64; s < 700000; s += 64)
    {
        rig.midi.clear();
        // From sample 690000 the host's PPQ jumps back by 300000 samples (12.5 beats), so a
        // transport jump is also run under the counter.
        rig.head.ppq = (double) (s < 690000 ? s : s - 300000) / 24000.0;

        nubo::test::ScopedAllocationCounter counter;
        rig.processor->processBlock (rig.audio, rig.midi);
        allocations += counter.allocations() + counter.frees();

        for (const auto meta : rig.midi)
            noteOns += meta.getMessage().isNoteOn() ? 1 : 0;

        lettersHeard.insert (rig.processor->getProgressionPlayer().getPlayingLetter());
    }

    // At least one full loop's 21 note-ons must have been heard.
    EXPECT_GE (noteOns, 21);
    // Letter 2 is never playing because lane C is empty and the chain skips it.
    EXPECT_EQ (lettersHeard, (std::set<int> { 0, 1, 3 }));

    if (nubo::test::allocationCountingAvailable())
    {
        EXPECT_EQ (allocations, 0);
    }
}

TEST (ProgressionProcessor, SavedBlockRoundTripsAndANeverUsedModeSavesNothingNew)
{
    ProgressionRig rig;
    // Setting the shown letter marks the model as used, so the saved state includes the
    // progression block.
    rig.processor->getProgressionModel().setShown (0);
    juce::MemoryBlock saved;
    rig.processor->getStateInformation (saved);

    NuboChord2AudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (restored.getProgressionModel().getSet(), rig.processor->getProgressionModel().getSet());
    // Loading a state leaves nothing to undo.
    EXPECT_FALSE (restored.getProgressionModel().canUndo());

    juce::MemoryBlock again;
    restored.getStateInformation (again);
    // Saving the restored processor gives exactly the same bytes, so the saved form is stable
    // across a round trip.
    EXPECT_EQ (again, saved);

    // A processor that never used progressions writes the block of its texts alone.
    NuboChord2AudioProcessor fresh;
    juce::MemoryBlock plain;
    fresh.getStateInformation (plain);
    // The saved text of a processor that never touched progressions has no Progressions element.
    EXPECT_FALSE (plain.toString().contains ("Progressions"));

    // Restoring that block empties the progressions.
    restored.setStateInformation (plain.getData(), (int) plain.getSize());
    EXPECT_TRUE (restored.getProgressionModel().getSet().isEmpty());
}

// Builds 200 chords with roots far out of range, large types, lengths of NaN or -1e300 and
// inversion -9. It adds armed="5", shown="-2" and a progression with letter 12.
TEST (ProgressionProcessor, HostileProgressionsAreLimitedAndSavedLimited)
{
    juce::String chords;

    for (int i = 0; i < 200; ++i)
        chords << "<Chord root=\"" << (i * 1000 - 5000) << "\" type=\"" << (i * 7) << "\" length=\"" << (i % 2 == 0 ? "nan" : "-1e300")
               << "\" inversion=\"-9\"/>";

    const auto xml = "<root><chordProgression_Mode><Progressions armed=\"5\" shown=\"-2\"><Progression letter=\"0\">" + chords
        + "</Progression><Progression letter=\"12\"/></Progressions></chordProgression_Mode></root>";

    juce::MemoryOutputStream block;
    // The state is framed by hand: a leading int, the UTF-8 byte length of the text, the text
    // itself and a trailing zero byte. This is the layout setStateInformation is expected to read
    // here.
    block.writeInt (0x21324356);
    block.writeInt ((int) xml.getNumBytesAsUTF8());
    block << xml;
    block.writeByte (0);

    NuboChord2AudioProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getDataSize());

    const auto& set = processor.getProgressionModel().getSet();
    // The 200 chords are cut to maxChords, armed="5" reads as true and shown="-2" becomes 0.
    ASSERT_EQ ((int) set.progressions[0].chords.size(), nubo::Progression::maxChords);
    EXPECT_TRUE (set.armed);
    EXPECT_EQ (set.shown, 0);

    for (const auto& c : set.progressions[0].chords)
    {
        // Each loaded chord already equals its limited form, and even NaN and -1e300 lengths end
        // up at least minLength.
        EXPECT_EQ (c, c.limited());
        EXPECT_GE (c.length, nubo::ProgressionChord::minLength);
    }

    juce::MemoryBlock saved;
    // Saving the limited set and loading it again reproduces that set unchanged.
    processor.getStateInformation (saved);
    NuboChord2AudioProcessor again;
    again.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (again.getProgressionModel().getSet(), set);
}

} // namespace
