/*
 * Checks that each chord-progression template, given a tonic, expands into the chords one would
 * write by hand. The table below is turned into ChordChoice values through chordOf, so build must
 * return roots from 60 with inversion 0 and octave 0, in template order. Row i of the table pairs
 * with template i, and getNumerals must return that row's numeral text exactly. A second test
 * sweeps all twelve tonics and both name languages, then checks index clamping.
 */
#include "theory/ProgressionTemplates.h"

#include "HarmonyTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using nubo::ChordChoice;
using nubo::ProgressionTemplates;
using nubo::test::chordOf;
using nubo::test::u8;

namespace
{

// One chord of a row: a root note name and a chord-type name, both in the form chordOf accepts; a
// type missing from the tone table fails chordOf's check.
struct Written
{
    const char* root;
    const char* type;
};

// One row: the numeral text expected from getNumerals, then the chords in C and in E♭. The row's
// position must match the template's index.
struct TemplateCase
{
    const char* numerals;
    std::vector<Written> inC;
    std::vector<Written> inEFlat;
};

// Every template as one would write it by hand in C and in E♭ (minor templates in C minor and
// E♭ minor: C♭ is written B).
const std::vector<TemplateCase>& writtenByHand()
{
    // Built once on first call and returned by reference, so every test and loop pass reads the
    // same table without rebuilding it.
    static const std::vector<TemplateCase> cases = {
        { u8"I–V–vi–IV", { { "C", "Maj" }, { "G", "Maj" }, { "A", "min" }, { "F", "Maj" } }, { { u8"E♭", "Maj" }, { u8"B♭", "Maj" }, { "C", "min" }, { u8"A♭", "Maj" } } },
        { u8"vi–IV–I–V", { { "A", "min" }, { "F", "Maj" }, { "C", "Maj" }, { "G", "Maj" } }, { { "C", "min" }, { u8"A♭", "Maj" }, { u8"E♭", "Maj" }, { u8"B♭", "Maj" } } },
        { u8"I–vi–IV–V", { { "C", "Maj" }, { "A", "min" }, { "F", "Maj" }, { "G", "Maj" } }, { { u8"E♭", "Maj" }, { "C", "min" }, { u8"A♭", "Maj" }, { u8"B♭", "Maj" } } },
        { u8"ii7–V7–I△7", { { "D", "m7" }, { "G", "7" }, { "C", u8"△7" } }, { { "F", "m7" }, { u8"B♭", "7" }, { u8"E♭", u8"△7" } } },
        { u8"iiø7–V7–i", { { "D", u8"m7¯5" }, { "G", "7" }, { "C", "min" } }, { { "F", u8"m7¯5" }, { u8"B♭", "7" }, { u8"E♭", "min" } } },
        { u8"I–IV–V–I", { { "C", "Maj" }, { "F", "Maj" }, { "G", "Maj" }, { "C", "Maj" } }, { { u8"E♭", "Maj" }, { u8"A♭", "Maj" }, { u8"B♭", "Maj" }, { u8"E♭", "Maj" } } },
        { u8"I7–I7–I7–I7–IV7–IV7–I7–I7–V7–IV7–I7–V7",
          { { "C", "7" }, { "C", "7" }, { "C", "7" }, { "C", "7" }, { "F", "7" }, { "F", "7" }, { "C", "7" }, { "C", "7" }, { "G", "7" }, { "F", "7" }, { "C", "7" }, { "G", "7" } },
          { { u8"E♭", "7" }, { u8"E♭", "7" }, { u8"E♭", "7" }, { u8"E♭", "7" }, { u8"A♭", "7" }, { u8"A♭", "7" }, { u8"E♭", "7" }, { u8"E♭", "7" }, { u8"B♭", "7" }, { u8"A♭", "7" }, { u8"E♭", "7" }, { u8"B♭", "7" } } },
        { u8"I–V–vi–iii–IV–I–IV–V",
          { { "C", "Maj" }, { "G", "Maj" }, { "A", "min" }, { "E", "min" }, { "F", "Maj" }, { "C", "Maj" }, { "F", "Maj" }, { "G", "Maj" } },
          { { u8"E♭", "Maj" }, { u8"B♭", "Maj" }, { "C", "min" }, { "G", "min" }, { u8"A♭", "Maj" }, { u8"E♭", "Maj" }, { u8"A♭", "Maj" }, { u8"B♭", "Maj" } } },
        { u8"i–♭VII–♭VI–V", { { "C", "min" }, { u8"B♭", "Maj" }, { u8"A♭", "Maj" }, { "G", "Maj" } }, { { u8"E♭", "min" }, { u8"D♭", "Maj" }, { "B", "Maj" }, { u8"B♭", "Maj" } } },
        { u8"i–♭VI–♭III–♭VII", { { "C", "min" }, { u8"A♭", "Maj" }, { u8"E♭", "Maj" }, { u8"B♭", "Maj" } }, { { u8"E♭", "min" }, { "B", "Maj" }, { u8"G♭", "Maj" }, { u8"D♭", "Maj" } } },
        { u8"vi–ii–V–I", { { "A", "min" }, { "D", "min" }, { "G", "Maj" }, { "C", "Maj" } }, { { "C", "min" }, { "F", "min" }, { u8"B♭", "Maj" }, { u8"E♭", "Maj" } } },
        { u8"I–♭VII–IV–I", { { "C", "Maj" }, { u8"B♭", "Maj" }, { "F", "Maj" }, { "C", "Maj" } }, { { u8"E♭", "Maj" }, { u8"D♭", "Maj" }, { u8"A♭", "Maj" }, { u8"E♭", "Maj" } } },
        { u8"I–vi–ii–V", { { "C", "Maj" }, { "A", "min" }, { "D", "min" }, { "G", "Maj" } }, { { u8"E♭", "Maj" }, { "C", "min" }, { "F", "min" }, { u8"B♭", "Maj" } } },
    };
    return cases;
}

// Converts a row in order; chordOf fixes inversion and octave at 0, so build must return those
// same values for the vectors to compare equal.
std::vector<ChordChoice> chordsOf (const std::vector<Written>& written)
{
    std::vector<ChordChoice> chords;
    for (const auto& w : written)
        chords.push_back (chordOf (w.root, w.type));
    return chords;
}

TEST (ProgressionTemplates, EveryTemplateInCAndEFlatGivesTheChordsWrittenByHand)
{
    const auto& cases = writtenByHand();
    ASSERT_GE (ProgressionTemplates::getNumTemplates(), 12);
    // Equal counts keep cases[i] in range for every template index and make a template without a
    // hand-written row fail here.
    ASSERT_EQ (static_cast<size_t> (ProgressionTemplates::getNumTemplates()), cases.size());

    for (int i = 0; i < ProgressionTemplates::getNumTemplates(); ++i)
    {
        const auto& c = cases[static_cast<size_t> (i)];
        SCOPED_TRACE (c.numerals);
        EXPECT_EQ (ProgressionTemplates::getNumerals (i), u8 (c.numerals));
        EXPECT_EQ (ProgressionTemplates::build (i, 0), chordsOf (c.inC));
        // Tonic 3 is E♭, three semitones above C, so each E♭ chord is the C chord moved up three
        // semitones.
        EXPECT_EQ (ProgressionTemplates::build (i, 3), chordsOf (c.inEFlat));
        // Any integer names the same key.
        EXPECT_EQ (ProgressionTemplates::build (i, 3 - 24), chordsOf (c.inEFlat));
    }
}

TEST (ProgressionTemplates, RootsStayInOneOctaveAndNamesExistInBothLanguages)
{
    for (int tonic = 0; tonic < 12; ++tonic)
        for (int i = 0; i < ProgressionTemplates::getNumTemplates(); ++i)
            for (const auto& chord : ProgressionTemplates::build (i, tonic))
            {
                // Roots wrap into 60 to 71 for every tonic, e.g. tonic 11 (B) gives its V as F♯ at
                // 66 rather than 78.
                EXPECT_GE (chord.root, 60);
                EXPECT_LE (chord.root, 71);
                EXPECT_EQ (chord.inversion, 0);
                EXPECT_EQ (chord.octave, 0);
            }

    for (int i = 0; i < ProgressionTemplates::getNumTemplates(); ++i)
    {
        // Language 0 and 1 must each have a name, and the two must differ.
        EXPECT_FALSE (ProgressionTemplates::getName (i, 0).isEmpty());
        EXPECT_FALSE (ProgressionTemplates::getName (i, 1).isEmpty());
        EXPECT_NE (ProgressionTemplates::getName (i, 0), ProgressionTemplates::getName (i, 1));
    }

    // Out-of-range indexes read the nearest template.
    EXPECT_EQ (ProgressionTemplates::build (-5, 0), ProgressionTemplates::build (0, 0));
    EXPECT_EQ (ProgressionTemplates::build (1000, 0), ProgressionTemplates::build (ProgressionTemplates::getNumTemplates() - 1, 0));
}

} // namespace
