#pragma once

#include "theory/ChordChoice.h"

#include <array>
#include <cstddef>
#include <vector>

namespace nubo
{

/**
    Voice leading of a whole progression: picks each chord's inversion and octave offset so the
    progression moves smoothly, never changing a root or a chord type.

    Every chord's candidate voicings are its four inversion types × the octave offsets
    minOctave … maxOctave (never beyond ±10) whose tones all lie in lowestPitch … highestPitch, in that order
    (inversion first, then octave, both ascending). A locked chord has one candidate, its own
    voicing, wherever it lies; so has a chord with no candidate in range. A Viterbi pass over the
    candidates finds the voicings of least total cost:

    - per chord: registerWeight × |mean pitch − registerCentre|;
    - per move from chord a to chord b:
      movement: both voicings' tones sorted ascending, the shorter list (a chord of fewer tones)
      padded with copies of its lowest tone at the bottom, and the semitone distances of the
      voices at equal positions summed;
      + parallelPenalty for every pair of voices (equal tone counts only) a perfect fifth or an
      octave (compound or not) apart in both chords that moves in the same direction;
      + leapWeight × (top-voice leap − leapLimit) when the top voice leaps further than leapLimit.

    Equal costs go to the earlier candidate. The tones of a voicing are the ones the chord state
    plays: its generator of that inversion type given octave offset × 12 + root.
*/
class VoiceLeading final
{
public:
    static constexpr int maxVoices = 6;

    struct Settings
    {
        int lowestPitch = 36;
        int highestPitch = 96;
        int minOctave = -3;
        int maxOctave = 3;
        double registerCentre = 64.0;
        double registerWeight = 0.25;
        double parallelPenalty = 4.0;
        int leapLimit = 5;
        double leapWeight = 1.0;
    };

    /** A chord's tones as sounded, ascending. */
    struct Voicing
    {
        std::array<int, maxVoices> pitches {};
        int count = 0;

        int top() const noexcept { return count > 0 ? pitches[static_cast<size_t> (count - 1)] : 0; }
    };

    /** Totals of a voiced progression. */
    struct Totals
    {
        double cost = 0.0;
        int movement = 0;
        int parallels = 0;
    };

    /** The chord's tones as the chord state plays them. */
    static Voicing voicingOf (const ChordChoice& chord);

    /** Semitones moved from a to b (see the class comment). */
    static int movement (const Voicing& a, const Voicing& b) noexcept;

    /** Pairs of voices moving in parallel fifths or octaves from a to b. */
    static int parallels (const Voicing& a, const Voicing& b) noexcept;

    /** The cost of the move from a to b, and of holding one voicing. */
    static double moveCost (const Voicing& a, const Voicing& b, const Settings& settings) noexcept;
    static double chordCost (const Voicing& v, const Settings& settings) noexcept;

    /** The candidates of a chord (see the class comment), as (inversion, octave) in ChordChoices. */
    static std::vector<ChordChoice> candidatesOf (const ChordChoice& chord, bool locked, const Settings& settings);

    /** Voices the progression: writes each unlocked chord's inversion and octave. locked may be
        shorter than chords (missing entries are unlocked). Returns the totals of the result. */
    static Totals voice (std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& settings);
    static Totals voice (std::vector<ChordChoice>& chords, const std::vector<bool>& locked)
    {
        return voice (chords, locked, Settings {});
    }

    /** The comparison baseline: each chord in turn takes the candidate of least move cost from
        the chord before it (the first chord the one of least chord cost), not looking ahead. */
    static Totals voiceGreedily (std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& settings);

    /** The totals of a progression as it is voiced. */
    static Totals evaluate (const std::vector<ChordChoice>& chords, const Settings& settings);

private:
    VoiceLeading() = delete;
};

} // namespace nubo
