/*
 * Checks that a ProgressionSet written by toText reads back through fromText as an equal set with
 * identical text, and that text which is malformed, out of range or oversized reads as limited
 * values or an empty set. It also checks how ProgressionChord::limitLength snaps lengths to the
 * sixteenth grid, and how a Progression sums chord lengths into start offsets and a total. Most
 * tests start from sampleSet, so every stored field is given a non-default value before the round
 * trip.
 */
#include "performance/ChordProgression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using nubo::ProgressionChord;
using nubo::ProgressionSet;

// Builds a set in which armed, shown, a locked chord, a custom note order, a rest and two
// different progressions are all present, so that losing any of them on a round trip makes the
// comparison fail.
ProgressionSet sampleSet()
{
    ProgressionSet set;
    set.armed = true;
    set.shown = 1;

    ProgressionChord a;
    a.chord = { 62, 12, 1, -1 };
    a.noteOrder = "Bass,Top";
    a.length = 0.75;
    a.locked = true;

    // Progression 0 holds a default chord (length 4), a rest of length 2 and chord a (length
    // 0.75). The last test sums these lengths.
    set.progressions[0].chords = { ProgressionChord {}, ProgressionChord::makeRest (2.0), a };
    set.progressions[3].chords = { a };
    return set;
}

TEST (ProgressionSet, StoredFormReadsBackToTheSameSetAndText)
{
    const auto set = sampleSet();
    const auto text = set.toText();

    const auto read = ProgressionSet::fromText (text);
    // Both the set and the rewritten text are compared, so reading must neither lose values nor
    // reorder or reformat attributes.
    EXPECT_EQ (read, set);
    EXPECT_EQ (read.toText(), text);
    EXPECT_TRUE (text.startsWith ("<Progressions armed=\"1\" shown=\"1\">")) << text;
    // A rest is written with only its rest flag and length, and the length 2.0 prints as "2".
    EXPECT_TRUE (text.contains ("<Chord rest=\"1\" length=\"2\"/>")) << text;
}

TEST (ProgressionSet, AnEmptySetStoresNothing)
{
    EXPECT_TRUE (ProgressionSet().isEmpty());
    // A set with nothing in it writes an empty string, but setting only armed is enough to make it
    // non-empty.
    EXPECT_EQ (ProgressionSet().toText(), juce::String());

    ProgressionSet armed;
    armed.armed = true;
    EXPECT_FALSE (armed.toText().isEmpty());
}

TEST (ProgressionSet, PlayingAToDInARowIsStoredOnlyWhenChosen)
{
    auto set = sampleSet();
    // Sets where chained is false write no chain attribute, so their text matches sets written
    // before chaining existed.
    EXPECT_FALSE (set.toText().contains ("chain")); // sets that never chose it read and write as before

    set.chained = true;
    const auto text = set.toText();
    // The chain attribute follows armed and shown.
    EXPECT_TRUE (text.startsWith ("<Progressions armed=\"1\" shown=\"1\" chain=\"1\">")) << text;
    EXPECT_EQ (ProgressionSet::fromText (text), set);

    ProgressionSet onlyChained;
    onlyChained.chained = true;
    // Chained alone makes a set non-empty and survives a round trip.
    EXPECT_FALSE (onlyChained.isEmpty());
    EXPECT_EQ (ProgressionSet::fromText (onlyChained.toText()), onlyChained);
    // A chain value that is not a number reads as false.
    EXPECT_FALSE (ProgressionSet::fromText ("<Progressions chain=\"nonsense\"/>").chained);
}

TEST (ProgressionSet, HostileTextGivesLimitedValuesOrAnEmptySet)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* expected; // the set stored again
    };

    // Each expected string is the result of reading the text and writing it again. The defaults
    // that get filled in are type 0, inversion 0, octave 0, order Normal and length 4. Letter 4
    // and shown 9 are outside the ranges the reader accepts, so the whole set comes out empty.
    // When two progressions share a letter, only the first is kept. In the absurd case, root -5
    // becomes 0, inversion 44 becomes 3, octave -99 becomes -4, order x becomes Normal, a NaN
    // length becomes 4, root 99999999999 becomes 127 and length 1e400 becomes 16. The rest keeps
    // only its length, limited from -3 up to 0.25.
    const Case cases[] = {
        { "not XML", "<Progressions><Progression", "" },
        { "another element", "<Other armed=\"1\"/>", "" },
        { "letter and shown out of range", "<Progressions shown=\"9\"><Progression letter=\"4\"><Chord/></Progression></Progressions>", "" },
        { "second progression of a letter ignored",
          "<Progressions><Progression letter=\"1\"><Chord root=\"60\"/></Progression><Progression letter=\"1\"><Chord root=\"62\"/></Progression></Progressions>",
          "<Progressions><Progression letter=\"1\"><Chord root=\"60\" type=\"0\" inversion=\"0\" octave=\"0\" order=\"Normal\" length=\"4\"/></Progression></Progressions>" },
        { "absurd values limited",
          "<Progressions><Progression letter=\"0\"><Chord root=\"-5\" type=\"75\" inversion=\"44\" octave=\"-99\" order=\"x\" length=\"nan\"/>"
          "<Chord root=\"99999999999\" type=\"-1\" length=\"1e400\"/><Chord length=\"-3\" rest=\"1\"/></Progression></Progressions>",
          "<Progressions><Progression letter=\"0\"><Chord root=\"0\" type=\"0\" inversion=\"3\" octave=\"-4\" order=\"Normal\" length=\"4\"/>"
          "<Chord root=\"127\" type=\"0\" inversion=\"0\" octave=\"0\" order=\"Normal\" length=\"16\"/><Chord rest=\"1\" length=\"0.25\"/></Progression></Progressions>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ProgressionSet::fromText (c.text).toText(), juce::String (c.expected));
    }
}

TEST (ProgressionSet, AbsurdCountsStopAtThirtyTwoChordsAndDeepNestingIsRefused)
{
    juce::String many ("<Progressions><Progression letter=\"2\">");

    // Writes 5000 chords into progression 2, with roots cycling through 40 to 89. Reading keeps
    // only the first maxChords of them.
    for (int i = 0; i < 5000; ++i)
        many << "<Chord root=\"" << (40 + i % 50) << "\"/>";

    many << "</Progression></Progressions>";
    const auto set = ProgressionSet::fromText (many);
    EXPECT_EQ ((int) set.progressions[2].chords.size(), nubo::Progression::maxChords);

    juce::String deep ("<Progressions>");
    // The text has 1000 nested Progression openings and never closes them. Reading refuses it and
    // returns a completely empty set.
    for (int i = 0; i < 1000; ++i)
        deep << "<Progression letter=\"0\">";

    EXPECT_TRUE (ProgressionSet::fromText (deep).isEmpty());
}

TEST (ProgressionChord, LengthsLieOnTheSixteenthGrid)
{
    // Lengths are limited to the range 0.25 to 16 and rounded to a multiple of 0.25. 0.37 lies
    // below the midpoint 0.375 and goes down to 0.25, while 0.38 goes up to 0.5. Negative values
    // and minus infinity become 0.25, plus infinity becomes 16, and NaN takes the default 4.
    const std::pair<double, double> cases[] = {
        { 0.0, 0.25 },
        { 0.1, 0.25 },
        { 0.37, 0.25 },
        { 0.38, 0.5 },
        { 3.9, 4.0 },
        { 16.0, 16.0 },
        { 17.0, 16.0 },
        { -1.0, 0.25 },
        { INFINITY, 16.0 },
        { -INFINITY, 0.25 },
        { std::nan (""), 4.0 },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (ProgressionChord::limitLength (in), out) << in;
}

TEST (ProgressionSet, StartsAndTotalAreTheSumsOfLengths)
{
    const auto set = sampleSet();
    // Chord 2 starts after the default chord (4) and the rest (2), so at 6. Adding chord a's 0.75
    // gives a total of 6.75.
    EXPECT_EQ (set.progressions[0].getStartOf (0), 0.0);
    EXPECT_EQ (set.progressions[0].getStartOf (2), 6.0);
    EXPECT_EQ (set.progressions[0].getTotalLength(), 6.75);
    // Letters are given for indices 0 to 3 only. Index 3 gives "D" and index 4 gives an empty
    // string.
    EXPECT_EQ (nubo::progressionLetter (3), "D");
    EXPECT_EQ (nubo::progressionLetter (4), "");
}

} // namespace
