/*
 * Names a chord in a key as a Roman numeral. of() tries its cases in order: an invalid chord type
 * gets the plain chord name; a secondary dominant is named "V…/" plus its target's numeral from
 * ofDiatonicTriad; a chord on degree 1 or 6 whose quality does not fit falls back to the plain
 * name; every other chord gets the degree numeral, cased by its third, followed by the quality
 * suffix. Qualities are read from a ChordToneTable entry's semitone offsets, with index 1 taken as
 * the third, 2 as the fifth and 3 as the seventh.
 */
#include "theory/RomanNumeral.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "theory/Define_PitchName.h"

namespace nubo
{

namespace
{
    bool validType (int chordType) noexcept
    {
        // Checked before each getEntry call on an incoming chord type, so a type outside the table
        // never indexes it.
        return juce::isPositiveAndBelow (chordType, ChordToneTable::numEntries);
    }

    /** The numeral of a degree in upper case; empty for the raised fourth / lowered fifth. */
    const juce::String& degreeNumeral (int degree)
    {
        // Indexed by semitones above the tonic; the lowered degrees carry "♭", and slot 6 reads
        // "＃IV".
        static const juce::String numerals[12] = {
            "I", utf8Text (u8"♭II"), "II", utf8Text (u8"♭III"), "III", "IV",
            utf8Text (u8"＃IV"), "V", utf8Text (u8"♭VI"), "VI", utf8Text (u8"♭VII"), "VII"
        };
        return numerals[pitchClassOf (degree)];
    }

    bool hasMinorThird (const ChordToneTable::Entry& chord) noexcept
    {
        // A second tone 3 semitones above the root is a minor third and 4 is a major third; any
        // other value, such as a fourth, counts as neither, so the numeral stays upper case.
        return chord.semitones[1] == 3;
    }
    bool hasMajorThird (const ChordToneTable::Entry& chord) noexcept
    {
        return chord.semitones[1] == 4;
    }
    bool hasDiminishedFifth (const ChordToneTable::Entry& chord) noexcept
    {
        return chord.semitones[2] == 6;
    }

    /** What follows the numeral: the chord-type name without its leading minor mark, with the
        triad and half-diminished marks of Roman analysis. */
    juce::String qualitySuffix (int chordType)
    {
        // The four triads take marks rather than their table names, and major and minor take no
        // mark because the case of the numeral already shows them.
        switch (chordType)
        {
            case ChordToneTable::majIndex:
            case ChordToneTable::minIndex:
                return {};
            case ChordToneTable::augIndex:
                return "+";
            case ChordToneTable::dimIndex:
                return utf8Text (u8"°");
            default:
                break;
        }

        // The index is looked up once, on the first call that reaches this line, and then reused.
        static const int halfDiminished = ChordToneTable::indexOf (utf8Text (u8"m7¯5"));

        if (chordType == halfDiminished)
            return utf8Text (u8"ø7");

        const auto& chord = ChordToneTable::getEntry (chordType);
        auto name = utf8Text (chord.name);

        // The leading 'm' is dropped only when the third is minor, so "m7" gives "7" after a
        // lower-case numeral ("ii7"), while a name starting with 'm' on any other chord is kept
        // whole.
        if (hasMinorThird (chord) && name.startsWithChar ('m'))
            name = name.substring (1);

        return name;
    }

    juce::String caseFor (const juce::String& numeral, const ChordToneTable::Entry& chord)
    {
        return hasMinorThird (chord) ? numeral.toLowerCase() : numeral;
    }

    juce::String plainName (const ChordChoice& chord, const HarmonyKey& key)
    {
        // An invalid chord type is named as a major chord, so the result still has a name after
        // the root; the root is spelled with flats or sharps as the key spells it.
        const auto type = validType (chord.chordType) ? chord.chordType : ChordToneTable::majIndex;
        return Define_PitchName::getPitchClassName (pitchClassOf (chord.root), key.spellsFlat())
            + utf8Text (ChordToneTable::getEntry (type).name);
    }

    /** The degree of the triad a secondary dominant leads to, or -1. */
    int secondaryTarget (const ChordChoice& chord, const HarmonyKey& key) noexcept
    {
        if (! validType (chord.chordType) || ! RomanNumeral::hasDominantQuality (chord.chordType))
            return -1;

        const auto& entry = ChordToneTable::getEntry (chord.chordType);

        if (key.isDiatonic (entry, chord.root))
            return -1;

        // A root a fifth above the target is 7 semitones up, so the target lies 5 semitones above
        // the root. For example, D7 in C has its root on degree 2, and 2 + 5 = 7 gives G, a
        // diatonic major triad, so the chord reads "V7/V".
        const auto target = pitchClassOf (key.degreeOf (chord.root) + 5);
        const auto triad = key.diatonicTriadOn (target);

        // A target of 0 is excluded, so a non-diatonic dominant on the fifth degree is named as a
        // plain "V…" rather than "V/I".
        if (target == 0 || (triad != ChordToneTable::majIndex && triad != ChordToneTable::minIndex))
            return -1;

        return target;
    }
} // namespace

bool RomanNumeral::hasDominantQuality (int chordType) noexcept
{
    if (! validType (chordType))
        return false;

    const auto& chord = ChordToneTable::getEntry (chordType);

    if (! hasMajorThird (chord) || chord.semitones[2] != 7)
        return false;

    // The chord passes when it is a triad, when its fourth tone is a minor seventh (10), or when
    // hasSeventh() is false. For example, 0-4-7-10 passes, but a chord whose fourth tone is 11
    // fails unless hasSeventh() is false for it.
    return chord.numTones < 4 || chord.semitones[3] == 10 || ! chord.hasSeventh();
}

bool RomanNumeral::isSecondaryDominant (const ChordChoice& chord, const HarmonyKey& key) noexcept
{
    return secondaryTarget (chord, key) >= 0;
}

juce::String RomanNumeral::ofDiatonicTriad (int semitonesAboveTonic, const HarmonyKey& key)
{
    const auto triad = key.diatonicTriadOn (semitonesAboveTonic);

    if (triad < 0)
        return {};

    return caseFor (degreeNumeral (semitonesAboveTonic), ChordToneTable::getEntry (triad)) + qualitySuffix (triad);
}

juce::String RomanNumeral::of (const ChordChoice& chord, const HarmonyKey& key)
{
    if (! validType (chord.chordType))
        return plainName (chord, key);

    const auto& entry = ChordToneTable::getEntry (chord.chordType);
    const auto suffix = qualitySuffix (chord.chordType);

    // The secondary-dominant test runs before the degree is read, so the chord is named from its
    // target rather than from its own root.
    if (const auto target = secondaryTarget (chord, key); target >= 0)
        return "V" + suffix + "/" + ofDiatonicTriad (target, key);

    const auto degree = key.degreeOf (chord.root);

    // On degree 1, only a chord with a major third keeps a numeral ("♭II"); a minor chord there
    // gives a plain name such as "D♭min" in C.
    if (degree == 1 && ! hasMajorThird (entry))
        return plainName (chord, key);

    // On degree 6, only a chord with a minor third and a diminished fifth keeps the "＃iv" numeral;
    // any other chord gives its plain name.
    if (degree == 6 && ! (hasMinorThird (entry) && hasDiminishedFifth (entry)))
        return plainName (chord, key);

    return caseFor (degreeNumeral (degree), entry) + suffix;
}

} // namespace nubo
