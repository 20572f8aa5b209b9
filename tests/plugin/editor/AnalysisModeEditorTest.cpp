/*
 * Tests that the editor's analysis panels follow restored plugin state and a saved comparison
 * chord. The helpers write chord state into a separate source processor and serialize it into a
 * block. The tests feed that block to the processor under test through setStateInformation, with
 * the editor either open or not yet created. They then read the first key, target chord and target
 * tones of each analysis keyboard. Analysis Mode 2 has two keyboards: the upper one follows the
 * chord pointed at and the lower one follows the panel's saved chord.
 */
#include "panels/AnalysisKeyboard.h"
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
using Mode = NuboChordComponent_Top::Mode;

// The panel registered for mode must be a NuboChordComponent_Analysis, because the pointer cast's
// result is dereferenced without a check.
NuboChordComponent_Analysis& analysisPanel (NuboChord2AudioProcessorEditor& editor, Mode mode)
{
    return *dynamic_cast<NuboChordComponent_Analysis*> (editor.getTopComponent().getPanel (mode));
}

/** A block whose two analysis sections hold a chord at root and octave offset. */
juce::MemoryBlock blockWithAnalysisChord (int root, int octave)
{
    // The source processor only produces a block, so the processor under test is changed solely by
    // restoring that block.
    auto source = makeEditorProcessor();
    PitchChordManager state (nullptr);
    state.setChordRootPitchNum (root);
    state.setOctaveOffset (octave);
    state.setChordName ("m7");
    // The same chord XML goes into both sections, so Analysis Mode 1 and Analysis Mode 2 restore
    // the same chord.
    source->getStateTexts().pitchAnalysisIState = state.toXMLString();
    source->getStateTexts().pitchAnalysisIIState = state.toXMLString();
    juce::MemoryBlock block;
    source->getStateInformation (block);
    return block;
}

/** The first key every analysis keyboard of the editor shows. */
std::vector<juce::String> firstKeys (NuboChord2AudioProcessorEditor& editor)
{
    // The Mode 2 panel is cast to the double variant to reach its second keyboard. The order Mode
    // 1, Mode 2 upper, Mode 2 lower matches the expected triples.
    auto& one = analysisPanel (editor, Mode::analysisMode1);
    auto& two = dynamic_cast<NuboChordComponent_AnalysisDouble&> (analysisPanel (editor, Mode::analysisMode2));
    return { currentEntryName (*one.getAnalysisKeyboard()), currentEntryName (*two.getAnalysisKeyboard()),
             currentEntryName (*two.getSecondAnalysisKeyboard()) };
}

TEST (AnalysisModeEditor, RestoredChordsScrollTheKeyboardsToThem)
{
    // Root 62 an octave up: the keyboards start at 62 + 12 − 28 + 24 = 70.
    const std::vector<juce::String> at70 { "70", "70", "70" };
    const auto block = blockWithAnalysisChord (62, 1);

    // With the editor open.
    {
        auto processor = startedProcessor();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        // Opening loads the default chord (C3): 60 − 28 + 24 = 56.
        EXPECT_EQ (firstKeys (asEditor (editor.get())), (std::vector<juce::String> { "56", "56", "56" }));
        // The restore happens while the editor is open, so the keyboards must scroll without the
        // editor being reopened.
        processor->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (firstKeys (asEditor (editor.get())), at70);

        auto& panel = analysisPanel (asEditor (editor.get()), Mode::analysisMode1);
        // The target tones are the root 62 + 12 = 74, then 74 + 3 = 77, 74 + 7 = 81 and 74 + 10 =
        // 84, which are the m7 intervals above the shifted root.
        EXPECT_EQ (panel.getAnalysisKeyboard()->getTargetTones(), (juce::Array<int> { 74, 77, 81, 84 }));
        // The editor is destroyed and pending messages are dispatched while the processor is still
        // alive.
        editor.reset();
        dispatchPendingMessages();
    }

    // Restored while closed, shown when the editor opens.
    {
        // A fresh processor takes the state before any editor exists, so the editor has to pick
        // the chord up when it is created.
        auto processor = startedProcessor();
        processor->setStateInformation (block.getData(), (int) block.getSize());
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        EXPECT_EQ (firstKeys (asEditor (editor.get())), at70);
        editor.reset();
        dispatchPendingMessages();
    }
}

TEST (AnalysisModeEditor, SaveAChordInAnalysisMode2AndCompareItWithAnother)
{
    auto processor = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
    auto& editor = asEditor (created.get());
    // The double panel is only checked after switching to its mode; the ASSERT at the next line
    // ends the test if it stays hidden.
    editor.getTopComponent().switchToMode (Mode::analysisMode2);
    auto& panel = dynamic_cast<NuboChordComponent_AnalysisDouble&> (analysisPanel (editor, Mode::analysisMode2));
    ASSERT_TRUE (panel.isVisible());
    auto& upper = *panel.getAnalysisKeyboard();
    auto& lower = *panel.getSecondAnalysisKeyboard();
    EXPECT_EQ (lower.getTargetChordState(), nullptr);

    // A right-click on the "7" cell: pointed at, saved and played.
    auto& b = *panel._getChordButton_B();
    b.getListChanger().applyList (1, b); // "3rd and 4th"
    // Moving the start index onto "7" makes that cell visible, so cellShowing can find it.
    b.setCurrentStartIndexFromButtonName ("7", true, false);
    auto* seventh = cellShowing (b, "7");
    ASSERT_NE (seventh, nullptr);
    // The cell is entered before the right-button press, and the press both saves and plays the
    // chord. Its four note-ons, C3 E3 G3 A#3, form C7.
    seventh->getRouletButtonInfo()->mouseEnter (cellEvent (*seventh));
    seventh->getRouletButtonInfo()->mouseDown (cellEvent (*seventh, rightButton));
    EXPECT_EQ (withoutTimes (runBlock (*processor)),
               (Lines { "note-on C3 vel 100 ch 1", "note-on E3 vel 100 ch 1", "note-on G3 vel 100 ch 1", "note-on A#3 vel 100 ch 1" }));
    // After mouse-up, only the number of events in the next block is checked, not their contents.
    seventh->getRouletButtonInfo()->mouseUp (cellEvent (*seventh));
    EXPECT_EQ (runBlock (*processor).size(), 4u);

    // Another chord pointed at: the upper keyboard shows it, the lower the saved one.
    auto* minor = cellShowing (b, "m7");
    ASSERT_NE (minor, nullptr);
    // Only hovering over m7, with no click, must change the upper keyboard and leave the saved C7
    // on the lower one.
    minor->getRouletButtonInfo()->mouseEnter (cellEvent (*minor));

    ASSERT_NE (upper.getTargetChordState(), nullptr);
    ASSERT_NE (lower.getTargetChordState(), nullptr);
    EXPECT_EQ (upper.getTargetChordState()->getFullChordName(), "Cm7");
    EXPECT_EQ (lower.getTargetChordState()->getFullChordName(), "C7");
    // Cm7 and C7 differ only in the third: 63 against 64.
    EXPECT_EQ (upper.getTargetTones(), (juce::Array<int> { 60, 63, 67, 70 }));
    EXPECT_EQ (lower.getTargetTones(), (juce::Array<int> { 60, 64, 67, 70 }));

    // The saved chord goes into the block with the panel and comes back.
    juce::MemoryBlock block;
    // The saved chord must survive a round trip through a second processor and a newly created
    // editor.
    processor->getStateInformation (block);
    auto restored = startedProcessor();
    restored->setStateInformation (block.getData(), (int) block.getSize());
    std::unique_ptr<juce::AudioProcessorEditor> reopened (restored->createEditorIfNeeded());
    auto& again = dynamic_cast<NuboChordComponent_AnalysisDouble&> (analysisPanel (asEditor (reopened.get()), Mode::analysisMode2));
    ASSERT_NE (again.getSecondAnalysisKeyboard()->getTargetChordState(), nullptr);
    EXPECT_EQ (again.getSecondAnalysisKeyboard()->getTargetChordState()->getFullChordName(), "C7");

    reopened.reset();
    created.reset();
    dispatchPendingMessages();
}

TEST (AnalysisModeEditor, TheLowerKeyboardLetsGoOfASavedChordThatGoesAway)
{
    auto processor = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
    auto& editor = asEditor (created.get());
    editor.getTopComponent().switchToMode (Mode::analysisMode2);
    auto& panel = dynamic_cast<NuboChordComponent_AnalysisDouble&> (analysisPanel (editor, Mode::analysisMode2));
    auto& lower = *panel.getSecondAnalysisKeyboard();

    // A block whose Analysis Mode 2 section holds a chord but no saved one, and one that holds
    // a saved D minor.
    const auto withoutSaved = blockWithAnalysisChord (62, 0);
    // This block's Mode 2 section is a D min chord whose saved chord is built from that same
    // state.
    const auto withSaved = [] {
        auto source = makeEditorProcessor();
        PitchChordManager state (nullptr);
        state.setChordRootPitchNum (62);
        state.setChordName ("min");
        state.setSavedPitchChordManager (new PitchChordManager (state));
        source->getStateTexts().pitchAnalysisIIState = state.toXMLString();
        return saveState (*source);
    }();

    // A PitchChordManager built from the panel becomes the saved chord, and the lower keyboard
    // must point at that very object. The ASSERT inside the lambda returns only from the lambda.
    const auto saveAChord = [&] {
        panel.setSavedPitchChordManager (new PitchChordManager (panel));
        ASSERT_EQ (lower.getTargetChordState(), panel.getSavedPitchChordManager());
        snapshot (panel);
    };

    // Each way the saved chord goes away; the panel is painted after each.
    saveAChord();
    // Restoring a section without a saved chord must clear the panel's saved chord, the lower
    // keyboard's target and its tones.
    processor->setStateInformation (withoutSaved.getData(), (int) withoutSaved.getSize());
    EXPECT_EQ (panel.getSavedPitchChordManager(), nullptr);
    EXPECT_EQ (lower.getTargetChordState(), nullptr);
    EXPECT_TRUE (lower.getTargetTones().isEmpty());
    snapshot (panel);

    saveAChord();
    // Passing nullptr directly must also release the lower keyboard.
    panel.setSavedPitchChordManager (nullptr);
    EXPECT_EQ (lower.getTargetChordState(), nullptr);
    snapshot (panel);

    // A restore that brings another saved chord shows that one.
    saveAChord();
    // The restored saved chord is a new object, and the lower keyboard must point at it. Its tones
    // are 62, 62 + 3 = 65 and 62 + 7 = 69, which is D minor.
    processor->setStateInformation (withSaved.getData(), (int) withSaved.getSize());
    ASSERT_NE (panel.getSavedPitchChordManager(), nullptr);
    EXPECT_EQ (lower.getTargetChordState(), panel.getSavedPitchChordManager());
    EXPECT_EQ (lower.getTargetTones(), (juce::Array<int> { 62, 65, 69 }));
    snapshot (panel);

    // The editor is destroyed and pending messages are dispatched before the processor goes out of
    // scope.
    created.reset();
    dispatchPendingMessages();
}

} // namespace
