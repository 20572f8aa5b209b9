// Loads the built LV2 bundle through JUCE's own LV2 hosting, as hosts built on JUCE and the
// community's plug-in validator do, and puts it through a strict validator's sequence.

#include "ValidatorSequence.h"
#include "engine/PluginStateFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{

const char* const pluginUri = "https://github.com/nubochord/nuboChord2";

/** One LV2 format (a lilv world) for the whole program, with the built bundle loaded. JUCE also
    loads ~/.lv2 and the system folders; the test runs with its own HOME so that an installed
    copy of the plug-in cannot stand in for the built one. */
juce::LV2PluginFormat& format()
{
    static juce::LV2PluginFormat instance;
    static const bool loaded = [] {
        instance.searchPathsForPlugins (juce::FileSearchPath (juce::File (NUBO_LV2_BUNDLE).getParentDirectory().getFullPathName()), true, false);
        return true;
    }();
    juce::ignoreUnused (loaded);
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate, int blockSize)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format().findAllTypesForFile (types, pluginUri);

    if (types.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = format().createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

TEST (JuceLv2Host, DescribesAnInstrumentWithAStereoOutputThatMustBeConnected)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format().findAllTypesForFile (types, pluginUri);
    ASSERT_EQ (types.size(), 1) << "no plug-in " << pluginUri << " next to " << NUBO_LV2_BUNDLE;
    EXPECT_EQ (types[0]->name, "nuboChord 2");
    EXPECT_EQ (types[0]->pluginFormatName, "LV2");
    EXPECT_EQ (types[0]->fileOrIdentifier, pluginUri);

    auto plugin = loadPlugin (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());

    // No audio input; the output ports are not optional: the host connects them from the start
    // and cannot switch them off (an unconnected port is what JUCE's LV2 wrapper cannot take).
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    auto off = plugin->getBusesLayout();
    off.outputBuses.getReference (0) = juce::AudioChannelSet::disabled();
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (off));
}

TEST (JuceLv2Host, ProcessesNoiseAndNotesAtEveryRateAndBlockSize)
{
    nubo::test::runAtEveryRateAndBlockSize (loadPlugin);
}

TEST (JuceLv2Host, SurvivesBusChangesAndOtherBlockSizesThanPrepared)
{
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    nubo::test::switchBusesOffAndOn (*plugin);
    nubo::test::processVaryingBlockSizes (*plugin);
    nubo::test::processALargerBlockThanPrepared (*plugin);
}

TEST (JuceLv2Host, StateRoundTripsFromOtherThreadsByteForByte)
{
    auto first = loadPlugin (48000.0, 512);
    auto second = loadPlugin (48000.0, 512);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    first->prepareToPlay (48000.0, 512);
    nubo::test::roundTripStateAcrossThreads (*first, *second, [] (juce::AudioPluginInstance&) {});
    first->releaseResources();
}

} // namespace
