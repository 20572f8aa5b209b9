/*
 * Tests the plugin state block: an 8-byte header (the magic, then a little-endian 32-bit text
 * length), the UTF-8 XML text, and one trailing zero byte. write builds a root with five panel
 * sections in fixed order, an additional_param element holding the circle-of-fifths style, and an
 * optional keyboardChords element. read checks the header, parses the text and copies found
 * sections into PluginStateTexts. A rejected block returns false and leaves the state as it was.
 * applyDocument applies an already parsed root the same way.
 */
#include "common/Utf8Text.h"
#include "engine/PluginStateFormat.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace fmt = nubo::PluginStateFormat;
using nubo::test::blockWithText;

// Builds a minimal panel text: a PitchNameString root with chordRootNum and a SavedPitchChordMgr
// child with no saved info. toString includes the XML declaration, which read also puts back.
juce::String panelText (const juce::String& rootNote)
{
    juce::XmlElement panel ("PitchNameString");
    panel.setAttribute ("chordRootNum", rootNote);
    panel.createNewChildElement ("SavedPitchChordMgr")->setAttribute ("isHasSavedInfo", "false");
    return panel.toString();
}

// Reads four bytes at offset as little-endian whatever the machine's order; offset + 4 must not
// exceed the block size.
juce::uint32 readLE32 (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

// Uses the stored length rather than the block size, so the trailing zero byte is left out of the
// text.
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) readLE32 (block, 4));
}

TEST (PluginStateFormat, NewStateWritesFiveEmptySectionsAndDefaultStyle)
{
    juce::MemoryBlock block;
    fmt::write ({}, block);

    // The same four bytes read as a little-endian integer and, on the next line, as the ASCII
    // characters VC2!.
    EXPECT_EQ (readLE32 (block, 0), 0x21324356u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);
    // Size minus 9 is the 8 header bytes plus the terminating zero: a 200-byte text gives a
    // 209-byte block.
    EXPECT_EQ (readLE32 (block, 4), block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    // An empty state writes empty sections, additional_param between the second pitch analysis
    // section and the progression section with style 0 and div num 2, no XML declaration and no
    // keyboardChords element.
    EXPECT_EQ (xmlTextOf (block),
               "<root><buttonMode/><circleOfFifthMode/><pitchAnalysis_I_Mode/><pitchAnalysis_II_Mode/>"
               "<additional_param CircleOfFifth_Style=\"0\" CircleOfFifth_Style_DivNum=\"2\"/>"
               "<chordProgression_Mode/></root>");

    // Preset values show that an empty section leaves a panel text alone, while the style is
    // always overwritten, here with its defaults.
    nubo::PluginStateTexts restored;
    restored.buttonModeState = "kept";
    restored.circleOfFifthStyle = 5;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_EQ (restored.buttonModeState, "kept");
    EXPECT_EQ (restored.circleOfFifthStyle, 0);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 2);
}

TEST (PluginStateFormat, RoundTripKeepsEveryPanelTextAndTheStyle)
{
    nubo::PluginStateTexts state;
    state.buttonModeState = panelText ("1");
    state.circleOfFifthModeState = panelText ("2");
    state.pitchAnalysisIState = panelText ("3");
    // Non-ASCII characters and markup characters in an attribute test how write escapes its text.
    state.pitchAnalysisIIState = panelText (nubo::utf8Text (u8"ド＃♭ & <\"quoted\"> ^`"));
    state.chordProgressionState = panelText ("5");
    state.circleOfFifthStyle = 7;
    state.circleOfFifthStyleDivNum = 3;

    juce::MemoryBlock block;
    fmt::write (state, block);

    // Outside printable ASCII, and "^" and "`", characters are written as references.
    const auto text = xmlTextOf (block);
    // The whole document is written on one line, with no XML declaration.
    EXPECT_FALSE (text.containsChar ('\n'));
    // Non-ASCII characters become numeric references, while the markup characters &, <, > and the
    // quotes become named entities.
    EXPECT_TRUE (text.contains ("&#12489;&#65283;&#9837; &amp; &lt;&quot;quoted&quot;&gt; &#94;&#96;"));
    EXPECT_FALSE (text.startsWith ("<?xml"));

    nubo::PluginStateTexts restored;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_EQ (restored.buttonModeState, state.buttonModeState);
    EXPECT_EQ (restored.circleOfFifthModeState, state.circleOfFifthModeState);
    EXPECT_EQ (restored.pitchAnalysisIState, state.pitchAnalysisIState);
    // This compares equal only because the restored text carries the same XML declaration that
    // panelText's toString produced.
    EXPECT_EQ (restored.pitchAnalysisIIState, state.pitchAnalysisIIState);
    EXPECT_EQ (restored.chordProgressionState, state.chordProgressionState);
    EXPECT_EQ (restored.circleOfFifthStyle, 7);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 3);
    EXPECT_TRUE (restored.pitchAnalysisIIState.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// A panel text that does not parse is written as an empty section, so the rest of the document
// still parses.
TEST (PluginStateFormat, UnparsableTextIsSavedAsAnEmptySection)
{
    nubo::PluginStateTexts state;
    state.buttonModeState = "not <xml";
    juce::MemoryBlock block;
    fmt::write (state, block);
    EXPECT_TRUE (xmlTextOf (block).startsWith ("<root><buttonMode/>"));
}

// The root, the section tags and the PitchNameString child are matched ignoring case. A
// PitchNameString child is found even behind another child. A section that is absent leaves its
// text as it was.
TEST (PluginStateFormat, SectionsAreFoundInAnyOrderAndLetterCase)
{
    const auto text = "<ROOT><ADDITIONAL_PARAM CircleOfFifth_Style=\"4\"/>"
                      "<PITCHANALYSIS_I_MODE><pitchnamestring a=\"1\"/></PITCHANALYSIS_I_MODE>"
                      "<ButtonMode><Other/><PitchNameString b=\"2\"/></ButtonMode></ROOT>";
    const auto block = blockWithText (text);

    nubo::PluginStateTexts restored;
    restored.circleOfFifthModeState = "untouched";
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_TRUE (restored.pitchAnalysisIState.contains ("<pitchnamestring a=\"1\"/>"));
    EXPECT_TRUE (restored.buttonModeState.contains ("<PitchNameString b=\"2\"/>"));
    EXPECT_EQ (restored.circleOfFifthModeState, "untouched");
    EXPECT_EQ (restored.circleOfFifthStyle, 4);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 2); // missing attribute
}

// Style values are read as leading integers: whitespace is skipped, trailing junk is ignored, text
// with no digits gives 0, and values out of range saturate to the int limits. Attribute names must
// match exactly, or the defaults 0 and 2 apply.
TEST (PluginStateFormat, StyleAttributesUseAtoiReadingAndExactNames)
{
    struct Case
    {
        const char* attributes;
        int style;
        int divNum;
    };
    const Case cases[] = {
        { "CircleOfFifth_Style=\" 12abc\" CircleOfFifth_Style_DivNum=\"-3\"", 12, -3 },
        { "CircleOfFifth_Style=\"abc\"", 0, 2 },
        { "circleoffifth_style=\"9\"", 0, 2 },
        { "CircleOfFifth_Style=\"99999999999999999999\" CircleOfFifth_Style_DivNum=\"-99999999999999\"",
          std::numeric_limits<int>::max(), std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
    {
        const auto block = blockWithText (juce::String ("<root><additional_param ") + c.attributes + "/></root>");
        nubo::PluginStateTexts restored;
        ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored)) << c.attributes;
        EXPECT_EQ (restored.circleOfFifthStyle, c.style) << c.attributes;
        EXPECT_EQ (restored.circleOfFifthStyleDivNum, c.divNum) << c.attributes;
    }
}

// A document that parses but has no sections still counts as accepted, so the style goes back to 0
// and 2 while the panel texts stay.
TEST (PluginStateFormat, DocumentWithoutChildrenResetsOnlyTheStyle)
{
    const auto block = blockWithText ("<root/>");
    nubo::PluginStateTexts restored;
    restored.buttonModeState = "kept";
    restored.circleOfFifthStyle = 3;
    restored.circleOfFifthStyleDivNum = 9;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_EQ (restored.buttonModeState, "kept");
    EXPECT_EQ (restored.circleOfFifthStyle, 0);
    EXPECT_EQ (restored.circleOfFifthStyleDivNum, 2);
}

// Every case below must make read return false and leave both a panel text and the style
// untouched.
TEST (PluginStateFormat, BlocksWithoutADocumentChangeNothing)
{
    auto good = blockWithText ("<root><additional_param CircleOfFifth_Style=\"1\"/></root>");

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';

    auto zeroLength = good;
    // A zero stored length leaves no text to parse.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    auto negativeLength = good;
    // All 0xff bytes give a length that reads as negative when taken as a signed int.
    std::memset (static_cast<char*> (negativeLength.getData()) + 4, 0xff, 4);

    const auto notXml = blockWithText ("this is not xml");

    juce::MemoryOutputStream deep;
    // 100000 unclosed opening tags must be rejected rather than parsed to that depth.
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    const auto tooDeep = blockWithText (deep.toString());

    auto invalidUtf8 = blockWithText ("<root><additional_param CircleOfFifth_Style=\"1\"/></root>");
    static_cast<juce::uint8*> (invalidUtf8.getData())[20] = 0xff; // inside the tag name

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "invalid UTF-8", invalidUtf8 },
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "another magic", wrongMagic },
        { "length 0", zeroLength },
        { "negative length", negativeLength },
        { "not XML", notXml },
        { "nested 100000 deep", tooDeep },
    };

    for (const auto& [name, block] : cases)
    {
        nubo::PluginStateTexts state;
        state.buttonModeState = "kept";
        state.circleOfFifthStyle = 5;
        EXPECT_FALSE (fmt::read (block.getData(), (int) block.getSize(), state)) << name;
        EXPECT_EQ (state.buttonModeState, "kept") << name;
        EXPECT_EQ (state.circleOfFifthStyle, 5) << name;
    }

    nubo::PluginStateTexts state;
    // Null data is refused even with a positive size, and so is a negative size.
    EXPECT_FALSE (fmt::read (nullptr, 100, state));
    EXPECT_FALSE (fmt::read (good.getData(), -5, state));
}

TEST (PluginStateFormat, StoredLengthLargerThanTheBlockIsCutToTheBytesPresent)
{
    auto block = blockWithText ("<root><additional_param CircleOfFifth_Style=\"6\"/></root>");
    // 0x7fffffff is far past the block's end; read limits the text to the bytes that are actually
    // present, so the document still parses and yields style 6.
    const juce::uint32 huge = 0x7fffffff;
    std::memcpy (static_cast<char*> (block.getData()) + 4, &huge, 4); // little-endian machine
    nubo::PluginStateTexts state;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), state));
    EXPECT_EQ (state.circleOfFifthStyle, 6);
}

} // namespace

// The MIDI keyboard setting rides in an element of its own after the panel sections: written
// only when set, read back, and missing, unknown or hostile values give "off" and Default Mode.
TEST (PluginStateFormat, KeyboardChordSettingRoundTripsOutsideThePanelSections)
{
    // Mode 2 and panel 3 are written as attributes of keyboardChords, placed after
    // chordProgression_Mode.
    nubo::PluginStateTexts state;
    state.keyboardChordMode = 2;
    state.keyboardChordPanel = 3;
    juce::MemoryBlock block;
    fmt::write (state, block);
    EXPECT_TRUE (xmlTextOf (block).endsWith ("<chordProgression_Mode/><keyboardChords mode=\"2\" panel=\"3\"/></root>"));

    nubo::PluginStateTexts restored;
    ASSERT_TRUE (fmt::read (block.getData(), (int) block.getSize(), restored));
    EXPECT_EQ (restored.keyboardChordMode, 2);
    EXPECT_EQ (restored.keyboardChordPanel, 3);

    // Cases that stay accepted: modes 1, 2 and 4 and panels 2 and 3. Mode 5, mode 7, an
    // overflowing mode and panel −1 fall back to 0, as does any attribute that is missing.
    const struct
    {
        const char* document;
        int mode, panel;
    } cases[] = {
        { "<root/>", 0, 0 },
        { "<root><keyboardChords mode=\"7\" panel=\"-1\"/></root>", 0, 0 },
        { "<root><keyboardChords mode=\"99999999999999\" panel=\"2\"/></root>", 0, 2 },
        { "<root><KEYBOARDCHORDS mode=\"1\"/></root>", 1, 0 },
        { "<root><keyboardChords mode=\"4\" panel=\"2\"/></root>", 4, 2 }, // listening
        { "<root><keyboardChords mode=\"5\" panel=\"2\"/></root>", 0, 2 },
    };

    for (const auto& c : cases)
    {
        nubo::PluginStateTexts texts;
        // Both fields start at 1, so each case proves applyDocument overwrites them, even when the
        // element is absent.
        texts.keyboardChordMode = 1;
        texts.keyboardChordPanel = 1;
        // applyDocument takes a parsed root directly, so no block header is needed here.
        const auto element = juce::parseXML (c.document);
        ASSERT_NE (element, nullptr);
        fmt::applyDocument (*element, texts);
        EXPECT_EQ (texts.keyboardChordMode, c.mode) << c.document;
        EXPECT_EQ (texts.keyboardChordPanel, c.panel) << c.document;
    }
}
