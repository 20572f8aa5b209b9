#pragma once

#include "common/Utf8Text.h"
#include "editor/ModifierKeySelector.h"
#include "editor/NotificationText.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "panels/ChordButton.h"
#include "panels/CircleOfFifthWheel.h"
#include "panels/NuboChordComponent_ButtonMode.h"
#include "panels/NuboChordComponent_CircleOfFifth.h"
#include "panels/PianoRollButton.h"
#include "panels/SettingRoulettes.h"
#include "plugin/widgets/WidgetTestHelpers.h"
#include "support/MidiTranscript.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nubo::test
{

/** A modifier-key selector that is not backed by a settings file. */
struct PlainSelector final : ModifierKeySelector
{
    PlainSelector (MofifierKey primary, MofifierKey secondary)
    {
        primaryKey = primary;
        secondaryKey = secondary;
    }
};

/** A strip that records every post. */
struct RecordingStrip final : NotificationText_Base
{
    void _OnChangeNotificationText() override {}
    juce::String newest() const { return getHistory().empty() ? juce::String() : getHistory().front(); }
};

/** A processor that emits MIDI and one mode panel on it (Default Mode unless named) at 647 × 369,
    with a strip. */
template <typename PanelType = NuboChordComponent_ButtonMode, int panelArgument = 7>
struct BasicPanelRig
{
    BasicPanelRig()
    {
        processor = nubo::test::makeVst3Instance (512);
        block(); // the first block starts from an empty queue

        panel = std::make_unique<PanelType> (processor.get(), panelArgument);
        panel->setNotificationTextComponent (&strip);
        panel->setBounds (0, 0, 647, 369);
        panel->setVisible (true); // as the editor shows its mode panel
    }

    ~BasicPanelRig() { panel.reset(); }

    std::vector<std::string> block (int numSamples = 512)
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);
        return transcript (midi);
    }

    using Base = NuboChordComponent_Base;
    Base::_nuboChord_ChordButton& buttonB() { return *panel->_getChordButton_B(); }

    RecordingStrip strip;
    std::unique_ptr<NuboChord2AudioProcessor> processor;
    std::unique_ptr<PanelType> panel;
};

using PanelRig = BasicPanelRig<>;
using CircleOfFifthRig = BasicPanelRig<NuboChordComponent_CircleOfFifth>;

/** The record a roulette shows in its cell k. */
inline One_RouletButton_Info* recordInCell (RouletteButton& roulette, int k = 0)
{
    auto* cell = roulette.getButtonComponents()[k];
    return cell != nullptr ? cell->getRouletButtonInfo() : nullptr;
}

/** The cell of a roulette showing the entry named name (nullptr when none shows it). */
inline One_RouletButton_Comp* cellShowing (RouletteButton& roulette, const juce::String& name)
{
    for (auto* cell : roulette.getButtonComponents())
        if (auto* info = cell->getRouletButtonInfo(); info != nullptr && info->m_name == name)
            return cell;

    return nullptr;
}

/** A mouse event on cell with the given modifiers, pressed at downAt and now at at. */
inline juce::MouseEvent cellEvent (juce::Component& cell, juce::ModifierKeys mods = {}, juce::Point<float> at = { 5.0f, 5.0f },
                                   std::optional<juce::Point<float>> downAt = std::nullopt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
                             0.0f, 0.0f, 0.0f, 0.0f, &cell, &cell, now, downAt.value_or (at), now, 1, downAt.has_value());
}

/** Transcript lines without their sample positions. */
inline std::vector<std::string> withoutTimes (const std::vector<std::string>& lines)
{
    std::vector<std::string> out;

    for (const auto& line : lines)
        out.push_back (line.substr (line.find (": ") + 2));

    return out;
}

/** Both sets of modifier flags together. */
inline juce::ModifierKeys operator| (juce::ModifierKeys a, juce::ModifierKeys b)
{
    return a.withFlags (b.getRawFlags());
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

//==============================================================================
// The circle-of-fifths wheel, driven as the platform does.
using Wheel = NuboChordComponent_Base::_nuboChord_CircleOfFifth;

inline Wheel& wheelOf (NuboChordComponent_Base& panel)
{
    return *panel._getCircleOfFifthButton();
}

inline One_CircleButton* segmentShowing (Wheel& wheel, const juce::String& name)
{
    for (auto* segment : wheel.getButtonSegments())
        if (segment->m_info != nullptr && segment->m_info->m_name == name)
            return segment;

    return nullptr;
}

/** Where a segment's outer label sits on screen (the wheel is stretched to its bounds). */
inline juce::Point<float> outerLabelPoint (Wheel& wheel, const One_CircleButton& segment)
{
    auto x = segment.m_textX, y = segment.m_textY;
    wheel.getScaledMat().transformPoint (x, y);
    return { x, y };
}

inline void clickSegment (Wheel& wheel, const juce::String& name, juce::ModifierKeys mods)
{
    auto* segment = segmentShowing (wheel, name);
    ASSERT_NE (segment, nullptr) << name;
    wheel.mouseDown (mouseEventAt (wheel, outerLabelPoint (wheel, *segment), mods));
}

inline void stepWheel (Wheel& wheel, float deltaY)
{
    // Over the top segment's outer band.
    wheel.mouseWheelMove (mouseEventAt (wheel, outerLabelPoint (wheel, *wheel.getButtonSegments()[0])), nubo::test::wheel (deltaY));
}

} // namespace nubo::test
