#pragma once

// What a strict plug-in validator does to an instance, for any format JUCE can host: prepare and
// process blocks of noise with a note-on at several sample rates and block sizes, switch buses
// off and on, process blocks of other sizes than prepared, and save and restore the state from
// other threads, byte for byte.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace nubo::test
{

using PluginLoader = std::function<std::unique_ptr<juce::AudioPluginInstance> (double sampleRate, int blockSize)>;

inline void fillWithNoise (juce::AudioBuffer<float>& audio, juce::Random& random)
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

/** Processes numBlocks blocks of noise, each with a note-on at its sample 1, and checks that
    the note passes through and that the input audio comes out unchanged. */
inline void processNoiseBlocks (juce::AudioPluginInstance& plugin, int blockSize, int numBlocks, const std::string& where)
{
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1);
    juce::AudioBuffer<float> audio (channels, blockSize);
    juce::Random random (blockSize);

    for (int block = 0; block < numBlocks; ++block)
    {
        fillWithNoise (audio, random);
        const juce::AudioBuffer<float> input (audio);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, (juce::uint8) 100), 1);

        plugin.processBlock (audio, midi);

        bool noteCameThrough = false;
        for (const auto meta : midi)
            noteCameThrough = noteCameThrough || (meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 60 + block && meta.samplePosition == 1);
        EXPECT_TRUE (noteCameThrough) << where << ", block " << block;

        // Outputs that are also inputs pass the input through; the rest are silent.
        for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
        {
            const auto passes = ch < plugin.getTotalNumInputChannels();
            for (int i = 0; i < blockSize; ++i)
            {
                const auto expected = passes ? input.getSample (ch, i) : 0.0f;
                ASSERT_EQ (audio.getSample (ch, i), expected) << where << ", block " << block << ", channel " << ch << ", sample " << i;
            }
        }
    }
}

inline void runAtEveryRateAndBlockSize (const PluginLoader& load)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto blockSize : { 64, 128, 256, 512, 1024 })
        {
            const auto where = std::to_string ((int) rate) + " Hz, " + std::to_string (blockSize) + " samples";
            auto plugin = load (rate, blockSize);
            ASSERT_NE (plugin, nullptr) << where;
            plugin->prepareToPlay (rate, blockSize);
            processNoiseBlocks (*plugin, blockSize, 10, where);
            plugin->releaseResources();
        }
    }
}

/** Switches every bus off (where the plug-in allows it) and on again, processing in between. */
inline void switchBusesOffAndOn (juce::AudioPluginInstance& plugin)
{
    auto off = plugin.getBusesLayout();
    for (auto* buses : { &off.inputBuses, &off.outputBuses })
        for (auto& bus : *buses)
            bus = juce::AudioChannelSet::disabled();

    if (plugin.setBusesLayout (off))
    {
        plugin.prepareToPlay (48000.0, 256);
        processNoiseBlocks (plugin, 256, 3, "buses off");
        plugin.releaseResources();
    }

    plugin.enableAllBuses();
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);
    plugin.prepareToPlay (48000.0, 256);
    processNoiseBlocks (plugin, 256, 3, "buses on again");
    plugin.releaseResources();
}

/** Blocks smaller than the one prepared for, of changing sizes, down to a single sample. */
inline void processVaryingBlockSizes (juce::AudioPluginInstance& plugin)
{
    plugin.prepareToPlay (44100.0, 256);
    for (const auto size : { 256, 100, 17, 1, 255 })
        processNoiseBlocks (plugin, size, 2, std::to_string (size) + " of 256 prepared samples");
    plugin.releaseResources();
}

/** A block twice as large as the one prepared for. Only where the format lets the plug-in take
    it: VST3 forbids it (JUCE's VST3 wrapper copies the host's block into buffers of the prepared
    size before the plug-in runs), LV2 plug-ins built with JUCE grow their buffers. */
inline void processALargerBlockThanPrepared (juce::AudioPluginInstance& plugin)
{
    plugin.prepareToPlay (44100.0, 256);
    processNoiseBlocks (plugin, 256, 2, "prepared size");
    processNoiseBlocks (plugin, 512, 2, "twice the prepared size");
    plugin.releaseResources();
}

} // namespace nubo::test

namespace juce
{
// One turn of JUCE's message loop (what MessageManager::runDispatchLoop repeats); the public
// runDispatchLoopUntil exists only with JUCE_MODAL_LOOPS_PERMITTED.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace nubo::test
{

/** Runs fn on a thread of its own while this (the message) thread keeps delivering messages:
    hosts take the message-manager lock around state calls from other threads. */
template <typename Fn>
void onAnotherThread (Fn&& fn)
{
    std::atomic<bool> done { false };
    std::thread t ([&] {
        fn();
        done = true;
    });

    while (! done)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

    t.join();
}

/** The state of the first instance (after giveState has set one) saved on another thread,
    restored into the second instance on yet another thread, and saved again: the bytes are the
    same, and stay the same through a further round trip. */
inline void roundTripStateAcrossThreads (juce::AudioPluginInstance& first, juce::AudioPluginInstance& second,
                                         const std::function<void (juce::AudioPluginInstance&)>& giveState)
{
    giveState (first);

    juce::MemoryBlock saved;
    onAnotherThread ([&] { first.getStateInformation (saved); });
    ASSERT_GT (saved.getSize(), 0u);

    second.prepareToPlay (48000.0, 512);
    onAnotherThread ([&] { second.setStateInformation (saved.getData(), (int) saved.getSize()); });
    processNoiseBlocks (second, 512, 2, "after a restore from another thread");

    juce::MemoryBlock again;
    onAnotherThread ([&] { second.getStateInformation (again); });
    EXPECT_EQ (again, saved) << "the state does not survive a round trip byte for byte";

    juce::MemoryBlock onceMore;
    second.setStateInformation (again.getData(), (int) again.getSize());
    second.getStateInformation (onceMore);
    EXPECT_EQ (onceMore, again);
    second.releaseResources();
}

} // namespace nubo::test
