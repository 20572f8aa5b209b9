/*
 * Answers questions about a key from fixed tables indexed by degree (semitones above the tonic):
 * scale bit masks, the diatonic triads of each mode and one harmonic function per degree. Every
 * pitch is first reduced to a degree through pitchClassOf.
 */
#include "theory/HarmonyKey.h"

#include "common/ValueLimits.h"
#include "theory/PitchScale.h"

namespace nubo
{

namespace
{
    // Bit i set: the pitch class i semitones above the tonic is in the scale.
    constexpr unsigned majorScale = (1u << 0) | (1u << 2) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 9) | (1u << 11);
    constexpr unsigned naturalMinorScale = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 10);
    // Differs from natural minor only in its seventh (bit 11 instead of bit 10), which brings the
    // leading tone, and with it V and V7, into a minor key.
    constexpr unsigned harmonicMinorScale = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 11);

    constexpr int maj = ChordToneTable::majIndex, mnr = ChordToneTable::minIndex, dim = ChordToneTable::dimIndex;
    constexpr int majorTriads[12] = { maj, -1, mnr, -1, mnr, maj, -1, maj, -1, mnr, -1, dim };
    // -1 marks a degree with no scale tone; the minor table mixes natural and harmonic minor, so
    // it holds both V and ♭VII.
    constexpr int minorTriads[12] = { mnr, -1, dim, maj, -1, mnr, -1, maj, maj, -1, maj, dim };

    constexpr HarmonicFunction T = HarmonicFunction::tonic, S = HarmonicFunction::subdominant, D = HarmonicFunction::dominant;
    constexpr HarmonicFunction functions[12] = { T, D, S, T, T, S, D, D, S, T, D, D };

    bool chordInScale (const ChordToneTable::Entry& chord, int rootDegree, unsigned scale) noexcept
    {
        // The first tone outside the mask rejects the chord, e.g. Maj on degree 2 in major needs
        // bit 6 for its third, which is not set.
        for (int i = 0; i < chord.numTones; ++i)
            if ((scale & (1u << pitchClassOf (rootDegree + chord.semitones[i]))) == 0)
                return false;

        return true;
    }
} // namespace

HarmonyKey HarmonyKey::major (int tonicPitch) noexcept
{
    return { pitchClassOf (tonicPitch), false };
}

HarmonyKey HarmonyKey::minorKey (int tonicPitch) noexcept
{
    return { pitchClassOf (tonicPitch), true };
}

HarmonyKey HarmonyKey::fromChordState (int mainKey, const PitchScale& scale)
{
    const auto isMinor = scale.containsRelativePitch (3) && ! scale.containsRelativePitch (4);
    return { pitchClassOf (mainKey), isMinor };
}

int HarmonyKey::degreeOf (int pitch) const noexcept
{
    return pitchClassOf (static_cast<long long> (pitch) - tonic);
}

bool HarmonyKey::isDiatonic (const ChordToneTable::Entry& chord, int root) const noexcept
{
    const auto rootDegree = degreeOf (root);

    if (! minor)
        return chordInScale (chord, rootDegree, majorScale);

    // A chord must lie wholly in one of the two scales, so one that needs both the natural and the
    // raised seventh is rejected.
    return chordInScale (chord, rootDegree, naturalMinorScale) || chordInScale (chord, rootDegree, harmonicMinorScale);
}

int HarmonyKey::diatonicTriadOn (int semitonesAboveTonic) const noexcept
{
    const auto degree = pitchClassOf (semitonesAboveTonic);
    return minor ? minorTriads[degree] : majorTriads[degree];
}

HarmonicFunction HarmonyKey::functionOfDegree (int semitonesAboveTonic) noexcept
{
    return functions[pitchClassOf (semitonesAboveTonic)];
}

bool HarmonyKey::spellsFlat() const noexcept
{
    // A minor key is judged by its relative major three semitones up, e.g. A minor (9) maps to C
    // (0), which is not in the flat set.
    const auto majorTonic = minor ? pitchClassOf (tonic + 3) : pitchClassOf (tonic);
    return majorTonic == 1 || majorTonic == 3 || majorTonic == 5 || majorTonic == 8 || majorTonic == 10;
}

} // namespace nubo
