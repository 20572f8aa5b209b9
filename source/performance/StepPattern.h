#pragma once

#include "performance/StepSequencer_Bass.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace nubo
{

/**
    How the step editor shapes a step pattern, and how a pattern is stored.

    Every step of an edited pattern has a type with exactly one variation, named by one of the
    eight step-type names, with the variation flag set so that its value is used as it is: the
    step's level, a velocity factor from 0 to 1 (1 plays the chord at its own velocity). A step
    may carry its own note order in the option "NOTE_ORDER_TYPENAME" (one of the six English
    re-voicing names); a step without it plays the panel's own note order ("Sync").

    Stored form (one element, written inside a mode section of the saved state, after the chord
    state):

        <StepSequencer stepMode="1" stepCount="8" stepLength="8TH">
          <Step type="Sync" level="1"/>
          <Step type="Continue" level="1"/>
          <Step type="Normal" level="0.75" noteOrder="Top"/>
          ...
        </StepSequencer>

    Reading never fails: a missing or unreadable element gives the default pattern with step mode
    off; a count outside 1 … 32 is limited; an unknown step length gives "8TH"; unknown type names
    become rests; a level that is not a number becomes 1, others are limited to 0 … 1; an unknown
    note order becomes "Sync"; steps missing at the end are rests and any beyond the count are
    ignored.
*/
namespace StepPattern
{
    constexpr int minStepCount = 1;
    constexpr int maxStepCount = 32;
    constexpr double minLevel = 0.0;
    constexpr double maxLevel = 1.0;

    constexpr const char* elementTag = "StepSequencer";
    constexpr const char* stepTag = "Step";
    constexpr const char* stepModeAttribute = "stepMode";
    constexpr const char* stepCountAttribute = "stepCount";
    constexpr const char* stepLengthAttribute = "stepLength";
    constexpr const char* typeAttribute = "type";
    constexpr const char* levelAttribute = "level";
    constexpr const char* noteOrderAttribute = "noteOrder";
    /** The step option the sequencer reads for a step's own note order. */
    constexpr const char* noteOrderOptionKey = "NOTE_ORDER_TYPENAME";

    //==============================================================================
    /** The eight step-type names in editing order: "NoteOn", "Normal", "Inversion1",
        "Inversion2", "Inversion3", "Sync", "Continue", "NoteOff". */
    const juce::StringArray& getStepTypeNames();
    /** The label of a step-type name in the language on show (the English name, or the
        Japanese-mode label); an unknown name is returned as it is. */
    juce::String getStepTypeLabel (const juce::String& typeName);
    /** Whether the type sounds the chord (neither a tie nor a rest). */
    bool isSoundingType (const juce::String& typeName);

    /** "BAR", "2ND", "4TH", "8TH", "16TH". */
    const juce::StringArray& getStepLengthNames();
    /** Quarter notes of a step-length name; 0 for an unknown name. */
    double getStepLengthOfName (const juce::String& name) noexcept;
    /** The name of a step length in quarter notes, or an empty text when it has none. */
    juce::String getStepLengthName (double quarterNotes);

    /** "Sync" followed by the six English note-order names. */
    const juce::StringArray& getNoteOrderNames();
    /** The label of a stored note order in the language on show ("Sync"/"同期" for the panel's
        own). */
    juce::String getNoteOrderLabel (const juce::String& noteOrder);

    //==============================================================================
    /** The type name of step index ("NoteOff" when there is none). */
    juce::String getStepType (const StepSequencer_Bass& pattern, int index);
    /** The level of step index (1 when there is none). */
    double getStepLevel (const StepSequencer_Bass& pattern, int index);
    /** The step's own note order, or "Sync" when it plays the panel's. */
    juce::String getStepNoteOrder (const StepSequencer_Bass& pattern, int index);

    /** Each setter does nothing for an index outside the steps, and sets the layout-dirty flag. */
    void setStepType (StepSequencer_Bass& pattern, int index, const juce::String& typeName);
    /** Limited to 0 … 1; a value that is not a number changes nothing. */
    void setStepLevel (StepSequencer_Bass& pattern, int index, double level);
    /** One of getNoteOrderNames(); "Sync" (or any other text) removes the step's own order. */
    void setStepNoteOrder (StepSequencer_Bass& pattern, int index, const juce::String& noteOrder);
    /** Limited to 1 … 32; new steps at the end are rests at level 1. */
    void setStepCount (StepSequencer_Bass& pattern, int count);
    /** One of getStepLengthNames(); an unknown name changes nothing. */
    void setStepLengthName (StepSequencer_Bass& pattern, const juce::String& name);

    /** Replaces the whole pattern by the default one: eight eighth-note steps, "Sync" with a tie
        and a rest, three times, levels 1, 0.75 and 0.9. */
    void makeDefault (StepSequencer_Bass& pattern);
    /** Replaces the whole pattern by a copy of another edited pattern. */
    void copy (const StepSequencer_Bass& from, StepSequencer_Bass& to);

    //==============================================================================
    /** The stored form of a pattern and the step-mode switch. */
    std::unique_ptr<juce::XmlElement> toXml (const StepSequencer_Bass& pattern, bool stepMode);
    /** Reads a stored form into pattern (the default pattern when element is null) and returns
        the step-mode switch. */
    bool fromXml (const juce::XmlElement* element, StepSequencer_Bass& pattern);

    /** The stored form as a document text; empty for the default pattern with step mode off, so
        that a panel nobody set up stores nothing extra. */
    juce::String toText (const StepSequencer_Bass& pattern, bool stepMode);
    /** Reads a text written by toText (empty or unreadable: the default pattern, step mode off)
        and returns the step-mode switch. */
    bool fromText (const juce::String& text, StepSequencer_Bass& pattern);
} // namespace StepPattern

} // namespace nubo
