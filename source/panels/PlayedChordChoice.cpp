/*
 * Turns a recognised chord reading and a played bass note into a chord choice. It tries the
 * reading's root in every octave and keeps the one whose voiced lowest tone is nearest the bass.
 * It also converts a held time in milliseconds to quarter notes, snapped to sixteenths.
 */
#include "panels/PlayedChordChoice.h"

#include "theory/ChordToneTable.h"
#include "theory/Define_ChordName.h"

#include <cmath>

namespace nubo::PlayedChordChoice
{

std::optional<ChordChoice> fromReading (PitchChordManager& voice, const ChordReading& reading, int bassPitch)
{
    if (reading.chordType < 0 || reading.chordType >= ChordToneTable::numEntries)
        return std::nullopt;

    const auto typeName = juce::String (juce::CharPointer_UTF8 (ChordToneTable::getEntry (reading.chordType).name));
    const int inversion = juce::jmax (0, reading.inversionForBass());
    const auto inversionName = Define_ChordName::getChordTypeList()[inversion];

    int bestRoot = -1, bestDistance = 1 << 30;

    // The root class is first brought into 0..11, even when it is negative (-3 becomes 9), and
    // then stepped up by octaves while it stays at or below 127. Because the comparison below is
    // strict, a tie keeps the lower root.
    for (int rootPitch = ((reading.rootClass % 12) + 12) % 12; rootPitch <= 127; rootPitch += 12)
    {
        const auto tones = voice.getChordToneChoose (rootPitch, typeName, inversionName, nullptr, true);

        if (tones.isEmpty())
            continue;

        const int distance = std::abs (tones.getFirst() - bassPitch);

        if (distance < bestDistance)
        {
            bestDistance = distance;
            bestRoot = rootPitch;
        }
    }

    if (bestRoot < 0)
        return std::nullopt;

    return ChordChoice { bestRoot, reading.chordType, inversion, 0 };
}

double heldLengthInQuarterNotes (double heldMs, double bpm) noexcept
{
    const auto tempo = bpm > 0.0 && std::isfinite (bpm) ? bpm : 120.0;
    const auto quarters = std::isfinite (heldMs) ? juce::jmax (0.0, heldMs) * tempo / 60000.0 : 0.0;
    // For example, 700 ms at 120 bpm is 700 * 120 / 60000 = 1.4 quarters. Times four that is 5.6,
    // which rounds to 6, so the result is 1.5; anything that rounds to 0 becomes 0.25.
    return juce::jmax (0.25, std::round (quarters * 4.0) / 4.0);
}

} // namespace nubo::PlayedChordChoice
