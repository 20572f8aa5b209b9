/*
 * Tests RouletteButton, a control that shows a window onto a cyclic list of named records through
 * a fixed set of cell components. Records repeat the names until there are at least as many as
 * cells, cell k shows record (start + k) modulo the record count, and listeners hear index, type,
 * visible-count and name changes. shownNames reads each cell's record name, with "-" for a cell
 * without one; turnWheel sends a wheel event through the first cell's record; CountingListener
 * counts each notification. Other tests cover layout arithmetic, a lock during which index changes
 * are dropped, and record lifetime when the list is replaced.
 */
#include "widgets/RouletteButton.h"
#include "widgets/RYBColor.h"

#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

using nubo::RouletteButton;

juce::StringArray shownNames (const RouletteButton& roulette)
{
    juce::StringArray names;

    for (auto* cell : roulette.getButtonComponents())
        names.add (cell->getRouletButtonInfo() != nullptr ? cell->getRouletButtonInfo()->m_name : "-");

    return names;
}

void turnWheel (RouletteButton& roulette, float deltaY)
{
    auto* cell = roulette.getButtonComponents()[0];
    auto* record = cell->getRouletButtonInfo();
    ASSERT_NE (record, nullptr);
    // The wheel event goes to the record shown in the cell, not to the cell component.
    record->mouseWheelMove (nubo::test::mouseEventAt (*cell, { 1.0f, 1.0f }), nubo::test::wheel (deltaY));
}

struct CountingListener final : public nubo::RouletteButton_Listener
{
    void onChangeCurrentIndex (RouletteButton&) override { ++index; }
    void onChangeRoulletType (RouletteButton&) override { ++type; }
    void onChangeVisibleNumType (RouletteButton&) override { ++visible; }
    void onChangeTargetButtonNames (RouletteButton&) override { ++names; }
    int index = 0, type = 0, visible = 0, names = 0;
};

TEST (RouletteButton, WheelTurnsTheListWithWrapAround)
{
    RouletteButton roulette ({ "C", "D", "E" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 80, 40);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "C" }));

    // A downward turn moves forward one entry: C → D → E, then wraps back to C.
    const char* expectedDown[] = { "D", "E", "C" };
    for (auto* expected : expectedDown)
    {
        turnWheel (roulette, -1.0f);
        EXPECT_EQ (shownNames (roulette), juce::StringArray ({ expected }));
    }

    turnWheel (roulette, 1.0f);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "E" }));

    // A purely horizontal movement counts as a step down.
    turnWheel (roulette, 0.0f);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "C" }));

    // Any delta moves by at most one entry at the ends: past the last is the first.
    roulette.setCurrentStartIndex (1, true, false);
    roulette.addCurrentStartIndex (7);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 0);
    // From 1, +7 passes the last index 2 and lands on 0; from 0, −5 goes before the first and
    // lands on 2.
    roulette.addCurrentStartIndex (-5);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 2);
}

TEST (RouletteButton, RecordsRepeatNamesToFillTheCells)
{
    // Two names across three cells make three records, A B A, each owned by the roulette and
    // linked to the cell at the same position.
    RouletteButton roulette ({ "A", "B" }, 3, nubo::ROULETTE_TYPE_VERTICAL);
    ASSERT_EQ (roulette.getButtonInfos().size(), 3);

    juce::StringArray names;
    for (auto* info : roulette.getButtonInfos())
    {
        names.add (info->m_name);
        EXPECT_EQ (info->m_owner, &roulette);
    }
    EXPECT_EQ (names, juce::StringArray ({ "A", "B", "A" }));
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "A", "B", "A" }));
    EXPECT_EQ (roulette.getButtonInfos()[1]->m_component, roulette.getButtonComponents()[1]);
}

TEST (RouletteButton, StartIndexRulesAndListeners)
{
    RouletteButton roulette ({ "C", "D", "E", "D" }, 2, nubo::ROULETTE_TYPE_VERTICAL);
    CountingListener listener;
    roulette.addRouletteButtonListner (&listener);
    roulette.addRouletteButtonListner (&listener); // once only

    // 6 wraps to 6 mod 4 = 2, showing E and D; with the last argument false no listener hears it.
    roulette.setCurrentStartIndex (6, true, false);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 2);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "E", "D" }));
    EXPECT_EQ (listener.index, 0);

    // −1 wraps to the last index, 3, and this time the listener is told.
    roulette.setCurrentStartIndex (-1, true, true);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 3) << "the start index stays non-negative";
    EXPECT_EQ (listener.index, 1);

    // "D" sits at 1 and 3, and the search picks 3; an unknown name falls back to 0, unannounced
    // here, so the count is 2.
    roulette.setCurrentStartIndexFromButtonName ("D", true, true);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 3) << "the later of two equal names";
    roulette.setCurrentStartIndexFromButtonName ("X", true, false);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 0);
    EXPECT_EQ (listener.index, 2);

    // From 0 this moves to 1, showing D and E.
    roulette.addCurrentStartIndex (1, false, false); // always applies and tells
    EXPECT_EQ (listener.index, 3);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "D", "E" }));

    // Without apply the cells keep their records.
    roulette.setCurrentStartIndex (0, false, false);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "D", "E" }));

    roulette.setRoulletType (nubo::ROULETTE_TYPE_HORIZONTAL);
    EXPECT_EQ (listener.type, 1);

    // A name change is announced only when the second argument is true.
    roulette.setTargetButtonStringArray ({ "F", "G", "A" }, true);
    EXPECT_EQ (listener.names, 1);
    EXPECT_EQ (roulette.getButtonInfos().size(), 3);
    roulette.setTargetButtonStringArray ({ "F", "G" }, false);
    EXPECT_EQ (listener.names, 1);
}

TEST (RouletteButton, NewNamesKeepTheStartIndex)
{
    RouletteButton roulette ({ "a", "b", "c", "d" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setCurrentStartIndex (3, true, false);
    // Index 3 is kept even though the new list has 2 records, so the cell shows record 3 mod 2 =
    // 1, "y"; the turn then counts from that shown entry, 1 + 1 = 2, which wraps to 0.
    roulette.setTargetButtonStringArray ({ "x", "y" }, false);

    EXPECT_EQ (roulette.getCurrentStartIndex(), 3);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "y" }));
    turnWheel (roulette, -1.0f);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 0);
}

TEST (RouletteButton, FunctionalListenerSkipsUnsetClosures)
{
    RouletteButton roulette ({ "a", "b", "c" }, 2, nubo::ROULETTE_TYPE_VERTICAL);
    RouletteButton::RouletteButton_ListenerFunctional listener; // the name the panels use
    juce::StringArray heard;
    listener.setFuncChangeCurrentIndex ([&] (RouletteButton& r) { heard.add ("index " + juce::String (r.getCurrentStartIndex())); });
    listener.setFuncChangeVisibleNum ([&] (RouletteButton& r) { heard.add ("visible " + juce::String (r.getVisibleNum())); });
    roulette.addRouletteButtonListner (&listener);

    roulette.addCurrentStartIndex (1);
    roulette.setVisibleNum (1, true, true);
    roulette.setRoulletType (nubo::ROULETTE_TYPE_HORIZONTAL); // no closure: skipped
    roulette.setTargetButtonStringArray ({ "x" }, true);      // no closure: skipped

    // Only the two set closures ran; the type and name changes were skipped.
    EXPECT_EQ (heard, juce::StringArray ({ "index 1", "visible 1" }));
}

TEST (RouletteButton, BusyLockDropsIndexChanges)
{
    RouletteButton roulette ({ "C", "D", "E" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    juce::WaitableEvent locked, release;

    // The other thread holds the roulette's lock until released; each wait times out after 5000 ms
    // so a failure cannot hang the test.
    std::thread other ([&] {
        const juce::ScopedLock sl (roulette.getRouletteLock());
        locked.signal();
        release.wait (5000);
    });

    locked.wait (5000);
    // Both changes made while the lock is held are dropped, not deferred, so the index is still 0
    // afterwards, and a later turn works normally.
    roulette.setCurrentStartIndex (2, true, true);
    roulette.addCurrentStartIndex (1);
    release.signal();
    other.join();

    EXPECT_EQ (roulette.getCurrentStartIndex(), 0);
    roulette.addCurrentStartIndex (1);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 1);
}

TEST (RouletteButton, SetVisibleNumRules)
{
    RouletteButton roulette ({ "a", "b", "c", "d", "e", "f" }, 4, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 50, 100);
    CountingListener listener;
    roulette.addRouletteButtonListner (&listener);

    // 4 is the current value, 5 exceeds the 4 cells, and 0 and −2 are not positive; none of them
    // changes anything or is announced.
    for (int ignored : { 4, 5, 0, -2 })
    {
        roulette.setVisibleNum (ignored, true, true);
        EXPECT_EQ (roulette.getVisibleNum(), 4) << ignored;
    }
    EXPECT_EQ (listener.visible, 0);

    roulette.setVisibleNum (2, true, true);
    EXPECT_EQ (roulette.getVisibleNum(), 2);
    EXPECT_EQ (listener.visible, 1);
    EXPECT_EQ (roulette.getButtonComponents().size(), 4) << "cells exist up to the maximum";
    // Two visible cells split the 100-pixel height into two 50-pixel rows.
    EXPECT_EQ (roulette.getButtonComponents()[0]->getBounds(), juce::Rectangle<int> (0, 0, 50, 50));
    EXPECT_EQ (roulette.getButtonComponents()[1]->getBounds(), juce::Rectangle<int> (0, 50, 50, 50));

    roulette.setVisibleNum (3, false, false);
    EXPECT_EQ (listener.visible, 1);
}

TEST (RouletteButton, CellsOutliveANewListAndFewerVisibleCellsLeaveTheRestWithoutBounds)
{
    RouletteButton roulette ({ "a", "b", "c", "d", "e", "f" }, 4, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 50, 100);
    const juce::Component::SafePointer<nubo::One_RouletButton_Comp> first (roulette.getButtonComponents()[0]);
    auto* oldRecord = first->getRouletButtonInfo();

    // A pressed cell must still be there for the release when the list changes under it.
    roulette.setTargetButtonStringArray ({ "x", "y", "z" }, true);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.getComponent(), roulette.getButtonComponents()[0]);
    EXPECT_NE (first->getRouletButtonInfo(), oldRecord);
    EXPECT_EQ (shownNames (roulette), (juce::StringArray { "x", "y", "z", "x" }));
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (0, 0, 50, 25));

    roulette.setVisibleNum (2, true, true);
    EXPECT_EQ (roulette.getButtonComponents()[1]->getBounds(), juce::Rectangle<int> (0, 50, 50, 50));
    // Cells beyond the two visible ones are left with empty bounds.
    EXPECT_TRUE (roulette.getButtonComponents()[2]->getBounds().isEmpty());
    EXPECT_TRUE (roulette.getButtonComponents()[3]->getBounds().isEmpty());
}

TEST (RouletteButton, LayoutsPlaceCellsByType)
{
    using R = juce::Rectangle<int>;
    // Maps each cell missing from computeCellBounds to (−1, −1, −1, −1) so a test can see it was
    // not laid out.
    const auto layout = [] (nubo::ROULETTE_TYPE type, int w, int h, int n, int count) {
        std::vector<R> out;
        for (const auto& cell : RouletteButton::computeCellBounds (type, w, h, n, count))
            out.push_back (cell.value_or (R (-1, -1, -1, -1)));
        return out;
    };

    // Type 1: equal rows, the last one reaching the bottom.
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_VERTICAL, 40, 100, 3, 3),
               (std::vector<R> { R (0, 0, 40, 33), R (0, 33, 40, 33), R (0, 66, 40, 34) }));

    // Type 2: the middle cell starts at the centre; the first cell reaches the left edge.
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_HORIZONTAL, 300, 20, 5, 5),
               (std::vector<R> { R (0, 0, 90, 20), R (90, 0, 60, 20), R (150, 0, 60, 20), R (210, 0, 60, 20), R (270, 0, 30, 20) }));

    // Type 4: the middle cell centred, the outermost ones outside.
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED, 300, 20, 5, 5),
               (std::vector<R> { R (-100, 0, 100, 20), R (0, 0, 100, 20), R (100, 0, 100, 20), R (200, 0, 100, 20), R (300, 0, 100, 20) }));

    // Too small or an unused type: nothing is laid out.
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_VERTICAL, 1, 100, 3, 3)[0], R (-1, -1, -1, -1));
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_UNUSED, 100, 100, 3, 3)[0], R (-1, -1, -1, -1));

    // Two visible cells of type 4 do not divide by zero.
    EXPECT_EQ (layout (nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED, 100, 20, 2, 2)[1].getWidth(), 100);

    // The real cells follow the same arithmetic, and the faces take one cell's size.
    RouletteButton roulette ({ "1", "2", "3", "4", "5" }, 5, nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED);
    roulette.setBounds (0, 0, 300, 20);
    EXPECT_EQ (roulette.getButtonComponents()[2]->getBounds(), R (100, 0, 100, 20));
    EXPECT_EQ (roulette.getButtonComponents()[4]->getBounds(), R (300, 0, 100, 20));
    // The face images take one cell's size, 100 × 20.
    EXPECT_EQ (roulette.getNormalFaceImage().getImageWidth(), 100);
    EXPECT_EQ (roulette.getNormalFaceImage().getImageHeight(), 20);
}

TEST (RouletteButton, OneButtonBoundsComeFromTheMaximumCount)
{
    RouletteButton roulette ({ "a" }, 4, nubo::ROULETTE_TYPE_HORIZONTAL);
    roulette.setBounds (0, 0, 90, 30);
    // 90 / 4 = 22 per cell: cell 2 starts at 45, cell 3 at 67, and the last reaches the edge with
    // width 23. Vertical rows are 30 / 4 = 7 high.
    EXPECT_EQ (roulette.getOneButtonBounds(), juce::Rectangle<int> (67, 0, 23, 30));

    roulette.setRoulletType (nubo::ROULETTE_TYPE_VERTICAL);
    EXPECT_EQ (roulette.getOneButtonBounds(), juce::Rectangle<int> (0, 0, 90, 7));

    roulette.setRoulletType (nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED);
    EXPECT_EQ (roulette.getOneButtonBounds(), juce::Rectangle<int> (0, 0, 90, 30));

    roulette.setBounds (0, 0, 1, 30);
    roulette.setRoulletType (nubo::ROULETTE_TYPE_HORIZONTAL);
    // At a width of 1 nothing can be laid out, and the control's own bounds come back.
    EXPECT_EQ (roulette.getOneButtonBounds(), juce::Rectangle<int> (0, 0, 1, 30));
}

TEST (RouletteButton, DefaultCellIsYellowWithAWhiteFrameAndFacesAreGradients)
{
    RouletteButton roulette ({ "C" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 60, 40);

    const auto snap = nubo::test::snapshot (roulette);
    // Inside the cell the default face is yellow; column 0 is the white frame.
    EXPECT_EQ (snap.getPixelAt (5, 20), juce::Colours::yellow);
    EXPECT_EQ (snap.getPixelAt (0, 20), juce::Colours::white);

    auto& face = roulette.getNormalFaceImage();
    auto& dark = roulette.getDarkFaceImage();
    face.prepareIfNeeded();
    dark.prepareIfNeeded();
    const auto light = face.getImage()->getPixelAt (30, 20);
    const auto shaded = dark.getImage()->getPixelAt (30, 20);

    // m_white_A_Col 224 in the middle of its gradient (226 → 200), the dark face 0.8 of it.
    EXPECT_NEAR (light.getRed(), 213, 3) << nubo::test::rgbOf (light);
    EXPECT_NEAR (shaded.getRed(), 171, 3) << nubo::test::rgbOf (shaded);
    // Red equal to blue shows the face is grey.
    EXPECT_EQ (light.getRed(), light.getBlue());
}

// A derived control that moves the window itself, as the analysis keyboard's zoom does: the index
// may go below 0 and every cell still shows a record.
struct SelfMovingRoulette final : public RouletteButton
{
    using RouletteButton::RouletteButton;

    // Writes the protected index directly, bypassing the public setter that keeps it non-negative,
    // then re-applies the records to the cells.
    void moveStartIndexBy (int delta)
    {
        m_startIndex += delta;
        _applyButtonInfoChange();
    }
};

TEST (RouletteButton, AStartIndexBelowZeroCountsFromTheEnd)
{
    SelfMovingRoulette roulette ({ "a", "b", "c", "d", "e" }, 3, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 30, 90);

    // −2 over 5 records shows records 3, 4 and 0.
    roulette.moveStartIndexBy (-2);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "d", "e", "a" }));
    EXPECT_EQ (roulette.getCurrentButtonInfo()->m_name, "d");

    roulette._createButtonComponent(); // cells rebuilt from the same index
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "d", "e", "a" }));

    roulette.setTargetButtonStringArray ({ "p", "q", "r", "s", "t", "u" }, false); // records rebuilt, index kept
    // Over the new 6 records the same −2 shows records 4, 5 and 0.
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "t", "u", "p" }));

    // −13 + 18 = 5, so the cells show records 5, 0 and 1.
    roulette.moveStartIndexBy (-11); // −13: the same cells as 5
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "u", "p", "q" }));

    // The turn counts from the shown record 5: 5 + 1 = 6 wraps to 0.
    roulette.addCurrentStartIndex (1); // turns from the entry shown
    EXPECT_EQ (roulette.getCurrentStartIndex(), 0);
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "p", "q", "r" }));
}

// The analysis keyboard's shape: 92 records, 70 cells, 24 visible in a centred row. Every cell is
// placed, those past the visible ones off the right edge, and shows record (start + k) mod 92.
TEST (RouletteButton, CentredRowWithMoreCellsThanVisible)
{
    juce::StringArray names;
    for (int i = 0; i < 92; ++i)
        names.add (juce::String (i));

    RouletteButton keyboard (names, 70, nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED);
    keyboard.setVisibleNum (24, true, false);
    // 660 / (24 − 2) = 30 per cell, and the middle cell 12 sits at (660 − 30) / 2 = 315.
    keyboard.setBounds (0, 0, 660, 40); // a cell: 660 / 22 = 30 pixels; the middle one (12) at 315
    keyboard.setCurrentStartIndex (80, true, false);

    const auto& cells = keyboard.getButtonComponents();
    ASSERT_EQ (keyboard.getButtonInfos().size(), 92);
    ASSERT_EQ (cells.size(), 70);

    for (int k = 0; k < cells.size(); ++k)
    {
        EXPECT_EQ (cells[k]->getBounds(), juce::Rectangle<int> (315 + (k - 12) * 30, 0, 30, 40)) << "cell " << k;
        // For example, cell 20 shows record (80 + 20) mod 92 = 8.
        EXPECT_EQ (cells[k]->getRouletButtonInfo()->m_index, (80 + k) % 92) << "cell " << k;

        if (k >= 24)
        {
            // Cell 24 starts at 315 + 12 × 30 = 675, already past the 660-pixel width.
            EXPECT_GE (cells[k]->getX(), keyboard.getWidth()) << "cell " << k << " lies off the right edge";
        }
    }

    // 315 − 12 × 30 = −45.
    EXPECT_EQ (cells[0]->getX(), -45) << "the first cell is cut by the left edge";
    EXPECT_EQ (keyboard.getNormalFaceImage().getImageWidth(), 30);
}

TEST (RouletteButton, RepeatedNamesSelectTheLastEqualEntry)
{
    // Five cells make five records, A B A B A, so the last A is at 4 and the last B at 3.
    RouletteButton roulette ({ "A", "B" }, 5, nubo::ROULETTE_TYPE_VERTICAL); // records A B A B A
    roulette.setCurrentStartIndexFromButtonName ("A", true, false);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 4);
    roulette.setCurrentStartIndexFromButtonName ("B", true, false);
    EXPECT_EQ (roulette.getCurrentStartIndex(), 3);
}

// Replaced records are freed by the roulette's own asynchronous update, also when a derived
// control has a handleAsyncUpdate of its own.
struct ControlWithItsOwnUpdate final : public RouletteButton
{
    using RouletteButton::RouletteButton;

    // Counts calls; the test expects none, since freeing retired records must not go through this
    // method.
    void handleAsyncUpdate() { ++ownUpdates; }

    int ownUpdates = 0;
};

TEST (RouletteButton, RetiredRecordsAreFreedAfterTheEvent)
{
    ControlWithItsOwnUpdate roulette ({ "C", "D" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    // After the reset only the record's closure keeps the token alive, so the weak pointer expires
    // exactly when that record is destroyed.
    auto token = std::make_shared<int> (0);
    const std::weak_ptr<int> watch = token;
    roulette.getButtonInfos()[0]->m_mouseMoveFunc = [token] (const juce::MouseEvent&) {};
    token.reset();

    // Replacing the names retires the old record but keeps it alive until pending messages are
    // dispatched.
    roulette.setTargetButtonStringArray ({ "E" }, false);
    EXPECT_FALSE (watch.expired()) << "kept until the current event has returned";

    nubo::test::dispatchPendingMessages();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (roulette.ownUpdates, 0);
}

TEST (RouletteButton, AClosureMayReplaceTheListItIsRunningFrom)
{
    RouletteButton roulette ({ "C", "D" }, 1, nubo::ROULETTE_TYPE_VERTICAL);
    roulette.setBounds (0, 0, 60, 40);

    auto* record = roulette.getButtonInfos()[0];
    // The closure replaces the list from inside the record's own mouseDown, so that record has to
    // outlive its own call.
    record->setMouseDownFunc ([&roulette] (const juce::MouseEvent&) {
        roulette.setTargetButtonStringArray ({ "X", "Y", "Z" }, false);
    });

    auto* cell = roulette.getButtonComponents()[0];
    record->mouseDown (nubo::test::mouseEventAt (*cell, { 1.0f, 1.0f }));

    // After the call the cell shows the first new record and three records exist.
    EXPECT_EQ (shownNames (roulette), juce::StringArray ({ "X" }));
    EXPECT_EQ (roulette.getButtonInfos().size(), 3);
}

} // namespace
