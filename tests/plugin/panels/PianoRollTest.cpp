/*
 * Drives the piano-roll pitch-name keyboard of a Default Mode panel and checks what it reports and
 * paints. Each test builds its own PanelRig and reaches the keyboard through keyboardOf. It then
 * changes the chord, inversion, note order or main key on the panel. Finally it reads key
 * markings, scale records or the scroll position, samples pixels from a snapshot, or sends mouse
 * events straight to a key's record.
 */
#include "plugin/panels/PanelTestSupport.h"
#include "theory/PitchNameInfo.h"
#include "widgets/RYBColor.h"

#include <gtest/gtest.h>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Base = NuboChordComponent_Base;
using Mark = Base::_nuboChord_PitchNamePianoRollButton::KeyMarking;

Base::_nuboChord_PitchNamePianoRollButton& keyboardOf (PanelRig& rig)
{
    // The panel returns its pitch-name button through a more general type, so this cast assumes it
    // is the piano-roll kind.
    return *static_cast<Base::_nuboChord_PitchNamePianoRollButton*> (rig.panel->_getPitchNameButton());
}

TEST (PianoRoll, MarksTagsAndIntervalsOfAChord)
{
    PanelRig rig;
    auto& keys = keyboardOf (rig);

    // C major in root position: the bass decides the colour, the root the tag.
    auto c = keys.getKeyMarking ("C");
    EXPECT_EQ (c.mark, Mark::bass);
    EXPECT_EQ (c.tag, "Root");
    EXPECT_EQ (c.position, 1);
    auto e = keys.getKeyMarking ("E");
    EXPECT_EQ (e.mark, Mark::tone);
    EXPECT_EQ (e.interval, "M3");
    EXPECT_EQ (e.position, 2);
    EXPECT_EQ (keys.getKeyMarking ("G").interval, "P5");
    EXPECT_EQ (keys.getKeyMarking ("D").mark, Mark::none);

    // First inversion: E is the bass, C keeps the root.
    rig.panel->setChordInvertType ("Inversion 1", true);
    EXPECT_EQ (keys.getKeyMarking ("E").mark, Mark::bass);
    EXPECT_EQ (keys.getKeyMarking ("E").tag, "Bass");
    EXPECT_EQ (keys.getKeyMarking ("C").mark, Mark::root);
    EXPECT_EQ (keys.getKeyMarking ("C").tag, "Root");

    // A re-voicing that leaves tones out marks them omitted; "Normal" never does.
    rig.panel->setChordInvertType ("Normal", true);
    // Top leaves C out while G stays a tone. Going back to the other order restores C as bass, so
    // the omitted mark follows the current order.
    rig.panel->setNoteOrderReplace ("Top");
    EXPECT_EQ (keys.getKeyMarking ("C").mark, Mark::omitted);
    EXPECT_EQ (keys.getKeyMarking ("G").mark, Mark::tone);
    rig.panel->setNoteOrderReplace (utf8Text (u8"標準"));
    EXPECT_EQ (keys.getKeyMarking ("C").mark, Mark::bass);

    // An empty chord marks nothing.
    rig.panel->setChordName ("---");
    for (auto* name : { "C", "E", "G" })
        EXPECT_EQ (keys.getKeyMarking (name).mark, Mark::none) << name;
}

TEST (PianoRoll, ScaleFacesAndFunctionsFollowTheMainKey)
{
    PanelRig rig;
    auto& keys = keyboardOf (rig);
    // With D as the main key, C＃ is the leading tone, G the subdominant, A the dominant and D the
    // tonic. E, the second degree, gets no function string.
    rig.panel->setMainKey (2); // D major

    EXPECT_EQ (keys.getKeyMarking (utf8Text (u8"C＃")).function, PitchNameInfo::getLeadingString());
    EXPECT_EQ (keys.getKeyMarking ("G").function, PitchNameInfo::getSubDominantString());
    EXPECT_EQ (keys.getKeyMarking ("A").function, PitchNameInfo::getDominantString());
    EXPECT_EQ (keys.getKeyMarking ("D").function, PitchNameInfo::getTonicString());
    EXPECT_TRUE (keys.getKeyMarking ("E").function.isEmpty());

    One_RouletButton_Info* c = nullptr;
    One_RouletButton_Info* fSharp = nullptr;
    // The records are found by name, so this does not depend on how the keyboard orders them. C
    // lies outside D major and F＃ inside it.
    for (auto* record : keys.getButtonInfos())
    {
        if (record->m_name == "C")
            c = record;
        if (record->m_name == utf8Text (u8"F＃"))
            fSharp = record;
    }

    ASSERT_NE (c, nullptr);
    ASSERT_NE (fSharp, nullptr);
    EXPECT_FALSE (keys._isMajorScale (c));
    EXPECT_TRUE (keys._isMajorScale (fSharp));
    EXPECT_EQ (currentEntryName (keys), "D"); // scrolled to the key
}

TEST (PianoRoll, PaintedKeysShowFacesAndMarks)
{
    PanelRig rig;
    auto& keys = keyboardOf (rig);
    keys.setVisible (true);
    const auto image = snapshot (keys);

    const auto cellOf = [&keys] (const juce::String& name) { return cellShowing (keys, name)->getBounds(); };
    // Colours match when each channel differs by less than 40.
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) < 40 && std::abs (a.getGreen() - b.getGreen()) < 40 && std::abs (a.getBlue() - b.getBlue()) < 40;
    };

    // C: the red bass mark low in the key; E: green; G: green; D: the light face; C＃: the dark face.
    const auto lowPixel = [&] (const juce::String& name) {
        const auto r = cellOf (name);
        return image.getPixelAt (r.getX() + 4, r.getBottom() - 4);
    };
    const auto highPixel = [&] (const juce::String& name) {
        const auto r = cellOf (name);
        return image.getPixelAt (r.getX() + 4, r.getY() + 4);
    };

    EXPECT_TRUE (near (lowPixel ("C"), RYBColorHelper::m_NuboChord_PitchColor_ChordBaseTone.colour)) << rgbOf (lowPixel ("C"));
    EXPECT_TRUE (near (lowPixel ("E"), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour)) << rgbOf (lowPixel ("E"));
    EXPECT_TRUE (near (lowPixel ("D"), RYBColorHelper::m_white_A_Col.colour)) << rgbOf (lowPixel ("D"));
    EXPECT_TRUE (near (highPixel (utf8Text (u8"C＃")), RYBColorHelper::m_Dark_A_Col.colour)) << rgbOf (highPixel (utf8Text (u8"C＃")));

    // After the first inversion C is no longer the bass, so the same low pixel turns from the bass
    // colour to the root colour.
    rig.panel->setChordInvertType ("Inversion 1", true);
    const auto inverted = snapshot (keys);
    const auto r = cellOf ("C");
    const auto root = inverted.getPixelAt (r.getX() + 4, r.getBottom() - 4);
    EXPECT_TRUE (near (root, RYBColorHelper::m_NuboCHord_PitchColor_ChordRoot.colour)) << rgbOf (root);
}

TEST (PianoRoll, ClickSetsTheRootAndTheWheelStepsIt)
{
    PanelRig rig;
    auto& keys = keyboardOf (rig);
    auto& cell = *cellShowing (keys, "E");

    // A right press leaves the root at the default 60. Only a left press sets it, to 64, and it
    // also scrolls the chord-root roulette to E.
    cell.getRouletButtonInfo()->mouseDown (cellEvent (cell, rightButton));
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 60);

    cell.getRouletButtonInfo()->mouseDown (cellEvent (cell, leftButton));
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 64);
    EXPECT_EQ (currentEntryName (*rig.panel->_getCurentChordRootButton()), "E");

    // The wheel steps the root by a semitone, with a negative delta going up: 64 becomes 65, and
    // then a positive delta brings it back to 64.
    cell.getRouletButtonInfo()->mouseWheelMove (cellEvent (cell), wheel (-1.0f));
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 65);
    cell.getRouletButtonInfo()->mouseWheelMove (cellEvent (cell), wheel (1.0f));
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 64);
}

} // namespace
