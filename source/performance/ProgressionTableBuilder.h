#pragma once

#include "engine/KeyboardChordPlayer.h"
#include "engine/ProgressionPlayer.h"
#include "export/ProgressionFileWriter.h"
#include "performance/ChordProgression.h"
#include "performance/PitchChordManager.h"

namespace nubo
{

class StepSequencer_Bass;

/**
    What the audio thread needs of a progression, built on the message thread from the
    progression set and the progression panel's chord state (its MIDI channel, velocity and
    spelling rule; chords carry their own root, type, inversion, octave and note order).
*/
namespace ProgressionTableBuilder
{
    /** The chord-type name of a type index ("Maj" for one outside the table). */
    juce::String chordTypeName (int chordType);
    /** "Normal", "Inversion 1" … "Inversion 3". */
    juce::String inversionName (int inversion);

    /** The pitches a slot sounds (none for a rest), in the order the chord state delivers them,
        without repeats, inside 0 … 127. */
    juce::Array<int> chordTones (PitchChordManager& voice, const ProgressionChord& slot);
    /** The slot's full name as the chord state names it ("Am7(G)[Top]"), "Rest" for a rest. */
    juce::String chordName (const PitchChordManager& voice, const ProgressionChord& slot);

    /** The table of the progression on show. pattern is the step pattern played when stepMode
        is set (ignored otherwise, or when null). */
    ProgressionTable buildTable (const ProgressionSet& set, PitchChordManager& voice, const StepSequencer_Bass* pattern, bool stepMode);

    /** The MIDI keyboard's table for the progression on show: the white keys from C3 (60)
        upwards play its slots first to last (a rest's key sounds nothing), every other key passes
        through. */
    KeyboardChordTable buildKeyboardTable (const ProgressionSet& set, PitchChordManager& voice);

    /** The progression of letter (0 … 3), or with letter −1 the four one after another, laid out
        for export at bpm in the voice's main key, channel and velocity. Its title names the key,
        the letters and the chords: "C major A C–G–Am–F". */
    ProgressionClip makeClip (const ProgressionSet& set, int letter, PitchChordManager& voice, double bpm);
} // namespace ProgressionTableBuilder

} // namespace nubo
