#include "BenchmarkSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_ButtonMode.h"
#include "panels/StepSequencerEditor.h"
#include "performance/StepPattern.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

namespace
{

namespace Names = nubo::STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;

/** A Default Mode panel at the largest editor size, in step mode, with a 32-step pattern of
    sounding steps (every step a chord event: the most a press can load) on a seventh chord. */
struct StepRig
{
    StepRig()
    {
        panel.setBounds (0, 0, 1600, 957); // the editor at 1600 × 988
        panel.setVisible (true);
        panel.toggleStepSequencerMode();
        panel.setChordName ("m7");

        auto& pattern = editor().getPattern();
        nubo::StepPattern::setStepCount (pattern, 32);
        nubo::StepPattern::setStepLengthName (pattern, "16TH");
        const juce::String types[] = { Names::STEP_VARIATION_NOTE_Depend, Names::STEP_VARIATION_NOTE_Inversion1,
                                       Names::STEP_VARIATION_NOTE_Inversion2, Names::STEP_VARIATION_NOTE_Normal };

        for (int i = 0; i < 32; ++i)
        {
            nubo::StepPattern::setStepType (pattern, i, types[i % 4]);
            nubo::StepPattern::setStepLevel (pattern, i, 0.5 + 0.015 * i);
            nubo::StepPattern::setStepNoteOrder (pattern, i, i % 5 == 0 ? "Top" : "Sync");
        }

        editor().patternReplaced();
    }

    nubo::StepSequencerEditor& editor() { return *panel.getStepSequencerEditor(); }

    juce::ScopedJuceInitialiser_GUI gui;
    NuboChord2AudioProcessor processor;
    nubo::NuboChordComponent_ButtonMode panel { &processor, 7 };
};

using nubo::bench::paintInto;

// After a change of the whole pattern (a restore, the step count, a resize): header and all 32
// steps painted into the image, then drawn.
void BM_StepEditor_FullRepaint_1600_32Steps_AfterEdit (benchmark::State& state)
{
    StepRig rig;
    auto& editor = rig.editor();
    juce::Image target (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, target);

    for (auto _ : state)
    {
        editor.patternReplaced();
        paintInto (editor, target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }

    state.counters["width"] = editor.getWidth();
    state.counters["height"] = editor.getHeight();
}
BENCHMARK (BM_StepEditor_FullRepaint_1600_32Steps_AfterEdit)->Unit (benchmark::kMillisecond);

// After the level of one step was dragged: that step painted into the image again, then the whole
// editor drawn.
void BM_StepEditor_FullRepaint_1600_32Steps_AfterStepEdit (benchmark::State& state)
{
    StepRig rig;
    auto& editor = rig.editor();
    juce::Image target (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, target);
    int i = 0;

    for (auto _ : state)
    {
        editor.chooseStepLevel (i % 32, (i % 2) == 0 ? 0.3 : 0.8);
        paintInto (editor, target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
        ++i;
    }
}
BENCHMARK (BM_StepEditor_FullRepaint_1600_32Steps_AfterStepEdit)->Unit (benchmark::kMillisecond);

// A repaint of the whole editor with nothing edited (the image drawn, the playing step over it).
void BM_StepEditor_FullRepaint_1600_32Steps_Unchanged (benchmark::State& state)
{
    StepRig rig;
    auto& editor = rig.editor();
    editor.sequenceStarted();
    juce::Image target (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    paintInto (editor, target);

    for (auto _ : state)
    {
        paintInto (editor, target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }

    editor.sequenceStopped();
}
BENCHMARK (BM_StepEditor_FullRepaint_1600_32Steps_Unchanged)->Unit (benchmark::kMillisecond);

// A chord button's mouse-down in step mode until the sequencer runs the 32 events; the release
// and the draining of its note-offs are not timed.
void BM_StepSequencer_PressToRunning_32Steps (benchmark::State& state)
{
    StepRig rig;
    auto& button = *rig.panel._getChordButton_B();
    auto* cell = button.getButtonComponents()[0];
    auto& record = *cell->getRouletButtonInfo();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, cell, cell,
                                  now, { 5.0f, 5.0f }, now, 1, false);
    const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                    cell, cell, now, { 5.0f, 5.0f }, now, 1, false);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        record.mouseDown (press);
        const bool running = rig.processor.getSequencer().isRunning();
        const auto end = std::chrono::steady_clock::now();

        if (! running || rig.processor.getSequencer().getNumEvents() != 32)
            state.SkipWithError ("the pattern did not start");

        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        record.mouseUp (release);
        rig.processor.clearMidiMessageQue();
    }
}
BENCHMARK (BM_StepSequencer_PressToRunning_32Steps)->UseManualTime()->Unit (benchmark::kMicrosecond);

} // namespace
