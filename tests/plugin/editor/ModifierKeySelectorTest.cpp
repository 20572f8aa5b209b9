/*
 * Tests the modifier-key selector: the names given to keys and held modifiers, loading and saving
 * its two assigned keys (Mod 1 and Mod 2) as an XML settings file, assigning a key by pressing it
 * while the pointer is over a button, and its layout, hover, notifications, painting and file size
 * cap. TestSelector replaces the pointer and modifier queries with plain fields, so a test sets
 * where the pointer is and which keys are held. The fixture makes a fresh folder for each test and
 * deletes it afterwards. Each selector is built on that folder and sized 200 by 50.
 */
#include "common/Utf8Text.h"
#include "editor/ModifierKeySelector.h"
#include "export/ChordFileExporter.h"

#include "common/SafeXml.h"

#include "../widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

using Key = nubo::ModifierKeySelector::MofifierKey;

/** A selector whose pointer position and held keys are set by the test. */
class TestSelector final : public nubo::ModifierKeySelectorComponent
{
public:
    using nubo::ModifierKeySelectorComponent::ModifierKeySelectorComponent;

    // Returned by _getPointerPosition; an empty value stands for a pointer away from both buttons,
    // which the last press in PressingKeysOverTheButtonsAssignsThem relies on.
    std::optional<juce::Point<int>> pointer;
    juce::ModifierKeys held;

    // The field is set before modifierKeysChanged runs, so the selector sees the same keys whether
    // it reads the argument or calls _getCurrentModifiers.
    void press (int keyFlags)
    {
        held = juce::ModifierKeys (keyFlags);
        modifierKeysChanged (held);
    }

protected:
    std::optional<juce::Point<int>> _getPointerPosition() const override { return pointer; }
    juce::ModifierKeys _getCurrentModifiers() const override { return held; }
};

// A notification strip whose change hook does nothing, so tests can read getHistory without any
// drawing.
struct Recorder final : public nubo::NotificationText_Base
{
    void _OnChangeNotificationText() override {}
};

class ModifierKeySelectorTest : public ::testing::Test
{
protected:
    // The temporary file only supplies a unique path; SetUp creates a directory there and TearDown
    // removes it with everything inside.
    juce::TemporaryFile folderName;
    juce::File folder;

    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File settings() const { return folder.getChildFile ("nuboChord_Mod_setting.xml"); }

    std::unique_ptr<TestSelector> make()
    {
        auto selector = std::make_unique<TestSelector> (folder);
        selector->setBounds (0, 0, 200, 50);
        return selector;
    }

    // Gives -1 for a file that does not parse and for each missing attribute, so a stale or absent
    // file is told apart from any stored key number (0 command, 1 option, 2 shift, going by these
    // tests).
    std::pair<int, int> savedKeys() const
    {
        const auto xml = juce::parseXML (settings());
        if (xml == nullptr)
            return { -1, -1 };
        return { xml->getIntAttribute ("primary_key", -1), xml->getIntAttribute ("secondary_key", -1) };
    }

    // The 200-wide selector splits into two 100-wide buttons, so x 50 lies over Mod 1 and x 150
    // over Mod 2.
    static juce::Point<int> overMod1() { return { 50, 25 }; }
    static juce::Point<int> overMod2() { return { 150, 25 }; }
};

TEST_F (ModifierKeySelectorTest, NamesOfKeysAndHeldModifiers)
{
    using S = nubo::ModifierKeySelector;
    EXPECT_EQ (S::getModifierKeyString (Key::COMMAND), nubo::utf8Text (u8"\u2318 Key"));
    EXPECT_EQ (S::getModifierKeyString (Key::OPTION), nubo::utf8Text (u8"\u2325 Key"));
    EXPECT_EQ (S::getModifierKeyString (Key::SHIFT), nubo::utf8Text (u8"\u21e7 Key"));
    EXPECT_EQ (S::getModifierKeyString (Key::NONE), " Nothing ");
    // A value outside the named keys gets the fallback text, while NONE has its own padded text.
    EXPECT_EQ (S::getModifierKeyString ((Key) 7), "Nothing Modifier Key");

    using M = juce::ModifierKeys;
    // With several modifiers held, command outranks shift and option outranks shift.
    EXPECT_EQ (S::getModifierKeyString (M (M::commandModifier | M::shiftModifier)), nubo::utf8Text (u8"\u2318 Key"));
    EXPECT_EQ (S::getModifierKeyString (M (M::altModifier | M::shiftModifier)), nubo::utf8Text (u8"\u2325 Key"));
    EXPECT_EQ (S::getModifierKeyString (M (M::shiftModifier)), nubo::utf8Text (u8"\u21e7 Key"));
    // Control alone names nothing, except where control is the command key itself.
    const bool controlIsCommand = M::ctrlModifier == M::commandModifier;
    EXPECT_EQ (S::getModifierKeyString (M (M::ctrlModifier)), controlIsCommand ? nubo::utf8Text (u8"\u2318 Key") : juce::String());
    EXPECT_EQ (S::getModifierKeyString (M()), "Nothing");

    EXPECT_TRUE (S::isKeyHeld (Key::SHIFT, M (M::shiftModifier)));
    // NONE is never held, even when every keyboard modifier is down.
    EXPECT_FALSE (S::isKeyHeld (Key::NONE, M (M::allKeyboardModifiers)));
}

TEST_F (ModifierKeySelectorTest, NewUserGetsDefaultsAndAFile)
{
    auto selector = make();
    EXPECT_EQ (selector->getPrimaryKey(), Key::COMMAND);
    EXPECT_EQ (selector->getSecondaryKey(), Key::OPTION);
    ASSERT_TRUE (settings().existsAsFile());
    EXPECT_EQ (savedKeys(), std::make_pair (0, 1));

    const auto text = settings().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("<ModifierKeySelector_SETTING primary_key=\"0\" secondary_key=\"1\"/>"));
    // Only the settings file may remain in the folder after the first save.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file is left behind";
}

TEST (ModifierKeySettingsFolder, IsTheFolderDraggedChordsAreWrittenTo)
{
    // Both are named after the running binary (inside a host, the plug-in's own library).
    const auto folder = nubo::ModifierKeySelectorComponent::_getSavingFileDirPath();
    EXPECT_EQ (folder, nubo::ChordFileExporter::getDefaultExportFolder());
    EXPECT_EQ (folder.getFileName(), juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension());
}

TEST_F (ModifierKeySelectorTest, AFileWhereTheFolderBelongsIsReplacedByTheFolder)
{
    const auto nested = folder.getChildFile ("settings");
    // A plain file occupies the settings folder's path; building the selector must replace it with
    // a directory and write the settings file inside.
    ASSERT_TRUE (nested.replaceWithText ("not a folder"));

    TestSelector selector (nested);
    EXPECT_TRUE (nested.isDirectory());
    EXPECT_TRUE (nested.getChildFile ("nuboChord_Mod_setting.xml").existsAsFile());

    // A folder standing where the settings file belongs is left alone; the defaults stay.
    const auto blocked = folder.getChildFile ("blocked");
    // Here a directory occupies the settings file's path; the press still changes the key in
    // memory, but the directory survives, so nothing is written.
    ASSERT_TRUE (blocked.getChildFile ("nuboChord_Mod_setting.xml").createDirectory());
    TestSelector stuck (blocked);
    stuck.pointer = overMod1();
    stuck.press (juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (stuck.getPrimaryKey(), Key::SHIFT);
    EXPECT_TRUE (blocked.getChildFile ("nuboChord_Mod_setting.xml").isDirectory());
}

TEST_F (ModifierKeySelectorTest, FileContentsAreReadThroughTheSwapRule)
{
    struct Case
    {
        const char* text;
        Key primary;
        Key secondary;
    };
    // Out-of-range numbers such as 7 or -1 read as NONE. A pair that would name the same key is
    // split so the slots differ: "1","1" ends as command and option, and an unreadable Mod 1 takes
    // its default command, loses it to the command read for Mod 2, and becomes option.
    const Case cases[] = {
        { "<S primary_key=\"2\" secondary_key=\"0\"/>", Key::SHIFT, Key::COMMAND },
        { "<S primary_key=\"1\" secondary_key=\"1\"/>", Key::COMMAND, Key::OPTION },
        // A missing or unreadable value is that key's own default (Mod 1 ⌘, Mod 2 ⌥).
        { "<S/>", Key::COMMAND, Key::OPTION },
        { "<S secondary_key=\"2\"/>", Key::COMMAND, Key::SHIFT },
        { "<S primary_key=\"2\"/>", Key::SHIFT, Key::OPTION },
        { "<S primary_key=\"shift\" secondary_key=\"0\"/>", Key::OPTION, Key::COMMAND }, // the value read wins the swap
        { "<S primary_key=\"\" secondary_key=\"x1\"/>", Key::COMMAND, Key::OPTION },
        { "<S primary_key=\"1\" secondary_key=\"2.5\"/>", Key::OPTION, Key::COMMAND },
        { "<S primary_key=\"0\" secondary_key=\"7\"/>", Key::COMMAND, Key::NONE },
        { "<S primary_key=\"99999999999999\" secondary_key=\"-1\"/>", Key::OPTION, Key::NONE }, // none, then none swaps
        { "<S primary_key=\"1", Key::COMMAND, Key::OPTION },                                    // corrupt: defaults
        { "", Key::COMMAND, Key::OPTION },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (settings().replaceWithText (c.text));
        auto selector = make();
        EXPECT_EQ (selector->getPrimaryKey(), c.primary) << c.text;
        EXPECT_EQ (selector->getSecondaryKey(), c.secondary) << c.text;
        // Even corrupt or empty text is left exactly as it was.
        EXPECT_EQ (settings().loadFileAsString(), c.text) << "reading never rewrites the file";
    }
}

TEST_F (ModifierKeySelectorTest, PressingKeysOverTheButtonsAssignsThem)
{
    using M = juce::ModifierKeys;
    auto selector = make();

    selector->pointer = overMod1();
    selector->press (M::shiftModifier);
    EXPECT_EQ (selector->getPrimaryKey(), Key::SHIFT);
    EXPECT_EQ (selector->getSecondaryKey(), Key::OPTION);
    // Shift is stored as 2 and option, kept by Mod 2, as 1.
    EXPECT_EQ (savedKeys(), std::make_pair (2, 1));

    // Mod 2 already holds option, so the two slots trade keys instead of both naming option.
    selector->press (M::altModifier); // the key Mod 2 holds: swap
    EXPECT_EQ (selector->getPrimaryKey(), Key::OPTION);
    EXPECT_EQ (selector->getSecondaryKey(), Key::SHIFT);

    selector->pointer = overMod2();
    selector->press (M::altModifier); // Mod 1's key over Mod 2: swap back
    EXPECT_EQ (selector->getPrimaryKey(), Key::SHIFT);
    EXPECT_EQ (selector->getSecondaryKey(), Key::OPTION);

    selector->pointer = overMod1();
    selector->press (M::ctrlModifier); // control alone counts as command
    EXPECT_EQ (selector->getPrimaryKey(), Key::COMMAND);
    EXPECT_EQ (savedKeys(), std::make_pair (0, 1));

    // Releasing assigns nothing but still rewrites the file; so does a press away from the buttons.
    settings().replaceWithText ("stale");
    // Flags of 0 mean every key is released.
    selector->press (0);
    EXPECT_EQ (savedKeys(), std::make_pair (0, 1));
    settings().replaceWithText ("stale");
    selector->pointer.reset();
    selector->press (M::shiftModifier);
    EXPECT_EQ (selector->getPrimaryKey(), Key::COMMAND);
    EXPECT_EQ (savedKeys(), std::make_pair (0, 1));
}

TEST_F (ModifierKeySelectorTest, SecondaryNoneIsReplacedByTheNextKey)
{
    // Mod 2 loads as NONE because 7 is out of range.
    ASSERT_TRUE (settings().replaceWithText ("<S primary_key=\"0\" secondary_key=\"7\"/>"));
    auto selector = make();
    selector->pointer = overMod1();
    selector->press (juce::ModifierKeys::altModifier);

    // Mod 2 becomes shift after the press rather than keeping NONE or taking the command key Mod 1
    // gave up.
    EXPECT_EQ (selector->getPrimaryKey(), Key::OPTION);
    EXPECT_EQ (selector->getSecondaryKey(), Key::SHIFT);
}

TEST_F (ModifierKeySelectorTest, LayoutHoverAndNotifications)
{
    auto selector = make();
    Recorder strip;
    selector->setNotificationTextComponent (&strip);

    // Each button takes half the width; at width 201 the extra pixel goes to Mod 2.
    EXPECT_EQ (selector->getMod1ButtonBounds(), juce::Rectangle<int> (0, 0, 100, 50));
    EXPECT_EQ (selector->getMod2ButtonBounds(), juce::Rectangle<int> (100, 0, 100, 50));
    EXPECT_EQ (selector->getLabelFontHeight(), 20);
    selector->setBounds (0, 0, 201, 51);
    EXPECT_EQ (selector->getMod2ButtonBounds(), juce::Rectangle<int> (100, 0, 101, 51));

    // Before any mouse move the hovered index is 2; a move to x 150, over Mod 2, gives 1.
    EXPECT_EQ (selector->getHoveredButton(), 2);
    selector->mouseMove (nubo::test::mouseEventAt (*selector, { 150.0f, 10.0f }));
    EXPECT_EQ (selector->getHoveredButton(), 1);
    selector->mouseMove (nubo::test::mouseEventAt (*selector, { 500.0f, 10.0f }));
    EXPECT_EQ (selector->getHoveredButton(), 1) << "outside both nothing changes";

    selector->mouseEnter (nubo::test::mouseEventAt (*selector, { 10.0f, 10.0f }));
    // Entering posts the hint to the strip and leaving posts the " information " text, each
    // becoming the newest history entry.
    EXPECT_EQ (strip.getHistory().front(), "Change Modifier Key");
    selector->mouseExit (nubo::test::mouseEventAt (*selector, { 10.0f, 10.0f }));
    EXPECT_EQ (strip.getHistory().front(), " information ");
}

TEST_F (ModifierKeySelectorTest, PaintShowsTheHeldKeyInRedOverTheButton)
{
    auto selector = make();
    selector->setBounds (0, 0, 400, 60);

    // A pixel counts as red only when strongly red with little green and blue, so the grey face
    // and black frames never count.
    const auto countRed = [] (const juce::Image& image, juce::Rectangle<int> area) {
        int red = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                red += (c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90) ? 1 : 0;
            }
        return red;
    };

    const auto idle = nubo::test::snapshot (*selector);
    EXPECT_EQ (countRed (idle, selector->getLocalBounds()), 0);

    // The face is the dark gradient: m_white_A_Col × 0.8 = 179 in the middle of 185 → 159.
    const auto face = idle.getPixelAt (3, 30);
    EXPECT_NEAR (face.getRed(), 172, 4) << nubo::test::rgbOf (face);

    // In the 400-wide selector x 300 lies over Mod 2; setting held directly, without press, draws
    // the held key but assigns nothing.
    selector->pointer = juce::Point<int> (300, 30);
    selector->held = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto holding = nubo::test::snapshot (*selector);
    EXPECT_GT (countRed (holding, selector->getMod2ButtonBounds()), 10);
    EXPECT_EQ (countRed (holding, selector->getMod1ButtonBounds()), 0);
    // Mod 2 starts at x 200, so x 201 falls inside its frame.
    EXPECT_EQ (holding.getPixelAt (201, 30), juce::Colours::black) << "the hovered button's 2-pixel frame";
}

TEST_F (ModifierKeySelectorTest, AFileLargerThanTheSettingsCapIsNotRead)
{
    const juce::String keys = "<S primary_key=\"2\" secondary_key=\"0\"/>";
    // Pads the settings text with spaces to exactly the given number of characters, so one file
    // sits at the cap and the next is one byte over it, which falls back to the defaults.
    const auto padded = [&] (juce::int64 size) { return keys + juce::String::repeatedString (" ", (int) size - keys.length()); };

    ASSERT_TRUE (settings().replaceWithText (padded (nubo::SafeXml::maxSettingsFileBytes)));
    EXPECT_EQ (make()->getPrimaryKey(), Key::SHIFT) << "a file at the cap is read";

    ASSERT_TRUE (settings().replaceWithText (padded (nubo::SafeXml::maxSettingsFileBytes + 1)));
    const auto selector = make();
    EXPECT_EQ (selector->getPrimaryKey(), Key::COMMAND);
    EXPECT_EQ (selector->getSecondaryKey(), Key::OPTION);
}

} // namespace
