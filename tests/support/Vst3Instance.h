#pragma once

#include "engine/NuboChord2AudioProcessor.h"

#include <memory>

namespace nubo::test
{

/** Our processor as a VST3 host makes it: every bus enabled (stereo out), 48 kHz, blocks of
    blockSize samples, no block run yet. */
inline std::unique_ptr<NuboChord2AudioProcessor> makeVst3Instance (int blockSize)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<NuboChord2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->enableAllBuses();
    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    return processor;
}

} // namespace nubo::test
