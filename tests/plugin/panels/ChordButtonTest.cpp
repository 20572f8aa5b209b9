/*
 * Drives the chord-name roulette button B of a chord panel with synthetic mouse events (pointing,
 * pressing, releasing, wheel moves and drags) and checks the panel state, the MIDI lines drained
 * from the rig and the newest notification text. ChordButtonRig finds the cell of B that currently
 * shows a given chord name and forwards each event to that cell's roulette info object. Modifier
 * keys choose the action: the rig's selector is built with command then shift, and the tests treat
 * command as the primary key and shift as the secondary. So shift-clicks change chord lists,
 * command-wheel moves change the root, and command-drags export a MIDI file.
 */
#include "core/export/ScopedTempFolder.h"
#include "plugin/panels/PanelTestSupport.h"
#include "theory/PitchNameInfo.h"

#include <gtest/gtest.h>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Base = NuboChordComponent_Base;
using Lines = std::vector<std::string>;

// Modifier sets that the tests OR with leftButton or rightButton to build the mouse modifiers of
// an event.
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys command { juce::ModifierKeys::commandModifier };

struct ChordButtonRig : PanelRig
{
    // Passing false leaves the panel with no modifier key selector, the case where a right-click
    // always saves.
    explicit ChordButtonRig (bool withSelector = true)
    {
        if (withSelector)
            panel->setModifierKeySelector (&selector);
    }

    // Returns the info object that receives the mouse callbacks for the cell of button B showing
    // name; the name is streamed into the failure message so a missing entry identifies itself.
    One_RouletButton_Info& record (const juce::String& name)
    {
        auto* cell = cellShowing (buttonB(), name);
        EXPECT_NE (cell, nullptr) << name;
        return *cell->getRouletButtonInfo();
    }

    juce::Component& cell (const juce::String& name) { return *cellShowing (buttonB(), name); }

    // Each helper builds the event on the cell itself, so positions are local to that cell;
    // release sends no modifiers.
    void enter (const juce::String& name) { record (name).mouseEnter (cellEvent (cell (name))); }
    void press (const juce::String& name, juce::ModifierKeys mods) { record (name).mouseDown (cellEvent (cell (name), mods)); }
    void release (const juce::String& name) { record (name).mouseUp (cellEvent (cell (name))); }
    void wheelOn (const juce::String& name, float deltaY, juce::ModifierKeys mods = {})
    {
        record (name).mouseWheelMove (cellEvent (cell (name), mods), wheel (deltaY));
    }

    // Public so that tests can change the primary key mid-test, e.g. to NONE.
    PlainSelector selector { ModifierKeySelector::COMMAND, ModifierKeySelector::SHIFT };
};

TEST (ChordButton, PointingSelectsPressingPlaysReleasingStops)
{
    ChordButtonRig rig;

    // Entering a cell alone makes its chord current and moves the current-chord-name roulette to
    // it.
    rig.enter ("min");
    EXPECT_EQ (rig.panel->getChordName(), "min");
    EXPECT_EQ (currentEntryName (*rig.panel->_getCurrentChordNameButton()), "min");
    EXPECT_TRUE (rig.block().empty()); // pointing does not sound

    // With root 60 (C3), the left press sends the C minor triad C3, D#3 and G3 at velocity 100 on
    // channel 1; the lines are compared without their times.
    rig.press ("min", leftButton);
    EXPECT_EQ (withoutTimes (rig.block()), (Lines { "note-on C3 vel 100 ch 1", "note-on D#3 vel 100 ch 1", "note-on G3 vel 100 ch 1" }));

    rig.release ("min");
    EXPECT_EQ (withoutTimes (rig.block()), (Lines { "note-off C3 vel 100 ch 1", "note-off D#3 vel 100 ch 1", "note-off G3 vel 100 ch 1" }));
}

TEST (ChordButton, SecondaryKeyClicksCycleTheChordLists)
{
    ChordButtonRig rig;
    auto& b = rig.buttonB();
    auto& changer = b.getListChanger();
    const auto first = currentEntryName (b);

    // The first shift-click selects list 0 and moves the cursor to 1 with the refresh flag set;
    // list 0 is diatonic, so "Maj" in key C is on it and the click plays nothing.
    rig.press (first, leftButton | shift);
    EXPECT_EQ (rig.strip.newest(), "Chord Name List : DiaTonic Chord Only");
    EXPECT_EQ (changer.m_activeList, 0);
    EXPECT_EQ (changer.m_cursor, 1);
    EXPECT_TRUE (changer.m_refreshFlag);
    EXPECT_TRUE (b.getTargetButtonStringArray().contains ("Maj"));
    EXPECT_TRUE (rig.block().empty()); // nothing sounds

    // A second shift-click posts the next list's name and clears the refresh flag.
    rig.press (currentEntryName (b), leftButton | shift);
    EXPECT_EQ (rig.strip.newest(), "Chord Name List : 3rd and 4th");
    EXPECT_FALSE (changer.m_refreshFlag);

    // A right-click applies the list under the cursor and moves it back.
    rig.press (currentEntryName (b), rightButton | shift);
    EXPECT_EQ (rig.strip.newest(), "Chord Name List : Tension Chords");
    EXPECT_EQ (changer.m_cursor, 1);

    // Starting from cursor 0, moving back wraps to 6, the last list index.
    changer.m_cursor = 0;
    rig.press (currentEntryName (b), rightButton | shift);
    EXPECT_EQ (changer.m_cursor, 6); // wraps
}

TEST (ChordButton, DiatonicListFollowsKeyAndRootOnlyWhileActive)
{
    ChordButtonRig rig;
    auto& b = rig.buttonB();
    auto& changer = b.getListChanger();

    // applyList fills the entries but does not mark the list active, so m_activeList is set by
    // hand to make the panel's key changes reach it.
    changer.applyList (0, b);
    changer.m_activeList = 0;
    EXPECT_TRUE (b.getTargetButtonStringArray().contains ("Maj"));

    // In key C, root 61 has no diatonic chord, so the list falls back to the single "---"
    // placeholder.
    rig.panel->setChordRootPitchNum (61); // C＃ is not in C major
    EXPECT_EQ (b.getTargetButtonStringArray(), juce::StringArray { "---" });

    rig.panel->setMainKey (2); // D major holds C＃
    EXPECT_NE (b.getTargetButtonStringArray(), juce::StringArray { "---" });

    // List 6 is not diatonic: changing the main key leaves its entries untouched.
    changer.applyList (6, b);
    changer.m_activeList = 6;
    const auto all = b.getTargetButtonStringArray();
    rig.panel->setMainKey (5);
    EXPECT_EQ (b.getTargetButtonStringArray(), all);
}

TEST (ChordButton, RightClickSavesAndPlaysUnlessThePrimaryKeySaysOtherwise)
{
    {
        ChordButtonRig rig;
        rig.press ("Maj", rightButton);
        EXPECT_NE (rig.panel->getSavedPitchChordManager(), nullptr);
        // Three lines are the note-ons of the major triad.
        EXPECT_EQ (rig.block().size(), 3u);
    }
    {
        ChordButtonRig rig (false); // no selector: always saved
        rig.press ("Maj", rightButton);
        EXPECT_NE (rig.panel->getSavedPitchChordManager(), nullptr);
    }
    {
        ChordButtonRig rig;
        rig.selector.setPrimaryKey (ModifierKeySelector::NONE);
        rig.press ("Maj", rightButton); // plays without saving
        EXPECT_EQ (rig.panel->getSavedPitchChordManager(), nullptr);
        EXPECT_EQ (rig.block().size(), 3u);
    }
    {
        ChordButtonRig rig;
        rig.press ("Maj", leftButton | command); // the primary key held: nothing sounds
        EXPECT_EQ (rig.panel->getSavedPitchChordManager(), nullptr);
        EXPECT_TRUE (rig.block().empty());
    }
}

// A command wheel step down (-1) raises the root from 60 to 61, and a step up returns it to 60; a
// shift step down moves the inversion from the root position to "Inversion 1".
TEST (ChordButton, WheelChangesChordRootInversionOrChordType)
{
    ChordButtonRig rig;
    auto& p = *rig.panel;

    rig.wheelOn ("Maj", -1.0f, command);
    EXPECT_EQ (p.getChordRootPitchNum(), 61);
    rig.wheelOn ("Maj", 1.0f, command);
    EXPECT_EQ (p.getChordRootPitchNum(), 60);

    rig.wheelOn ("Maj", -1.0f, shift);
    EXPECT_EQ (p.getChordInvertType(), "Inversion 1");

    // Plain wheel: the next chord type of the list, wrapping at the end.
    const auto names = rig.buttonB().getTargetButtonStringArray();
    // Making the last entry current and stepping the plain wheel down shows the wrap to names[0].
    p.setChordName (names[names.size() - 1]);
    rig.wheelOn (currentEntryName (rig.buttonB()), -1.0f);
    EXPECT_EQ (p.getChordName(), names[0]);
    EXPECT_EQ (currentEntryName (*p._getCurrentChordNameButton()), names[0]);
    EXPECT_TRUE (rig.block().empty());
}

TEST (ChordButton, DragBeyondTenPixelsExportsTheChordAndStartsAFileDrag)
{
    ScopedTempFolder folder;
    ChordButtonRig rig;
    auto& b = rig.buttonB();
    juce::Array<juce::File> dragged;
    // The export folder and drag function make the test capture the written file instead of
    // starting a platform drag.
    b.setExportFolder (folder.folder);
    b.setExternalDragFunction ([&dragged] (const juce::File& f, juce::Component&) { dragged.add (f); });

    // Each drag presses at (5, 5) and moves dx to the right, with (5, 5) passed as the press
    // position the drag distance is measured from.
    const auto drag = [&] (juce::ModifierKeys mods, float dx) {
        auto& cell = rig.cell ("Maj");
        auto& record = rig.record ("Maj");
        record.mouseDown (cellEvent (cell, mods, { 5.0f, 5.0f }));
        record.mouseDrag (cellEvent (cell, mods, { 5.0f + dx, 5.0f }, juce::Point<float> { 5.0f, 5.0f }));
    };

    // Exactly 10 pixels is not beyond the threshold, so nothing is exported.
    drag (leftButton | command, 10.0f);
    EXPECT_TRUE (dragged.isEmpty());
    drag (leftButton, 30.0f); // the primary key is not held
    EXPECT_TRUE (dragged.isEmpty());

    // At 11 pixels a .mid file is written into the export folder and handed to the drag function
    // once.
    drag (leftButton | command, 11.0f);
    ASSERT_EQ (dragged.size(), 1);
    EXPECT_EQ (dragged[0].getParentDirectory(), folder.folder);
    EXPECT_EQ (dragged[0].getFileExtension(), ".mid");
    EXPECT_TRUE (dragged[0].existsAsFile());

    // With no primary key, a plain left drag exports.
    rig.selector.setPrimaryKey (ModifierKeySelector::NONE);
    drag (leftButton, 12.0f);
    EXPECT_EQ (dragged.size(), 2);
}

TEST (ChordButton, AnExportThatCannotBeWrittenSaysSoInBothLanguages)
{
    // The destructor puts the language mode back to 1 even if an ASSERT ends the test early.
    struct EnglishAfterTest
    {
        ~EnglishAfterTest() { PitchNameInfo::m_laguageMode = 1; }
    } englishAfterTest;
    ScopedTempFolder folder;
    ChordButtonRig rig;
    auto& b = rig.buttonB();
    // A plain file named "not a folder" stands where the export folder's parent must be, so the
    // folder cannot be created.
    const auto blocker = folder / "not a folder";
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    b.setExportFolder (blocker.getChildFile ("exports")); // cannot be made: a file is in the way
    juce::Array<juce::File> dragged;
    b.setExternalDragFunction ([&dragged] (const juce::File& f, juce::Component&) { dragged.add (f); });

    const auto dragOut = [&] {
        rig.record ("Maj").mouseDown (cellEvent (rig.cell ("Maj"), leftButton | command));
        rig.record ("Maj").mouseDrag (cellEvent (rig.cell ("Maj"), leftButton | command, { 40.0f, 5.0f }, juce::Point<float> { 5.0f, 5.0f }));
        return rig.strip.newest();
    };

    EXPECT_EQ (dragOut(), "Export failed : file not written");
    // Mode 0 selects the Japanese failure text, mode 1 the English one.
    PitchNameInfo::m_laguageMode = 0;
    EXPECT_EQ (dragOut(), utf8Text (u8"ファイルを書き出せませんでした"));
    PitchNameInfo::m_laguageMode = 1;
    EXPECT_TRUE (dragged.isEmpty());

    // A drag that writes posts no failure.
    b.setExportFolder (folder.folder);
    // The strip is seeded with "before" so that a successful export can be shown to post nothing.
    rig.strip.addNotificationText ("before");
    dragOut();
    EXPECT_EQ (dragged.size(), 1);
    EXPECT_EQ (rig.strip.newest(), "before");
}

TEST (ChordButton, CellsOfChordsOutsideTheKeyUseTheDarkFace)
{
    ChordButtonRig rig;
    auto& b = rig.buttonB();
    // At root C in key C, "Maj" is diatonic and "min" is not.
    EXPECT_TRUE (b.isDiatonicEntry ("Maj"));
    EXPECT_FALSE (b.isDiatonicEntry ("min"));

    b.setVisible (true);
    const auto image = snapshot (b);
    const auto pixelOf = [&] (const juce::String& name) {
        const auto area = cellShowing (b, name)->getBounds();
        // Samples 6 pixels inside the cell's right edge and 6 above its centre, away from the
        // label text.
        return image.getPixelAt (area.getRight() - 6, area.getCentreY() - 6);
    };

    // The in-key face must be brighter by more than 0.1; the RGB values are printed on failure.
    EXPECT_GT (pixelOf ("Maj").getBrightness(), pixelOf ("min").getBrightness() + 0.1f)
        << rgbOf (pixelOf ("Maj")) << " vs " << rgbOf (pixelOf ("min"));
}

} // namespace
