// Fuzz entry point for the host state block: any bytes the host hands back must be read without
// crashing, and an accepted block must write and read back to the same state. Each panel's
// step-sequencer text must give a pattern the step editor could have made, stored again unchanged;
// the progressions must come out limited and be stored again unchanged.

#include "ParsedDepthCheck.h"
#include "engine/PluginStateFormat.h"
#include "performance/ChordProgression.h"
#include "performance/StepPattern.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    if (size > 8 && juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data) + 8, (int) size - 8))
        nubo::fuzz::checkParsedDepth (juce::String::fromUTF8 (reinterpret_cast<const char*> (data) + 8, (int) size - 8));

    nubo::PluginStateTexts state;

    if (! nubo::PluginStateFormat::read (data, (int) size, state))
        return 0;

    juce::MemoryBlock block;
    nubo::PluginStateFormat::write (state, block);

    nubo::PluginStateTexts again;
    if (! nubo::PluginStateFormat::read (block.getData(), (int) block.getSize(), again)
        || again.circleOfFifthStyle != state.circleOfFifthStyle
        || again.circleOfFifthStyleDivNum != state.circleOfFifthStyleDivNum)
        std::abort();

    namespace StepPattern = nubo::StepPattern;

    for (const auto* text : { &state.buttonModeStepSequencer, &state.circleOfFifthModeStepSequencer, &state.pitchAnalysisIStepSequencer,
                              &state.pitchAnalysisIIStepSequencer, &state.chordProgressionStepSequencer })
    {
        nubo::StepSequencer_Bass pattern;
        const bool stepMode = StepPattern::fromText (*text, pattern);

        if (pattern.getStepCount() < StepPattern::minStepCount || pattern.getStepCount() > StepPattern::maxStepCount
            || StepPattern::getStepLengthName (pattern.getStepLength()).isEmpty())
            std::abort();

        for (int i = 0; i < pattern.getStepCount(); ++i)
        {
            const auto level = StepPattern::getStepLevel (pattern, i);

            if (! (level >= 0.0 && level <= 1.0) || ! StepPattern::getStepTypeNames().contains (StepPattern::getStepType (pattern, i)))
                std::abort();
        }

        // Playing it must be possible: every step laid out with a type.
        for (const auto& timing : pattern.getQnTimingData())
            if (! (timing.end >= timing.start))
                std::abort();

        const auto stored = StepPattern::toText (pattern, stepMode);
        nubo::StepSequencer_Bass reread;

        if (StepPattern::fromText (stored, reread) != stepMode || StepPattern::toText (reread, stepMode) != stored)
            std::abort();
    }

    const auto progressions = nubo::ProgressionSet::fromText (state.chordProgressionSet);

    for (const auto& progression : progressions.progressions)
    {
        if (progression.chords.size() > (size_t) nubo::Progression::maxChords)
            std::abort();

        for (const auto& slot : progression.chords)
            if (slot != slot.limited() || ! (slot.length >= nubo::ProgressionChord::minLength && slot.length <= nubo::ProgressionChord::maxLength))
                std::abort();
    }

    const auto storedProgressions = progressions.toText();

    if (nubo::ProgressionSet::fromText (storedProgressions) != progressions
        || nubo::ProgressionSet::fromText (storedProgressions).toText() != storedProgressions)
        std::abort();

    return 0;
}
