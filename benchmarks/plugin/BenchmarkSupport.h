#pragma once

#include "engine/NuboChord2AudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nubo::bench
{

/** Our processor as a VST3 instrument: no inputs, stereo out, first block already run. */
inline std::unique_ptr<NuboChord2AudioProcessor> makeInstrument (int blockSize)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto p = std::make_unique<NuboChord2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p->setBusesLayout (layout);
    p->setRateAndBufferSizeDetails (48000.0, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    p->processBlock (audio, midi);
    return p;
}

/** Paints a component whole into target, as its window would. */
inline void paintInto (juce::Component& component, juce::Image& target)
{
    juce::Graphics g (target);
    component.paintEntireComponent (g, true);
}

} // namespace nubo::bench
