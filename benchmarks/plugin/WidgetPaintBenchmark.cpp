/*
 * Times how long two custom widgets take to paint into offscreen images. The first is a 24-cell
 * horizontal roulette row whose cells draw shared face images. The second is a 600 × 600 double
 * wheel, timed once after a warm-up paint and once with forceRedraw called before every paint.
 * Each benchmark sizes its widget to match its target image, repeats paintInto, and reads back one
 * pixel so the painted result is used.
 */
#include "BenchmarkSupport.h"
#include "widgets/RouletteButton.h"
#include "widgets/RoulletCircleButton.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{

// Gives labels "0" to "count - 1", one per cell; a count of 0 gives an empty array.
juce::StringArray keyNames (int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (juce::String (i));
    return names;
}

/** A 24-cell type-4 row whose cells draw the roulette's cached face images, as the keyboards do. */
struct KeyRow
{
    nubo::RouletteButton roulette { keyNames (24), 24, nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED };

    KeyRow()
    {
        for (auto* info : roulette.getButtonInfos())
        {
            // The lambda captures this and info, so each paint function refers to this row's
            // roulette and its own cell record.
            info->m_paintFunc = [this, info] (juce::Graphics& g) {
                // A cell record without a component paints nothing.
                if (auto* cell = info->m_component)
                {
                    // Even indices draw the normal face and odd ones the dark face, so cell 0 is
                    // normal and cell 1 is dark.
                    auto& face = info->m_index % 2 == 0 ? roulette.getNormalFaceImage() : roulette.getDarkFaceImage();
                    face.drawTextureTo (g, 0, 0, false);
                    g.setColour (juce::Colours::black);
                    g.drawRect (cell->getLocalBounds(), 1);
                }
            };
        }

        // Matches the 1600 × 100 target image used below, so the painted row fills it exactly.
        roulette.setBounds (0, 0, 1600, 100);
    }
};

using nubo::bench::paintInto;

void BM_RouletteType4_24Cells_1600x100_Cached (benchmark::State& state)
{
    KeyRow row;
    juce::Image target (juce::Image::ARGB, 1600, 100, true);
    paintInto (row.roulette, target); // renders the faces once

    for (auto _ : state)
    {
        paintInto (row.roulette, target);
        benchmark::DoNotOptimize (target.getPixelAt (800, 50));
    }
}
BENCHMARK (BM_RouletteType4_24Cells_1600x100_Cached)->Unit (benchmark::kMillisecond);

juce::StringArray fifths()
{
    return { "C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F" };
}

void BM_Wheel_600x600_Cached (benchmark::State& state)
{
    nubo::RoulletCircleButton_Double wheel (fifths(), { "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "Bbm", "Fm", "Cm", "Gm", "Dm" });
    wheel.setBounds (0, 0, 600, 600);
    juce::Image target (juce::Image::ARGB, 600, 600, true);
    paintInto (wheel, target);

    for (auto _ : state)
    {
        paintInto (wheel, target);
        benchmark::DoNotOptimize (target.getPixelAt (300, 10));
    }
}
BENCHMARK (BM_Wheel_600x600_Cached)->Unit (benchmark::kMillisecond);

// Unlike the cached variant, there is no warm-up paint, and forceRedraw comes before every timed
// paint.
void BM_Wheel_600x600_ForcedRedraw (benchmark::State& state)
{
    nubo::RoulletCircleButton_Double wheel (fifths(), { "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "Bbm", "Fm", "Cm", "Gm", "Dm" });
    wheel.setBounds (0, 0, 600, 600);
    juce::Image target (juce::Image::ARGB, 600, 600, true);

    for (auto _ : state)
    {
        wheel.forceRedraw();
        paintInto (wheel, target);
        benchmark::DoNotOptimize (target.getPixelAt (300, 10));
    }
}
BENCHMARK (BM_Wheel_600x600_ForcedRedraw)->Unit (benchmark::kMillisecond);

} // namespace
