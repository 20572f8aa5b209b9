#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/ProgressionLane.h"
#include "panels/ProgressionPopup.h"
#include "panels/ProgressionPopupBuilder.h"
#include "panels/ProgressionSuggestionStrip.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"
#include "theory/ChordToneTable.h"
#include "theory/ProgressionTemplates.h"
#include "theory/VoiceLeading.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
using Mode = NuboChordComponent_Top::Mode;
namespace Popup = ProgressionPopupBuilder;

/** An open editor showing Advanced Mode. */
struct AdvancedFixture : public ::testing::Test
{
    ScratchSettingsFolder settings;
    EnglishAfterTest restoreEnglish;
    std::unique_ptr<NuboChord2AudioProcessor> processor = startedProcessor();
    std::unique_ptr<NuboChord2AudioProcessorEditor> editor =
        std::make_unique<NuboChord2AudioProcessorEditor> (*processor, settings.folder);

    // The last menu the progression pop-up opened, recorded instead of shown.
    juce::PopupMenu lastMenu;
    std::function<void (int)> applyMenu;

    void SetUp() override
    {
        top().switchToMode (Mode::advancedMode);

        panel().getPopup().setMenuShower ([this] (juce::PopupMenu menu, std::function<void (int)> apply) {
            lastMenu = std::move (menu);
            applyMenu = std::move (apply);
        });
    }

    void TearDown() override
    {
        editor.reset();
        dispatchPendingMessages();
    }

    NuboChordComponent_Top& top() { return editor->getTopComponent(); }
    NuboChordComponent_Advanced& panel() { return *dynamic_cast<NuboChordComponent_Advanced*> (top().getPanel (Mode::advancedMode)); }
    ProgressionLane& lane (int i) { return *panel().getLane (i); }
    juce::String newestPost() { return top().getNotificationText().getHistory().front(); }

    juce::Point<float> centreOf (juce::Rectangle<int> r) { return r.getCentre().toFloat(); }

    void click (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = leftButton)
    {
        c.mouseDown (cellEvent (c, mods, at));
        c.mouseUp (cellEvent (c, mods, at));
    }

    /** Points at the chord-type cell named name of chord button B (making it the panel's chord). */
    void pointAtChordType (const juce::String& name)
    {
        auto* cell = cellShowing (*panel()._getChordButton_B(), name);
        ASSERT_NE (cell, nullptr) << name;
        cell->getRouletButtonInfo()->mouseEnter (cellEvent (*cell));
    }

    /** Right-clicks cell index of lane l and picks item id from the pop-up it opens. */
    void chooseFromPopup (int l, int index, int id)
    {
        applyMenu = nullptr;
        lane (l).mouseDown (cellEvent (lane (l), rightButton, centreOf (lane (l).getCellBounds (index))));
        lane (l).mouseUp (cellEvent (lane (l), rightButton, centreOf (lane (l).getCellBounds (index))));
        ASSERT_TRUE (applyMenu != nullptr);
        applyMenu (id);
    }

    std::vector<int> roots (int l)
    {
        std::vector<int> out;
        for (const auto& cell : panel().getLanes().getLane (l))
            out.push_back (cell.chord.root);
        return out;
    }
};

/** Whether the popup holds an item with that id (searching submenus). */
bool menuHasItem (const juce::PopupMenu& menu, int id, juce::String* text = nullptr)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID == id)
        {
            if (text != nullptr)
                *text = it.getItem().text;
            return true;
        }

    return false;
}

TEST_F (AdvancedFixture, IconShowsThePanelWithItsProgressionSlots)
{
    auto& menu = top().getMenuBar();
    EXPECT_TRUE (panel().isVisible());
    EXPECT_EQ (top().getVisiblePanel(), &panel());
    EXPECT_EQ (newestPost(), "Advanced Mode");
    EXPECT_EQ (menu.getAdvancedModeIcon().getDefaultColor(), juce::Colours::yellow);
    EXPECT_EQ (menu.getAdvancedModeIcon().getOnMouseColor(), juce::Colours::lime);
    EXPECT_EQ (menu.getDefaultModeIcon().getDefaultColor(), juce::Colours::white);
    EXPECT_EQ (panel().getBounds(), top().getContentRectangle());
    EXPECT_EQ (panel().getNotificationTextComponent(), &top().getNotificationText());

    EXPECT_EQ (panel()._getProgressionChordButton_A(), &lane (0));
    EXPECT_EQ (panel()._getProgressionChordButton_D(), &lane (3));
    EXPECT_EQ (panel()._getProgressionChordButton_Popup(), &panel().getPopup());
    EXPECT_EQ (panel().getPopup().getNotificationTextComponent(), &top().getNotificationText());
    EXPECT_TRUE (panel().getPopup().isVisible());
    EXPECT_NE (panel()._getProgressionChordButton_Info_Octave(), nullptr);
    EXPECT_NE (panel()._getProgressionChordButton_Info_Inversion(), nullptr);
    EXPECT_NE (panel()._getProgressionChordButton_Info_NoteOrder(), nullptr);
    EXPECT_EQ (lane (2).getNotificationTextComponent(), &top().getNotificationText());

    // Its chord state is its own.
    panel().setChordRootPitchNum (62);
    EXPECT_EQ (top().getPanel (Mode::defaultMode)->getChordRootPitchNum(), 60);

    // The step-sequencer icon swaps the keyboard for the step editor here too.
    top().toggleStepSequencerOfVisiblePanel();
    EXPECT_TRUE (panel().isStepSequencerModeOn());
    EXPECT_EQ (menu.getStepSequencerIcon().getDefaultColor(), juce::Colours::lime);
    top().toggleStepSequencerOfVisiblePanel();
    EXPECT_FALSE (panel().isStepSequencerModeOn());

    // Another mode hides it and turns its icon white.
    top().switchToMode (Mode::defaultMode);
    EXPECT_FALSE (panel().isVisible());
    EXPECT_EQ (menu.getAdvancedModeIcon().getDefaultColor(), juce::Colours::white);
}

TEST_F (AdvancedFixture, ChordsGoIntoALaneAndThePopupEditsThem)
{
    const auto majorName = utf8Text (ChordToneTable::getEntry (ChordToneTable::majIndex).name);
    const auto minorName = utf8Text (ChordToneTable::getEntry (ChordToneTable::minIndex).name);
    auto& a = lane (0);

    // Three chords from the chord buttons, each by a click on the lane's empty cell.
    for (auto [root, name] : { std::pair<int, juce::String> { 60, majorName }, { 69, minorName }, { 65, majorName } })
    {
        panel().setChordRootPitchNum (root);
        pointAtChordType (name);
        click (a, centreOf (a.getCellBounds (panel().getLanes().size (0))));
    }

    ASSERT_EQ (panel().getLanes().size (0), 3);
    EXPECT_EQ (roots (0), (std::vector<int> { 60, 69, 65 }));
    EXPECT_EQ (panel().getLanes().getCell (0, 1)->chord.chordType, ChordToneTable::minIndex);
    EXPECT_EQ (panel().describeCell (0, 1), "A2 : Amin  vi  1 bar");
    EXPECT_TRUE (newestPost().startsWith ("Added : A3 F"));

    // A click on a filled cell adds nothing.
    click (a, centreOf (a.getCellBounds (0)));
    EXPECT_EQ (panel().getLanes().size (0), 3);

    // The pop-up on a cell: length, lock.
    chooseFromPopup (0, 1, Popup::lengthBase + Popup::getLengths().indexOf (2.0));
    EXPECT_EQ (panel().getLanes().getCell (0, 1)->length, 2.0);
    chooseFromPopup (0, 2, Popup::toggleLock);
    EXPECT_TRUE (panel().getLanes().getCell (0, 2)->locked);
    juce::String text;
    EXPECT_TRUE (menuHasItem (lastMenu, Popup::smoothVoicing, &text));
    EXPECT_EQ (text, "Smooth voicing");

    // A template replaces lane B's chords with the template built in the main key.
    panel().setMainKey (7);
    chooseFromPopup (1, 0, Popup::templateBase + 0);
    const auto built = ProgressionTemplates::build (0, 7);
    ASSERT_EQ (panel().getLanes().size (1), (int) built.size());
    EXPECT_EQ (panel().getLanes().getCell (1, 0)->chord.root % 12, 7);

    // Smooth voicing over lane A keeps roots and types and leaves the locked chord as it was.
    auto lockedBefore = *panel().getLanes().getCell (0, 2);
    panel().getLanes().setLength (0, 0, 4.0); // no change: not an undo step
    const auto choices = [this] {
        std::vector<ChordChoice> out;
        for (const auto& cell : panel().getLanes().getLane (0))
            out.push_back (cell.chord);
        return out;
    };
    const auto costBefore = VoiceLeading::evaluate (choices(), {}).cost;
    chooseFromPopup (0, 0, Popup::smoothVoicing);
    EXPECT_EQ (roots (0), (std::vector<int> { 60, 69, 65 }));
    EXPECT_LT (VoiceLeading::evaluate (choices(), {}).cost, costBefore);
    EXPECT_EQ (*panel().getLanes().getCell (0, 2), lockedBefore);

    // Undo twice: the voicing and the template go; redo brings the template back.
    panel().getLanes().undo();
    panel().getLanes().undo();
    EXPECT_EQ (panel().getLanes().size (1), 0);
    EXPECT_TRUE (panel().getLanes().getCell (0, 2)->locked);
    panel().getLanes().redo();
    EXPECT_EQ (panel().getLanes().size (1), (int) built.size());

    // Ctrl/Cmd+Z and Shift+Ctrl/Cmd+Z do the same.
    EXPECT_TRUE (panel().keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (panel().getLanes().size (1), 0);
    EXPECT_TRUE (panel().keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (panel().getLanes().size (1), (int) built.size());
    EXPECT_EQ (newestPost(), "Redo");
    EXPECT_FALSE (panel().keyPressed (juce::KeyPress ('z')));
    // Keys the editor itself gets reach the panel on show.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (panel().getLanes().size (1), 0);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (panel().getLanes().size (1), (int) built.size());

    // Delete, duplicate, move right; copy A to D; transpose D.
    chooseFromPopup (0, 0, Popup::duplicateCell);
    EXPECT_EQ (roots (0), (std::vector<int> { 60, 60, 69, 65 }));
    chooseFromPopup (0, 1, Popup::moveRight);
    EXPECT_EQ (roots (0), (std::vector<int> { 60, 69, 60, 65 }));
    chooseFromPopup (0, 2, Popup::removeCell);
    EXPECT_EQ (roots (0), (std::vector<int> { 60, 69, 65 }));
    chooseFromPopup (0, 0, Popup::copyToBase + 3);
    EXPECT_EQ (panel().getLanes().getLane (3), panel().getLanes().getLane (0));
    chooseFromPopup (3, 0, Popup::transposeBase + 12 + 2);
    EXPECT_EQ (roots (3), (std::vector<int> { 62, 71, 67 }));
    chooseFromPopup (3, 0, Popup::clearLane);
    EXPECT_EQ (panel().getLanes().size (3), 0);
}

TEST_F (AdvancedFixture, TheMenuButtonOpensThePopupOnThePointedCellOrTheLaneOnShow)
{
    auto& popup = panel().getPopup();
    ASSERT_FALSE (popup.getBounds().isEmpty());
    EXPECT_FALSE (popup.getBounds().intersects (panel().getSuggestionStrip().getBounds()));
    EXPECT_FALSE (popup.getBounds().intersects (panel()._getProgressionChordButton_Info_Octave()->getBounds()));

    const auto pressButton = [&] {
        applyMenu = nullptr;
        click (popup, centreOf (popup.getLocalBounds()));
        return applyMenu != nullptr;
    };

    // Nothing pointed at: the lane on show as a whole (its menu has no cell items).
    panel().setShownLane (2);
    ASSERT_TRUE (pressButton());
    EXPECT_FALSE (menuHasItem (lastMenu, Popup::removeCell));
    EXPECT_TRUE (menuHasItem (lastMenu, Popup::templateBase));
    applyMenu (Popup::templateBase);
    EXPECT_EQ (panel().getLanes().size (2), (int) ProgressionTemplates::build (0, panel().getMainKey()).size());
    EXPECT_EQ (panel().getLanes().size (0), 0);

    // A pointed cell: the menu edits that cell.
    lane (2).mouseMove (cellEvent (lane (2), {}, centreOf (lane (2).getCellBounds (1))));
    ASSERT_EQ (panel().getPointedIndex(), 1);
    popup.mouseEnter (cellEvent (popup));
    EXPECT_EQ (newestPost(), "Menu : C2");
    ASSERT_TRUE (pressButton());
    EXPECT_TRUE (menuHasItem (lastMenu, Popup::removeCell));
    const auto second = *panel().getLanes().getCell (2, 2);
    applyMenu (Popup::removeCell);
    EXPECT_EQ (*panel().getLanes().getCell (2, 1), second);

    // A release away from the button opens nothing.
    applyMenu = nullptr;
    popup.mouseDown (cellEvent (popup));
    popup.mouseUp (cellEvent (popup, leftButton, { -5.0f, -5.0f }));
    EXPECT_TRUE (applyMenu == nullptr);
}

TEST_F (AdvancedFixture, CellsMoveByDragAndTurnWithTheWheel)
{
    auto& lanes = panel().getLanes();
    for (int root : { 60, 62, 64 })
    {
        ProgressionCell cell;
        cell.chord.root = root;
        lanes.insert (0, lanes.size (0), cell);
    }

    auto& a = lane (0);
    const auto from = centreOf (a.getCellBounds (0));
    const auto to = centreOf (a.getCellBounds (2));
    a.mouseDown (cellEvent (a, leftButton, from));
    a.mouseDrag (cellEvent (a, leftButton, to, from));
    a.mouseUp (cellEvent (a, leftButton, to, from));
    EXPECT_EQ (roots (0), (std::vector<int> { 62, 64, 60 }));
    dispatchPendingMessages();
    // The press played the cell's chord and the drag stopped it.
    EXPECT_FALSE (panel().isPressing());
    EXPECT_EQ (runBlock (*processor).size(), 6u);

    // The wheel with the primary key turns the root, with the secondary the inversion.
    auto& selector = top().getModifierKeySelector();
    selector.setPrimaryKey (ModifierKeySelector::COMMAND);
    selector.setSecondaryKey (ModifierKeySelector::SHIFT);
    const auto at = centreOf (a.getCellBounds (0));
    a.mouseWheelMove (cellEvent (a, juce::ModifierKeys (juce::ModifierKeys::commandModifier), at), wheel (1.0f));
    EXPECT_EQ (lanes.getCell (0, 0)->chord.root, 63);
    a.mouseWheelMove (cellEvent (a, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), at), wheel (-1.0f));
    EXPECT_EQ (lanes.getCell (0, 0)->chord.inversion, 3);
    EXPECT_EQ (lanes.getCell (0, 0)->chord.root, 63);
    a.mouseWheelMove (cellEvent (a, {}, at), wheel (1.0f));
    EXPECT_EQ (lanes.getCell (0, 0)->chord.root, 63); // no modifier: nothing
}

TEST_F (AdvancedFixture, PressingACellPlaysItAndEveryWayOfLeavingEndsIt)
{
    auto& lanes = panel().getLanes();
    ProgressionCell am;
    am.chord = { 69, ChordToneTable::minIndex, 0, 0 };
    lanes.insert (0, 0, am);
    lanes.insert (0, 1, ProgressionCell {});
    runBlock (*processor);

    auto& a = lane (0);
    const auto at = centreOf (a.getCellBounds (0));
    a.mouseDown (cellEvent (a, leftButton, at));
    EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on E4 vel 100 ch 1" }));
    EXPECT_EQ (a.getLitCell(), 0);
    EXPECT_EQ (panel()._getProgressionChordButton_Info_Octave()->getText(), "Oct: 0");
    EXPECT_EQ (panel()._getProgressionChordButton_Info_Inversion()->getText(), "Normal");

    // The pressed cell is lit, by pixel.
    const auto image = snapshot (a);
    const auto lit = image.getPixelAt (a.getCellBounds (0).getX() + 1, a.getCellBounds (0).getCentreY());
    EXPECT_GT (lit.getGreen(), 200) << rgbOf (lit).toStdString();
    EXPECT_LT (lit.getBlue(), 100) << rgbOf (lit).toStdString();

    a.mouseUp (cellEvent (a, leftButton, at));
    EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-off A3 vel 100 ch 1", "note-off C4 vel 100 ch 1", "note-off E4 vel 100 ch 1" }));
    EXPECT_EQ (a.getLitCell(), -1);

    // Hiding the panel (switching mode) while a cell is pressed ends its notes.
    a.mouseDown (cellEvent (a, leftButton, centreOf (a.getCellBounds (1))));
    EXPECT_EQ (runBlock (*processor).size(), 3u);
    top().switchToMode (Mode::defaultMode);
    EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-off C3 vel 100 ch 1", "note-off E3 vel 100 ch 1", "note-off G3 vel 100 ch 1" }));
    EXPECT_FALSE (panel().isPressing());

    // Closing the editor while a cell is pressed ends them too.
    top().switchToMode (Mode::advancedMode);
    a.mouseDown (cellEvent (a, leftButton, at));
    EXPECT_EQ (runBlock (*processor).size(), 3u);
    editor.reset();
    EXPECT_EQ (runBlock (*processor).size(), 3u);
    EXPECT_TRUE (runBlock (*processor).empty());
}

TEST_F (AdvancedFixture, LanesAreDrawnAgainWhenTheKeyOrSpellingChangesOnly)
{
    ProgressionCell g;
    g.chord = { 67, ChordToneTable::majIndex, 0, 0 };
    panel().getLanes().insert (0, 0, g);
    auto& strip = panel().getSuggestionStrip();
    const auto drawBoth = [&] {
        snapshot (lane (0));
        snapshot (strip);
    };

    // What the chord buttons point at, its octave and inversion show in neither.
    drawBoth();
    panel().setChordRootPitchNum (62);
    panel().setOctaveOffset (1);
    panel().setChordInvertType (Define_ChordName::getChordTypeList()[1], true);
    EXPECT_FALSE (lane (0).isImageOutOfDate());
    EXPECT_FALSE (strip.isImageOutOfDate());

    // The main key renumbers the cells and the spelling rule respells them.
    panel().setMainKey (7);
    EXPECT_TRUE (lane (0).isImageOutOfDate());
    EXPECT_TRUE (strip.isImageOutOfDate());
    EXPECT_EQ (panel().cellNumeral (*panel().getLanes().getCell (0, 0)), "I");
    drawBoth();
    panel().setPitchNameRoule (PitchChordManager::PITCHNAME_ROULE_FLAT);
    EXPECT_TRUE (lane (0).isImageOutOfDate());
    EXPECT_TRUE (strip.isImageOutOfDate());
}

TEST_F (AdvancedFixture, SuggestionsFollowThePointedCellAndAreAddedByAClick)
{
    auto& lanes = panel().getLanes();
    ProgressionCell g7;
    g7.chord = { 67, ChordToneTable::indexOf ("7"), 0, 0 };
    lanes.insert (0, 0, ProgressionCell {});
    lanes.insert (0, 1, g7);

    auto& a = lane (0);
    a.mouseMove (cellEvent (a, {}, centreOf (a.getCellBounds (1))));
    EXPECT_EQ (panel().getPointedIndex(), 1);
    EXPECT_TRUE (newestPost().startsWith ("A2 : G7  V7"));

    const auto expected = ChordSuggestions::suggest ({ lanes.getCell (0, 0)->chord, g7.chord }, HarmonyKey { 0, false }, 1);
    ASSERT_FALSE (panel().getSuggestions().empty());
    EXPECT_EQ (panel().getSuggestions().front().numeral, expected.front().numeral);

    auto& strip = panel().getSuggestionStrip();
    ASSERT_GT (strip.getShownCount(), 0);
    strip.mouseMove (cellEvent (strip, {}, centreOf (strip.getItemBounds (0))));
    EXPECT_TRUE (newestPost().endsWith (expected.front().reason)) << newestPost();

    // Pressing a suggestion plays it; releasing stops it.
    strip.mouseDown (cellEvent (strip, leftButton, centreOf (strip.getItemBounds (0).withTrimmedRight (strip.getAddBounds (0).getWidth()))));
    EXPECT_FALSE (runBlock (*processor).empty());
    strip.mouseUp (cellEvent (strip, leftButton, centreOf (strip.getItemBounds (0).withTrimmedRight (strip.getAddBounds (0).getWidth()))));
    EXPECT_FALSE (runBlock (*processor).empty());
    EXPECT_EQ (lanes.size (0), 2);

    // A click on its "+" puts it after the pointed cell.
    click (strip, centreOf (strip.getAddBounds (0)));
    ASSERT_EQ (lanes.size (0), 3);
    EXPECT_EQ (lanes.getCell (0, 2)->chord, expected.front().chord);
}

TEST_F (AdvancedFixture, JapaneseLabelsAndPopup)
{
    ProgressionCell cell;
    cell.chord.inversion = 1;
    cell.noteOrder = "Top";
    panel().getLanes().insert (0, 0, cell);
    panel().pointAtCell (0, 0);
    EXPECT_EQ (panel()._getProgressionChordButton_Info_Inversion()->getText(), "Inversion 1");

    top().switchLanguage();
    ASSERT_EQ (Define_ChordName::m_laguageMode, 0);
    EXPECT_EQ (panel()._getProgressionChordButton_Info_Inversion()->getText(), utf8Text (u8"第１転"));
    EXPECT_EQ (panel()._getProgressionChordButton_Info_NoteOrder()->getText(), utf8Text (u8"トップ音"));
    EXPECT_EQ (panel()._getProgressionChordButton_Info_Octave()->getText(), utf8Text (u8"オクターブ: 0"));

    chooseFromPopup (0, 0, 0);
    juce::String text;
    EXPECT_TRUE (menuHasItem (lastMenu, Popup::smoothVoicing, &text));
    EXPECT_EQ (text, utf8Text (u8"滑らかなボイシング"));
    EXPECT_TRUE (menuHasItem (lastMenu, Popup::lengthBase + 4, &text));
    EXPECT_EQ (text, utf8Text (u8"1小節"));
}

// The panel's layout: the chord block on top, four lanes, the suggestion row and the keyboard,
// each inside the panel and none over another, at the default, smallest and largest sizes.
TEST_F (AdvancedFixture, LayoutAtEverySize)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> laneA, suggestions, menuButton, keyboard;
    };

    for (const auto& c : { Case { 647, 369, { 0, 148, 647, 36 }, { 0, 292, 356, 33 }, { 356, 292, 33, 33 }, { 0, 325, 647, 44 } },
                           Case { 400, 216, { 0, 87, 400, 21 }, { 0, 172, 221, 19 }, { 221, 172, 19, 19 }, { 0, 191, 400, 25 } },
                           Case { 1600, 957, { 0, 383, 1600, 93 }, { 0, 757, 874, 86 }, { 874, 757, 86, 86 }, { 0, 843, 1600, 114 } } })
    {
        panel().setBounds (0, 30, c.w, c.h);
        EXPECT_EQ (lane (0).getBounds(), c.laneA) << c.w;
        EXPECT_EQ (panel().getSuggestionStrip().getBounds(), c.suggestions) << c.w;
        EXPECT_EQ (panel().getPopup().getBounds(), c.menuButton) << c.w;
        EXPECT_EQ (panel()._getPitchNameButton()->getBounds(), c.keyboard) << c.w;

        // The strip's switches side by side inside it, each wide enough for its label, and room
        // left for a suggestion.
        auto& strip = panel().getSuggestionStrip();
        const juce::Rectangle<int> switches[] = { strip.getPlayBounds(), strip.getSyncBounds(), strip.getChainBounds(), strip.getCaptureBounds() };
        for (int i = 1; i < 4; ++i)
        {
            EXPECT_GE (switches[i].getX(), switches[i - 1].getRight()) << c.w;
            EXPECT_GE (switches[i].getWidth(), switches[i].getHeight() * 3 / 2) << c.w;
        }
        EXPECT_LE (switches[3].getRight() + 60, strip.getWidth()) << c.w;
        EXPECT_EQ (strip.findTargetAt (switches[2].getCentre()).part, ProgressionSuggestionStrip::Part::chain);
        EXPECT_EQ (strip.findTargetAt (switches[3].getCentre()).part, ProgressionSuggestionStrip::Part::capture);

        juce::Array<juce::Component*> parts { panel()._getChordButton_B(), panel()._getChordButton_A(), &lane (0), &lane (1), &lane (2),
                                              &lane (3), &panel().getSuggestionStrip(), &panel().getPopup(),
                                              panel()._getProgressionChordButton_Info_Octave(), panel()._getProgressionChordButton_Info_NoteOrder(),
                                              panel()._getPitchNameButton() };

        for (auto* p : parts)
        {
            EXPECT_TRUE (panel().getLocalBounds().contains (p->getBounds())) << c.w;
            for (auto* q : parts)
            {
                if (p == q)
                    continue;

                EXPECT_FALSE (p->getBounds().intersects (q->getBounds())) << c.w << " " << p->getBounds().toString() << " / "
                                                                          << q->getBounds().toString();
            }
        }
    }
}

TEST (AdvancedModeState, ChordStateIsSavedAndRestoredWithTheEditorOpenOrClosed)
{
    ScratchSettingsFolder settings;
    auto processor = startedProcessor();
    juce::MemoryBlock block;
    {
        NuboChord2AudioProcessorEditor editor (*processor, settings.folder);
        auto& panel = *editor.getTopComponent().getPanel (Mode::advancedMode);
        panel.setChordRootPitchNum (65);
        panel.setOctaveOffset (-1);
        editor.savePicthChordInfoToPlugin();
        block = saveState (*processor);
    }

    // Closed: restore into a fresh processor, then open.
    auto other = startedProcessor();
    other->setStateInformation (block.getData(), (int) block.getSize());
    {
        NuboChord2AudioProcessorEditor editor (*other, settings.folder);
        auto& panel = *editor.getTopComponent().getPanel (Mode::advancedMode);
        EXPECT_EQ (panel.getChordRootPitchNum(), 65);
        EXPECT_EQ (panel.getOctaveOffset(), -1);
        EXPECT_EQ (currentEntryName (*panel._getCurrentOctaveButton()), "-1");
    }

    // Open: a restore reloads the panel.
    auto third = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (third->createEditorIfNeeded());
    third->setStateInformation (block.getData(), (int) block.getSize());
    dispatchPendingMessages();
    auto& panel = *asEditor (editor.get()).getTopComponent().getPanel (Mode::advancedMode);
    EXPECT_EQ (panel.getChordRootPitchNum(), 65);
    EXPECT_EQ (currentEntryName (*panel._getCurrentOctaveButton()), "-1");
}

} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

/** Am for a bar, then F. */
void twoChords (ProgressionLanes& lanes)
{
    ProgressionCell am;
    am.chord = { 69, ChordToneTable::minIndex, 0, 0 };
    ProgressionCell f;
    f.chord = { 65, ChordToneTable::majIndex, 0, 0 };
    lanes.insert (0, 0, am);
    lanes.insert (0, 1, f);
}

TEST_F (AdvancedFixture, PlayingLightsTheSoundingCellAndHidingStopsIt)
{
    twoChords (panel().getLanes());
    runBlock (*processor);
    auto& strip = panel().getSuggestionStrip();
    auto& a = lane (0);

    click (strip, centreOf (strip.getPlayBounds()));
    EXPECT_EQ (newestPost(), "Play : A");
    EXPECT_TRUE (panel().isFollowingPlayback());
    EXPECT_EQ (withoutTimes (runBlock (*processor)), (Lines { "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on E4 vel 100 ch 1" }));
    EXPECT_TRUE (panel().isPlaying());

    panel().followPlayback();
    EXPECT_EQ (a.getLitCell(), 0);
    const auto litPixel = [&a] (int index) {
        return snapshot (a).getPixelAt (a.getCellBounds (index).getX() + 1, a.getCellBounds (index).getCentreY());
    };
    EXPECT_GT (litPixel (0).getGreen(), 200) << rgbOf (litPixel (0)).toStdString();
    EXPECT_LT (litPixel (0).getBlue(), 100);
    EXPECT_GT (litPixel (1).getBlue(), 150) << rgbOf (litPixel (1)).toStdString(); // the unlit cell's face

    // A bar at 120 bpm is two seconds: the next chord sounds and is lit in its place.
    std::vector<std::string> heard;
    for (int i = 0; i < 190; ++i)
        for (auto& line : withoutTimes (runBlock (*processor)))
            heard.push_back (line);
    EXPECT_NE (std::find (heard.begin(), heard.end(), "note-on F3 vel 100 ch 1"), heard.end());
    panel().followPlayback();
    EXPECT_EQ (a.getLitCell(), 1);
    EXPECT_GT (litPixel (1).getGreen(), 200);
    EXPECT_GT (litPixel (0).getBlue(), 150);

    // Switching mode stops what the panel started: note-offs, no light, no timer.
    top().switchToMode (Mode::defaultMode);
    runBlock (*processor);
    EXPECT_TRUE (runBlock (*processor).empty());
    EXPECT_FALSE (panel().isPlaying());
    EXPECT_FALSE (panel().isFollowingPlayback());
    top().switchToMode (Mode::advancedMode);
    panel().followPlayback();
    EXPECT_EQ (a.getLitCell(), -1);

    // The sync switch arms the model (played with the host's transport).
    click (strip, centreOf (strip.getSyncBounds()));
    EXPECT_TRUE (processor->getProgressionModel().getSet().armed);
    EXPECT_EQ (newestPost(), "Follow host transport : On");
}

TEST_F (AdvancedFixture, DraggingALanesLetterExportsItAsAMidiFileWithChordMarkers)
{
    twoChords (panel().getLanes());
    panel().setExportType (PitchChordManager::EXPORT_FILEMODE_MIDI);
    juce::File dragged;
    panel().setExternalDragFunction ([&dragged] (const juce::File& file, juce::Component&) { dragged = file; });

    auto& a = lane (0);
    const auto from = centreOf (a.getLetterBounds());
    a.mouseDown (cellEvent (a, leftButton, from));
    a.mouseDrag (cellEvent (a, leftButton, from + juce::Point<float> (0.0f, 30.0f), from));
    a.mouseUp (cellEvent (a, leftButton, from + juce::Point<float> (0.0f, 30.0f), from));

    ASSERT_TRUE (dragged.existsAsFile());
    EXPECT_EQ (dragged.getFileExtension(), ".mid");
    EXPECT_EQ (panel().getShownLane(), 0);

    juce::FileInputStream in (dragged);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    juce::StringArray markers;
    int noteOns = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (auto* event : *midi.getTrack (t))
        {
            if (event->message.isTextMetaEvent() && event->message.getMetaEventType() == 6)
                markers.add (event->message.getTextFromTextMetaEvent());
            noteOns += event->message.isNoteOn() ? 1 : 0;
        }
    dragged.deleteFile();

    EXPECT_EQ (markers, (juce::StringArray { "Amin", "FMaj" }));
    EXPECT_EQ (noteOns, 6);

    // With Studio One clips chosen the same drag hands over a clip of the same notes.
    panel().setExportType (PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    dragged = juce::File();
    a.mouseDown (cellEvent (a, leftButton, from));
    a.mouseDrag (cellEvent (a, leftButton, from + juce::Point<float> (0.0f, 30.0f), from));
    a.mouseUp (cellEvent (a, leftButton, from + juce::Point<float> (0.0f, 30.0f), from));
    ASSERT_TRUE (dragged.existsAsFile());
    EXPECT_EQ (dragged.getFileExtension(), ".music");
    const auto clip = juce::parseXML (dragged);
    dragged.deleteFile();
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (clip->getTagName(), "MusicPerformance");
    int clipNotes = 0;
    std::function<void (const juce::XmlElement&)> countNotes = [&] (const juce::XmlElement& e) {
        clipNotes += e.hasTagName ("NoteEvent") ? 1 : 0;
        for (auto* child : e.getChildIterator())
            countNotes (*child);
    };
    countNotes (*clip);
    EXPECT_EQ (clipNotes, 6);

    // An empty lane exports nothing.
    dragged = juce::File();
    auto& b = lane (1);
    b.mouseDown (cellEvent (b, leftButton, from));
    b.mouseDrag (cellEvent (b, leftButton, from + juce::Point<float> (0.0f, 30.0f), from));
    EXPECT_EQ (dragged, juce::File());
}

// The progressions are the processor's: saved with the project, restored with the editor closed
// (shown when it opens) or open (shown at once), kept across closing and reopening.
TEST (AdvancedModeState, ProgressionsSavedRestoredAndShown)
{
    ScratchSettingsFolder settings;
    juce::MemoryBlock block;
    {
        auto processor = startedProcessor();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        auto& panel = dynamic_cast<NuboChordComponent_Advanced&> (*asEditor (editor.get()).getTopComponent().getPanel (Mode::advancedMode));
        twoChords (panel.getLanes());
        panel.getLanes().setLocked (0, 1, true);
        panel.setShownLane (2);
        block = saveState (*processor);
    }

    const auto expectShown = [] (juce::AudioProcessorEditor* editor) {
        auto& panel = dynamic_cast<NuboChordComponent_Advanced&> (*asEditor (editor).getTopComponent().getPanel (Mode::advancedMode));
        ASSERT_EQ (panel.getLanes().size (0), 2);
        EXPECT_EQ (panel.getLanes().getCell (0, 0)->chord.root, 69);
        EXPECT_TRUE (panel.getLanes().getCell (0, 1)->locked);
        EXPECT_EQ (panel.getShownLane(), 2);
    };

    auto closed = startedProcessor();
    closed->setStateInformation (block.getData(), (int) block.getSize());
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (closed->createEditorIfNeeded());
        expectShown (editor.get());
    }
    {
        std::unique_ptr<juce::AudioProcessorEditor> reopened (closed->createEditorIfNeeded());
        expectShown (reopened.get());
    }

    auto open = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (open->createEditorIfNeeded());
    auto& panel = dynamic_cast<NuboChordComponent_Advanced&> (*asEditor (editor.get()).getTopComponent().getPanel (Mode::advancedMode));
    EXPECT_EQ (panel.getLanes().size (0), 0);
    snapshot (*panel.getLane (0));
    EXPECT_FALSE (panel.getLane (0)->isImageOutOfDate());
    open->setStateInformation (block.getData(), (int) block.getSize());
    dispatchPendingMessages();
    expectShown (editor.get());
    EXPECT_TRUE (panel.getLane (0)->isImageOutOfDate());

    // A restore from another thread reaches the open panel through the message thread.
    auto fromThread = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> third (fromThread->createEditorIfNeeded());
    std::thread host ([&] { fromThread->setStateInformation (block.getData(), (int) block.getSize()); });
    host.join();
    dispatchPendingMessages();
    expectShown (third.get());
}

} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

TEST_F (AdvancedFixture, AChordDraggedFromTheChordButtonsOntoALaneIsAddedOrReplacesACell)
{
    auto& lanes = panel().getLanes();
    ProgressionCell c;
    c.length = 2.0;
    lanes.insert (0, 0, c);

    panel().setChordRootPitchNum (62);
    auto* cell = cellShowing (*panel()._getChordButton_B(), utf8Text (ChordToneTable::getEntry (ChordToneTable::minIndex).name));
    ASSERT_NE (cell, nullptr);

    const auto dragTo = [&] (juce::Rectangle<int> laneArea, ProgressionLane& l) {
        auto& info = *cell->getRouletButtonInfo();
        const auto target = l.localPointToGlobal (laneArea.getCentre());
        const auto at = cell->getLocalPoint (nullptr, target).toFloat();
        info.mouseEnter (cellEvent (*cell));
        cell->mouseDown (cellEvent (*cell, leftButton, { 5.0f, 5.0f }));
        panel().mouseUp (cellEvent (*cell, leftButton, at, juce::Point<float> { 5.0f, 5.0f }));
        cell->mouseUp (cellEvent (*cell, leftButton, at, juce::Point<float> { 5.0f, 5.0f }));
    };

    // Onto the empty cell: added.
    dragTo (lane (0).getCellBounds (1), lane (0));
    ASSERT_EQ (lanes.size (0), 2);
    EXPECT_EQ (lanes.getCell (0, 1)->chord.root, 62);
    EXPECT_EQ (lanes.getCell (0, 1)->chord.chordType, ChordToneTable::minIndex);

    // Onto a cell: its chord replaced, its length kept.
    dragTo (lane (0).getCellBounds (0), lane (0));
    ASSERT_EQ (lanes.size (0), 2);
    EXPECT_EQ (lanes.getCell (0, 0)->chord.root, 62);
    EXPECT_EQ (lanes.getCell (0, 0)->length, 2.0);

    // Let go outside the lanes: nothing.
    EXPECT_FALSE (panel().dropCurrentChordAt ({ 2, 2 }));
    EXPECT_EQ (lanes.size (0), 2);
}

/** A processor with its editor opened as a host opens it, Advanced Mode on show and A minor at
    the start of lane A. */
struct HostOpenedAdvancedMode
{
    ScratchSettingsFolder settings;
    std::unique_ptr<NuboChord2AudioProcessor> processor = startedProcessor();
    const juce::MemoryBlock stateBeforeTheEditor = saveState (*processor);
    std::unique_ptr<juce::AudioProcessorEditor> created { processor->createEditorIfNeeded() };
    NuboChordComponent_Advanced& panel = showWithAMinor();

    ~HostOpenedAdvancedMode()
    {
        created.reset();
        dispatchPendingMessages();
    }

private:
    NuboChordComponent_Advanced& showWithAMinor()
    {
        auto& top = asEditor (created.get()).getTopComponent();
        top.switchToMode (Mode::advancedMode);
        auto& advanced = dynamic_cast<NuboChordComponent_Advanced&> (*top.getPanel (Mode::advancedMode));
        ProgressionCell am;
        am.chord = { 69, ChordToneTable::minIndex, 0, 0 };
        advanced.getLanes().insert (0, 0, am);
        return advanced;
    }
};

TEST (AdvancedModeState, ARestoreWhileACellSoundsEndsIt)
{
    HostOpenedAdvancedMode rig;
    auto& processor = rig.processor;
    auto& panel = rig.panel;
    const auto& block = rig.stateBeforeTheEditor;

    panel.pressCell (0, 0);
    EXPECT_EQ (runBlock (*processor).size(), 3u);
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (withoutTimes (runBlock (*processor)),
               (Lines { "note-off A3 vel 100 ch 1", "note-off C4 vel 100 ch 1", "note-off E4 vel 100 ch 1" }));
    EXPECT_FALSE (panel.isPressing());
}

TEST (AdvancedModeState, FreeRunningPlaybackEndsOnARestoreAndWhenTheEditorCloses)
{
    HostOpenedAdvancedMode rig;
    auto& processor = rig.processor;
    auto& panel = rig.panel;
    const auto block = saveState (*processor);
    runBlock (*processor);

    const Lines chordOn { "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on E4 vel 100 ch 1" };
    const Lines chordOff { "note-off A3 vel 0 ch 1", "note-off C4 vel 0 ch 1", "note-off E4 vel 0 ch 1" };
    auto& strip = panel.getSuggestionStrip();
    const auto play = [&] {
        strip.mouseDown (cellEvent (strip, leftButton, strip.getPlayBounds().getCentre().toFloat()));
        strip.mouseUp (cellEvent (strip, leftButton, strip.getPlayBounds().getCentre().toFloat()));
        return withoutTimes (runBlock (*processor));
    };

    // A host restore with the editor open: the chord ends, nothing plays on, the lane is back.
    ASSERT_EQ (play(), chordOn);
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (withoutTimes (runBlock (*processor)), chordOff);
    EXPECT_TRUE (runBlock (*processor).empty());
    EXPECT_FALSE (panel.isPlaying());
    EXPECT_EQ (panel.getLanes().size (0), 1);

    // Closing the editor ends it too.
    ASSERT_EQ (play(), chordOn);
    rig.created.reset();
    dispatchPendingMessages();
    EXPECT_EQ (withoutTimes (runBlock (*processor)), chordOff);
    EXPECT_TRUE (runBlock (*processor).empty());
}

} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

// The player takes a start at its next block: until then the panel keeps following, and a second
// click stops instead of starting again.
TEST_F (AdvancedFixture, PlayControlBeforeThePlayerTookTheStart)
{
    twoChords (panel().getLanes());
    auto& strip = panel().getSuggestionStrip();

    click (strip, centreOf (strip.getPlayBounds()));
    panel().followPlayback(); // no block yet
    EXPECT_TRUE (panel().isFollowingPlayback());
    click (strip, centreOf (strip.getPlayBounds()));
    EXPECT_EQ (newestPost(), "Stop");
    runBlock (*processor);
    panel().followPlayback();
    const auto offs = runBlock (*processor);
    EXPECT_FALSE (panel().isPlaying());
    EXPECT_EQ (offs.size(), 3u); // the one block's chord ended
    panel().followPlayback();
    EXPECT_FALSE (panel().isFollowingPlayback());

    // Started again: once the block took it, the control shows it (its image painted anew).
    click (strip, centreOf (strip.getPlayBounds()));
    runBlock (*processor);
    snapshot (strip);
    panel().followPlayback();
    EXPECT_TRUE (strip.isImageOutOfDate());
    EXPECT_TRUE (panel().isPlaying());
}

} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

// A long lane keeps its cells readable and scrolls: at the smallest size sixteen chords do not
// squeeze, the wheel brings the rest into view, and the lit cell is scrolled to.
TEST_F (AdvancedFixture, ALongLaneScrollsInsteadOfSqueezing)
{
    panel().setBounds (0, 30, 400, 216);
    auto& lanes = panel().getLanes();
    auto& a = lane (0);

    for (int i = 0; i < 16; ++i)
    {
        ProgressionCell c;
        c.chord.root = 60 + i % 12;
        lanes.insert (0, i, c);
    }

    const int shown = a.getVisibleCellCount();
    EXPECT_LT (shown, 17);
    EXPECT_GE (a.getCellBounds (a.getFirstShownCell()).getWidth(), 38);
    // Grown by inserts: the end is on show, the first cells are not.
    EXPECT_FALSE (a.getCellBounds (16).isEmpty());
    EXPECT_TRUE (a.getCellBounds (0).isEmpty());
    EXPECT_EQ (a.findTargetAt (a.getCellBounds (16).getCentre()).part, ProgressionLane::Part::emptyCell);

    // As a roulette: one record per chord, the window starting at the first cell on show.
    ASSERT_EQ (a.getButtonInfos().size(), 16);
    EXPECT_EQ (a.getButtonInfos()[13]->m_name, panel().cellChordName (*lanes.getCell (0, 13)));
    EXPECT_EQ (a.getButtonInfos()[0]->m_name, "CMaj");
    EXPECT_EQ (a.getCurrentStartIndex(), a.getFirstShownCell());
    EXPECT_EQ (a.getVisibleNum(), shown);
    EXPECT_TRUE (a.getButtonComponents().isEmpty());

    // The wheel without a modifier scrolls back to the start.
    for (int i = 0; i < 20; ++i)
        a.mouseWheelMove (cellEvent (a, {}, centreOf (a.getCellBounds (a.getFirstShownCell()))), wheel (1.0f));
    EXPECT_EQ (a.getFirstShownCell(), 0);
    EXPECT_EQ (a.getCurrentStartIndex(), 0);
    EXPECT_FALSE (a.getCellBounds (0).isEmpty());
    EXPECT_EQ (a.findTargetAt (a.getCellBounds (0).getCentre()), (ProgressionLane::Target { ProgressionLane::Part::cell, 0 }));
    EXPECT_EQ (lanes.getCell (0, 0)->chord.root, 60);

    // A cell lit out of view is scrolled to.
    a.setLitCell (15);
    EXPECT_FALSE (a.getCellBounds (15).isEmpty());
}

} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

//==============================================================================
/** A host that gives a tempo and does not play. */
struct TempoOnlyHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (false);
        return info;
    }

    double bpm = 90.0;
};

/** Advanced Mode on show with the MIDI-keyboard switch on "Listen". */
struct PlayedChordFixture : public AdvancedFixture
{
    void SetUp() override
    {
        AdvancedFixture::SetUp();
        auto& selector = top().getInformationPage().getKeyboardChordSelector();
        selector.setBounds (0, 0, 400, 20);
        const int option = InformationPanel::KeyboardChordSelector::optionOfMode (4);
        selector.mouseUp (mouseEventAt (selector, selector.getBoundsOfOption (option).getCentre().toFloat()));
        ASSERT_TRUE (editor->isListening());
    }

    /** Holds pitches from atMs until untilMs (the watcher's clock), each change seen by one poll. */
    void hold (std::vector<int> pitches, double atMs, double untilMs)
    {
        std::vector<std::pair<int, juce::MidiMessage>> ons, offs;

        for (auto p : pitches)
        {
            ons.push_back ({ 0, juce::MidiMessage::noteOn (1, p, (juce::uint8) 100) });
            offs.push_back ({ 0, juce::MidiMessage::noteOff (1, p, (juce::uint8) 0) });
        }

        runBlock (*processor, ons);
        editor->getPlayedChordWatcher().poll (atMs, 0);
        runBlock (*processor, offs);
        editor->getPlayedChordWatcher().poll (untilMs, 0);
    }

    std::vector<std::pair<ChordChoice, double>> laneA()
    {
        std::vector<std::pair<ChordChoice, double>> out;
        for (const auto& cell : panel().getLanes().getLane (0))
            out.push_back ({ cell.chord, cell.length });
        return out;
    }
};

TEST_F (PlayedChordFixture, CaptureAppendsReleasedChordsOnTheBeatGrid)
{
    const int maj = ChordToneTable::indexOf ("Maj"), seventh = ChordToneTable::indexOf ("7"), minor = ChordToneTable::indexOf ("min");
    ASSERT_GE (maj, 0);
    ASSERT_GE (minor, 0);

    // Capture off: played chords add nothing.
    hold ({ 60, 64, 67 }, 0.0, 2000.0);
    EXPECT_TRUE (laneA().empty());

    auto& strip = panel().getSuggestionStrip();
    click (strip, centreOf (strip.getCaptureBounds()));
    ASSERT_TRUE (panel().isCapturing());
    EXPECT_EQ (newestPost(), "Capture : On");

    // No host tempo yet: 120 bpm, a quarter note is 500 ms.
    hold ({ 48, 60, 64, 67 }, 3000.0, 5010.0); // C major, root doubled, 2010 ms: one bar
    hold ({ 55, 59, 62, 65 }, 6000.0, 7030.0); // G7, 1030 ms: a half note
    hold ({ 52, 55, 60 }, 8000.0, 8380.0);     // C major over E, 380 ms: three sixteenths
    hold ({ 60, 61, 62 }, 9000.0, 10000.0);    // no reading: not captured
    hold ({ 60, 67 }, 11000.0, 12000.0);       // two notes: not captured
    hold ({ 57, 60, 64 }, 13000.0, 13040.0);   // A minor, 40 ms: the shortest length, a sixteenth

    const std::vector<std::pair<ChordChoice, double>> expected {
        { { 48, maj, 0, 0 }, 4.0 }, { { 55, seventh, 0, 0 }, 2.0 }, { { 60, maj, 1, 0 }, 0.75 }, { { 57, minor, 0, 0 }, 0.25 }
    };
    EXPECT_EQ (laneA(), expected);
    EXPECT_TRUE (newestPost().startsWith ("Captured : A4 : Am")) << newestPost();

    // The tempo the host gives: 90 bpm, a quarter note is 666.7 ms.
    TempoOnlyHead head;
    processor->setPlayHead (&head);
    runBlock (*processor);
    hold ({ 62, 65, 69 }, 20000.0, 21340.0); // D minor, 1340 ms: a half note
    processor->setPlayHead (nullptr);
    ASSERT_EQ (laneA().size(), 5u);
    EXPECT_EQ (laneA().back(), (std::pair<ChordChoice, double> { { 62, minor, 0, 0 }, 2.0 }));

    // Captured chords are ordinary edits: one undo takes the last away. Switched off, nothing
    // more is added.
    EXPECT_TRUE (panel().getLanes().undo());
    EXPECT_EQ (laneA().size(), 4u);
    click (strip, centreOf (strip.getCaptureBounds()));
    EXPECT_FALSE (panel().isCapturing());
    hold ({ 60, 64, 67 }, 30000.0, 32000.0);
    EXPECT_EQ (laneA().size(), 4u);
}

TEST_F (PlayedChordFixture, CaptureGoesIntoTheLaneOnShowOnlyWhileThePanelIsShown)
{
    panel().setShownLane (2);
    panel().setCapturing (true);
    hold ({ 60, 64, 67 }, 0.0, 1000.0);
    ASSERT_EQ (panel().getLanes().size (2), 1);
    EXPECT_EQ (panel().getLanes().getCell (2, 0)->length, 2.0);

    top().switchToMode (Mode::defaultMode);
    hold ({ 60, 64, 67 }, 2000.0, 3000.0);
    EXPECT_EQ (panel().getLanes().size (2), 1);
}

TEST_F (PlayedChordFixture, ThePopupTakesThePlayedChordAsThePanelsChord)
{
    const auto itemEnabled = [this] {
        for (juce::PopupMenu::MenuItemIterator it (lastMenu, true); it.next();)
            if (it.getItem().itemID == Popup::takePlayedChord)
                return it.getItem().isEnabled;
        ADD_FAILURE() << "no item";
        return false;
    };

    // Nothing played yet: the item is there but disabled.
    chooseFromPopup (0, 0, 0);
    EXPECT_FALSE (itemEnabled());

    // E minor over G, spread: the inversion that puts G lowest, its lowest tone at the played G.
    runBlock (*processor, { { 0, juce::MidiMessage::noteOn (1, 43, (juce::uint8) 100) }, { 0, juce::MidiMessage::noteOn (1, 59, (juce::uint8) 100) }, { 0, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) } });
    editor->getPlayedChordWatcher().poll (0.0, 0);

    chooseFromPopup (0, 0, Popup::takePlayedChord);
    EXPECT_TRUE (itemEnabled());
    juce::String text;
    ASSERT_TRUE (menuHasItem (lastMenu, Popup::takePlayedChord, &text));
    EXPECT_EQ (text, "Take the played chord");

    EXPECT_EQ (panel().getChordName(), "min");
    EXPECT_EQ (panel().getChordRootPitchNum() % 12, 4);
    EXPECT_EQ (panel().getChordInvertType(), Define_ChordName::getChordTypeList()[1]);
    EXPECT_EQ (panel().currentChordAsCell().chord.inversion, 1);
    EXPECT_EQ (panel().getBassPitchNumberFromChordTone(), 43);
    EXPECT_TRUE (newestPost().startsWith ("Played chord : Emin")) << newestPost();
    EXPECT_EQ (panel().getLanes().size (0), 0); // the lane itself is not changed

    top().switchLanguage();
    chooseFromPopup (0, 0, 0);
    ASSERT_TRUE (menuHasItem (lastMenu, Popup::takePlayedChord, &text));
    EXPECT_EQ (text, utf8Text (u8"弾いたコードを取り込む"));
}
} // namespace

namespace
{
using namespace nubo;
using namespace nubo::test;

// One click on the A→D switch plays the lanes in a row (C, the empty one, is skipped) and the lit
// cell moves from lane to lane as processBlock plays.
TEST_F (AdvancedFixture, TheAToDSwitchPlaysTheLanesInARowAndTheLightFollows)
{
    twoChords (panel().getLanes()); // A: Am, F
    ProgressionCell c;
    c.chord = { 60, ChordToneTable::majIndex, 0, 0 };
    panel().getLanes().insert (1, 0, c); // B: C
    ProgressionCell g;
    g.chord = { 67, ChordToneTable::majIndex, 0, 0 };
    panel().getLanes().insert (3, 0, g); // D: G
    runBlock (*processor);

    auto& strip = panel().getSuggestionStrip();
    click (strip, centreOf (strip.getChainBounds()));
    EXPECT_TRUE (processor->getProgressionModel().getSet().chained);
    EXPECT_EQ (newestPost(), utf8Text (u8"Playing A→D in a row"));
    click (strip, centreOf (strip.getPlayBounds()));
    EXPECT_EQ (newestPost(), utf8Text (u8"Play : A→D"));

    // A bar at 120 bpm is two seconds: note-ons of every chord in turn, each lit in its own lane
    // (C, empty, skipped).
    std::vector<std::pair<int, int>> lit;
    Lines heard;

    for (int i = 0; i < 4 * 200; ++i)
    {
        for (auto& line : withoutTimes (runBlock (*processor)))
            if (line.find ("note-on") != std::string::npos)
                heard.push_back (line);

        panel().followPlayback();
        std::pair<int, int> now { -1, -1 };
        for (int l = 0; l < 4; ++l)
            if (lane (l).getLitCell() >= 0)
                now = { l, lane (l).getLitCell() };
        if (lit.empty() || lit.back() != now)
            lit.push_back (now);
    }

    // Four bars, then the loop starts again at A.
    EXPECT_EQ (lit, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 3, 0 }, { 0, 0 } }));
    EXPECT_EQ (heard, (Lines { "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on E4 vel 100 ch 1", "note-on F3 vel 100 ch 1", "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on C3 vel 100 ch 1", "note-on E3 vel 100 ch 1", "note-on G3 vel 100 ch 1", "note-on G3 vel 100 ch 1", "note-on B3 vel 100 ch 1", "note-on D4 vel 100 ch 1", "note-on A3 vel 100 ch 1", "note-on C4 vel 100 ch 1", "note-on E4 vel 100 ch 1" }));

    // One more click plays the lane on show alone again.
    click (strip, centreOf (strip.getChainBounds()));
    EXPECT_FALSE (processor->getProgressionModel().getSet().chained);
}
} // namespace
