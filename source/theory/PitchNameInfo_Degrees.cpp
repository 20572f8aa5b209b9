/*
 * Gives localised names for intervals and harmonic functions, chosen by
 * PitchNameInfo::m_laguageMode on every call. Each getter builds its English and Japanese strings
 * once, in function-local statics, and then picks one of the two, so a change of mode takes effect
 * on the next call. getHarmonicFunctionString reduces a pitch against a key to a pitch-class
 * interval and hands four of those intervals to the function-name getters.
 */
#include "theory/PitchNameInfo.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"

namespace nubo
{

namespace
{
    bool isEnglish() noexcept
    {
        // Only the value 1 selects English; 0 and every other value fall through to the Japanese
        // texts.
        return PitchNameInfo::m_laguageMode == 1;
    }

    const juce::StringArray& degreeNames (bool english)
    {
        // Both lists hold 25 names, indexed by semitones 0 … 24, so they cover two octaves
        // including the double octave at the end.
        static const juce::StringArray englishNames {
            "P1", "m2", "M2", "m3", "M3", "P4", "tritone", "P5", "m6", "M6", "m7", "M7",
            "P8", "m9", "M9", "m10", "M10", "P11", "double Tritone", "P12", "m13", "M13", "m14", "M14",
            "P15"
        };
        static const juce::StringArray japaneseNames = utf8TextList ({ u8"完全1度", u8"短2度", u8"長2度", u8"短3度", u8"長3度", u8"完全4度", u8"減5度トライトーン",
                                                                       u8"完全5度", u8"短6度", u8"長6度", u8"短7度", u8"長7度", u8"完全8度", u8"短9度", u8"長9度",
                                                                       u8"短10度", u8"長10度", u8"完全11度", u8"減12度", u8"完全12度", u8"短13度", u8"長13度",
                                                                       u8"短14度", u8"長14度", u8"完全15度" });
        return english ? englishNames : japaneseNames;
    }

} // namespace

juce::String PitchNameInfo::getDegreeName (int semitones)
{
    const auto english = isEnglish();
    const auto& names = degreeNames (english);

    // Semitones are not folded into an octave. For example, 13 gives "m9", while -1 or 25 gives
    // the placeholder below.
    if (juce::isPositiveAndBelow (semitones, names.size()))
        return names[semitones];

    static const juce::String japaneseUnknown = utf8Text (u8"---度");
    return english ? juce::String ("---") : japaneseUnknown;
}

juce::String PitchNameInfo::getTonicString()
{
    static const juce::String english ("Tonic"), japanese (utf8Text (u8"主音"));
    return isEnglish() ? english : japanese;
}

juce::String PitchNameInfo::getSubDominantString()
{
    static const juce::String english ("SubDominant"), japanese (utf8Text (u8"下属音"));
    return isEnglish() ? english : japanese;
}

juce::String PitchNameInfo::getDominantString()
{
    static const juce::String english ("Dominant"), japanese (utf8Text (u8"属音"));
    return isEnglish() ? english : japanese;
}

juce::String PitchNameInfo::getLeadingString()
{
    static const juce::String english ("Leading tone"), japanese (utf8Text (u8"導音"));
    return isEnglish() ? english : japanese;
}

juce::String PitchNameInfo::getHarmonicFunctionString (int pitch, int mainKey)
{
    // The difference of the two classes can be negative, so it is reduced again before the switch.
    // For example, pitch 67 in main key 60 gives 7 - 0 = 7, which is Dominant; pitch 60 in main
    // key 67 gives 0 - 7, which reduces to 5, SubDominant.
    const auto interval = pitchClassOf (pitchClassOf (pitch) - pitchClassOf (mainKey));

    switch (interval)
    {
        case 0:
            return getTonicString();
        case 5:
            return getSubDominantString();
        case 7:
            return getDominantString();
        case 11:
            return getLeadingString();
        // Every other interval, the mediant and submediant included, yields an empty string rather
        // than a name.
        default:
            return {};
    }
}

} // namespace nubo
