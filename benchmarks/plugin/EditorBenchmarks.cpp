// The editor: construction and first paint, warm repaints, a chord-cell hover and a layout, each
// with the cost of only touching the same pixels as a baseline in the same run.

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_Base.h"

#include <benchmark/benchmark.h>

namespace
{

std::unique_ptr<NuboChord2AudioProcessor> makeProcessor (int width, int height)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto p = std::make_unique<NuboChord2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    p->enableAllBuses();
    p->setRateAndBufferSizeDetails (48000.0, 512);
    p->editorWidth = width;
    p->editorHeight = height;
    return p;
}

/** A settings folder of the run's own. */
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("nubo_editor_bench", "", false);
};

void paintInto (juce::Component& component, juce::Image& target)
{
    juce::Graphics g (target);
    component.paintEntireComponent (g, true);
}

/** Baseline: filling an image of the editor's size, the least a full repaint can cost. */
void BM_Baseline_FillImage (benchmark::State& state)
{
    juce::Image target (juce::Image::ARGB, (int) state.range (0), (int) state.range (1), true);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.fillAll (juce::Colours::darkgrey);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));
    }
}
BENCHMARK (BM_Baseline_FillImage)->Args ({ 647, 400 })->Args ({ 1600, 988 })->Unit (benchmark::kMillisecond);

/** Goal < 40 ms: build the editor on a processor and paint it once (fonts and face images made
    from nothing: the editor empties the font cache when it closes). */
void BM_EditorConstructionAndFirstPaint_647x400 (benchmark::State& state)
{
    ScratchFolder settings;
    auto processor = makeProcessor (647, 400);
    juce::Image target (juce::Image::ARGB, 647, 400, true);

    for (auto _ : state)
    {
        auto editor = std::make_unique<NuboChord2AudioProcessorEditor> (*processor, settings.folder);
        paintInto (*editor, target);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));

        // The editor's destruction (saving the panels) is not part of the goal.
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorConstructionAndFirstPaint_647x400)->Unit (benchmark::kMillisecond);

/** Goal < 8 ms: repaint the whole editor at the largest size, every cache warm. */
void BM_EditorWarmFullRepaint_1600x988 (benchmark::State& state)
{
    ScratchFolder settings;
    auto processor = makeProcessor (1600, 988);
    NuboChord2AudioProcessorEditor editor (*processor, settings.folder);
    juce::Image target (juce::Image::ARGB, 1600, 988, true);
    paintInto (editor, target);

    for (auto _ : state)
    {
        paintInto (editor, target);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));
    }
}
BENCHMARK (BM_EditorWarmFullRepaint_1600x988)->Unit (benchmark::kMillisecond);

/** Goal < 1 ms: the pointer moves onto a chord cell (the chord becomes current: the chord-name
    roulette and the piano roll follow) and the editor repaints what changed, the chord buttons'
    column and the piano roll. Alternates between two cells so every step changes the chord. */
void BM_ChordCellHoverRepaint_647x400 (benchmark::State& state)
{
    ScratchFolder settings;
    auto processor = makeProcessor (647, 400);
    NuboChord2AudioProcessorEditor editor (*processor, settings.folder);
    juce::Image target (juce::Image::ARGB, 647, 400, true);
    paintInto (editor, target);

    auto& panel = *editor.getTopComponent().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode);
    auto& button = *panel._getChordButton_B();
    auto& cells = button.getButtonComponents();
    auto* first = cells[1];
    auto* second = cells[2];
    const auto now = juce::Time::getCurrentTime();
    const auto enter = [&] (nubo::One_RouletButton_Comp& cell) {
        const juce::Point<float> at (5.0f, 5.0f);
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, {}, juce::MouseInputSource::defaultPressure, 0.0f,
                                  0.0f, 0.0f, 0.0f, &cell, &cell, now, at, now, 1, false);
        cell.getRouletButtonInfo()->mouseEnter (e);
    };

    juce::RectangleList<int> dirty;

    for (juce::Component* changed : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (panel._getPitchNameButton()),
                                      static_cast<juce::Component*> (panel._getCurrentChordNameButton()) })
        dirty.add (editor.getLocalArea (changed, changed->getLocalBounds()));

    bool flip = false;

    for (auto _ : state)
    {
        enter (flip ? *first : *second);
        flip = ! flip;

        juce::Graphics g (target);
        g.reduceClipRegion (dirty);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelAt (1, 1));
    }

    int area = 0;

    for (const auto& r : dirty)
        area += r.getWidth() * r.getHeight();

    state.counters["dirty_px"] = (double) area;
}
BENCHMARK (BM_ChordCellHoverRepaint_647x400)->Unit (benchmark::kMillisecond);

/** Goal < 2 ms: the layout after a resize to 1600 × 988 (from 647 × 400, untimed). */
void BM_EditorLayoutAfterResize_1600x988 (benchmark::State& state)
{
    ScratchFolder settings;
    auto processor = makeProcessor (647, 400);
    NuboChord2AudioProcessorEditor editor (*processor, settings.folder);

    for (auto _ : state)
    {
        editor.setSize (1600, 988);
        benchmark::DoNotOptimize (editor.getLastTopBounds());

        state.PauseTiming();
        editor.setSize (647, 400);
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorLayoutAfterResize_1600x988)->Unit (benchmark::kMillisecond);

} // namespace
