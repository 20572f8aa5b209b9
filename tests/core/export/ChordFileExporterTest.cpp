/*
 * Checks ChordFileExporter: how chord names become file names, which extension each export mode
 * gets, where the default folder lies, and exportChord. exportChord takes a chord name, a mode, a
 * FileCreator sink and a callback that writes notes into the sink, then writes the file into a
 * folder. It returns that file, or an empty File when anything fails. The fixture gives each write
 * test a fresh temporary folder. The write tests cover replacing an earlier export, a sibling name
 * when the old path cannot be freed, cleanup after a failed save, and names that try to climb out
 * of the folder.
 */
#include "common/Utf8Text.h"
#include "export/ChordFileExporter.h"
#include "export/FileCreator_Memory.h"
#include "export/FileCreator_Midi.h"
#include "export/FileCreator_StudioOne.h"

#include "ScopedTempFolder.h"

#include <gtest/gtest.h>

namespace
{

using nubo::ChordFileExporter;

// The callback exportChord calls to fill the sink: three notes with the same timing, level and
// last argument.
void writeCMajor (nubo::FileCreator_Base& sink)
{
    for (auto pitch : { 60, 64, 67 })
        sink.addOneNote (pitch, 0.0f, 4.0f, 0.79f, 1);
}

/** A sink that leaves a partial file behind and reports failure. */
struct FailingWriter final : nubo::FileCreator_Base
{
    void clear() override {}
    void addOneNote (int, float, float, float, int) override {}
    // The file exists afterwards but false is returned, so exportChord must count it as a failure
    // and remove it.
    bool saveToFile (juce::File file) override
    {
        file.replaceWithText ("partial");
        return false;
    }
    juce::String toString() const override { return {}; }
};

TEST (ChordFileExporter, LegalFileNames)
{
    // Traced cases: full-width sharp and flat become # and b, and path and reserved characters
    // become _. ".." becomes one _, so "../../" gives four. Control characters are dropped, and
    // leading or trailing dots and spaces are trimmed. An empty result becomes "chord", a reserved
    // device name gets a _ prefix, and a leading ~ is replaced by _.
    const std::pair<juce::String, juce::String> cases[] {
        { nubo::utf8Text (u8"C＃min"), "C#min" },
        { nubo::utf8Text (u8"B♭Maj"), "BbMaj" },
        { nubo::utf8Text (u8"D♭m△7Add¯9(A♭)[Bass,Top]"), nubo::utf8Text (u8"Dbm△7Add¯9(Ab)[Bass,Top]") },
        { "CMaj(E)[Bass]", "CMaj(E)[Bass]" },
        { "../../etc/passwd", "____etc_passwd" },
        { "CMaj[a\\b:c*d?e\"f<g>h|i]", "CMaj[a_b_c_d_e_f_g_h_i]" },
        { "C\nMaj\t[\x01x]\x7f", "CMaj[x]" },
        { "..", "_" },
        { ". hidden .", "hidden" },
        { "", "chord" },
        { " .\n. ", "_" },
        { "CON", "_CON" },
        { "C.Maj", "C.Maj" },
        { "~victim", "_victim" }, // a leading "~" would be read as a home folder
        { ". ~x", "_x" },
        { "C~Maj", "C~Maj" },
    };

    for (const auto& [chordName, fileName] : cases)
        EXPECT_EQ (ChordFileExporter::makeLegalFileName (chordName), fileName) << chordName;
}

TEST (ChordFileExporter, LongNamesAreCutOnACharacterBoundary)
{
    // Each full-width sharp becomes a one-byte #, so the 506-character name must be cut to at most
    // 200 UTF-8 bytes.
    const auto name = ChordFileExporter::makeLegalFileName ("CMaj[" + juce::String::repeatedString (nubo::utf8Text (u8"＃"), 500) + "]");

    EXPECT_LE (name.getNumBytesAsUTF8(), 200u);
    EXPECT_TRUE (name.startsWith ("CMaj[###"));

    const auto wide = ChordFileExporter::makeLegalFileName (juce::String::repeatedString (nubo::utf8Text (u8"△"), 100));
    // Working the numbers: 66 * 3 = 198 bytes fits, while a 67th triangle would reach 201, so the
    // cut falls between characters.
    EXPECT_EQ (wide, juce::String::repeatedString (nubo::utf8Text (u8"△"), 66)); // 3 bytes each
}

TEST (ChordFileExporter, Extensions)
{
    // Mode 1 is MIDI; mode 2 and any other value, such as 0, give the Studio One extension.
    EXPECT_EQ (ChordFileExporter::getFileExtension (1), ".mid");
    EXPECT_EQ (ChordFileExporter::getFileExtension (2), ".music");
    EXPECT_EQ (ChordFileExporter::getFileExtension (0), ".music");
}

TEST (ChordFileExporter, DefaultFolderIsNuboAndTheExecutableName)
{
    // The expected path is the user application data folder, then "nubo", then the executable's
    // name without extension.
    const auto folder = ChordFileExporter::getDefaultExportFolder();
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    EXPECT_EQ (folder.getFileName(), exe.getFileNameWithoutExtension());
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "nubo");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

class ChordFileExporterWrites : public ::testing::Test
{
protected:
    nubo::test::ScopedTempFolder temp;
    // Two levels below the temporary folder and not created yet, so exportChord must create it.
    juce::File exportFolder = (temp / "nubo").getChildFile ("plugin");
};

TEST_F (ChordFileExporterWrites, MidiFileNamedAfterTheChord)
{
    nubo::FileCreator_Midi writer;
    writer.addOneNote (30, 0.0f, 1.0f, 1.0f, 1); // left over from an earlier export: cleared first

    // Mode 1 writes MIDI, and the full-width sharp in the name turns into #.
    const auto file = ChordFileExporter::exportChord (nubo::utf8Text (u8"C＃min"), 1, &writer, writeCMajor, exportFolder);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file, exportFolder.getChildFile ("C#min.mid"));

    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTrack (0)->getNumEvents(), 8); // 3 on, 3 off, name, end of track
}

TEST_F (ChordFileExporterWrites, StudioOneClipAndReplacedOldExport)
{
    ASSERT_TRUE (exportFolder.createDirectory().wasOk());
    const auto old = exportFolder.getChildFile ("BbMaj.music");
    // An earlier export at the same path, which the next export must replace.
    ASSERT_TRUE (old.replaceWithText ("stale"));

    nubo::FileCreator_StudioOne writer;
    const auto file = ChordFileExporter::exportChord (nubo::utf8Text (u8"B♭Maj"), 2, &writer, writeCMajor, exportFolder);

    EXPECT_EQ (file, old);
    EXPECT_EQ (file.loadFileAsString(), writer.toString());
    // Only the replaced file is left in the folder, with no backup or second copy.
    EXPECT_EQ (exportFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (ChordFileExporterWrites, UnremovableOldExportGoesToAFreshSibling)
{
    // A folder in the way cannot be removed as a file: the chord is written beside it.
    const auto blocked = exportFolder.getChildFile ("CMaj.mid");
    // A directory with a file inside sits at the path the chord would take.
    ASSERT_TRUE (blocked.createDirectory().wasOk());
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").replaceWithText ("keep"));

    nubo::FileCreator_Midi writer;
    const auto first = ChordFileExporter::exportChord ("CMaj", 1, &writer, writeCMajor, exportFolder);
    // The chord goes to a " (2)" sibling and the blocking directory is left untouched.
    EXPECT_EQ (first, exportFolder.getChildFile ("CMaj (2).mid"));
    EXPECT_TRUE (first.existsAsFile());
    EXPECT_TRUE (blocked.getChildFile ("keep.txt").existsAsFile());

    // The next export of the same chord replaces that sibling instead of piling up new ones.
    const auto second = ChordFileExporter::exportChord ("CMaj", 1, &writer, writeCMajor, exportFolder);
    EXPECT_EQ (second, first);
    // Two entries: the blocking directory and the single sibling.
    EXPECT_EQ (exportFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (ChordFileExporterWrites, FailuresGiveNoFile)
{
    FailingWriter failing;
    EXPECT_EQ (ChordFileExporter::exportChord ("CMaj", 1, &failing, writeCMajor, exportFolder), juce::File());
    // exportChord removes the "partial" text left by the failing sink.
    EXPECT_FALSE (exportFolder.getChildFile ("CMaj.mid").exists()); // the partial file is removed

    nubo::FileCreator_Midi writer;
    // A missing sink, a missing callback or an empty folder each give an empty File.
    EXPECT_EQ (ChordFileExporter::exportChord ("CMaj", 1, nullptr, writeCMajor, exportFolder), juce::File());
    EXPECT_EQ (ChordFileExporter::exportChord ("CMaj", 1, &writer, nullptr, exportFolder), juce::File());
    EXPECT_EQ (ChordFileExporter::exportChord ("CMaj", 1, &writer, writeCMajor, juce::File()), juce::File());

    // The folder cannot be created below a plain file.
    const auto plain = temp / "plain.txt";
    ASSERT_TRUE (plain.replaceWithText ("x"));
    // The folder cannot exist below a plain file, so exportChord gets no folder and writes
    // nothing.
    EXPECT_EQ (ChordFileExporter::exportChord ("CMaj", 1, &writer, writeCMajor, plain.getChildFile ("nubo")), juce::File());
}

TEST_F (ChordFileExporterWrites, HostileNamesStayInsideTheFolder)
{
    // Bait beside and above the export folder that a climbing name would overwrite or delete.
    const auto sibling = (temp / "nubo").getChildFile ("victim.mid");
    const auto above = temp / "victim.mid";
    ASSERT_TRUE (exportFolder.createDirectory().wasOk());
    ASSERT_TRUE (sibling.replaceWithText ("precious"));
    ASSERT_TRUE (above.replaceWithText ("precious"));

    // Names with parent steps, both slash kinds, absolute paths, control characters, bare dots, a
    // 600-character run of "../" and tilde forms.
    const juce::String hostile[] {
        "../victim",
        "../../victim",
        "CMaj[../../victim]",
        "CMaj[..\\..\\victim]",
        "/tmp/victim",
        "CMaj[\n../victim]",
        "..",
        ".",
        "CMaj[" + juce::String::repeatedString ("../", 200) + "victim]",
        "~/victim",
        "~victim",
        "~",
    };

    nubo::FileCreator_Midi writer;
    for (const auto& name : hostile)
    {
        const auto file = ChordFileExporter::exportChord (name, 1, &writer, writeCMajor, exportFolder);
        ASSERT_TRUE (file.existsAsFile()) << name;
        // Each name ends up as a file directly in the export folder, never above or beside it.
        EXPECT_EQ (file.getParentDirectory(), exportFolder) << name;
        EXPECT_FALSE (file.getFileName().contains ("..")) << name;
    }

    EXPECT_EQ (sibling.loadFileAsString(), "precious");
    EXPECT_EQ (above.loadFileAsString(), "precious");
    // Besides the bait, only the export folder itself was created at each level.
    EXPECT_EQ ((temp / "nubo").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2); // plugin/, victim.mid
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);     // nubo/, victim.mid
}

TEST_F (ChordFileExporterWrites, MemorySinkExportsItsText)
{
    nubo::FileCreator_Memory sink;
    const auto file = ChordFileExporter::exportChord ("CMaj", 1, &sink, writeCMajor, exportFolder);

    ASSERT_TRUE (file.existsAsFile());
    // The memory sink's text is what ends up on disk, and it holds the three notes the callback
    // added.
    EXPECT_EQ (file.loadFileAsString(), sink.toString());
    EXPECT_EQ (sink.getNotes().size(), 3);
}

} // namespace
