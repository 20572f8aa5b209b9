#pragma once

#include "performance/PitchChordManager.h"
#include "theory/ChordRecognizer.h"
#include "theory/ChordChoice.h"

#include <optional>

namespace nubo
{

/**
    A chord played at the MIDI input as the chord state keeps a chord: the reading's root and chord
    type, the inversion that puts the played bass lowest (Normal when no inversion does), and the
    root pitch whose chord, so inverted, has its lowest tone nearest the played bass (octave offset
    0). Shared by every panel that takes a played chord (the analysis name box, Advanced Mode's
    pop-up and capture).
*/
namespace PlayedChordChoice
{
    /** Empty when the voice gives no tones for the reading. voice's own chord is not changed. */
    std::optional<ChordChoice> fromReading (PitchChordManager& voice, const ChordReading& reading, int bassPitch);

    /** A held length in milliseconds as quarter notes at bpm (120 when 0 or less), rounded to the
        nearest sixteenth, at least a sixteenth. */
    double heldLengthInQuarterNotes (double heldMs, double bpm) noexcept;
} // namespace PlayedChordChoice

} // namespace nubo
