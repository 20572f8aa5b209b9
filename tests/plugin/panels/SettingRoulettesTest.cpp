/*
 * Checks the setting roulettes on a Default Mode panel: velocity, MIDI channel, octave, inversion,
 * chord root, main key, note order, pitch-name rule and chord name. The helpers send wheel, press
 * and enter events to the record in a roulette's first cell. The tests then read back the panel
 * getter, the shown entry and the newest strip post. The pop-up tests build the menu and pass
 * results to applyPopupResult without ever showing it. Each test starts from a fresh PanelRig, so
 * every value begins at the panel default.
 */
#include "plugin/panels/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Base = NuboChordComponent_Base;

// Events go to the record of cell 0, so the roulette must have at least one cell; the two helpers
// below keep the same rule.
void wheelOn (RouletteButton& r, float deltaY)
{
    auto* cell = r.getButtonComponents()[0];
    cell->getRouletButtonInfo()->mouseWheelMove (cellEvent (*cell), wheel (deltaY));
}

void pressOn (RouletteButton& r, juce::ModifierKeys mods)
{
    auto* cell = r.getButtonComponents()[0];
    cell->getRouletButtonInfo()->mouseDown (cellEvent (*cell, mods));
}

void enter (RouletteButton& r)
{
    auto* cell = r.getButtonComponents()[0];
    cell->getRouletButtonInfo()->mouseEnter (cellEvent (*cell));
}

TEST (SettingRoulettes, WheelWrapsAndWritesTheValue)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto& velocity = *p._getVelocityButtonComp();
    auto& octave = *p._getCurrentOctaveButton();

    // Wheel-up from velocity index 127 wraps to 0, writes 0 to the panel and posts the new value
    // to the strip.
    velocity.setCurrentStartIndex (127, true, false);
    wheelOn (velocity, 1.0f);
    EXPECT_EQ (currentEntryName (velocity), "0");
    EXPECT_EQ (p.getVelocity(), 0.0f);
    EXPECT_EQ (rig.strip.newest(), "Midi Velocity : 0");

    // Wheel-up from octave index 6 wraps to the first entry, -3.
    octave.setCurrentStartIndex (6, true, false);
    wheelOn (octave, 1.0f);
    EXPECT_EQ (currentEntryName (octave), "-3");
    EXPECT_EQ (p.getOctaveOffset(), -3);

    // Wheel up on the inversion, root and key steps backwards.
    wheelOn (*p._getChordInvertTypeButton(), 1.0f);
    EXPECT_EQ (p.getChordInvertType(), "Inversion 3");
    wheelOn (*p._getCurentChordRootButton(), -1.0f);
    EXPECT_EQ (p.getChordRootPitchNum(), 61);
    wheelOn (*p._getCurrentMainRootKeyButton(), 1.0f);
    EXPECT_EQ (currentEntryName (*p._getCurrentMainRootKeyButton()), "F"); // the circle of fifths before C
    EXPECT_EQ (p.getMainKey(), 5);

    wheelOn (*p._getMidiChannelButtonComp(), 1.0f);
    EXPECT_EQ (p.getMidiChannel(), 2);
    EXPECT_EQ (rig.strip.newest(), "Midi Note Channel : 2");

    wheelOn (*p._getNoteOrderReplaceButton(), 1.0f);
    EXPECT_EQ (p.getNoteReplaceOrder(), "Even");
    EXPECT_EQ (rig.strip.newest(), "Note Order : Even");

    wheelOn (*p._getPitchNameRouleButton(), 1.0f);
    EXPECT_EQ (p.getPitchNameRoule(), PitchChordManager::PITCHNAME_ROULE_SHARP);

    // The chord-name roulette has no wheel.
    const auto name = p.getChordName();
    // The chord-name roulette ignores the wheel, so the name read before it must still be current.
    wheelOn (*p._getCurrentChordNameButton(), 1.0f);
    EXPECT_EQ (p.getChordName(), name);
}

TEST (SettingRoulettes, ChordRootStepsWithClicksAndIsSpelledByTheRule)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto& root = *p._getCurentChordRootButton();

    // A left press steps forward and wraps B to C, giving 60. A right press steps back to B,
    // giving 71, so the root stays within the octave from 60.
    root.setCurrentStartIndexFromButtonName ("B", true, false);
    pressOn (root, leftButton);
    EXPECT_EQ (currentEntryName (root), "C");
    EXPECT_EQ (p.getChordRootPitchNum(), 60);

    pressOn (root, rightButton);
    EXPECT_EQ (currentEntryName (root), "B");
    EXPECT_EQ (p.getChordRootPitchNum(), 71);

    auto* r = static_cast<Base::_nuboChord_CurrentChordRootButton*> (&root);
    // The rule changes only how an entry is shown: under the flat rule C＃ reads D♭, and under the
    // sharp rule it reads as stored.
    p.setPitchNameRoule (PitchChordManager::PITCHNAME_ROULE_FLAT);
    EXPECT_EQ (r->getShownText (utf8Text (u8"C＃")), utf8Text (u8"D♭"));
    p.setPitchNameRoule (PitchChordManager::PITCHNAME_ROULE_SHARP);
    EXPECT_EQ (r->getShownText (utf8Text (u8"C＃")), utf8Text (u8"C＃"));
}

TEST (SettingRoulettes, PopUpsListEveryEntryTickTheCurrentOneAndApplyTheChoice)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto& channel = *static_cast<Base::_nuboChord_MidiChannelButton*> (p._getMidiChannelButtonComp());

    // The menu is walked with an iterator, so no user input is needed. Item IDs start at 256, so
    // 256 is channel 1, the only ticked item at the start.
    const auto menu = channel.createPopupMenu();
    juce::StringArray items;
    juce::Array<int> ticked;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        items.add (it.getItem().text);
        if (it.getItem().isTicked)
            ticked.add (it.getItem().itemID);
    }

    EXPECT_EQ (items.size(), 16);
    EXPECT_EQ (items[0], "1");
    EXPECT_EQ (items[15], "16");
    EXPECT_EQ (ticked, juce::Array<int> { 256 });

    // A result of 0 means the menu was dismissed and changes nothing. 256 + 9 picks the tenth
    // item, channel 10.
    channel.applyPopupResult (0); // dismissed
    EXPECT_EQ (p.getMidiChannel(), 1);
    channel.applyPopupResult (256 + 9);
    EXPECT_EQ (p.getMidiChannel(), 10);
    EXPECT_EQ (currentEntryName (channel), "10");

    // The key pop-up spells keys as keys; the inversion pop-up writes the inversion.
    auto& key = *static_cast<Base::_nuboChord_CurrentMainKeyComp*> (p._getCurrentMainRootKeyButton());
    juce::StringArray keys;
    const auto keyMenu = key.createPopupMenu();
    for (juce::PopupMenu::MenuItemIterator it (keyMenu); it.next();)
        keys.add (it.getItem().text);
    EXPECT_TRUE (keys.contains (utf8Text (u8"E♭")));
    EXPECT_FALSE (keys.contains (utf8Text (u8"D＃")));

    auto& inversion = *static_cast<Base::_nuboChord_ChordInvertTypeButton*> (p._getChordInvertTypeButton());
    inversion.applyPopupResult (256 + 1);
    EXPECT_EQ (p.getChordInvertType(), "Inversion 1");
}

TEST (SettingRoulettes, VelocityDragMovesOneStepPerTenPixelsAlongTheDominantAxis)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto& velocity = *static_cast<Base::_nuboChord_VelocityButton*> (p._getVelocityButtonComp());

    // Each case starts at velocity 100 and drags from (5, 5). The move counts one step per 10
    // pixels, truncated, along the axis with the larger move. Up and right both raise the value.
    // For example, dy -35 gives 103 and (20, 20) ties to dy for 98. Large moves clamp at 127 and
    // 0.
    const struct
    {
        int dx, dy, expected;
    } cases[] = {
        { 0, -35, 103 },   // up raises
        { 0, -2000, 127 }, // no wrap-around
        { 0, -9, 100 },    // below one step
        { 30, 20, 103 },   // horizontal dominates
        { 20, 20, 98 },    // a tie goes to the vertical axis
        { 0, 5000, 0 },
    };

    for (const auto& c : cases)
    {
        velocity.setCurrentStartIndex (100, true, false);
        p.setVelocity (100.0f / 127.0f);
        auto* cell = velocity.getButtonComponents()[0];
        auto* record = cell->getRouletButtonInfo();
        record->mouseDown (cellEvent (*cell, leftButton, { 5.0f, 5.0f }));
        record->mouseDrag (cellEvent (*cell, leftButton, { 5.0f + (float) c.dx, 5.0f + (float) c.dy }, juce::Point<float> { 5.0f, 5.0f }));

        EXPECT_EQ (currentEntryName (velocity), juce::String (c.expected)) << c.dx << ", " << c.dy;
        // The panel stores velocity as a fraction of 127, so the value is scaled back and
        // truncated before it is compared.
        EXPECT_EQ ((int) (p.getVelocity() * 127.0f), c.expected) << c.dx << ", " << c.dy;
    }
}

TEST (SettingRoulettes, EveryVelocityEntryComesBackAsItself)
{
    PanelRig rig;
    auto& velocity = *rig.panel->_getVelocityButtonComp();

    // Each n / 127 must map back to index n, so the float round trip loses no entry at either end.
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (Base::_nuboChord_VelocityButton::indexOfVelocity (velocity, (float) n / 127.0f), n);
}

TEST (SettingRoulettes, ChordNameRightClickResetsAndPointingDescribes)
{
    PanelRig rig;
    auto& p = *rig.panel;
    auto& name = *p._getCurrentChordNameButton();

    // A left press emits no MIDI. A right press posts a notice and sends a burst that is summed
    // over 20 blocks, since it may span several.
    pressOn (name, leftButton);
    EXPECT_TRUE (rig.block().empty());

    pressOn (name, rightButton);
    EXPECT_EQ (rig.strip.newest(), " Send MIDI All Note Off Message. ");
    size_t resetMessages = 0; // the burst may take a few blocks
    for (int i = 0; i < 20; ++i)
        resetMessages += rig.block().size();
    EXPECT_EQ (resetMessages, 2080u);

    // Entering a roulette posts its description; the octave post shows the entry set just before.
    enter (name);
    EXPECT_EQ (rig.strip.newest(), " * Right Click * ");

    auto& octave = *p._getCurrentOctaveButton();
    octave.setCurrentStartIndexFromButtonName ("-1", true, false);
    enter (octave);
    EXPECT_EQ (rig.strip.newest(), "Octave Offset : -1");

    enter (*p._getChordInvertTypeButton());
    EXPECT_EQ (rig.strip.newest(), " Chord Inversion : Normal");
    enter (*p._getCurrentMainRootKeyButton());
    EXPECT_EQ (rig.strip.newest(), " Main Root Key : C");
}

TEST (SettingRoulettes, ANewPanelPaintsItsDefaultLabels)
{
    PanelRig rig;
    auto& p = *rig.panel;

    const struct
    {
        RouletteButton* roulette;
        const char* text;
    } cases[] = { { p._getVelocityButtonComp(), "Vel: 100" },
                  { p._getMidiChannelButtonComp(), "Ch:1" },
                  { p._getCurrentOctaveButton(), "Oct: 0" },
                  { p._getPitchNameRouleButton(), "KEY" },
                  { p._getCurrentMainRootKeyButton(), "Key : C" } };

    for (const auto& c : cases)
    {
        // Each roulette must also be a child component so that it has a label prefix; the prefix
        // plus the current entry gives the label.
        auto* child = dynamic_cast<Base::_nuboChord_ChildComponent_Base*> (c.roulette);
        ASSERT_NE (child, nullptr);
        EXPECT_EQ (child->getLabelPrefix() + currentEntryName (*c.roulette), c.text);
    }

    // The label is what the cell paints: black text on the light face.
    auto& velocity = *p._getVelocityButtonComp();
    velocity.setVisible (true);
    const auto image = snapshot (velocity);
    // Pixels with brightness below 0.2 are counted, skipping 4 columns at each side; more than 20
    // shows dark label text on the light face.
    int dark = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 4; x < image.getWidth() - 4; ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.2f ? 1 : 0;
    EXPECT_GT (dark, 20);
}

} // namespace
