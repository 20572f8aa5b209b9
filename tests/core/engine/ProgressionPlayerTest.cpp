/*
 * Checks ProgressionPlayer against scripted host transports by turning everything it sends into
 * ordered text lines. Rig publishes a ProgressionTable once. It then calls process() on
 * consecutive blocks whose PPQ is derived from the absolute sample position, and stamps each
 * emitted event with that absolute sample. Expected transcripts are assembled from onsAndOffs
 * pieces with join, so a test compares whole sequences, including the order of note-offs and
 * note-ons at a change. The later tests build tables from a ProgressionModel through
 * ProgressionTableBuilder and finish with a two-thread run that counts note-ons against note-offs.
 */
#include "engine/ProgressionPlayer.h"
#include "performance/ProgressionModel.h"
#include "performance/ProgressionTableBuilder.h"
#include "performance/StepPattern.h"
#include "support/MidiTranscript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace
{

using Lines = std::vector<std::string>;
using nubo::ProgressionPlayer;
using nubo::ProgressionTable;

// At 120 bpm a quarter note lasts 48000 * 60 / 120 = 24000 samples, so a 4-beat chord spans 96000
// samples; the expected sample stamps below rest on this.
constexpr double sampleRate = 48000.0;

/** C, G, Am, F, one bar each, channel 1, velocity 100. */
ProgressionTable fourChords (bool armed = true)
{
    ProgressionTable table;
    table.armed = armed;
    table.velocity = 100;
    // Pitches are MIDI note numbers; each chord is 4 beats long, so the starts are 0, 4, 8 and 12
    // beats.
    const std::vector<std::vector<int>> chords { { 60, 64, 67 }, { 67, 71, 74 }, { 69, 72, 76 }, { 65, 69, 72 } };

    for (const auto& pitches : chords)
    {
        // numChords is read before it is incremented, so each chord fills the next free slot and
        // its start is 4 beats times that slot.
        auto& c = table.chords[(size_t) table.numChords];
        c.start = 4.0 * table.numChords;
        c.length = 4.0;

        for (auto p : pitches)
            c.pitches[c.count++] = (juce::uint8) p;

        ++table.numChords;
    }

    // totalLength has to equal the sum of the chord lengths (4 x 4) for the progression to loop
    // straight after the F bar.
    table.totalLength = 16.0;
    return table;
}

/** Drives a player block by block and keeps what it sent, stamped with the absolute sample. */
struct Rig
{
    // Publishing in the constructor means the very first process() call already sees the table.
    explicit Rig (const ProgressionTable& table) { player.publish (table); }

    /** Blocks of blockSize from sample `from` up to `to`; the host's PPQ follows the sample
        position, shifted by ppqOffset (a jump or loop). */
    Lines run (juce::int64 from, juce::int64 to, int blockSize, bool playing, double ppqOffset = 0.0, double bpm = 120.0)
    {
        Lines lines;

        for (auto s = from; s < to; s += blockSize)
        {
            // The last block is cut to the samples left, e.g. run (0, 500000, 8192) ends with a
            // block of 500000 - 61 * 8192 = 288 samples.
            const auto n = (int) juce::jmin ((juce::int64) blockSize, to - s);
            juce::MidiBuffer midi;
            // The reserved bytes match the 2048 capacity handed to process(), so that capacity
            // never limits what the player sends here.
            midi.ensureSize (2048);
            ProgressionPlayer::Transport t;
            t.numSamples = n;
            t.sampleRate = sampleRate;
            t.bpm = bpm;
            t.hostPlaying = playing;
            // PPQ is samples * bpm / 60 / sampleRate plus the offset; at 120 bpm sample 96000
            // gives ppq 4.0, the start of the second chord.
            t.ppqPosition = (double) s * bpm / 60.0 / sampleRate + ppqOffset;
            player.process (midi, t, 2048);

            // samplePosition is relative to the block, so adding s gives the absolute sample the
            // expected lines use.
            for (const auto meta : midi)
                lines.push_back (std::to_string (s + meta.samplePosition) + ": " + nubo::test::describe (meta.getMessage()));
        }

        return lines;
    }

    ProgressionPlayer player;
};

// Note-offs come first and then note-ons, the order the player sends at a chord change; names use
// octave 3 for middle C, so 60 reads as C3.
Lines onsAndOffs (const std::string& time, std::vector<int> offs, std::vector<int> ons, int velocity = 100)
{
    Lines lines;

    for (auto p : offs)
        lines.push_back (time + ": note-off " + juce::MidiMessage::getMidiNoteName (p, true, true, 3).toStdString() + " vel 0 ch 1");

    for (auto p : ons)
        lines.push_back (time + ": note-on " + juce::MidiMessage::getMidiNoteName (p, true, true, 3).toStdString() + " vel "
                         + std::to_string (velocity) + " ch 1");

    return lines;
}

// Concatenates the parts in the given order, so the expected lines stay in time order.
Lines join (std::initializer_list<Lines> parts)
{
    Lines all;

    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());

    return all;
}

TEST (ProgressionPlayer, FollowsTheHostsBarsAtAnyBlockSizeAndLoops)
{
    // 120 bpm at 48 kHz: a bar of 4/4 is 96000 samples; the progression loops after 384000.
    const auto expected = join ({ onsAndOffs ("0", {}, { 60, 64, 67 }),
                                  onsAndOffs ("96000", { 60, 64, 67 }, { 67, 71, 74 }),
                                  onsAndOffs ("192000", { 67, 71, 74 }, { 69, 72, 76 }),
                                  onsAndOffs ("288000", { 69, 72, 76 }, { 65, 69, 72 }),
                                  onsAndOffs ("384000", { 65, 69, 72 }, { 60, 64, 67 }),
                                  onsAndOffs ("480000", { 60, 64, 67 }, { 67, 71, 74 }) });

    // 512 does not divide 96000 (187.5 blocks per bar) and neither does 8192, so bar lines fall
    // inside blocks; 64 and 480 divide it evenly, so bar lines land on block starts.
    for (const int blockSize : { 512, 64, 480, 1 << 13 })
    {
        // Labels any failure with the block size that produced it.
        SCOPED_TRACE (blockSize);
        Rig rig (fourChords());
        // Running to 500000 covers the loop back to C at 384000 and one more change at 480000.
        EXPECT_EQ (rig.run (0, 500000, blockSize, true), expected);
    }
}

TEST (ProgressionPlayer, AHostLoopOrJumpLandsOnTheChordOfTheNewPosition)
{
    Rig rig (fourChords());
    // In the next call the offset 2.0 - 144384 / 24000 makes the host PPQ read exactly 2.0 at
    // sample 144384, inside the C bar (beats 0 to 4).
    rig.run (0, 96000 + 48000, 512, true); // halfway through the G bar

    // The host loops back to beat 2 of the first bar: C again at once.
    EXPECT_EQ (rig.run (144384, 144384 + 512, 512, true, 2.0 - 144384 / 24000.0), onsAndOffs ("144384", { 67, 71, 74 }, { 60, 64, 67 }));
    // getPlayingIndex is the table index of the sounding chord: 0 for C after the jump back.
    EXPECT_EQ (rig.player.getPlayingIndex(), 0);

    // A jump inside the same bar strikes the chord again; playing on from there sends nothing new.
    EXPECT_EQ (rig.run (0, 512, 512, true, 3.0), onsAndOffs ("0", { 60, 64, 67 }, { 60, 64, 67 }));
    // An offset of 3.0 again keeps the PPQ continuous with the previous call, e.g. ppq 3.0213 at
    // sample 512.
    EXPECT_EQ (rig.run (512, 1024, 512, true, 3.0), Lines {});

    // The next bar line of the new timeline: ppq 4 lies 24000 samples after ppq 3.
    EXPECT_EQ (rig.run (1024, 24576, 512, true, 3.0), onsAndOffs ("24000", { 60, 64, 67 }, { 67, 71, 74 }));
}

TEST (ProgressionPlayer, AProgressionOfOneChordIsStruckAgainAtEveryLoop)
{
    auto table = fourChords();
    // Only the first slot counts, so the table is C alone; with totalLength 4 it loops every 96000
    // samples and has no different chord to change to.
    table.numChords = 1;
    table.totalLength = 4.0;

    const auto expected = join ({ onsAndOffs ("0", {}, { 60, 64, 67 }), onsAndOffs ("96000", { 60, 64, 67 }, { 60, 64, 67 }),
                                  onsAndOffs ("192000", { 60, 64, 67 }, { 60, 64, 67 }) });

    Rig synced (table);
    // At each loop the same chord is ended and struck again instead of being held.
    EXPECT_EQ (synced.run (0, 200000, 512, true), expected);

    table.armed = false;
    // Not armed but started: the player runs on its own clock from the first block, with the host
    // stopped, and must give the same transcript as the host-synced run.
    Rig running (table);
    running.player.start();
    EXPECT_EQ (running.run (0, 200000, 512, false), expected);
}

TEST (ProgressionPlayer, StoppingTheTransportEndsEveryNote)
{
    Rig rig (fourChords());
    // At sample 100000 the G chord (started at 96000) is sounding.
    rig.run (0, 100000, 512, true);
    EXPECT_EQ (rig.player.getSoundingNoteCount(), 3);

    // The first block with the host stopped ends the sounding notes at its first sample and starts
    // nothing.
    EXPECT_EQ (rig.run (100352, 100352 + 512, 512, false), onsAndOffs ("100352", { 67, 71, 74 }, {}));
    EXPECT_EQ (rig.player.getSoundingNoteCount(), 0);
    // -1 means no chord is playing.
    EXPECT_EQ (rig.player.getPlayingIndex(), -1);
    // While stopped, further blocks stay silent even though PPQ keeps advancing.
    EXPECT_EQ (rig.run (100864, 200000, 512, false), Lines {});

    // Not armed: the transport alone plays nothing.
    Rig unarmed (fourChords (false));
    // A player that is neither armed nor started ignores a playing host.
    EXPECT_EQ (unarmed.run (0, 200000, 512, true), Lines {});
}

TEST (ProgressionPlayer, StepModePlaysEachChordWithTheRhythm)
{
    // Quarter-note steps: play, tie, rest, play at half level, from every chord's start.
    auto table = fourChords();
    // Four 1-beat steps (24000 samples each) exactly fill each 4-beat chord, so the pattern starts
    // again at every chord start.
    table.stepMode = true;
    table.numSteps = 4;
    table.stepLength = 1.0;
    table.steps[0] = { ProgressionTable::StepKind::play, 1.0f };
    table.steps[1] = { ProgressionTable::StepKind::tie, 1.0f };
    table.steps[2] = { ProgressionTable::StepKind::rest, 1.0f };
    table.steps[3] = { ProgressionTable::StepKind::play, 0.5f };

    // Traced: step 0 strikes C at 0, step 1 ties it on, step 2 ends it at 48000, step 3 strikes it
    // at 72000 with velocity 100 * 0.5 = 50, and G starts the pattern again at 96000 and rests at
    // 144000.
    const auto expected = join ({ onsAndOffs ("0", {}, { 60, 64, 67 }),
                                  onsAndOffs ("48000", { 60, 64, 67 }, {}),
                                  onsAndOffs ("72000", {}, { 60, 64, 67 }, 50),
                                  onsAndOffs ("96000", { 60, 64, 67 }, { 67, 71, 74 }),
                                  onsAndOffs ("144000", { 67, 71, 74 }, {}) });

    for (const int blockSize : { 512, 64 })
    {
        Rig rig (table);
        // The run stops at 150000, before G's half-level step at 168000.
        EXPECT_EQ (rig.run (0, 150000, blockSize, true), expected) << blockSize;
    }
}

TEST (ProgressionPlayer, StartRunsFromTheFirstChordWithoutATransportUntilStopped)
{
    Rig rig (fourChords (false));
    // Unarmed and not started: nothing is sent.
    EXPECT_EQ (rig.run (0, 1024, 512, false), Lines {});

    rig.player.start();
    // A bpm of 0 means the host gives no tempo; start() strikes the first chord at the first
    // sample of the next block, here 1024.
    EXPECT_EQ (rig.run (1024, 1536, 512, false, 0.0, 0.0), onsAndOffs ("1024", {}, { 60, 64, 67 }));
    // isRunning stays true from start() until stop().
    EXPECT_TRUE (rig.player.isRunning());

    // No tempo from the host: 120 bpm, the next chord a bar after the start.
    EXPECT_EQ (rig.run (1536, 1024 + 96000 + 64, 64, false, 0.0, 0.0), onsAndOffs ("97024", { 60, 64, 67 }, { 67, 71, 74 }));

    // stop() takes effect at the next processed block, here at sample 200000, even though the
    // samples in between were never processed.
    rig.player.stop();
    EXPECT_EQ (rig.run (200000, 200512, 512, false), onsAndOffs ("200000", { 67, 71, 74 }, {}));
    EXPECT_FALSE (rig.player.isRunning());
}

TEST (ProgressionPlayer, EndAllNotesSilencesAndTheNextBlockStrikesAgain)
{
    Rig rig (fourChords());
    rig.run (0, 1024, 512, true);

    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    // A controller event already waits at 200; the note-offs inserted at 100 must come before it
    // in the merged buffer.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 200);
    // The note-offs are placed at sample 100, the second argument.
    rig.player.endAllNotes (midi, 100, 2048);
    EXPECT_EQ (nubo::test::transcript (midi), join ({ onsAndOffs ("100", { 60, 64, 67 }, {}), { "200: cc 64 = 0 ch 1" } }));
    EXPECT_EQ (rig.player.getSoundingNoteCount(), 0);

    // Nothing sounds twice: a second call sends nothing.
    juce::MidiBuffer again;
    // The player forgets its sounding notes after the first call, so a second call has nothing to
    // end.
    rig.player.endAllNotes (again, 0, 2048);
    EXPECT_TRUE (again.isEmpty());

    // The position is still in the C bar, so the next block strikes C again at its first sample.
    EXPECT_EQ (rig.run (1024, 1536, 512, true), onsAndOffs ("1024", {}, { 60, 64, 67 }));
}

TEST (ProgressionPlayer, AnEditWhilePlayingSwapsTheSoundingChordOnlyWhenItChanged)
{
    Rig rig (fourChords());
    rig.run (0, 1024, 512, true);

    // Another chord edited: the sounding one goes on undisturbed.
    auto edited = fourChords();
    // Only chord 2 (Am) changes; C is sounding, so the publish below must not disturb it.
    edited.chords[2].pitches[0] = 57;
    rig.player.publish (edited);
    EXPECT_EQ (rig.run (1024, 2048, 512, true), Lines {});

    // The sounding chord edited: its old notes end and the new ones start in the next block.
    edited.chords[0].pitches[1] = 63;
    rig.player.publish (edited);
    // The swap happens at the first sample of the block after the publish: the old C notes end and
    // the edited ones start.
    EXPECT_EQ (rig.run (2048, 2560, 512, true), onsAndOffs ("2048", { 60, 64, 67 }, { 60, 63, 67 }));

    // The progression emptied: silence.
    rig.player.publish (ProgressionTable {});
    // A default-constructed table has no chords, so only note-offs follow.
    EXPECT_EQ (rig.run (2560, 3072, 512, true), onsAndOffs ("2560", { 60, 63, 67 }, {}));
}

TEST (ProgressionPlayer, MergesWithIncomingEventsInTimeOrderWithinTheBuffersRoom)
{
    Rig rig (fourChords());
    // 95744 = 187 * 512; the next block covers samples 95744 to 96256, so the bar line at 96000
    // falls at offset 256.
    rig.run (0, 95744, 512, true); // the block before the G bar: the change at sample 256

    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    // Incoming events on channel 2 at 10 and 400 surround the chord change and must stay in time
    // order with it.
    midi.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 90), 10);
    midi.addEvent (juce::MidiMessage::noteOff (2, 40, (juce::uint8) 0), 400);
    // Fields in order: numSamples, sampleRate, bpm, hostPlaying, ppqPosition; 95744 / 24000 =
    // 3.9893 beats.
    ProgressionPlayer::Transport t { 512, sampleRate, 120.0, true, 95744 / 24000.0 };

    // Room for the incoming events and two more: one note-off now, the rest next block, and
    // no chord that would not fit.
    const int capacity = (int) midi.data.size() + 2 * 9;
    // Only two of the three C note-offs fit; the G chord needs three note-ons and is not sent at
    // all.
    rig.player.process (midi, t, capacity);
    EXPECT_EQ (nubo::test::transcript (midi),
               (Lines { "10: note-on E1 vel 90 ch 2", "256: note-off C3 vel 0 ch 1", "256: note-off E3 vel 0 ch 1", "400: note-off E1 vel 0 ch 2" }));

    juce::MidiBuffer next;
    // Advances the host by one block: 512 samples = 0.0213 beats at 120 bpm.
    t.ppqPosition += 512 / 24000.0;
    rig.player.process (next, t, 2048);
    // The third note-off, held back from the full block, goes out at the start of this one.
    EXPECT_EQ (nubo::test::transcript (next), (Lines { "0: note-off G3 vel 0 ch 1" }));
}

TEST (ProgressionPlayer, TablesBuiltFromTheModelPlayTheirChordsAndRhythm)
{
    nubo::ProgressionModel model;
    nubo::ProgressionChord c;
    c.length = 2.0;
    // insert takes a progression index and a slot; index 0 with slots 0, 1 and 2 gives lengths 2 +
    // 1 + 2 = 5 beats.
    model.insert (0, 0, c); // C major
    model.insert (0, 1, nubo::ProgressionChord::makeRest (1.0));
    c.chord = { 67, 1, 1, 0 }; // G minor, first inversion
    model.insert (0, 2, c);
    model.setArmed (true);

    nubo::PitchChordManager voice (nullptr);
    voice.setMidiChannel (3);
    // A velocity of 0.5 becomes 0.5 * 127 = 63.5, stored as 64.
    voice.setVelocity (0.5f);
    // No pattern is passed, so stepMode stays off even though the last argument is true.
    const auto table = nubo::ProgressionTableBuilder::buildTable (model.getSet(), voice, nullptr, true);

    EXPECT_TRUE (table.armed);
    EXPECT_EQ (table.numChords, 3);
    EXPECT_EQ (table.totalLength, 5.0);
    EXPECT_EQ (table.channel, 3);
    EXPECT_EQ (table.velocity, 64);
    EXPECT_FALSE (table.stepMode); // no pattern given
    // The rest keeps its place in the table with no pitches.
    EXPECT_EQ (table.chords[1].count, 0);
    // The G minor chord starts after 2 beats of C and 1 beat of rest.
    EXPECT_EQ (table.chords[2].start, 3.0);

    const auto tones = nubo::ProgressionTableBuilder::chordTones (voice, model.getSet().progressions[0].chords[2]);
    // chordTones yields the pitches the table stored, in the same order.
    ASSERT_EQ ((int) table.chords[2].count, tones.size());
    EXPECT_EQ (tones, juce::Array<int> ({ 67, 58, 62 })); // as the chord state delivers it: B♭ in the bass
    for (int i = 0; i < tones.size(); ++i)
        EXPECT_EQ (table.chords[2].pitches[(size_t) i], tones[i]);
    // Only the first three characters of the chord name are compared.
    EXPECT_EQ (nubo::ProgressionTableBuilder::chordName (voice, model.getSet().progressions[0].chords[2]).toStdString().substr (0, 3), "Gmi");
}

TEST (ProgressionPlayer, AToDInARowLaysTheNonEmptyProgressionsEndToEnd)
{
    nubo::ProgressionSet set;
    nubo::ProgressionChord c;
    // 32 default chords fill B; the total length below shows that a default chord is 4 beats long.
    set.progressions[1].chords.assign (32, c); // full
    c.length = 2.0;
    set.progressions[3].chords = { c, nubo::ProgressionChord::makeRest (1.0) };
    // Index 3 is D, the letter on show when chaining is off.
    set.shown = 3;
    nubo::PitchChordManager voice (nullptr);

    // The letter on show alone.
    auto table = nubo::ProgressionTableBuilder::buildTable (set, voice, nullptr, false);
    // D alone: one 2-beat chord and a 1-beat rest, 3 beats in all.
    EXPECT_EQ (table.numChords, 2);
    EXPECT_EQ (table.totalLength, 3.0);

    // A (empty) and C (empty) skipped: B's 32 chords, then D's two.
    set.chained = true;
    table = nubo::ProgressionTableBuilder::buildTable (set, voice, nullptr, false);
    ASSERT_EQ (table.numChords, 34);
    EXPECT_EQ (table.totalLength, 32 * 4.0 + 3.0);
    // The table's letter stays the shown one (D) while chained.
    EXPECT_EQ (table.letter, 3);
    // Each chord records the letter and slot it came from, so B's last chord is (1, 31) and D's
    // follow from slot 0.
    EXPECT_EQ (std::make_pair ((int) table.chords[31].letter, (int) table.chords[31].slot), std::make_pair (1, 31));
    EXPECT_EQ (std::make_pair ((int) table.chords[32].letter, (int) table.chords[32].slot), std::make_pair (3, 0));
    EXPECT_EQ (std::make_pair ((int) table.chords[33].letter, (int) table.chords[33].slot), std::make_pair (3, 1));
    // D's rest starts after B's 128 beats and D's 2-beat chord: 130.
    EXPECT_EQ (table.chords[33].start, 130.0);
    EXPECT_EQ (table.chords[33].count, 0); // the rest

    // Four full progressions fit.
    for (auto& p : set.progressions)
        p.chords.assign (32, c);
    // Four letters of 32 chords give 128 table entries, all of them kept.
    table = nubo::ProgressionTableBuilder::buildTable (set, voice, nullptr, false);
    EXPECT_EQ (table.numChords, 128);
    EXPECT_EQ (std::make_pair ((int) table.chords[127].letter, (int) table.chords[127].slot), std::make_pair (3, 31));
}

TEST (ProgressionPlayer, TheStepEditorsPatternBecomesTheRhythm)
{
    nubo::ProgressionSet set;
    // One default chord in A, enough to carry a rhythm.
    set.progressions[0].chords = { nubo::ProgressionChord {} };

    nubo::StepSequencer_Bass pattern;
    nubo::StepPattern::makeDefault (pattern); // eighths: Sync, Continue, NoteOff … levels 1, 0.75, 0.9
    // Step 3 becomes Inversion2 at level 0.25; the expected kinds show such a step maps to play.
    nubo::StepPattern::setStepType (pattern, 3, "Inversion2");
    nubo::StepPattern::setStepLevel (pattern, 3, 0.25);

    nubo::PitchChordManager voice (nullptr);
    const auto table = nubo::ProgressionTableBuilder::buildTable (set, voice, &pattern, true);

    ASSERT_TRUE (table.stepMode);
    // An eighth-note pattern gives steps of 0.5 beats.
    EXPECT_EQ (table.stepLength, 0.5);
    ASSERT_EQ (table.numSteps, pattern.getStepCount());

    using Kind = ProgressionTable::StepKind;
    // Sync maps to play, Continue to tie, NoteOff to rest and Inversion2 to play.
    const Kind expected[] = { Kind::play, Kind::tie, Kind::rest, Kind::play };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (table.steps[(size_t) i].kind, expected[i]) << i;
        // Each level is taken from the pattern's step level, converted to float.
        EXPECT_FLOAT_EQ (table.steps[(size_t) i].level, (float) nubo::StepPattern::getStepLevel (pattern, i)) << i;
    }

    // With the last argument false, even a given pattern leaves stepMode off.
    EXPECT_FALSE (nubo::ProgressionTableBuilder::buildTable (set, voice, &pattern, false).stepMode);
}

TEST (ProgressionPlayer, OneThreadEditingWhileAnotherPlaysLeavesNoNoteHanging)
{
    nubo::ProgressionModel model;
    nubo::PitchChordManager voice (nullptr);

    for (int i = 0; i < 4; ++i)
    {
        nubo::ProgressionChord c;
        c.chord.root = 60 + i;
        // Four quarter-beat chords with roots 60 to 63 make a 1-beat progression, so chord changes
        // come often.
        c.length = 0.25;
        model.insert (0, i, c);
    }

    model.setArmed (true);
    ProgressionPlayer player;
    player.publish (nubo::ProgressionTableBuilder::buildTable (model.getSet(), voice, nullptr, false));

    std::atomic<bool> done { false };
    // The editor publishes new tables and calls start() while the main thread keeps calling
    // process(), so the two threads overlap.
    std::thread editor ([&] {
        for (int i = 0; i < 300; ++i)
        {
            // Transposing up and down in turn and cycling lengths through 0.25, 0.5 and 0.75 beats
            // keeps changing both the sounding pitches and the timing.
            model.transpose (0, i % 2 == 0 ? 1 : -1);
            model.setLength (0, i % 4, 0.25 * (1 + i % 3));
            player.publish (nubo::ProgressionTableBuilder::buildTable (model.getSet(), voice, nullptr, false));
            player.start();
            (void) player.getPlayingIndex();
        }

        done = true;
    });

    // Per pitch: note-ons minus note-offs seen so far.
    std::map<int, int> balance;
    juce::int64 position = 0;

    const auto count = [&balance] (const juce::MidiBuffer& midi) {
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            // Note-ons add one, note-offs take one away, and any other message counts zero.
            balance[m.getNoteNumber()] += m.isNoteOn() ? 1 : (m.isNoteOff() ? -1 : 0);
        }
    };

    while (! done.load())
    {
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        // At 480 bpm a quarter lasts 48000 * 60 / 480 = 6000 samples, so position / 6000 keeps PPQ
        // in step with the samples; the host stops on every block whose position is a multiple of
        // 7, i.e. every 7th block.
        ProgressionPlayer::Transport t { 64, sampleRate, 480.0, position % 7 != 0, position / 6000.0 };
        player.process (midi, t, 2048);
        count (midi);
        position += 64;
    }

    editor.join();
    juce::MidiBuffer last;
    // After the editor ends, endAllNotes closes whatever still sounds; each pitch must then
    // balance to zero.
    player.endAllNotes (last, 0, 2048);
    count (last);

    for (const auto& [pitch, open] : balance)
        EXPECT_EQ (open, 0) << pitch;
}

} // namespace
