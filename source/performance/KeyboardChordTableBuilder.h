#pragma once

#include "engine/KeyboardChordPlayer.h"
#include "performance/PitchChordManager.h"

namespace nubo
{

/**
    The chord of every key of a MIDI keyboard for a chord set-up (its chord type, inversion type,
    note order and channel), on the message thread.

    - Chord per key: each key is the root of the set-up's chord type.
    - Scale degrees: the white keys C D E F G A B of any octave play the diatonic chords of the
      set-up's main key on degrees I to VII, rooted in the key's octave: on each degree the first
      chord of the key's diatonic list with as many tones as the set-up's chord type (triads for
      a triad, sevenths for a seventh chord). Black keys pass through.
    - Off: no key plays a chord.
    Keys whose chord has no tone pass through; tones outside 0 … 127 are left out.
*/
KeyboardChordTable buildKeyboardChordTable (PitchChordManager& state, KeyboardChordMode mode);

/** "I" … "VII". */
juce::String degreeNumeral (int degree);

/** A mode from a stored integer (anything unknown is off). */
KeyboardChordMode keyboardChordModeFromInt (int value) noexcept;

} // namespace nubo
