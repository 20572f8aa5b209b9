#include "theory/ChordRecognizer.h"

#include "theory/ChordToneTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{

using nubo::ChordRecognizer;

const juce::StringArray plainNames { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

/** "C4 Eb4 G#4" → MIDI numbers (C4 = 60). */
juce::Array<int> pitchesOf (const char* text)
{
    static const int letters[] = { 9, 11, 0, 2, 4, 5, 7 }; // A … G
    juce::Array<int> pitches;

    for (const auto& token : juce::StringArray::fromTokens (text, " ", ""))
    {
        int pc = letters[token[0] - 'A'];
        int i = 1;

        for (; token[i] == 'b' || token[i] == '#'; ++i)
            pc += token[i] == '#' ? 1 : -1;

        pitches.add ((token.substring (i).getIntValue() + 1) * 12 + pc);
    }

    return pitches;
}

struct Voicing
{
    const char* pitches;
    const char* expected; // UTF-8: the name box text
    bool fifthOmitted;
    const char* why;
};

// Written from music theory, C4 = 60. The name is root + chord type (+ "/" + bass when the bass is
// not the root); sets without a reading show their held names or "no chord".
const Voicing voicings[] = {
    // Triads: root position and both inversions.
    { "C4 E4 G4", u8"CMaj", false, "" },
    { "E4 G4 C5", u8"CMaj/E", false, "first inversion" },
    { "G3 C4 E4", u8"CMaj/G", false, "second inversion" },
    { "A3 C4 E4", u8"Amin", false, "" },
    { "C4 E4 A4", u8"Amin/C", false, "" },
    { "E4 A4 C5", u8"Amin/E", false, "" },
    { "B3 D4 F4", u8"Bdim", false, "" },
    { "D4 F4 B4", u8"Bdim/D", false, "not DmAdd13 without its fifth" },
    { "F4 B4 D5", u8"Bdim/F", false, "" },
    { "C4 F4 G4", u8"Csus4", false, "not Gsus4 over C: the bass is the root" },
    { "F4 G4 C5", u8"Csus4/F", false, "" },
    { "G3 C4 F4", u8"Csus4/G", false, "not G7sus4 without its fifth" },
    // The augmented triad divides the octave in three: every inversion is also an augmented
    // triad on its own bass, and the root in the bass wins.
    { "C4 E4 G#4", u8"Caug", false, "" },
    { "E4 G#4 C5", u8"Eaug", false, "symmetric" },
    { "Ab3 C4 E4", u8"Abaug", false, "symmetric" },
    // Sevenths.
    { "C4 E4 G4 B4", u8"C△7", false, "" },
    { "G3 B3 D4 F4", u8"G7", false, "" },
    { "D4 F4 A4 C5", u8"Dm7", false, "" },
    { "B3 D4 F4 A4", u8"Bm7¯5", false, "not DmAdd13 over B" },
    { "C4 Eb4 G4 B4", u8"Cm△7", false, "" },
    { "G3 C4 D4 F4", u8"G7sus4", false, "not Csus4Add9 over G" },
    { "B3 D4 F4 G4", u8"G7/B", false, "first inversion" },
    { "F3 G3 B3 D4", u8"G7/F", false, "third inversion" },
    { "E4 G4 B4 D5", u8"Em7", false, "not GAdd13 over E" },
    { "C4 E4 Bb4", u8"C7", true, "the shell of a dominant seventh" },
    // Added ninths, elevenths and thirteenths, full and with the fifth omitted.
    { "C4 E4 G4 D5", u8"CAdd9", false, "" },
    { "C4 E4 Bb4 D5", u8"C7Add9", true, u8"not BbAdd9¯5 over its ninth" },
    { "C4 E4 B4 D5", u8"C△7Add9", true, "" },
    { "G2 B3 F4 A4", u8"G7Add9", true, "" },
    { "A2 C4 E4 G4 B4", u8"Am7Add9", false, u8"not C△7Add13 over A" },
    { "C4 E4 G4 Bb4 F5", u8"C7Add11", false, u8"not F△7sus4Add9 over its fifth" },
    { "C4 E4 F4", u8"CAdd11", true, "" },
    { "C4 E4 B4 F5", u8"C△7Add11", true, "" },
    { "C4 E4 G4 A5", u8"CAdd13", false, "the sixth chord" },
    { "C4 E4 Bb4 A5", u8"C7Add13", true, u8"AmAdd¯9 over C costs as much; the root in the bass wins" },
    // Octave doublings never change the reading.
    { "C3 C4 E4 G4 C5", u8"CMaj", false, "" },
    { "C3 G3 E4 G4 C5 E5", u8"CMaj", false, "" },
    { "E3 C4 E4 G4", u8"CMaj/E", false, "doubled third in the bass" },
    { "G2 G3 B3 D4 F4 G5", u8"G7", false, "" },
    // Spread voicings over three octaves and more.
    { "C2 G3 E5", u8"CMaj", false, "" },
    { "D2 C4 F#5 A5", u8"D7", false, "" },
    { "F2 A3 C5 E5", u8"F△7", false, "" },
    { "A1 E3 C5 G5", u8"Am7", false, "" },
    // Two notes, one note, and sets the 75 chord types do not hold.
    { "C4 G4", u8"C + G", false, "" },
    { "E4 C5", u8"E + C", false, "named from the bass up" },
    { "C3 C4 C5", u8"C", false, "" },
    { "C4 C#4 D4", u8"no chord", false, "a cluster" },
    // Genuinely ambiguous sets.
    { "C4 E4 G4 A4", u8"CAdd13", false, "Am7 over C costs an inversion; C in the bass decides" },
    { "A3 C4 E4 G4", u8"Am7", false, "CAdd13 over A would have its thirteenth in the bass" },
    { "C4 Eb4 Gb4 A4", u8"no chord", false,
      "a diminished seventh: there is no such type among the 75 and any of its tones could be the root" },
    { "C4 E4 B4 A5", u8"AmAdd9/C", false, u8"an exact chord over its third costs less than C△7Add13 without its fifth" },
};

TEST (ChordRecognizer, ReadsTheHandWrittenVoicings)
{
    for (const auto& v : voicings)
    {
        const auto result = ChordRecognizer::recognise (pitchesOf (v.pitches));
        EXPECT_EQ (ChordRecognizer::describe (result, plainNames), juce::String (juce::CharPointer_UTF8 (v.expected)))
            << v.pitches << " (" << v.why << ")";

        if (result.hasReading())
        {
            EXPECT_EQ (result.best().fifthOmitted, v.fifthOmitted) << v.pitches;
        }
    }
}

// The pitch-class rule: shuffling the pitches, moving any of them by octaves (the lowest stays
// lowest) or transposing the whole voicing moves the reading with it and changes nothing else.
TEST (ChordRecognizer, ReadingFollowsTranspositionAndIgnoresOrderAndDoublings)
{
    std::mt19937 random (7);

    for (const auto& v : voicings)
    {
        const auto base = pitchesOf (v.pitches);
        const auto expected = ChordRecognizer::recognise (base);

        for (int shift = -5; shift <= 6; ++shift)
        {
            std::vector<int> moved;
            const int lowest = *std::min_element (base.begin(), base.end());

            for (auto p : base)
            {
                moved.push_back (p + shift);

                if (p != lowest)
                    moved.push_back (p + shift + 12); // a doubling an octave up
            }

            std::shuffle (moved.begin(), moved.end(), random);
            const auto result = ChordRecognizer::recognise (moved.data(), (int) moved.size());

            ASSERT_EQ (result.numReadings, expected.numReadings) << v.pitches << " shift " << shift;
            EXPECT_EQ (result.bassClass, (expected.bassClass + shift + 12) % 12);

            if (expected.hasReading())
            {
                EXPECT_EQ (result.best().chordType, expected.best().chordType) << v.pitches << " shift " << shift;
                EXPECT_EQ (result.best().rootClass, (expected.best().rootClass + shift + 12) % 12) << v.pitches;
            }
        }
    }
}

TEST (ChordRecognizer, RankingOrdersEveryReading)
{
    // C E G A: the sixth chord first, then A minor seventh over C.
    auto result = ChordRecognizer::recognise (pitchesOf ("C4 E4 G4 A4"));
    ASSERT_EQ (result.numReadings, 2);
    EXPECT_EQ (ChordRecognizer::nameOf (result.readings[1], plainNames), "Am7/C");
    EXPECT_EQ (result.readings[0].cost, 0);
    EXPECT_EQ (result.readings[1].cost, 1);

    // A major triad is also u8"Add¯11" (its third doubled) and E minor with a lowered thirteenth and
    // no fifth: the plain name first, the cheaper of the others next.
    result = ChordRecognizer::recognise (pitchesOf ("C4 E4 G4"));
    ASSERT_GE (result.numReadings, 3);
    EXPECT_EQ (ChordRecognizer::nameOf (result.readings[0], plainNames), "CMaj");
    EXPECT_EQ (ChordRecognizer::nameOf (result.readings[1], plainNames), juce::String (juce::CharPointer_UTF8 (u8"CAdd¯11")));
    EXPECT_EQ (ChordRecognizer::nameOf (result.readings[2], plainNames), juce::String (juce::CharPointer_UTF8 (u8"EmAdd¯13/C")));

    for (int i = 1; i < result.numReadings; ++i)
        EXPECT_LE (result.readings[i - 1].cost, result.readings[i].cost);
}

TEST (ChordRecognizer, DiatonicFlagFollowsTheKey)
{
    const auto pitches = pitchesOf ("D4 F#4 A4 C5");
    EXPECT_TRUE (ChordRecognizer::recognise (pitches, 7).best().diatonic);  // D7 in G major
    EXPECT_FALSE (ChordRecognizer::recognise (pitches, 0).best().diatonic); // F# is not in C major
    EXPECT_FALSE (ChordRecognizer::recognise (pitches).best().diatonic);    // no key given

    // The key decides between readings that hold the same notes: C E♭ B♭ without a fifth is the
    // seventh degree of D♭ major (Cm7¯5) and the sixth of E♭ major (Cm7).
    const auto shell = pitchesOf ("C4 Eb4 Bb4");
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise (shell, 1), plainNames), juce::String (juce::CharPointer_UTF8 (u8"Cm7¯5")));
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise (shell, 3), plainNames), "Cm7");
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise (shell), plainNames), "Cm7");
}

TEST (ChordRecognizer, InversionThatPutsTheBassLowest)
{
    const struct
    {
        const char* pitches;
        int inversion;
    } cases[] = {
        { "C4 E4 G4", 0 },
        { "E4 G4 C5", 1 },
        { "G3 C4 E4", 2 },
        { "Bb3 C4 E4 G4", 3 },
        { "F4 G4 C5", 1 },
        { "B3 D4 F4 G4", 1 },
        { "F3 G3 B3 D4", 3 },
        { "C4 E4 G4 A4", 0 },
        { "E3 C4 G4 D5", 1 },
    };

    for (const auto& c : cases)
    {
        const auto result = ChordRecognizer::recognise (pitchesOf (c.pitches));
        ASSERT_TRUE (result.hasReading()) << c.pitches;
        EXPECT_EQ (result.best().inversionForBass(), c.inversion) << c.pitches;
    }

    // A ninth in the bass: no inversion puts it lowest (C△7Add9 over D).
    nubo::ChordReading overNinth;
    overNinth.rootClass = 0;
    overNinth.chordType = nubo::ChordToneTable::indexOf (juce::String (juce::CharPointer_UTF8 (u8"△7Add9")));
    overNinth.bassClass = 2;
    ASSERT_GT (overNinth.chordType, 0);
    EXPECT_EQ (overNinth.inversionForBass(), -1);
    overNinth.bassClass = 11;
    EXPECT_EQ (overNinth.inversionForBass(), 3);
}

TEST (ChordRecognizer, EmptyAndOutOfRangeInputIsSafe)
{
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise (nullptr, 5), plainNames), "");
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise ({}), plainNames), "");

    const int hostile[] = { -1, 128, 1000, -500, 60, 64, 67 };
    const auto result = ChordRecognizer::recognise (hostile, 7);
    EXPECT_EQ (ChordRecognizer::describe (result, plainNames), "CMaj");
    EXPECT_EQ (result.bassClass, 0);

    // Every pitch class held: nothing among the 75 types, no crash, no overflow of the readings.
    juce::Array<int> all;
    for (int p = 60; p < 72; ++p)
        all.add (p);
    EXPECT_EQ (ChordRecognizer::describe (ChordRecognizer::recognise (all), plainNames), "no chord");
}

TEST (ChordRecognizer, EveryChordTypeInRootPositionReadsAsItselfOrAnEqualSet)
{
    // Built from the table: each type on D, root lowest. The reading must hold exactly the same
    // pitch classes with D as its root (a few entries share their set: u8"Add¯11" is "Maj").
    for (int t = 0; t < nubo::ChordToneTable::numEntries; ++t)
    {
        const auto& entry = nubo::ChordToneTable::getEntry (t);
        juce::Array<int> pitches;

        for (int i = 0; i < entry.numTones; ++i)
            pitches.add (50 + entry.semitones[i]);

        const auto result = ChordRecognizer::recognise (pitches);
        ASSERT_TRUE (result.hasReading()) << entry.name;
        EXPECT_EQ (result.best().rootClass, 2) << entry.name;
        EXPECT_EQ (ChordRecognizer::maskOf (result.best().chordType, 2), ChordRecognizer::maskOf (t, 2)) << entry.name;
    }
}

} // namespace
