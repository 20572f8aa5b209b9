#pragma once

#include <juce_core/juce_core.h>

#include "theory/ChordChoice.h"

#include <vector>

namespace nubo
{

/**
    Common chord progressions written as Roman numerals, built in any key on request.

    Each template is a list of steps (degree in semitones above the tonic, chord type). A template
    marked minor reads its numerals in the minor key on the tonic it is built on (the Andalusian
    cadence built on C gives Cm–B♭–A♭–G), so a major main key gets the parallel minor's chords.
    Built chords have their roots in the octave from the chord-root number 60 (C3) up to 71 (B3),
    inversion 0 and octave offset 0.
*/
class ProgressionTemplates final
{
public:
    static constexpr int maxSteps = 12;

    struct Step
    {
        int degree;    ///< semitones above the tonic, 0 … 11
        int chordType; ///< index in "All Chord" order
    };

    struct Template
    {
        const char* englishName;  // UTF-8
        const char* japaneseName; // UTF-8
        const char* numerals;     // UTF-8, the steps as written by hand ("I–V–vi–IV")
        bool minorKey;
        int numSteps;
        Step steps[maxSteps];
    };

    /** The lowest chord-root number of a built chord. */
    static constexpr int lowestRoot = 60;

    static int getNumTemplates() noexcept;

    /** The template at index (limited to 0 … getNumTemplates() - 1). */
    static const Template& getTemplate (int index) noexcept;

    /** The template's name in a language (as Define_ChordName::m_laguageMode: 0 Japanese,
        1 English). */
    static juce::String getName (int index, int languageMode);

    /** The template's numerals, steps joined by "–". */
    static juce::String getNumerals (int index);

    /** The template's chords in the key on tonic (a pitch class, any integer taken mod 12). */
    static std::vector<ChordChoice> build (int index, int tonic);

private:
    ProgressionTemplates() = delete;
};

} // namespace nubo
