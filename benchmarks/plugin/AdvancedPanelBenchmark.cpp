#include "BenchmarkSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/NuboChordComponent_ButtonMode.h"
#include "panels/ProgressionLane.h"
#include "panels/ProgressionSuggestionStrip.h"
#include "theory/ChordToneTable.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

/** An Advanced Mode panel at the largest editor size on the processor's progressions: eight
    chords in every lane (one locked, one rest), the second cell of lane A pointed at. */
struct AdvancedRig
{
    AdvancedRig()
    {
        panel.attachProgressions (&processor.getProgressionModel(), &processor.getProgressionPlayer());
        panel.setBounds (0, 0, 1600, 957); // the editor at 1600 × 988
        panel.setVisible (true);
        auto& lanes = panel.getLanes();
        const int types[] = { nubo::ChordToneTable::majIndex, nubo::ChordToneTable::minIndex, nubo::ChordToneTable::indexOf ("7"),
                              nubo::ChordToneTable::indexOf ("m7") };

        for (int lane = 0; lane < 4; ++lane)
            for (int i = 0; i < 8; ++i)
            {
                nubo::ProgressionCell cell;
                cell.chord = { 60 + (i * 7) % 12, types[(i + lane) % 4], i % 4, 0 };
                cell.length = i % 3 == 0 ? 2.0 : 4.0;
                cell.locked = i == 2;
                cell.rest = i == 5;
                lanes.insert (lane, i, cell);
            }

        panel.pointAtCell (0, 1);
    }

    nubo::ProgressionLane& lane (int i) { return *panel.getLane (i); }

    juce::ScopedJuceInitialiser_GUI gui;
    NuboChord2AudioProcessor processor;
    nubo::NuboChordComponent_Advanced panel { &processor, 7 };
};

using nubo::bench::paintInto;

/** Makes every cached image of the panel out of date, as a resize or a restore does. */
void invalidateAll (nubo::NuboChordComponent_Advanced& panel)
{
    for (int i = 0; i < 4; ++i)
        panel.getLane (i)->contentChanged();

    panel.getSuggestionStrip().contentChanged();
}

// The whole panel painted with every lane and the suggestion strip painted anew.
void BM_AdvancedPanel_FullRepaint_1600 (benchmark::State& state)
{
    AdvancedRig rig;
    juce::Image target (juce::Image::ARGB, rig.panel.getWidth(), rig.panel.getHeight(), true);
    paintInto (rig.panel, target);

    for (auto _ : state)
    {
        invalidateAll (rig.panel);
        paintInto (rig.panel, target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_AdvancedPanel_FullRepaint_1600)->Unit (benchmark::kMillisecond);

// Baseline: Default Mode's panel painted whole at the same size.
void BM_DefaultPanel_FullRepaint_1600 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    NuboChord2AudioProcessor processor;
    nubo::NuboChordComponent_ButtonMode panel { &processor, 7 };
    panel.setBounds (0, 0, 1600, 957);
    panel.setVisible (true);
    juce::Image target (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    paintInto (panel, target);

    for (auto _ : state)
    {
        paintInto (panel, target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_DefaultPanel_FullRepaint_1600)->Unit (benchmark::kMillisecond);

// A cell's length changed through the model (one undo step, the player's table rebuilt), then
// what changed painted: the lane, the suggestion strip and the info labels.
void BM_AdvancedPanel_CellEditWithRepaint (benchmark::State& state)
{
    AdvancedRig rig;
    auto& lane = rig.lane (0);
    juce::Image laneImage (juce::Image::ARGB, lane.getWidth(), lane.getHeight(), true);
    auto& strip = rig.panel.getSuggestionStrip();
    juce::Image stripImage (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    int i = 0;

    for (auto _ : state)
    {
        rig.panel.getLanes().setLength (0, 3, (i++ % 2) == 0 ? 1.0 : 4.0);
        paintInto (lane, laneImage);
        paintInto (strip, stripImage);

        for (auto* label : { rig.panel._getProgressionChordButton_Info_Octave(), rig.panel._getProgressionChordButton_Info_Inversion(),
                             rig.panel._getProgressionChordButton_Info_NoteOrder() })
        {
            juce::Image labelImage (juce::Image::ARGB, label->getWidth(), label->getHeight(), true);
            paintInto (*label, labelImage);
        }

        benchmark::DoNotOptimize (laneImage.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_AdvancedPanel_CellEditWithRepaint)->Unit (benchmark::kMillisecond);

// Baseline: the same lane painted with nothing changed.
void BM_AdvancedPanel_LaneRepaintUnchanged (benchmark::State& state)
{
    AdvancedRig rig;
    auto& lane = rig.lane (0);
    juce::Image laneImage (juce::Image::ARGB, lane.getWidth(), lane.getHeight(), true);
    paintInto (lane, laneImage);

    for (auto _ : state)
    {
        paintInto (lane, laneImage);
        benchmark::DoNotOptimize (laneImage.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_AdvancedPanel_LaneRepaintUnchanged)->Unit (benchmark::kMillisecond);

// The playing cell moving on: the light set on the next cell and the two cells painted (the
// region the move invalidates).
void BM_AdvancedPanel_HighlightMove (benchmark::State& state)
{
    AdvancedRig rig;
    auto& lane = rig.lane (0);
    juce::Image laneImage (juce::Image::ARGB, lane.getWidth(), lane.getHeight(), true);
    paintInto (lane, laneImage);
    int i = 0;

    for (auto _ : state)
    {
        const int before = i % 8;
        const int next = (i + 1) % 8;
        lane.setLitCell (next);
        juce::Graphics g (laneImage);
        g.reduceClipRegion (lane.getCellBounds (before).getUnion (lane.getCellBounds (next)));
        lane.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (laneImage.getPixelAt (10, 10));
        ++i;
    }
}
BENCHMARK (BM_AdvancedPanel_HighlightMove)->Unit (benchmark::kMillisecond);

} // namespace
