/*
 * Tests the StepPattern functions that build, edit, label and store a StepSequencer_Bass pattern.
 * Each test starts from makeDefault or a fresh pattern, changes it only through StepPattern's
 * static functions, and reads it back through the step count, the step length, one type name per
 * step, and the merged timing records from getQnTimingData. The setter test relies on
 * getQnTimingData clearing layoutDirty, so that each edit can be seen to set the flag again. The
 * text tests check that toText and fromText round-trip, and that malformed input still yields a
 * pattern within the editor's limits.
 */
#include "common/Utf8Text.h"
#include "performance/StepPattern.h"
#include "support/Observed.h"
#include "theory/Define_ChordName.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace nubo;
using nubo::test::Observed;
namespace Names = STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;

/** start, length and name of every timing record, as "0-1 Sync". */
std::vector<std::string> timingsOf (StepSequencer_Bass& pattern)
{
    std::vector<std::string> out;

    // getQnTimingData lays the steps out when they are marked dirty (see the setter test), so this
    // helper takes the pattern by non-const reference, unlike typesOf.
    for (const auto& t : pattern.getQnTimingData())
        out.push_back ((juce::String (t.start) + "-" + juce::String (t.end) + " " + t.name).toStdString());

    return out;
}

std::vector<std::string> typesOf (const StepSequencer_Bass& pattern)
{
    std::vector<std::string> out;

    // Gives one entry per step, ties and rests included, while timingsOf merges a tie into the
    // note before it: the default pattern has 8 types but only 6 timing records.
    for (int i = 0; i < pattern.getStepCount(); ++i)
        out.push_back (StepPattern::getStepType (pattern, i).toStdString());

    return out;
}

using Lines = std::vector<std::string>;

// The default pattern already is a rhythm: chords on 1, the "and" of 2 and on 4, two of them
// tied over the next eighth, rests between; the chords follow the panel's own inversion.
TEST (StepPattern, DefaultIsEightEighthsOfChordsTiesAndRests)
{
    StepSequencer_Bass pattern;
    StepPattern::makeDefault (pattern);

    EXPECT_EQ (pattern.getStepCount(), 8);
    EXPECT_EQ (pattern.getStepLength(), 0.5);
    EXPECT_EQ (typesOf (pattern), (Lines { "Sync", "Continue", "NoteOff", "Sync", "Continue", "NoteOff", "Sync", "NoteOff" }));
    // Worked layout at 0.5 QN per step: steps 0+1 (Sync, Continue) become 0-1, step 2 is a rest at
    // 1-1.5, steps 3+4 become 1.5-2.5, then rest 2.5-3, Sync 3-3.5 and rest 3.5-4.
    EXPECT_EQ (timingsOf (pattern), (Lines { "0-1 Sync", "1-1.5 NoteOff", "1.5-2.5 Sync", "2.5-3 NoteOff", "3-3.5 Sync", "3.5-4 NoteOff" }));

    // Levels are velocity factors used as they are (not rounded to whole numbers).
    const auto records = pattern.getQnTimingData();
    // Records 0, 2 and 4 are the three chords; the odd records are the rests between them.
    EXPECT_DOUBLE_EQ (records[0].value, 1.0);
    EXPECT_DOUBLE_EQ (records[2].value, 0.75);
    EXPECT_DOUBLE_EQ (records[4].value, 0.9);
}

// Every setter marks the pattern for a new layout, limits what it is given, and leaves the other
// properties of the step alone.
TEST (StepPattern, SettersLimitTheirValuesAndMarkTheLayoutDirty)
{
    StepSequencer_Bass pattern;
    StepPattern::makeDefault (pattern);

    struct Case
    {
        const char* what;
        std::function<void()> edit;
        std::function<Observed()> observed;
        Observed expected;
    };

    const auto joined = [] (const juce::String& a, const juce::String& b) { return a + " / " + b; };

    // Each case edits one step or pattern property and reads it back: level 0.333 is expected back
    // as 0.33; raising the count to 12 adds steps 8 to 11 as rests; a "Sync" note order leaves the
    // step with no string entries at all; "16TH" gives 0.25 QN per step.
    const Case cases[] = {
        { "type", [&] { StepPattern::setStepType (pattern, 2, Names::STEP_VARIATION_NOTE_Inversion2); },
          [&] { return StepPattern::getStepType (pattern, 2); }, "Inversion2" },
        { "unknown type is a rest", [&] { StepPattern::setStepType (pattern, 0, "Bogus"); }, [&] { return StepPattern::getStepType (pattern, 0); },
          "NoteOff" },
        { "level", [&] { StepPattern::setStepLevel (pattern, 3, 0.333); }, [&] { return StepPattern::getStepLevel (pattern, 3); }, 0.33 },
        { "level above 1", [&] { StepPattern::setStepLevel (pattern, 3, 7.0); }, [&] { return StepPattern::getStepLevel (pattern, 3); }, 1.0 },
        { "level below 0", [&] { StepPattern::setStepLevel (pattern, 3, -2.0); }, [&] { return StepPattern::getStepLevel (pattern, 3); }, 0.0 },
        { "note order", [&] { StepPattern::setStepNoteOrder (pattern, 3, "Top"); },
          [&] { return joined (StepPattern::getStepNoteOrder (pattern, 3), pattern.getStepType (3)->getStringVectorValue ("NOTE_ORDER_TYPENAME")); },
          "Top / Top" },
        { "note order Sync removes it", [&] { StepPattern::setStepNoteOrder (pattern, 3, "Sync"); },
          [&] { return joined (StepPattern::getStepNoteOrder (pattern, 3), juce::String (pattern.getStepType (3)->getNumStringVectorEntries()) + " entries"); },
          "Sync / 0 entries" },
        { "count", [&] { StepPattern::setStepCount (pattern, 12); },
          [&] { return joined (juce::String (pattern.getStepCount()), StepPattern::getStepType (pattern, 11)); }, "12 / NoteOff" },
        { "count above 32", [&] { StepPattern::setStepCount (pattern, 33); }, [&] { return pattern.getStepCount(); }, 32 },
        { "count below 1", [&] { StepPattern::setStepCount (pattern, 0); }, [&] { return pattern.getStepCount(); }, 1 },
        { "length", [&] { StepPattern::setStepLengthName (pattern, "16TH"); }, [&] { return pattern.getStepLength(); }, 0.25 },
    };

    for (const auto& c : cases)
    {
        StepPattern::makeDefault (pattern);
        pattern.getQnTimingData(); // lays the steps out, clearing the flag
        // The later EXPECT_TRUE then shows that this case's edit set the flag, not makeDefault or
        // the case before it.
        ASSERT_FALSE (pattern.layoutDirty);

        c.edit();
        EXPECT_EQ (c.observed(), c.expected) << c.what;
        EXPECT_TRUE (pattern.layoutDirty) << c.what;
    }

    // A type change keeps the level and the note order; NaN and unknown length names change nothing.
    StepPattern::makeDefault (pattern);
    StepPattern::setStepLevel (pattern, 0, 0.4);
    StepPattern::setStepNoteOrder (pattern, 0, "Bass");
    StepPattern::setStepType (pattern, 0, Names::STEP_VARIATION_NOTE_Inversion1);
    // These two calls come after the type change, so the checks below show that a NaN level and
    // the unknown length name "32ND" leave the 0.4 level and the 0.5 step length as they were.
    StepPattern::setStepLevel (pattern, 0, std::numeric_limits<double>::quiet_NaN());
    StepPattern::setStepLengthName (pattern, "32ND");
    EXPECT_EQ (StepPattern::getStepLevel (pattern, 0), 0.4);
    EXPECT_EQ (StepPattern::getStepNoteOrder (pattern, 0), "Bass");
    EXPECT_EQ (pattern.getStepLength(), 0.5);
}

TEST (StepPattern, LabelsFollowTheLanguage)
{
    EXPECT_EQ (StepPattern::getStepTypeLabel ("Inversion1"), "Inversion1");
    EXPECT_EQ (StepPattern::getNoteOrderLabel ("Sync"), "Sync");

    // The language mode is a static shared by all tests, so it is set back to 1 at the end;
    // EXPECT_EQ failures do not return early, so that reset always runs.
    Define_ChordName::m_laguageMode = 0;
    EXPECT_EQ (StepPattern::getStepTypeLabel ("Inversion1"), utf8Text (u8"第1転"));
    EXPECT_EQ (StepPattern::getStepTypeLabel ("Normal"), utf8Text (u8"基本形"));
    // Under mode 0 the rest label stays ASCII, the same text as STEP_VARIATION_NOTE_OFF_JA in the
    // other test file.
    EXPECT_EQ (StepPattern::getStepTypeLabel ("NoteOff"), "Note Off");
    EXPECT_EQ (StepPattern::getNoteOrderLabel ("Sync"), utf8Text (u8"同期"));
    EXPECT_EQ (StepPattern::getNoteOrderLabel ("Top"), utf8Text (u8"トップ音"));
    Define_ChordName::m_laguageMode = 1;
}

// The stored form reads back to the same pattern and switch; a panel nobody set up stores nothing.
TEST (StepPattern, TextRoundTripAndEmptyForTheUntouchedDefault)
{
    StepSequencer_Bass pattern;
    StepPattern::makeDefault (pattern);
    // With the switch off, an untouched default stores nothing; with it on, text is written so
    // that the switch itself is kept.
    EXPECT_TRUE (StepPattern::toText (pattern, false).isEmpty());
    EXPECT_FALSE (StepPattern::toText (pattern, true).isEmpty());

    // Cutting to five steps keeps the default's first four types (Sync, Continue, NoteOff, Sync);
    // step 4 is then given Inversion3, a level and a note order, and "4TH" makes a step 1.0 QN.
    StepPattern::setStepCount (pattern, 5);
    StepPattern::setStepLengthName (pattern, "4TH");
    StepPattern::setStepType (pattern, 4, Names::STEP_VARIATION_NOTE_Inversion3);
    StepPattern::setStepLevel (pattern, 4, 0.37);
    StepPattern::setStepNoteOrder (pattern, 4, "Bass,Top");
    const auto text = StepPattern::toText (pattern, true);

    StepSequencer_Bass restored;
    // fromText returns the stored switch, true here.
    EXPECT_TRUE (StepPattern::fromText (text, restored));
    EXPECT_EQ (StepPattern::toText (restored, true), text);
    EXPECT_EQ (typesOf (restored), (Lines { "Sync", "Continue", "NoteOff", "Sync", "Inversion3" }));
    EXPECT_EQ (restored.getStepLength(), 1.0);
    EXPECT_EQ (StepPattern::getStepLevel (restored, 4), 0.37);
    EXPECT_EQ (StepPattern::getStepNoteOrder (restored, 4), "Bass,Top");

    // The stored form is XML: a StepSequencer root carrying the length by name, and one Step child
    // per step with type, level and noteOrder attributes.
    const auto element = juce::parseXML (text);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "StepSequencer");
    EXPECT_EQ (element->getStringAttribute ("stepLength"), "4TH");
    EXPECT_EQ (element->getChildElement (4)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Step type=\"Inversion3\" level=\"0.37\" noteOrder=\"Bass,Top\"/>");
}

// Whatever the text says, the pattern that comes out is one the editor could have made.
TEST (StepPattern, HostileTextGivesALimitedOrDefaultPattern)
{
    // Nests 5000 StepSequencer elements; the case expects the default pattern with the switch off,
    // the same as for text that is not XML at all.
    const auto deep = [] {
        juce::String open, close;
        for (int i = 0; i < 5000; ++i)
        {
            open << "<StepSequencer stepCount=\"4\">";
            close << "</StepSequencer>";
        }
        return open + close;
    }();

    struct Case
    {
        juce::String text;
        bool stepMode;
        int count;
        double length;
        Lines types;
        std::vector<double> levels; // of the first steps
    };

    const auto rests = [] (int n) { return Lines ((size_t) n, "NoteOff"); };
    const Lines defaultTypes { "Sync", "Continue", "NoteOff", "Sync", "Continue", "NoteOff", "Sync", "NoteOff" };

    // Empty text, text that is not XML, a wrong root tag and the deep nesting all give the default
    // with the switch off. An empty StepSequencer gives eight rests. Counts are held to 1..32,
    // "yes" reads as off and "7" as on, "BAR" gives 4.0 QN and "1e308" keeps 0.5. Within steps,
    // the lowercase "normal" and a missing type are rests, a nan level reads as 1.0, a huge one is
    // held to 1.0 and -0.5 to 0.0, Steps past the count are dropped, and a Step nested in another
    // element is not read.
    const Case cases[] = {
        { "", false, 8, 0.5, defaultTypes, { 1.0 } },
        { "not xml <", false, 8, 0.5, defaultTypes, { 1.0 } },
        { "<Other stepMode=\"1\" stepCount=\"2\"/>", false, 8, 0.5, defaultTypes, { 1.0 } },
        { deep, false, 8, 0.5, defaultTypes, { 1.0 } },
        { "<StepSequencer/>", false, 8, 0.5, rests (8), { 1.0 } },
        { "<StepSequencer stepMode=\"yes\" stepCount=\"100000000000\" stepLength=\"1e308\"/>", false, 32, 0.5, rests (32), {} },
        { "<StepSequencer stepMode=\"7\" stepCount=\"-4\" stepLength=\"BAR\"><Step type=\"Normal\"/></StepSequencer>", true, 1, 4.0, { "Normal" }, { 1.0 } },
        { "<StepSequencer stepCount=\"3\"><Step type=\"normal\" level=\"nan\"/><Step type=\"Sync\" level=\"1e99999999999\"/>"
          "<Step type=\"Inversion2\" level=\"-0.5\" noteOrder=\"Sideways\"/><Step type=\"Sync\"/></StepSequencer>",
          false,
          3,
          0.5,
          { "NoteOff", "Sync", "Inversion2" },
          { 1.0, 1.0, 0.0 } },
        { "<StepSequencer stepCount=\"2\"><Junk><Step type=\"Sync\"/></Junk><Step level=\"0.5\"/></StepSequencer>", false, 2, 0.5, { "NoteOff", "NoteOff" }, { 0.5, 1.0 } },
    };

    for (const auto& c : cases)
    {
        // The deep case is about 225,000 characters, so only its first 80 label a failure.
        const auto what = c.text.substring (0, 80).toStdString();
        StepSequencer_Bass pattern;
        EXPECT_EQ (StepPattern::fromText (c.text, pattern), c.stepMode) << what;
        EXPECT_EQ (pattern.getStepCount(), c.count) << what;
        EXPECT_EQ (pattern.getStepLength(), c.length) << what;
        EXPECT_EQ (typesOf (pattern), c.types) << what;

        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_EQ (StepPattern::getStepLevel (pattern, (int) i), c.levels[i]) << what << " step " << i;

        // Every step is checked, not only the listed ones, so steps added to reach the count must
        // also have levels from 0 to 1.
        for (int i = 0; i < pattern.getStepCount(); ++i)
        {
            const auto level = StepPattern::getStepLevel (pattern, i);
            EXPECT_TRUE (level >= 0.0 && level <= 1.0) << what;
        }

        // What was read is stored and read back unchanged.
        StepSequencer_Bass again;
        // Storing the read pattern and reading it again must give identical text, so whatever
        // fromText accepted is a fixed point of the round trip.
        StepPattern::fromText (StepPattern::toText (pattern, c.stepMode), again);
        EXPECT_EQ (StepPattern::toText (again, c.stepMode), StepPattern::toText (pattern, c.stepMode)) << what;
    }
}

} // namespace
