/*
 * Tests ProgressionModel, an undoable editor over a set of lettered chord progressions. Most tests
 * start from a fixture holding four chords in progression 0 and compare progressions through
 * `describe` strings. Each accepted edit returns true and can be undone and redone, while a
 * refused edit returns false and leaves the set and the history unchanged. Other tests cover how
 * incoming chords are limited, the cap on undo history, listener calls, and `setSet`, which
 * replaces the whole set and forgets the history.
 */
#include "performance/ProgressionModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using nubo::ProgressionChord;
using nubo::ProgressionModel;
using nubo::ProgressionSet;

// Builds a chord from a root, a chord type and a length in beats, leaving every other field at its
// default.
ProgressionChord chord (int root, int type = 0, double length = 4.0)
{
    ProgressionChord c;
    c.chord.root = root;
    c.chord.chordType = type;
    c.length = length;
    return c;
}

/** The roots (or "r" for a rest) and lengths of a progression: "60:4 67:4 r:2". */
std::string describe (const nubo::Progression& p)
{
    std::string text;

    for (const auto& c : p.chords)
    {
        if (! text.empty())
            text += " ";

        // A rest prints only "r", so a locked rest shows no "L". Lengths go through juce::String,
        // and the expected strings assume whole lengths print without decimals, so 4.0 prints as
        // "4".
        text += (c.rest ? std::string ("r") : std::to_string (c.chord.root) + (c.locked ? "L" : "")) + ":"
            + juce::String (c.length).toStdString();
    }

    return text;
}

/** C G Am F in progression A, one bar each. */
struct FourChords : ::testing::Test
{
    FourChords()
    {
        model.insert (0, 0, chord (60));
        model.insert (0, 1, chord (67));
        model.insert (0, 2, chord (69, 1));
        model.insert (0, 3, chord (65));
    }

    ProgressionModel model;
};

// The cases share one model. Each case applies its edit, then undo, redo and undo, so the model
// returns to the fixture before the next case. ASSERT stops the loop if that fails, so later cases
// never run on a changed model.
TEST_F (FourChords, EveryEditUndoesAndRedoes)
{
    struct Case
    {
        const char* name;
        std::function<bool (ProgressionModel&)> edit;
        const char* expected;
    };

    // Worked values for some cases: 99 beats is limited to 16, and 0.3 snaps to the nearest
    // sixteenth, 0.25. Re-keying C (0) to A (9) moves down 3 rather than up 9, so 60 becomes 57.
    // The tritone case (0 to 6) goes up, so 60 becomes 66.
    const Case cases[] = {
        { "insert at the start", [] (auto& m) { return m.insert (0, 0, chord (62)); }, "62:4 60:4 67:4 69:4 65:4" },
        { "append", [] (auto& m) { return m.insert (0, 4, ProgressionChord::makeRest (2.0)); }, "60:4 67:4 69:4 65:4 r:2" },
        { "replace", [] (auto& m) { return m.replace (0, 2, chord (64, 1, 2.0)); }, "60:4 67:4 64:2 65:4" },
        { "remove", [] (auto& m) { return m.remove (0, 1); }, "60:4 69:4 65:4" },
        { "move forward", [] (auto& m) { return m.move (0, 0, 3); }, "67:4 69:4 65:4 60:4" },
        { "move back", [] (auto& m) { return m.move (0, 3, 1); }, "60:4 65:4 67:4 69:4" },
        { "duplicate", [] (auto& m) { return m.duplicate (0, 1); }, "60:4 67:4 67:4 69:4 65:4" },
        { "length", [] (auto& m) { return m.setLength (0, 2, 1.5); }, "60:4 67:4 69:1.5 65:4" },
        { "length limited", [] (auto& m) { return m.setLength (0, 0, 99.0); }, "60:16 67:4 69:4 65:4" },
        { "length on the sixteenth grid", [] (auto& m) { return m.setLength (0, 0, 0.3); }, "60:0.25 67:4 69:4 65:4" },
        { "lock", [] (auto& m) { return m.setLocked (0, 1, true); }, "60:4 67L:4 69:4 65:4" },
        { "rest", [] (auto& m) { return m.setRest (0, 3, true); }, "60:4 67:4 69:4 r:4" },
        { "transpose up", [] (auto& m) { return m.transpose (0, 2); }, "62:4 69:4 71:4 67:4" },
        { "transpose down", [] (auto& m) { return m.transpose (0, -12); }, "48:4 55:4 57:4 53:4" },
        { "re-key C to E flat", [] (auto& m) { return m.reKey (0, 0, 3); }, "63:4 70:4 72:4 68:4" },
        { "re-key C to A (down)", [] (auto& m) { return m.reKey (0, 0, 9); }, "57:4 64:4 66:4 62:4" },
        { "re-key C to F sharp (up a tritone)", [] (auto& m) { return m.reKey (0, 0, 6); }, "66:4 73:4 75:4 71:4" },
        { "clear", [] (auto& m) { return m.clear (0); }, "" },
    };

    // For the fixture this is "60:4 67:4 69:4 65:4".
    const auto original = describe (model.getProgression (0));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.edit (model));
        EXPECT_EQ (describe (model.getProgression (0)), c.expected);
        ASSERT_TRUE (model.undo());
        EXPECT_EQ (describe (model.getProgression (0)), original);
        ASSERT_TRUE (model.redo());
        EXPECT_EQ (describe (model.getProgression (0)), c.expected);
        ASSERT_TRUE (model.undo());
        EXPECT_EQ (describe (model.getProgression (0)), original);
    }
}

// Re-keying is relative to a from-key and a to-key. Chaining E flat, B flat and C brings back the
// fixture's roots, so each step keeps the scale degrees and the chord types.
TEST_F (FourChords, ReKeyFromEFlatKeepsTheDegrees)
{
    ASSERT_TRUE (model.reKey (0, 0, 3)); // I V vi IV in E flat: E♭ B♭ Cm A♭
    EXPECT_EQ (describe (model.getProgression (0)), "63:4 70:4 72:4 68:4");
    EXPECT_EQ (model.getChord (0, 2)->chord.chordType, 1); // the minor chord stays minor

    ASSERT_TRUE (model.reKey (0, 3, 10)); // E flat to B flat: down a fourth is nearer than up a fifth
    EXPECT_EQ (describe (model.getProgression (0)), "58:4 65:4 67:4 63:4");

    ASSERT_TRUE (model.reKey (0, 10, 0)); // and into C, up a tone
    EXPECT_EQ (describe (model.getProgression (0)), "60:4 67:4 69:4 65:4");
}

TEST_F (FourChords, EditsThatCannotApplyChangeNothingAndMakeNoStep)
{
    struct Case
    {
        const char* name;
        std::function<bool (ProgressionModel&)> edit;
    };

    // Some of these are refused on range. A transpose of +60 would take 69 to 129, above 127, so
    // the whole edit is refused. Key 12 is outside 0–11. Letters 4 and 7 are past the last letter
    // the tests use.
    const Case cases[] = {
        { "letter out of range", [] (auto& m) { return m.insert (4, 0, chord (60)); } },
        { "negative letter", [] (auto& m) { return m.clear (-1); } },
        { "insert past the end", [] (auto& m) { return m.insert (0, 5, chord (60)); } },
        { "replace outside", [] (auto& m) { return m.replace (0, 4, chord (60)); } },
        { "remove outside", [] (auto& m) { return m.remove (0, -1); } },
        { "move onto itself", [] (auto& m) { return m.move (0, 2, 2); } },
        { "move outside", [] (auto& m) { return m.move (0, 0, 4); } },
        { "length NaN", [] (auto& m) { return m.setLength (0, 0, std::nan ("")); } },
        { "same length", [] (auto& m) { return m.setLength (0, 0, 4.0); } },
        { "transpose by 0", [] (auto& m) { return m.transpose (0, 0); } },
        { "transpose out of range", [] (auto& m) { return m.transpose (0, 60); } },
        { "re-key into the same key", [] (auto& m) { return m.reKey (0, 3, 3); } },
        { "re-key from no key", [] (auto& m) { return m.reKey (0, 12, 3); } },
        { "clear an empty progression", [] (auto& m) { return m.clear (1); } },
        { "copy from no letter", [] (auto& m) { return m.copyProgression (7, 1); } },
        { "copy onto itself", [] (auto& m) { return m.copyProgression (0, 0); } },
    };

    // The four inserts in the fixture already made undo steps, so canUndo is recorded here and
    // checked after the loop to show that no refused edit added or removed a step.
    const auto before = model.getSet();
    const auto undoable = model.canUndo();
    model.redo(); // nothing to redo

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (c.edit (model));
        EXPECT_EQ (model.getSet(), before);
        EXPECT_FALSE (model.canRedo());
    }

    EXPECT_EQ (model.canUndo(), undoable);
}

TEST_F (FourChords, AFullProgressionTakesNoMoreChords)
{
    // Each append goes at index i, which equals the current size, until the progression holds
    // maxChords.
    for (int i = 4; i < nubo::Progression::maxChords; ++i)
        ASSERT_TRUE (model.insert (0, i, chord (60)));

    EXPECT_FALSE (model.insert (0, 0, chord (62)));
    EXPECT_FALSE (model.duplicate (0, 0));
    EXPECT_EQ ((int) model.getProgression (0).chords.size(), nubo::Progression::maxChords);
}

TEST_F (FourChords, CopyTransposeAndClearWorkOnOneLetterOnly)
{
    // The copy, the transpose and the clear each make one step. Letter 2 is the copy raised by 5
    // (60 becomes 65), and clearing letter 0 does not touch it. Three undos take letter 2 back to
    // empty, as it was before the copy.
    ASSERT_TRUE (model.copyProgression (0, 2));
    ASSERT_TRUE (model.transpose (2, 5));
    EXPECT_EQ (describe (model.getProgression (0)), "60:4 67:4 69:4 65:4");
    EXPECT_EQ (describe (model.getProgression (2)), "65:4 72:4 74:4 70:4");

    ASSERT_TRUE (model.clear (0));
    EXPECT_EQ (describe (model.getProgression (2)), "65:4 72:4 74:4 70:4");

    ASSERT_TRUE (model.undo());
    ASSERT_TRUE (model.undo());
    ASSERT_TRUE (model.undo());
    EXPECT_EQ (describe (model.getProgression (2)), "");
}

TEST_F (FourChords, ChordsAreLimitedWhenTheyComeIn)
{
    // Every field is out of range or unknown. The root is limited to 127, the unknown type falls
    // back to 0, inversion to 3, octave to -4, note order to "Normal", and the NaN length to the
    // default.
    auto wild = chord (300, 500, std::nan (""));
    wild.chord.inversion = 9;
    wild.chord.octave = -40;
    wild.noteOrder = "Sideways";

    ASSERT_TRUE (model.replace (0, 0, wild));
    const auto& c = *model.getChord (0, 0);
    EXPECT_EQ (c.chord.root, 127);
    EXPECT_EQ (c.chord.chordType, 0);
    EXPECT_EQ (c.chord.inversion, 3);
    EXPECT_EQ (c.chord.octave, -4);
    EXPECT_EQ (c.noteOrder, "Normal");
    EXPECT_EQ (c.length, ProgressionChord::defaultLength);
}

TEST (ProgressionModel, KeepsAtLeastAHundredUndoStepsAndDropsTheOldest)
{
    ProgressionModel model;

    // The first step is an insert, then transposes alternate +1 and -1. The model keeps only the
    // newest maxUndoSteps steps, so the insert is dropped and undoing everything still leaves one
    // chord.
    for (int i = 0; i < ProgressionModel::maxUndoSteps + 20; ++i)
        ASSERT_TRUE (i == 0 ? model.insert (0, 0, chord (40)) : model.transpose (0, i % 2 == 1 ? 1 : -1));

    int undone = 0;

    while (model.undo())
        ++undone;

    EXPECT_EQ (undone, ProgressionModel::maxUndoSteps);
    EXPECT_GE (undone, 100);
    EXPECT_EQ (model.getProgression (0).chords.size(), 1u); // the first insert fell off the end

    // A new edit forgets what could be redone.
    ASSERT_TRUE (model.redo());
    ASSERT_TRUE (model.transpose (0, 3));
    EXPECT_FALSE (model.redo());
}

TEST (ProgressionModel, ListenersHearEveryChangeButNotRefusedEdits)
{
    struct Counter final : ProgressionModel::Listener
    {
        void progressionChanged (ProgressionModel&) override { ++calls; }
        int calls = 0;
    } counter;

    ProgressionModel model;
    model.addListener (&counter);

    // The five calls come from the insert, undo, redo, the first setArmed and setShown (2). The
    // refused remove, the repeated setArmed and setShown (9) make no call.
    model.insert (0, 0, chord (60));
    model.remove (0, 5); // refused
    model.undo();
    model.redo();
    model.setArmed (true);
    model.setArmed (true); // no change
    model.setShown (2);
    model.setShown (9); // refused
    EXPECT_EQ (counter.calls, 5);

    model.removeListener (&counter);
    // Once the listener is removed, this clear changes the model but adds no call.
    model.clear (0);
    EXPECT_EQ (counter.calls, 5);
}

TEST (ProgressionModel, UndoLeavesTheArmedFlagAndLetterOnShow)
{
    ProgressionModel model;
    model.insert (0, 0, chord (60));
    model.setArmed (true);
    model.setShown (3);
    // Undo reverts only the progressions. The armed flag and the shown letter stay as set.
    model.undo();

    EXPECT_TRUE (model.getSet().armed);
    EXPECT_EQ (model.getSet().shown, 3);
    EXPECT_TRUE (model.getProgression (0).chords.empty());
}

TEST (ProgressionModel, SetSetLimitsValuesAndForgetsHistory)
{
    ProgressionModel model;
    model.insert (0, 0, chord (60));

    ProgressionSet restored;
    restored.shown = 2;
    // Only the root 999 is visible in `describe`, and it comes back as 127. Because setSet clears
    // the history, the insert made before it can no longer be undone.
    restored.progressions[2].chords = { chord (62, 3, 0.5), chord (999) };
    model.setSet (restored);

    EXPECT_FALSE (model.canUndo());
    EXPECT_EQ (describe (model.getProgression (2)), "62:0.5 127:4");
    EXPECT_EQ (model.getSet().shown, 2);
}

} // namespace
