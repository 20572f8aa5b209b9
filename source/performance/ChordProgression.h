#pragma once

#include "engine/PluginStateFormat.h"
#include "theory/ChordChoice.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <vector>

namespace nubo
{

/**
    One slot of a chord progression: a chord as the chord state keeps it (root, chord type,
    inversion, octave offset, note order) with its length in quarter notes, a lock flag (voice
    leading leaves a locked chord as it is) and a rest flag (a rest sounds nothing for its length;
    its chord fields are kept but unused).
*/
struct ProgressionChord
{
    /** Lengths run from a sixteenth to four bars of 4/4, in steps of a sixteenth. */
    static constexpr double minLength = 0.25;
    static constexpr double maxLength = 16.0;
    static constexpr double defaultLength = 4.0;

    ChordChoice chord { 60, 0, 0, 0 };
    /** One of the six English note-order names ("Normal", "Even", "Odd", "Bass,Top", "Top", "Bass"). */
    juce::String noteOrder { "Normal" };
    double length = defaultLength;
    bool locked = false;
    bool rest = false;

    bool operator== (const ProgressionChord& o) const
    {
        return chord == o.chord && noteOrder == o.noteOrder && length == o.length && locked == o.locked && rest == o.rest;
    }
    bool operator!= (const ProgressionChord& o) const { return ! operator== (o); }

    /** A rest of the given length. */
    static ProgressionChord makeRest (double length = defaultLength);
    /** A length brought onto the sixteenth grid inside minLength … maxLength (NaN: the default). */
    static double limitLength (double length) noexcept;
    /** A copy with every field brought into range: root 0 … 127, type 0 … 74 (unknown: 0),
        inversion 0 … 3, octave −4 … 4, a known note order, a limited length. */
    ProgressionChord limited() const;
};

/** Up to 32 slots played first to last. */
struct Progression
{
    static constexpr int maxChords = 32;

    std::vector<ProgressionChord> chords;

    bool operator== (const Progression& o) const { return chords == o.chords; }
    bool operator!= (const Progression& o) const { return ! operator== (o); }

    /** The sum of every slot's length, in quarter notes. */
    double getTotalLength() const noexcept;
    /** Where slot index starts: the sum of the lengths before it. */
    double getStartOf (int index) const noexcept;
};

/**
    Everything of the progression mode that is saved with the project: the four progressions
    A … D, the armed flag (plays in time with the host's transport) and the letter on show.

    Stored form, an element of its own inside the "chordProgression_Mode" section, written only
    when the set is not empty:

        <Progressions armed="1" shown="2" chain="1">
          <Progression letter="0">
            <Chord root="60" type="0" inversion="0" octave="0" order="Normal" length="4"/>
            <Chord rest="1" length="2"/>
            <Chord root="67" type="0" inversion="1" octave="0" order="Top" length="4" locked="1"/>
          </Progression>
        </Progressions>

    Reading never fails: anything unreadable gives an empty set; letters outside 0 … 3, progressions
    beyond the first of a letter and chords beyond 32 are ignored; values are limited as
    ProgressionChord::limited says.
*/
struct ProgressionSet
{
    static constexpr int numProgressions = 4;

    std::array<Progression, numProgressions> progressions;
    bool armed = false;
    /** The letter on show, 0 … 3 (A … D): what plays and what the keyboard plays. */
    int shown = 0;
    /** Playback runs A, B, C and D one after another (empty ones skipped) instead of the letter
        on show. */
    bool chained = false;

    bool operator== (const ProgressionSet& o) const
    {
        return progressions == o.progressions && armed == o.armed && shown == o.shown && chained == o.chained;
    }
    bool operator!= (const ProgressionSet& o) const { return ! operator== (o); }

    /** No chord in any progression, not armed, not chained and A on show: nothing to save. The
        attributes are written only when set, so a set that never used them reads and writes as
        before. */
    bool isEmpty() const noexcept;

    static constexpr const char* elementTag = PluginStateFormat::progressionsTag;

    std::unique_ptr<juce::XmlElement> toXml() const;
    static ProgressionSet fromXml (const juce::XmlElement* element);
    /** The stored form as a single-line element text; empty for an empty set. */
    juce::String toText() const;
    /** Reads a text written by toText; empty or unreadable text gives an empty set. */
    static ProgressionSet fromText (const juce::String& text);
};

/** "A" … "D" (an empty text outside 0 … 3). */
juce::String progressionLetter (int index);

/** The English note-order names a progression chord may carry. */
const juce::StringArray& progressionNoteOrderNames();

} // namespace nubo
