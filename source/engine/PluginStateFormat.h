#pragma once

#include <juce_core/juce_core.h>

namespace nubo
{

/** What the host's project stores for one plug-in instance: a chord-state text per editor panel,
    the circle-of-fifths wheel style, and per panel the step-sequencer text (its pattern and
    step-mode switch; empty for a panel that keeps the default pattern with step mode off). */
struct PluginStateTexts
{
    juce::String buttonModeState;
    juce::String circleOfFifthModeState;
    juce::String pitchAnalysisIState;
    juce::String pitchAnalysisIIState;
    juce::String chordProgressionState;
    int circleOfFifthStyle = 0;
    int circleOfFifthStyleDivNum = 2;
    /** How a MIDI keyboard plays chords (0 off, 1 a chord per key, 2 scale degrees, 3 the
        progression on show, 4 listen: the held notes are named, nothing is played) and which
        editor mode's chord set-up it plays (0 Default, 1 Circle Of Fifth, 2 and 3 Analysis). */
    int keyboardChordMode = 0;
    int keyboardChordPanel = 0;

    juce::String buttonModeStepSequencer;
    juce::String circleOfFifthModeStepSequencer;
    juce::String pitchAnalysisIStepSequencer;
    juce::String pitchAnalysisIIStepSequencer;
    juce::String chordProgressionStepSequencer;

    /** The progression mode's four progressions, armed flag and letter on show: a
        "Progressions" element text, empty while the mode was never used. */
    juce::String chordProgressionSet;
};

/**
    The saved-state block: the binary XML container (magic "VC2!", the text length N, N bytes of
    single-line UTF-8 XML with no declaration, a zero byte) around a document with the root
    "root" and one section per editor panel plus the wheel style.

    A panel section holds the chord-state element "PitchNameString" and, after it, the panel's
    step-sequencer element "StepSequencer" when the panel has one to keep. Readers that take only
    "PitchNameString" pass over it; a section without it (an older block) restores the default
    pattern with step mode off.
*/
namespace PluginStateFormat
{
    constexpr juce::uint32 magic = 0x21324356;

    /** The section names, in the order they are written. */
    constexpr const char* buttonModeTag = "buttonMode";
    constexpr const char* circleOfFifthModeTag = "circleOfFifthMode";
    constexpr const char* pitchAnalysisITag = "pitchAnalysis_I_Mode";
    constexpr const char* pitchAnalysisIITag = "pitchAnalysis_II_Mode";
    constexpr const char* additionalParamTag = "additional_param";
    constexpr const char* chordProgressionTag = "chordProgression_Mode";
    constexpr const char* panelRootTag = "PitchNameString";
    constexpr const char* stepSequencerTag = "StepSequencer";
    constexpr const char* styleAttribute = "CircleOfFifth_Style";
    constexpr const char* divNumAttribute = "CircleOfFifth_Style_DivNum";
    /** An element of our own after the panel sections, which readers of those sections pass over. */
    constexpr const char* keyboardChordsTag = "keyboardChords";
    constexpr const char* keyboardModeAttribute = "mode";
    constexpr const char* keyboardPanelAttribute = "panel";
    /** The progressions: an element of our own inside "chordProgression_Mode", after the chord
        state and step pattern, written only when there are any. */
    constexpr const char* progressionsTag = "Progressions";

    /** The document for the given state. */
    std::unique_ptr<juce::XmlElement> createDocument (const PluginStateTexts& state);

    /** Writes the whole block into dest (replacing its contents). */
    void write (const PluginStateTexts& state, juce::MemoryBlock& dest);

    /** The document a block holds, or nullptr when it holds none (too short, another magic, a
        length of 0 or below, text that is not XML or nests too deeply). */
    std::unique_ptr<juce::XmlElement> readDocument (const void* data, int sizeInBytes);

    /** Applies a document to state: each panel text whose section holds a chord-state element is
        replaced; each step-sequencer text whose section holds a step-sequencer element is
        replaced, and emptied when the section holds only a chord-state element; the wheel style
        is read from "additional_param" (0 and 2 when it is missing), the MIDI keyboard setting
        from "keyboardChords" (off and Default Mode when it is missing), the progressions from
        "chordProgression_Mode" (none when it is missing). */
    void applyDocument (const juce::XmlElement& document, PluginStateTexts& state);

    /** Reads a block into state. Returns false, changing nothing, when the block holds no document. */
    bool read (const void* data, int sizeInBytes, PluginStateTexts& state);
} // namespace PluginStateFormat

} // namespace nubo
