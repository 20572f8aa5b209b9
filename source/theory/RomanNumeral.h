#pragma once

#include <juce_core/juce_core.h>

#include "theory/ChordChoice.h"
#include "theory/HarmonyKey.h"

namespace nubo
{

/**
    A chord's Roman numeral in a key.

    - The numeral counts the root's degree against the major scale on the tonic, with "♭" before
      the lowered degrees ♭II, ♭III, ♭VI, ♭VII in either mode (so a minor key reads i, ♭III, ♭VI,
      ♭VII) and "＃IV" for the raised fourth.
    - Upper case for a chord with a major third (or a fourth in place of the third), lower case for
      a minor third. The chord type follows as the system writes it, with the triad marks "+"
      (aug) and "°" (dim) and "ø7" for a half-diminished seventh (m7¯5): "V7", "ii7", "I△7",
      "viiø7", "Vsus4", "IAdd9", "ii7Add9".
    - A chord of dominant quality (major third, perfect fifth, no seventh or a minor seventh) that is
      not diatonic and whose root lies a fifth above a diatonic major or minor triad other than the
      tonic is named as that triad's dominant: "V/V", "V7/ii", "V7/♭VI" (minor key).
    - Where nothing fits (a chord on ♭II without a major third, a chord on the raised fourth that is
      not diminished, a chord type outside the table) the plain chord name is given, the root
      spelled as the key spells it: "D♭min", "F＃7".

    Numerals read the same in Japanese and English (like chord-type names), so there is no
    language parameter. The root is the chord state's chord-root number; inversion and octave do
    not change the numeral.
*/
class RomanNumeral final
{
public:
    /** The numeral of the chord in the key. */
    static juce::String of (const ChordChoice& chord, const HarmonyKey& key);

    /** The numeral of a chord state with main key mainKey (0 … 11) and a major or minor key. */
    static juce::String of (const ChordChoice& chord, int mainKey, bool minorKey)
    {
        return of (chord, HarmonyKey { mainKey, minorKey });
    }

    /** Whether the chord is a secondary dominant in the key (named "V…/x" by of()). */
    static bool isSecondaryDominant (const ChordChoice& chord, const HarmonyKey& key) noexcept;

    /** The numeral of the diatonic triad on that degree ("ii", "♭VI", "vii°"), empty when the
        key has none there. */
    static juce::String ofDiatonicTriad (int semitonesAboveTonic, const HarmonyKey& key);

    /** Whether the chord type (index in "All Chord" order) has a major third, a perfect fifth and
        either no seventh or a minor seventh. */
    static bool hasDominantQuality (int chordType) noexcept;

private:
    RomanNumeral() = delete;
};

} // namespace nubo
