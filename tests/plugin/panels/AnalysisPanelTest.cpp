/*
 * Checks the analysis keyboard of the single and double analysis panels. The tests cover its key
 * range and visible window, the interval pairs found among a target chord's tones and the overlay
 * shapes drawn for them, wheel scrolling and zooming under a modifier selector, and clicks that
 * set the root. They also check the panel layouts at 647 by 369 and how the double panel's two
 * keyboards stay in step while keeping separate targets. Helpers fetch a key's record by pitch and
 * send wheel events through one cell.
 */
#include "panels/AnalysisKeyboard.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "plugin/panels/PanelTestSupport.h"
#include "widgets/RYBColor.h"

#include <gtest/gtest.h>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Keyboard = NuboChordComponent_Base::_nuboChord_PitchNameAnalysisButton;
using SingleRig = BasicPanelRig<NuboChordComponent_Analysis, 7>;
using DoubleRig = BasicPanelRig<NuboChordComponent_AnalysisDouble, 6>;

// Modifiers passed with wheel events where a test expects zooming, since the selector in these
// tests is built with COMMAND first.
const juce::ModifierKeys command { juce::ModifierKeys::commandModifier };

// Records are stored from Keyboard::firstKey upward, so a pitch minus firstKey indexes its record.
One_RouletButton_Info* keyRecord (Keyboard& k, int pitch)
{
    return k.getButtonInfos()[pitch - Keyboard::firstKey];
}

void wheelOn (Keyboard& k, float deltaY, juce::ModifierKeys mods = {})
{
    // Every wheel event goes through the thirteenth button component, so it always carries that
    // cell's position.
    auto* cell = k.getButtonComponents()[12];
    cell->getRouletButtonInfo()->mouseWheelMove (cellEvent (*cell, mods), wheel (deltaY));
}

std::vector<std::pair<int, int>> pairsOf (const std::vector<Keyboard::_PairButtonForDegree>& pairs)
{
    // Each pair becomes the pitches named by its lower and upper records, with the names read as
    // integers.
    std::vector<std::pair<int, int>> out;
    for (const auto& p : pairs)
        out.emplace_back (p.m_lower->m_name.getIntValue(), p.m_upper->m_name.getIntValue());
    return out;
}

using Pairs = std::vector<std::pair<int, int>>;

TEST (AnalysisKeyboard, KeysFromC0ToG7With24ShownFrom57)
{
    SingleRig rig;
    auto& k = *rig.panel->getAnalysisKeyboard();
    const int W = k.getWidth();

    // The layouts below depend on this 647-pixel width.
    ASSERT_EQ (W, 647);
    EXPECT_EQ (k.getButtonInfos().size(), 92);
    EXPECT_EQ (k.getButtonInfos()[0]->m_name, "24");
    EXPECT_EQ (k.getButtonInfos()[91]->m_name, "115");
    EXPECT_EQ (k.getVisibleNum(), 24);
    EXPECT_EQ (k.getMaxVisibleNum(), 70);
    EXPECT_EQ (currentEntryName (k), "57");

    const auto cellOf = [&k] (int pitch) { return keyRecord (k, pitch)->m_component->getBounds(); };
    // Cells are about W/22 wide, so with the window starting at 57, keys 58 and 80 are only partly
    // on screen. shownCellOf returns a cell for 80 but none for 57 or 81.
    EXPECT_NEAR (cellOf (60).getWidth(), W / 22.0, 1.0);
    EXPECT_LE (cellOf (57).getRight(), 0);                              // wholly left
    EXPECT_TRUE (cellOf (58).getX() < 0 && cellOf (58).getRight() > 0); // half visible
    EXPECT_TRUE (cellOf (80).getX() < W && cellOf (80).getRight() > W); // half visible
    EXPECT_EQ (k.shownCellOf (keyRecord (k, 57)), nullptr);
    EXPECT_NE (k.shownCellOf (keyRecord (k, 80)), nullptr);
    EXPECT_EQ (k.shownCellOf (keyRecord (k, 81)), nullptr);

    // C keys carry an octave number (60 is C3, 24 is C0), while other keys show only their letter.
    EXPECT_EQ (k.getKeyLabel (60), "C3");
    EXPECT_EQ (k.getKeyLabel (24), "C0");
    EXPECT_EQ (k.getKeyLabel (62), "D");
}

TEST (AnalysisKeyboard, IntervalPairsOfTheTargetChord)
{
    SingleRig rig;
    auto& k = *rig.panel->getAnalysisKeyboard();

    // From C, E and G: the fifth 60–67, the major third 60–64 and the minor third 64–67. No octave
    // forms among them.
    k.updateTargetChordTone (rig.panel.get(), { 60, 64, 67 });
    EXPECT_EQ (pairsOf (k.getFifthPairs()), (Pairs { { 60, 67 } }));
    EXPECT_EQ (pairsOf (k.getMajorThirdPairs()), (Pairs { { 60, 64 } }));
    EXPECT_EQ (pairsOf (k.getMinorThirdPairs()), (Pairs { { 64, 67 } }));
    EXPECT_TRUE (k.getOctavePairs().empty());

    // Adding 48 adds the octave 48–60, and because 55 is absent, 48 forms no fifth.
    k.updateTargetChordTone (rig.panel.get(), { 48, 60, 64, 67 });
    EXPECT_EQ (pairsOf (k.getOctavePairs()), (Pairs { { 48, 60 } }));
    EXPECT_EQ (pairsOf (k.getFifthPairs()), (Pairs { { 60, 67 } }));
}

// Where a key of a pair is off screen the shape runs to the edge; with both off there is none.
TEST (AnalysisKeyboard, OverlayShapesAtTheEdges)
{
    SingleRig rig;
    auto& k = *rig.panel->getAnalysisKeyboard();
    const float W = (float) k.getWidth(), H = (float) k.getHeight();
    const auto centreX = [&k] (int pitch) { return (float) keyRecord (k, pitch)->m_component->getBounds().getCentreX(); };

    k.updateTargetChordTone (rig.panel.get(), { 60, 67 });
    auto both = k.getFifthBracket (k.getFifthPairs()[0], 0).getBounds();
    EXPECT_FLOAT_EQ (both.getX(), centreX (60));
    EXPECT_FLOAT_EQ (both.getRight(), centreX (67));
    // The second argument picks a row: index 0 sits at y 10, and index 1 sits H/12 lower.
    EXPECT_FLOAT_EQ (both.getY(), 10.0f); // the bracket's top, moved down by 10

    k.updateTargetChordTone (rig.panel.get(), { 76, 83 }); // 83 is off the right edge
    auto upperOff = k.getFifthBracket (k.getFifthPairs()[0], 1).getBounds();
    EXPECT_FLOAT_EQ (upperOff.getX(), centreX (76));
    EXPECT_FLOAT_EQ (upperOff.getRight(), W);
    EXPECT_FLOAT_EQ (upperOff.getY(), H / 12.0f + 10.0f);

    k.updateTargetChordTone (rig.panel.get(), { 50, 57 }); // both off the left edge
    // With both keys off screen, the bracket is an empty path.
    EXPECT_TRUE (k.getFifthBracket (k.getFifthPairs()[0], 0).isEmpty());

    k.updateTargetChordTone (rig.panel.get(), { 56, 60 }); // the lower key off: a bar from the left edge
    auto bar = k.getThirdBar (k.getMajorThirdPairs()[0]);
    EXPECT_FLOAT_EQ (bar.getX(), 0.0f);
    EXPECT_FLOAT_EQ (bar.getRight(), (float) keyRecord (k, 60)->m_component->getX());
    // The bar runs to the left side of key 60's cell, not its centre. Its height is 0.6 of half
    // the shorter side: with W 647 and H 98, that is 98 / 2 = 49 (integer division), and 49 × 0.6
    // = 29.4.
    EXPECT_FLOAT_EQ (bar.getHeight(), (float) (juce::jmin ((int) W, (int) H) / 2) * 0.6f);

    k.updateTargetChordTone (rig.panel.get(), { 79, 83 }); // the upper key off: the bar runs to W
    EXPECT_FLOAT_EQ (k.getThirdBar (k.getMajorThirdPairs()[0]).getRight(), W);

    k.updateTargetChordTone (rig.panel.get(), { 50, 62 }); // octave, lower key off
    auto octave = k.getOctaveBracket (k.getOctavePairs()[0]).getBounds();
    EXPECT_FLOAT_EQ (octave.getX(), 0.0f);
    EXPECT_FLOAT_EQ (octave.getRight(), centreX (62));
    // The octave bracket reaches at least H/2 plus three rows of H/12, or 73.5 for H 98, less a
    // small tolerance.
    EXPECT_GE (octave.getBottom(), H / 2.0f + 2.0f * (H / 12.0f) + H / 12.0f - 0.01f);

    // Painted: the fifth bracket's top line is black between the keys, the name box in the corner.
    rig.panel->setChordName ("Maj");
    rig.panel->UpdateAndStoreChordTone();
    k.setVisible (true);
    const auto image = snapshot (k);
    const int y = 10;
    // x lies midway between the centres of 60 and 67, on the fifth bracket's top at row 0.
    const int x = (int) ((centreX (60) + centreX (67)) / 2.0f);
    EXPECT_LT (image.getPixelAt (x, y).getBrightness(), 0.2f) << rgbOf (image.getPixelAt (x, y));
    EXPECT_GT (image.getPixelAt (3, 3).getBrightness(), 0.6f) << rgbOf (image.getPixelAt (3, 3));
}

TEST (AnalysisKeyboard, WheelScrollsAndZoomsWithThePrimaryKey)
{
    SingleRig rig;
    PlainSelector selector (ModifierKeySelector::COMMAND, ModifierKeySelector::OPTION);
    rig.panel->setModifierKeySelector (&selector);
    auto& k = *rig.panel->getAnalysisKeyboard();
    const int start = k.getCurrentStartIndex();

    // A downward wheel with no modifier scrolls the window one key right.
    wheelOn (k, -1.0f);
    EXPECT_EQ (k.getCurrentStartIndex(), start + 1);
    EXPECT_EQ (k.getVisibleNum(), 24);

    wheelOn (k, 1.0f, command);
    EXPECT_EQ (k.getVisibleNum(), 20);
    // Zooming in from 24 to 20 keys moves the start by two (start + 1 from the scroll, now start +
    // 3). The end moves from start + 25 to start + 23, so two keys drop from each side.
    EXPECT_EQ (k.getCurrentStartIndex(), start + 3);

    for (int i = 0; i < 5; ++i)
        wheelOn (k, 1.0f, command);
    // Five more zoom-in steps end at 15 keys.
    EXPECT_EQ (k.getVisibleNum(), 15);

    for (int i = 0; i < 20; ++i)
        wheelOn (k, -1.0f, command);
    // Twenty zoom-out steps end at 59 keys.
    EXPECT_EQ (k.getVisibleNum(), 59);

    // A key the selector does not name scrolls instead.
    const int before = k.getCurrentStartIndex();
    wheelOn (k, -1.0f, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (k.getVisibleNum(), 59);
    EXPECT_EQ (k.getCurrentStartIndex(), before + 1);
}

TEST (AnalysisKeyboard, ClickSetsRootAndClearsTheOctave)
{
    SingleRig rig;
    auto& p = *rig.panel;
    p.setOctaveOffset (1);
    auto* record = keyRecord (*p.getAnalysisKeyboard(), 62);
    // A right-click on key 62 sets the root to D and resets the octave offset from 1 to 0, and the
    // root and octave buttons show the same values.
    record->mouseDown (cellEvent (*record->m_component, rightButton));

    EXPECT_EQ (p.getChordRootPitchNum(), 62);
    EXPECT_EQ (p.getOctaveOffset(), 0);
    EXPECT_EQ (currentEntryName (*p._getCurentChordRootButton()), "D");
    EXPECT_EQ (currentEntryName (*p._getCurrentOctaveButton()), "0");
}

TEST (AnalysisPanels, LayoutsAt647By369)
{
    SingleRig single;
    EXPECT_EQ (single.panel->getAnalysisKeyboard()->getBounds(), juce::Rectangle<int> (0, 271, 647, 98));
    EXPECT_EQ (single.panel->_getChordButton_A()->getBounds(), juce::Rectangle<int> (0, 114, 161, 157));
    // In the single panel the analysis keyboard is the panel's pitch-name button.
    EXPECT_EQ (single.panel->_getPitchNameButton(), single.panel->getAnalysisKeyboard());

    DoubleRig twin;
    auto& p = *twin.panel;
    EXPECT_EQ (p._getChordButton_A()->getBounds(), juce::Rectangle<int> (0, 114, 161, 114));
    EXPECT_EQ (p._getChordButton_B()->getBounds(), juce::Rectangle<int> (161, 0, 161, 228));
    EXPECT_EQ (p._getCurrentChordNameButton()->getBounds(), juce::Rectangle<int> (65, 38, 96, 38));
    // The two keyboards split the bottom 141 pixels into 71 and 70.
    EXPECT_EQ (p.getAnalysisKeyboard()->getBounds(), juce::Rectangle<int> (0, 228, 647, 71));
    EXPECT_EQ (p.getSecondAnalysisKeyboard()->getBounds(), juce::Rectangle<int> (0, 299, 647, 70));
    EXPECT_EQ (p._getChordButton_B()->getVisibleNum(), 6);
    EXPECT_EQ (p._getChordButton_A()->getVisibleNum(), 3);
}

TEST (AnalysisPanels, KeyboardsScrollAndZoomTogether)
{
    DoubleRig rig;
    PlainSelector selector (ModifierKeySelector::COMMAND, ModifierKeySelector::OPTION);
    rig.panel->setModifierKeySelector (&selector);
    auto& upper = *rig.panel->getAnalysisKeyboard();
    auto& lower = *rig.panel->getSecondAnalysisKeyboard();

    // A wheel on either keyboard moves both, and a zoom on one sets the other's key count too.
    wheelOn (lower, -1.0f);
    EXPECT_EQ (upper.getCurrentStartIndex(), lower.getCurrentStartIndex());
    wheelOn (upper, 1.0f, command);
    EXPECT_EQ (upper.getVisibleNum(), 20);
    EXPECT_EQ (lower.getVisibleNum(), 20);
    EXPECT_EQ (upper.getCurrentStartIndex(), lower.getCurrentStartIndex());
    wheelOn (lower, -1.0f, command);
    EXPECT_EQ (upper.getVisibleNum(), 24);
    EXPECT_EQ (lower.getVisibleNum(), 24);

    // Setting the window's left entry to 48 moves both keyboards there.
    rig.panel->setCurrntPitchNameIndexFromLeft (48, false);
    EXPECT_EQ (currentEntryName (upper), "48");
    EXPECT_EQ (currentEntryName (lower), "48");
}

TEST (AnalysisPanels, TargetsFollowTheChordAndTheSavedChordWithoutScrolling)
{
    DoubleRig rig;
    auto& p = *rig.panel;
    auto& upper = *p.getAnalysisKeyboard();
    auto& lower = *p.getSecondAnalysisKeyboard();

    p.setChordName ("m7");
    // The upper keyboard's targets follow the chord name at once, so m7 gives C, E♭, G, B♭ from
    // 60.
    EXPECT_EQ (upper.getTargetTones(), (juce::Array<int> { 60, 63, 67, 70 }));
    EXPECT_EQ (lower.getTargetChordState(), nullptr); // nothing saved yet

    // A right-click on a chord button saves the chord (and plays it).
    auto& b = *p._getChordButton_B();
    auto* cell = cellShowing (b, "Maj");
    p.setChordName ("Maj");
    cell->getRouletButtonInfo()->mouseDown (cellEvent (*cell, rightButton));
    // The right-click also plays the saved chord, and the block returns its three note-ons.
    EXPECT_EQ (withoutTimes (rig.block()), (std::vector<std::string> { "note-on C3 vel 100 ch 1", "note-on E3 vel 100 ch 1", "note-on G3 vel 100 ch 1" }));
    ASSERT_NE (lower.getTargetChordState(), nullptr);
    EXPECT_EQ (lower.getTargetTones(), (juce::Array<int> { 60, 64, 67 }));

    // Another chord pointed at: the upper keyboard follows, the lower keeps the saved one.
    p.setChordName ("dim");
    EXPECT_EQ (upper.getTargetTones(), (juce::Array<int> { 60, 63, 66 }));
    EXPECT_EQ (lower.getTargetTones(), (juce::Array<int> { 60, 64, 67 }));
    EXPECT_EQ (lower.getTargetChordState()->getFullChordName(), "CMaj");
    EXPECT_NE (upper.getTargetChordState()->getFullChordName(), "CMaj");

    // A main-key change refreshes the targets and leaves the scroll positions alone.
    const int start = upper.getCurrentStartIndex();
    p.setOctaveOffset (1);
    p.setMainKey (7);
    EXPECT_EQ (upper.getCurrentStartIndex(), start);
    EXPECT_EQ (lower.getCurrentStartIndex(), start);
    // With offset 1 the dim chord rises an octave to 72, 75 and 78, while both start indices stay
    // where they were.
    EXPECT_EQ (upper.getTargetTones(), (juce::Array<int> { 72, 75, 78 }));
}

} // namespace

namespace
{

// The root mark follows the chord's octave: with the octave offset 1, C4 (72) is the root and
// sounds as the root; the key an octave below carries no mark.
TEST (AnalysisKeyboard, RootMarkAtTheSoundingOctave)
{
    SingleRig rig;
    auto& p = *rig.panel;
    p.setChordInvertType ("Inversion 1", true); // the bass is the third, so the root's own mark shows
    p.setOctaveOffset (1);
    auto& k = *p.getAnalysisKeyboard();
    k.setVisible (true);
    // A window starting at 57 keeps both 60 and 72 on screen.
    p.setCurrntPitchNameIndexFromLeft (57, false);
    p.UpdateAndStoreChordTone();

    const auto image = nubo::test::snapshot (k);
    // Reads the pixel 4 pixels in from a key's bottom-left corner, the spot checked for the root
    // mark.
    const auto lowPixelOf = [&] (int pitch) {
        const auto r = keyRecord (k, pitch)->m_component->getBounds();
        return image.getPixelAt (r.getX() + 4, r.getBottom() - 4);
    };

    const auto blue = nubo::RYBColorHelper::m_NuboCHord_PitchColor_ChordRoot.colour;
    // The colour is matched loosely: the red and blue differences from the root colour must sum to
    // less than 60, not match exactly.
    EXPECT_LT (std::abs (lowPixelOf (72).getBlue() - blue.getBlue()) + std::abs (lowPixelOf (72).getRed() - blue.getRed()), 60)
        << nubo::test::rgbOf (lowPixelOf (72));
    EXPECT_GT (lowPixelOf (60).getBrightness(), 0.7f) << nubo::test::rgbOf (lowPixelOf (60)); // a plain light key
}

} // namespace
