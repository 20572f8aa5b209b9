/*
 * Turns a ProgressionClip into a file in an export folder. createMidiFile builds one MIDI track of
 * meta events and notes, placed at ticks derived from quarter-note positions. exportClip either
 * writes that track or feeds every chord pitch to a FileCreator_StudioOne writer. freeFile picks a
 * name no existing file has, so nothing is overwritten, and a failed write deletes the new file
 * before File() is returned.
 */
#include "export/ProgressionFileWriter.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "export/ChordFileExporter.h"
#include "export/FileCreator_StudioOne.h"

#include <cmath>

namespace nubo::ProgressionFileWriter
{

namespace
{
    constexpr double maxTick = (double) 0x0fffffff;

    // Converts quarter notes to ticks: 1.5 quarters at 480 per quarter gives 720. NaN and infinity
    // give 0, and the rounded result is clamped to 0 … maxTick, so a negative start lands on tick
    // 0.
    double tickOf (double quarterNotes) noexcept
    {
        if (! std::isfinite (quarterNotes))
            return 0.0;

        return juce::jlimit (0.0, maxTick, std::round (quarterNotes * ticksPerQuarterNote));
    }

    // Tries "name.ext", then "name (2).ext" up to "name (999).ext"; if all of those exist, a
    // random Uuid string is appended to the name instead.
    juce::File freeFile (const juce::File& folder, const juce::String& baseName, const juce::String& extension)
    {
        auto file = folder.getChildFile (baseName + extension);

        for (int number = 2; file.exists() && number < 1000; ++number)
            file = folder.getChildFile (baseName + " (" + juce::String (number) + ")" + extension);

        if (file.exists())
            file = folder.getChildFile (baseName + " " + juce::Uuid().toString() + extension);

        return file;
    }
} // namespace

int keySignatureOf (int mainKey) noexcept
{
    //                            C  D♭  D  E♭ E  F   F＃ G  A♭  A  B♭  B
    constexpr int signatures[] = { 0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5 };
    // Indexed by pitchClassOf (mainKey): mainKey 7 gives 1 sharp, 1 gives −5 (five flats).
    return signatures[pitchClassOf (mainKey)];
}

juce::String markerText (const juce::String& chordName)
{
    // Only the fullwidth sharp and the flat sign are respelled; every other character is kept.
    return chordName.replace (utf8Text (u8"＃"), "#").replace (utf8Text (u8"♭"), "b");
}

juce::MidiFile createMidiFile (const ProgressionClip& clip)
{
    juce::MidiMessageSequence track;
    // A non-positive or non-finite tempo becomes 120; any other tempo is clamped to 1 … 1000 BPM.
    const auto bpm = clip.bpm > 0.0 && std::isfinite (clip.bpm) ? juce::jlimit (1.0, 1000.0, clip.bpm) : 120.0;
    const auto channel = juce::jlimit (1, 16, clip.channel);
    // Velocity 0.79 gives (int) 100.33 = 100. The lower bound of 1 keeps a note-on from reaching
    // velocity 0, which MIDI reads as a note-off.
    const auto velocity = (juce::uint8) juce::jlimit (1, 127, (int) (juce::jlimit (0.0f, 1.0f, clip.velocity) * 127.0f));

    // Meta type 3 is the track name; it, the tempo and the key signature all sit at tick 0.
    track.addEvent (juce::MidiMessage::textMetaEvent (3, markerText (clip.title)), 0.0);
    // The tempo meta event takes microseconds per quarter note: 120 BPM gives 500000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / bpm)), 0.0);
    track.addEvent (juce::MidiMessage::keySignatureMetaEvent (keySignatureOf (clip.mainKey), false), 0.0);

    // end is the latest chord end, rests included, so the end-of-track event also covers a
    // trailing rest.
    double end = 0.0;

    for (const auto& chord : clip.chords)
    {
        const auto on = tickOf (chord.start);
        const auto off = tickOf (chord.start + chord.length);
        end = juce::jmax (end, off);

        // A rest still extends end but gets no marker and no notes.
        if (chord.pitches.isEmpty())
            continue;

        // Meta type 6 is a marker, placed at the chord's start tick.
        track.addEvent (juce::MidiMessage::textMetaEvent (6, markerText (chord.name)), on);

        for (auto pitch : chord.pitches)
        {
            track.addEvent (juce::MidiMessage::noteOn (channel, juce::jlimit (0, 127, pitch), velocity), on);
            track.addEvent (juce::MidiMessage::noteOff (channel, juce::jlimit (0, 127, pitch), (juce::uint8) 0), off);
        }
    }

    // Note-offs before note-ons at the same tick, so a repeated pitch is struck again.
    track.sort();
    // The end-of-track event sits at the latest chord end; with no chords it is at tick 0.
    track.addEvent (juce::MidiMessage::endOfTrack(), end);

    juce::MidiFile file;
    // Event timestamps are in ticks, so the file's time format must use the same
    // ticksPerQuarterNote as tickOf.
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);
    return file;
}

juce::File exportClip (const ProgressionClip& clip, int exportMode, const juce::File& exportFolder)
{
    // A default File means no folder was given.
    if (exportFolder == juce::File())
        return {};

    if (! exportFolder.isDirectory() && exportFolder.createDirectory().failed())
        return {};

    // Checked again because the path may exist as a plain file, or creation may report success
    // without leaving a directory.
    if (! exportFolder.isDirectory())
        return {};

    const auto baseName = ChordFileExporter::makeLegalFileName (clip.title);
    const auto extension = ChordFileExporter::getFileExtension (exportMode);
    const auto target = freeFile (exportFolder, baseName, extension);

    // Rejects any target whose parent is not exportFolder itself, such as a name that would place
    // it in a subfolder.
    if (target.getParentDirectory() != exportFolder)
        return {};

    bool written = false;

    if (exportMode == EXPORT_FILEMODE_MIDI)
    {
        const auto midiFile = createMidiFile (clip);
        juce::FileOutputStream out (target);
        written = out.openedOk() && midiFile.writeTo (out, 0);
        // Flushed before the status is read, so errors in buffered writes are caught.
        out.flush();
        written = written && out.getStatus().wasOk();
    }
    else
    {
        FileCreator_StudioOne writer;

        for (const auto& chord : clip.chords)
            for (auto pitch : chord.pitches)
                writer.addOneNote (pitch, (float) chord.start, (float) chord.length, clip.velocity, clip.channel);

        written = writer.saveToFile (target);
    }

    // Also catches a writer that reports success but leaves no file behind.
    if (! written || ! target.existsAsFile())
    {
        target.deleteFile(); // it did not exist before: whatever is there is our partial file
        return {};
    }

    return target;
}

} // namespace nubo::ProgressionFileWriter
