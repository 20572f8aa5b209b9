#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace nubo
{

/** One way to read a set of held pitches as a chord of the chord-tone table. */
struct ChordReading
{
    /** Pitch class of the root, C = 0. */
    int rootClass = 0;
    /** Index of the chord type in "All Chord" order (ChordToneTable), 0 … 74. */
    int chordType = 0;
    /** Pitch class of the lowest held pitch. */
    int bassClass = 0;
    /** Whether the chord's fifth is not among the held pitches. */
    bool fifthOmitted = false;
    /** Whether every tone of the reading belongs to the major scale of the key it was ranked in. */
    bool diatonic = false;
    /** The ranking cost (see ChordRecognizer): 0 for an exact match with its root in the bass. */
    int cost = 0;

    bool isRootInBass() const noexcept { return rootClass == bassClass; }

    /** The inversion (0 "Normal" … 3 "Inversion 3") whose lowest tone is the bass, or -1 when no
        inversion of the chord type puts that tone lowest (an added ninth, eleventh or thirteenth
        in the bass). */
    int inversionForBass() const noexcept;

    bool operator== (const ChordReading& o) const noexcept
    {
        return rootClass == o.rootClass && chordType == o.chordType && bassClass == o.bassClass && fifthOmitted == o.fifthOmitted;
    }
};

/**
    Names what is played: the readings of a set of held pitches as chords of the 75 chord types.

    Rules:
    - Only pitch classes count: octave doublings and the order of the pitches never change a
      reading. The bass is the pitch class of the lowest pitch.
    - A reading needs at least three different pitch classes, and its root must be held.
    - A reading matches when the held pitch classes are exactly the chord type's tones, or exactly
      its tones without the fifth (for chords of four or more tones; a triad keeps its fifth). The
      fifth is the third tone of a table entry (perfect, lowered or raised).
    - Each reading has a cost, the sum of:
        2 when it omits the fifth;
        1 when its bass is its third, fifth or seventh (an inversion), 3 when its bass is an added
          ninth, eleventh or thirteenth (no inversion puts that tone lowest);
        1 for each lowered added tone (Add¯9, Add¯11, Add¯13).
      An exact match with the root in the bass costs nothing, so exact matches come first unless
      the only exact reading needs a strained bass or altered tones: C E B♭ A reads as C7Add13
      without its fifth (cost 2), not as AmAdd¯9 over C (cost 2, rule 1 below decides), and
      E G C reads as CMaj/E (cost 1), not as EmAdd¯13 without its fifth (cost 3).
    - Ranking: the lower cost first, then, each rule deciding only between readings the rules
      before it leave equal:
      1. the reading whose root is the bass;
      2. fewer omitted tones;
      3. the simpler chord type: fewer tones;
      4. a reading diatonic to the main key (all its tones, the omitted fifth too, on the key's
         major scale), when a key is given: C E♭ B♭ reads as Cm7¯5 without its fifth in D♭ major
         (its seventh degree), as Cm7 without its fifth in any other key;
      5. the earlier entry of the table (triads, then sevenths, ninths, elevenths, thirteenths);
      6. the lower root counted up from the bass (a stable last resort).
    Two table entries sound alike as pitch classes ("Add¯11" is a major triad with its third
    doubled, "7Add¯11" a dominant seventh): their cost makes the plain name win.

    Works on fixed storage: no allocation, so the message thread may call it at any rate.
*/
class ChordRecognizer final
{
public:
    static constexpr int maxReadings = 16;
    static constexpr int maxPitches = 128;

    struct Result
    {
        std::array<ChordReading, maxReadings> readings {};
        int numReadings = 0;
        /** The distinct pitch classes held, as a bit mask (bit 0 = C). */
        int pitchClassMask = 0;
        /** Pitch class of the lowest held pitch, -1 when nothing is held. */
        int bassClass = -1;

        bool hasReading() const noexcept { return numReadings > 0; }
        const ChordReading& best() const noexcept { return readings[0]; }
        int numPitchClasses() const noexcept;
    };

    /** Ranks the readings of the held pitches (any order, doublings allowed; values outside
        0 … 127 are ignored). mainKeyClass is the key's tonic pitch class, or -1 for none. */
    static Result recognise (const int* pitches, int numPitches, int mainKeyClass = -1) noexcept;
    static Result recognise (const juce::Array<int>& pitches, int mainKeyClass = -1) noexcept
    {
        return recognise (pitches.begin(), pitches.size(), mainKeyClass);
    }

    /** "CMaj", "Bm7¯5", "CMaj/E": the root's name, the chord-type name and, when the bass is not
        the root, a slash and the bass's name. names holds the twelve pitch names to use (index =
        pitch class), spelled by the caller's rule. */
    static juce::String nameOf (const ChordReading& reading, const juce::StringArray& names);

    /** What the name box says for a result: the best reading's name; for one or two pitch
        classes the held names from the bass up ("C", "C + G"); "no chord" when three or more
        pitch classes match nothing; empty when nothing is held. */
    static juce::String describe (const Result& result, const juce::StringArray& names);

    /** The pitch classes of a chord type on a root, as a bit mask (bit 0 = C). */
    static int maskOf (int chordType, int rootClass) noexcept;

private:
    ChordRecognizer() = delete;
};

} // namespace nubo
