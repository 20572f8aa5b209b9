/*
 * Edits and stores step patterns through free functions that keep every step in one shape: a
 * single named variation whose value is used as it is, a level rounded to hundredths, and at most
 * one note-order option. Getters and setters reach steps through a bounds-checked lookup, so an
 * index outside the pattern is ignored, and the step setters and setStepCount raise the pattern's
 * layout-dirty flag. makeDefault and copy empty a pattern before growing it, which lets
 * setStepCount reshape every step. toXml and fromXml convert to the stored element, and toText and
 * fromText wrap them as text, storing nothing for the untouched default.
 */
#include "performance/StepPattern.h"

#include "common/SafeXml.h"
#include "theory/Define_ChordName.h"

#include <cmath>

namespace nubo::StepPattern
{

namespace Names = STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;

namespace
{
    constexpr int defaultStepCount = 8;
    constexpr const char* defaultStepLengthName = "8TH";

    bool isJapanese() noexcept
    {
        // Language mode 0 is the one that switches labels to their Japanese forms.
        return Define_ChordName::m_laguageMode == 0;
    }

    /** Levels are kept in hundredths, so that the stored text reads back to the same level. */
    double quantisedLevel (double level) noexcept
    {
        // Limits first, then rounds: 1.3 becomes 1.0 and 0.756 becomes 0.76, which toXml writes
        // back as "0.76" with two decimals.
        return std::round (juce::jlimit (minLevel, maxLevel, level) * 100.0) / 100.0;
    }

    /** A type of one variation named typeName whose value is used as it is. */
    void shapeType (StepSequencer_OneStepType& type, const juce::String& typeName, double level)
    {
        // Whatever variations the step held are dropped, so the type always ends with exactly the
        // one named here at index 0, with its length unscaled.
        type.variations.clear();
        type.variations.emplace_back (typeName);
        type.variationIndex = 0;
        type.useVariation = true;
        type.lengthScale = 1.0;
        type.value = quantisedLevel (level);
    }

    StepSequencer_OneStepType* typeAt (const StepSequencer_Bass& pattern, int index) noexcept
    {
        // Null outside 0 … count - 1; every getter and setter turns that null into its fallback
        // value or a no-op.
        return index >= 0 && index < pattern.getStepCount() ? pattern.getStepType (index) : nullptr;
    }

    /** Removes every option of the step and keeps the note order when it is one of the six. */
    void replaceOptions (StepSequencer_OneStepType& type, const juce::String& noteOrder)
    {
        StringVectorMap options;

        // Index 0 is the Sync name and -1 an unknown one, so only the six re-voicing names are
        // kept; for any other text the step gets an empty option map.
        if (getNoteOrderNames().indexOf (noteOrder) > 0)
            options.setStringVectorValue (noteOrderOptionKey, noteOrder);

        type.copyStringVectorFrom (options);
    }
} // namespace

//==============================================================================
const juce::StringArray& getStepTypeNames()
{
    static const juce::StringArray names { Names::STEP_VARIATION_NOTE_ON, Names::STEP_VARIATION_NOTE_Normal,
                                           Names::STEP_VARIATION_NOTE_Inversion1, Names::STEP_VARIATION_NOTE_Inversion2,
                                           Names::STEP_VARIATION_NOTE_Inversion3, Names::STEP_VARIATION_NOTE_Depend,
                                           Names::STEP_VARIATION_NOTE_CONTINUE, Names::STEP_VARIATION_NOTE_OFF };
    return names;
}

juce::String getStepTypeLabel (const juce::String& typeName)
{
    if (! isJapanese())
        return typeName;

    // Listed in the same order as getStepTypeNames(), so a name's index picks its label.
    static const juce::StringArray labels { Names::STEP_VARIATION_NOTE_ON_JA, Names::STEP_VARIATION_NOTE_Normal_JA,
                                            Names::STEP_VARIATION_NOTE_Inversion1_JA, Names::STEP_VARIATION_NOTE_Inversion2_JA,
                                            Names::STEP_VARIATION_NOTE_Inversion3_JA, Names::STEP_VARIATION_NOTE_Depend_JA,
                                            Names::STEP_VARIATION_NOTE_CONTINUE_JA, Names::STEP_VARIATION_NOTE_OFF_JA };
    const auto index = getStepTypeNames().indexOf (typeName);
    return index >= 0 ? labels[index] : typeName;
}

bool isSoundingType (const juce::String& typeName)
{
    return typeName != Names::STEP_VARIATION_NOTE_CONTINUE && typeName != Names::STEP_VARIATION_NOTE_OFF;
}

const juce::StringArray& getStepLengthNames()
{
    static const juce::StringArray names { "BAR", "2ND", "4TH", "8TH", "16TH" };
    return names;
}

double getStepLengthOfName (const juce::String& name) noexcept
{
    // Parallel to getStepLengthNames(): "8TH" is index 3 and gives 0.5 quarter notes, "BAR" gives
    // 4.
    static const double lengths[] = { 4.0, 2.0, 1.0, 0.5, 0.25 };
    const auto index = getStepLengthNames().indexOf (name);
    return index >= 0 ? lengths[index] : 0.0;
}

juce::String getStepLengthName (double quarterNotes)
{
    // Exact comparison, so only the five listed lengths have names; 0.75, for example, gives an
    // empty text.
    for (const auto& name : getStepLengthNames())
        if (getStepLengthOfName (name) == quarterNotes)
            return name;

    return {};
}

const juce::StringArray& getNoteOrderNames()
{
    // The Sync name sits at index 0, which is why callers accept a note order only when its index
    // is above 0.
    static const juce::StringArray names { Names::STEP_VARIATION_NOTE_Depend, "Normal", "Even", "Odd", "Bass,Top", "Top", "Bass" };
    return names;
}

juce::String getNoteOrderLabel (const juce::String& noteOrder)
{
    // Covers both Sync and any unknown text, which are shown as the panel's own order.
    if (getNoteOrderNames().indexOf (noteOrder) <= 0)
        return isJapanese() ? Names::STEP_VARIATION_NOTE_Depend_JA : Names::STEP_VARIATION_NOTE_Depend;

    return Define_ChordName::convertNoteOrderReplaceName_JA_EN (noteOrder);
}

//==============================================================================
juce::String getStepType (const StepSequencer_Bass& pattern, int index)
{
    auto* type = typeAt (pattern, index);
    return type != nullptr ? type->getVariationeTypeName() : Names::STEP_VARIATION_NOTE_OFF;
}

double getStepLevel (const StepSequencer_Bass& pattern, int index)
{
    auto* type = typeAt (pattern, index);
    return type != nullptr ? type->value : 1.0;
}

juce::String getStepNoteOrder (const StepSequencer_Bass& pattern, int index)
{
    if (auto* type = typeAt (pattern, index))
    {
        // The option is held as a byte string and read as UTF-8; a value outside the six names
        // reads back as Sync.
        const auto value = juce::String::fromUTF8 (type->getStringVectorValue (noteOrderOptionKey).c_str());

        if (getNoteOrderNames().indexOf (value) > 0)
            return value;
    }

    return Names::STEP_VARIATION_NOTE_Depend;
}

void setStepType (StepSequencer_Bass& pattern, int index, const juce::String& typeName)
{
    if (auto* type = typeAt (pattern, index))
    {
        // An unknown name becomes a rest; the current level is passed back in, so changing the
        // type keeps the level.
        const auto name = getStepTypeNames().contains (typeName) ? typeName : Names::STEP_VARIATION_NOTE_OFF;
        shapeType (*type, name, type->value);
        pattern.layoutDirty = true;
    }
}

void setStepLevel (StepSequencer_Bass& pattern, int index, double level)
{
    // Checked before limiting, so a NaN leaves the step's previous level in place.
    if (std::isnan (level))
        return;

    if (auto* type = typeAt (pattern, index))
    {
        type->value = quantisedLevel (level);
        pattern.layoutDirty = true;
    }
}

void setStepNoteOrder (StepSequencer_Bass& pattern, int index, const juce::String& noteOrder)
{
    if (auto* type = typeAt (pattern, index))
    {
        replaceOptions (*type, noteOrder);
        pattern.layoutDirty = true;
    }
}

void setStepCount (StepSequencer_Bass& pattern, int count)
{
    const auto oldCount = pattern.getStepCount();
    // Example: 40 becomes 32 and 0 becomes 1; when the count shrinks the loop below has nothing to
    // shape.
    pattern.setStepCount (juce::jlimit (minStepCount, maxStepCount, count));

    // The pattern makes its new steps rests; give them the editor's shape.
    for (int i = oldCount; i < pattern.getStepCount(); ++i)
        if (auto* type = pattern.getStepType (i))
        {
            shapeType (*type, Names::STEP_VARIATION_NOTE_OFF, 1.0);
            replaceOptions (*type, {});
        }

    pattern.layoutDirty = true;
}

void setStepLengthName (StepSequencer_Bass& pattern, const juce::String& name)
{
    const auto length = getStepLengthOfName (name);

    if (length > 0.0)
        pattern.setStepLength (length);
}

void makeDefault (StepSequencer_Bass& pattern)
{
    // Emptying the pattern through its own setter first makes all eight steps new to setStepCount,
    // so each is reshaped instead of keeping old variations or options.
    pattern.setStepCount (0);
    setStepCount (pattern, defaultStepCount);
    setStepLengthName (pattern, defaultStepLengthName);

    const auto& chord = Names::STEP_VARIATION_NOTE_Depend;
    const auto& tie = Names::STEP_VARIATION_NOTE_CONTINUE;
    const auto& rest = Names::STEP_VARIATION_NOTE_OFF;
    // Three groups of chord, tie, rest, with the last group's tie left out so they fit in eight
    // steps.
    const juce::String types[] = { chord, tie, rest, chord, tie, rest, chord, rest };
    const double levels[] = { 1.0, 1.0, 1.0, 0.75, 1.0, 1.0, 0.9, 1.0 };

    for (int i = 0; i < defaultStepCount; ++i)
    {
        setStepType (pattern, i, types[i]);
        setStepLevel (pattern, i, levels[i]);
    }
}

void copy (const StepSequencer_Bass& from, StepSequencer_Bass& to)
{
    // Copying into itself is refused, since emptying to would also empty from.
    if (&from == &to)
        return;

    // Same emptying as makeDefault, so the target is resized and reshaped to the source's count
    // before the source's step types are assigned over the shaped ones.
    to.setStepCount (0);
    setStepCount (to, from.getStepCount());
    to.setStepLength (from.getStepLength());

    for (int i = 0; i < to.getStepCount(); ++i)
        if (auto* source = from.getStepType (i))
            *to.getStepType (i) = *source;

    to.layoutDirty = true;
}

//==============================================================================
std::unique_ptr<juce::XmlElement> toXml (const StepSequencer_Bass& pattern, bool stepMode)
{
    auto element = std::make_unique<juce::XmlElement> (elementTag);
    element->setAttribute (stepModeAttribute, stepMode ? 1 : 0);
    element->setAttribute (stepCountAttribute, pattern.getStepCount());

    const auto lengthName = getStepLengthName (pattern.getStepLength());
    // A length without a name is stored as "8TH", the same fallback fromXml applies when reading.
    element->setAttribute (stepLengthAttribute, lengthName.isNotEmpty() ? lengthName : juce::String (defaultStepLengthName));

    for (int i = 0; i < pattern.getStepCount(); ++i)
    {
        auto* step = element->createNewChildElement (stepTag);
        step->setAttribute (typeAttribute, getStepType (pattern, i));
        // Two decimals match the hundredths that quantisedLevel keeps, so reading the text back
        // gives the same level.
        step->setAttribute (levelAttribute, juce::String (getStepLevel (pattern, i), 2));

        const auto noteOrder = getStepNoteOrder (pattern, i);

        // Sync is left out; a missing attribute reads back as an empty text, which
        // setStepNoteOrder also treats as Sync.
        if (noteOrder != Names::STEP_VARIATION_NOTE_Depend)
            step->setAttribute (noteOrderAttribute, noteOrder);
    }

    return element;
}

bool fromXml (const juce::XmlElement* element, StepSequencer_Bass& pattern)
{
    // Reset first, so a null element and every attribute the element leaves out fall back to the
    // default pattern.
    makeDefault (pattern);

    if (element == nullptr)
        return false;

    const auto stepMode = SafeXml::intAttribute (*element, stepModeAttribute, 0) != 0;
    setStepCount (pattern, SafeXml::intAttribute (*element, stepCountAttribute, defaultStepCount));
    setStepLengthName (pattern, element->getStringAttribute (stepLengthAttribute, defaultStepLengthName));

    if (getStepLengthName (pattern.getStepLength()).isEmpty())
        setStepLengthName (pattern, defaultStepLengthName);

    int index = 0;

    // Children other than Step are skipped without using up an index; the loop stops at the step
    // count, so extra steps are ignored.
    for (auto* step = element->getFirstChildElement(); step != nullptr && index < pattern.getStepCount(); step = step->getNextElement())
    {
        if (! step->hasTagName (stepTag))
            continue;

        const auto level = SafeXml::doubleAttribute (*step, levelAttribute, 1.0);
        setStepType (pattern, index, step->getStringAttribute (typeAttribute));
        // A level that is not a number is set to 1 here, because setStepLevel would ignore it and
        // leave the default pattern's level (0.75 on step 3, for example).
        setStepLevel (pattern, index, std::isnan (level) ? 1.0 : level);
        setStepNoteOrder (pattern, index, step->getStringAttribute (noteOrderAttribute));
        ++index;
    }

    // Steps the element does not describe are rests.
    for (; index < pattern.getStepCount(); ++index)
    {
        setStepType (pattern, index, Names::STEP_VARIATION_NOTE_OFF);
        setStepLevel (pattern, index, 1.0);
        setStepNoteOrder (pattern, index, {});
    }

    pattern.layoutDirty = true;
    return stepMode;
}

juce::String toText (const StepSequencer_Bass& pattern, bool stepMode)
{
    const auto element = toXml (pattern, stepMode);

    StepSequencer_Bass defaultPattern;
    makeDefault (defaultPattern);

    // The default is compared with step mode off, so a default pattern with step mode on still
    // stores its text.
    if (element->isEquivalentTo (toXml (defaultPattern, false).get(), false))
        return {};

    return element->toString();
}

bool fromText (const juce::String& text, StepSequencer_Bass& pattern)
{
    // Empty text skips parsing; a document whose root is not the StepSequencer tag is treated like
    // no document, giving the default pattern with step mode off.
    const auto document = text.isEmpty() ? nullptr : SafeXml::parse (text);
    return fromXml (document != nullptr && document->hasTagName (elementTag) ? document.get() : nullptr, pattern);
}

} // namespace nubo::StepPattern
