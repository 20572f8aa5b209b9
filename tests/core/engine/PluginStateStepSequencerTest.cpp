#include "engine/PluginStateFormat.h"
#include "performance/StepPattern.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

namespace
{

namespace fmt = nubo::PluginStateFormat;
using nubo::test::blockWithText;
namespace StepPattern = nubo::StepPattern;

const juce::String chordText = juce::XmlElement ("PitchNameString").toString();

juce::String stepText (int count, bool stepMode)
{
    nubo::StepSequencer_Bass pattern;
    StepPattern::makeDefault (pattern);
    StepPattern::setStepCount (pattern, count);
    return StepPattern::toText (pattern, stepMode);
}

juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Each panel's pattern goes into its own mode section, after the chord state; a reader that takes
// only "PitchNameString" from a section gets the chord state it always got.
TEST (PluginStateStepSequencer, PatternTravelsAfterTheChordStateOfItsSection)
{
    nubo::PluginStateTexts state;
    state.buttonModeState = chordText;
    state.buttonModeStepSequencer = stepText (3, true);
    state.pitchAnalysisIIState = chordText;
    state.pitchAnalysisIIStepSequencer = stepText (5, false);

    juce::MemoryBlock block;
    fmt::write (state, block);
    const auto document = juce::parseXML (xmlTextOf (block));
    ASSERT_NE (document, nullptr);

    const auto* buttonMode = document->getChildByName ("buttonMode");
    ASSERT_NE (buttonMode, nullptr);
    ASSERT_EQ (buttonMode->getNumChildElements(), 2);
    EXPECT_EQ (buttonMode->getChildElement (0)->getTagName(), "PitchNameString");
    EXPECT_EQ (buttonMode->getChildElement (1)->getTagName(), "StepSequencer");
    EXPECT_EQ (buttonMode->getChildElement (1)->getIntAttribute ("stepCount"), 3);
    EXPECT_EQ (document->getChildByName ("circleOfFifthMode")->getNumChildElements(), 0);
    EXPECT_EQ (document->getChildByName ("pitchAnalysis_II_Mode")->getChildElement (1)->getIntAttribute ("stepCount"), 5);

    nubo::PluginStateTexts restored;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_EQ (restored.buttonModeState, state.buttonModeState);
    EXPECT_EQ (restored.buttonModeStepSequencer, state.buttonModeStepSequencer);
    EXPECT_EQ (restored.pitchAnalysisIIStepSequencer, state.pitchAnalysisIIStepSequencer);
    EXPECT_TRUE (restored.circleOfFifthModeStepSequencer.isEmpty());

    nubo::StepSequencer_Bass pattern;
    EXPECT_TRUE (StepPattern::fromText (restored.buttonModeStepSequencer, pattern));
    EXPECT_EQ (pattern.getStepCount(), 3);

    // A text that is not a step-sequencer element is not written at all.
    state.buttonModeStepSequencer = "<PitchNameString/>";
    fmt::write (state, block);
    EXPECT_EQ (juce::parseXML (xmlTextOf (block))->getChildByName ("buttonMode")->getNumChildElements(), 1);
}

// A block written before patterns were kept restores the default pattern (an empty text) where it
// restores a chord state; a section that restores nothing keeps the pattern too.
TEST (PluginStateStepSequencer, OlderBlocksRestoreTheDefaultPattern)
{
    nubo::PluginStateTexts state;
    state.buttonModeStepSequencer = stepText (3, true);
    state.circleOfFifthModeStepSequencer = stepText (4, true);
    state.pitchAnalysisIStepSequencer = stepText (6, true);

    const auto old = blockWithText ("<root><BUTTONMODE><PitchNameString chordRootNum=\"62\"/></BUTTONMODE>"
                                    "<circleOfFifthMode/>"
                                    "<pitchAnalysis_I_Mode><stepsequencer stepCount=\"9\"/></pitchAnalysis_I_Mode></root>");
    ASSERT_TRUE (fmt::read (old.getData(), (int) old.getSize(), state));

    EXPECT_TRUE (state.buttonModeStepSequencer.isEmpty());
    EXPECT_EQ (state.circleOfFifthModeStepSequencer, stepText (4, true));
    EXPECT_TRUE (state.pitchAnalysisIState.isEmpty());

    nubo::StepSequencer_Bass pattern;
    StepPattern::fromText (state.pitchAnalysisIStepSequencer, pattern);
    EXPECT_EQ (pattern.getStepCount(), 9);
}

} // namespace
