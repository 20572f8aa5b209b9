#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace nubo
{

/** A progression laid out for export: chords with names, positions and lengths in quarter
    notes, plus the tempo and main key. Plain values, built by the progression model's side. */
struct ProgressionClip
{
    struct Chord
    {
        juce::String name;
        double start = 0.0;
        double length = 4.0;
        /** Empty for a rest. */
        juce::Array<int> pitches;
    };

    /** The file name without extension (made legal when written) and the track name. */
    juce::String title { "progression" };
    std::vector<Chord> chords;
    /** 0 or less: 120. */
    double bpm = 120.0;
    /** The main key, 0 … 11 (C = 0), major. */
    int mainKey = 0;
    int channel = 1;
    /** 0 … 1. */
    float velocity = 0.79f;
};

/**
    Writes a progression as one Standard MIDI File (format 0, 480 ticks per quarter note): the
    track name, the tempo, a key signature (FF 59) for the main key and a marker (FF 06) with each
    chord's name at its start, all at their ticks, then each chord's notes over its length.
    Rests get no marker and no note. Or as a Studio One note clip (notes only).
*/
namespace ProgressionFileWriter
{
    constexpr int ticksPerQuarterNote = 480;

    /** Sharps (positive) or flats (negative) of a major key: C 0, G 1 … F＃ 6, F −1 … D♭ −5. */
    int keySignatureOf (int mainKey) noexcept;

    /** The MIDI file of a clip. */
    juce::MidiFile createMidiFile (const ProgressionClip& clip);

    /** The chord name as a marker text: "＃" and "♭" spelled "#" and "b", so that hosts reading
        markers as plain ASCII still show it. */
    juce::String markerText (const juce::String& chordName);

    /**
        Writes the clip into the export folder (created when missing) as a ".mid" file
        (exportMode EXPORT_FILEMODE_MIDI) or a Studio One clip (any other mode), named after the
        clip's title made legal. An existing file is never overwritten, since a host may still
        read it: the clip then goes to the first free "title (2)", "title (3)" … Returns the file,
        or File() when nothing could be written.
    */
    juce::File exportClip (const ProgressionClip& clip, int exportMode, const juce::File& exportFolder);
} // namespace ProgressionFileWriter

} // namespace nubo
