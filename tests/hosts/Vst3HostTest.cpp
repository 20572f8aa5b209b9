// Loads the built VST3 bundle through JUCE's own VST3 hosting, as a DAW built on JUCE would:
// instantiate it, process blocks with MIDI, and round-trip its state.

#include "ValidatorSequence.h"
#include "engine/PluginStateFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{

// Drives the built VST3 bundle through JUCE's VST3 hosting. loadPlugin scans the bundle and
// instantiates its first description; each test then checks that description, block processing
// with MIDI, or saving and restoring state. componentStream and withComponentStream unwrap and
// rewrap the component stream inside the host-side XML state, so tests can read and write the
// plug-in's own state block with PluginStateFormat while still going through getStateInformation
// and setStateInformation. The validator-style tests pass loadPlugin to the shared sequences from
// ValidatorSequence.h.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // getLinkedTarget resolves a linked bundle path to the real bundle before scanning; the
    // description test scans the path as given.
    const juce::File bundle (juce::File (NUBO_VST3_BUNDLE).getLinkedTarget());
    format.findAllTypesForFile (types, bundle.getFullPathName());

    // A bundle that yields no description gives nullptr, and every caller checks for that with
    // ASSERT_NE before using the instance.
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    // Only the first description is loaded; the description test requires the bundle to hold
    // exactly one.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    // This is EXPECT rather than ASSERT because gtest's ASSERT only works in void functions, so an
    // error is reported and the instance is still returned.
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

TEST (Vst3Host, DescribesAnInstrumentWithMidiInAndOut)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (NUBO_VST3_BUNDLE).getFullPathName());

    ASSERT_EQ (types.size(), 1) << NUBO_VST3_BUNDLE;
    EXPECT_EQ (types[0]->name, "nuboChord 2");
    EXPECT_EQ (types[0]->manufacturerName, "nubo");
    EXPECT_TRUE (types[0]->isInstrument);

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
}

TEST (Vst3Host, ProcessesBlocksAndPassesHostMidiThrough)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);

    // processBlock takes one buffer for both input and output, so it needs as many channels as the
    // larger of the two counts.
    const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> audio (channels, 512);

    // Over ten blocks, only block 3 gets a note-on, at sample 17. The plug-in must hand it back
    // unchanged at the same position, add no events to the other blocks, and leave the cleared
    // audio silent.
    for (int block = 0; block < 10; ++block)
    {
        audio.clear();
        juce::MidiBuffer midi;
        if (block == 3)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 17);

        plugin->processBlock (audio, midi);

        if (block == 3)
        {
            ASSERT_EQ (midi.getNumEvents(), 1);
            const auto meta = *midi.begin();
            EXPECT_EQ (meta.samplePosition, 17);
            EXPECT_TRUE (meta.getMessage().isNoteOn());
            EXPECT_EQ (meta.getMessage().getNoteNumber(), 60);
        }
        else
        {
            EXPECT_TRUE (midi.isEmpty()) << "block " << block;
        }

        EXPECT_EQ (audio.getMagnitude (0, 512), 0.0f);
    }

    plugin->releaseResources();
}

/** The host-side VST3 state holds the component's stream, base64-encoded, under "IComponent";
    our component writes its own state block at the start of that stream. */
juce::MemoryBlock componentStream (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock stream;
    // If the data does not parse or has no IComponent child, the result is an empty block, and
    // PluginStateFormat::read on it fails the test's ASSERT.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            stream.fromBase64Encoding (component->getAllSubText());
    return stream;
}

juce::MemoryBlock withComponentStream (const juce::MemoryBlock& hostState, const juce::MemoryBlock& stream)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    // Unlike componentStream, this does no null checks, so hostState must come from
    // getStateInformation of a loaded instance.
    auto* component = xml->getChildByName ("IComponent");
    // The old base64 text is cleared first so the new stream replaces it instead of being
    // appended.
    component->deleteAllChildElements();
    component->addTextElement (stream.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

TEST (Vst3Host, StateRoundTripsThroughTheComponent)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    juce::MemoryBlock defaultHostState;
    // A fresh instance's state supplies both the default values checked below and the XML envelope
    // that is reused for the restore.
    first->getStateInformation (defaultHostState);
    const auto defaultStream = componentStream (defaultHostState);

    nubo::PluginStateTexts texts;
    ASSERT_TRUE (nubo::PluginStateFormat::read (defaultStream.getData(), (int) defaultStream.getSize(), texts));
    EXPECT_EQ (texts.circleOfFifthStyle, 0);
    EXPECT_EQ (texts.circleOfFifthStyleDivNum, 2);

    // Restore a state of our own through the host's state call, then read it back.
    nubo::PluginStateTexts wanted;
    wanted.pitchAnalysisIState = juce::XmlElement ("PitchNameString").toString();
    wanted.circleOfFifthStyle = 6;
    wanted.circleOfFifthStyleDivNum = 4;
    juce::MemoryBlock block;
    // write produces the component block that read parses, so this block stands in for what the
    // plug-in itself would save.
    nubo::PluginStateFormat::write (wanted, block);

    // second receives first's default envelope carrying the new stream, so the values can only
    // have come from this restore.
    const auto hostState = withComponentStream (defaultHostState, block);
    second->setStateInformation (hostState.getData(), (int) hostState.getSize());

    juce::MemoryBlock again;
    second->getStateInformation (again);
    const auto stream = componentStream (again);
    nubo::PluginStateTexts restored;
    ASSERT_TRUE (nubo::PluginStateFormat::read (stream.getData(), (int) stream.getSize(), restored));
    EXPECT_EQ (restored.circleOfFifthStyle, 6);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 4);
    EXPECT_EQ (restored.pitchAnalysisIState, wanted.pitchAnalysisIState);

    // And the same host state restored twice gives the same bytes.
    first->setStateInformation (again.getData(), (int) again.getSize());
    juce::MemoryBlock third;
    first->getStateInformation (third);
    // Saving, restoring that save and saving again must give identical bytes, so the state does
    // not drift across repeated restores.
    EXPECT_EQ (third, again);
}

//==============================================================================
// What a strict validator does (the same sequence as for the LV2 through JUCE's LV2 hosting).
TEST (Vst3Host, ProcessesNoiseAndNotesAtEveryRateAndBlockSize)
{
    // loadPlugin itself is the factory, so the sequence can make a fresh instance for each rate
    // and block size it tries.
    nubo::test::runAtEveryRateAndBlockSize (loadPlugin);
}

TEST (Vst3Host, SurvivesBusChangesAndOtherBlockSizesThanPrepared)
{
    // The instance is prepared for 256 samples; the varying sizes below stay within that, and 512
    // is only used after the new preparation.
    auto plugin = loadPlugin (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    nubo::test::switchBusesOffAndOn (*plugin);
    nubo::test::processVaryingBlockSizes (*plugin);

    // A larger block needs a new preparation in VST3 (the format's maximum block size).
    plugin->prepareToPlay (44100.0, 512);
    // After preparing for 512, two noise blocks at the full size must be processed.
    nubo::test::processNoiseBlocks (*plugin, 512, 2, "512 after preparing 512");
    plugin->releaseResources();
}

TEST (Vst3Host, StateRoundTripsFromOtherThreadsByteForByte)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    first->prepareToPlay (48000.0, 512);

    // A state with something in it: the wheel style and one panel's chord state.
    nubo::test::roundTripStateAcrossThreads (*first, *second, [] (juce::AudioPluginInstance& plugin) {
        nubo::PluginStateTexts wanted;
        wanted.buttonModeState = juce::XmlElement ("PitchNameString").toString();
        wanted.circleOfFifthStyle = 3;
        wanted.circleOfFifthStyleDivNum = 5;
        juce::MemoryBlock block, hostState;
        nubo::PluginStateFormat::write (wanted, block);
        // The instance's current host state provides the envelope, and only its component stream
        // is swapped for the wanted one.
        plugin.getStateInformation (hostState);
        hostState = withComponentStream (hostState, block);
        plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
    });

    // The state that went round is the one given.
    juce::MemoryBlock state;
    // second ends up with whatever the helper carried over from first, so reading its stream
    // checks the values set inside the lambda.
    second->getStateInformation (state);
    const auto stream = componentStream (state);
    nubo::PluginStateTexts restored;
    ASSERT_TRUE (nubo::PluginStateFormat::read (stream.getData(), (int) stream.getSize(), restored));
    EXPECT_EQ (restored.circleOfFifthStyle, 3);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 5);

    first->releaseResources();
}

} // namespace
