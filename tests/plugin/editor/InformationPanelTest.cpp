/*
 * Checks the export-kind setting (its defaults, its file round trip and its fallback on damaged
 * files) and the information page (its layout, guide text, painted language and export-kind
 * control). Every fixture test gets a scratch settings folder and a processor, with an editor
 * built on both, so no test reads or leaves a real settings file. At the end of each test, English
 * is restored for both language switches. The editor is destroyed in TearDown, and the messages it
 * queued are dispatched before the processor and folder go.
 */
#include "common/Utf8Text.h"
#include "editor/ExportKindSetting.h"
#include "editor/InformationPanel.h"
#include "panels/NuboChordComponent_Base.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using namespace nubo::test;
using nubo::ExportKindSetting;
using nubo::PitchChordManager;

TEST (ExportKindSetting, DefaultFollowsTheHost)
{
    // The flag picks the clip kind when true and MIDI when false; the host-based default below
    // must come out as MIDI because the test process is not that host.
    EXPECT_EQ (ExportKindSetting::getDefaultKind (true), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    EXPECT_EQ (ExportKindSetting::getDefaultKind (false), PitchChordManager::EXPORT_FILEMODE_MIDI);
    EXPECT_EQ (ExportKindSetting::getDefaultKindForThisHost(), PitchChordManager::EXPORT_FILEMODE_MIDI); // no Studio One here
    EXPECT_EQ (ExportKindSetting::getKindName (PitchChordManager::EXPORT_FILEMODE_MIDI), "Standard MIDI File");
    EXPECT_EQ (ExportKindSetting::getKindName (PitchChordManager::EXPORT_FILEMODE_STUDIOONE), "Studio One clip");
}

TEST (ExportKindSetting, SavedChoiceIsReadBackAndBadFilesGiveTheFallback)
{
    ScratchSettingsFolder settings;
    const auto file = settings.folder.getChildFile (ExportKindSetting::settingsFileName);
    const auto midi = PitchChordManager::EXPORT_FILEMODE_MIDI;
    const auto clip = PitchChordManager::EXPORT_FILEMODE_STUDIOONE;

    // With no file, load returns whichever fallback it is given, so both kinds are tried.
    EXPECT_EQ (ExportKindSetting::load (settings.folder, clip), clip); // missing
    EXPECT_EQ (ExportKindSetting::load (settings.folder, midi), midi);

    ASSERT_TRUE (ExportKindSetting::save (settings.folder, clip));
    EXPECT_EQ (ExportKindSetting::load (settings.folder, midi), clip);
    // After saving the clip kind, the file holds one element whose export_type is "2".
    EXPECT_EQ (file.loadFileAsString().trim(), "<ExportKind_SETTING export_type=\"2\"/>");
    // Exactly one file in the folder means save leaves no extra file behind while writing.
    EXPECT_EQ (settings.folder.findChildFiles (juce::File::findFiles, false).size(), 1); // no temporary left behind

    ASSERT_TRUE (ExportKindSetting::save (settings.folder, midi));
    EXPECT_EQ (ExportKindSetting::load (settings.folder, clip), midi);

    // Empty text, an unclosed tag, an out-of-range number, a missing attribute, the wrong element
    // name, and a line of stray bytes.
    const char* const damaged[] = {
        "",
        "<ExportKind_SETTING export_type=\"2\"",
        "<ExportKind_SETTING export_type=\"7\"/>",
        "<ExportKind_SETTING/>",
        "<Other export_type=\"2\"/>",
        "\xff\xfe garbage",
    };

    for (const auto* text : damaged)
    {
        file.replaceWithText (text);
        // Both fallbacks are checked for each text, so a load that returned a fixed kind on
        // failure would fail one of them.
        EXPECT_EQ (ExportKindSetting::load (settings.folder, midi), midi) << text;
        EXPECT_EQ (ExportKindSetting::load (settings.folder, clip), clip) << text;
    }

    // The modifier-key file beside it keeps its own format.
    EXPECT_NE (juce::String (ExportKindSetting::settingsFileName), juce::String (nubo::ModifierKeySelectorComponent::settingsFileName));
}

// Members are built in declaration order and destroyed in reverse. The folder and the language
// reset outlive the processor, and the editor is built last because it takes the processor and the
// folder.
struct InformationPageFixture : public ::testing::Test
{
    ScratchSettingsFolder settings;
    EnglishAfterTest restoreEnglish;
    std::unique_ptr<NuboChord2AudioProcessor> processor = makeEditorProcessor();
    std::unique_ptr<NuboChord2AudioProcessorEditor> editor =
        std::make_unique<NuboChord2AudioProcessorEditor> (*processor, settings.folder);

    nubo::NuboChordComponent_Top& top() { return editor->getTopComponent(); }
    nubo::InformationPanel& page() { return top().getInformationPage(); }

    // The editor goes first, then pending messages are handled while the processor it refers to
    // still exists.
    void TearDown() override
    {
        editor.reset();
        dispatchPendingMessages();
    }
};

TEST_F (InformationPageFixture, HostsTheSelectorAlongItsBottomEdgeAndShowsTheVersion)
{
    top().showInformationPage();
    EXPECT_EQ (juce::String ("version : ") + nubo::InformationPanel::versionText, "version : 2.10a");

    // A small, a middle and a large size, so the layout is checked as it scales both down and up.
    for (const auto& size : { juce::Point<int> (647, 400), juce::Point<int> (400, 247), juce::Point<int> (1600, 988) })
    {
        editor->setSize (size.x, size.y);
        const auto& selector = page().getModifierKeySelector();
        SCOPED_TRACE (size.toString());

        // At each size the page fills the top component's content rectangle and the selector spans
        // its full width along the bottom.
        EXPECT_EQ (page().getBounds(), top().getContentRectangle());
        EXPECT_EQ (selector.getBottom(), page().getHeight());
        EXPECT_EQ (selector.getWidth(), page().getWidth());
        EXPECT_GE (selector.getHeight(), 24);

        // Everything above the selector, nothing outside the page.
        for (const auto& area : { page().getVersionArea(), page().getExportLabelArea(), page().getExportKindSelector().getBounds(),
                                  page().getGuideArea() })
        {
            // Each area must lie inside the page and end no lower than the selector's top edge.
            EXPECT_TRUE (page().getLocalBounds().contains (area)) << area.toString();
            EXPECT_LE (area.getBottom(), selector.getY()) << area.toString();
        }

        // All eight guide lines fit in the guide area.
        EXPECT_LE ((int) ((float) page().getGuideFontHeight() * 1.2f) * 8, page().getGuideArea().getHeight());
        // The floor stops the font from shrinking just to pass the fit check above. At 9, each
        // line takes (int)(9 × 1.2) = 10 px, so eight lines need 80 px.
        EXPECT_GE (page().getGuideFontHeight(), 9);
    }
}

TEST_F (InformationPageFixture, GuideNamesTheKeysAsAssignedInBothLanguages)
{
    auto& keys = top().getModifierKeySelector();
    // The flag selects the language (true gives the Japanese heading) and the guide takes the key
    // selector, so the key names come from the current assignment.
    auto english = nubo::InformationPanel::getGuideLines (false, keys);
    auto japanese = nubo::InformationPanel::getGuideLines (true, keys);

    ASSERT_EQ (english.size(), japanese.size());
    EXPECT_EQ (english[0], "How to play");
    EXPECT_EQ (japanese[0], nubo::utf8Text (u8"演奏のしかた"));
    EXPECT_TRUE (english.joinIntoString ("\n").contains ("Mod 1 (command) + drag"));
    EXPECT_TRUE (english.joinIntoString ("\n").contains ("Mod 2 (option) + click"));
    EXPECT_TRUE (japanese.joinIntoString ("\n").contains ("Mod 1 (command)"));

    // After reassigning the keys, fresh guide lines name shift and none, so the text is rebuilt
    // from the selector on every call.
    keys.setPrimaryKey (nubo::ModifierKeySelector::SHIFT);
    keys.setSecondaryKey (nubo::ModifierKeySelector::NONE);
    english = nubo::InformationPanel::getGuideLines (false, keys);
    EXPECT_TRUE (english.joinIntoString ("\n").contains ("Mod 1 (shift) + drag"));
    EXPECT_TRUE (english.joinIntoString ("\n").contains ("Mod 2 (none) + click"));
}

TEST_F (InformationPageFixture, ExportKindControlSetsEveryPanelAndIsRemembered)
{
    // The panel is fetched before the click, so the checks show the existing panel being updated.
    auto* panel = top().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode);
    auto& control = page().getExportKindSelector();
    top().showInformationPage();

    EXPECT_EQ (top().getExportKind(), PitchChordManager::EXPORT_FILEMODE_MIDI);
    EXPECT_EQ (panel->getExportType(), PitchChordManager::EXPORT_FILEMODE_MIDI);

    const auto clipHalf = control.getBoundsOfKind (PitchChordManager::EXPORT_FILEMODE_STUDIOONE).getCentre().toFloat();
    // A mouseUp at the centre of the clip kind's half is enough to choose it; no mouseDown is
    // sent.
    control.mouseUp (mouseEventAt (control, clipHalf));

    EXPECT_EQ (control.getKind(), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    EXPECT_EQ (panel->getExportType(), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    EXPECT_EQ (top().getNotificationText().getHistory().front(), "Export : Studio One clip");
    // The choice is already on disk, and reading it back with the MIDI fallback means a missing
    // file would fail this check.
    EXPECT_EQ (ExportKindSetting::load (settings.folder, PitchChordManager::EXPORT_FILEMODE_MIDI), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);

    // The next editor starts with the user's choice.
    editor.reset();
    // A new editor over the same processor and folder starts with the saved kind on the control,
    // on the top component and on the panel.
    editor = std::make_unique<NuboChord2AudioProcessorEditor> (*processor, settings.folder);
    EXPECT_EQ (top().getExportKind(), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    EXPECT_EQ (page().getExportKindSelector().getKind(), PitchChordManager::EXPORT_FILEMODE_STUDIOONE);
    EXPECT_EQ (top().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode)->getExportType(),
               PitchChordManager::EXPORT_FILEMODE_STUDIOONE);

    const auto midiHalf = page().getExportKindSelector().getBoundsOfKind (PitchChordManager::EXPORT_FILEMODE_MIDI).getCentre().toFloat();
    // Clicking back to MIDI on the new editor's control reaches the panel as well.
    page().getExportKindSelector().mouseUp (mouseEventAt (page().getExportKindSelector(), midiHalf));
    EXPECT_EQ (top().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode)->getExportType(), PitchChordManager::EXPORT_FILEMODE_MIDI);
}

TEST_F (InformationPageFixture, PaintsTheGuideInTheCurrentLanguage)
{
    top().showInformationPage();
    const auto guide = page().getGuideArea();

    const auto english = snapshot (page());
    top().switchLanguage();
    const auto japanese = snapshot (page());

    int differing = 0;

    for (int y = guide.getY(); y < guide.getBottom(); ++y)
        for (int x = guide.getX(); x < guide.getRight(); ++x)
            differing += english.getPixelAt (x, y) != japanese.getPixelAt (x, y) ? 1 : 0;

    // More than 500 pixels of the guide area must change when the language changes.
    EXPECT_GT (differing, 500);

    // The heading is drawn in yellow in both.
    EXPECT_GT (countPixels (english, guide.withHeight (page().getGuideFontHeight() + 4), juce::Colours::yellow), 10);
    // The strip is the guide font height plus 4 px from the top of the guide area; with a 12 px
    // font that is 16 px. Each language needs more than 10 fully opaque yellow pixels there.
    EXPECT_GT (countPixels (japanese, guide.withHeight (page().getGuideFontHeight() + 4), juce::Colours::yellow), 10);
}

} // namespace
