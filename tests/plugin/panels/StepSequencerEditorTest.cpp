#include "panels/AnalysisKeyboard.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "panels/NuboChordComponent_CircleOfFifth.h"
#include "panels/StepSequencerEditor.h"
#include "performance/StepPattern.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"
#include "support/Observed.h"
#include "widgets/RYBColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;
namespace Names = STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;
using Part = StepSequencerEditor::Part;

struct TempoHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        return info;
    }
};

/** A Default Mode panel (or another) at 647 × 369 with its step editor, the menus it opens
    recorded instead of shown. */
template <typename PanelType = NuboChordComponent_ButtonMode, int panelArgument = 7>
struct StepRig : BasicPanelRig<PanelType, panelArgument>
{
    StepRig()
    {
        editor().setMenuShower ([this] (juce::PopupMenu menu, std::function<void (int)> apply) {
            shownMenu = std::move (menu);
            applyMenu = std::move (apply);
            ++menusShown;
        });
    }

    StepSequencerEditor& editor() { return *this->panel->getStepSequencerEditor(); }
    StepSequencer_Bass& pattern() { return editor().getPattern(); }

    juce::Point<float> centreOf (juce::Rectangle<int> area) { return area.getCentre().toFloat(); }
    juce::Point<float> stepCentre (int i) { return centreOf (editor().getLevelArea (i)); }

    void wheelAt (juce::Point<float> at, float deltaY) { editor().mouseWheelMove (mouseEventAt (editor(), at), wheel (deltaY)); }

    void clickAt (juce::Point<float> at, juce::ModifierKeys button = leftButton)
    {
        editor().mouseDown (dragEvent (editor(), at, at, button));
        editor().mouseUp (dragEvent (editor(), at, at, button));
    }

    void dragFrom (juce::Point<float> from, float dy)
    {
        editor().mouseDown (dragEvent (editor(), from, from));
        editor().mouseDrag (dragEvent (editor(), from, from.translated (0.0f, dy)));
        editor().mouseUp (dragEvent (editor(), from, from.translated (0.0f, dy)));
    }

    /** The items of the last menu: text, ticked. */
    std::vector<std::pair<juce::String, bool>> menuItems()
    {
        std::vector<std::pair<juce::String, bool>> items;

        for (juce::PopupMenu::MenuItemIterator it (shownMenu); it.next();)
            items.emplace_back (it.getItem().text, it.getItem().isTicked);

        return items;
    }

    juce::PopupMenu shownMenu;
    std::function<void (int)> applyMenu;
    int menusShown = 0;
};

using DefaultRig = StepRig<>;

//==============================================================================
// Each gesture changes what it says, marks the pattern for a new layout and posts what it did.
TEST (StepSequencerEditor, GesturesEditThePatternAndPostTheirChange)
{
    // What a case saw: one value, or several when it looks at a menu and what choosing from it did.
    using Seen = std::vector<Observed>;

    struct Case
    {
        const char* what;
        std::function<void (DefaultRig&)> gesture;
        std::function<Seen (DefaultRig&)> observed;
        Seen expected;
        juce::String posted;
        int menus;
    };

    const auto typeOf = [] (DefaultRig& r, int i) { return StepPattern::getStepType (r.pattern(), i); };

    // The text and tick of a menu item, "none" past the end.
    const auto itemOf = [] (const std::vector<std::pair<juce::String, bool>>& items, size_t i) {
        return i < items.size() ? items[i].first + (items[i].second ? " ticked" : " unticked") : juce::String ("none");
    };

    const Case cases[] = {
        { "wheel up over a rest wraps to the first type", [] (DefaultRig& r) { r.wheelAt (r.stepCentre (2), 1.0f); }, [&] (DefaultRig& r) { return Seen { typeOf (r, 2) }; }, { "NoteOn" }, "Step 3 Type : NoteOn", 0 },
        { "wheel down over a chord step", [] (DefaultRig& r) { r.wheelAt (r.stepCentre (0), -1.0f); }, [&] (DefaultRig& r) { return Seen { typeOf (r, 0) }; }, { "Inversion3" }, "Step 1 Type : Inversion3", 0 },
        { "click: the types, the step's own ticked; choosing one sets it",
          [] (DefaultRig& r) {
              r.clickAt (r.stepCentre (1));
              r.applyMenu (4);
          },
          [&] (DefaultRig& r) {
              const auto items = r.menuItems();
              const bool firstTicked = ! items.empty() && items[0].second;
              return Seen { (int) items.size(), itemOf (items, 6), firstTicked ? "first ticked" : "first unticked", typeOf (r, 1) };
          },
          { 8, "Continue ticked", "first unticked", "Inversion2" },
          "Step 2 Type : Inversion2",
          1 },
        { "vertical drag down by half the bar's reach halves the level",
          [] (DefaultRig& r) { r.dragFrom (r.stepCentre (0), (float) (r.editor().getLevelArea (0).getHeight() / 2)); },
          [] (DefaultRig& r) {
              const double range = r.editor().getLevelArea (0).getHeight();
              const double wanted = std::round ((1.0 - (double) (int) (range / 2) / range) * 100.0) / 100.0;
              const auto level = StepPattern::getStepLevel (r.pattern(), 0);

              if (level != wanted)
                  return Seen { "level " + juce::String (level) + ", wanted " + juce::String (wanted) };

              if (! (wanted < 0.55 && wanted > 0.45))
                  return Seen { "wanted level " + juce::String (wanted) + " is not about half" };

              return Seen { "about half, as wanted" };
          },
          { "about half, as wanted" },
          "",
          0 },
        { "right-click on a chord step: the note orders, Sync ticked; choosing Top gives the step its own",
          [] (DefaultRig& r) {
              r.clickAt (r.stepCentre (3), rightButton);
              r.applyMenu (6);
          },
          [&] (DefaultRig& r) {
              const auto items = r.menuItems();
              return Seen { (int) items.size(), itemOf (items, 0), StepPattern::getStepNoteOrder (r.pattern(), 3) };
          },
          { 7, "Sync ticked", "Top" },
          "Step 4 Note Order : Top",
          1 },
        { "wheel up over the step count", [] (DefaultRig& r) { r.wheelAt (r.centreOf (r.editor().getStepCountBounds()), 1.0f); }, [] (DefaultRig& r) { return Seen { r.pattern().getStepCount() }; }, { 9 }, "Step Count : 9", 0 },
        { "drag up over the step count, a step per 10 pixels",
          [] (DefaultRig& r) { r.dragFrom (r.centreOf (r.editor().getStepCountBounds()), -30.0f); },
          [] (DefaultRig& r) { return Seen { r.pattern().getStepCount() }; },
          { 11 },
          "Step Count : 11",
          0 },
        { "click on the step count: 1 to 32",
          [] (DefaultRig& r) {
              r.clickAt (r.centreOf (r.editor().getStepCountBounds()));
              r.applyMenu (32);
          },
          [&] (DefaultRig& r) {
              const auto items = r.menuItems();
              return Seen { (int) items.size(), itemOf (items, 7).fromLastOccurrenceOf (" ", false, false), r.pattern().getStepCount() };
          },
          { 32, "ticked", 32 },
          "Step Count : 32",
          1 },
        { "wheel up over the step length", [] (DefaultRig& r) { r.wheelAt (r.centreOf (r.editor().getStepLengthBounds()), 1.0f); }, [] (DefaultRig& r) { return Seen { r.pattern().getStepLength() }; }, { 0.25 }, "Step Length : 16TH", 0 },
        { "click on the step length: BAR",
          [] (DefaultRig& r) {
              r.clickAt (r.centreOf (r.editor().getStepLengthBounds()));
              r.applyMenu (1);
          },
          [&] (DefaultRig& r) {
              const auto items = r.menuItems();
              return Seen { (int) items.size(), itemOf (items, 3).fromLastOccurrenceOf (" ", false, false), r.pattern().getStepLength() };
          },
          { 5, "ticked", 4.0 },
          "Step Length : BAR",
          1 },
    };

    for (const auto& c : cases)
    {
        DefaultRig rig;
        int changes = 0;
        rig.panel->onStepSequencerChanged = [&changes] { ++changes; };
        rig.pattern().getQnTimingData();
        ASSERT_FALSE (rig.pattern().layoutDirty);

        c.gesture (rig);

        EXPECT_EQ (c.observed (rig), c.expected) << c.what;
        EXPECT_TRUE (rig.pattern().layoutDirty) << c.what;
        EXPECT_EQ (rig.menusShown, c.menus) << c.what;
        EXPECT_GE (changes, 1) << c.what;

        if (c.posted.isNotEmpty())
        {
            EXPECT_EQ (rig.strip.newest(), c.posted) << c.what;
        }
    }
}

// Gestures that have nothing to change leave the pattern alone: a right-click on a rest (no note
// order to give it), a drag on a tie (no level of its own), a dismissed menu.
TEST (StepSequencerEditor, GesturesWithoutEffectChangeNothing)
{
    DefaultRig rig;
    const auto before = StepPattern::toText (rig.pattern(), true);

    rig.clickAt (rig.stepCentre (2), rightButton);
    EXPECT_EQ (rig.menusShown, 0);
    rig.dragFrom (rig.stepCentre (1), 30.0f);
    rig.clickAt (rig.stepCentre (0));
    ASSERT_EQ (rig.menusShown, 1);
    rig.applyMenu (0);

    EXPECT_EQ (StepPattern::toText (rig.pattern(), true), before);
}

TEST (StepSequencerEditor, PointingAtAStepDescribesIt)
{
    DefaultRig rig;
    StepPattern::setStepNoteOrder (rig.pattern(), 3, "Bass");

    rig.editor().mouseMove (mouseEventAt (rig.editor(), rig.stepCentre (3)));
    EXPECT_EQ (rig.strip.newest(), "Step 4 : Sync  Level : 75  Note Order : Bass");
    rig.editor().mouseMove (mouseEventAt (rig.editor(), rig.stepCentre (1)));
    EXPECT_EQ (rig.strip.newest(), "Step 2 : Continue");
    rig.editor().mouseMove (mouseEventAt (rig.editor(), rig.centreOf (rig.editor().getStepLengthBounds())));
    EXPECT_EQ (rig.strip.newest(), "Step Length : 8TH");

    EnglishAfterTest english;
    Define_ChordName::m_laguageMode = 0;
    PitchNameInfo::m_laguageMode = 0;
    rig.editor().mouseMove (mouseEventAt (rig.editor(), rig.stepCentre (3)));
    EXPECT_EQ (rig.strip.newest(), utf8Text (u8"Step 4 : 同期  Level : 75  Note Order : ベース音"));
}

//==============================================================================
// The icon's toggle swaps keyboard and step editor and switches the chord block to six rows (chord
// button A three) with the strip at 0.95 of D6; switching back restores the seven-row layout.
TEST (StepSequencerEditor, StepModeSwapsTheStripAndTheChordBlockLayout)
{
    const auto check = [] (NuboChordComponent_Base& panel, juce::Component& keyboard, juce::Rectangle<int> editorBounds,
                           juce::Rectangle<int> buttonA, int countA, int countB) {
        auto* editor = panel._getStepSequencerComp();
        ASSERT_NE (editor, nullptr);
        EXPECT_FALSE (editor->isVisible());

        panel.toggleStepSequencerMode();
        EXPECT_TRUE (editor->isVisible());
        EXPECT_FALSE (keyboard.isVisible());
        EXPECT_TRUE (panel.isStepSequencerModeOn());
        EXPECT_EQ (editor->getBounds(), editorBounds);
        EXPECT_EQ (panel._getChordButton_A()->getBounds(), buttonA);
        EXPECT_EQ (panel._getChordButton_A()->getVisibleNum(), countA);
        EXPECT_EQ (panel._getChordButton_B()->getVisibleNum(), countB);
        EXPECT_EQ (panel._getChordButton_C()->getVisibleNum(), countB);
        EXPECT_EQ (panel.getVisibleEntryCount(), 6);

        panel.toggleStepSequencerMode();
        EXPECT_FALSE (editor->isVisible());
        EXPECT_TRUE (keyboard.isVisible());
    };

    {
        StepRig<> rig;
        check (*rig.panel, *rig.panel->_getPitchNameButton(), { 0, 236, 647, 133 }, { 0, 117, 161, 119 }, 3, 6);
        EXPECT_EQ (rig.panel->_getPitchNameButton()->getBounds(), juce::Rectangle<int> (0, 271, 647, 98));
        EXPECT_EQ (rig.panel->_getChordButton_A()->getVisibleNum(), 4);
        EXPECT_EQ (rig.panel->_getChordButton_B()->getVisibleNum(), 7);
        EXPECT_EQ (rig.panel->getVisibleEntryCount(), 7);
    }
    {
        StepRig<NuboChordComponent_Analysis, 7> rig;
        check (*rig.panel, *rig.panel->getAnalysisKeyboard(), { 0, 236, 647, 133 }, { 0, 117, 161, 119 }, 3, 6);
    }
    {
        // Circle Of Fifth Mode: three chord buttons right of the wheel column, all six rows.
        StepRig<NuboChordComponent_CircleOfFifth, 7> rig;
        check (*rig.panel, *rig.panel->_getPitchNameButton(), { 0, 236, 647, 133 }, { 162, 0, 161, 236 }, 6, 6);
    }
    {
        // Analysis Mode 2 keeps its counts; the editor takes both keyboards' place.
        StepRig<NuboChordComponent_AnalysisDouble, 6> rig;
        check (*rig.panel, *rig.panel->getSecondAnalysisKeyboard(), { 0, 228, 647, 141 }, { 0, 114, 161, 114 }, 3, 6);
        EXPECT_TRUE (rig.panel->getAnalysisKeyboard()->isVisible());
    }
}

//==============================================================================
/** A Default Mode panel at 120 bpm on 48 kHz, its MIDI written on the quarter-note grid. */
struct PlayRig : StepRig<>
{
    static constexpr int blockSize = 64;
    static constexpr int samplesPerQuarter = 24000;

    PlayRig()
    {
        processor->setPlayHead (&head);
        panel->toggleStepSequencerMode();
    }

    ~PlayRig() { processor->setPlayHead (nullptr); }

    /** Runs quarters × 24000 samples; each message as "q: message", q the quarter note it falls
        on (messages leave at their sample, or at the start of the block they fall in). */
    Lines play (double quarters)
    {
        Lines lines;
        const auto samples = (long) (quarters * samplesPerQuarter);

        for (long n = 0; n < samples; n += blockSize, elapsed += blockSize)
        {
            juce::AudioBuffer<float> audio (2, blockSize);
            audio.clear();
            juce::MidiBuffer midi;
            processor->processBlock (audio, midi);

            for (const auto meta : midi)
                lines.push_back (std::to_string ((elapsed + meta.samplePosition + blockSize) / samplesPerQuarter) + ": "
                                 + describe (meta.getMessage()));
        }

        return lines;
    }

    One_RouletButton_Info& majCell()
    {
        auto* cell = cellShowing (buttonB(), "Maj");
        EXPECT_NE (cell, nullptr);
        return *cell->getRouletButtonInfo();
    }

    void press()
    {
        auto& record = majCell();
        record.mouseEnter (cellEvent (*record.m_component));
        record.mouseDown (cellEvent (*record.m_component, leftButton));
    }

    void release() { majCell().mouseUp (cellEvent (*majCell().m_component)); }

    TempoHead head;
    long elapsed = 0;
};

// Four quarter-note steps edited by their gestures: a chord, a tie, a rest and a first inversion
// (E2 G2 C3) with its own note order ("Bass,Top": E2 and C3 only) at half the level. A press plays them on the beat
// grid at the host's tempo, round and round; the release stops the sounding step.
TEST (StepSequencerEditor, EditedPatternPlaysThroughProcessBlockOnTheBeatGrid)
{
    PlayRig rig;
    auto& editor = rig.editor();

    editor.chooseStepCount (4);
    editor.chooseStepLength ("4TH");
    editor.chooseStepType (0, Names::STEP_VARIATION_NOTE_Normal);
    editor.chooseStepType (1, Names::STEP_VARIATION_NOTE_CONTINUE);
    editor.chooseStepType (2, Names::STEP_VARIATION_NOTE_OFF);
    editor.chooseStepType (3, Names::STEP_VARIATION_NOTE_Inversion1);
    editor.chooseStepLevel (3, 0.5);
    editor.chooseStepNoteOrder (3, "Bass,Top");

    rig.press();
    EXPECT_TRUE (rig.processor->getSequencer().isRunning());
    EXPECT_EQ (rig.processor->getSequencer().getNumEvents(), 2);

    EXPECT_EQ (rig.play (4.5), (Lines {
                                   "0: note-on C3 vel 100 ch 1",
                                   "0: note-on E3 vel 100 ch 1",
                                   "0: note-on G3 vel 100 ch 1",
                                   "2: note-off C3 vel 100 ch 1",
                                   "2: note-off E3 vel 100 ch 1",
                                   "2: note-off G3 vel 100 ch 1",
                                   "3: note-on E2 vel 50 ch 1",
                                   "3: note-on C3 vel 50 ch 1",
                                   "4: note-off E2 vel 50 ch 1",
                                   "4: note-off C3 vel 50 ch 1",
                                   "4: note-on C3 vel 100 ch 1",
                                   "4: note-on E3 vel 100 ch 1",
                                   "4: note-on G3 vel 100 ch 1",
                               }));

    rig.release();
    EXPECT_FALSE (rig.processor->getSequencer().isRunning());
    EXPECT_EQ (withoutTimes (rig.play (1.0)), (Lines { "note-off C3 vel 100 ch 1", "note-off E3 vel 100 ch 1", "note-off G3 vel 100 ch 1" }));
    EXPECT_TRUE (rig.play (2.0).empty());
}

// Without step mode a press plays the plain chord and starts nothing.
TEST (StepSequencerEditor, OutsideStepModeAPressPlaysThePlainChord)
{
    PlayRig rig;
    rig.panel->toggleStepSequencerMode();
    ASSERT_FALSE (rig.panel->isStepSequencerModeOn());

    rig.press();
    EXPECT_FALSE (rig.processor->getSequencer().isRunning());
    EXPECT_FALSE (rig.editor().isFollowingPlayback());
    EXPECT_EQ (withoutTimes (rig.play (0.1)), (Lines { "note-on C3 vel 100 ch 1", "note-on E3 vel 100 ch 1", "note-on G3 vel 100 ch 1" }));
    rig.release();
    EXPECT_EQ (rig.play (0.1).size(), 3u);
}

// While the pattern plays the step being played is highlighted in lime, following the audio
// thread's position; nothing follows while it is stopped.
TEST (StepSequencerEditor, PlayingStepIsHighlightedOnlyWhilePlaying)
{
    PlayRig rig;
    auto& editor = rig.editor();
    EXPECT_FALSE (editor.isFollowingPlayback());
    EXPECT_EQ (editor.getPlayingStep(), -1);

    rig.press();
    EXPECT_TRUE (editor.isFollowingPlayback());
    EXPECT_EQ (editor.getPlayingStep(), 0);

    // The default pattern: eighths. 1.8 quarter notes in: step 3.
    rig.play (1.8);
    editor.followPlayback();
    EXPECT_EQ (editor.getPlayingStep(), 3);

    const auto image = snapshot (editor);
    EXPECT_GT (countPixels (image, editor.getStepBounds (3), juce::Colours::lime), 50);
    EXPECT_EQ (countPixels (image, editor.getStepBounds (2), juce::Colours::lime), 0);

    // Around the loop: 4.3 quarter notes from the start is step 0 again.
    rig.play (2.5);
    editor.followPlayback();
    EXPECT_EQ (editor.getPlayingStep(), 0);

    rig.release();
    EXPECT_FALSE (editor.isFollowingPlayback());
    EXPECT_EQ (editor.getPlayingStep(), -1);
    EXPECT_EQ (countPixels (snapshot (editor), editor.getStepBounds (0), juce::Colours::lime), 0);

    // A sequencer stopped from elsewhere (another panel's release) ends the following too.
    rig.press();
    rig.processor->getSequencer().stopSequence();
    editor.followPlayback();
    EXPECT_FALSE (editor.isFollowingPlayback());
}

// Hiding a panel while its pattern plays (a mode switch, the editor closing) stops the pattern.
TEST (StepSequencerEditor, HidingThePanelStopsItsPattern)
{
    PlayRig rig;
    rig.press();
    rig.play (0.5);
    rig.panel->setVisible (false);

    EXPECT_FALSE (rig.processor->getSequencer().isRunning());
    EXPECT_FALSE (rig.panel->isPlayingPattern());
    EXPECT_EQ (withoutTimes (rig.play (0.5)), (Lines { "note-off C3 vel 100 ch 1", "note-off E3 vel 100 ch 1", "note-off G3 vel 100 ch 1" }));
}

// The picture changes only where it should: an edit repaints from the pattern, the language of
// the labels follows the switch.
/** Fills and frees blocks of every size around bytes, so that images allocated next without
    clearing are likely to start with 0xff bytes rather than fresh zeros. */
void leaveGarbageInFreedMemory (size_t bytes)
{
    std::vector<void*> blocks;

    for (size_t size = bytes / 2; size <= bytes * 2; size += 16)
        if (auto* block = std::malloc (size))
        {
            std::memset (block, 0xff, size);
            blocks.push_back (block);
        }

    for (auto* block : blocks)
        std::free (block);
}

TEST (StepSequencerEditor, StepFacesDoNotShowWhatTheMemoryHeldBefore)
{
    DefaultRig rig;
    auto& editor = rig.editor();
    rig.panel->toggleStepSequencerMode();
    const auto first = snapshot (editor);

    // A new size draws the faces again into new images, made over memory full of garbage.
    const auto bounds = editor.getBounds();
    editor.setBounds (bounds.withWidth (bounds.getWidth() - 8));
    const auto cell = editor.getStepBounds (0);
    leaveGarbageInFreedMemory ((size_t) (cell.getWidth() * cell.getHeight() * 4));
    snapshot (editor);
    editor.setBounds (bounds);
    leaveGarbageInFreedMemory ((size_t) (cell.getWidth() * cell.getHeight() * 4));
    const auto second = snapshot (editor);

    EXPECT_EQ (differingPixels (first, second), 0);
}

TEST (StepSequencerEditor, EditsAndLanguageSwitchesRedrawTheImage)
{
    DefaultRig rig;
    auto& editor = rig.editor();
    rig.panel->toggleStepSequencerMode();

    snapshot (editor);
    EXPECT_FALSE (editor.isImageOutOfDate());

    const auto before = snapshot (editor);
    editor.chooseStepType (2, Names::STEP_VARIATION_NOTE_Normal);
    EXPECT_TRUE (editor.isImageOutOfDate());
    const auto after = snapshot (editor);
    EXPECT_FALSE (editor.isImageOutOfDate());

    // A rest's dark face becomes a chord step's light one, with a green level bar.
    const auto centre = editor.getLevelArea (2).getCentre();
    EXPECT_NE (before.getPixelAt (centre.x, centre.y), after.getPixelAt (centre.x, centre.y));
    EXPECT_GT (countPixels (after, editor.getLevelArea (2), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour), 100);
    EXPECT_EQ (countPixels (before, editor.getLevelArea (2), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour), 0);

    EnglishAfterTest english;
    Define_ChordName::m_laguageMode = 0;
    EXPECT_TRUE (editor.isImageOutOfDate());
}

} // namespace
