/*
 * Checks the chord panel as a whole through PanelRig: which roulettes show at construction, the
 * default layout at 647 × 369, how right-clicks rotate or swap the roulettes that share a slot,
 * how a restored PitchChordManager state moves every roulette, relabelling on a language switch,
 * the notification posted for each state change, and the note-offs sent when the panel hides or is
 * destroyed. Child components are reached through the panel's underscore-prefixed accessors, and
 * posted texts through the rig's notification strip.
 */
#include "panels/ChordBlock.h"
#include "plugin/panels/PanelTestSupport.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"

#include <gtest/gtest.h>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;

// Null yields a rectangle of -1s, so a missing component fails the comparison instead of crashing
// the test.
juce::Rectangle<int> boundsOf (juce::Component* c)
{
    return c != nullptr ? c->getBounds() : juce::Rectangle<int> { -1, -1, -1, -1 };
}

TEST (ChordPanel, ConstructionShowsTheSharedRoulettesAndHidesTheAlternatives)
{
    PanelRig rig;
    auto& p = *rig.panel;

    for (auto* visible : { p._getCurentChordRootButton(), p._getChordInvertTypeButton(), p._getCurrentChordNameButton(),
                           p._getCurrentOctaveButton(), p._getCurrentMainRootKeyButton(), p._getPitchNameButton(), p._getVelocityButtonComp() })
        EXPECT_TRUE (visible->isVisible());

    // These three are the alternatives that share slots with the octave and velocity roulettes.
    for (auto* hidden : { p._getMidiChannelButtonComp(), p._getPitchNameRouleButton(), p._getNoteOrderReplaceButton() })
        EXPECT_FALSE (hidden->isVisible());

    EXPECT_EQ (currentEntryName (*p._getCurrentOctaveButton()), "0");
    // 0.79 × 127 is about 100.3, shown as "100".
    EXPECT_EQ (currentEntryName (*p._getVelocityButtonComp()), "100"); // default 0.79
    EXPECT_EQ (currentEntryName (*p._getMidiChannelButtonComp()), "1");
    EXPECT_EQ (currentEntryName (*p._getPitchNameRouleButton()), "KEY");
    ASSERT_NE (p._getStepSequencerComp(), nullptr); // the step editor, hidden until step mode is switched on
    EXPECT_FALSE (p._getStepSequencerComp()->isVisible());
    // The plain chord panel has no circle-of-fifths wheel.
    EXPECT_EQ (p._getCircleOfFifthButton(), nullptr);
}

TEST (ChordPanel, DefaultModeLayoutAt647By369)
{
    PanelRig rig;
    auto& p = *rig.panel;

    EXPECT_EQ (ChordBlock::goldenD6 (369), 141);
    // Button A sits under the three settings rows (3 × 38 = 114) and fills down to 271, so its
    // height is 157; the pitch-name strip takes the remaining 369 − 271 = 98.
    EXPECT_EQ (boundsOf (p._getChordButton_A()), juce::Rectangle<int> (0, 114, 161, 157));
    EXPECT_EQ (boundsOf (p._getChordButton_B()), juce::Rectangle<int> (161, 0, 161, 271));
    EXPECT_EQ (boundsOf (p._getChordButton_C()), juce::Rectangle<int> (322, 0, 161, 271));
    // Columns A to C are 161 wide and D takes the remainder, 647 − 483 = 164.
    EXPECT_EQ (boundsOf (p._getChordButton_D()), juce::Rectangle<int> (483, 0, 164, 271));
    EXPECT_EQ (boundsOf (p._getPitchNameButton()), juce::Rectangle<int> (0, 271, 647, 98));

    // Settings rows of 38 at y = 0, 38, 76; left part 65, right part 96.
    EXPECT_EQ (boundsOf (p._getCurrentOctaveButton()), juce::Rectangle<int> (0, 0, 65, 38));
    // Each hidden alternative shares the exact bounds of the roulette it replaces.
    EXPECT_EQ (boundsOf (p._getNoteOrderReplaceButton()), juce::Rectangle<int> (0, 0, 65, 38));
    EXPECT_EQ (boundsOf (p._getVelocityButtonComp()), juce::Rectangle<int> (65, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getMidiChannelButtonComp()), juce::Rectangle<int> (65, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getPitchNameRouleButton()), juce::Rectangle<int> (65, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getCurentChordRootButton()), juce::Rectangle<int> (0, 38, 65, 38));
    EXPECT_EQ (boundsOf (p._getCurrentChordNameButton()), juce::Rectangle<int> (65, 38, 96, 38));
    EXPECT_EQ (boundsOf (p._getCurrentMainRootKeyButton()), juce::Rectangle<int> (0, 76, 65, 38));
    EXPECT_EQ (boundsOf (p._getChordInvertTypeButton()), juce::Rectangle<int> (65, 76, 96, 38));

    EXPECT_EQ (p.getPanelMark().getImageWidth(), 20);
    EXPECT_EQ (p.getPanelMark().getImageHeight(), 11);
    EXPECT_EQ (p.getVisibleEntryCount(), 7);
    // The shorter area of A shows 4 entries against 7 for B.
    EXPECT_EQ (p._getChordButton_A()->getVisibleNum(), 4);
    EXPECT_EQ (p._getChordButton_B()->getVisibleNum(), 7);
}

// Right-clicks cycle velocity → channel → spelling rule → velocity and swap octave and note
// order; left-clicks never do.
TEST (ChordPanel, RotateAndSwapListenersFollowRightClicksOnly)
{
    PanelRig rig;
    auto& p = *rig.panel;
    // What the platform delivers to the listeners watching a roulette's cells.
    const auto release = [&p] (RouletteButton& r, juce::ModifierKeys mods) {
        const auto e = cellEvent (*r.getButtonComponents()[0], mods);
        // Octave and note order form the swap pair; velocity, channel and spelling rule form the
        // rotation.
        const bool swapped = &r == p._getCurrentOctaveButton() || &r == p._getNoteOrderReplaceButton();
        (swapped ? p.getSwapListener() : p.getRotateListener()).mouseUp (e);
    };
    const auto rightUp = [&] (RouletteButton& r) { release (r, rightButton); };
    const auto leftUp = [&] (RouletteButton& r) { release (r, leftButton); };

    // A left release leaves velocity in place.
    leftUp (*p._getVelocityButtonComp());
    EXPECT_TRUE (p._getVelocityButtonComp()->isVisible());

    // Each step lists the roulette expected to show after the right-click and the text it posts.
    const struct
    {
        RouletteButton* visible;
        const char* posted;
    } cycle[] = { { p._getMidiChannelButtonComp(), "Midi Channel : 1" },
                  { p._getPitchNameRouleButton(), "Pitch Name : KEY" },
                  { p._getVelocityButtonComp(), "Midi Velocity : 100" } };

    for (const auto& step : cycle)
    {
        // Finds whichever of the three rotating roulettes is visible now, since only that one is
        // clicked.
        RouletteButton* shown = nullptr;
        for (auto* r : { p._getVelocityButtonComp(), p._getMidiChannelButtonComp(), p._getPitchNameRouleButton() })
            if (r->isVisible())
                shown = r;

        rightUp (*shown);
        EXPECT_TRUE (step.visible->isVisible()) << step.posted;
        EXPECT_EQ (rig.strip.newest(), step.posted);
    }

    leftUp (*p._getCurrentOctaveButton());
    EXPECT_TRUE (p._getCurrentOctaveButton()->isVisible());
    rightUp (*p._getCurrentOctaveButton());
    EXPECT_TRUE (p._getNoteOrderReplaceButton()->isVisible());
    EXPECT_FALSE (p._getCurrentOctaveButton()->isVisible());
    rightUp (*p._getNoteOrderReplaceButton());
    EXPECT_TRUE (p._getCurrentOctaveButton()->isVisible());
    EXPECT_FALSE (p._getNoteOrderReplaceButton()->isVisible());
}

TEST (ChordPanel, RestoreSyncMovesEveryRouletteToTheState)
{
    PanelRig rig;
    // A standalone manager provides the state, serialised through XML into the panel.
    PitchChordManager source (nullptr);
    source.setOctaveOffset (-2);
    source.setChordRootPitchNum (61);
    source.setChordName ("m7");
    source.setVelocity (0.8f);
    source.setMidiChannel (10);
    source.setMainKey (7);
    source.setChordInvertType ("Inversion 2", false);
    source.setNoteOrderReplace ("Top");

    auto& p = *rig.panel;
    p.fromXMLString (source.toXMLString());
    p._getCurrentOctaveButton()->setCurrentStartIndex (0, true, false); // out of line with the state
    p.syncInitializeInformationArea();

    EXPECT_EQ (currentEntryName (*p._getCurrentOctaveButton()), "-2");
    // Root 61 is named with the full-width sharp.
    EXPECT_EQ (currentEntryName (*p._getCurentChordRootButton()), utf8Text (u8"C＃"));
    EXPECT_EQ (currentEntryName (*p._getCurrentChordNameButton()), "m7");
    // 0.8 × 127 = 101.6 shows as "101", consistent with the fraction being dropped.
    EXPECT_EQ (currentEntryName (*p._getVelocityButtonComp()), "101");
    EXPECT_EQ (currentEntryName (*p._getMidiChannelButtonComp()), "10");
    EXPECT_EQ (currentEntryName (*p._getCurrentMainRootKeyButton()), "G");
    EXPECT_EQ (currentEntryName (*p._getPitchNameButton()), "G"); // the keyboard starts at the key
    EXPECT_EQ (currentEntryName (*p._getChordInvertTypeButton()), "Inversion 2");
    EXPECT_EQ (currentEntryName (*p._getNoteOrderReplaceButton()), "Top");

    // Full velocity 1.0 maps to 127.
    p.setVelocity (1.0f);
    p.syncInitializeInformationArea();
    EXPECT_EQ (currentEntryName (*p._getVelocityButtonComp()), "127");
}

TEST (ChordPanel, LanguageSwitchRelabelsAndPosts)
{
    PanelRig rig;
    auto& p = *rig.panel;

    // Chord names and pitch names have separate language modes, so both are set; 0 gives the
    // Japanese labels and 1 the English ones.
    Define_ChordName::m_laguageMode = 0;
    PitchNameInfo::m_laguageMode = 0;
    p.updateLanguage();
    EXPECT_EQ (rig.strip.newest(), " Language : " + utf8Text (u8"日本語"));
    EXPECT_EQ (currentEntryName (*p._getChordInvertTypeButton()), utf8Text (u8"基本形"));

    // Ending in mode 1 leaves English for the tests that follow.
    Define_ChordName::m_laguageMode = 1;
    PitchNameInfo::m_laguageMode = 1;
    p.updateLanguage();
    EXPECT_EQ (rig.strip.newest(), " Language : English");
    EXPECT_EQ (currentEntryName (*p._getChordInvertTypeButton()), "Normal");
}

// The panel answers changes of its own chord state.
TEST (ChordPanel, ReactionsToChordStateChanges)
{
    PanelRig rig;
    auto& p = *rig.panel;

    p.setOctaveOffset (-1);
    EXPECT_EQ (rig.strip.newest(), "Octave Offset : -1");

    p.setChordRootPitchNum (61);
    EXPECT_EQ (rig.strip.newest(), " Chord Root : " + utf8Text (u8"C＃"));

    p.setChordInvertType ("Inversion 1", true);
    EXPECT_EQ (rig.strip.newest(), " Chord Inversion : Inversion 1");

    p.setChordName ("min");
    // The exact name comes from getFullChordName, so the prefix is checked separately to give a
    // clearer failure.
    EXPECT_TRUE (rig.strip.newest().startsWith ("Chord: ")) << rig.strip.newest();
    EXPECT_EQ (rig.strip.newest(), "Chord: " + p.getFullChordName());

    // Velocity and channel changes post nothing, so the newest text is unchanged.
    const auto before = rig.strip.newest();
    p.setVelocity (0.5f);
    p.setMidiChannel (3);
    EXPECT_EQ (rig.strip.newest(), before);

    // Main key G: the keyboard scrolls to G, the main-key roulette shows it, the diatonic list follows.
    p._getChordButton_B()->getListChanger().applyList (0, *p._getChordButton_B());
    p._getChordButton_B()->getListChanger().m_activeList = 0;
    // Root G is set first so that "Maj" is diatonic once the key becomes G.
    p.setChordRootPitchNum (67);
    p.setMainKey (7);
    EXPECT_EQ (rig.strip.newest(), " Main Root Key : G");
    EXPECT_EQ (currentEntryName (*p._getPitchNameButton()), "G");
    EXPECT_EQ (currentEntryName (*p._getCurrentMainRootKeyButton()), "G");
    EXPECT_TRUE (p._getChordButton_B()->getTargetButtonStringArray().contains ("Maj")); // G major in G
}

TEST (ChordPanel, NotesStillSoundingAreReleasedWhenThePanelIsHiddenOrDestroyed)
{
    PanelRig rig;
    // The default chord is the C major triad, so three note-ons are queued.
    rig.panel->sendMidiNoteOn_CurrentChord();
    EXPECT_EQ (rig.block().size(), 3u);

    // Hiding the panel releases the held notes C3, E3 and G3.
    rig.panel->setVisible (false);
    EXPECT_EQ (withoutTimes (rig.block()), (Lines { "note-off C3 vel 100 ch 1", "note-off E3 vel 100 ch 1", "note-off G3 vel 100 ch 1" }));

    rig.panel->setVisible (true);
    rig.panel->sendMidiNoteOn_CurrentChord();
    // Drains the new note-ons so that only what the destructor sends is counted.
    rig.block();
    // Destroying the panel while notes are held sends their three note-offs.
    rig.panel.reset();
    EXPECT_EQ (rig.block().size(), 3u);

    // Nothing is sent for a panel that holds nothing.
    PanelRig quiet;
    quiet.panel->setVisible (false);
    quiet.panel.reset();
    EXPECT_TRUE (quiet.block().empty());
}

} // namespace
