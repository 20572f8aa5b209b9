/*
 * Chooses an inversion and octave for each chord of a progression so that the voices move little
 * and stay in a set register. Generators turns a ChordChoice into a Voicing through the generator
 * for its inversion, and candidates lists the inversion and octave pairs that fit the pitch range.
 * voice minimises the total cost over all the lists by dynamic programming, while voiceGreedily
 * picks each chord against the one before it. Both write the chosen inversion and octave back into
 * the chords and return evaluate's totals for the result. Each public call builds its own
 * Generators, so no state passes between calls.
 */
#include "theory/VoiceLeading.h"

#include "theory/ChordGenerator_Base.h"
#include "theory/ChordToneTable.h"
#include "theory/pitchChord_InversionTypeSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace nubo
{

namespace
{
    /** One generator per inversion type, as the chord state binds them. */
    class Generators
    {
    public:
        Generators()
        {
            // The order of the names makes the array index equal the inversion number that
            // voicingOf uses.
            static const juce::StringArray names { "Normal", "Inversion 1", "Inversion 2", "Inversion 3" };

            for (int i = 0; i < 4; ++i)
                generators[static_cast<size_t> (i)] = selector.getChordGeneratorFromTypeString (names[i]);
        }

        VoiceLeading::Voicing voicingOf (const ChordChoice& chord)
        {
            // Out-of-range inversions are clamped to 0 … 3. Each octave adds 12 to the root, so
            // octave 1 with root 62 gives 74. The sum is computed in 64 bits and limited to
            // ±maxRootMagnitude before it is narrowed to int.
            auto* generator = generators[static_cast<size_t> (juce::jlimit (0, 3, chord.inversion))];
            const auto root = static_cast<juce::int64> (chord.octave) * 12 + chord.root;
            const auto limit = static_cast<juce::int64> (ChordGenerator_Base::maxRootMagnitude);

            generator->addChordTones (ChordToneTable::getEntry (chord.chordType), nullptr, nullptr,
                                      static_cast<int> (juce::jlimit (-limit, limit, root)), 0.0f, 1.0f, 1.0f, 1);

            VoiceLeading::Voicing v;

            // Tones after the first maxVoices are dropped and the rest keep the generator's order;
            // inRange tests pitches[0] as the lowest tone, so it relies on that order.
            for (auto tone : generator->getChordTone())
                if (v.count < VoiceLeading::maxVoices)
                    v.pitches[static_cast<size_t> (v.count++)] = tone;

            return v;
        }

    private:
        pitchChord_InversionTypeSelector selector;
        std::array<ChordGenerator_Base*, 4> generators {};
    };

    /** Octave offsets beyond this are never tried, whatever the settings say. */
    constexpr int maxOctaveShift = 10;

    bool inRange (const VoiceLeading::Voicing& v, const VoiceLeading::Settings& s) noexcept
    {
        // An empty voicing is never in range.
        return v.count > 0 && v.pitches[0] >= s.lowestPitch && v.top() <= s.highestPitch;
    }

    struct Candidate
    {
        ChordChoice chord;
        VoiceLeading::Voicing voicing;
    };

    std::vector<Candidate> candidates (Generators& generators, const ChordChoice& chord, bool locked, const VoiceLeading::Settings& s)
    {
        std::vector<Candidate> list;

        // A locked chord skips the search and keeps its own inversion and octave.
        if (! locked)
        {
            for (int inversion = 0; inversion < 4; ++inversion)
            {
                // The settings' octave range is narrowed to ±10, so a chord has at most 4 × 21 =
                // 84 candidates.
                for (int octave = std::max (s.minOctave, -maxOctaveShift); octave <= std::min (s.maxOctave, maxOctaveShift); ++octave)
                {
                    auto c = chord;
                    c.inversion = inversion;
                    c.octave = octave;
                    const auto v = generators.voicingOf (c);

                    if (inRange (v, s))
                        list.push_back ({ c, v });
                }
            }
        }

        // When the chord is locked or no candidate fits the range, the chord as given is the only
        // candidate, even if it is out of range. Every list is therefore non-empty, which both
        // voice and voiceGreedily rely on when they index their picks.
        if (list.empty())
            list.push_back ({ chord, generators.voicingOf (chord) });

        return list;
    }

    int sign (int x) noexcept
    {
        return (x > 0) - (x < 0);
    }

    bool isFifthOrOctave (int interval) noexcept
    {
        // Compound intervals count, so 19 reduces to 7; a unison (0) or a negative interval never
        // counts.
        return interval > 0 && (interval % 12 == 7 || interval % 12 == 0);
    }

    bool lockedAt (const std::vector<bool>& locked, size_t i)
    {
        // Entries missing from the end of locked count as unlocked, so locked may be shorter than
        // chords.
        return i < locked.size() && locked[i];
    }
} // namespace

VoiceLeading::Voicing VoiceLeading::voicingOf (const ChordChoice& chord)
{
    Generators generators;
    return generators.voicingOf (chord);
}

int VoiceLeading::movement (const Voicing& a, const Voicing& b) noexcept
{
    const auto n = std::max (a.count, b.count);
    int total = 0;

    for (int i = 0; i < n; ++i)
    {
        // The shorter voicing is padded at the bottom with copies of its lowest tone.
        const auto ia = i - (n - a.count), ib = i - (n - b.count);
        const auto pa = a.pitches[static_cast<size_t> (std::max (0, ia))];
        const auto pb = b.pitches[static_cast<size_t> (std::max (0, ib))];
        total += std::abs (pb - pa);
    }

    return total;
}

int VoiceLeading::parallels (const Voicing& a, const Voicing& b) noexcept
{
    // Voicings of different sizes are never counted as having parallels.
    if (a.count != b.count)
        return 0;

    int found = 0;

    for (size_t i = 0; i < static_cast<size_t> (a.count); ++i)
    {
        const auto moveI = sign (b.pitches[i] - a.pitches[i]);

        if (moveI == 0)
            continue;

        for (size_t k = i + 1; k < static_cast<size_t> (a.count); ++k)
        {
            const auto before = a.pitches[k] - a.pitches[i];
            const auto after = b.pitches[k] - b.pitches[i];

            // A pair of voices is counted when both move in the same direction and form the same
            // fifth or octave class before and after. For example, 48 and 55 moving to 50 and 57
            // counts (7, then 7); contrary or oblique motion never counts.
            if (sign (b.pitches[k] - a.pitches[k]) == moveI && isFifthOrOctave (before) && isFifthOrOctave (after)
                && before % 12 == after % 12)
                ++found;
        }
    }

    return found;
}

double VoiceLeading::moveCost (const Voicing& a, const Voicing& b, const Settings& s) noexcept
{
    // For example, with leapLimit 5, a top voice that moves 9 semitones adds leapWeight × 4 to the
    // movement plus parallelPenalty × parallels.
    auto cost = static_cast<double> (movement (a, b)) + s.parallelPenalty * parallels (a, b);
    const auto leap = std::abs (b.top() - a.top());

    if (leap > s.leapLimit)
        cost += s.leapWeight * (leap - s.leapLimit);

    return cost;
}

double VoiceLeading::chordCost (const Voicing& v, const Settings& s) noexcept
{
    if (v.count == 0)
        return 0.0;

    double sum = 0.0;

    for (int i = 0; i < v.count; ++i)
        sum += v.pitches[static_cast<size_t> (i)];

    // For example, 60, 64 and 67 have a mean of about 63.67, so with registerCentre 60 the cost is
    // about 3.67 × registerWeight.
    return s.registerWeight * std::abs (sum / v.count - s.registerCentre);
}

std::vector<ChordChoice> VoiceLeading::candidatesOf (const ChordChoice& chord, bool locked, const Settings& settings)
{
    Generators generators;
    std::vector<ChordChoice> list;

    for (const auto& c : candidates (generators, chord, locked, settings))
        list.push_back (c.chord);

    return list;
}

VoiceLeading::Totals VoiceLeading::voice (std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& s)
{
    // An empty list returns zero totals before any generator is built.
    if (chords.empty())
        return {};

    Generators generators;
    std::vector<std::vector<Candidate>> all;
    all.reserve (chords.size());

    for (size_t i = 0; i < chords.size(); ++i)
        all.push_back (candidates (generators, chords[i], lockedAt (locked, i), s));

    // best[i][c]: least cost of the chords 0 … i with chord i voiced as candidate c; from[i][c]
    // the candidate of chord i - 1 on that path.
    std::vector<std::vector<double>> best (chords.size());
    std::vector<std::vector<int>> from (chords.size());

    for (size_t i = 0; i < chords.size(); ++i)
    {
        const auto& here = all[i];
        best[i].assign (here.size(), 0.0);
        from[i].assign (here.size(), 0);

        for (size_t c = 0; c < here.size(); ++c)
        {
            const auto own = chordCost (here[c].voicing, s);

            if (i == 0)
            {
                best[i][c] = own;
                continue;
            }

            // The comparison is strict, so on equal costs the earlier predecessor wins, that is,
            // the lower inversion and then the lower octave.
            auto least = std::numeric_limits<double>::infinity();
            int leastFrom = 0;
            const auto& before = all[i - 1];

            for (size_t p = 0; p < before.size(); ++p)
            {
                const auto total = best[i - 1][p] + moveCost (before[p].voicing, here[c].voicing, s);

                if (total < least)
                {
                    least = total;
                    leastFrom = static_cast<int> (p);
                }
            }

            // The chord's own register cost is added once, after its best predecessor, so the path
            // total counts each chord's register cost and each move exactly once.
            best[i][c] = least + own;
            from[i][c] = leastFrom;
        }
    }

    const auto& last = best.back();
    // min_element returns the first of any equal minima, and the last list is non-empty because
    // candidates never returns an empty list.
    auto chosen = static_cast<int> (std::min_element (last.begin(), last.end()) - last.begin());

    // i-- > 0 walks from the last chord down to 0 without the unsigned index wrapping; the entry
    // it reads from from[0] at the end is never used.
    for (size_t i = chords.size(); i-- > 0;)
    {
        const auto& pick = all[i][static_cast<size_t> (chosen)].chord;
        // Only inversion and octave are written back, and a locked chord gets back its own values
        // from its single candidate.
        chords[i].inversion = pick.inversion;
        chords[i].octave = pick.octave;
        chosen = from[i][static_cast<size_t> (chosen)];
    }

    // The totals are recomputed from the chosen voicings, which also yields the movement and
    // parallel counts that the table does not keep.
    return evaluate (chords, s);
}

VoiceLeading::Totals VoiceLeading::voiceGreedily (std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& s)
{
    Generators generators;
    Voicing previous;

    for (size_t i = 0; i < chords.size(); ++i)
    {
        const auto list = candidates (generators, chords[i], lockedAt (locked, i), s);
        size_t pick = 0;
        auto least = std::numeric_limits<double>::infinity();

        for (size_t c = 0; c < list.size(); ++c)
        {
            // The first chord is judged by register alone and each later chord by its move from
            // the previous pick alone, so later chords ignore register cost and earlier picks are
            // never revised.
            const auto cost = i == 0 ? chordCost (list[c].voicing, s) : moveCost (previous, list[c].voicing, s);

            if (cost < least)
            {
                least = cost;
                pick = c;
            }
        }

        chords[i].inversion = list[pick].chord.inversion;
        chords[i].octave = list[pick].chord.octave;
        previous = list[pick].voicing;
    }

    return evaluate (chords, s);
}

VoiceLeading::Totals VoiceLeading::evaluate (const std::vector<ChordChoice>& chords, const Settings& s)
{
    Generators generators;
    Totals totals;
    Voicing previous;

    for (size_t i = 0; i < chords.size(); ++i)
    {
        // Voicings are rebuilt from each chord's stored inversion and octave, so evaluate works on
        // any chord list, not only on the output of voice.
        const auto v = generators.voicingOf (chords[i]);
        totals.cost += chordCost (v, s);

        if (i > 0)
        {
            totals.cost += moveCost (previous, v, s);
            totals.movement += movement (previous, v);
            totals.parallels += parallels (previous, v);
        }

        previous = v;
    }

    return totals;
}

} // namespace nubo
