/*
 * Turns PluginStateTexts into the saved-state block and back. Writing builds an XML document with
 * one section per editor panel, each holding the parsed chord-state and step-sequencer texts, plus
 * the wheel style, the progressions and the MIDI keyboard setting; write then wraps it in an
 * 8-byte header (magic and a little-endian text length), the single-line text and a closing zero
 * byte. Reading checks the header and the UTF-8 of the text, parses it, and applyDocument copies
 * each piece found back into the texts, using defaults for the wheel style, keyboard setting and
 * progressions when they are missing. The panelSections table serves both directions, so panels
 * are written and read alike.
 */
#include "engine/PluginStateFormat.h"

#include "common/SafeXml.h"

#include <cstring>

namespace nubo::PluginStateFormat
{

namespace
{
    // One panel's section name with pointers to the two PluginStateTexts members it saves, so
    // every panel is written and read by the same code.
    struct PanelSection
    {
        const char* tag;
        juce::String PluginStateTexts::*text;
        juce::String PluginStateTexts::*stepSequencerText;
    };

    // Reading order of the panel sections.
    constexpr PanelSection panelSections[] = {
        { buttonModeTag, &PluginStateTexts::buttonModeState, &PluginStateTexts::buttonModeStepSequencer },
        { circleOfFifthModeTag, &PluginStateTexts::circleOfFifthModeState, &PluginStateTexts::circleOfFifthModeStepSequencer },
        { pitchAnalysisITag, &PluginStateTexts::pitchAnalysisIState, &PluginStateTexts::pitchAnalysisIStepSequencer },
        { pitchAnalysisIITag, &PluginStateTexts::pitchAnalysisIIState, &PluginStateTexts::pitchAnalysisIIStepSequencer },
        { chordProgressionTag, &PluginStateTexts::chordProgressionState, &PluginStateTexts::chordProgressionStepSequencer },
    };

    // Text that does not parse, or whose root tag differs from expectedTag when one is given, adds
    // nothing, so an empty text leaves the section without that child. release() hands ownership
    // of the parsed element to section.
    void addParsed (juce::XmlElement& section, const juce::String& text, const char* expectedTag)
    {
        if (auto parsed = SafeXml::parse (text))
        {
            if (expectedTag != nullptr && ! parsed->hasTagName (expectedTag))
                return;

            SafeXml::removeMixedContentText (*parsed);
            section.addChildElement (parsed.release());
        }
    }

    // The section is created even when both texts are empty, so every panel tag appears in the
    // document. The chord-state text may have any root tag; the step-sequencer text is kept only
    // when its root is StepSequencer.
    void addPanelSection (juce::XmlElement& root, const char* tag, const juce::String& text, const juce::String& stepSequencerText)
    {
        auto* section = root.createNewChildElement (tag);
        addParsed (*section, text, nullptr);
        addParsed (*section, stepSequencerText, stepSequencerTag);
    }

    void addPanelSection (juce::XmlElement& root, const PanelSection& panel, const PluginStateTexts& state)
    {
        addPanelSection (root, panel.tag, state.*(panel.text), state.*(panel.stepSequencerText));
    }
} // namespace

std::unique_ptr<juce::XmlElement> createDocument (const PluginStateTexts& state)
{
    auto root = std::make_unique<juce::XmlElement> ("root");

    // The first four panels, then additional_param, then the progression panel: this is the
    // written order the header lists, so the steps must stay in this order.
    for (int i = 0; i < 4; ++i)
        addPanelSection (*root, panelSections[i], state);

    auto* additional = root->createNewChildElement (additionalParamTag);
    additional->setAttribute (styleAttribute, state.circleOfFifthStyle);
    additional->setAttribute (divNumAttribute, state.circleOfFifthStyleDivNum);

    addPanelSection (*root, panelSections[4], state);

    // Written only when there are progressions, so a plug-in that never used them saves the
    // block as it always did.
    if (auto* progressionSection = root->getChildByName (chordProgressionTag))
        addParsed (*progressionSection, state.chordProgressionSet, progressionsTag);

    // Written only when set, so a plug-in that never used it saves the block as it always did.
    if (state.keyboardChordMode != 0 || state.keyboardChordPanel != 0)
    {
        auto* keyboard = root->createNewChildElement (keyboardChordsTag);
        keyboard->setAttribute (keyboardModeAttribute, state.keyboardChordMode);
        keyboard->setAttribute (keyboardPanelAttribute, state.keyboardChordPanel);
    }

    return root;
}

void write (const PluginStateTexts& state, juce::MemoryBlock& dest)
{
    const auto document = createDocument (state);

    // The stream below is scoped so it has finished with dest before dest's size is read for the
    // length field.
    dest.reset();
    {
        juce::MemoryOutputStream out (dest, false);
        out.writeInt (static_cast<int> (magic));
        // A placeholder for the text length, patched once the text's size is known.
        out.writeInt (0);
        document->writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    // The length leaves out the 8-byte header and the closing zero: a 100-byte block stores 91.
    const auto textLength = static_cast<juce::uint32> (dest.getSize() - 9);
    auto* lengthField = static_cast<char*> (dest.getData()) + 4;
    // Stored little-endian on every machine, matching the littleEndianInt reads in readDocument.
    const juce::uint32 le = juce::ByteOrder::swapIfBigEndian (textLength);
    std::memcpy (lengthField, &le, sizeof (le));
}

std::unique_ptr<juce::XmlElement> readDocument (const void* data, int sizeInBytes)
{
    // 9 bytes is the smallest block write produces: the 8-byte header and the zero byte.
    if (data == nullptr || sizeInBytes < 9)
        return nullptr;

    if (juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    // The length is read as a signed value, as JUCE's reader does: 2^31 and above count as negative.
    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4));

    if (storedLength <= 0)
        return nullptr;

    // Clamped to the bytes present after the header: a 100-byte block storing 91 reads 91 bytes,
    // leaving out the zero byte; one storing 500 reads only the 92 there.
    const auto length = juce::jmin (sizeInBytes - 8, storedLength);
    const auto* text = static_cast<const char*> (data) + 8;

    // Our writer stores plain ASCII (everything else as character references). Bytes that are not
    // UTF-8 cannot come from it, and JUCE's string code would read past them.
    if (! juce::CharPointer_UTF8::isValidString (text, length))
        return nullptr;

    // A parse failure returns nullptr, which read treats as a block holding no document.
    return SafeXml::parse (juce::String::fromUTF8 (text, length));
}

void applyDocument (const juce::XmlElement& document, PluginStateTexts& state)
{
    for (const auto& section : panelSections)
    {
        // Sections are looked up ignoring case; a missing section leaves both of that panel's
        // texts as they were.
        auto* holder = SafeXml::findChildIgnoreCase (document, section.tag);

        if (holder == nullptr)
            continue;

        auto* panel = SafeXml::findChildIgnoreCase (*holder, panelRootTag);

        if (panel != nullptr)
            state.*(section.text) = panel->toString(); // declaration, line breaks, wrap at 60

        // The step text is replaced only when its element is there and emptied only when the
        // chord-state element is there alone; a section holding neither leaves both texts as they
        // were.
        if (auto* stepSequencer = SafeXml::findChildIgnoreCase (*holder, stepSequencerTag))
            state.*(section.stepSequencerText) = stepSequencer->toString();
        else if (panel != nullptr)
            state.*(section.stepSequencerText) = {}; // a block written before step sequencers were kept
    }

    const auto* progressionSection = SafeXml::findChildIgnoreCase (document, chordProgressionTag);
    const auto* progressions = progressionSection != nullptr ? SafeXml::findChildIgnoreCase (*progressionSection, progressionsTag) : nullptr;
    // Unlike the panel texts, a missing progressions element empties the text. It is kept
    // single-line without a declaration, as write produces it.
    state.chordProgressionSet = progressions != nullptr ? progressions->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                        : juce::String();

    if (auto* additional = SafeXml::findChildIgnoreCase (document, additionalParamTag))
    {
        // A missing attribute gives the same 0 and 2 as a missing element.
        state.circleOfFifthStyle = SafeXml::intAttribute (*additional, styleAttribute, 0);
        state.circleOfFifthStyleDivNum = SafeXml::intAttribute (*additional, divNumAttribute, 2);
    }
    else
    {
        state.circleOfFifthStyle = 0;
        state.circleOfFifthStyleDivNum = 2;
    }

    const auto* keyboard = SafeXml::findChildIgnoreCase (document, keyboardChordsTag);
    const auto mode = keyboard != nullptr ? SafeXml::intAttribute (*keyboard, keyboardModeAttribute, 0) : 0;
    const auto panel = keyboard != nullptr ? SafeXml::intAttribute (*keyboard, keyboardPanelAttribute, 0) : 0;
    // Values outside 0 … 3 fall back to 0: a stored mode of 7 or −1 is read as 0.
    state.keyboardChordMode = mode >= 0 && mode <= 3 ? mode : 0;
    state.keyboardChordPanel = panel >= 0 && panel <= 3 ? panel : 0;
}

bool read (const void* data, int sizeInBytes, PluginStateTexts& state)
{
    // state is changed only after a document was found, so a failed read leaves it untouched.
    const auto document = readDocument (data, sizeInBytes);

    if (document == nullptr)
        return false;

    applyDocument (*document, state);
    return true;
}

} // namespace nubo::PluginStateFormat
