/*
 * Checks that RomanNumeral::of names a chord by its scale degree in a HarmonyKey: diatonic triads
 * and sevenths, borrowed and chromatic chords, secondary dominants, minor keys and, where no
 * numeral fits, a plain chord name spelled for the key. Chords are built by chordOf from root and
 * type names, and each case list runs through expectNumerals against one key. Later tests show
 * that inversion, octave and root octave leave the numeral alone, that moving chord and key
 * together keeps it, and that HarmonyKey::fromChordState reads tonic and mode from a scale.
 */
#include "theory/HarmonyKey.h"
#include "theory/PitchScale.h"
#include "theory/RomanNumeral.h"

#include "HarmonyTestHelpers.h"

#include <gtest/gtest.h>

using nubo::HarmonyKey;
using nubo::RomanNumeral;
using nubo::test::chordOf;
using nubo::test::u8;

namespace
{

// One expectation: root and type names as chordOf takes them, and the exact UTF-8 numeral text
// expected.
struct NumeralCase
{
    const char* root;
    const char* type;
    const char* numeral;
};

// Checks every case against the same key and tags a failure with its root and type, since one call
// covers many chords.
void expectNumerals (const HarmonyKey& key, std::initializer_list<NumeralCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ (RomanNumeral::of (chordOf (c.root, c.type), key), u8 (c.numeral)) << c.root << " " << c.type;
}

// Numeral case follows chord quality: major and dominant chords get upper case, minor lower case,
// diminished adds ° and the half-diminished seventh becomes ø7.
TEST (RomanNumeral, DiatonicTriadsAndSeventhsOfCMajor)
{
    expectNumerals (HarmonyKey::major (0), {
                                               { "C", "Maj", "I" },
                                               { "D", "min", "ii" },
                                               { "E", "min", "iii" },
                                               { "F", "Maj", "IV" },
                                               { "G", "Maj", "V" },
                                               { "A", "min", "vi" },
                                               { "B", "dim", u8"vii°" },
                                               { "C", u8"△7", u8"I△7" },
                                               { "D", "m7", "ii7" },
                                               { "E", "m7", "iii7" },
                                               { "F", u8"△7", u8"IV△7" },
                                               { "G", "7", "V7" },
                                               { "A", "m7", "vi7" },
                                               { "B", u8"m7¯5", u8"viiø7" },
                                           });
}

// The same fourteen chords moved up three semitones give identical numerals, so the reading
// depends on the distance from the tonic, not on letter names.
TEST (RomanNumeral, DiatonicTriadsAndSeventhsOfEFlatMajor)
{
    expectNumerals (HarmonyKey::major (3), {
                                               { u8"E♭", "Maj", "I" },
                                               { "F", "min", "ii" },
                                               { "G", "min", "iii" },
                                               { u8"A♭", "Maj", "IV" },
                                               { u8"B♭", "Maj", "V" },
                                               { "C", "min", "vi" },
                                               { "D", "dim", u8"vii°" },
                                               { u8"E♭", u8"△7", u8"I△7" },
                                               { "F", "m7", "ii7" },
                                               { "G", "m7", "iii7" },
                                               { u8"A♭", u8"△7", u8"IV△7" },
                                               { u8"B♭", "7", "V7" },
                                               { "C", "m7", "vi7" },
                                               { "D", u8"m7¯5", u8"viiø7" },
                                           });
}

// Chords outside the key carry ♭ or ＃ before the degree measured on the major scale, e.g. A♭ is a
// semitone below A, the sixth degree of C, hence ♭VI; type suffixes such as sus4 or Add9 follow
// the numeral.
TEST (RomanNumeral, BorrowedAndChromaticChordsInCMajor)
{
    expectNumerals (HarmonyKey::major (0), {
                                               { "C", "min", "i" }, { "F", "min", "iv" }, { u8"E♭", "Maj", u8"♭III" }, { u8"A♭", "Maj", u8"♭VI" }, { u8"B♭", "Maj", u8"♭VII" }, { u8"B♭", "7", u8"♭VII7" }, // leads to E♭, which is no diatonic triad
                                               { "D", u8"m7¯5", u8"iiø7" },
                                               { u8"D♭", "Maj", u8"♭II" }, // Neapolitan
                                               { u8"D♭", "7", u8"♭II7" },  // tritone substitute of G7
                                               { u8"F＃", "dim", u8"＃iv°" },
                                               { u8"F＃", u8"m7¯5", u8"＃ivø7" },
                                               { "C", "aug", "I+" },
                                               { "G", "sus4", "Vsus4" },
                                               { "C", "Add9", "IAdd9" },
                                               { "D", "m7Add9", "ii7Add9" },
                                               { "G", "7Add9", "V7Add9" }, // G B D F A: all in C major
                                           });
}

// A dominant chord a fifth above a diatonic degree is written as V over that degree, e.g. in E♭
// major F7 lies a fifth above B♭, the V, giving V7/V; extensions stay on the V, as in V7Add¯9/V.
TEST (RomanNumeral, SecondaryDominants)
{
    expectNumerals (HarmonyKey::major (0), {
                                               { "D", "Maj", "V/V" }, { "D", "7", "V7/V" }, { "A", "7", "V7/ii" }, { "E", "7", "V7/vi" }, { "E", "Maj", "V/vi" }, { "B", "7", "V7/iii" }, { "C", "7", "V7/IV" }, { "D", u8"7Add¯9", u8"V7Add¯9/V" }, { "G", "7", "V7" }, // the dominant of the tonic is plain V7
                                           });
    expectNumerals (HarmonyKey::major (3), {
                                               { "F", "7", "V7/V" },
                                               { "C", "7", "V7/ii" },
                                               { "G", "7", "V7/vi" },
                                               { u8"E♭", "7", "V7/IV" },
                                           });
}

// Minor keys keep major-scale degree numbers, so E♭ is ♭III and A♭ is ♭VI, while case still
// follows quality: v for G minor, V for G major. F7, a fifth above B♭, becomes V7/♭VII.
TEST (RomanNumeral, MinorKeysReadAgainstTheMajorScale)
{
    expectNumerals (HarmonyKey::minorKey (0), {
                                                  { "C", "min", "i" },
                                                  { "D", "dim", u8"ii°" },
                                                  { "D", u8"m7¯5", u8"iiø7" },
                                                  { u8"E♭", "Maj", u8"♭III" },
                                                  { "F", "min", "iv" },
                                                  { "G", "min", "v" },
                                                  { "G", "Maj", "V" },
                                                  { "G", "7", "V7" }, // harmonic minor: diatonic
                                                  { u8"A♭", "Maj", u8"♭VI" },
                                                  { u8"B♭", "Maj", u8"♭VII" },
                                                  { u8"B♭", "7", u8"♭VII7" }, // natural minor: diatonic
                                                  { "B", "dim", u8"vii°" },
                                                  { "D", "7", "V7/V" },
                                                  { "C", "7", "V7/iv" },
                                                  { "F", "7", u8"V7/♭VII" },
                                              });
}

// With no degree reading the result is root name plus type name, spelled by the key: ＃ in C major,
// ♭ in F major and in C minor.
TEST (RomanNumeral, PlainNameWhereNoNumeralFits)
{
    expectNumerals (HarmonyKey::major (0), {
                                               { u8"C＃", "min", u8"C＃min" }, { u8"F＃", "Maj", u8"F＃Maj" }, { u8"F＃", "7", u8"F＃7" }, // would lead to B, the diminished vii°
                                           });
    // F major spells flat.
    expectNumerals (HarmonyKey::major (5), { { u8"G♭", "min", u8"G♭min" } });
    // C minor spells like E♭ major.
    expectNumerals (HarmonyKey::minorKey (0), { { u8"D♭", "min", u8"D♭min" } });

    // A negative root and a type index far past the table still give a name; the test expects the
    // type to read as Maj, giving BMaj.
    nubo::ChordChoice hostile;
    hostile.root = -1; // pitch class 11
    hostile.chordType = 999;
    EXPECT_EQ (RomanNumeral::of (hostile, HarmonyKey::major (0)), u8 (u8"BMaj"));
}

TEST (RomanNumeral, InversionOctaveAndRootOctaveDoNotChangeIt)
{
    const auto key = HarmonyKey::major (0);
    // Inversion 3 and octave −2 are set here; neither may change the numeral.
    auto chord = chordOf ("A", "7", 3, -2);
    EXPECT_EQ (RomanNumeral::of (chord, key), u8 ("V7/ii"));
    // Two octaves up keeps pitch class 9, A, so the reading stays V7/ii.
    chord.root += 24;
    EXPECT_EQ (RomanNumeral::of (chord, key), u8 ("V7/ii"));
    // The overload taking tonic and minor flag directly must agree with passing the key.
    EXPECT_EQ (RomanNumeral::of (chord, 0, false), u8 ("V7/ii"));
    // Tonic 12 names the same key as 0, so B♭ stays ♭VII.
    EXPECT_EQ (RomanNumeral::of (chordOf (u8"B♭", "Maj"), 12, true), u8 (u8"♭VII"));
}

TEST (RomanNumeral, EveryKeyReadsLikeC)
{
    // A chord and its key moved together by any interval keep their numeral.
    const char* const roots[] = { "C", "D", "E", "F", "G", "A", "B", u8"E♭", u8"A♭", u8"B♭", u8"D♭", u8"F＃" };
    const char* const types[] = { "Maj", "min", "7", "m7", u8"m7¯5", "dim", u8"△7", "Add9" };

    for (const bool minor : { false, true })
        for (const auto* root : roots)
            for (const auto* type : types)
            {
                // The reference reading is taken with tonic 0; each shift then raises root and
                // tonic together by 1 to 11 semitones, e.g. A7 shifted by 3 is C7 in E♭ major and
                // must still read V7/ii.
                const auto inC = chordOf (root, type);
                const auto expected = RomanNumeral::of (inC, HarmonyKey { 0, minor });

                // A result starting with a letter from A to G is a plain name; numerals start with
                // I, V, i, v, ♭ or ＃, none of which is in that set.
                if (juce::String ("ABCDEFG").containsChar (expected[0]))
                    continue; // a plain name, spelled as each key spells

                for (int shift = 1; shift < 12; ++shift)
                {
                    auto moved = inC;
                    moved.root += shift;
                    EXPECT_EQ (RomanNumeral::of (moved, HarmonyKey { shift, minor }), expected) << root << type << " +" << shift;
                }
            }
}

TEST (HarmonyKey, MinorOrMajorFromTheChordStateScale)
{
    using Info = nubo::PitchScale_Info;
    struct Case
    {
        const nubo::PitchScale& scale;
        bool minor;
    };
    const Case cases[] = {
        { Info::Scale_7th_Major, false },
        { Info::Scale_7th_Dorian, true },
        { Info::Scale_7th_Phrygian, true },
        { Info::Scale_7th_Lydian, false },
        { Info::Scale_7th_Mixolydian, false },
        { Info::Scale_7th_Minor, true },
        { Info::Scale_7th_Locrian, true },
        { Info::Scale_7th_Harmonic_Minor, true },
        { Info::Scale_7th_Melodic_Minor, true },
        { Info::Scale_5th_Major_Pentatonic, false },
        { Info::Scale_5th_Minor_Pentatonic, true },
        { Info::Scale_12th_All_Chromatic, false },
    };

    for (const auto& c : cases)
    {
        // Tonic 15 must reduce to 3. The table expects minor exactly for the scales whose third
        // above the tonic is minor, and counts the all-chromatic scale as major.
        const auto key = HarmonyKey::fromChordState (15, c.scale);
        EXPECT_EQ (key.minor, c.minor) << c.scale.getName();
        EXPECT_EQ (key.tonic, 3);
    }
}

} // namespace
