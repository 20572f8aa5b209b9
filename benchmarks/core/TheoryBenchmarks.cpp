/*
 * Times the pitch-name parsers and chord generation from the tone table. Each parse benchmark runs
 * one of six spellings through its parser and labels the run with the text. The generation
 * benchmarks take a generator for an inversion type, and in one case a re-voicing, and pass every
 * note to a sink that only sums pitches, so what is measured is the generator's own work.
 */
#include "common/Utf8Text.h"
#include "export/FileCreator_Base.h"
#include "theory/ChordGenerator.h"
#include "theory/ChordToneTable.h"
#include "theory/NotesOrderReplace.h"
#include "theory/pitchChord_InversionTypeSelector.h"
#include "theory/PitchNameInfo.h"

#include <benchmark/benchmark.h>

namespace
{

// Chosen by the DenseRange (0, 5) argument of both parse benchmarks, so a new spelling needs both
// ranges widened; the entries mix ASCII and Unicode accidentals, with and without an octave.
const char* const pitchNames[] = { "C3", u8"C＃3", u8"D♭-1", "B", u8"B♭ (A＃2)", "Gb8" };

void BM_PitchNameParse (benchmark::State& state)
{
    const auto text = nubo::utf8Text (pitchNames[state.range (0)]);

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::PitchNameInfo::getPitchNumberFromString (text));

    // Set after the loop, so the label is not part of the timed work.
    state.SetLabel (text.toStdString());
}
BENCHMARK (BM_PitchNameParse)->DenseRange (0, 5);

void BM_PitchNameParseWithoutOctave (benchmark::State& state)
{
    const auto text = nubo::utf8Text (pitchNames[state.range (0)]);

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::PitchNameInfo::getPitchNumberFromStringNO (text));

    state.SetLabel (text.toStdString());
}
BENCHMARK (BM_PitchNameParseWithoutOctave)->DenseRange (0, 5);

/** A sink that only counts, so the figure is the generator's own cost. */
class CountingSink final : public nubo::FileCreator_Base
{
public:
    void clear() override { count = 0; }
    // Only the pitch is kept, as a running sum; the other arguments are ignored.
    void addOneNote (int pitch, float, float, float, int) override { count += pitch; }
    // Writes nothing and reports failure; toString gives an empty string.
    bool saveToFile (juce::File) override { return false; }
    juce::String toString() const override { return {}; }

    long long count = 0;
};

const char* const inversionTypes[] = { "Normal", "Inversion 1", "Inversion 2", "Inversion 3" };

/** checkAndExecute for one chord type (argument 0: index in "All Chord" order) in one inversion
    type (argument 1), with a note sink and no re-voicing. */
void BM_CheckAndExecute (benchmark::State& state)
{
    nubo::pitchChord_InversionTypeSelector selector;
    // Looked up once, outside the loop, so only checkAndExecute is timed.
    auto* generator = selector.getChordGeneratorFromTypeString (inversionTypes[state.range (1)]);
    const auto name = nubo::utf8Text (nubo::ChordToneTable::getEntry (static_cast<int> (state.range (0))).name);
    CountingSink sink;

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::ChordGenerator::checkAndExecute (generator, &sink, nullptr, name, 60, 0.0f, 4.0f, 0.79f, 1));

    state.SetLabel (name.toStdString() + " / " + inversionTypes[state.range (1)]);
}
// Two runs per table entry: each index paired with argument 1 as 0 ("Normal") or 3 ("Inversion
// 3").
BENCHMARK (BM_CheckAndExecute)->ArgsProduct ({ benchmark::CreateDenseRange (0, nubo::ChordToneTable::numEntries - 1, 1), { 0, 3 } });

/** The same through a re-voicing ("Bass,Top"). */
void BM_CheckAndExecuteRevoiced (benchmark::State& state)
{
    nubo::pitchChord_InversionTypeSelector selector;
    nubo::NoteOrderReplace_Selector reorders;
    auto* generator = selector.getChordGeneratorFromTypeString ("Inversion 1");
    // Passed where the plain benchmark passes nullptr.
    auto* reorder = reorders.getNoteReplaceByTypeString ("Bass,Top");
    const auto name = nubo::utf8Text (nubo::ChordToneTable::getEntry (static_cast<int> (state.range (0))).name);
    CountingSink sink;

    for (auto _ : state)
        benchmark::DoNotOptimize (nubo::ChordGenerator::checkAndExecute (generator, &sink, reorder, name, 60, 0.0f, 4.0f, 0.79f, 1));

    state.SetLabel (name.toStdString());
}
// Only three table indices are run.
BENCHMARK (BM_CheckAndExecuteRevoiced)->Arg (0)->Arg (20)->Arg (74);

} // namespace
