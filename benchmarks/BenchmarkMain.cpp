#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE lives for the run and is shut down inside main. A function-local static initialiser would
// be destroyed after JUCE's own statics (made later, so destroyed earlier) and its shutdown would
// then use freed memory.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    {
        const juce::ScopedJuceInitialiser_GUI gui;
        benchmark::RunSpecifiedBenchmarks();
    }

    benchmark::Shutdown();
    return 0;
}
