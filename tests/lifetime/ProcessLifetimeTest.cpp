// Hosts create and delete plug-in instances and editors many times in one process; JUCE shuts
// down when the last instance goes and starts again with the next one, and some hosts exit with
// JUCE still initialised. Every cache (fonts, typefaces, images) must survive any of these orders.
//
//     nubo_process_lifetime --rounds N      N rounds of: initialise JUCE, create a processor, open
//                                           and paint its editor, close it, delete the processor,
//                                           shut JUCE down
//     nubo_process_lifetime --exit-initialised   the same once, then exit with JUCE still running
//
// Run under AddressSanitizer (NUBO_SANITIZER=address,undefined) or valgrind to see that no cache
// outlives or predeceases JUCE.

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"

#include <iostream>

namespace
{

int failures = 0;

void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::cerr << "FAILED: " << what << "\n";
        ++failures;
    }
}

int countPaintedPixels (const juce::Image& image)
{
    int painted = 0;

    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            painted += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return painted;
}

void useAnInstance()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<NuboChord2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->enableAllBuses();
    processor->setRateAndBufferSizeDetails (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    check (editor != nullptr, "the processor makes an editor");

    if (auto* ours = dynamic_cast<NuboChord2AudioProcessorEditor*> (editor.get()))
    {
        check (countPaintedPixels (ours->createComponentSnapshot (ours->getLocalBounds())) > 1000, "the editor paints");

        // Both languages and the information page: every font and drawing the editor caches.
        ours->getTopComponent().switchLanguage();
        ours->getTopComponent().showInformationPage();
        check (countPaintedPixels (ours->createComponentSnapshot (ours->getLocalBounds())) > 1000, "the information page paints");
        ours->getTopComponent().switchLanguage();
        ours->setSize (1600, 988);
        check (countPaintedPixels (ours->createComponentSnapshot (ours->getLocalBounds())) > 1000, "the large editor paints");
    }

    editor.reset();

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    check (state.getSize() > 9, "the state is saved after the editor closed");
    processor.reset();
}

} // namespace

int main (int argc, char** argv)
{
    const juce::String mode = argc > 1 ? argv[1] : "--rounds";

    if (mode == "--rounds")
    {
        const int rounds = argc > 2 ? juce::jmax (1, juce::String (argv[2]).getIntValue()) : 4;

        for (int round = 0; round < rounds; ++round)
        {
            const juce::ScopedJuceInitialiser_GUI gui;
            useAnInstance();
        }
    }
    else if (mode == "--exit-initialised")
    {
        juce::initialiseJuce_GUI();
        useAnInstance();
        // No shutdownJuce_GUI: the process ends with JUCE (and the font cache) alive.
    }
    else
    {
        std::cerr << "usage: nubo_process_lifetime [--rounds N | --exit-initialised]\n";
        return 2;
    }

    std::cout << (failures == 0 ? "ok\n" : "failed\n");
    return failures == 0 ? 0 : 1;
}
