/*
 * Checks the information page's switch for how the MIDI keyboard plays chords. It drives the
 * switch by clicks, plays notes through processor blocks and compares the MIDI transcripts with
 * their times removed. The rig runs one block first, as a host does, and then makes the editor
 * through the processor. Its destructor removes the editor and dispatches pending messages, so
 * queued editor callbacks run while the processor lives. The tests also cover saving and restoring
 * the choice and the panel in use, with the editor open or closed, and the progression option,
 * which names the slot played.
 */
#include "panels/SettingRoulettes.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
using Mode = NuboChordComponent_Top::Mode;

// The processor is declared before the editor, so it exists when the constructor body runs and is
// destroyed after it.
struct KeyboardEditorRig
{
    KeyboardEditorRig()
    {
        runBlock (*processor);
        editor.reset (processor->createEditorIfNeeded());
    }

    ~KeyboardEditorRig()
    {
        editor.reset();
        dispatchPendingMessages();
    }

    NuboChord2AudioProcessorEditor& ed() { return asEditor (editor.get()); }
    NuboChordComponent_Top& top() { return ed().getTopComponent(); }
    OptionStrip& selector() { return top().getInformationPage().getKeyboardChordSelector(); }

    /** The user clicks the option i of the information page's switch. */
    void choose (int i)
    {
        auto& strip = selector();
        // Giving the strip a fixed size makes the centre of option i land inside that option,
        // whatever size the page gave it.
        strip.setBounds (0, 0, 300, 20);
        strip.mouseUp (mouseEventAt (strip, strip.getBoundsOfOption (i).getCentre().toFloat()));
    }

    std::unique_ptr<NuboChord2AudioProcessor> processor = makeEditorProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST (KeyboardChordEditor, TheSwitchPlaysThePanelOnShowAndTheShownPanelFollows)
{
    KeyboardEditorRig rig;
    // Under the starting option the key passes through unchanged on channel 1.
    EXPECT_EQ (withoutTimes (runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 80) } })), (Lines { "note-on D3 vel 80 ch 1" }));
    runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOff (1, 62) } });

    rig.choose (1); // "Chord per key"
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, 1);
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), "MIDI Keyboard : Chord per key");

    // The Default Mode panel's set-up: D minor on channel 2 from key 62.
    auto& panel = *rig.top().getPanel (Mode::defaultMode);
    panel.setChordName ("min");
    panel.setMidiChannel (2);
    dispatchPendingMessages(); // the editor copies the change into the processor
    // D minor from key 62 gives 62, 65 and 69 (root, +3 and +7), on the panel's channel 2.
    EXPECT_EQ (withoutTimes (runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 80) } })),
               (Lines { "note-on D3 vel 80 ch 2", "note-on F3 vel 80 ch 2", "note-on A3 vel 80 ch 2" }));

    // The shown panel takes the played root and names it.
    rig.ed().followKeyboardNow();
    // followKeyboardNow makes the shown panel take the played root 62 and post its name.
    EXPECT_EQ (panel.getChordRootPitchNum(), 62);
    EXPECT_EQ (currentEntryName (*panel._getCurentChordRootButton()), "D");
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), " Chord Root : D");

    // Analysis Mode 2 on show: its set-up plays now; the held key still ends its own chord.
    rig.top().switchToMode (Mode::analysisMode2);
    rig.top().getPanel (Mode::analysisMode2)->setChordName ("aug");
    dispatchPendingMessages();
    // Showing Analysis Mode 2 moves the panel in use to 3.
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordPanel, 3);
    // Releasing 62 still ends the D minor chord it started on channel 2, while the new key 60
    // plays the augmented chord 60, 64, 68 on channel 1.
    EXPECT_EQ (withoutTimes (runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOff (1, 62) }, { 1, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64) } })),
               (Lines { "note-off D3 vel 0 ch 2", "note-off F3 vel 0 ch 2", "note-off A3 vel 0 ch 2", "note-on C3 vel 64 ch 1",
                        "note-on E3 vel 64 ch 1", "note-on G#3 vel 64 ch 1" }));
    runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOff (1, 60) } });
}

TEST (KeyboardChordEditor, SettingAndPanelAreSavedAndComeBackWithTheEditorClosedAndOpen)
{
    // The block is declared outside the scope, so the saved state outlives the rig and its editor.
    juce::MemoryBlock block;
    {
        KeyboardEditorRig rig;
        rig.choose (2); // "Scale degrees"
        rig.top().switchToMode (Mode::analysisMode1);
        rig.processor->getStateInformation (block);
    }

    // Restored with no editor: the option and the panel in use come back and play.
    auto restored = makeEditorProcessor();
    runBlock (*restored);
    // The state is restored after a first block and with no editor, so only the processor's copy
    // is tested.
    restored->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored->getStateTextsCopy().keyboardChordMode, 2);
    EXPECT_EQ (restored->getStateTextsCopy().keyboardChordPanel, 2);
    // Under option 2 with Analysis Mode 1, key 67 plays 67, 71 and 74.
    EXPECT_EQ (withoutTimes (runBlock (*restored, { { 0, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) } })),
               (Lines { "note-on G3 vel 100 ch 1", "note-on B3 vel 100 ch 1", "note-on D4 vel 100 ch 1" }));

    // A key held while the editor opens and closes still ends its chord.
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (restored->createEditorIfNeeded());
        // A newly opened editor shows the restored option on its switch.
        EXPECT_EQ (asEditor (editor.get()).getTopComponent().getInformationPage().getKeyboardChordSelector().getChosenIndex(), 2);
        editor.reset();
        dispatchPendingMessages();
    }

    EXPECT_EQ (withoutTimes (runBlock (*restored, { { 0, juce::MidiMessage::noteOff (1, 67) } })),
               (Lines { "note-off G3 vel 0 ch 1", "note-off B3 vel 0 ch 1", "note-off D4 vel 0 ch 1" }));
}

/** A block saved with "Scale degrees" playing Analysis Mode 1. */
juce::MemoryBlock blockWithScaleDegreesOnAnalysis1()
{
    KeyboardEditorRig rig;
    rig.choose (2);
    rig.top().switchToMode (Mode::analysisMode1);
    // Pushes the editor's pending state into the processor before saving, so the block holds the
    // choice without dispatching messages.
    rig.ed().flushPendingStateCopy();
    return saveState (*rig.processor);
}

TEST (KeyboardChordEditor, ARestoreWithTheEditorOpenMovesTheSwitchAndThePanelInUse)
{
    const auto scaleDegrees = blockWithScaleDegreesOnAnalysis1();
    // State from a started processor with no editor: the switch at option 0.
    const auto off = saveState (*startedProcessor());

    KeyboardEditorRig rig;
    EXPECT_FALSE (rig.ed().isFollowingKeyboard());
    rig.processor->setStateInformation (scaleDegrees.getData(), (int) scaleDegrees.getSize());
    EXPECT_EQ (rig.selector().getChosenIndex(), 2);
    // Restoring option 2 with the editor open turns keyboard following on.
    EXPECT_TRUE (rig.ed().isFollowingKeyboard());

    // The next mode switch keeps the restored choice and plays the panel now on show.
    rig.top().switchToMode (Mode::circleOfFifthMode);
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, 2);
    // The mode switch after the restore makes Circle of Fifths panel 1 the panel in use and keeps
    // option 2.
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordPanel, 1);

    rig.processor->setStateInformation (off.getData(), (int) off.getSize());
    EXPECT_EQ (rig.selector().getChosenIndex(), 0);
    EXPECT_FALSE (rig.ed().isFollowingKeyboard());
    rig.top().switchToMode (Mode::analysisMode2);
    // After restoring option 0, a later mode switch keeps the mode at 0.
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, 0);
}

TEST (KeyboardChordEditor, OpeningAndClosingTheEditorChangeNothingSaved)
{
    const auto scaleDegrees = blockWithScaleDegreesOnAnalysis1();
    auto processor = startedProcessor();
    processor->setStateInformation (scaleDegrees.getData(), (int) scaleDegrees.getSize());
    const auto before = saveState (*processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    // Messages queued while opening are handled before the comparison, so any copy the editor
    // makes is counted.
    dispatchPendingMessages();
    // The saved bytes must match exactly after opening and after closing.
    EXPECT_EQ (saveState (*processor), before);
    EXPECT_EQ (processor->getStateTextsCopy().keyboardChordPanel, 2);

    editor.reset();
    dispatchPendingMessages();
    EXPECT_EQ (saveState (*processor), before);
    EXPECT_EQ (withoutTimes (runBlock (*processor, { { 0, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) } })),
               (Lines { "note-on G3 vel 100 ch 1", "note-on B3 vel 100 ch 1", "note-on D4 vel 100 ch 1" }));
}

TEST (KeyboardChordEditor, TheProgressionSettingPlaysTheProgressionOnShowAndNamesTheSlot)
{
    KeyboardEditorRig rig;
    auto& model = rig.processor->getProgressionModel();
    ProgressionChord chord;
    chord.chord.root = 65; // F major, then A minor
    model.insert (0, 0, chord);
    chord.chord = { 69, 1, 0, 0 };
    model.insert (0, 1, chord);
    dispatchPendingMessages(); // the editor saves its panels: the progressions stay

    // After the editor's save, the state still holds a non-empty progression set.
    EXPECT_FALSE (rig.processor->getStateTextsCopy().chordProgressionSet.isEmpty());

    rig.choose (3);
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, 3);
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), "MIDI Keyboard : Progression");

    auto& panel = *rig.top().getPanel (Mode::defaultMode);
    const auto rootBefore = panel.getChordRootPitchNum();
    // Key 62 plays the second inserted chord, A minor (69, 72, 76), not the panel's chord.
    EXPECT_EQ (withoutTimes (runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 70) } })),
               (Lines { "note-on A3 vel 70 ch 1", "note-on C4 vel 70 ch 1", "note-on E4 vel 70 ch 1" }));

    // The editor names the slot played and leaves the panel's chord alone.
    rig.ed().followKeyboardNow();
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), " Progression : A 2");
    // In progression mode, following only posts the slot's name; the panel's root stays as it was.
    EXPECT_EQ (panel.getChordRootPitchNum(), rootBefore);
    runBlock (*rig.processor, { { 0, juce::MidiMessage::noteOff (1, 62) } });

    // Both languages name the setting.
    const auto language = PitchNameInfo::m_laguageMode;
    PitchNameInfo::m_laguageMode = 0;
    EXPECT_EQ (InformationPanel::KeyboardChordSelector::getModeName (3), utf8Text (u8"コード進行"));
    PitchNameInfo::m_laguageMode = 1;
    EXPECT_EQ (InformationPanel::KeyboardChordSelector::getModeName (3), "Progression");
    PitchNameInfo::m_laguageMode = language;
}

} // namespace
