#include "plugin/panels/PanelTestSupport.h"
#include "theory/Define_ChordName.h"
#include "widgets/DrawableImage_Bass.h"
#include "widgets/FontManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace
{

using namespace nubo;
using namespace nubo::test;
using Lines = std::vector<std::string>;

juce::Rectangle<int> boundsOf (juce::Component* c)
{
    return c != nullptr ? c->getBounds() : juce::Rectangle<int> { -1, -1, -1, -1 };
}

const juce::String sharp = nubo::utf8Text (u8"＃");
const juce::String flat = nubo::utf8Text (u8"♭");

//==============================================================================
TEST (CircleOfFifthWheel, StartsWithFifthsOrderCAtTheTopAndStyleZero)
{
    CircleOfFifthRig rig;
    auto& wheel = wheelOf (*rig.panel);

    EXPECT_EQ (wheel.getChildTypeCode(), 12);
    EXPECT_EQ (wheel.getOwnerPanel(), rig.panel.get());

    const juce::StringArray outer { "C", "G", "D", "A", "E", "B", "F" + sharp, "D" + flat, "A" + flat, "E" + flat, "B" + flat, "F" };
    const juce::StringArray inner { "Am", "Em", "Bm", "F" + sharp + "m", "D" + flat + "m", "A" + flat + "m",
                                    "E" + flat + "m", "B" + flat + "m", "Fm", "Cm", "Gm", "Dm" };
    ASSERT_EQ (wheel.getButtonSegments().size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto* segment = wheel.getButtonSegments()[i];
        EXPECT_EQ (segment->m_info->m_name, outer[i]) << i;
        EXPECT_EQ (segment->m_info->m_subName, inner[i]) << i;
        // Clockwise from twelve o'clock, segment 0 centred on it.
        EXPECT_NEAR (juce::radiansToDegrees (segment->m_wholeFigure.getStartAngle()), -15.0f + 30.0f * (float) i, 1.0e-3f) << i;
    }

    EXPECT_EQ (wheel.getTopEntryName(), "C");

    // Style 0, stretched to its bounds.
    EXPECT_EQ (wheel.getStyleIndex(), 0);
    EXPECT_EQ (wheel.getSubSectorCount(), 2);
    EXPECT_FLOAT_EQ (wheel.getOuterRadiusRatio(), 1.0f);
    EXPECT_FLOAT_EQ (wheel.getInnerRadiusRatio(), 0.37f);
    EXPECT_FLOAT_EQ (wheel.getHueStart(), 0.0f);
    EXPECT_FLOAT_EQ (wheel.getHueRange(), 360.0f);
    EXPECT_FLOAT_EQ (wheel.getSaturation(), 0.7f);
    EXPECT_FLOAT_EQ (wheel.getBrightness(), 1.0f);
    EXPECT_FALSE (wheel.isGreyscale());
    EXPECT_EQ (wheel.getLabelColour(), juce::Colours::black);

    for (auto* segment : wheel.getButtonSegments())
    {
        auto* twoBands = dynamic_cast<One_CircleButton_Double*> (segment);
        ASSERT_NE (twoBands, nullptr);
        EXPECT_FLOAT_EQ (twoBands->m_splitRatio, 0.45f);
        EXPECT_EQ (twoBands->m_subFigures.size(), 2);
        EXPECT_EQ (twoBands->m_innerSubFigures.size(), 2);
    }

    const auto fit = wheel.getScaledMat();
    EXPECT_FALSE (fit.isIdentity());
}

// A left click makes the clicked key the chord root and sets the chord-root roulette to its
// sharp-table name; a right click never does.
TEST (CircleOfFifthWheel, LeftClickOnASegmentMakesItsKeyTheChordRoot)
{
    const struct
    {
        juce::String segment;
        int root;
        juce::String rouletteName;
    } cases[] = { { "D", 62, "D" },
                  { "F" + sharp, 66, "F" + sharp },
                  { "D" + flat, 61, "C" + sharp },
                  { "B" + flat, 70, "A" + sharp },
                  { "C", 60, "C" } };

    for (const auto& c : cases)
    {
        CircleOfFifthRig rig;
        auto& panel = *rig.panel;
        panel.setChordRootPitchNum (64);

        clickSegment (wheelOf (panel), c.segment, leftButton);

        EXPECT_EQ (panel.getChordRootPitchNum(), c.root) << c.segment;
        EXPECT_EQ (currentEntryName (*panel._getCurentChordRootButton()), c.rouletteName) << c.segment;
        EXPECT_EQ (rig.strip.newest(), " Chord Root : " + c.rouletteName) << c.segment;
        EXPECT_EQ (wheelOf (panel).getStyleIndex(), 0) << c.segment;
    }

    CircleOfFifthRig rig;
    rig.panel->setChordRootPitchNum (64);
    clickSegment (wheelOf (*rig.panel), "D", rightButton);
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 64);

    // The hole in the middle is no segment.
    auto& wheel = wheelOf (*rig.panel);
    wheel.mouseDown (mouseEventAt (wheel, wheel.getLocalBounds().getCentre().toFloat(), leftButton));
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 64);
}

// One step down turns G to the top, one step up F; the top key becomes the main key and the panel
// follows.
TEST (CircleOfFifthWheel, WheelStepMakesTheTopKeyTheMainKey)
{
    const struct
    {
        float deltaY;
        int startIndex;
        juce::String top;
        int mainKey;
    } cases[] = { { -1.0f, 1, "G", 7 }, { 1.0f, 11, "F", 5 } };

    for (const auto& c : cases)
    {
        CircleOfFifthRig rig;
        auto& panel = *rig.panel;
        auto& wheel = wheelOf (panel);

        stepWheel (wheel, c.deltaY);

        EXPECT_EQ (wheel.getCurrentStartIndex(), c.startIndex) << c.top;
        EXPECT_EQ (wheel.getTopEntryName(), c.top);
        EXPECT_EQ (wheel.getButtonSegments()[0]->m_info->m_name, c.top);
        EXPECT_NEAR (juce::radiansToDegrees (wheel.getAngle()), -30.0f * (float) c.startIndex, 1.0e-3f);
        EXPECT_EQ (panel.getMainKey(), c.mainKey);
        EXPECT_EQ (currentEntryName (*panel._getCurrentMainRootKeyButton()), c.top);
        EXPECT_EQ (currentEntryName (*panel._getPitchNameButton()), c.top);
        EXPECT_EQ (rig.strip.newest(), " Main Root Key : " + c.top);
    }

    // A full turn comes back to C.
    CircleOfFifthRig rig;
    auto& wheel = wheelOf (*rig.panel);

    for (int i = 0; i < 12; ++i)
        stepWheel (wheel, -1.0f);

    EXPECT_EQ (wheel.getTopEntryName(), "C");
    EXPECT_EQ (rig.panel->getMainKey(), 0);
}

// The centre shows the key at the top, drawn in white into the hole of the wheel. The wheel is
// drawn from a composed picture that is composed again only after a change.
TEST (CircleOfFifthWheel, CentreShowsTheTopKeyAfterATurn)
{
    CircleOfFifthRig rig;
    rig.panel->setBounds (0, 0, 1600, 988);
    auto& wheel = wheelOf (*rig.panel);

    snapshot (wheel);
    const int composed = wheel.getComposeCount();
    snapshot (wheel);
    EXPECT_EQ (wheel.getComposeCount(), composed); // nothing changed

    stepWheel (wheel, -1.0f);
    const auto shot = snapshot (wheel);
    EXPECT_EQ (wheel.getComposeCount(), composed + 1);
    const int size = (int) ((float) (juce::jmin (wheel.getWidth() / 2, wheel.getHeight() / 2) / 2) * 1.3f);

    const auto reference = [&] (const juce::String& text) {
        juce::Image image (juce::Image::ARGB, wheel.getWidth(), wheel.getHeight(), true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (FontManager::getFont (FontManager::MIG1BT, size, juce::Font::bold, 0.0f));
        g.drawFittedText (text, wheel.getLocalBounds(), juce::Justification::centred, 1);
        return image;
    };
    const auto g = reference ("G"), c = reference ("C");

    // Inside the hole only the centre text is drawn.
    const auto centre = wheel.getLocalBounds().getCentre();
    const int hole = (int) (wheel.getInnerRadius() * juce::jmin (wheel.getScaledMat().mat00, wheel.getScaledMat().mat11)) - 3;
    int mismatches = 0, white = 0, differsFromC = 0;

    for (int y = centre.y - hole; y <= centre.y + hole; ++y)
        for (int x = centre.x - hole; x <= centre.x + hole; ++x)
        {
            if (juce::square (x - centre.x) + juce::square (y - centre.y) > hole * hole)
                continue;

            const auto shown = shot.getPixelAt (x, y);
            mismatches += std::abs ((int) shown.getAlpha() - (int) g.getPixelAt (x, y).getAlpha()) > 8 ? 1 : 0;
            white += shown.getAlpha() == 255 && shown.getRed() == 255 && shown.getGreen() == 255 && shown.getBlue() == 255 ? 1 : 0;
            differsFromC += g.getPixelAt (x, y).getAlpha() != c.getPixelAt (x, y).getAlpha() ? 1 : 0;
        }

    EXPECT_EQ (mismatches, 0);
    EXPECT_GT (white, 100);
    EXPECT_GT (differsFromC, 100); // the comparison tells the keys apart
}

// Thirteen right-clicks come back to style 0; the sub-sector count toggles on reaching style 12.
TEST (CircleOfFifthWheel, RightClicksCycleTheStyles)
{
    CircleOfFifthRig rig;
    auto& wheel = wheelOf (*rig.panel);

    for (int lap = 0; lap < 2; ++lap)
    {
        const int countBefore = wheel.getSubSectorCount();

        for (int click = 1; click <= 13; ++click)
        {
            clickSegment (wheel, "A", rightButton);
            const int expectedStyle = click % 13;
            EXPECT_EQ (wheel.getStyleIndex(), expectedStyle) << lap << " " << click;
            const int expectedCount = click >= 12 ? countBefore % 2 + 1 : countBefore;
            EXPECT_EQ (wheel.getSubSectorCount(), expectedCount) << lap << " " << click;
            EXPECT_EQ (wheel.getButtonSegments()[3]->m_subFigures.size(), expectedCount) << lap << " " << click;
            EXPECT_EQ (rig.strip.newest(), "Circle Of Fifth Style");
        }
    }

    EXPECT_EQ (wheel.getSubSectorCount(), 2);          // 2 → 1 → 2
    EXPECT_EQ (rig.panel->getChordRootPitchNum(), 60); // right clicks choose no root
}

// The styles' values as applied, including the index and count limits.
TEST (CircleOfFifthWheel, ApplyStyleFromIndexWrapsTheIndexAndLimitsTheCount)
{
    const struct
    {
        int index, count;
        int style, storedCount, drawnSubSectors;
        float inner, split, hueStart, hueRange, saturation, brightness;
        bool grey;
        juce::Colour label;
    } cases[] = {
        { -14, 0, 1, 1, 1, 0.5f, 0.45f, 0.0f, 360.0f, 0.7f, 1.0f, false, juce::Colours::black },
        { 2, 25, 2, 25, 10, 0.5f, 0.0f, 0.0f, 360.0f, 0.7f, 1.0f, false, juce::Colours::black },
        { 5, 3, 5, 3, 3, 0.37f, 0.45f, 120.0f, 60.0f, 0.8f, 1.0f, false, juce::Colours::black },
        { 8, 2, 8, 2, 2, 0.5f, 0.0f, 240.0f, 60.0f, 0.8f, 1.0f, false, juce::Colours::black },
        { 9, 1, 9, 1, 1, 0.37f, 0.45f, 0.0f, 60.0f, 0.8f, 1.0f, true, juce::Colours::black },
        { 12, -5, 12, 1, 1, 0.5f, 0.0f, 0.0f, 360.0f, 0.0f, 0.2f, true, juce::Colours::white },
        { 24, 2, 11, 2, 2, 0.37f, 0.45f, 0.0f, 360.0f, 0.0f, 0.2f, true, juce::Colours::white },
        { 13, 2, 0, 2, 2, 0.37f, 0.45f, 0.0f, 360.0f, 0.7f, 1.0f, false, juce::Colours::black },
    };

    for (const auto& c : cases)
    {
        CircleOfFifthRig rig;
        auto& wheel = wheelOf (*rig.panel);
        wheel.applyStyleFromIndex (c.index, c.count);
        const auto at = juce::String (c.index) + ", " + juce::String (c.count);

        EXPECT_EQ (wheel.getStyleIndex(), c.style) << at;
        EXPECT_EQ (wheel.getSubSectorCount(), c.storedCount) << at;
        EXPECT_FLOAT_EQ (wheel.getOuterRadiusRatio(), 1.0f) << at;
        EXPECT_FLOAT_EQ (wheel.getInnerRadiusRatio(), c.inner) << at;
        EXPECT_FLOAT_EQ (wheel.getHueStart(), c.hueStart) << at;
        EXPECT_FLOAT_EQ (wheel.getHueRange(), c.hueRange) << at;
        EXPECT_FLOAT_EQ (wheel.getSaturation(), c.saturation) << at;
        EXPECT_FLOAT_EQ (wheel.getBrightness(), c.brightness) << at;
        EXPECT_EQ (wheel.isGreyscale(), c.grey) << at;
        EXPECT_EQ (wheel.getLabelColour(), c.label) << at;
        EXPECT_NEAR (wheel.getInnerRadius(), c.inner * (float) juce::jmin (wheel.getWidth(), wheel.getHeight()) / 2.0f, 1.0e-3f) << at;

        for (auto* segment : wheel.getButtonSegments())
        {
            auto& twoBands = dynamic_cast<One_CircleButton_Double&> (*segment);
            EXPECT_FLOAT_EQ (twoBands.m_splitRatio, c.split) << at;
            EXPECT_EQ (twoBands.m_subFigures.size(), c.drawnSubSectors) << at;
            EXPECT_EQ (twoBands.m_innerSubFigures.size(), c.drawnSubSectors) << at;
            // Re-placed at once: the sub-sectors span the segment between its radii.
            EXPECT_FLOAT_EQ (twoBands.m_subFigures.getLast()->getTriangleRadius(), wheel.getOuterRadius()) << at;
        }

        EXPECT_FALSE (wheel.isRedrawNeeded()) << at; // the picture was rendered at once
    }
}

// Styles 11 and 12 paint every segment dark grey and label it in white; style 0 is coloured with
// black labels.
TEST (CircleOfFifthWheel, DarkStylesAreGreyWithWhiteLabels)
{
    const struct
    {
        int style;
        bool dark;
    } cases[] = { { 0, false }, { 11, true }, { 12, true } };

    for (const auto& c : cases)
    {
        CircleOfFifthRig rig;
        rig.panel->setBounds (0, 0, 1600, 988);
        auto& wheel = wheelOf (*rig.panel);
        wheel.applyStyleFromIndex (c.style, 1); // one sub-sector: no separator crosses the labels
        const auto shot = snapshot (wheel);
        const auto* picture = wheel.getImage();
        ASSERT_NE (picture, nullptr);

        int colouredSegments = 0;

        for (auto* segment : wheel.getButtonSegments())
        {
            // The segment's fill, in the cached picture (no labels there).
            const auto fill = picture->getPixelAt (juce::roundToInt (segment->m_textX), juce::roundToInt (segment->m_textY));

            if (c.dark)
            {
                EXPECT_EQ (fill.getRed(), fill.getGreen()) << c.style << " " << segment->m_info->m_name;
                EXPECT_EQ (fill.getGreen(), fill.getBlue()) << c.style << " " << segment->m_info->m_name;
                EXPECT_LT (fill.getRed(), 80) << c.style << " " << segment->m_info->m_name;
            }
            else if (fill.getRed() != fill.getBlue() || fill.getGreen() != fill.getBlue())
            {
                ++colouredSegments;
            }

            // The outer label, on screen.
            const auto anchor = outerLabelPoint (wheel, *segment).toInt();
            const int half = juce::jmax (2, (int) segment->m_fontSize / 4);
            int whiteText = 0, blackText = 0;

            for (int y = anchor.y - half; y <= anchor.y + half; ++y)
                for (int x = anchor.x - half; x <= anchor.x + half; ++x)
                {
                    const auto p = shot.getPixelAt (x, y);
                    whiteText += p.getRed() > 230 && p.getGreen() > 230 && p.getBlue() > 230 ? 1 : 0;
                    blackText += p.getRed() < 25 && p.getGreen() < 25 && p.getBlue() < 25 ? 1 : 0;
                }

            EXPECT_EQ (whiteText > 0, c.dark) << c.style << " " << segment->m_info->m_name;
            EXPECT_EQ (blackText > 0, ! c.dark) << c.style << " " << segment->m_info->m_name;
        }

        EXPECT_EQ (colouredSegments, c.dark ? 0 : 12) << c.style;
    }
}

//==============================================================================
TEST (CircleOfFifthPanel, LayoutAt647By369)
{
    CircleOfFifthRig rig;
    auto& p = *rig.panel;

    EXPECT_EQ (boundsOf (p._getChordButton_A()), juce::Rectangle<int> (162, 0, 161, 271));
    EXPECT_EQ (boundsOf (p._getChordButton_B()), juce::Rectangle<int> (323, 0, 161, 271));
    EXPECT_EQ (boundsOf (p._getChordButton_C()), juce::Rectangle<int> (484, 0, 163, 271));
    EXPECT_EQ (p._getChordButton_D(), nullptr);
    EXPECT_EQ (boundsOf (p._getPitchNameButton()), juce::Rectangle<int> (0, 271, 647, 98));

    // Settings rows of 38 in the left column of 162: left part 66, right part 96.
    EXPECT_EQ (boundsOf (p._getCurrentOctaveButton()), juce::Rectangle<int> (0, 0, 66, 38));
    EXPECT_EQ (boundsOf (p._getNoteOrderReplaceButton()), juce::Rectangle<int> (0, 0, 66, 38));
    EXPECT_EQ (boundsOf (p._getVelocityButtonComp()), juce::Rectangle<int> (66, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getMidiChannelButtonComp()), juce::Rectangle<int> (66, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getPitchNameRouleButton()), juce::Rectangle<int> (66, 0, 96, 38));
    EXPECT_EQ (boundsOf (p._getCurentChordRootButton()), juce::Rectangle<int> (0, 38, 66, 38));
    EXPECT_EQ (boundsOf (p._getCurrentChordNameButton()), juce::Rectangle<int> (66, 38, 96, 38));
    EXPECT_EQ (boundsOf (p._getCurrentMainRootKeyButton()), juce::Rectangle<int> (0, 76, 66, 38));
    EXPECT_EQ (boundsOf (p._getChordInvertTypeButton()), juce::Rectangle<int> (66, 76, 96, 38));

    EXPECT_EQ (p.getWheelArea(), juce::Rectangle<int> (1, 115, 160, 155));
    EXPECT_EQ (boundsOf (p._getCircleOfFifthButton()), juce::Rectangle<int> (6, 120, 150, 145));
    EXPECT_EQ (p.getBackdropImage().getImageWidth(), 160);
    EXPECT_EQ (p.getBackdropImage().getImageHeight(), 155);
    EXPECT_EQ (p.getBackdropTexture().getImageWidth(), 160);
    EXPECT_EQ (p.getBackdropTexture().getColor(), juce::Colour (212, 212, 212));
    EXPECT_EQ (p.getBackdropImage().getAffineTransform(), juce::AffineTransform::translation (1.0f, 115.0f));

    EXPECT_EQ (p.getPanelMark().getImageWidth(), 20);
    EXPECT_EQ (p.getPanelMark().getImageHeight(), 11);
    EXPECT_EQ (p.getVisibleEntryCount(), 7);

    for (auto* button : { p._getChordButton_A(), p._getChordButton_B(), p._getChordButton_C() })
        EXPECT_EQ (button->getVisibleNum(), 7);

    // Children in the order wheel, A, B, C after the base's.
    const int wheelIndex = p.getIndexOfChildComponent (p._getCircleOfFifthButton());
    EXPECT_EQ (p.getIndexOfChildComponent (p._getChordButton_A()), wheelIndex + 1);
    EXPECT_EQ (p.getIndexOfChildComponent (p._getChordButton_C()), wheelIndex + 3);
    EXPECT_TRUE (p._getCircleOfFifthButton()->isVisible());
}

// A main-key change turns the wheel, scrolls the piano roll, refreshes the diatonic lists of
// A to C, sets the main-key roulette and posts.
TEST (CircleOfFifthPanel, MainKeyChangeTurnsTheWheelAndRefreshesThePanel)
{
    CircleOfFifthRig rig;
    auto& p = *rig.panel;
    p.setChordRootPitchNum (62); // D: the minor second degree in C, the major fifth in G

    for (auto* button : { p._getChordButton_A(), p._getChordButton_B(), p._getChordButton_C() })
    {
        button->getListChanger().applyList (0, *button);
        button->getListChanger().m_activeList = 0;
        ASSERT_TRUE (button->getTargetButtonStringArray().contains ("min"));
        ASSERT_FALSE (button->getTargetButtonStringArray().contains ("Maj"));
    }

    p.setMainKey (7);

    auto& wheel = wheelOf (p);
    EXPECT_EQ (wheel.getTopEntryName(), "G");
    EXPECT_EQ (wheel.getCurrentStartIndex(), 1);
    EXPECT_EQ (currentEntryName (*p._getPitchNameButton()), "G");
    EXPECT_EQ (currentEntryName (*p._getCurrentMainRootKeyButton()), "G");
    EXPECT_EQ (rig.strip.newest(), " Main Root Key : G");

    for (auto* button : { p._getChordButton_A(), p._getChordButton_B(), p._getChordButton_C() })
    {
        EXPECT_TRUE (button->getTargetButtonStringArray().contains ("Maj"));
        EXPECT_FALSE (button->getTargetButtonStringArray().contains ("min"));
    }

    // A flat key turns the wheel to its own spelling.
    p.setMainKey (10);
    EXPECT_EQ (wheel.getTopEntryName(), "B" + flat);

    // A restore brings the wheel in line with the state too.
    PitchChordManager source (nullptr);
    source.setMainKey (4);
    p.fromXMLString (source.toXMLString());
    wheel.setCurrentStartIndexFromButtonName ("C", true);
    p.syncInitializeInformationArea();
    EXPECT_EQ (wheel.getTopEntryName(), "E");
}

// The plate is painted into an image once per size; a resize that keeps its corner keeps the
// transform.
TEST (CircleOfFifthPanel, BackdropIsRedrawnOnlyWhenItsSizeChanges)
{
    CircleOfFifthRig rig;
    auto& p = *rig.panel;
    auto& backdrop = p.getBackdropImage();

    snapshot (p);
    EXPECT_FALSE (backdrop.isRedrawNeeded());
    EXPECT_FALSE (backdrop.isMatrixDirty());
    EXPECT_FALSE (p.getBackdropTexture().isRedrawNeeded());
    const auto* firstImage = backdrop.getImage();

    // The same size again: nothing to redraw.
    p.resized();
    EXPECT_FALSE (backdrop.isRedrawNeeded());
    EXPECT_FALSE (backdrop.isMatrixDirty());
    EXPECT_EQ (backdrop.getImage(), firstImage);

    // Wider: the column and so the plate grow, its corner stays.
    p.setBounds (0, 0, 800, 369);
    EXPECT_EQ (p.getWheelArea(), juce::Rectangle<int> (1, 115, 198, 155));
    EXPECT_TRUE (backdrop.isRedrawNeeded());
    EXPECT_FALSE (backdrop.isMatrixDirty());
    EXPECT_TRUE (p.getBackdropTexture().isRedrawNeeded());
    snapshot (p);
    EXPECT_FALSE (backdrop.isRedrawNeeded());
    EXPECT_EQ (backdrop.getImageWidth(), 198);

    // Taller: the settings rows grow and the plate's corner moves down.
    p.setBounds (0, 0, 800, 500);
    EXPECT_TRUE (backdrop.isMatrixDirty());
    EXPECT_EQ (backdrop.getAffineTransform(), juce::AffineTransform::translation (1.0f, (float) p.getWheelArea().getY()));
    EXPECT_GT (p.getWheelArea().getY(), 115);
}

// Frame, plate, disc and corner dots, by pixel in the panel's own painting.
TEST (CircleOfFifthPanel, BackdropPaintsFramePlateDiscAndDots)
{
    CircleOfFifthRig rig;
    auto& p = *rig.panel;
    p.setBounds (0, 0, 1600, 988);
    const auto area = p.getWheelArea();

    // The panel's own paint, without children.
    juce::Image image (juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
    {
        juce::Graphics g (image);
        p.paint (g);
    }
    const auto at = [&] (int x, int y) { return image.getPixelAt (area.getX() + x, area.getY() + y); };
    const int w = area.getWidth(), h = area.getHeight();

    EXPECT_EQ (image.getPixelAt (area.getX() - 1, area.getY() + 20).getAlpha(), 0); // nothing outside the area
    // The light frame, half covered by the plate's outline stroked on the plate's edge.
    for (const auto& [frame, inside] : { std::pair { at (1, 30), at (4, 30) }, std::pair { at (w - 2, 30), at (w - 5, 30) } })
    {
        EXPECT_EQ (frame.getRed(), frame.getBlue());
        EXPECT_GT (frame.getRed(), inside.getRed() + 30) << rgbOf (frame) << " " << rgbOf (inside);
    }

    // The plate: dark, lighter at the top than at the bottom, in the corner outside the disc.
    const auto top = at (6, 5), bottom = at (6, h - 6);
    EXPECT_LT (top.getRed(), 130);
    EXPECT_GT (top.getRed(), bottom.getRed());

    // The disc behind the wheel: light grey under the texture.
    const auto disc = at (w / 2, h / 2);
    EXPECT_GT (disc.getRed(), 150);
    EXPECT_EQ (disc.getRed(), disc.getBlue());

    // Corner dots, 2 × 2, at 10 and 14 from each edge.
    for (const int x : { 10, 14, w - 12, w - 16 })
        for (const int y : { 10, 14, h - 12, h - 16 })
        {
            EXPECT_EQ (rgbOf (at (x, y)), "255,255,255") << x << " " << y;
            EXPECT_EQ (rgbOf (at (x + 1, y + 1)), "255,255,255") << x << " " << y;
        }

    EXPECT_NE (rgbOf (at (12, 12)), "255,255,255");

    // The texture shows on the plate at the far corner too (it covers the whole plate).
    int differentShades = 0;
    juce::Colour previous;

    for (int x = w - 60; x < w - 20; ++x)
    {
        const auto c = at (x, h - 30);
        differentShades += c != previous ? 1 : 0;
        previous = c;
    }

    EXPECT_GT (differentShades, 3);
}

// A click on the wheel, then a press on a chord button, plays the chord at the new root.
TEST (CircleOfFifthPanel, WheelChoosesTheRootTheChordButtonsPlay)
{
    CircleOfFifthRig rig;
    auto& p = *rig.panel;

    stepWheel (wheelOf (p), -1.0f); // key G
    clickSegment (wheelOf (p), "D", leftButton);
    EXPECT_EQ (p.getMainKey(), 7);

    auto& button = *p._getChordButton_B();
    auto* cell = cellShowing (button, "Maj");
    ASSERT_NE (cell, nullptr);
    auto& record = *cell->getRouletButtonInfo();
    record.mouseEnter (cellEvent (*cell));
    record.mouseDown (cellEvent (*cell, leftButton));
    EXPECT_EQ (withoutTimes (rig.block()), (Lines { "note-on D3 vel 100 ch 1", "note-on F#3 vel 100 ch 1", "note-on A3 vel 100 ch 1" }));
    record.mouseUp (cellEvent (*cell));
    EXPECT_EQ (withoutTimes (rig.block()), (Lines { "note-off D3 vel 100 ch 1", "note-off F#3 vel 100 ch 1", "note-off A3 vel 100 ch 1" }));
}

} // namespace

namespace
{

// The whole panel at 1600 × 988, through wheel steps back and forth, painted with the draw
// shortcuts (kept copies, copied opaque pixels) is pixel for pixel the same panel painted without
// them. Two panels take the same steps, one painted each way (the wheel keeps its content picture
// until it changes, so one panel could not be painted both ways).
TEST (CircleOfFifthPanel, PaintsTheSameWithDrawShortcuts)
{
    CircleOfFifthRig plainRig, shortcutRig;
    const auto paint = [] (CircleOfFifthRig& rig, bool shortcuts) {
        DrawableImage_Bass::setDrawShortcutsEnabled (shortcuts);
        juce::Image target (juce::Image::ARGB, 1600, 988, true);
        {
            juce::Graphics g (target);
            rig.panel->paintEntireComponent (g, true);
        }
        DrawableImage_Bass::setDrawShortcutsEnabled (true);
        return target;
    };

    plainRig.panel->setBounds (0, 0, 1600, 988);
    shortcutRig.panel->setBounds (0, 0, 1600, 988);

    // Back and forth, so that each turn of the wheel comes round three times: drawn, copied, and
    // painted from its copy.
    const float steps[] = { 0.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f };
    juce::Image previous;

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        if (steps[i] != 0.0f)
        {
            stepWheel (wheelOf (*plainRig.panel), steps[i]);
            stepWheel (wheelOf (*shortcutRig.panel), steps[i]);
        }

        const auto plain = paint (plainRig, false);

        if (i == 1)
        {
            EXPECT_GT (differingPixels (previous, plain), 10000) << "a step changes the picture";
        }

        for (int repaint = 0; repaint < 3; ++repaint)
            EXPECT_EQ (differingPixels (plain, paint (shortcutRig, true)), 0) << "step " << i << ", paint " << repaint;

        previous = plain;
    }

    EXPECT_GT (wheelOf (*shortcutRig.panel).getNumTransformedCopies(), 0) << "the wheel's turns were painted from copies";
    EXPECT_EQ (wheelOf (*plainRig.panel).getNumTransformedCopies(), 0);
}

} // namespace
