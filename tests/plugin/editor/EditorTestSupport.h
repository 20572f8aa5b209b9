#pragma once

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "plugin/widgets/WidgetTestHelpers.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nubo::test
{

/** A settings folder of the test's own, removed afterwards. */
struct ScratchSettingsFolder
{
    ScratchSettingsFolder()
        // A name of its own: CTest runs test processes side by side, and two of them picking the
        // same free name would share (and delete) one folder.
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("nubo_editor_test_" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchSettingsFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

inline std::unique_ptr<NuboChord2AudioProcessor> makeEditorProcessor()
{
    return nubo::test::makeVst3Instance (512);
}

/** One block through the processor with these incoming events (sample, message), in a MIDI
    buffer reserved as JUCE's plug-in wrappers reserve it; the MIDI that comes out as a transcript. */
inline std::vector<std::string> runBlock (NuboChord2AudioProcessor& processor, std::vector<std::pair<int, juce::MidiMessage>> events = {},
                                          int numSamples = 512)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (2048);

    for (auto& [time, message] : events)
        midi.addEvent (message, time);

    processor.processBlock (audio, midi);
    return transcript (midi);
}

/** A processor with its first block run, as a host starts it. */
inline std::unique_ptr<NuboChord2AudioProcessor> startedProcessor()
{
    auto processor = makeEditorProcessor();
    runBlock (*processor);
    return processor;
}

/** The editor a processor made, as ours. */
inline NuboChord2AudioProcessorEditor& asEditor (juce::AudioProcessorEditor* editor)
{
    auto* ours = dynamic_cast<NuboChord2AudioProcessorEditor*> (editor);
    EXPECT_NE (ours, nullptr);
    return *ours;
}

inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Puts both language switches back to English when the test ends. */
struct EnglishAfterTest
{
    ~EnglishAfterTest()
    {
        Define_ChordName::m_laguageMode = 1;
        PitchNameInfo::m_laguageMode = 1;
    }
};

/** A mouse event on component with its own press position (for drags). */
inline juce::MouseEvent dragEvent (juce::Component& component, juce::Point<float> downAt, juce::Point<float> now,
                                   juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto time = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now, mods, juce::MouseInputSource::defaultPressure, 0.0f,
                             0.0f, 0.0f, 0.0f, &component, &component, time, downAt, time, 1, false);
}

/** Number of pixels of exactly that colour inside area of image. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).withAlpha ((juce::uint8) 0xff) == colour.withAlpha ((juce::uint8) 0xff)
                && image.getPixelAt (x, y).getAlpha() == 0xff)
                ++count;

    return count;
}

} // namespace nubo::test
