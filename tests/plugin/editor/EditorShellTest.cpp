/*
 * Tests the editor's outer shell. A menu bar built alone is checked for its layout numbers,
 * colours and painting, and so is the black bar. An open editor is checked for its starting
 * layout, its size limits, host resizes and grip drags, and the icon listeners that switch panels,
 * open the information page, toggle the step editor and change the language. The fixture tests
 * drive each icon through top().getIconListeners() instead of real mouse clicks, then read the
 * result back from the visible panel, the icon colours and the newest notification post.
 */
#include "editor/BlackbarComp.h"
#include "plugin/editor/EditorTestSupport.h"
#include "editor/MenuIcons.h"
#include "panels/NuboChordComponent_Base.h"
#include "plugin/widgets/WidgetTestHelpers.h"
#include "widgets/RYBColor.h"

#include <gtest/gtest.h>

namespace
{
using nubo::NuboChordComponent_Top;
using Mode = NuboChordComponent_Top::Mode;
using namespace nubo::test;

// The notification history is read newest-first. front() is the latest post, which the tests
// compare after each action.
juce::String newestPost (NuboChordComponent_Top& top)
{
    return top.getNotificationText().getHistory().front();
}

/** An open editor on a processor of its own, with a scratch settings folder. */
struct EditorFixture : public ::testing::Test
{
    // Members are built in declaration order and destroyed in reverse. So the scratch settings
    // folder and the English guard exist before the processor and editor are made, and they
    // outlive both.
    ScratchSettingsFolder settings;
    EnglishAfterTest restoreEnglish;
    std::unique_ptr<NuboChord2AudioProcessor> processor = makeEditorProcessor();
    std::unique_ptr<NuboChord2AudioProcessorEditor> editor =
        std::make_unique<NuboChord2AudioProcessorEditor> (*processor, settings.folder);

    NuboChordComponent_Top& top() { return editor->getTopComponent(); }
    nubo::MenuBarLogo& menu() { return top().getMenuBar(); }
    nubo::NuboChordComponent_Base& defaultPanel() { return *top().getPanel (Mode::defaultMode); }

    // The point (2, 2) is just inside the top-left corner, so the event lands on the component
    // whatever its size.
    juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods = {})
    {
        return mouseEventAt (c, { 2.0f, 2.0f }, mods);
    }

    /** The icon behaviour in the menu's order: 0 language … 6 step sequencer, 7 title. */
    nubo::Functional_MouseListener_Base& listener (int index) { return *top().getIconListeners()[(size_t) index]; }

    // The editor goes first, while the processor member still exists. Messages it left queued are
    // then handled before the next test.
    void TearDown() override
    {
        editor.reset();
        dispatchPendingMessages();
    }
};

//==============================================================================
TEST (MenuBarLogo, LayoutNumbersComeFromTheDrawings)
{
    // A bare MenuBarLogo with no bounds is enough here. These are constants of the bar and of the
    // icon drawings, not of a layout.
    nubo::MenuBarLogo menu;
    EXPECT_EQ (menu.getIconWidth(), 35);
    EXPECT_EQ (menu.getTitleWidth(), 198);
    EXPECT_NEAR (menu.getIconThreshold(), 197.8f, 0.01f);

    // The expected widths are the drawings' own path widths in their source units: 88.90 for the
    // default-mode icon and 792.58 for the title logo.
    EXPECT_NEAR (nubo::MenuIcons::getPath (nubo::MenuIcons::Icon::defaultMode).getBounds().getWidth(), 88.90f, 0.01f);
    EXPECT_NEAR (nubo::MenuIcons::getPath (nubo::MenuIcons::Icon::titleLogo).getBounds().getWidth(), 792.58f, 0.01f);

    // Streaming the enum value as an int names the icon whose path came out empty.
    for (auto icon : { nubo::MenuIcons::Icon::languageEnglish, nubo::MenuIcons::Icon::languageJapanese,
                       nubo::MenuIcons::Icon::circleOfFifthMode, nubo::MenuIcons::Icon::analysisMode1,
                       nubo::MenuIcons::Icon::analysisMode2, nubo::MenuIcons::Icon::advancedMode,
                       nubo::MenuIcons::Icon::stepSequencer })
        EXPECT_FALSE (nubo::MenuIcons::getPath (icon).isEmpty()) << (int) icon;
}

// The threshold is between widths 380 and 381. At 381 and above, the seven left icons take 7 × 35
// = 245 px and the strip starts at x 245. Below that, the icons get empty bounds and the strip
// starts at 0.
TEST (MenuBarLogo, IconsShowFromThreeHundredEightyOnePixels)
{
    struct Case
    {
        int width;
        bool icons;
        juce::Rectangle<int> title, strip;
    };

    // In every case the strip ends where the title starts: 245 + 219 = 464, 245 − 47 = 198, 0 +
    // 197 = 197 and 0 + 15 = 15. Only the strip's position and height are compared below, so the
    // width column just records where it ends.
    const Case cases[] = {
        { 647, true, { 464, 6, 188, 18 }, { 245, 0, 219, 30 } },
        { 381, true, { 198, 6, 188, 18 }, { 245, 0, -47, 30 } },
        { 380, false, { 197, 6, 188, 18 }, { 0, 0, 197, 30 } },
        { 150, false, { 15, 6, 140, 18 }, { 0, 0, 15, 30 } },
    };

    for (const auto& c : cases)
    {
        nubo::MenuBarLogo menu;
        menu.setBounds (0, 0, c.width, 30);
        SCOPED_TRACE (c.width);

        EXPECT_EQ (menu.getTitleIcon().getBounds(), c.title);
        EXPECT_EQ (menu.getNotificationText().getPosition(), c.strip.getPosition());
        EXPECT_EQ (menu.getNotificationText().getHeight(), c.strip.getHeight());

        int x = 0;

        // Shown icons sit side by side, 35 px apart, at y 5 with height 20. Hidden ones have an
        // empty rectangle.
        for (auto* icon : menu.getLeftIcons())
        {
            EXPECT_EQ (icon->getBounds(), c.icons ? juce::Rectangle<int> (x, 5, 35, 20) : juce::Rectangle<int>());
            x += 35;
        }
    }
}

// At start the language icon is red and the default-mode icon yellow, as the active mode. Every
// other icon is white.
TEST (MenuBarLogo, StartingColoursAndCursors)
{
    nubo::MenuBarLogo menu;
    const auto icons = menu.getLeftIcons();

    EXPECT_EQ (menu.getLanguageIcon().getDefaultColor(), juce::Colours::red);
    EXPECT_EQ (menu.getDefaultModeIcon().getDefaultColor(), juce::Colours::yellow);
    EXPECT_EQ (menu.getAdvancedModeIcon().getOnMouseColor(), juce::Colours::lime);

    for (auto* icon : { icons[2], icons[3], icons[4], icons[5], icons[6], &menu.getTitleIcon() })
        EXPECT_EQ (icon->getDefaultColor(), juce::Colours::white);

    // icons[5] is left out of the red hover check. The advanced-mode icon's hover colour is
    // checked as lime above.
    for (auto* icon : { icons[0], icons[1], icons[2], icons[3], icons[4], icons[6], &menu.getTitleIcon() })
        EXPECT_EQ (icon->getOnMouseColor(), juce::Colours::red);

    for (auto* icon : { icons[0], icons[1], icons[2], icons[3], icons[4], icons[5], icons[6], &menu.getTitleIcon() })
        EXPECT_EQ (icon->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (MenuBarLogo, PaintsAVerticalGreyGradient)
{
    nubo::MenuBarLogo menu;
    // The title is hidden too, because at narrow widths it covers x 50. That leaves only the bar's
    // own gradient to sample.
    menu.setBounds (0, 0, 100, 30); // too narrow for icons: only the title and the strip
    menu.getTitleIcon().setVisible (false);
    const auto image = snapshot (menu);

    // These two checks pin the expected end colours to JUCE's own darkening arithmetic: 91 at the
    // top row and 65 at the bottom.
    EXPECT_EQ (juce::Colours::grey.darker (0.4f), juce::Colour (91, 91, 91));
    EXPECT_EQ (juce::Colours::grey.darker (0.4f).darker (0.4f), juce::Colour (65, 65, 65));
    EXPECT_NEAR (image.getPixelAt (50, 0).getRed(), 91, 1);
    EXPECT_NEAR (image.getPixelAt (50, 29).getRed(), 65, 2);
    // Equal red and blue shows the gradient is a neutral grey, not tinted.
    EXPECT_EQ (image.getPixelAt (50, 15).getRed(), image.getPixelAt (50, 15).getBlue());
}

// The default bar fills solid black. The gradient bar runs from its colour at the left to a darker
// one at the right, where red 200 becomes about 125 and green 160 about 100, both about × 0.625.
TEST (BlackbarComp, PlainFillsWithItsColourGradientDarkensToTheRight)
{
    nubo::BlackbarComp plain;
    plain.setBounds (0, 0, 40, 4);
    EXPECT_EQ (rgbOf (snapshot (plain).getPixelAt (20, 2)), "0,0,0");

    nubo::BlackbarComp gradient (juce::Colour (200, 160, 80), true);
    gradient.setBounds (0, 0, 200, 20);
    const auto image = snapshot (gradient);
    EXPECT_NEAR (image.getPixelAt (3, 10).getRed(), 200, 3);
    EXPECT_NEAR (image.getPixelAt (196, 10).getRed(), 125, 3);
    EXPECT_NEAR (image.getPixelAt (196, 10).getGreen(), 100, 3);
}

//==============================================================================
TEST_F (EditorFixture, OpensAtTheProcessorsSizeWithEveryPartInPlace)
{
    // At the processor's 647 × 400, the menu takes the top 30 px. The content runs from y 30 for
    // 369 px, and the bottom bar is the last pixel row (30 + 369 = 399). The 25 × 25 grip sits at
    // 647 − 25 = 622, 400 − 25 = 375.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 647, 400));
    EXPECT_EQ (top().getBounds(), juce::Rectangle<int> (0, 0, 647, 400));
    EXPECT_EQ (menu().getBounds(), juce::Rectangle<int> (0, 0, 647, 30));
    EXPECT_EQ (top().getContentRectangle(), juce::Rectangle<int> (0, 30, 647, 369));
    EXPECT_EQ (defaultPanel().getBounds(), top().getContentRectangle());
    EXPECT_EQ (top().getInformationPage().getBounds(), top().getContentRectangle());
    EXPECT_EQ (top().getBottomBar().getBounds(), juce::Rectangle<int> (0, 399, 647, 1));
    EXPECT_EQ (editor->getResizer().getBounds(), juce::Rectangle<int> (622, 375, 25, 25));

    EXPECT_TRUE (defaultPanel().isVisible());
    EXPECT_FALSE (top().getInformationPage().isVisible());
    // Each panel is given the top component's single notification strip and modifier-key selector,
    // instead of one of its own.
    EXPECT_EQ (top().getAllPanels().size(), 5); // every mode and the advanced panel
    auto* circleOfFifth = top().getPanel (Mode::circleOfFifthMode);
    ASSERT_NE (circleOfFifth, nullptr);
    EXPECT_EQ (circleOfFifth->getBounds(), top().getContentRectangle());
    EXPECT_FALSE (circleOfFifth->isVisible());
    EXPECT_EQ (circleOfFifth->getNotificationTextComponent(), &top().getNotificationText());
    EXPECT_EQ (newestPost (top()), "nuboChord 2");

    auto& strip = top().getNotificationText();
    // The strip keeps up to three posts but shows one line.
    EXPECT_EQ (strip.getMaxDequeSize(), 3);
    EXPECT_EQ (strip.getVisibleLineNum(), 1);
    EXPECT_EQ (strip.textColour, juce::Colours::white);
    EXPECT_EQ (strip.fontHeight, 14);
    EXPECT_EQ (defaultPanel().getNotificationTextComponent(), &strip);
    EXPECT_EQ (defaultPanel().getModifierKeySelector(), static_cast<nubo::ModifierKeySelector*> (&top().getModifierKeySelector()));

    // Both ends of the range have the same height-to-width ratio: 247 / 400 and 988 / 1600 are
    // both about 0.6175. The aspect ratio itself is 0, meaning not fixed, so width and height are
    // clamped separately.
    auto& limits = editor->getBoundsConstrainer();
    EXPECT_EQ (limits.getMinimumWidth(), 400);
    EXPECT_EQ (limits.getMinimumHeight(), 247);
    EXPECT_EQ (limits.getMaximumWidth(), 1600);
    EXPECT_EQ (limits.getMaximumHeight(), 988);
    EXPECT_EQ (limits.getFixedAspectRatio(), 0.0);
    EXPECT_TRUE (editor->isResizable());

    // Painting into a 4 × 4 image is enough to sample the editor's flat background, 72,72,72.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    editor->paint (g);
    EXPECT_EQ (rgbOf (image.getPixelAt (1, 1)), "72,72,72");
}

TEST_F (EditorFixture, HostResizeIsLaidOutAtOnceAndAnnounced)
{
    // getLayoutCount counts real layouts, so the tests can tell a laid-out resize from a skipped
    // one.
    const int before = editor->getLayoutCount();

    // A host resize is laid out at once. The content becomes 1000 × (618 − 31) = 587, the grip
    // moves to 975, 593, and the processor stores the new size for the next editor.
    editor->setSize (1000, 618);
    EXPECT_EQ (editor->getLayoutCount(), before + 1);
    EXPECT_EQ (top().getBounds(), juce::Rectangle<int> (0, 0, 1000, 618));
    EXPECT_EQ (top().getContentRectangle(), juce::Rectangle<int> (0, 30, 1000, 587));
    EXPECT_EQ (editor->getResizer().getBounds(), juce::Rectangle<int> (975, 593, 25, 25));
    EXPECT_EQ (newestPost (top()), "-- Resizing --");
    EXPECT_EQ (processor->editorWidth, 1000);
    EXPECT_EQ (processor->editorHeight, 618);

    editor->resized(); // the same bounds again: nothing to lay out
    EXPECT_EQ (editor->getLayoutCount(), before + 1);

    // A zero width is refused without a layout, and the stored width stays 1000.
    editor->setBounds (0, 0, 0, 618); // unusable: nothing is laid out
    EXPECT_EQ (editor->getLayoutCount(), before + 1);
    EXPECT_EQ (processor->editorWidth, 1000);
}

// While the grip is held, layout is switched off. Drags change only the editor's bounds: the top
// component stays 647 × 400 and nothing is posted. Release lays out once.
TEST_F (EditorFixture, GripDragIsLaidOutOnceOnRelease)
{
    auto& grip = editor->getResizer();
    const juce::Point<float> down (10.0f, 10.0f);
    const int before = editor->getLayoutCount();

    grip.mouseDown (dragEvent (grip, down, down));
    EXPECT_FALSE (grip.isLayoutEnabled());

    // From the press at (10, 10), the last drag moves by (353, 218), giving 647 + 353 = 1000 by
    // 400 + 218 = 618.
    for (const auto& step : { juce::Point<float> (100.0f, 60.0f), juce::Point<float> (363.0f, 228.0f) })
    {
        static_cast<juce::Component&> (grip).mouseDrag (dragEvent (grip, down, step));
        EXPECT_EQ (editor->getLayoutCount(), before);
        EXPECT_EQ (top().getBounds(), juce::Rectangle<int> (0, 0, 647, 400));
        EXPECT_NE (newestPost (top()), "-- Resizing --");
    }

    EXPECT_EQ (editor->getBounds().getWidth(), 1000);
    EXPECT_EQ (editor->getBounds().getHeight(), 618);

    grip.mouseUp (dragEvent (grip, down, { 363.0f, 228.0f }));
    EXPECT_TRUE (grip.isLayoutEnabled());
    EXPECT_EQ (editor->getLayoutCount(), before + 1);
    EXPECT_EQ (top().getBounds(), juce::Rectangle<int> (0, 0, 1000, 618));
    EXPECT_EQ (defaultPanel().getBounds(), juce::Rectangle<int> (0, 30, 1000, 587));
    EXPECT_EQ (newestPost (top()), "-- Resizing --");
    EXPECT_EQ (processor->editorWidth, 1000);
}

TEST_F (EditorFixture, GripStaysWithinTheLimits)
{
    auto& grip = editor->getResizer();
    const juce::Point<float> down (10.0f, 10.0f);

    struct Case
    {
        juce::Point<float> to;
        int width, height;
    };

    // The third case drags left and down at once, ending at 400 × 988, which shows each axis is
    // clamped on its own.
    for (const auto& c : { Case { { 5000.0f, 5000.0f }, 1600, 988 }, Case { { -5000.0f, -5000.0f }, 400, 247 },
                           Case { { -5000.0f, 5000.0f }, 400, 988 } })
    {
        grip.mouseDown (dragEvent (grip, down, down));
        static_cast<juce::Component&> (grip).mouseDrag (dragEvent (grip, down, c.to));
        grip.mouseUp (dragEvent (grip, down, c.to));

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (top().getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
    }
}

// Listener i switches to the mode whose value is i − 1. Mode icons and the title act on mouse-up;
// the step sequencer and language icons act on mouse-down.
TEST_F (EditorFixture, ModeIconsSwitchRecolourAndPost)
{
    // Pointing at an icon names its mode without switching.
    listener (2).mouseEnter (eventOn (menu().getCircleOfFifthModeIcon()));
    EXPECT_EQ (newestPost (top()), "Circle Of Fifth Mode");
    EXPECT_TRUE (defaultPanel().isVisible());

    // A filled slot is switched to: its panel shows, its icon turns yellow, the others white.
    for (int i : { 2, 3, 4, 5 })
    {
        listener (i).mouseUp (eventOn (*menu().getLeftIcons()[(size_t) i]));
        EXPECT_EQ (newestPost (top()), NuboChordComponent_Top::getModeName ((Mode) (i - 1)));
        ASSERT_NE (top().getVisiblePanel(), nullptr);
        EXPECT_EQ (top().getVisiblePanel(), top().getPanel ((Mode) (i - 1)));
        EXPECT_FALSE (defaultPanel().isVisible());
        EXPECT_EQ (top().getVisiblePanel()->getBounds(), top().getContentRectangle());
        EXPECT_EQ (menu().getLeftIcons()[(size_t) i]->getDefaultColor(), juce::Colours::yellow);
        EXPECT_EQ (menu().getDefaultModeIcon().getDefaultColor(), juce::Colours::white);
    }

    listener (1).mouseUp (eventOn (menu().getDefaultModeIcon()));
    EXPECT_TRUE (defaultPanel().isVisible());

    // The title opens the information page; every mode icon turns white.
    listener (7).mouseUp (eventOn (menu().getTitleIcon()));
    EXPECT_EQ (newestPost (top()), "Information");
    EXPECT_TRUE (top().getInformationPage().isVisible());
    EXPECT_FALSE (defaultPanel().isVisible());
    EXPECT_EQ (top().getVisiblePanel(), nullptr);
    EXPECT_EQ (menu().getDefaultModeIcon().getDefaultColor(), juce::Colours::white);

    // The step sequencer icon finds no panel on show: it only posts.
    listener (6).mouseDown (eventOn (menu().getStepSequencerIcon()));
    EXPECT_EQ (newestPost (top()), "Step Sequencer");
    EXPECT_TRUE (top().getInformationPage().isVisible());
    EXPECT_EQ (menu().getStepSequencerIcon().getDefaultColor(), juce::Colours::white);

    // Back to Default Mode.
    listener (1).mouseUp (eventOn (menu().getDefaultModeIcon()));
    EXPECT_EQ (newestPost (top()), "Default Mode");
    EXPECT_TRUE (defaultPanel().isVisible());
    EXPECT_FALSE (top().getInformationPage().isVisible());
    EXPECT_EQ (defaultPanel().getBounds(), top().getContentRectangle());
    EXPECT_EQ (menu().getDefaultModeIcon().getDefaultColor(), juce::Colours::yellow);

    // With Default Mode on show the step sequencer icon toggles that panel's step editor: lime
    // while it is on show, white again after the second click.
    listener (6).mouseDown (eventOn (menu().getStepSequencerIcon()));
    EXPECT_EQ (newestPost (top()), "Step Sequencer");
    EXPECT_TRUE (defaultPanel().isVisible());
    EXPECT_TRUE (defaultPanel().isStepSequencerModeOn());
    EXPECT_EQ (menu().getStepSequencerIcon().getDefaultColor(), juce::Colours::lime);

    // Another mode whose step mode is off shows the icon white; back in Default Mode it is lime.
    listener (3).mouseUp (eventOn (menu().getAnalysisMode1Icon()));
    EXPECT_EQ (menu().getStepSequencerIcon().getDefaultColor(), juce::Colours::white);
    listener (1).mouseUp (eventOn (menu().getDefaultModeIcon()));
    EXPECT_EQ (menu().getStepSequencerIcon().getDefaultColor(), juce::Colours::lime);

    listener (6).mouseDown (eventOn (menu().getStepSequencerIcon()));
    EXPECT_FALSE (defaultPanel().isStepSequencerModeOn());
    EXPECT_EQ (menu().getStepSequencerIcon().getDefaultColor(), juce::Colours::white);
}

// Colours are counted in painted pixels, not read from the icon objects. This checks the
// recolouring really reaches the drawing.
TEST_F (EditorFixture, IconColoursArePainted)
{
    const auto defaultIconArea = menu().getDefaultModeIcon().getBounds();
    const auto languageArea = menu().getLanguageIcon().getBounds();

    auto image = snapshot (menu());
    EXPECT_GT (countPixels (image, defaultIconArea, juce::Colours::yellow), 20);
    EXPECT_EQ (countPixels (image, defaultIconArea, juce::Colours::white), 0);
    EXPECT_GT (countPixels (image, languageArea, juce::Colours::red), 20);
    EXPECT_GT (countPixels (image, menu().getCircleOfFifthModeIcon().getBounds(), juce::Colours::white), 20);

    // Showing the information page must repaint the default-mode icon from yellow to white.
    top().showInformationPage();
    image = snapshot (menu());
    EXPECT_EQ (countPixels (image, defaultIconArea, juce::Colours::yellow), 0);
    EXPECT_GT (countPixels (image, defaultIconArea, juce::Colours::white), 20);
}

TEST_F (EditorFixture, LanguageIconFlipsBothSwitchesAndItsDrawing)
{
    auto& icon = menu().getLanguageIcon();
    const auto japanese = nubo::MenuIcons::getPath (nubo::MenuIcons::Icon::languageJapanese).getBounds();
    const auto englishDrawing = nubo::MenuIcons::getPath (nubo::MenuIcons::Icon::languageEnglish).getBounds();
    // The two drawings must differ in bounds, or comparing bounds below could not tell them apart.
    ASSERT_NE (japanese, englishDrawing);
    EXPECT_EQ (icon.getTargetDrawblePath()->getPath().getBounds(), englishDrawing);

    // Mode 0 draws the Japanese icon and mode 1 the English one. Both are set on the classes
    // themselves, so they are shared by every editor.
    listener (0).mouseDown (eventOn (icon));
    EXPECT_EQ (nubo::Define_ChordName::m_laguageMode, 0);
    EXPECT_EQ (nubo::PitchNameInfo::m_laguageMode, 0);
    EXPECT_EQ (icon.getTargetDrawblePath()->getPath().getBounds(), japanese);
    EXPECT_TRUE (newestPost (top()).startsWith (" Language : ")); // posted by the panel

    // A wheel move also flips the language, here back to English.
    listener (0).mouseWheelMove (eventOn (icon), wheel (1.0f));
    EXPECT_EQ (nubo::Define_ChordName::m_laguageMode, 1);
    EXPECT_EQ (nubo::PitchNameInfo::m_laguageMode, 1);
    EXPECT_EQ (icon.getTargetDrawblePath()->getPath().getBounds(), englishDrawing);
    EXPECT_TRUE (newestPost (top()).startsWith (" Language : "));

    // A new editor opened while Japanese is on shows the Japanese drawing.
    listener (0).mouseDown (eventOn (icon));
    // A second editor reads the shared language mode when it is built, so it opens with the
    // Japanese drawing.
    NuboChord2AudioProcessorEditor second (*processor, settings.folder);
    EXPECT_EQ (second.getTopComponent().getMenuBar().getLanguageIcon().getTargetDrawblePath()->getPath().getBounds(), japanese);
}

} // namespace
