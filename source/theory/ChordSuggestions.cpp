/*
 * Proposes next chords in a key, each scored against the last chord given. suggest normalises the
 * key and the last chord, then feeds candidates to a Builder in a fixed order: deceptive
 * resolution, circle of fifths, diatonic triads, secondary dominants, tritone substitute, borrowed
 * chords. Builder scores each candidate by the change of harmonic function, shared tones, voice
 * distance and a bonus for its kind. It merges candidates with the same root pitch class and type,
 * keeping the higher score. Each suggestion then gets its numeral and reason text, and the list is
 * sorted by score.
 */
#include "theory/ChordSuggestions.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "theory/ChordGenerator_Base.h"
#include "theory/ChordToneTable.h"
#include "theory/RomanNumeral.h"

#include <algorithm>
#include <cstdlib>

namespace nubo
{

namespace
{
    using Kind = ChordSuggestions::Kind;

    // The chord-table index used as the type of secondary dominants and the tritone substitute,
    // and in the test for whether a dominant is already diatonic.
    constexpr int dominantSeventh = 6;

    /** F of the class comment: [last function or 3 for none][candidate function]. */
    constexpr int functionScore[4][3] = {
        { 2, 6, 4 }, // from tonic
        { 3, 2, 6 }, // from subdominant
        { 6, 1, 1 }, // from dominant
        { 6, 2, 2 }, // no chord yet
    };

    // Indexed by the kind's enum value and added once to each candidate's score.
    constexpr int kindBonus[] = { 4, 3, 2, 2, 1, 1 };

    /** Bit i set: pitch class i is a tone of the chord. */
    unsigned pitchClassMask (int root, int chordType) noexcept
    {
        // Pitch classes of the root plus each interval; the sum is widened to long long so a root
        // near the int limit cannot overflow.
        const auto& chord = ChordToneTable::getEntry (chordType);
        unsigned mask = 0;

        for (int i = 0; i < chord.numTones; ++i)
            mask |= 1u << pitchClassOf (static_cast<long long> (root) + chord.semitones[i]);

        return mask;
    }

    int sharedTones (unsigned a, unsigned b) noexcept
    {
        int count = 0;

        for (int pc = 0; pc < 12; ++pc)
            if ((a & b & (1u << pc)) != 0)
                ++count;

        return count;
    }

    // For each candidate tone, takes the smallest step to any tone of the last chord (6 at most)
    // and adds them up. Example: C major against A minor gives C 0, E 0 and G 2 (to A), a total of
    // 2.
    int distance (unsigned candidate, unsigned last) noexcept
    {
        int total = 0;

        for (int pc = 0; pc < 12; ++pc)
        {
            if ((candidate & (1u << pc)) == 0)
                continue;

            int nearest = 6;

            for (int other = 0; other < 12; ++other)
                if ((last & (1u << other)) != 0)
                    nearest = std::min (nearest, std::min (pitchClassOf (pc - other), pitchClassOf (other - pc)));

            total += nearest;
        }

        return total;
    }

    // A chord that RomanNumeral calls a secondary dominant counts as dominant; any other chord
    // takes the function of its root's scale degree.
    HarmonicFunction functionOf (const ChordChoice& chord, const HarmonyKey& key) noexcept
    {
        if (RomanNumeral::isSecondaryDominant (chord, key))
            return HarmonicFunction::dominant;

        return HarmonyKey::functionOfDegree (key.degreeOf (chord.root));
    }

    // list, functions and targets are parallel vectors with matching indices, so add pushes to all
    // three or to none.
    struct Builder
    {
        const HarmonyKey& key;
        const ChordChoice* last;
        int baseRoot;
        int octave;
        std::vector<ChordSuggestions::Suggestion> list;
        std::vector<HarmonicFunction> functions;
        std::vector<juce::String> targets;

        void add (Kind kind, int degree, int chordType, HarmonicFunction function, const juce::String& target = {})
        {
            ChordChoice chord;
            // The root stays in baseRoot's octave, raised to the pitch class of the key's degree,
            // so it lies 0 … 11 above baseRoot.
            chord.root = baseRoot + pitchClassOf (key.tonic + degree);
            chord.chordType = chordType;
            chord.octave = octave;

            const auto mask = pitchClassMask (chord.root, chordType);
            int score = 0;

            if (last != nullptr)
            {
                const auto lastMask = pitchClassMask (last->root, last->chordType);

                // A candidate that matches the last chord in root pitch class and type is never
                // suggested.
                if (pitchClassOf (last->root) == pitchClassOf (chord.root) && last->chordType == chordType)
                    return;

                // Example in C major, from C major to F major: F gives 6, there is one shared tone
                // (+2), and the distance is 3, so the score is 5 before the kind bonus.
                score = functionScore[static_cast<int> (functionOf (*last, key))][static_cast<int> (function)]
                    + 2 * sharedTones (mask, lastMask) - distance (mask, lastMask);
            }
            else
            {
                // With no last chord, row 3 is used and the tone terms are left out.
                score = functionScore[3][static_cast<int> (function)];
            }

            score += kindBonus[static_cast<int> (kind)];

            for (size_t i = 0; i < list.size(); ++i)
            {
                auto& other = list[i];

                // A duplicate is matched by root pitch class and type, and the existing entry
                // keeps its place in the list.
                if (pitchClassOf (other.chord.root) == pitchClassOf (chord.root) && other.chord.chordType == chordType)
                {
                    // Kinds are added in their order, so an equal score keeps the earlier entry.
                    if (score > other.score)
                    {
                        other.kind = kind;
                        other.score = score;
                        functions[i] = function;
                        targets[i] = target;
                    }
                    return;
                }
            }

            ChordSuggestions::Suggestion s;
            s.chord = chord;
            s.kind = kind;
            s.score = score;
            list.push_back (s);
            functions.push_back (function);
            targets.push_back (target);
        }
    };
} // namespace

juce::String ChordSuggestions::reasonText (Kind kind, HarmonicFunction function, const juce::String& target, bool minorKey, int languageMode)
{
    // Any non-zero languageMode selects English; 0 selects Japanese.
    const auto english = languageMode != 0;

    switch (kind)
    {
        case Kind::deceptive:
            return english ? juce::String ("deceptive resolution") : utf8Text (u8"偽終止");
        case Kind::circleOfFifths:
            return english ? juce::String ("next on the circle of fifths") : utf8Text (u8"五度圏の次");
        case Kind::secondaryDominant:
            // target is the numeral text given to add, placed before or after the phrase depending
            // on the language.
            return english ? "dominant of " + target : target + utf8Text (u8"のドミナント");
        case Kind::tritoneSubstitute:
            return english ? juce::String ("tritone substitute of V7") : utf8Text (u8"V7の裏コード");
        case Kind::borrowed:
            if (minorKey)
                return english ? juce::String ("borrowed from the parallel major") : utf8Text (u8"同主長調からの借用");
            return english ? juce::String ("borrowed from the parallel minor") : utf8Text (u8"同主短調からの借用");
        // Diatonic and any kind not listed fall through to the text for the function.
        case Kind::diatonic:
        default:
            break;
    }

    switch (function)
    {
        case HarmonicFunction::tonic:
            return english ? juce::String ("diatonic tonic") : utf8Text (u8"ダイアトニックのトニック");
        case HarmonicFunction::subdominant:
            return english ? juce::String ("diatonic subdominant") : utf8Text (u8"ダイアトニックのサブドミナント");
        case HarmonicFunction::dominant:
        default:
            return english ? juce::String ("diatonic dominant") : utf8Text (u8"ダイアトニックのドミナント");
    }
}

std::vector<ChordSuggestions::Suggestion> ChordSuggestions::suggest (const std::vector<ChordChoice>& chordsSoFar, const HarmonyKey& keyIn, int languageMode)
{
    // The tonic is wrapped into 0 … 11 so that degree arithmetic works in one octave.
    const auto key = HarmonyKey { pitchClassOf (keyIn.tonic), keyIn.minor };
    const ChordChoice* last = chordsSoFar.empty() ? nullptr : &chordsSoFar.back();
    ChordChoice lastValid;

    if (last != nullptr)
    {
        lastValid = *last;
        // The root and type are clamped on a local copy; chordsSoFar itself is not changed.
        lastValid.root = ChordGenerator_Base::limitRoot (last->root);
        lastValid.chordType = juce::jlimit (0, ChordToneTable::numEntries - 1, last->chordType);
        last = &lastValid;
    }

    // baseRoot is the last root minus its pitch class, which is C of that octave, or 60 when there
    // is no chord yet.
    const auto baseRoot = last != nullptr ? static_cast<int> (last->root - pitchClassOf (last->root)) : 60;
    Builder b { key, last, baseRoot, last != nullptr ? last->octave : 0, {}, {}, {} };
    b.list.reserve (24);

    // 1. Deceptive resolution after the dominant.
    if (last != nullptr && key.degreeOf (last->root) == 7 && ChordToneTable::getEntry (last->chordType).semitones[1] == 4)
    {
        // Reached only when the last root is degree 7 and its chord has a major third; minor keys
        // resolve to the major triad on degree 8, major keys to the minor triad on degree 9.
        if (key.minor)
            b.add (Kind::deceptive, 8, ChordToneTable::majIndex, HarmonicFunction::tonic);
        else
            b.add (Kind::deceptive, 9, ChordToneTable::minIndex, HarmonicFunction::tonic);
    }

    // 2. Next on the circle of fifths.
    if (last != nullptr)
    {
        // Five semitones up gives the next root along the circle of fifths; a degree with no
        // diatonic triad gets a major triad.
        const auto degree = key.degreeOf (last->root + 5);
        const auto triad = key.diatonicTriadOn (degree);
        b.add (Kind::circleOfFifths, degree, triad >= 0 ? triad : ChordToneTable::majIndex, HarmonyKey::functionOfDegree (degree));
    }

    // 3. Diatonic triads, 4. secondary dominants.
    for (int degree = 0; degree < 12; ++degree)
        if (const auto triad = key.diatonicTriadOn (degree); triad >= 0)
            b.add (Kind::diatonic, degree, triad, HarmonyKey::functionOfDegree (degree));

    // Starts at 1, so the tonic triad gets no secondary dominant; only major or minor diatonic
    // triads are targets.
    for (int degree = 1; degree < 12; ++degree)
    {
        const auto triad = key.diatonicTriadOn (degree);

        if (triad != ChordToneTable::majIndex && triad != ChordToneTable::minIndex)
            continue;

        // The dominant's root lies seven semitones above the target degree, wrapped into 0 … 11.
        const auto dominantDegree = pitchClassOf (degree + 7);

        // A dominant seventh that is already diatonic to the key is not offered as a secondary
        // dominant.
        if (key.isDiatonic (ChordToneTable::getEntry (dominantSeventh), key.tonic + dominantDegree))
            continue;

        b.add (Kind::secondaryDominant, dominantDegree, dominantSeventh, HarmonicFunction::dominant, RomanNumeral::ofDiatonicTriad (degree, key));
    }

    // 5. Tritone substitute, 6. borrowed chords.
    b.add (Kind::tritoneSubstitute, 1, dominantSeventh, HarmonicFunction::dominant);

    // Minor keys borrow one chord; major keys borrow four, on degrees 3, 5, 8 and 10.
    if (key.minor)
    {
        b.add (Kind::borrowed, 2, ChordToneTable::minIndex, HarmonicFunction::subdominant);
    }
    else
    {
        b.add (Kind::borrowed, 3, ChordToneTable::majIndex, HarmonicFunction::tonic);
        b.add (Kind::borrowed, 5, ChordToneTable::minIndex, HarmonicFunction::subdominant);
        b.add (Kind::borrowed, 8, ChordToneTable::majIndex, HarmonicFunction::subdominant);
        b.add (Kind::borrowed, 10, ChordToneTable::majIndex, HarmonicFunction::dominant);
    }

    // Numerals and reasons are set after all merges, so they describe each entry's final kind.
    for (size_t i = 0; i < b.list.size(); ++i)
    {
        auto& s = b.list[i];
        s.numeral = RomanNumeral::of (s.chord, key);
        s.reason = reasonText (s.kind, b.functions[i], b.targets[i], key.minor, languageMode);
    }

    // Equal scores fall back to kind order, then scale degree, then chord type; stable_sort keeps
    // the order of addition when all of these are equal.
    std::stable_sort (b.list.begin(), b.list.end(), [&key] (const Suggestion& x, const Suggestion& y) {
        if (x.score != y.score)
            return x.score > y.score;
        if (x.kind != y.kind)
            return x.kind < y.kind;
        const auto dx = key.degreeOf (x.chord.root), dy = key.degreeOf (y.chord.root);
        if (dx != dy)
            return dx < dy;
        return x.chord.chordType < y.chord.chordType;
    });

    return b.list;
}

} // namespace nubo
