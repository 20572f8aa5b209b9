/*
 * Feeds read blocks that are cut short, damaged at random or built to be deep, wide or full of
 * extreme numbers. readAndCheck makes read's outcome the test: a refused block must leave the
 * state's sentinels as they were, and an accepted one must restore only full XML documents and
 * survive another write and read. The random rounds use a fixed seed and a small set of damage
 * kinds, so every run sees the same inputs. The last test confirms octave offsets and chord roots
 * are clamped to PitchChordManager's stored limits on read.
 */
#include "engine/PluginStateFormat.h"
#include "performance/PitchChordManager.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

namespace fmt = nubo::PluginStateFormat;

// Every panel gets a nested saved chord, a scale child and, for two panels, non-ASCII chord names,
// with a style of 3 and 4, so damage can land in many kinds of markup.
juce::MemoryBlock richBlock()
{
    nubo::PluginStateTexts state;
    const auto panel = [] (const juce::String& name) {
        juce::XmlElement e ("PitchNameString");
        e.setAttribute ("chordName", name);
        e.setAttribute ("octaveOffset", 1);
        auto* saved = e.createNewChildElement ("SavedPitchChordMgr");
        saved->setAttribute ("isHasSavedInfo", "true");
        saved->createNewChildElement ("PitchNameString")->setAttribute ("chordName", "m7");
        e.createNewChildElement ("pitchScaleInfo")->setAttribute ("name", "Major");
        return e.toString();
    };
    state.buttonModeState = panel ("Maj");
    state.circleOfFifthModeState = panel (juce::String (juce::CharPointer_UTF8 (u8"m△7¯5")));
    state.pitchAnalysisIState = panel (juce::String (juce::CharPointer_UTF8 (u8"第１転 ＃♭")));
    state.pitchAnalysisIIState = panel ("7Add9");
    state.chordProgressionState = panel ("sus4");
    state.circleOfFifthStyle = 3;
    state.circleOfFifthStyleDivNum = 4;

    juce::MemoryBlock block;
    fmt::write (state, block);
    return block;
}

/** Reads one block into a state with known contents and checks that a rejected block changed
    nothing and an accepted one left every text parsable or untouched. */
void readAndCheck (const void* data, int size)
{
    // Sentinel texts tell a text that read left alone from one it replaced.
    nubo::PluginStateTexts state;
    state.buttonModeState = "sentinel-1";
    state.chordProgressionState = "sentinel-5";
    state.circleOfFifthStyle = 11;
    state.circleOfFifthStyleDivNum = 12;

    const bool accepted = fmt::read (data, size, state);

    if (! accepted)
    {
        // ASSERT only leaves this helper, so each caller wraps the call in ASSERT_NO_FATAL_FAILURE
        // to stop the test.
        ASSERT_EQ (state.buttonModeState, "sentinel-1");
        ASSERT_EQ (state.chordProgressionState, "sentinel-5");
        ASSERT_EQ (state.circleOfFifthStyle, 11);
        ASSERT_EQ (state.circleOfFifthStyleDivNum, 12);
        return;
    }

    // A text that read replaced must either be empty or be a whole XML document starting with its
    // declaration.
    for (const auto* text : { &state.buttonModeState, &state.circleOfFifthModeState, &state.pitchAnalysisIState,
                              &state.pitchAnalysisIIState, &state.chordProgressionState })
    {
        if (! text->startsWith ("sentinel") && text->isNotEmpty())
        {
            ASSERT_TRUE (text->startsWith ("<?xml")) << *text;
        }
    }

    // A restored state writes and reads back as itself.
    juce::MemoryBlock again;
    fmt::write (state, again);
    nubo::PluginStateTexts reread;
    ASSERT_TRUE (fmt::read (again.getData(), (int) again.getSize(), reread));
    ASSERT_EQ (reread.circleOfFifthStyle, state.circleOfFifthStyle);
    ASSERT_EQ (reread.circleOfFifthStyleDivNum, state.circleOfFifthStyleDivNum);
}

TEST (PluginStateHostileInput, EveryTruncationOfAValidBlock)
{
    const auto block = richBlock();
    // Sizes run from 0 up to the full block, so the cut lands in the header, inside the text and
    // just before the trailing zero.
    for (int size = 0; size <= (int) block.getSize(); ++size)
        ASSERT_NO_FATAL_FAILURE (readAndCheck (block.getData(), size)) << "size " << size;
}

TEST (PluginStateHostileInput, FlippedBytesHugeLengthsAndRandomBlocks)
{
    const auto original = richBlock();
    juce::Random random (0x6e75626f); // fixed seed: the corpus is the same on every run

    for (int round = 0; round < 4000; ++round)
    {
        auto block = original;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        const auto size = (int) block.getSize();

        // The four kinds of damage take turns, so each is applied 1000 times.
        switch (round % 4)
        {
            case 0: // a few flipped bytes anywhere, the header included
                // XOR with a value from 1 to 255 always changes the chosen byte.
                for (int i = 0, n = 1 + random.nextInt (8); i < n; ++i)
                    bytes[random.nextInt (size)] ^= (juce::uint8) (1 + random.nextInt (255));
                break;

            case 1: // an absurd stored length
            {
                // The lengths are stored little-endian, as read expects; size × 3 is a length
                // larger than the block.
                const juce::uint32 lengths[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, (juce::uint32) size * 3 };
                const auto n = juce::ByteOrder::swapIfBigEndian (lengths[random.nextInt (6)]);
                std::memcpy (bytes + 4, &n, 4);
                break;
            }

            case 2: // XML damaged by inserted markup
            {
                const char* junk[] = { "<", ">", "</root>", "<!--", "&#", "&#99999999;", "\"", "<a b='", "\xff\xfe", "]]>" };
                const auto* j = junk[random.nextInt (10)];
                // at runs from 8 to size − 2, so the header is kept, and the copy is clipped at
                // the end of the block.
                const auto at = 8 + random.nextInt (size - 9);
                std::memcpy (bytes + at, j, juce::jmin ((size_t) (size - at), std::strlen (j)));
                break;
            }

            default: // random bytes behind a valid header
                // The header stays valid while every later byte, the final one included, is
                // random.
                for (int i = 8; i < size; ++i)
                    bytes[i] = (juce::uint8) random.nextInt (256);
                break;
        }

        ASSERT_NO_FATAL_FAILURE (readAndCheck (block.getData(), size)) << "round " << round;
    }
}

TEST (PluginStateHostileInput, DeepAndWideDocuments)
{
    // Concatenates head, then unit repeated the given number of times, then tail.
    const auto repeat = [] (const char* head, const char* unit, int times, const char* tail) {
        juce::MemoryOutputStream out;
        out << head;
        for (int i = 0; i < times; ++i)
            out << unit;
        out << tail;
        return out.toString();
    };

    // These are 50000 unclosed nested panels, 50000 elements whose attribute value holds "/>", and
    // 2000 duplicate buttonMode sections.
    const juce::String documents[] = {
        repeat ("<root><buttonMode><PitchNameString>", "<SavedPitchChordMgr><PitchNameString>", 50000, ""),
        repeat ("<root>", "<a x=\"/>\">", 50000, ""),
        repeat ("<root>", "<buttonMode/>", 2000, "</root>"),
        // Each "<!-->" hides the "</a>" behind it from JUCE's parser, then the "<a>" before a
        // "</a>": nesting as deep as the text is long, closed again.
        repeat ("<root><buttonMode>", "<a><!--></a>-->", 100000, "") + repeat ("", "<!--><a>--></a>", 100000, "</buttonMode></root>"),
        repeat ("<root><buttonMode>", "<a><!---></a>-->", 100000, "") + repeat ("", "<!---><a>--></a>", 100000, "</buttonMode></root>"),
        // Text followed by an element inside a panel: JUCE's one-line writer cannot write it.
        "<root><buttonMode><PitchNameString>text<SavedPitchChordMgr/>more</PitchNameString></buttonMode></root>",
    };

    for (const auto& xml : documents)
    {
        const auto block = nubo::test::blockWithText (xml);
        ASSERT_NO_FATAL_FAILURE (readAndCheck (block.getData(), (int) block.getSize()));
    }
}

TEST (PluginStateHostileInput, HugeOctaveOffsetsAndRootsAreLimitedWhenRead)
{
    // Every panel of the block holds extreme numbers, in its chord and in its saved chord.
    const juce::String panel ("<PitchNameString octaveOffset=\"2147483647\" chordRootNum=\"2147483647\" isHasSavedInfo=\"1\">"
                              "<SavedPitchChordMgr octaveOffset=\"-2147483648\" chordRootNum=\"-2147483648\"/></PitchNameString>");
    juce::String xml ("<root>");
    // Only the four listed sections receive the panel; the chord progression section stays absent.
    for (const auto* tag : { fmt::buttonModeTag, fmt::circleOfFifthModeTag, fmt::pitchAnalysisITag, fmt::pitchAnalysisIITag })
        xml << "<" << tag << ">" << panel << "</" << tag << ">";
    xml << "</root>";

    const auto block = nubo::test::blockWithText (xml);
    nubo::PluginStateTexts state;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), state));

    // 12 × octave + root (and key − root, key in 0 … 127) must fit an int with room to spare.
    const auto check = [] (const nubo::PitchChordManager& chord) {
        const auto octave = (juce::int64) chord.getOctaveOffset();
        const auto root = (juce::int64) chord.getChordRootPitchNum();
        EXPECT_LE (std::abs (octave), nubo::PitchChordManager::maxStoredOctaveOffset);
        EXPECT_GE (root, nubo::PitchChordManager::minStoredChordRoot);
        EXPECT_LE (root, nubo::PitchChordManager::maxStoredChordRoot);
        // 1 << 16 is 65536, far below the int limit, so sums built from stored values cannot
        // overflow.
        EXPECT_LT (std::abs (12 * octave + root) + 128, 1 << 16);
    };

    for (const auto* text : { &state.buttonModeState, &state.circleOfFifthModeState, &state.pitchAnalysisIState, &state.pitchAnalysisIIState })
    {
        nubo::PitchChordManager chord (nullptr);
        chord.fromXMLString (*text);
        check (chord);
        // The int maximum read as octaveOffset is cut to maxStoredOctaveOffset, and the saved
        // chord's int minimum root is raised to minStoredChordRoot.
        EXPECT_EQ (chord.getOctaveOffset(), nubo::PitchChordManager::maxStoredOctaveOffset);
        // isHasSavedInfo on the chord makes fromXMLString build the saved chord from the
        // SavedPitchChordMgr child.
        ASSERT_NE (chord.getSavedPitchChordManager(), nullptr);
        check (*chord.getSavedPitchChordManager());
        EXPECT_EQ (chord.getSavedPitchChordManager()->getChordRootPitchNum(), nubo::PitchChordManager::minStoredChordRoot);
    }
}

} // namespace
