#pragma once

namespace nubo
{

/**
    One chord as the harmony functions and the progression model see it: what names and voices
    it, without timing. The same numbers the chord state keeps, as plain values.
*/
struct ChordChoice
{
    /** The root as the chord state keeps it (its chord-root number). */
    int root = 0;
    /** Index of the chord type in "All Chord" order (ChordToneTable), 0 … 74. */
    int chordType = 0;
    /** 0 "Normal", 1 … 3 "Inversion 1" … "Inversion 3" (generator types 1 … 4). */
    int inversion = 0;
    /** The chord state's octave offset. */
    int octave = 0;

    bool operator== (const ChordChoice& other) const noexcept
    {
        return root == other.root && chordType == other.chordType && inversion == other.inversion && octave == other.octave;
    }
    bool operator!= (const ChordChoice& other) const noexcept { return ! operator== (other); }
};

} // namespace nubo
