#include "engine/KeyboardChordPlayer.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "performance/PitchChordManager.h"
#include "support/MidiTranscript.h"
#include "support/RandomKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace
{

// The message thread publishes new tables while the audio thread plays keys through them: the
// hand-over never blocks either side, every chord started is released in full, and nothing is
// left sounding (run under ThreadSanitizer with the tsan preset).
TEST (KeyboardChordPlayer, TablesPublishedWhileKeysArePlayed)
{
    nubo::KeyboardChordPlayer player;
    std::atomic<bool> done { false };
    nubo::test::NoteBalance balance;

    std::thread audio ([&] {
        nubo::test::RandomKeys keys (11, 40, 40, 90);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int block = 0; block < 4000; ++block)
        {
            midi.clear();
            keys.addToggles (midi, 4, 1);

            if (block == 3999)
                keys.releaseAll (midi, 10);

            player.process (midi, 4096);
            balance.count (midi);
        }

        done = true;
    });

    nubo::PitchChordManager setUp (nullptr);
    const char* chords[] = { "Maj", "m7", "9", "dim", "---" };

    for (int i = 0; ! done; ++i)
    {
        setUp.setChordName (chords[i % 5]);
        setUp.setMidiChannel (1 + i % 4);
        setUp.setMainKey (i % 12);
        player.publish (nubo::buildKeyboardChordTable (setUp, nubo::keyboardChordModeFromInt (i % 3)), (juce::uint64) i);
    }

    audio.join();

    EXPECT_EQ (player.getSoundingNoteCount(), 0);
    EXPECT_EQ (balance.unbalanced(), (std::map<std::pair<int, int>, int> {})) << "(channel, note) -> ons - offs";
}

TEST (KeyboardChordTable, ChordPerKeyAndDegreesFromTheSetUp)
{
    nubo::PitchChordManager setUp (nullptr);
    setUp.setChordName ("min");
    setUp.setMidiChannel (4);

    const auto perKey = nubo::buildKeyboardChordTable (setUp, nubo::KeyboardChordMode::chordPerKey);
    EXPECT_TRUE (perKey.entries[62].trigger);
    EXPECT_EQ (perKey.entries[62].channel, 4);
    EXPECT_EQ (perKey.entries[62].count, 3);
    EXPECT_EQ (perKey.entries[62].pitches[1], 65);
    // Near the top of the keyboard only the tones that exist are kept (the minor chord on 125: only 125 itself).
    EXPECT_EQ (perKey.entries[125].count, 1);
    EXPECT_EQ (perKey.entries[125].pitches[0], 125);
    EXPECT_EQ (perKey.entries[0].count, 3);

    setUp.setMainKey (3); // E♭ major
    const auto degrees = nubo::buildKeyboardChordTable (setUp, nubo::KeyboardChordMode::scaleDegrees);
    EXPECT_FALSE (degrees.entries[61].trigger); // a black key
    EXPECT_EQ (degrees.entries[60].degree, 0);
    EXPECT_EQ (degrees.entries[60].root, 63);
    EXPECT_EQ (degrees.entries[62].degree, 1);
    EXPECT_EQ (degrees.entries[62].root, 65); // ii of E♭: F minor
    EXPECT_EQ (degrees.entries[62].pitches[1], 68);
    EXPECT_EQ (nubo::degreeNumeral (4), "V");

    EXPECT_FALSE (nubo::buildKeyboardChordTable (setUp, nubo::KeyboardChordMode::off).entries[60].trigger);
    EXPECT_EQ (nubo::keyboardChordModeFromInt (7), nubo::KeyboardChordMode::off);
}

/** Key 60 on any channel plays C E G on channel 3; every other key passes through. */
nubo::KeyboardChordTable cMajorOnKey60()
{
    nubo::KeyboardChordTable table;
    table.mode = nubo::KeyboardChordMode::chordPerKey;
    auto& entry = table.entries[60];
    entry.trigger = true;
    entry.channel = 3;
    entry.count = 3;
    entry.root = 60;
    entry.pitches = { 60, 64, 67 };
    return table;
}

using Lines = std::vector<std::string>;

/** Plays blocks through one player; a block given no capacity gets plenty of room. */
struct PlayerRun
{
    nubo::KeyboardChordPlayer player;
    std::map<std::pair<int, int>, int> balance; // note-ons less note-offs, per channel and pitch

    explicit PlayerRun (const nubo::KeyboardChordTable& table) { player.publish (table, 1); }

    Lines play (std::initializer_list<std::pair<int, juce::MidiMessage>> events, int fillerEvents = 0, int spareBytes = -1)
    {
        juce::MidiBuffer midi;
        midi.ensureSize (1 << 16);

        for (const auto& [time, message] : events)
            midi.addEvent (message, time);

        // Dense controllers fill the block, as pitch bend or MPE would.
        for (int i = 0; i < fillerEvents; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i & 127), 50);

        const int capacity = spareBytes < 0 ? 4096 : (int) midi.data.size() + spareBytes;
        player.process (midi, capacity);

        Lines lines;
        for (const auto meta : midi)
        {
            const auto m = meta.getMessage();
            if (m.isNoteOn())
                ++balance[{ m.getChannel(), m.getNoteNumber() }];
            else if (m.isNoteOff())
                --balance[{ m.getChannel(), m.getNoteNumber() }];

            if (! m.isControllerOfType (1))
                lines.push_back (std::to_string (meta.samplePosition) + ": " + nubo::test::describe (m));
        }

        return lines;
    }

    bool balanced() const
    {
        for (const auto& entry : balance)
            if (entry.second != 0)
                return false;
        return true;
    }
};

using juce::MidiMessage;

// A key released and pressed again in a block too full for its note-offs: the note-offs go out
// first at the start of the next block, then the new press; nothing is left sounding.
TEST (KeyboardChordPlayer, AKeyPressedAgainInAFullBlockWaitsForItsNoteOffs)
{
    const Lines chordOn { "0: note-on C3 vel 100 ch 3", "0: note-on E3 vel 100 ch 3", "0: note-on G3 vel 100 ch 3" };
    const Lines chordOff { "0: note-off C3 vel 0 ch 3", "0: note-off E3 vel 0 ch 3", "0: note-off G3 vel 0 ch 3" };

    PlayerRun run (cMajorOnKey60());
    EXPECT_EQ (run.play ({ { 0, MidiMessage::noteOn (1, 60, (juce::uint8) 100) } }), chordOn);

    // Room for less than the chord's three note-offs.
    EXPECT_EQ (run.play ({ { 10, MidiMessage::noteOff (1, 60) }, { 20, MidiMessage::noteOn (1, 60, (juce::uint8) 100) } }, 200, 20), Lines {});
    EXPECT_EQ (run.player.getSoundingNoteCount(), 3);

    Lines next = chordOff;
    next.insert (next.end(), chordOn.begin(), chordOn.end());
    EXPECT_EQ (run.play ({}), next);

    EXPECT_EQ (run.play ({ { 5, MidiMessage::noteOff (1, 60) } }), (Lines { "5: note-off C3 vel 0 ch 3", "5: note-off E3 vel 0 ch 3", "5: note-off G3 vel 0 ch 3" }));
    EXPECT_EQ (run.player.getSoundingNoteCount(), 0);
    EXPECT_TRUE (run.balanced());

    // Pressed and released again in the same full block: only the note-offs follow.
    PlayerRun twice (cMajorOnKey60());
    twice.play ({ { 0, MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    twice.play ({ { 10, MidiMessage::noteOff (1, 60) }, { 20, MidiMessage::noteOn (1, 60, (juce::uint8) 100) }, { 30, MidiMessage::noteOff (1, 60) } }, 200, 20);
    EXPECT_EQ (twice.play ({}), chordOff);
    EXPECT_EQ (twice.player.getSoundingNoteCount(), 0);
    EXPECT_TRUE (twice.balanced());
}

// A host's all-notes-off (CC 123) or all-sound-off (CC 120) ends the chords of keys on that channel
// and the chords sounding on it; it passes through after their note-offs, and the key's own release
// later finds nothing left to end.
TEST (KeyboardChordPlayer, AllNotesOffAndAllSoundOffEndTheChordsOfTheirChannel)
{
    struct Case
    {
        const char* name;
        MidiMessage message;
        bool ends;
    };

    const Case cases[] = {
        { "all notes off on the key's channel", MidiMessage::allNotesOff (2), true },
        { "all sound off on the key's channel", MidiMessage::allSoundOff (2), true },
        { "all notes off on the chord's channel", MidiMessage::allNotesOff (3), true },
        { "all sound off on the chord's channel", MidiMessage::allSoundOff (3), true },
        { "all notes off on another channel", MidiMessage::allNotesOff (5), false },
        { "reset all controllers", MidiMessage::controllerEvent (2, 121, 0), false },
    };

    for (const auto& c : cases)
    {
        PlayerRun run (cMajorOnKey60());
        run.play ({ { 0, MidiMessage::noteOn (2, 60, (juce::uint8) 100) } });

        const auto passed = std::to_string (7) + ": " + nubo::test::describe (c.message);
        const auto lines = run.play ({ { 7, c.message } });

        if (c.ends)
        {
            EXPECT_EQ (lines, (Lines { "7: note-off C3 vel 0 ch 3", "7: note-off E3 vel 0 ch 3", "7: note-off G3 vel 0 ch 3", passed })) << c.name;
            EXPECT_EQ (run.player.getSoundingNoteCount(), 0) << c.name;
            EXPECT_EQ (run.play ({ { 3, MidiMessage::noteOff (2, 60) } }), Lines {}) << c.name;
        }
        else
        {
            EXPECT_EQ (lines, Lines { passed }) << c.name;
            EXPECT_EQ (run.player.getSoundingNoteCount(), 3) << c.name;
            run.play ({ { 3, MidiMessage::noteOff (2, 60) } });
        }

        EXPECT_TRUE (run.balanced()) << c.name;

        // The key plays again as usual.
        EXPECT_EQ (run.play ({ { 1, MidiMessage::noteOn (2, 60, (juce::uint8) 90) } }).size(), 3u) << c.name;
    }
}

// Tables built on two threads may be published in either order: a table built from an older
// set-up never replaces a newer one, on the message thread or in the audio thread's blocks.
TEST (KeyboardChordPlayer, ATableOlderThanThePublishedOneIsDropped)
{
    auto newer = cMajorOnKey60();
    auto older = cMajorOnKey60();
    older.entries[60].channel = 9;

    nubo::KeyboardChordPlayer player;
    EXPECT_TRUE (player.publish (newer, 5));
    EXPECT_FALSE (player.publish (older, 4));
    EXPECT_EQ (player.getPublishedTable().entries[60].channel, 3);

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    midi.addEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    player.process (midi, 4096);
    ASSERT_EQ (midi.getNumEvents(), 3);
    for (const auto meta : midi)
        EXPECT_EQ (meta.getMessage().getChannel(), 3);

    // The same generation again replaces the table (a republish of the same set-up).
    EXPECT_TRUE (player.publish (older, 5));
    EXPECT_EQ (player.getPublishedTable().entries[60].channel, 9);
}

} // namespace
