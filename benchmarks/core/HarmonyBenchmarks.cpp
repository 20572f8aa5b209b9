#include "common/Utf8Text.h"
#include "theory/ChordSuggestions.h"
#include "theory/ChordToneTable.h"
#include "theory/Define_PitchName.h"
#include "theory/ProgressionTemplates.h"
#include "theory/RomanNumeral.h"
#include "theory/VoiceLeading.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

/** Canon, Pop, ii–V–I, Andalusian cadence and the blues in C, then C: 32 chords. */
std::vector<nubo::ChordChoice> thirtyTwoChords()
{
    std::vector<nubo::ChordChoice> chords;

    for (const int index : { 7, 0, 3, 8, 6 })
        for (const auto& c : nubo::ProgressionTemplates::build (index, 0))
            chords.push_back (c);

    chords.push_back (nubo::ProgressionTemplates::build (0, 0).front());
    return chords;
}

/** The whole progression voiced at once (goal: under 2 ms). */
void BM_VoiceLeading32Chords (benchmark::State& state)
{
    const auto source = thirtyTwoChords();
    const std::vector<bool> locked;

    for (auto _ : state)
    {
        auto chords = source;
        benchmark::DoNotOptimize (nubo::VoiceLeading::voice (chords, locked).cost);
    }
}
BENCHMARK (BM_VoiceLeading32Chords)->Unit (benchmark::kMicrosecond);

/** Baseline: the greedy nearest-voicing choice over the same candidates. */
void BM_VoiceLeading32ChordsGreedy (benchmark::State& state)
{
    const auto source = thirtyTwoChords();
    const std::vector<bool> locked;
    const nubo::VoiceLeading::Settings settings;

    for (auto _ : state)
    {
        auto chords = source;
        benchmark::DoNotOptimize (nubo::VoiceLeading::voiceGreedily (chords, locked, settings).cost);
    }
}
BENCHMARK (BM_VoiceLeading32ChordsGreedy)->Unit (benchmark::kMicrosecond);

/** Suggestions after ii7–V7 in C (goal: under 100 µs). */
void BM_ChordSuggestions (benchmark::State& state)
{
    const auto soFar = nubo::ProgressionTemplates::build (3, 0);
    const std::vector<nubo::ChordChoice> twoChords (soFar.begin(), soFar.begin() + 2);

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::ChordSuggestions::suggest (twoChords, nubo::HarmonyKey::major (0), 1).size());
}
BENCHMARK (BM_ChordSuggestions)->Unit (benchmark::kMicrosecond);

/** A secondary dominant's numeral, the longest path (goal: under 1 µs). */
void BM_RomanNumeral (benchmark::State& state)
{
    nubo::ChordChoice chord;
    chord.root = 62;
    chord.chordType = nubo::ChordToneTable::indexOf (nubo::utf8Text (u8"7Add¯9"));
    const auto key = nubo::HarmonyKey::major (0);

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::RomanNumeral::of (chord, key));
}
BENCHMARK (BM_RomanNumeral);

/** Baseline: the chord's plain name, root name and type name joined. */
void BM_PlainChordName (benchmark::State& state)
{
    const auto& entry = nubo::ChordToneTable::getEntry (nubo::ChordToneTable::indexOf (nubo::utf8Text (u8"7Add¯9")));

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::Define_PitchName::getPitchClassName (62, false) + nubo::utf8Text (entry.name));
}
BENCHMARK (BM_PlainChordName);

} // namespace
