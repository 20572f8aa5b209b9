/*
 * Measures the Analysis Mode keyboard in three ways: a warm full paint with a six-tone chord
 * shown, one wheel scroll step followed by a repaint, and the chord handed to the keyboard with no
 * paint at all. Each benchmark builds its own rig. The rig's JUCE initialiser is declared first,
 * so it is made before the processor and panel and destroyed after them.
 */
#include "BenchmarkSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "panels/AnalysisKeyboard.h"
#include "panels/NuboChordComponent_Analysis.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

using Keyboard = nubo::NuboChordComponent_Base::_nuboChord_PitchNameAnalysisButton;

/** An Analysis Mode 1 panel showing a six-tone chord, its keyboard 1600 × 98. */
struct AnalysisRig
{
    AnalysisRig()
    {
        // The arithmetic is integer: 98 * 100 / 27 = 9800 / 27 = 362, so the panel is 362 high.
        panel.setBounds (0, 0, 1600, 98 * 100 / 27);
        panel.setVisible (true);
        panel.setChordName ("9"); // five tones; with the octave below the root: six
        // Set after the panel's bounds, so the keyboard is exactly 1600 × 98 whatever layout the
        // panel's resize gave it.
        keyboard().setBounds (0, 0, 1600, 98);
    }

    Keyboard& keyboard() { return *panel.getAnalysisKeyboard(); }

    juce::Array<int> sixTones() const { return { 48, 60, 64, 67, 70, 74 }; }

    juce::ScopedJuceInitialiser_GUI gui;
    NuboChord2AudioProcessor processor;
    nubo::NuboChordComponent_Analysis panel { &processor, 7 };
};

using nubo::bench::paintInto;

void BM_AnalysisKeyboard_FullPaint_1600x98_SixTones (benchmark::State& state)
{
    AnalysisRig rig;
    rig.keyboard().updateTargetChordTone (&rig.panel, rig.sixTones());
    juce::Image target (juce::Image::ARGB, 1600, 98, true);
    paintInto (rig.keyboard(), target); // key images rendered once

    for (auto _ : state)
    {
        paintInto (rig.keyboard(), target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_AnalysisKeyboard_FullPaint_1600x98_SixTones)->Unit (benchmark::kMillisecond);

void BM_AnalysisKeyboard_WheelScrollStep_WithRepaint (benchmark::State& state)
{
    AnalysisRig rig;
    juce::Image target (juce::Image::ARGB, 1600, 98, true);
    paintInto (rig.keyboard(), target);
    // The wheel event needs a component to come from; cell 12 serves as both its event and its
    // originating component, with the positions left at the origin.
    auto* cell = rig.keyboard().getButtonComponents()[12];
    juce::MouseWheelDetails wheel {};
    bool down = true;

    for (auto _ : state)
    {
        wheel.deltaY = down ? -1.0f : 1.0f; // back and forth keeps the keyboard in range
        down = ! down;
        // Taken fresh each step, so every event carries the current time.
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, cell, cell, now, {},
                                  now, 1, false);
        rig.keyboard().wheelStep (e, wheel); // scrolls, hands the chord over again
        paintInto (rig.keyboard(), target);
        benchmark::DoNotOptimize (target.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_AnalysisKeyboard_WheelScrollStep_WithRepaint)->Unit (benchmark::kMillisecond);

void BM_AnalysisKeyboard_UpdateTargetChordTone_SixTones (benchmark::State& state)
{
    AnalysisRig rig;
    // Copied once, outside the loop, so only the update is timed; reading the fifth pairs' size
    // keeps the update from being dropped.
    const auto tones = rig.sixTones();

    for (auto _ : state)
    {
        rig.keyboard().updateTargetChordTone (&rig.panel, tones);
        benchmark::DoNotOptimize (rig.keyboard().getFifthPairs().size());
    }
}
BENCHMARK (BM_AnalysisKeyboard_UpdateTargetChordTone_SixTones)->Unit (benchmark::kMicrosecond);

} // namespace
