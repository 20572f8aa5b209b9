/*
 * Checks progression export. ProgressionTableBuilder::makeClip turns a ProgressionSet into a clip
 * with a title and timed, named chords, and ProgressionFileWriter writes that clip as a MIDI file
 * or a Studio One clip. readBack parses a written MIDI file into tick-and-text Events, so a whole
 * file compares as one ordered list. Other tests check the key signature chosen for each main key,
 * chaining all four letters, and that an export never overwrites an existing file.
 */
#include "ScopedTempFolder.h"
#include "common/Utf8Text.h"
#include "export/ProgressionFileWriter.h"
#include "performance/ProgressionModel.h"
#include "performance/ProgressionTableBuilder.h"

#include <gtest/gtest.h>

namespace
{

using nubo::ProgressionChord;

/** E♭ major: E♭, a rest, Cm7 (first inversion, three beats) in A; F# in B. */
nubo::ProgressionSet sampleSet()
{
    nubo::ProgressionModel model;
    ProgressionChord c;
    c.chord = { 63, 0, 0, 0 };
    // The chord keeps its default length; its note-offs at 1920 ticks show 4 beats.
    model.insert (0, 0, c);
    // A 2-beat rest follows, so the next chord starts at beat 6.
    model.insert (0, 1, ProgressionChord::makeRest (2.0));
    c.chord = { 60, 1, 1, 0 };
    c.length = 3.0;
    model.insert (0, 2, c);
    c.chord = { 66, 0, 0, 0 };
    c.length = 4.0;
    // Index 1 puts this chord in B, which a clip of A alone leaves out.
    model.insert (1, 0, c);
    return model.getSet();
}

struct Event
{
    double tick;
    std::string what;

    // Equality and the stream output below let EXPECT_EQ compare and print whole vectors of
    // events.
    bool operator== (const Event& o) const { return tick == o.tick && what == o.what; }
};

std::ostream& operator<< (std::ostream& out, const Event& e)
{
    return out << e.tick << " " << e.what;
}

/** The file read back with juce::MidiFile: every event as tick and text. */
std::vector<Event> readBack (const juce::File& file, short& ticksPerQuarter)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    EXPECT_TRUE (midi.readFrom (in));
    // A positive time format is the ticks per quarter note.
    ticksPerQuarter = midi.getTimeFormat();
    EXPECT_EQ (midi.getNumTracks(), 1);

    std::vector<Event> events;

    for (const auto* holder : *midi.getTrack (0))
    {
        const auto& m = holder->message;
        std::string what;

        if (m.isNoteOn())
            what = "on " + std::to_string (m.getNoteNumber()) + " v" + std::to_string (m.getVelocity()) + " ch" + std::to_string (m.getChannel());
        else if (m.isNoteOff())
            what = "off " + std::to_string (m.getNoteNumber());
        else if (m.isKeySignatureMetaEvent())
            what = "key " + std::to_string (m.getKeySignatureNumberOfSharpsOrFlats()) + (m.isKeySignatureMajorKey() ? " major" : " minor");
        else if (m.isTempoMetaEvent())
            what = "tempo " + std::to_string ((int) std::lround (60.0 / m.getTempoSecondsPerQuarterNote()));
        else if (m.isTextMetaEvent() && m.getMetaEventType() == 6)
            what = "marker " + m.getTextFromTextMetaEvent().toStdString();
        else if (m.isTrackNameEvent())
            what = "name " + m.getTextFromTextMetaEvent().toStdString();
        else if (m.isEndOfTrackMetaEvent())
            what = "end";
        else
            what = m.getDescription().toStdString();

        // Timestamps are in ticks as read from the file.
        events.push_back ({ m.getTimeStamp(), what });
    }

    return events;
}

TEST (ProgressionExport, MidiFileCarriesNotesTempoKeySignatureAndMarkers)
{
    nubo::test::ScopedTempFolder temp;
    nubo::PitchChordManager voice (nullptr);
    voice.setMainKey (3);
    voice.setMidiChannel (2);
    // A velocity of 100 / 127 comes out as MIDI velocity 100.
    voice.setVelocity (100.0f / 127.0f);

    const auto set = sampleSet();
    // Index 0 exports letter A alone at 90 bpm.
    const auto clip = nubo::ProgressionTableBuilder::makeClip (set, 0, voice, 90.0);
    const auto file = nubo::ProgressionFileWriter::exportClip (clip, nubo::EXPORT_FILEMODE_MIDI, temp.folder);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), temp.folder);
    // The file name is the title with ♭ written as b, plus the MIDI extension.
    EXPECT_EQ (file.getFileName(), clip.title.replace (nubo::utf8Text (u8"♭"), "b") + ".mid");
    EXPECT_TRUE (file.getFileName().startsWith ("Eb major A Eb")) << file.getFileName();

    const auto cm7 = nubo::ProgressionTableBuilder::chordTones (voice, set.progressions[0].chords[2]);
    ASSERT_EQ (cm7.size(), 3);

    short tpq = 0;
    const auto events = readBack (file, tpq);
    // At 480 ticks per quarter the 4-beat chord ends at 1920, Cm7 starts at 6 * 480 = 2880 and
    // ends 3 beats later at 4320.
    EXPECT_EQ (tpq, 480);

    const std::vector<Event> expected {
        { 0, "name " + file.getFileNameWithoutExtension().toStdString() },
        { 0, "tempo 90" },
        { 0, "key -3 major" },
        { 0, "marker EbMaj" },
        { 0, "on 63 v100 ch2" },
        { 0, "on 67 v100 ch2" },
        { 0, "on 70 v100 ch2" },
        { 1920, "off 63" },
        { 1920, "off 67" },
        { 1920, "off 70" },
        // The rest: two beats of nothing, then the minor chord at beat 6 for three beats.
        { 2880, "marker " + nubo::ProgressionFileWriter::markerText (clip.chords[2].name).toStdString() },
        { 2880, "on " + std::to_string (cm7[0]) + " v100 ch2" },
        { 2880, "on " + std::to_string (cm7[1]) + " v100 ch2" },
        { 2880, "on " + std::to_string (cm7[2]) + " v100 ch2" },
        { 4320, "off " + std::to_string (cm7[0]) },
        { 4320, "off " + std::to_string (cm7[1]) },
        { 4320, "off " + std::to_string (cm7[2]) },
        { 4320, "end" },
    };

    EXPECT_EQ (events, expected);
    EXPECT_EQ (clip.chords[2].name.substring (0, 4), "Cmin");
}

TEST (ProgressionExport, AllFourLettersFollowOneAnother)
{
    nubo::PitchChordManager voice (nullptr);
    // Index -1 exports all letters in a row, and a tempo of 0 means none is given.
    const auto clip = nubo::ProgressionTableBuilder::makeClip (sampleSet(), -1, voice, 0.0);

    ASSERT_EQ (clip.chords.size(), 4u);
    // B's chord starts after A's 4 + 2 + 3 = 9 beats.
    EXPECT_EQ (clip.chords[3].start, 9.0); // after A's 4 + 2 + 3 beats
    EXPECT_TRUE (clip.title.startsWith ("C major A-D ")) << clip.title;

    // No tempo given: 120.
    const auto file = nubo::ProgressionFileWriter::createMidiFile (clip);
    juce::MidiMessageSequence tempos;
    file.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    // 0.5 seconds per quarter is 120 bpm.
    EXPECT_DOUBLE_EQ (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 0.5);
}

TEST (ProgressionExport, KeySignaturesOfEveryMainKey)
{
    // Sharps are positive and flats negative per main key 0 to 11, e.g. key 3 gives three flats,
    // as in the first test.
    const int expected[] = { 0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5 };

    for (int key = 0; key < 12; ++key)
        EXPECT_EQ (nubo::ProgressionFileWriter::keySignatureOf (key), expected[key]) << key;

    // -1 gives the same value as key 11.
    EXPECT_EQ (nubo::ProgressionFileWriter::keySignatureOf (-1), 5);
}

TEST (ProgressionExport, AnExistingFileIsNeverOverwritten)
{
    nubo::test::ScopedTempFolder temp;
    nubo::ProgressionClip clip;
    clip.title = "Verse";
    clip.chords.push_back ({ "C", 0.0, 4.0, { 60, 64, 67 } });

    const auto held = temp / "Verse.mid";
    // An existing file at the name the clip would take, which must be left alone.
    ASSERT_TRUE (held.replaceWithText ("a host still reads this"));

    const auto first = nubo::ProgressionFileWriter::exportClip (clip, nubo::EXPORT_FILEMODE_MIDI, temp.folder);
    const auto second = nubo::ProgressionFileWriter::exportClip (clip, nubo::EXPORT_FILEMODE_MIDI, temp.folder);

    EXPECT_EQ (held.loadFileAsString(), "a host still reads this");
    // Each export takes the next free numbered name, so the second one moves on to (3) rather than
    // replacing (2).
    EXPECT_EQ (first.getFileName(), "Verse (2).mid");
    EXPECT_EQ (second.getFileName(), "Verse (3).mid");

    // A hostile title stays a file directly inside the folder.
    clip.title = "../../etc/passwd";
    // Path steps in the title must not carry the file out of the folder.
    const auto safe = nubo::ProgressionFileWriter::exportClip (clip, nubo::EXPORT_FILEMODE_MIDI, temp.folder);
    EXPECT_EQ (safe.getParentDirectory(), temp.folder);
}

TEST (ProgressionExport, StudioOneClipHoldsEveryNote)
{
    nubo::test::ScopedTempFolder temp;
    nubo::PitchChordManager voice (nullptr);
    const auto clip = nubo::ProgressionTableBuilder::makeClip (sampleSet(), 0, voice, 120.0);
    // Studio One mode writes a .music XML clip.
    const auto file = nubo::ProgressionFileWriter::exportClip (clip, nubo::EXPORT_FILEMODE_STUDIOONE, temp.folder);

    ASSERT_TRUE (file.hasFileExtension (".music"));
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);

    int notes = 0;
    std::vector<double> starts;

    // Only top-level NoteEvent elements are counted.
    for (auto* e : xml->getChildIterator())
        if (e->hasTagName ("NoteEvent"))
        {
            ++notes;
            starts.push_back (e->getDoubleAttribute ("start"));
        }

    // Six notes: three for E♭ and three for Cm7; the rest adds none and B is not part of this
    // clip.
    EXPECT_EQ (notes, 6);
    // Starts here are in beats: Cm7 begins at 6.0.
    EXPECT_EQ (starts.back(), 6.0);
}

} // namespace
