#pragma once

#include <juce_core/juce_core.h>

#include "theory/ChordChoice.h"
#include "theory/HarmonyKey.h"

#include <vector>

namespace nubo
{

/**
    Next-chord suggestions: given the chords so far and the key, a ranked list of candidates, each
    with its Roman numeral and the reason in words.

    Candidates (triads unless said otherwise), gathered in this order of kinds:
    1. deceptive resolution: after the dominant (a chord on degree V with a major third), vi in a
       major key, ♭VI in a minor key;
    2. next on the circle of fifths: the chord a fifth below the last chord's root, the key's
       diatonic triad there when there is one, else a major triad;
    3. diatonic: every diatonic triad of the key (eight in a minor key, ♭VII included);
    4. secondary dominants: the dominant seventh a fifth above every diatonic major or minor triad
       except the tonic, where that chord is not itself diatonic;
    5. tritone substitute: the dominant seventh on ♭II, in place of V7;
    6. borrowed: from the parallel minor in a major key (♭III, iv, ♭VI, ♭VII), from the parallel
       major in a minor key (ii).
    The last chord itself is never suggested. A chord found twice (same root pitch class and chord
    type) keeps its higher-scored entry, on equal score the earlier kind.

    Score (higher first):
        score = F (function of the last chord → function of the candidate)
              + 2 × (pitch classes the candidate shares with the last chord)
              − distance
              + kind bonus
    F: from tonic: tonic 2, subdominant 6, dominant 4; from subdominant: tonic 3, subdominant 2,
       dominant 6; from dominant: tonic 6, subdominant 1, dominant 1; with no chord yet: tonic 6,
       subdominant 2, dominant 2 (and no shared tones or distance).
       Functions: secondary dominants and tritone substitutes are dominant, every other chord has
       the function of its degree (HarmonyKey::functionOfDegree).
    distance: for every pitch class of the candidate, the semitones (0 … 6, either way round) to
       the nearest pitch class of the last chord, summed.
    kind bonus: deceptive 4, circle of fifths 3, diatonic 2, secondary dominant 2, tritone
       substitute 1, borrowed 1.
    Ties: the earlier kind above, then the lower degree (semitones above the tonic), then the lower
    chord-type index. The same input always gives the same list.

    Suggested chords have their root in the octave of the last chord's root (from the C at or below
    it; C3 = 60 with no chord yet), inversion 0 and the last chord's octave offset.
*/
class ChordSuggestions final
{
public:
    enum class Kind : int
    {
        deceptive = 0,
        circleOfFifths,
        diatonic,
        secondaryDominant,
        tritoneSubstitute,
        borrowed
    };

    struct Suggestion
    {
        ChordChoice chord;
        juce::String numeral;
        juce::String reason;
        Kind kind = Kind::diatonic;
        int score = 0;
    };

    /** The ranked candidates after the chords so far, reasons in a language (as
        Define_ChordName::m_laguageMode: 0 Japanese, 1 English). */
    static std::vector<Suggestion> suggest (const std::vector<ChordChoice>& chordsSoFar, const HarmonyKey& key, int languageMode);

    /** The reason of a kind in a language; function and target name the diatonic function or the
        chord resolved to, where the kind uses them. */
    static juce::String reasonText (Kind kind, HarmonicFunction function, const juce::String& target, bool minorKey, int languageMode);

private:
    ChordSuggestions() = delete;
};

} // namespace nubo
