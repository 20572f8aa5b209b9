/*
 * Keeps progression slots in range and converts a progression set to and from its stored XML
 * element and a single-line text. fromXml passes every slot it reads through limited(), which uses
 * limitLength, so a loaded set never holds an out-of-range field; toXml writes optional attributes
 * only when they are set, and isEmpty decides whether there is anything to store at all. fromText
 * parses with SafeXml and hands the element to fromXml, which gives an empty set for a null or
 * wrongly tagged element. The allowed note orders are the step pattern's names without their first
 * entry.
 */
#include "performance/ChordProgression.h"

#include "common/SafeXml.h"
#include "performance/StepPattern.h"
#include "theory/ChordToneTable.h"

#include <cmath>

namespace nubo
{

namespace
{
    constexpr int minOctave = -4;
    constexpr int maxOctave = 4;

    juce::String lengthText (double length)
    {
        // Lengths lie on the sixteenth grid, so they print exactly ("0.25", "4", "10.75").
        return juce::String (length);
    }
} // namespace

//==============================================================================
ProgressionChord ProgressionChord::makeRest (double length)
{
    ProgressionChord rest;
    rest.rest = true;
    rest.length = limitLength (length);
    return rest;
}

double ProgressionChord::limitLength (double length) noexcept
{
    // Every comparison with NaN is false, so jlimit would pass NaN through unchanged; it is caught
    // here first.
    if (std::isnan (length))
        return defaultLength;

    // Clamping before rounding keeps the value bounded; rounding to the nearest quarter then snaps
    // it to the sixteenth grid, e.g. 5.13 → round (20.52) = 21 → 5.25, and 0.1 → 0.25.
    const auto clamped = juce::jlimit (minLength, maxLength, length);
    return juce::jlimit (minLength, maxLength, std::round (clamped * 4.0) / 4.0);
}

ProgressionChord ProgressionChord::limited() const
{
    ProgressionChord c = *this;
    c.chord.root = juce::jlimit (0, 127, chord.root);
    // An unknown chord type falls back to 0 rather than being clamped to the nearest valid entry.
    c.chord.chordType = chord.chordType >= 0 && chord.chordType < ChordToneTable::numEntries ? chord.chordType : 0;
    c.chord.inversion = juce::jlimit (0, 3, chord.inversion);
    c.chord.octave = juce::jlimit (minOctave, maxOctave, chord.octave);
    // The name must match one of the allowed names exactly and case-sensitively; "top" becomes
    // "Normal".
    c.noteOrder = progressionNoteOrderNames().contains (noteOrder) ? noteOrder : juce::String ("Normal");
    c.length = limitLength (length);
    return c;
}

//==============================================================================
double Progression::getTotalLength() const noexcept
{
    // Asking for the start of the slot past the end gives the sum of every slot.
    return getStartOf (static_cast<int> (chords.size()));
}

double Progression::getStartOf (int index) const noexcept
{
    double start = 0.0;

    // An index beyond the slot count sums all slots; zero or a negative index gives 0.
    for (int i = 0; i < index && i < static_cast<int> (chords.size()); ++i)
        start += chords[(size_t) i].length;

    return start;
}

//==============================================================================
bool ProgressionSet::isEmpty() const noexcept
{
    // Any flag, or a letter other than A on show, counts as content even when every progression is
    // empty.
    if (armed || chained || shown != 0)
        return false;

    for (const auto& p : progressions)
        if (! p.chords.empty())
            return false;

    return true;
}

std::unique_ptr<juce::XmlElement> ProgressionSet::toXml() const
{
    auto element = std::make_unique<juce::XmlElement> (elementTag);

    // Each optional attribute is written only when it differs from the default that fromXml
    // assumes when it is missing.
    if (armed)
        element->setAttribute ("armed", 1);

    if (shown != 0)
        element->setAttribute ("shown", shown);

    if (chained)
        element->setAttribute ("chain", 1);

    for (int letter = 0; letter < numProgressions; ++letter)
    {
        const auto& progression = progressions[(size_t) letter];

        // Empty progressions are not written, and fromXml leaves a missing letter empty, so they
        // round-trip.
        if (progression.chords.empty())
            continue;

        auto* p = element->createNewChildElement ("Progression");
        p->setAttribute ("letter", letter);

        for (const auto& slot : progression.chords)
        {
            auto* c = p->createNewChildElement ("Chord");

            // A rest stores only its flag and length; on reading, its chord fields, order and lock
            // are left at their defaults.
            if (slot.rest)
            {
                c->setAttribute ("rest", 1);
                c->setAttribute ("length", lengthText (slot.length));
                continue;
            }

            c->setAttribute ("root", slot.chord.root);
            c->setAttribute ("type", slot.chord.chordType);
            c->setAttribute ("inversion", slot.chord.inversion);
            c->setAttribute ("octave", slot.chord.octave);
            c->setAttribute ("order", slot.noteOrder);
            c->setAttribute ("length", lengthText (slot.length));

            if (slot.locked)
                c->setAttribute ("locked", 1);
        }
    }

    return element;
}

ProgressionSet ProgressionSet::fromXml (const juce::XmlElement* element)
{
    ProgressionSet set;

    // A null element or one with another tag gives the default set, which is empty.
    if (element == nullptr || ! element->hasTagName (elementTag))
        return set;

    set.armed = SafeXml::intAttribute (*element, "armed", 0) != 0;
    const auto shown = SafeXml::intAttribute (*element, "shown", 0);
    // A letter on show outside 0 … 3 falls back to A.
    set.shown = shown >= 0 && shown < numProgressions ? shown : 0;
    set.chained = SafeXml::intAttribute (*element, "chain", 0) != 0;

    // Marks letters already read, so that a second Progression element with the same letter is
    // skipped.
    std::array<bool, numProgressions> seen {};

    for (auto* p : element->getChildWithTagNameIterator ("Progression"))
    {
        const auto letter = SafeXml::intAttribute (*p, "letter", -1);

        if (letter < 0 || letter >= numProgressions || seen[(size_t) letter])
            continue;

        seen[(size_t) letter] = true;
        auto& chords = set.progressions[(size_t) letter].chords;

        for (auto* c : p->getChildWithTagNameIterator ("Chord"))
        {
            // Chords beyond the 32nd of a progression are dropped.
            if (static_cast<int> (chords.size()) >= Progression::maxChords)
                break;

            ProgressionChord slot;
            slot.rest = SafeXml::intAttribute (*c, "rest", 0) != 0;
            slot.length = SafeXml::doubleAttribute (*c, "length", ProgressionChord::defaultLength);

            if (! slot.rest)
            {
                slot.chord.root = SafeXml::intAttribute (*c, "root", 60);
                slot.chord.chordType = SafeXml::intAttribute (*c, "type", 0);
                slot.chord.inversion = SafeXml::intAttribute (*c, "inversion", 0);
                slot.chord.octave = SafeXml::intAttribute (*c, "octave", 0);
                slot.noteOrder = c->getStringAttribute ("order", "Normal");
                slot.locked = SafeXml::intAttribute (*c, "locked", 0) != 0;
            }

            // Every field, the length included, is brought into range before the slot is kept.
            chords.push_back (slot.limited());
        }
    }

    return set;
}

juce::String ProgressionSet::toText() const
{
    if (isEmpty())
        return {};

    // Single line and no XML header, so the text can be stored as one attribute or value.
    return toXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

ProgressionSet ProgressionSet::fromText (const juce::String& text)
{
    // Empty text gives an empty set without being parsed.
    if (text.isEmpty())
        return {};

    const auto parsed = SafeXml::parse (text);
    return fromXml (parsed.get());
}

//==============================================================================
juce::String progressionLetter (int index)
{
    // Index 0 gives "A" and 3 gives "D"; any other index gives an empty text.
    return index >= 0 && index < ProgressionSet::numProgressions ? juce::String::charToString ((juce::juce_wchar) ('A' + index))
                                                                 : juce::String();
}

const juce::StringArray& progressionNoteOrderNames()
{
    // The step editor's note orders without its "Sync".
    static const juce::StringArray names = [] {
        auto all = StepPattern::getNoteOrderNames();
        all.remove (0);
        return all;
    }();
    return names;
}

} // namespace nubo
