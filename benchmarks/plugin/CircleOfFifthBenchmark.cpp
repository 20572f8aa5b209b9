#include "engine/NuboChord2AudioProcessor.h"
#include "panels/ChordButton.h"
#include "panels/CircleOfFifthWheel.h"
#include "panels/NuboChordComponent_CircleOfFifth.h"
#include "widgets/DrawableImage_Bass.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

using Wheel = nubo::NuboChordComponent_Base::_nuboChord_CircleOfFifth;

/** Cached images drawn without their shortcuts (resampled copies, copied opaque pixels) for one
    scope: the baseline the shortcuts are measured against. */
struct WithoutDrawShortcuts
{
    WithoutDrawShortcuts() { nubo::DrawableImage_Bass::setDrawShortcutsEnabled (false); }
    ~WithoutDrawShortcuts() { nubo::DrawableImage_Bass::setDrawShortcutsEnabled (true); }
};

/** The memory the kept copies of all images' resampled draws hold, in MB. */
void countScaledCopies (benchmark::State& state)
{
    state.counters["copies_MB"] = (double) nubo::DrawableImage_Bass::getTransformedCopiesBytesOfAll() / 1.0e6;
}

/** A Circle Of Fifth Mode panel at 1600 × 988, painted once so that every image is cached. */
struct CircleOfFifthRig
{
    CircleOfFifthRig()
    {
        panel.setBounds (0, 0, 1600, 988);
        panel.setVisible (true);
        paintPanel();
    }

    Wheel& wheel() { return *panel._getCircleOfFifthButton(); }

    juce::MouseEvent eventOverTopSegment (juce::ModifierKeys mods = {})
    {
        const auto* segment = wheel().getButtonSegments()[0];
        auto x = segment->m_textX, y = segment->m_textY;
        wheel().getScaledMat().transformPoint (x, y);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &wheel(),
                                 &wheel(), now, { x, y }, now, 1, false);
    }

    void paintPanel()
    {
        juce::Graphics g (target);
        panel.paintEntireComponent (g, true);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    NuboChord2AudioProcessor processor;
    nubo::NuboChordComponent_CircleOfFifth panel { &processor, 7 };
    juce::Image target { juce::Image::ARGB, 1600, 988, true };
};

void fullRepaint (benchmark::State& state)
{
    CircleOfFifthRig rig;

    for (auto _ : state)
    {
        rig.paintPanel();
        benchmark::DoNotOptimize (rig.target.getPixelAt (100, 500));
    }

    countScaledCopies (state);
}

void BM_CircleOfFifthPanel_FullRepaint_1600x988_Cached (benchmark::State& state)
{
    fullRepaint (state);
}
BENCHMARK (BM_CircleOfFifthPanel_FullRepaint_1600x988_Cached)->Unit (benchmark::kMillisecond);

void BM_CircleOfFifthPanel_FullRepaint_1600x988_Cached_NoDrawShortcuts (benchmark::State& state)
{
    WithoutDrawShortcuts baseline;
    fullRepaint (state);
}
BENCHMARK (BM_CircleOfFifthPanel_FullRepaint_1600x988_Cached_NoDrawShortcuts)->Unit (benchmark::kMillisecond);

// One wheel step: the wheel turns, the main key changes and the panel follows (piano roll, chord
// lists, roulettes); then the whole panel is painted, which covers every area the step repaints.
void BM_CircleOfFifthWheel_Step_WithPanelRepaint (benchmark::State& state)
{
    CircleOfFifthRig rig;
    juce::MouseWheelDetails wheel {};
    bool down = true;

    for (auto _ : state)
    {
        wheel.deltaY = down ? -1.0f : 1.0f;
        down = ! down;
        rig.wheel().mouseWheelMove (rig.eventOverTopSegment(), wheel);
        rig.paintPanel();
        benchmark::DoNotOptimize (rig.target.getPixelAt (100, 500));
    }
}
BENCHMARK (BM_CircleOfFifthWheel_Step_WithPanelRepaint)->Unit (benchmark::kMillisecond);

// Goal < 4 ms: one wheel step painting only the areas the step changes (the wheel, the main-key
// and chord-root roulettes, the piano roll and the three chord buttons, whose lists follow the
// key), clipped as a host repaint of those areas would be. Against the full repaint above.
void stepWithChangedAreasRepaint (benchmark::State& state, bool backAndForth = true)
{
    CircleOfFifthRig rig;
    juce::MouseWheelDetails wheel {};
    bool down = true;
    auto& panel = rig.panel;
    juce::RectangleList<int> dirty;

    for (juce::Component* changed : { static_cast<juce::Component*> (&rig.wheel()), static_cast<juce::Component*> (panel._getCurrentMainRootKeyButton()),
                                      static_cast<juce::Component*> (panel._getCurentChordRootButton()),
                                      static_cast<juce::Component*> (panel._getPitchNameButton()),
                                      static_cast<juce::Component*> (panel._getChordButton_A()),
                                      static_cast<juce::Component*> (panel._getChordButton_B()),
                                      static_cast<juce::Component*> (panel._getChordButton_C()) })
        if (changed != nullptr)
            dirty.add (panel.getLocalArea (changed, changed->getLocalBounds()));

    for (auto _ : state)
    {
        wheel.deltaY = down ? -1.0f : 1.0f;
        down = backAndForth ? ! down : down;
        rig.wheel().mouseWheelMove (rig.eventOverTopSegment(), wheel);
        juce::Graphics g (rig.target);
        g.reduceClipRegion (dirty);
        panel.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (rig.target.getPixelAt (100, 500));
    }

    int area = 0;

    for (const auto& r : dirty)
        area += r.getWidth() * r.getHeight();

    state.counters["dirty_px"] = (double) area;
    countScaledCopies (state);
}

void BM_CircleOfFifthWheel_Step_WithChangedAreasRepaint (benchmark::State& state)
{
    stepWithChangedAreasRepaint (state);
}
BENCHMARK (BM_CircleOfFifthWheel_Step_WithChangedAreasRepaint)->Unit (benchmark::kMillisecond);

// The same, always turning one way: twelve steps make a round, so after two rounds every turn of
// the wheel is painted from a kept copy; the copies' memory is then that of all twelve turns.
void BM_CircleOfFifthWheel_Step_OneWay_WithChangedAreasRepaint (benchmark::State& state)
{
    stepWithChangedAreasRepaint (state, false);
}
BENCHMARK (BM_CircleOfFifthWheel_Step_OneWay_WithChangedAreasRepaint)->Unit (benchmark::kMillisecond);

void BM_CircleOfFifthWheel_Step_WithChangedAreasRepaint_NoDrawShortcuts (benchmark::State& state)
{
    WithoutDrawShortcuts baseline;
    stepWithChangedAreasRepaint (state);
}
BENCHMARK (BM_CircleOfFifthWheel_Step_WithChangedAreasRepaint_NoDrawShortcuts)->Unit (benchmark::kMillisecond);

// The step alone: the turn and the panel's reactions, without painting.
void BM_CircleOfFifthWheel_Step_NoPaint (benchmark::State& state)
{
    CircleOfFifthRig rig;
    juce::MouseWheelDetails wheel {};
    bool down = true;

    for (auto _ : state)
    {
        wheel.deltaY = down ? -1.0f : 1.0f;
        down = ! down;
        rig.wheel().mouseWheelMove (rig.eventOverTopSegment(), wheel);
        benchmark::DoNotOptimize (rig.panel.getMainKey());
    }
}
BENCHMARK (BM_CircleOfFifthWheel_Step_NoPaint)->Unit (benchmark::kMillisecond);

// The wheel's own share of a step: the turn and the wheel's repaint.
void BM_CircleOfFifthWheel_Step_WithWheelRepaint (benchmark::State& state)
{
    CircleOfFifthRig rig;
    juce::MouseWheelDetails wheel {};
    juce::Image wheelTarget (juce::Image::ARGB, rig.wheel().getWidth(), rig.wheel().getHeight(), true);
    bool down = true;

    for (auto _ : state)
    {
        wheel.deltaY = down ? -1.0f : 1.0f;
        down = ! down;
        rig.wheel().mouseWheelMove (rig.eventOverTopSegment(), wheel);
        juce::Graphics g (wheelTarget);
        rig.wheel().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (wheelTarget.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_CircleOfFifthWheel_Step_WithWheelRepaint)->Unit (benchmark::kMillisecond);

// A right-click: the next style is applied and the wheel's picture rendered again, then the wheel
// is repainted (the only area a style change repaints).
void BM_CircleOfFifthWheel_StyleChange_WithRedraw (benchmark::State& state)
{
    CircleOfFifthRig rig;
    juce::Image wheelTarget (juce::Image::ARGB, rig.wheel().getWidth(), rig.wheel().getHeight(), true);

    for (auto _ : state)
    {
        rig.wheel().mouseDown (rig.eventOverTopSegment (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        juce::Graphics g (wheelTarget);
        rig.wheel().paintEntireComponent (g, true);
        benchmark::DoNotOptimize (wheelTarget.getPixelAt (10, 10));
    }
}
BENCHMARK (BM_CircleOfFifthWheel_StyleChange_WithRedraw)->Unit (benchmark::kMillisecond);

// A resize that changes the plate's size: the plate is painted again on the next paint.
void resizeAndRepaint (benchmark::State& state)
{
    CircleOfFifthRig rig;
    bool wide = true;

    for (auto _ : state)
    {
        rig.panel.setBounds (0, 0, wide ? 1600 : 1590, 988);
        wide = ! wide;
        rig.paintPanel();
        benchmark::DoNotOptimize (rig.target.getPixelAt (100, 500));
    }

    countScaledCopies (state);
}

void BM_CircleOfFifthPanel_ResizeAndRepaint_1600x988 (benchmark::State& state)
{
    resizeAndRepaint (state);
}
BENCHMARK (BM_CircleOfFifthPanel_ResizeAndRepaint_1600x988)->Unit (benchmark::kMillisecond);

void BM_CircleOfFifthPanel_ResizeAndRepaint_1600x988_NoDrawShortcuts (benchmark::State& state)
{
    WithoutDrawShortcuts baseline;
    resizeAndRepaint (state);
}
BENCHMARK (BM_CircleOfFifthPanel_ResizeAndRepaint_1600x988_NoDrawShortcuts)->Unit (benchmark::kMillisecond);

} // namespace
