/*
 * Finds which chord-table types, on which held roots, match a set of held pitches compared as
 * pitch classes, and ranks them. A table built once holds each type's pitch-class mask, whole and
 * without the fifth. Each mask is rotated to each held root and compared with the held mask, and
 * every match becomes a ChordReading whose cost is computed at once. recognise then partially
 * sorts the matches with ranksBefore and keeps the best; nameOf and describe turn a reading or a
 * result into display text.
 */
#include "theory/ChordRecognizer.h"

#include "common/ValueLimits.h"
#include "theory/ChordToneTable.h"

#include <algorithm>

namespace nubo
{

namespace
{
    // The bits of the major scale on C; rotate moves them to a key's tonic.
    constexpr int majorScaleMask = (1 << 0) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 11);

    // Rotates a 12-bit pitch-class mask up by the given number of semitones, carrying bits past 11
    // back to 0; the shift is wrapped first, so negative or large shifts work. Example: bits 0, 4,
    // 7 rotated by 2 give bits 2, 6, 9.
    constexpr int rotate (int mask, int by) noexcept
    {
        by = wrapIndex (by, 12);
        return ((mask << by) | (mask >> (12 - by))) & 0xfff;
    }

    constexpr int bitCount (int mask) noexcept
    {
        int n = 0;

        // Each pass clears the lowest set bit, so the loop runs once per set bit.
        for (; mask != 0; mask &= mask - 1)
            ++n;

        return n;
    }

    /** Each chord type on C: its pitch classes, those without the fifth, and its tone count. */
    struct TypeShape
    {
        int mask = 0;
        int withoutFifth = 0;
        int numClasses = 0;
    };

    const std::array<TypeShape, ChordToneTable::numEntries>& shapes() noexcept
    {
        // Built on first use from the chord table; later calls return the same array.
        static const auto table = [] {
            std::array<TypeShape, ChordToneTable::numEntries> result {};

            for (int t = 0; t < ChordToneTable::numEntries; ++t)
            {
                const auto& entry = ChordToneTable::getEntry (t);
                int mask = 0, others = 0;

                for (int i = 0; i < entry.numTones; ++i)
                {
                    // Intervals above an octave fold into one pitch class, so two tones of one
                    // class set a single bit.
                    mask |= 1 << pitchClassOf (entry.semitones[i]);

                    // Index 2 is the fifth; others collects the classes of every other tone.
                    if (i != 2)
                        others |= 1 << pitchClassOf (entry.semitones[i]);
                }

                auto& shape = result[(size_t) t];
                shape.mask = mask;
                shape.numClasses = bitCount (mask);
                // Without the fifth only for four or more tones, when that leaves three or more
                // pitch classes and the fifth's pitch class is not another tone of the chord too.
                shape.withoutFifth = entry.numTones >= 4 && others != mask && bitCount (others) >= 3 ? others : -1;
            }

            return result;
        }();

        return table;
    }

    /** Lowered added tones ("Add¯9", "Add¯11", "Add¯13") of a chord type. */
    int loweredAddedTones (int chordType) noexcept
    {
        // Only entries from the fourth tone on are checked, so a chord's own triad tones never
        // count; each of the three listed interval values adds one.
        const auto& entry = ChordToneTable::getEntry (chordType);
        int count = 0;

        for (int i = 3; i < entry.numTones; ++i)
            count += entry.semitones[i] == 13 || entry.semitones[i] == 16 || entry.semitones[i] == 20 ? 1 : 0;

        return count;
    }

    int costOf (const ChordReading& reading) noexcept
    {
        // Example: a reading without its fifth whose bass is its third costs 2 + 1 = 3 before any
        // lowered added tones.
        int cost = reading.fifthOmitted ? 2 : 0;

        // inversionForBass gives -1 when no inversion puts the bass tone lowest, and that case
        // costs 3 instead of 1.
        if (! reading.isRootInBass())
            cost += reading.inversionForBass() > 0 ? 1 : 3;

        return cost + loweredAddedTones (reading.chordType);
    }

    /** Whether a ranks before b (the ranking rules in order). */
    bool ranksBefore (const ChordReading& a, const ChordReading& b, bool keyGiven) noexcept
    {
        // The rules run in order and each one returns as soon as the readings differ, so a later
        // rule only breaks ties left by the earlier ones.
        if (a.cost != b.cost)
            return a.cost < b.cost;

        if (a.isRootInBass() != b.isRootInBass())
            return a.isRootInBass();

        if (a.fifthOmitted != b.fifthOmitted)
            return ! a.fifthOmitted;

        const auto& sa = shapes()[(size_t) a.chordType];
        const auto& sb = shapes()[(size_t) b.chordType];

        if (sa.numClasses != sb.numClasses)
            return sa.numClasses < sb.numClasses;

        // Applies only when a key was given; without one, recognise leaves diatonic false on every
        // reading.
        if (keyGiven && a.diatonic != b.diatonic)
            return a.diatonic;

        if (a.chordType != b.chordType)
            return a.chordType < b.chordType;

        // The root's distance above the bass, wrapped into 0 … 11, so the tie-break does not
        // depend on absolute numbers.
        return wrapIndex (a.rootClass - a.bassClass, 12) < wrapIndex (b.rootClass - b.bassClass, 12);
    }
} // namespace

int ChordReading::inversionForBass() const noexcept
{
    const auto& entry = ChordToneTable::getEntry (chordType);
    // The bass's distance above the root in 0 … 11, compared with each table tone's pitch class.
    const int interval = wrapIndex (bassClass - rootClass, 12);

    for (int i = 0; i < entry.numTones; ++i)
    {
        if (pitchClassOf (entry.semitones[i]) != interval)
            continue;

        // Entries 0 to 2 (root, third and fifth places) map directly to inversions 0 to 2.
        if (i <= 2)
            return i;

        // The first tone with the bass's class decides: a fourth entry is inversion 3 only on a
        // chord with a seventh, and any other tone has no inversion.
        return i == 3 && entry.hasSeventh() ? 3 : -1;
    }

    return -1;
}

int ChordRecognizer::Result::numPitchClasses() const noexcept
{
    return bitCount (pitchClassMask);
}

int ChordRecognizer::maskOf (int chordType, int rootClass) noexcept
{
    // chordType is clamped into the table before indexing; rotate wraps rootClass.
    return rotate (shapes()[(size_t) juce::jlimit (0, ChordToneTable::numEntries - 1, chordType)].mask, rootClass);
}

ChordRecognizer::Result ChordRecognizer::recognise (const int* pitches, int numPitches, int mainKeyClass) noexcept
{
    Result result;
    int lowest = 128;

    // A null pointer gives the same empty result as an empty list.
    for (int i = 0; pitches != nullptr && i < numPitches; ++i)
    {
        const int p = pitches[i];

        if (p < 0 || p > 127)
            continue;

        result.pitchClassMask |= 1 << (p % 12);
        lowest = std::min (lowest, p);
    }

    // If lowest is still 128, no pitch was in 0 … 127, so the result keeps bassClass -1 and has no
    // readings.
    if (lowest > 127)
        return result;

    result.bassClass = lowest % 12;
    const int held = result.pitchClassMask;

    // With fewer than three classes the bass and mask are set for describe, but no reading is
    // searched.
    if (bitCount (held) < 3)
        return result;

    const bool keyGiven = mainKeyClass >= 0;
    // Without a key the mask stays 0 and no reading is marked diatonic.
    const int keyMask = keyGiven ? rotate (majorScaleMask, mainKeyClass) : 0;

    // Every match, at most one per root and chord type (12 × 75 candidates, most fail at once;
    // a pitch-class set matches only a handful).
    std::array<ChordReading, 8 * maxReadings> found;
    int numFound = 0;
    const auto& table = shapes();

    for (int root = 0; root < 12; ++root)
    {
        // Only held pitch classes are tried as roots.
        if ((held & (1 << root)) == 0)
            continue;

        // Filling stops once the fixed array is full; later matches are dropped.
        for (int t = 0; t < ChordToneTable::numEntries && numFound < (int) found.size(); ++t)
        {
            const auto& shape = table[(size_t) t];
            const int full = rotate (shape.mask, root);
            bool omitted = false;

            if (full != held)
            {
                // Tried only when the full shape fails; a withoutFifth of -1 marks types that may
                // not drop their fifth.
                if (shape.withoutFifth < 0 || rotate (shape.withoutFifth, root) != held)
                    continue;

                omitted = true;
            }

            auto& reading = found[(size_t) numFound++];
            reading.rootClass = root;
            reading.chordType = t;
            reading.bassClass = result.bassClass;
            reading.fifthOmitted = omitted;
            // The test uses the full mask, so an omitted fifth must also lie on the key's scale.
            reading.diatonic = keyGiven && (full & ~keyMask) == 0;
            reading.cost = costOf (reading);
        }
    }

    const auto less = [keyGiven] (const ChordReading& a, const ChordReading& b) { return ranksBefore (a, b, keyGiven); };
    const int kept = std::min (numFound, maxReadings);
    // Only the first kept slots are put in order; the rest stay unordered and are not copied.
    std::partial_sort (found.begin(), found.begin() + kept, found.begin() + numFound, less);
    std::copy (found.begin(), found.begin() + kept, result.readings.begin());
    result.numReadings = kept;
    return result;
}

juce::String ChordRecognizer::nameOf (const ChordReading& reading, const juce::StringArray& names)
{
    // names is indexed by pitch class, and the table's type name is read as UTF-8.
    auto text = names[pitchClassOf (reading.rootClass)] + juce::String (juce::CharPointer_UTF8 (ChordToneTable::getEntry (reading.chordType).name));

    if (! reading.isRootInBass())
        text << "/" << names[pitchClassOf (reading.bassClass)];

    return text;
}

juce::String ChordRecognizer::describe (const Result& result, const juce::StringArray& names)
{
    if (result.bassClass < 0)
        return {};

    if (result.hasReading())
        return nameOf (result.best(), names);

    // Three or more classes with no reading means no table type matched the set.
    if (result.numPitchClasses() >= 3)
        return "no chord";

    // One or two pitch classes, from the bass up.
    juce::StringArray held;

    // Counts up from the bass, so classes C and G over a G bass give "G + C".
    for (int step = 0; step < 12; ++step)
    {
        const int pc = (result.bassClass + step) % 12;

        if ((result.pitchClassMask & (1 << pc)) != 0)
            held.add (names[pc]);
    }

    return held.joinIntoString (" + ");
}

} // namespace nubo
