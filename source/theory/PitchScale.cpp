/*
 * Represents a named scale as a map from semitones above the tonic to scale degrees, with 0
 * marking a pitch class outside the scale, plus a derived list of the classes that are inside it.
 * Each path that sets degreeMap (both constructors and fromXmlElement) ends by rebuilding
 * relativePitches, which containsRelativePitch reads. Any new code that changes degreeMap must do
 * the same. The map round-trips through a "pitchScaleInfo" XML element, and PitchScale_Info offers
 * twelve preset scales.
 */
#include "theory/PitchScale.h"

#include "common/SafeXml.h"
#include "common/ValueLimits.h"

namespace nubo
{

namespace
{
    constexpr int pitchClassesPerOctave = 12;

    const juce::Array<int>& majorDegrees()
    {
        // Slot i holds the degree (1 … 7) of the pitch class i semitones above the tonic, or 0
        // when that class is outside the scale. These are the same values as Scale_7th_Major.
        static const juce::Array<int> degrees { 1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7 };
        return degrees;
    }
} // namespace

PitchScale::PitchScale()
    : PitchScale ("Major", majorDegrees())
{
}

PitchScale::PitchScale (juce::String scaleName, juce::Array<int> degrees)
    : name (std::move (scaleName))
    , degreeMap (std::move (degrees))
{
    _updateRelativePitchArray();
}

void PitchScale::_updateRelativePitchArray()
{
    relativePitches.clearQuick();

    // Only the first twelve slots count, and a shorter map yields only the classes it covers. For
    // Major, the nonzero slots give {0, 2, 4, 5, 7, 9, 11}, in ascending order.
    const auto count = juce::jmin (degreeMap.size(), pitchClassesPerOctave);

    for (int i = 0; i < count; ++i)
        if (degreeMap.getUnchecked (i) != 0)
            relativePitches.add (i);
}

bool PitchScale::containsRelativePitch (int semitonesAboveTonic) const noexcept
{
    // The value is folded into one octave, so for example 14 is tested as class 2.
    const auto pitchClass = wrapIndex (semitonesAboveTonic, pitchClassesPerOctave);

    return relativePitches.contains (pitchClass);
}

std::unique_ptr<juce::XmlElement> PitchScale::toXmlElement() const
{
    auto element = std::make_unique<juce::XmlElement> ("pitchScaleInfo");
    element->setAttribute ("name", name);

    auto* tones = element->createNewChildElement ("tones");

    for (auto degree : degreeMap)
        tones->createNewChildElement ("T")->setAttribute ("value", degree);

    return element;
}

void PitchScale::fromXmlElement (const juce::XmlElement& element)
{
    // A missing name falls back to "Major", but degreeMap is left untouched when there is no
    // "tones" child, so the name and the map can then disagree.
    name = element.hasAttribute ("name") ? element.getStringAttribute ("name") : juce::String ("Major");

    if (auto* tones = SafeXml::findChildIgnoreCase (element, "tones"))
    {
        degreeMap.clearQuick();

        // Every child is read in document order, whatever its tag, and a child without a "value"
        // attribute becomes 0, a class outside the scale.
        for (auto* tone : tones->getChildIterator())
            degreeMap.add (SafeXml::intAttribute (*tone, "value", 0));
    }

    // The list is rebuilt even when no "tones" child was found, so it always matches the map as it
    // now stands.
    _updateRelativePitchArray();
}

bool PitchScale::operator== (const PitchScale& other) const noexcept
{
    // relativePitches is not compared because it is derived entirely from degreeMap.
    return name == other.name && degreeMap == other.degreeMap;
}

const PitchScale PitchScale_Info::Scale_7th_Major { "Major", { 1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7 } };
const PitchScale PitchScale_Info::Scale_7th_Dorian { "Dorian", { 1, 0, 2, 3, 0, 4, 0, 5, 0, 6, 7, 0 } };
const PitchScale PitchScale_Info::Scale_7th_Phrygian { "Phrygian", { 1, 2, 0, 3, 0, 4, 0, 5, 6, 0, 7, 0 } };
const PitchScale PitchScale_Info::Scale_7th_Lydian { "Lydian", { 1, 0, 2, 0, 3, 0, 4, 5, 0, 6, 0, 7 } };
const PitchScale PitchScale_Info::Scale_7th_Mixolydian { "Mixolydian", { 1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 7, 0 } };
const PitchScale PitchScale_Info::Scale_7th_Minor { "Minor", { 1, 0, 2, 3, 0, 4, 0, 5, 6, 0, 7, 0 } };
const PitchScale PitchScale_Info::Scale_7th_Locrian { "Locrian", { 1, 2, 0, 3, 0, 4, 5, 0, 6, 0, 7, 0 } };
const PitchScale PitchScale_Info::Scale_7th_Harmonic_Minor { "Harmonic Minor", { 1, 0, 2, 3, 0, 4, 0, 5, 6, 0, 0, 7 } };
const PitchScale PitchScale_Info::Scale_7th_Melodic_Minor { "Melodic Minor", { 1, 0, 2, 3, 0, 4, 0, 5, 0, 6, 0, 7 } };
const PitchScale PitchScale_Info::Scale_5th_Major_Pentatonic { "Major Pentatonic", { 1, 0, 2, 0, 3, 0, 0, 5, 0, 6, 0, 0 } };
const PitchScale PitchScale_Info::Scale_5th_Minor_Pentatonic { "Minor Pentatonic", { 1, 0, 0, 3, 0, 4, 0, 5, 0, 0, 7, 0 } };
// Every slot is nonzero, so all twelve classes belong to this scale; the degree numbers repeat
// across neighbouring semitones.
const PitchScale PitchScale_Info::Scale_12th_All_Chromatic { "Chromatic", { 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7 } };

juce::Array<PitchScale> PitchScale_Info::getAllScales()
{
    // Returns copies of the presets, in a fixed order, on every call.
    return { Scale_7th_Major, Scale_7th_Dorian, Scale_7th_Phrygian, Scale_7th_Lydian, Scale_7th_Mixolydian,
             Scale_7th_Minor, Scale_7th_Locrian, Scale_7th_Harmonic_Minor, Scale_7th_Melodic_Minor,
             Scale_5th_Major_Pentatonic, Scale_5th_Minor_Pentatonic, Scale_12th_All_Chromatic };
}

} // namespace nubo
