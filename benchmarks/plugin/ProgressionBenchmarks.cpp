// Progression playback against the bare pass-through (BM_BarePassThrough/512 in the same run),
// and the message thread's work after an edit: building the note tables and handing them over.

#include "BenchmarkSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/ProgressionModel.h"
#include "performance/ProgressionTableBuilder.h"

#include <benchmark/benchmark.h>

namespace
{

struct Head final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        return info;
    }

    double ppq = 0.0;
};

void fill (nubo::ProgressionModel& model, int chords, double length, int letter = 0)
{
    for (int i = 0; i < chords; ++i)
    {
        nubo::ProgressionChord c;
        c.chord = { 60 + (i * 5) % 12, (i * 7) % 75, i % 4, 0 };
        c.length = length;
        model.insert (letter, i, c);
    }
}

/** processBlock of 512 samples while the host's transport plays the progressions prepare set up. */
template <typename Prepare>
void playWhileTheHostPlays (benchmark::State& state, Prepare&& prepare)
{
    const int n = 512;
    auto p = nubo::bench::makeInstrument (n);
    Head head;
    p->setPlayHead (&head);
    prepare (p->getProgressionModel());

    juce::AudioBuffer<float> audio (2, n);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);

    for (auto _ : state)
    {
        midi.clear();
        p->processBlock (audio, midi);
        head.ppq += n / 24000.0;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    p->setPlayHead (nullptr);
}

/** processBlock of an armed four-chord progression (four bars each) while the host plays: the
    chord changes in one block of about 750. */
void BM_ProcessBlockProgressionPlaying (benchmark::State& state)
{
    playWhileTheHostPlays (state, [] (nubo::ProgressionModel& model) {
        fill (model, 4, 16.0);
        model.setArmed (true);
    });
}
BENCHMARK (BM_ProcessBlockProgressionPlaying);

/** processBlock while A to D play in a row, four full progressions of quarter-note chords (128
    chords): the chord changes about every 23 blocks, the last chords of the chain searched
    the longest. */
void BM_ProcessBlockProgressionChained (benchmark::State& state)
{
    playWhileTheHostPlays (state, [] (nubo::ProgressionModel& model) {
        for (int letter = 0; letter < 4; ++letter)
            fill (model, nubo::Progression::maxChords, 1.0, letter);

        model.setChained (true);
        model.setArmed (true);
    });
}
BENCHMARK (BM_ProcessBlockProgressionChained);

/** An edit of a progression of `chords` chords, the tables built and handed to the audio thread,
    as the processor does after every change. */
void BM_ProgressionEditAndPublish (benchmark::State& state)
{
    nubo::ProgressionModel model;
    fill (model, (int) state.range (0), 1.0);
    nubo::PitchChordManager voice (nullptr);
    nubo::ProgressionPlayer player;
    int i = 0;

    for (auto _ : state)
    {
        model.transpose (0, (i++ % 2) == 0 ? 1 : -1);
        player.publish (nubo::ProgressionTableBuilder::buildTable (model.getSet(), voice, nullptr, false));
    }
}
BENCHMARK (BM_ProgressionEditAndPublish)->Arg (4)->Arg (32)->Unit (benchmark::kMicrosecond);

/** The same through the processor: stored for saving, tables and keyboard keys rebuilt. */
void BM_ProcessorProgressionEdit (benchmark::State& state)
{
    NuboChord2AudioProcessor p;
    p.setKeyboardChordSetting (3, 0);
    fill (p.getProgressionModel(), (int) state.range (0), 1.0);
    int i = 0;

    for (auto _ : state)
        p.getProgressionModel().transpose (0, (i++ % 2) == 0 ? 1 : -1);
}
BENCHMARK (BM_ProcessorProgressionEdit)->Arg (4)->Arg (32)->Unit (benchmark::kMicrosecond);

} // namespace
