#include "engine/PluginStateFormat.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
using Mode = NuboChordComponent_Top::Mode;

NuboChordComponent_Base& circleOfFifthPanel (NuboChord2AudioProcessorEditor& editor)
{
    return *editor.getTopComponent().getPanel (Mode::circleOfFifthMode);
}

/** The wheel style a saved block holds, as "style/division". */
juce::String savedStyle (const juce::MemoryBlock& block)
{
    const auto document = PluginStateFormat::readDocument (block.getData(), (int) block.getSize());

    if (document == nullptr)
        return "no document";

    const auto* additional = document->getChildByName (PluginStateFormat::additionalParamTag);

    if (additional == nullptr)
        return "no additional_param";

    return additional->getStringAttribute (PluginStateFormat::styleAttribute) + "/"
        + additional->getStringAttribute (PluginStateFormat::divNumAttribute);
}

/** A block from a processor of its own whose held wheel style is style / division. */
juce::MemoryBlock blockWithStyle (int style, int division)
{
    auto source = makeEditorProcessor();
    auto texts = source->getStateTextsCopy();
    texts.circleOfFifthStyle = style;
    texts.circleOfFifthStyleDivNum = division;
    source->storeEditorStateTexts (texts);

    juce::MemoryBlock block;
    source->getStateInformation (block);
    return block;
}

struct CircleOfFifthEditor : public ::testing::Test
{
    ScratchSettingsFolder settings;
    std::unique_ptr<NuboChord2AudioProcessor> processor = startedProcessor();
    // Made as a host makes it, so that the processor knows its active editor.
    std::unique_ptr<NuboChord2AudioProcessorEditor> editor { dynamic_cast<NuboChord2AudioProcessorEditor*> (
        processor->createEditorIfNeeded()) };

    std::unique_ptr<NuboChord2AudioProcessorEditor> open (NuboChord2AudioProcessor& p)
    {
        return std::make_unique<NuboChord2AudioProcessorEditor> (p, settings.folder);
    }

    Wheel& wheel() { return wheelOf (circleOfFifthPanel (*editor)); }

    void TearDown() override
    {
        editor.reset();
        dispatchPendingMessages();
    }
};

// Right-clicks restyle the wheel; the style reaches the processor's texts while the editor is open
// (so a save on another thread has it), goes into "additional_param", and comes back into the
// wheel of the next editor.
TEST_F (CircleOfFifthEditor, StyleIsSavedAndComesBackWhenTheEditorOpens)
{
    EXPECT_EQ (savedStyle ([&] {
                   juce::MemoryBlock b;
                   processor->getStateInformation (b);
                   return b;
               }()),
               "0/2");

    for (int i = 0; i < 12; ++i)
        clickSegment (wheel(), "E", rightButton);

    ASSERT_EQ (wheel().getStyleIndex(), 12);
    ASSERT_EQ (wheel().getSubSectorCount(), 1);

    dispatchPendingMessages();
    EXPECT_EQ (processor->getStateTextsCopy().circleOfFifthStyle, 12);
    EXPECT_EQ (processor->getStateTextsCopy().circleOfFifthStyleDivNum, 1);

    juce::MemoryBlock saved;
    std::thread ([&] { processor->getStateInformation (saved); }).join();
    EXPECT_EQ (savedStyle (saved), "12/1");

    // Into another instance, then into its editor when it opens.
    auto other = startedProcessor();
    other->setStateInformation (saved.getData(), (int) saved.getSize());
    auto otherEditor = open (*other);
    auto& restored = wheelOf (circleOfFifthPanel (*otherEditor));
    EXPECT_EQ (restored.getStyleIndex(), 12);
    EXPECT_EQ (restored.getSubSectorCount(), 1);
    EXPECT_EQ (restored.getLabelColour(), juce::Colours::white);
    EXPECT_TRUE (restored.isGreyscale());
    EXPECT_EQ (restored.getButtonSegments()[0]->m_subFigures.size(), 1);

    // Closing hands the style back; the next save has it.
    otherEditor.reset();
    juce::MemoryBlock again;
    other->getStateInformation (again);
    EXPECT_EQ (savedStyle (again), "12/1");
}

// A restore while the editor is open restyles the wheel at once (message thread) or as soon as
// the message thread shows the restore (another thread).
TEST_F (CircleOfFifthEditor, RestoreWhileOpenRestylesTheWheel)
{
    const auto seven = blockWithStyle (7, 3);
    ASSERT_EQ (savedStyle (seven), "7/3");
    processor->setStateInformation (seven.getData(), (int) seven.getSize());
    EXPECT_EQ (wheel().getStyleIndex(), 7);
    EXPECT_EQ (wheel().getSubSectorCount(), 3);
    EXPECT_FLOAT_EQ (wheel().getHueStart(), 240.0f);
    EXPECT_EQ (wheel().getButtonSegments()[5]->m_subFigures.size(), 3);

    const auto four = blockWithStyle (4, 2);
    std::thread ([&] { processor->setStateInformation (four.getData(), (int) four.getSize()); }).join();
    EXPECT_EQ (wheel().getStyleIndex(), 7); // not on the host's thread
    dispatchPendingMessages();
    EXPECT_EQ (wheel().getStyleIndex(), 4);
    EXPECT_EQ (wheel().getSubSectorCount(), 2);

    // A block without "additional_param" brings style 0 with two sub-sectors.
    auto texts = processor->getStateTextsCopy();
    auto document = PluginStateFormat::createDocument (texts);
    document->removeChildElement (document->getChildByName (PluginStateFormat::additionalParamTag), true);
    juce::MemoryBlock plain;
    juce::AudioProcessor::copyXmlToBinary (*document, plain);
    processor->setStateInformation (plain.getData(), (int) plain.getSize());
    EXPECT_EQ (wheel().getStyleIndex(), 0);
    EXPECT_EQ (wheel().getSubSectorCount(), 2);
}

// End to end: the editor switched to Circle Of Fifth Mode, the wheel turned to G and D clicked,
// then a chord button pressed: the processor plays D major, on this panel only.
TEST_F (CircleOfFifthEditor, TurnClickAndPlayThroughTheProcessor)
{
    auto& top = editor->getTopComponent();
    top.getIconListeners()[2]->mouseUp (mouseEventAt (top.getMenuBar().getCircleOfFifthModeIcon(), { 2.0f, 2.0f }));
    auto& panel = circleOfFifthPanel (*editor);
    ASSERT_TRUE (panel.isVisible());
    ASSERT_EQ (top.getVisiblePanel(), &panel);

    stepWheel (wheelOf (panel), -1.0f);
    clickSegment (wheelOf (panel), "D", leftButton);
    EXPECT_EQ (panel.getMainKey(), 7);
    EXPECT_EQ (panel.getChordRootPitchNum(), 62);
    EXPECT_EQ (top.getNotificationText().getHistory().front(), " Chord Root : D");

    auto* cell = cellShowing (*panel._getChordButton_B(), "Maj");
    ASSERT_NE (cell, nullptr);
    auto& record = *cell->getRouletButtonInfo();
    record.mouseEnter (cellEvent (*cell));
    record.mouseDown (cellEvent (*cell, leftButton));
    EXPECT_EQ (runBlock (*processor), (Lines { "0: note-on D3 vel 100 ch 1", "1: note-on F#3 vel 100 ch 1", "2: note-on A3 vel 100 ch 1" }));

    record.mouseUp (cellEvent (*cell));
    EXPECT_EQ (runBlock (*processor), (Lines { "0: note-off D3 vel 100 ch 1", "1: note-off F#3 vel 100 ch 1", "2: note-off A3 vel 100 ch 1" }));

    // The Default Mode panel is a chord instrument of its own.
    EXPECT_EQ (top.getPanel (Mode::defaultMode)->getChordRootPitchNum(), 60);
    EXPECT_EQ (top.getPanel (Mode::defaultMode)->getMainKey(), 0);
}

} // namespace
