#pragma once

#include "theory/ChordToneTable.h"

namespace nubo
{

class PitchScale;

/** The three harmonic functions a chord can have in a key. */
enum class HarmonicFunction : int
{
    tonic = 0,
    subdominant = 1,
    dominant = 2
};

/**
    The key the harmony functions read a chord in: a tonic pitch class and major or minor.

    A major key's diatonic chords lie in its major scale; a minor key's lie in its natural or its
    harmonic minor scale (so both ♭VII and V7 belong to it). Degrees are counted in semitones
    above the tonic and named against the major scale on that tonic (a minor key's third is ♭III).
*/
struct HarmonyKey
{
    /** Pitch class of the tonic, 0 … 11 (C = 0). */
    int tonic = 0;
    bool minor = false;

    static HarmonyKey major (int tonic) noexcept;
    static HarmonyKey minorKey (int tonic) noexcept;

    /** The key of a chord state: its main key as tonic, minor when its scale holds the minor third
        above the tonic and not the major third (Minor, Dorian, Phrygian, Locrian, harmonic and
        melodic minor, minor pentatonic), major otherwise. */
    static HarmonyKey fromChordState (int mainKey, const PitchScale& scale);

    /** Semitones from the tonic up to the pitch class of pitch, 0 … 11 (any pitch). */
    int degreeOf (int pitch) const noexcept;

    /** Whether every tone of the chord (table entry on that root) lies in the key's scale (for a
        minor key: all in the natural or all in the harmonic minor scale). */
    bool isDiatonic (const ChordToneTable::Entry& chord, int root) const noexcept;

    /** The chord-type index (Maj, min or dim) of the key's diatonic triad on the degree that many
        semitones above the tonic, or -1 when no scale degree lies there. A minor key has eight:
        i, ii°, ♭III, iv, V, ♭VI, ♭VII, vii°. */
    int diatonicTriadOn (int semitonesAboveTonic) const noexcept;

    /** The function of a chord rooted that many semitones above the tonic, in either mode:
        tonic on 0, 3, 4, 9; subdominant on 2, 5, 8; dominant on 1, 6, 7, 10, 11. */
    static HarmonicFunction functionOfDegree (int semitonesAboveTonic) noexcept;

    /** Whether pitch names in this key are spelled with flats: the major keys D♭, E♭, F, A♭, B♭
        and the minor keys whose relative major is one of them. */
    bool spellsFlat() const noexcept;

    bool operator== (const HarmonyKey& other) const noexcept { return tonic == other.tonic && minor == other.minor; }
    bool operator!= (const HarmonyKey& other) const noexcept { return ! operator== (other); }
};

} // namespace nubo
