/*
 * Tests how editor state moves between the panels, the processor's state texts and saved blocks.
 * It plays chords through panel cells and reads the MIDI the processor renders. It saves and
 * restores both on the message thread and on another thread, and reopens editors. Panel changes
 * reach the texts only once pending messages are dispatched. A restore off the message thread
 * changes only the texts and marks a reload pending. That reload is resolved by the message
 * thread, by a message-thread save, or found with no editor after the editor closes. The last test
 * runs host calls and editor use together so a thread sanitizer can check the shared texts.
 */
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_ButtonMode.h"
#include "panels/SettingRoulettes.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
using Mode = NuboChordComponent_Top::Mode;

// The thread is joined before returning. The call runs off the message thread, yet the captured
// references stay valid for its whole run.
juce::MemoryBlock saveStateOnAnotherThread (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    std::thread ([&] { processor.getStateInformation (block); }).join();
    return block;
}

void restoreStateOnAnotherThread (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
{
    std::thread ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); }).join();
}

/** The Default Mode chord state a processor holds as text. */
std::unique_ptr<PitchChordManager> heldDefaultModeState (const NuboChord2AudioProcessor& processor)
{
    // Parses the processor's held text, not the live panel, so the tests can see when a panel
    // change or restore has actually reached the texts.
    auto state = std::make_unique<PitchChordManager> (nullptr);
    state->fromXMLString (processor.getStateTextsCopy().buttonModeState);
    return state;
}

NuboChordComponent_Base& defaultPanelOf (NuboChord2AudioProcessorEditor& editor)
{
    return *editor.getTopComponent().getPanel (Mode::defaultMode);
}

/** A block holding a Default Mode chord with that root, made on a processor of its own. */
juce::MemoryBlock blockWithRoot (int root)
{
    // The text is written straight into a processor with no editor. saveState then serializes
    // exactly this root, and the test's own processor is left alone.
    auto source = makeEditorProcessor();
    PitchChordManager state (nullptr);
    state.setChordRootPitchNum (root);
    source->getStateTexts().buttonModeState = state.toXMLString();
    return saveState (*source);
}

//==============================================================================
TEST (EditorEndToEnd, PlaySaveRestoreAndReopenThroughCreateEditor)
{
    EnglishAfterTest restoreEnglish;
    auto processor = startedProcessor();

    ASSERT_TRUE (processor->hasEditor());
    // Made as a host makes it, so the processor records it as the active editor.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
    ASSERT_NE (created, nullptr);
    auto& editor = asEditor (created.get());
    auto& panel = defaultPanelOf (editor);
    EXPECT_EQ (editor.getWidth(), 647);
    EXPECT_EQ (editor.getHeight(), 400);
    EXPECT_EQ (processor->getActiveEditor(), created.get());

    // Set the panel up: root D, octave +1, velocity 0.5, channel 3.
    panel.setChordRootPitchNum (62);
    panel.setOctaveOffset (1);
    panel.setVelocity (0.5f);
    panel.setMidiChannel (3);

    // Point at "min" and press: the minor chord at the panel's root; release: its note-offs.
    auto& buttonB = *panel._getChordButton_B();
    auto* minCell = cellShowing (buttonB, "min");
    ASSERT_NE (minCell, nullptr);
    auto& minRecord = *minCell->getRouletButtonInfo();

    // Pointing alone sends nothing; only the press plays the chord.
    minRecord.mouseEnter (cellEvent (*minCell));
    EXPECT_TRUE (runBlock (*processor).empty());
    minRecord.mouseDown (cellEvent (*minCell, leftButton));
    EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-on D4 vel 63 ch 3", "note-on F4 vel 63 ch 3", "note-on A4 vel 63 ch 3" }));
    minRecord.mouseUp (cellEvent (*minCell));
    EXPECT_EQ (withoutTimes (runBlock (*processor)),
               (Lines { "note-off D4 vel 63 ch 3", "note-off F4 vel 63 ch 3", "note-off A4 vel 63 ch 3" }));

    // Saved with the editor open, on the message thread: the live panel, at once.
    const auto onMessageThread = saveState (*processor);
    // On another thread: the processor's texts, which the editor keeps current.
    dispatchPendingMessages();
    const auto onOtherThread = saveStateOnAnotherThread (*processor);
    EXPECT_EQ (onMessageThread, onOtherThread);

    // Restored into a new processor with no editor, then the editor opened on it.
    auto restored = startedProcessor();
    // The restored processor has no editor yet, so the chord can only be checked in its texts.
    restored->setStateInformation (onOtherThread.getData(), (int) onOtherThread.getSize());
    EXPECT_EQ (heldDefaultModeState (*restored)->getChordName(), "min");

    std::unique_ptr<juce::AudioProcessorEditor> reopened (restored->createEditorIfNeeded());
    auto& restoredEditor = asEditor (reopened.get());
    auto& restoredPanel = defaultPanelOf (restoredEditor);
    EXPECT_EQ (restoredEditor.getWidth(), 647);
    EXPECT_EQ (restoredEditor.getHeight(), 400);
    EXPECT_TRUE (restoredPanel.isVisible());
    EXPECT_EQ (restoredPanel.getChordRootPitchNum(), 62);
    EXPECT_EQ (restoredPanel.getChordName(), "min");
    EXPECT_EQ (currentEntryName (*restoredPanel._getCurentChordRootButton()), "D");
    EXPECT_EQ (currentEntryName (*restoredPanel._getCurrentChordNameButton()), "min");
    EXPECT_EQ (currentEntryName (*restoredPanel._getCurrentOctaveButton()), "1");
    EXPECT_EQ (currentEntryName (*restoredPanel._getVelocityButtonComp()), "63");
    EXPECT_EQ (currentEntryName (*restoredPanel._getMidiChannelButtonComp()), "3");
    EXPECT_EQ (currentEntryName (*restoredPanel._getCurrentMainRootKeyButton()), "C");

    // The restored editor plays the restored chord.
    auto& restoredButton = *restoredPanel._getChordButton_B();
    auto* cell = cellShowing (restoredButton, "min");
    ASSERT_NE (cell, nullptr);
    // Renders a block to drain anything already queued, so the next block holds only this press.
    runBlock (*restored);
    cell->getRouletButtonInfo()->mouseDown (cellEvent (*cell, leftButton));
    EXPECT_EQ (withoutTimes (runBlock (*restored)), (Lines { "note-on D4 vel 63 ch 3", "note-on F4 vel 63 ch 3", "note-on A4 vel 63 ch 3" }));
    cell->getRouletButtonInfo()->mouseUp (cellEvent (*cell));
    runBlock (*restored);

    // Closing and re-opening the first editor keeps its size and state and shows Default Mode.
    editor.setSize (1000, 618);
    editor.getTopComponent().showInformationPage();
    created.reset();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    created.reset (processor->createEditorIfNeeded());
    auto& again = asEditor (created.get());
    EXPECT_EQ (again.getWidth(), 1000);
    EXPECT_EQ (again.getHeight(), 618);
    EXPECT_TRUE (defaultPanelOf (again).isVisible());
    EXPECT_FALSE (again.getTopComponent().getInformationPage().isVisible());
    EXPECT_EQ (again.getTopComponent().getMenuBar().getDefaultModeIcon().getDefaultColor(), juce::Colours::yellow);
    EXPECT_EQ (defaultPanelOf (again).getChordName(), "min");
    EXPECT_EQ (defaultPanelOf (again).getChordRootPitchNum(), 62);

    // Both editors are deleted before their queued messages are dispatched.
    reopened.reset();
    created.reset();
    dispatchPendingMessages();
}

// A chord held while its panel is hidden or the editor closes never gets its mouse-up: its notes
// are switched off all the same.
TEST (EditorEndToEnd, HeldChordStopsWhenThePageChangesOrTheEditorCloses)
{
    auto processor = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
    auto& editor = asEditor (created.get());

    // Default state is root 60, velocity 100 and channel 1, so "min" plays C3, D#3 and G3.
    const auto pressMin = [&] {
        auto* cell = cellShowing (*defaultPanelOf (editor)._getChordButton_B(), "min");
        ASSERT_NE (cell, nullptr);
        cell->getRouletButtonInfo()->mouseEnter (cellEvent (*cell));
        cell->getRouletButtonInfo()->mouseDown (cellEvent (*cell, leftButton));
        EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-on C3 vel 100 ch 1", "note-on D#3 vel 100 ch 1", "note-on G3 vel 100 ch 1" }));
    };
    const Lines offs { "note-off C3 vel 100 ch 1", "note-off D#3 vel 100 ch 1", "note-off G3 vel 100 ch 1" };

    pressMin();
    // No mouse-up follows. Hiding the panel must end the held chord by itself.
    editor.getTopComponent().showInformationPage(); // the title's mouse-up
    EXPECT_EQ (withoutTimes (runBlock (*processor)), offs);

    editor.getTopComponent().switchToMode (Mode::defaultMode);
    pressMin();
    // Deleting the editor while the chord is held must also send its note-offs.
    created.reset();
    EXPECT_EQ (withoutTimes (runBlock (*processor)), offs);
    dispatchPendingMessages();
}

TEST (EditorEndToEnd, AChordButtonRebuiltWhileHeldStillEndsItsChord)
{
    // With the diatonic list the chord button's cells are rebuilt when the root changes. A press
    // on a cell, a root change while it is held, then the release, delivered as the mouse
    // delivers it: to the pressed cell, if it still exists.
    const auto withRoot62 = blockWithRoot (62);
    struct Case
    {
        const char* name;
        std::function<void (NuboChord2AudioProcessor&, NuboChord2AudioProcessorEditor&)> changeRoot;
    };
    const Case cases[] = {
        { "host restore",
          [&] (auto& processor, auto&) { processor.setStateInformation (withRoot62.getData(), (int) withRoot62.getSize()); } },
        { "MIDI-keyboard follower",
          [] (auto& processor, auto& editor) {
              // The root is set to 62 by following the keyboard: a selector choice, a note-on of
              // 62 on channel 2, then an immediate follow, then that note's release.
              editor.getTopComponent().getInformationPage().getKeyboardChordSelector().setChosenIndex (1, true);
              runBlock (processor, { { 0, juce::MidiMessage::noteOn (2, 62, (juce::uint8) 90) } });
              editor.followKeyboardNow();
              runBlock (processor, { { 0, juce::MidiMessage::noteOff (2, 62) } });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = startedProcessor();
        std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
        auto& editor = asEditor (created.get());
        auto& panel = defaultPanelOf (editor);
        auto& b = *panel._getChordButton_B();
        // Puts the key's diatonic list in place, so a root change rebuilds this button's cells.
        b.getListChanger().applyList (0, b); // the key's diatonic chords
        b.getListChanger().m_activeList = 0;

        auto* cell = b.getButtonComponents()[0];
        ASSERT_NE (cell, nullptr);
        // The SafePointer becomes null if the rebuild deletes the pressed cell. The mouse-up is
        // then sent only if the cell still exists, as the mouse would send it.
        const juce::Component::SafePointer<One_RouletButton_Comp> pressed (cell);
        cell->getRouletButtonInfo()->mouseEnter (cellEvent (*cell));
        cell->getRouletButtonInfo()->mouseDown (cellEvent (*cell, leftButton));
        Lines offs;

        // The expected note-offs come from the played note-ons, with the seven characters of
        // "note-on" replaced. For example, "note-on C3 vel 100 ch 1" becomes "note-off C3 vel 100
        // ch 1".
        for (auto line : withoutTimes (runBlock (*processor)))
            offs.push_back (line.replace (0, 7, "note-off"));

        ASSERT_EQ (offs.size(), 3u);

        c.changeRoot (*processor, editor);
        ASSERT_EQ (panel.getChordRootPitchNum(), 62);

        if (pressed != nullptr)
            pressed->getRouletButtonInfo()->mouseUp (cellEvent (*pressed));

        const auto after = withoutTimes (runBlock (*processor));

        // Each note-off only has to appear somewhere in the block; order and any other events are
        // not checked.
        for (const auto& off : offs)
            EXPECT_NE (std::find (after.begin(), after.end(), off), after.end()) << off;

        created.reset();
        dispatchPendingMessages();
    }
}

TEST (EditorState, ARestoredNoteOrderIsFoundInEitherLanguage)
{
    EnglishAfterTest restoreEnglish;
    const auto setLanguage = [] (int mode) {
        Define_ChordName::m_laguageMode = mode;
        PitchNameInfo::m_laguageMode = mode;
    };
    const auto namesIn = [&] (int mode) {
        setLanguage (mode);
        return Define_ChordName::getNoteReplaceTypeList_WithoutSync();
    };
    // Each call switches the language as a side effect. Each case sets the language it shows
    // before its editor is made.
    const auto japanese = namesIn (0), english = namesIn (1);
    // The two lists are matched by index: entry i in Japanese names the same order as entry i in
    // English.
    ASSERT_EQ (japanese.size(), english.size());

    const struct
    {
        const juce::StringArray& saved;
        int shownLanguage;
        const juce::StringArray& shown;
    } cases[] = { { japanese, 1, english }, { english, 0, japanese }, { english, 1, english }, { japanese, 0, japanese } };

    for (const auto& c : cases)
    {
        setLanguage (c.shownLanguage);
        auto processor = startedProcessor();
        std::unique_ptr<juce::AudioProcessorEditor> created (processor->createEditorIfNeeded());
        auto& panel = defaultPanelOf (asEditor (created.get()));

        for (int i = c.saved.size(); --i >= 0;) // "Normal" last: a miss shows "Normal" anyway
        {
            auto source = makeEditorProcessor();
            PitchChordManager state (nullptr);
            state.setNoteOrderReplace (c.saved[i]);
            source->getStateTexts().buttonModeState = state.toXMLString();
            const auto block = saveState (*source);
            processor->setStateInformation (block.getData(), (int) block.getSize());

            // The panel keeps the order exactly as saved, in either language. Its button shows the
            // entry at the same index in the shown language.
            EXPECT_EQ (panel.getNoteReplaceOrder(), c.saved[i]);
            EXPECT_EQ (currentEntryName (*panel._getNoteOrderReplaceButton()), c.shown[i]) << c.saved[i];
        }

        created.reset();
        dispatchPendingMessages();
    }
}

// An editor deleted at the end of its scope writes every mode's section into the texts. It also
// writes the wheel's default style, 0 with two sub-sectors.
TEST (EditorState, ClosedEditorLeavesEveryModeSection)
{
    ScratchSettingsFolder settings;
    auto processor = startedProcessor();
    {
        NuboChord2AudioProcessorEditor editor (*processor, settings.folder);
    }

    const auto texts = processor->getStateTextsCopy();
    EXPECT_TRUE (texts.buttonModeState.contains ("PitchNameString"));
    EXPECT_TRUE (texts.pitchAnalysisIState.contains ("PitchNameString"));
    EXPECT_TRUE (texts.pitchAnalysisIIState.contains ("PitchNameString"));
    EXPECT_TRUE (texts.circleOfFifthModeState.contains ("PitchNameString"));
    EXPECT_TRUE (texts.chordProgressionState.contains ("PitchNameString"));
    EXPECT_EQ (texts.circleOfFifthStyle, 0);
    EXPECT_EQ (texts.circleOfFifthStyleDivNum, 2);
}

struct OpenEditorState : public ::testing::Test
{
    std::unique_ptr<NuboChord2AudioProcessor> processor = startedProcessor();
    // Made through createEditorIfNeeded, so the processor knows its active editor and restores can
    // reach it.
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() };

    NuboChordComponent_Base& panel() { return defaultPanelOf (asEditor (editor.get())); }

    void TearDown() override
    {
        editor.reset();
        dispatchPendingMessages();
    }
};

TEST_F (OpenEditorState, PanelChangesReachTheProcessorTextsOnTheMessageThread)
{
    panel().setChordRootPitchNum (65);
    panel().setChordName ("m7");
    // Changes are copied into the texts by a queued message, so the held root is still the default
    // 60 until messages are dispatched.
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordRootPitchNum(), 60); // not yet: coalesced

    dispatchPendingMessages();
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordRootPitchNum(), 65);
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordName(), "m7");

    // Saving a chord for comparison counts as a change too.
    panel().setSavedPitchChordManager (new PitchChordManager (panel()));
    dispatchPendingMessages();
    EXPECT_EQ (processor->getStateTextsCopy().buttonModeState, panel().toXMLString());
}

TEST_F (OpenEditorState, RestoreOnTheMessageThreadShowsAtOnce)
{
    const auto block = blockWithRoot (67);
    // On the message thread the restore rebuilds the panel at once, so no reload is left waiting.
    processor->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (panel().getChordRootPitchNum(), 67);
    EXPECT_EQ (currentEntryName (*panel()._getCurentChordRootButton()), "G");
    EXPECT_FALSE (processor->isEditorReloadPending());
}

TEST_F (OpenEditorState, RestoreOnAnotherThreadIsShownByTheMessageThreadAndNotOverwritten)
{
    // A change whose copy into the processor is still waiting…
    panel().setChordRootPitchNum (65);

    // …then a restore on the host's thread.
    restoreStateOnAnotherThread (*processor, blockWithRoot (62));
    // A restore off the message thread changes only the texts and marks a reload. The panel still
    // shows 65, and its queued copy of 65 is still waiting.
    EXPECT_EQ (panel().getChordRootPitchNum(), 65); // no component was touched
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordRootPitchNum(), 62);
    EXPECT_TRUE (processor->isEditorReloadPending());

    // A save on another thread meanwhile writes the restored texts.
    auto other = startedProcessor();
    const auto saved = saveStateOnAnotherThread (*processor);
    other->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (heldDefaultModeState (*other)->getChordRootPitchNum(), 62);

    // The reload shows 62. The earlier copy of 65 is not allowed to overwrite it, and the texts
    // stay at 62.
    dispatchPendingMessages();
    EXPECT_FALSE (processor->isEditorReloadPending());
    EXPECT_EQ (panel().getChordRootPitchNum(), 62);
    EXPECT_EQ (currentEntryName (*panel()._getCurentChordRootButton()), "D");
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordRootPitchNum(), 62);
}

TEST_F (OpenEditorState, SaveOnTheMessageThreadShowsAWaitingRestoreFirst)
{
    restoreStateOnAnotherThread (*processor, blockWithRoot (69));
    EXPECT_EQ (panel().getChordRootPitchNum(), 60);

    // A message-thread save first runs the waiting reload. Both the panel and the saved block then
    // carry 69.
    const auto saved = saveState (*processor); // message thread: the reload comes first
    EXPECT_EQ (panel().getChordRootPitchNum(), 69);

    auto other = startedProcessor();
    other->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (heldDefaultModeState (*other)->getChordRootPitchNum(), 69);
}

TEST_F (OpenEditorState, EditorClosingBeforeTheReloadIsSafe)
{
    restoreStateOnAnotherThread (*processor, blockWithRoot (64));
    // Closing with a reload still waiting must leave the restored 64 in the texts.
    editor.reset(); // closes with older panels: they must not overwrite the restored texts
    EXPECT_EQ (heldDefaultModeState (*processor)->getChordRootPitchNum(), 64);

    // The reload then finds no editor and just clears the pending flag. The next editor reads 64
    // from the texts.
    dispatchPendingMessages(); // the reload finds no editor
    EXPECT_FALSE (processor->isEditorReloadPending());

    editor.reset (processor->createEditorIfNeeded());
    EXPECT_EQ (panel().getChordRootPitchNum(), 64);
}

TEST_F (OpenEditorState, ProcessorDeletedWithAReloadWaiting)
{
    restoreStateOnAnotherThread (*processor, blockWithRoot (64));
    editor.reset();
    ASSERT_TRUE (processor->isEditorReloadPending());
    // The processor is deleted with a reload still queued. Dispatching afterwards must deliver
    // nothing to it.
    processor.reset();
    dispatchPendingMessages(); // the waiting reload died with the processor: nothing is delivered
    EXPECT_EQ (processor, nullptr);
}

// The host saves and restores on its own thread while the user works in the editor. Run under
// ThreadSanitizer (build with NUBO_SANITIZER=thread) this shows that no component is touched off
// the message thread and that the texts are only shared under the lock.
TEST_F (OpenEditorState, HostStateCallsOnAnotherThreadWhileTheEditorIsUsed)
{
    // The host thread alternates a save and a restore 200 times. Round i restores blocks[i % 2],
    // so the last round, 199, restores root 67.
    const juce::MemoryBlock blocks[] = { blockWithRoot (62), blockWithRoot (67) };
    std::atomic<bool> done { false };
    std::atomic<int> rounds { 0 };

    std::thread host ([&] {
        for (int i = 0; i < 200; ++i)
        {
            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            const auto& block = blocks[i % 2];
            processor->setStateInformation (block.getData(), (int) block.getSize());
            ++rounds;
        }

        done = true;
    });

    auto& top = asEditor (editor.get()).getTopComponent();
    auto* minCell = cellShowing (*panel()._getChordButton_B(), "min");
    ASSERT_NE (minCell, nullptr);
    int step = 0;

    // Meanwhile the message thread keeps changing octave (−1, 0, 1) and velocity (0 to 0.99),
    // plays and releases "min", paints every tenth step and dispatches messages. This lets queued
    // copies and reloads interleave with the host's calls.
    while (! done)
    {
        panel().setOctaveOffset (step % 3 - 1);
        panel().setVelocity ((float) (step % 100) / 100.0f);
        minCell->getRouletButtonInfo()->mouseEnter (cellEvent (*minCell));
        minCell->getRouletButtonInfo()->mouseDown (cellEvent (*minCell, leftButton));
        minCell->getRouletButtonInfo()->mouseUp (cellEvent (*minCell));

        if (step % 10 == 0)
            (void) snapshot (top);

        dispatchPendingMessages();
        ++step;
    }

    host.join();
    dispatchPendingMessages();

    EXPECT_EQ (rounds.load(), 200);
    EXPECT_FALSE (processor->isEditorReloadPending());
    // The last restore (root 67) was shown, and the texts are the panel's again.
    EXPECT_EQ (panel().getChordRootPitchNum(), 67);
    // Forces out any copy still waiting from the last panel changes, so the comparison sees the
    // texts up to date.
    asEditor (editor.get()).flushPendingStateCopy();
    EXPECT_EQ (processor->getStateTextsCopy().buttonModeState, panel().toXMLString());
}

} // namespace
