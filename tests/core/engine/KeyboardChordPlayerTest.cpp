#include "engine/KeyboardChordPlayer.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "performance/PitchChordManager.h"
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
        player.publish (nubo::buildKeyboardChordTable (setUp, nubo::keyboardChordModeFromInt (i % 3)));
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

} // namespace
