/*
 * Tests how the progression section carries a step pattern and a progression set. write puts the
 * chord state, then a StepSequencer element, then a Progressions element in chordProgression_Mode.
 * read puts the set text back and clears it when a block has none. A state written, read and
 * written again must give the same bytes.
 */
#include "engine/PluginStateFormat.h"
#include "performance/ChordProgression.h"
#include "performance/StepPattern.h"

#include <gtest/gtest.h>

namespace
{

namespace fmt = nubo::PluginStateFormat;

// Takes the text length from the block size minus header and terminator, which matches the stored
// length in blocks write produces.
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// Builds a state with an empty chord state, a default pattern text, and an armed set whose second
// progression holds a default chord and a rest made with 0.5.
nubo::PluginStateTexts stateWithProgressions()
{
    nubo::PluginStateTexts state;
    state.chordProgressionState = juce::XmlElement ("PitchNameString").toString();

    nubo::StepSequencer_Bass pattern;
    nubo::StepPattern::makeDefault (pattern);
    state.chordProgressionStepSequencer = nubo::StepPattern::toText (pattern, true);

    nubo::ProgressionSet set;
    set.armed = true;
    set.progressions[1].chords = { nubo::ProgressionChord {}, nubo::ProgressionChord::makeRest (0.5) };
    state.chordProgressionSet = set.toText();
    return state;
}

TEST (PluginStateProgressions, TravelLastInTheProgressionSectionAndRoundTripByteForByte)
{
    const auto state = stateWithProgressions();
    juce::MemoryBlock block;
    fmt::write (state, block);

    const auto document = juce::parseXML (xmlTextOf (block));
    ASSERT_NE (document, nullptr);
    const auto* section = document->getChildByName ("chordProgression_Mode");
    ASSERT_NE (section, nullptr);
    // The chord state must stay the first child, so a reader that takes only the first element
    // gets the chord state.
    ASSERT_EQ (section->getNumChildElements(), 3);
    EXPECT_EQ (section->getChildElement (0)->getTagName(), "PitchNameString"); // what a reader of the chord state alone takes
    EXPECT_EQ (section->getChildElement (1)->getTagName(), "StepSequencer");
    EXPECT_EQ (section->getChildElement (2)->getTagName(), "Progressions");

    nubo::PluginStateTexts read;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), read));
    EXPECT_EQ (read.chordProgressionSet, state.chordProgressionSet);
    // The set is compared both as raw text and as parsed sets.
    EXPECT_EQ (nubo::ProgressionSet::fromText (read.chordProgressionSet), nubo::ProgressionSet::fromText (state.chordProgressionSet));

    juce::MemoryBlock again;
    fmt::write (read, again);
    // Writing the read state again must reproduce the first block byte for byte.
    EXPECT_EQ (again, block);
}

TEST (PluginStateProgressions, NoProgressionsWriteTheBlockAsBefore)
{
    // Without progressions the block is exactly the block of the same state with the element
    // removed from the document: nothing else moves.
    auto state = stateWithProgressions();
    juce::MemoryBlock withElement;
    fmt::write (state, withElement);

    // Clearing the set should change only the Progressions element, which the comparison below
    // checks.
    state.chordProgressionSet = {};
    juce::MemoryBlock without;
    fmt::write (state, without);

    auto text = xmlTextOf (withElement);
    const auto start = text.indexOf ("<Progressions");
    // end is the index just past the closing tag, so the cut removes the whole element.
    const auto end = text.indexOf ("</Progressions>") + (int) strlen ("</Progressions>");
    // start > 0 also shows the element was present in the first block.
    ASSERT_GT (start, 0);
    EXPECT_EQ (xmlTextOf (without), text.substring (0, start) + text.substring (end));
    EXPECT_FALSE (xmlTextOf (without).contains ("Progressions"));
}

TEST (PluginStateProgressions, ABlockWithoutThemClearsTheOldOnesAndOddTextIsLeftOut)
{
    auto state = stateWithProgressions();
    nubo::PluginStateTexts plain;
    juce::MemoryBlock block;
    fmt::write (plain, block);

    // Unlike a missing panel section, which leaves its text alone, a block without Progressions
    // clears a set loaded earlier.
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), state));
    EXPECT_TRUE (state.chordProgressionSet.isEmpty());

    // Text that is not a "Progressions" element is not written.
    plain.chordProgressionSet = "<Other/>";
    fmt::write (plain, block);
    EXPECT_FALSE (xmlTextOf (block).contains ("Other"));
}

TEST (PluginStateProgressions, TheKeyboardsProgressionSettingIsKept)
{
    nubo::PluginStateTexts state;
    // Mode 3 is set on its own, without a panel, to show the keyboard setting survives the write
    // and the read.
    state.keyboardChordMode = 3;
    juce::MemoryBlock block;
    fmt::write (state, block);

    nubo::PluginStateTexts read;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), read));
    EXPECT_EQ (read.keyboardChordMode, 3);
}

} // namespace
