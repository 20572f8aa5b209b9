#include "panels/StepSequencerEditor.h"
#include "performance/StepPattern.h"
#include "plugin/editor/EditorTestSupport.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Mode = NuboChordComponent_Top::Mode;
namespace Names = STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;

void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

std::unique_ptr<NuboChord2AudioProcessorEditor> openEditor (NuboChord2AudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditorIfNeeded());
    auto* ours = dynamic_cast<NuboChord2AudioProcessorEditor*> (created.get());
    EXPECT_NE (ours, nullptr);
    created.release();
    return std::unique_ptr<NuboChord2AudioProcessorEditor> (ours);
}

/** Closes an editor as a host does (the editor tells the processor). */
void closeEditor (NuboChord2AudioProcessor&, std::unique_ptr<NuboChord2AudioProcessorEditor>& editor)
{
    editor.reset();
}

StepSequencerEditor& stepEditorOf (NuboChord2AudioProcessorEditor& editor, Mode mode)
{
    return *editor.getTopComponent().getPanel (mode)->getStepSequencerEditor();
}

bool iconIsLime (NuboChord2AudioProcessorEditor& editor)
{
    return editor.getTopComponent().getMenuBar().getStepSequencerIcon().getDefaultColor() == juce::Colours::lime;
}

/** The Default Mode set-up the tests save: step mode on, five steps, the fifth a second inversion
    at level 0.4; Analysis Mode 1 with three steps and step mode off. */
void setUpPatterns (NuboChord2AudioProcessorEditor& editor)
{
    editor.getTopComponent().toggleStepSequencerOfVisiblePanel();

    auto& steps = stepEditorOf (editor, Mode::defaultMode);
    steps.chooseStepCount (5);
    steps.chooseStepType (4, Names::STEP_VARIATION_NOTE_Inversion2);
    steps.chooseStepLevel (4, 0.4);

    stepEditorOf (editor, Mode::analysisMode1).chooseStepCount (3);
}

void expectPatterns (NuboChord2AudioProcessorEditor& editor)
{
    auto& top = editor.getTopComponent();
    auto& steps = stepEditorOf (editor, Mode::defaultMode);
    EXPECT_TRUE (top.getPanel (Mode::defaultMode)->isStepSequencerModeOn());
    EXPECT_TRUE (steps.isVisible());
    EXPECT_FALSE (top.getPanel (Mode::defaultMode)->_getPitchNameButton()->isVisible());
    EXPECT_EQ (steps.getPattern().getStepCount(), 5);
    EXPECT_EQ (StepPattern::getStepType (steps.getPattern(), 4), "Inversion2");
    EXPECT_EQ (StepPattern::getStepLevel (steps.getPattern(), 4), 0.4);
    EXPECT_TRUE (iconIsLime (editor));

    EXPECT_FALSE (top.getPanel (Mode::analysisMode1)->isStepSequencerModeOn());
    EXPECT_EQ (stepEditorOf (editor, Mode::analysisMode1).getPattern().getStepCount(), 3);
    EXPECT_EQ (stepEditorOf (editor, Mode::analysisMode2).getPattern().getStepCount(), 8);
}

// Each panel's pattern and step-mode switch are saved with the project, restored while the
// editor is closed, and shown when it opens; closing and reopening keeps them.
TEST (StepSequencerState, SavedRestoredWithTheEditorClosedAndReopened)
{
    auto processor = makeEditorProcessor();
    auto editor = openEditor (*processor);
    setUpPatterns (*editor);
    const auto block = saveState (*processor);
    closeEditor (*processor, editor);

    auto restored = makeEditorProcessor();
    restoreState (*restored, block);
    EXPECT_EQ (restored->getStateTextsCopy().buttonModeStepSequencer, processor->getStateTextsCopy().buttonModeStepSequencer);
    EXPECT_TRUE (restored->getStateTextsCopy().circleOfFifthModeStepSequencer.isEmpty());

    // Saved again without an editor: the same bytes.
    const auto again = saveState (*restored);
    EXPECT_TRUE (again == block);

    auto reopened = openEditor (*restored);
    expectPatterns (*reopened);
    closeEditor (*restored, reopened);

    reopened = openEditor (*restored);
    expectPatterns (*reopened);
    closeEditor (*restored, reopened);
}

// Edits made in the open editor reach the processor's texts on the message thread, so that a
// host saving on another thread saves them.
TEST (StepSequencerState, EditsReachAHostSaveOnAnotherThread)
{
    auto processor = makeEditorProcessor();
    auto editor = openEditor (*processor);
    setUpPatterns (*editor);
    dispatchPendingMessages();

    juce::MemoryBlock block;
    std::thread ([&] { processor->getStateInformation (block); }).join();
    closeEditor (*processor, editor);

    auto restored = makeEditorProcessor();
    restoreState (*restored, block);
    auto reopened = openEditor (*restored);
    expectPatterns (*reopened);
    closeEditor (*restored, reopened);
}

// A restore while the editor is open shows the patterns at once; a block written before patterns
// were kept gives the default pattern with step mode off.
TEST (StepSequencerState, RestoreWhileTheEditorIsOpen)
{
    juce::MemoryBlock block;
    {
        auto source = makeEditorProcessor();
        auto editor = openEditor (*source);
        setUpPatterns (*editor);
        block = saveState (*source);
        closeEditor (*source, editor);
    }

    auto processor = makeEditorProcessor();
    auto editor = openEditor (*processor);
    ASSERT_FALSE (iconIsLime (*editor));

    restoreState (*processor, block);
    expectPatterns (*editor);

    const auto old = blockWithText ("<root><buttonMode><PitchNameString chordRootNum=\"62\"/></buttonMode></root>");
    restoreState (*processor, old);

    auto& panel = *editor->getTopComponent().getPanel (Mode::defaultMode);
    EXPECT_EQ (panel.getChordRootPitchNum(), 62);
    EXPECT_FALSE (panel.isStepSequencerModeOn());
    EXPECT_TRUE (panel._getPitchNameButton()->isVisible());
    EXPECT_FALSE (iconIsLime (*editor));
    EXPECT_TRUE (panel.getStepSequencerStateText().isEmpty());                              // the default pattern
    EXPECT_EQ (stepEditorOf (*editor, Mode::analysisMode1).getPattern().getStepCount(), 3); // its section restored nothing
    closeEditor (*processor, editor);
}

} // namespace
