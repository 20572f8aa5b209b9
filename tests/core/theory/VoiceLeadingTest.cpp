#include "performance/PitchChordManager.h"
#include "theory/Define_ChordName.h"
#include "theory/ProgressionTemplates.h"
#include "theory/VoiceLeading.h"

#include "HarmonyTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <vector>

using nubo::ChordChoice;
using nubo::VoiceLeading;
using nubo::test::chordOf;

namespace
{

using Settings = VoiceLeading::Settings;

std::vector<int> pitchesOf (const VoiceLeading::Voicing& v)
{
    return std::vector<int> (v.pitches.begin(), v.pitches.begin() + v.count);
}

std::vector<ChordChoice> cadenceInC()
{
    return { chordOf ("C", "Maj"), chordOf ("F", "Maj"), chordOf ("G", "Maj"), chordOf ("C", "Maj") };
}

/** Every path through the candidates, the least of a per-path figure (no pruning). */
double bruteForceLeast (const std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& s,
                        const std::function<double (const VoiceLeading::Voicing*, const VoiceLeading::Voicing&)>& step)
{
    std::vector<std::vector<VoiceLeading::Voicing>> voicings;
    for (size_t i = 0; i < chords.size(); ++i)
    {
        voicings.emplace_back();
        for (const auto& c : VoiceLeading::candidatesOf (chords[i], i < locked.size() && locked[i], s))
            voicings.back().push_back (VoiceLeading::voicingOf (c));
    }

    auto least = std::numeric_limits<double>::infinity();
    std::function<void (size_t, const VoiceLeading::Voicing*, double)> walk = [&] (size_t i, const VoiceLeading::Voicing* before, double sum) {
        if (i == voicings.size())
        {
            least = std::min (least, sum);
            return;
        }
        for (const auto& v : voicings[i])
            walk (i + 1, &v, sum + step (before, v));
    };
    walk (0, nullptr, 0.0);
    return least;
}

double bruteForceCost (const std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& s)
{
    return bruteForceLeast (chords, locked, s, [&s] (const VoiceLeading::Voicing* before, const VoiceLeading::Voicing& v) {
        return VoiceLeading::chordCost (v, s) + (before != nullptr ? VoiceLeading::moveCost (*before, v, s) : 0.0);
    });
}

double bruteForceMovement (const std::vector<ChordChoice>& chords, const std::vector<bool>& locked, const Settings& s)
{
    return bruteForceLeast (chords, locked, s, [] (const VoiceLeading::Voicing* before, const VoiceLeading::Voicing& v) {
        return before != nullptr ? static_cast<double> (VoiceLeading::movement (*before, v)) : 0.0;
    });
}

void expectSameRootsAndTypes (const std::vector<ChordChoice>& before, const std::vector<ChordChoice>& after)
{
    ASSERT_EQ (before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ (after[i].root, before[i].root) << i;
        EXPECT_EQ (after[i].chordType, before[i].chordType) << i;
    }
}

TEST (VoiceLeading, VoicingsAreWhatTheChordStatePlays)
{
    const juce::String inversionNames[] = { "Normal", "Inversion 1", "Inversion 2", "Inversion 3" };
    const ChordChoice cases[] = { chordOf ("C", "Maj", 0, 0), chordOf ("A", "m7", 1, -1), chordOf (u8"E♭", "7Add9", 2, 1),
                                  chordOf ("G", "7", 3, 0), chordOf ("F", "sus4", 3, 2), chordOf ("B", u8"m7¯5", 2, -2) };

    for (const auto& c : cases)
    {
        nubo::PitchChordManager state (nullptr);
        state.setChordRootPitchNum (c.root);
        state.setChordName (nubo::test::u8 (nubo::ChordToneTable::getEntry (c.chordType).name));
        state.setChordInvertType (inversionNames[c.inversion], false);
        state.setOctaveOffset (c.octave);

        const auto played = state.getChordTones (true);
        EXPECT_EQ (pitchesOf (VoiceLeading::voicingOf (c)), std::vector<int> (played.begin(), played.end()));
    }

    // By hand: F second inversion is C3 F3 A3, G first inversion B2 D3 G3, a triad's third type
    // adds the root an octave below.
    EXPECT_EQ (pitchesOf (VoiceLeading::voicingOf (chordOf ("F", "Maj", 2, 0))), (std::vector<int> { 60, 65, 69 }));
    EXPECT_EQ (pitchesOf (VoiceLeading::voicingOf (chordOf ("G", "Maj", 1, 0))), (std::vector<int> { 59, 62, 67 }));
    EXPECT_EQ (pitchesOf (VoiceLeading::voicingOf (chordOf ("C", "Maj", 3, 0))), (std::vector<int> { 48, 60, 64, 67 }));
}

TEST (VoiceLeading, MovementParallelsAndLeapsOfSingleMoves)
{
    VoiceLeading::Voicing cMajor { { 60, 64, 67 }, 3 }, fSecond { { 60, 65, 69 }, 3 }, gRoot { { 67, 71, 74 }, 3 },
        fRoot { { 65, 69, 72 }, 3 }, cWithBass { { 48, 60, 64, 67 }, 4 };

    EXPECT_EQ (VoiceLeading::movement (cMajor, fSecond), 3);
    EXPECT_EQ (VoiceLeading::movement (fRoot, gRoot), 6);
    // Four voices against three: the three are padded with a second C3 at the bottom.
    EXPECT_EQ (VoiceLeading::movement (cMajor, cWithBass), 12);
    EXPECT_EQ (VoiceLeading::parallels (fRoot, gRoot), 1); // F-C to G-D, both up
    EXPECT_EQ (VoiceLeading::parallels (cMajor, fSecond), 0);
    VoiceLeading::Voicing octaveUp { { 62, 74 }, 2 }, octaveStart { { 60, 72 }, 2 };
    EXPECT_EQ (VoiceLeading::parallels (octaveStart, octaveUp), 1);

    Settings s;
    s.registerWeight = 0.0;
    s.parallelPenalty = 4.0;
    s.leapLimit = 5;
    s.leapWeight = 1.0;
    EXPECT_DOUBLE_EQ (VoiceLeading::moveCost (fRoot, gRoot, s), 6.0 + 4.0);
    // C3 E3 G3 to G3 B3 D4: 7 + 7 + 7, one parallel fifth (C-G to G-D), the top voice leaps 7:
    // 2 beyond the limit.
    EXPECT_DOUBLE_EQ (VoiceLeading::moveCost (cMajor, gRoot, s), 21.0 + 4.0 + 2.0);
    s.registerWeight = 0.5;
    EXPECT_DOUBLE_EQ (VoiceLeading::chordCost (cMajor, s), 0.5 * std::abs ((60 + 64 + 67) / 3.0 - 64.0));
}

// I–IV–V–I in C as triads from C3 E3 G3: C F A (3), then B D G or D G B (6), then C E G or
// E G C (3): 12 semitones, the minimum. Nearer the register centre it is C3 F3 A3, B2 D3 G3,
// C3 E3 G3.
TEST (VoiceLeading, CadenceInCMovesTwelveSemitones)
{
    auto chords = cadenceInC();
    const std::vector<bool> locked { true };
    const Settings s;
    const auto totals = VoiceLeading::voice (chords, locked, s);

    EXPECT_EQ (totals.movement, 12);
    EXPECT_EQ (bruteForceMovement (cadenceInC(), locked, s), 12.0);
    EXPECT_EQ (totals.parallels, 0);
    EXPECT_EQ (chords[0], chordOf ("C", "Maj", 0, 0));
    EXPECT_EQ (chords[1], chordOf ("F", "Maj", 2, 0));
    EXPECT_EQ (chords[2], chordOf ("G", "Maj", 1, 0));
    EXPECT_EQ (chords[3], chordOf ("C", "Maj", 0, 0));
}

TEST (VoiceLeading, LockedChordsKeepTheirVoicingAndOthersFitAround)
{
    auto chords = cadenceInC();
    chords[1] = chordOf ("F", "Maj", 0, 0); // F3 A3 C4, locked
    chords[3].inversion = 3;
    chords[3].octave = -2; // locked far away and out of range: kept all the same
    const std::vector<bool> locked { false, true, false, true };
    const auto totals = VoiceLeading::voice (chords, locked, Settings {});

    EXPECT_EQ (chords[1], chordOf ("F", "Maj", 0, 0));
    EXPECT_EQ (chords[3], chordOf ("C", "Maj", 3, -2));
    // Nearest to F3 A3 C4 is E3 G3 C4 (1 + 2 + 0): C first inversion an octave up.
    EXPECT_EQ (chords[0], chordOf ("C", "Maj", 1, 1));
    auto asGiven = cadenceInC();
    asGiven[1] = chords[1];
    asGiven[3] = chords[3];
    EXPECT_NEAR (totals.cost, bruteForceCost (asGiven, locked, Settings {}), 1e-9);
    expectSameRootsAndTypes (cadenceInC(), chords);
}

TEST (VoiceLeading, EveryVoiceStaysInThePlayableRange)
{
    struct Range
    {
        int low, high;
    };
    for (const auto range : { Range { 60, 72 }, Range { 48, 66 }, Range { 40, 90 } })
    {
        Settings s;
        s.lowestPitch = range.low;
        s.highestPitch = range.high;
        auto chords = nubo::ProgressionTemplates::build (7, 2); // the Canon in D
        VoiceLeading::voice (chords, {}, s);

        for (const auto& c : chords)
        {
            const auto v = VoiceLeading::voicingOf (c);
            EXPECT_GE (v.pitches[0], range.low) << range.low;
            EXPECT_LE (v.top(), range.high) << range.high;
        }
    }

    // No voicing fits in a fifth: the chord keeps the voicing it had.
    Settings narrow;
    narrow.lowestPitch = 60;
    narrow.highestPitch = 63;
    std::vector<ChordChoice> one { chordOf ("D", "7", 1, 2) };
    VoiceLeading::voice (one, {}, narrow);
    EXPECT_EQ (one[0], chordOf ("D", "7", 1, 2));
}

// F3 A3 C4 to G: G3 B3 D4 and D3 G3 B3 both move 6; the first moves F-C to G-D in parallel
// fifths. With the register and the leap left out, only the penalty tells them apart (without it
// the earlier candidate, root position, wins the tie).
TEST (VoiceLeading, AvoidsParallelFifthsAtEqualMovement)
{
    Settings s;
    s.registerWeight = 0.0;
    s.leapWeight = 0.0;
    const std::vector<bool> locked { true };

    std::vector<ChordChoice> chords { chordOf ("F", "Maj"), chordOf ("G", "Maj") };
    auto totals = VoiceLeading::voice (chords, locked, s);
    EXPECT_EQ (chords[1], chordOf ("G", "Maj", 2, 0));
    EXPECT_EQ (totals.movement, 6);
    EXPECT_EQ (totals.parallels, 0);

    s.parallelPenalty = 0.0;
    chords = { chordOf ("F", "Maj"), chordOf ("G", "Maj") };
    totals = VoiceLeading::voice (chords, locked, s);
    EXPECT_EQ (chords[1], chordOf ("G", "Maj", 0, 0));
    EXPECT_EQ (totals.parallels, 1);
}

TEST (VoiceLeading, ExactlyOptimalOnSmallCasesByBruteForce)
{
    Settings s;
    s.minOctave = -1;
    s.maxOctave = 1;

    struct Case
    {
        std::vector<ChordChoice> chords;
        std::vector<bool> locked;
    };
    const Case cases[] = {
        { cadenceInC(), {} },
        { { chordOf ("D", "m7"), chordOf ("G", "7"), chordOf ("C", u8"△7"), chordOf ("A", u8"7Add¯9") }, {} },
        { { chordOf ("C", "Maj", 3, 0), chordOf ("A", "min"), chordOf ("F", "Add9"), chordOf ("G", "sus4"), chordOf ("C", "Maj") }, { false, false, true } },
        { { chordOf ("A", "min"), chordOf (u8"B♭", "Maj", 1, 1), chordOf ("E", "7"), chordOf ("A", "min") }, { false, true } },
        { { chordOf (u8"E♭", "Maj"), chordOf ("C", "min"), chordOf (u8"A♭", "Maj"), chordOf (u8"B♭", "7") }, {} },
    };

    for (const auto& c : cases)
    {
        auto chords = c.chords;
        const auto totals = VoiceLeading::voice (chords, c.locked, s);
        EXPECT_NEAR (totals.cost, bruteForceCost (c.chords, c.locked, s), 1e-9);
        EXPECT_NEAR (totals.cost, VoiceLeading::evaluate (chords, s).cost, 1e-9);
        expectSameRootsAndTypes (c.chords, chords);
    }
}

std::vector<ChordChoice> thirtyTwoChords()
{
    std::vector<ChordChoice> chords;
    for (const int index : { 7, 0, 3, 8, 6 }) // Canon, Pop, ii–V–I, Andalusian, blues: 31 chords
        for (const auto& c : nubo::ProgressionTemplates::build (index, 0))
            chords.push_back (c);
    chords.push_back (chordOf ("C", "Maj"));
    return chords;
}

TEST (VoiceLeading, ThirtyTwoChordsMoveNoMoreThanAGreedyChoice)
{
    const auto source = thirtyTwoChords();
    ASSERT_EQ (source.size(), 32u);

    for (const auto penalties : { true, false })
    {
        Settings s;
        if (! penalties)
        {
            s.registerWeight = s.parallelPenalty = s.leapWeight = 0.0;
        }

        auto best = source, greedy = source;
        const auto optimal = VoiceLeading::voice (best, {}, s);
        const auto baseline = VoiceLeading::voiceGreedily (greedy, {}, s);

        EXPECT_LE (optimal.cost, baseline.cost + 1e-9);
        EXPECT_LE (optimal.movement, baseline.movement);
        expectSameRootsAndTypes (source, best);
        std::cout << "[ 32 chords ] penalties " << penalties << ": Viterbi cost " << optimal.cost << " movement " << optimal.movement
                  << " parallels " << optimal.parallels << "; greedy cost " << baseline.cost << " movement " << baseline.movement
                  << " parallels " << baseline.parallels << std::endl;
    }
}

TEST (VoiceLeading, EmptyAndHostileInputs)
{
    std::vector<ChordChoice> none;
    EXPECT_EQ (VoiceLeading::voice (none, {}).movement, 0);

    ChordChoice hostile;
    hostile.root = 2147483647;
    hostile.chordType = 500;
    hostile.inversion = -9;
    hostile.octave = -2147483647;
    std::vector<ChordChoice> chords { hostile, chordOf ("C", "Maj") };
    VoiceLeading::voice (chords, { false, false, true });
    EXPECT_EQ (chords[1].root, 60);
    EXPECT_EQ (chords[0].root, 2147483647);
}

} // namespace
