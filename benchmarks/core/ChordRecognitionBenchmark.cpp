#include "common/Utf8Text.h"
#include "theory/ChordRecognizer.h"
#include "theory/ChordToneTable.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{

// Five held notes (argument: which): C7Add9 spread over three octaves, Am7Add9 in close position,
// and five notes that match no chord type (every root and type is tried and fails).
const int fiveNoteChords[][5] = {
    { 36, 52, 58, 62, 67 },
    { 57, 60, 64, 67, 71 },
    { 60, 61, 62, 66, 67 },
};

void BM_RecogniseFiveNoteChord (benchmark::State& state)
{
    const auto& pitches = fiveNoteChords[state.range (0)];

    for (auto _ : state)
    {
        auto result = nubo::ChordRecognizer::recognise (pitches, 5, 0);
        benchmark::DoNotOptimize (result);
    }

    state.SetLabel (state.range (0) == 2 ? "no chord" : "chord");
}
BENCHMARK (BM_RecogniseFiveNoteChord)->DenseRange (0, 2);

/** The baseline: what naming a built chord costs, its chord type looked up by name in the table
    and its tones placed on the root. */
void BM_BuiltChordTableLookup (benchmark::State& state)
{
    const auto name = nubo::utf8Text (u8"7Add9");
    std::array<int, nubo::ChordToneTable::maxTones> tones {};

    for (auto _ : state)
    {
        const auto* entry = nubo::ChordToneTable::find (name);
        benchmark::DoNotOptimize (entry);

        for (int i = 0; entry != nullptr && i < entry->numTones; ++i)
            tones[(size_t) i] = 48 + entry->semitones[i];

        benchmark::DoNotOptimize (tones);
    }
}
BENCHMARK (BM_BuiltChordTableLookup);

} // namespace
