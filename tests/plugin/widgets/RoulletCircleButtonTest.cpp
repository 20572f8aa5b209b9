/*
 * Checks the ring of segments that RoulletCircleButton builds from a list of names, mostly on a
 * 600 × 600 wheel centred at (300, 300). The checks cover its geometry, hit testing, wheel
 * turning, cached turned pictures, colours, hover, repeated names, arc wheels, label fonts and
 * scale to fit, plus the two-band RoulletCircleButton_Double. The helpers build name lists equal
 * to their indices, turn polar coordinates into pixels, send wheel steps and read which record a
 * position shows. Bounds are set before geometry, hits or pictures are checked, and style setters
 * may come before or after them.
 */
#include "widgets/FontManager.h"
#include "widgets/RoulletCircleButton.h"
#include "widgets/RYBColor.h"

#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

namespace
{

using nubo::RoulletCircleButton;

// Entry i is named after its own index, so a shown name reads directly as the entry it came from;
// a count of 0 gives an empty array.
juce::StringArray numbers (int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (juce::String (i));
    return names;
}

// Angles are measured from twelve o'clock, since polar (260, 0) lands in segment 0. The point is
// rounded to whole pixels because findSegmentAt and getPixelAt take integer coordinates; the fixed
// centre only fits 600 × 600 bounds.
juce::Point<int> polar (float radius, float degrees)
{
    const auto p = nubo::pointOnCircle (300.0f, 300.0f, radius, juce::degreesToRadians (degrees));
    return { juce::roundToInt (p.x), juce::roundToInt (p.y) };
}

// The default point, at radius 260 and 0°, lies inside segment 0 between the inner radius 150 and
// the outer radius 300. A deltaY of −1 advances the start index by one.
void stepWheel (RoulletCircleButton& wheel, float deltaY, juce::Point<int> at = polar (260.0f, 0.0f))
{
    wheel.mouseWheelMove (nubo::test::mouseEventAt (wheel, at.toFloat()), nubo::test::wheel (deltaY));
}

// Segments keep their positions while the records they point at change, so this reads the name now
// shown at a position rather than a fixed entry.
juce::String shownName (RoulletCircleButton& wheel, int position)
{
    return wheel.getButtonSegments()[position]->m_info->m_name;
}

TEST (RoulletCircleButton, TwelveSegmentsStartCentredAtTwelveOClock)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);

    EXPECT_TRUE (wheel.isFullCircle());
    EXPECT_FLOAT_EQ (wheel.getOuterRadius(), 300.0f);
    EXPECT_FLOAT_EQ (wheel.getInnerRadius(), 150.0f);

    const auto& whole = wheel.getButtonSegments()[0]->m_wholeFigure;
    // Twelve segments take 30° each, and segment 0 is centred on 0°, so it runs from −15° to 15°;
    // segment 3 starts at 3 × 30 − 15 = 75°.
    EXPECT_NEAR (juce::radiansToDegrees (whole.getStartAngle()), -15.0f, 1.0e-3f);
    EXPECT_NEAR (juce::radiansToDegrees (whole.getEndAngle()), 15.0f, 1.0e-3f);
    EXPECT_NEAR (juce::radiansToDegrees (wheel.getButtonSegments()[3]->m_wholeFigure.getStartAngle()), 75.0f, 1.0e-3f);

    // The label sits on the mid radius; its size follows the spacing of neighbouring anchors.
    const auto* first = wheel.getButtonSegments()[0];
    EXPECT_NEAR (first->m_textX, 300.0f, 1.0e-3f);
    // The mid radius is (150 + 300) / 2 = 225, so the label's y is 300 − 225 = 75.
    EXPECT_NEAR (first->m_textY, 75.0f, 1.0e-3f);
    // The chord between neighbouring anchors at radius 225 is 2 × 225 × sin 15° ≈ 116.5, and the
    // font takes 0.65 of it.
    EXPECT_NEAR (first->m_fontSize, 0.65f * 116.5f, 1.0f);
}

TEST (RoulletCircleButton, HitTestsNeverHitTheHole)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);
    const auto& segments = wheel.getButtonSegments();

    EXPECT_EQ (wheel.findSegmentAt (polar (260.0f, 0.0f)), segments[0]);
    // 29° lies in segment 1's 15°–45° span; 180° falls in segment 6 (165°–195°), and −20° in
    // segment 11 (−45° to −15°).
    EXPECT_EQ (wheel.findSegmentAt (polar (200.0f, 29.0f)), segments[1]);
    EXPECT_EQ (wheel.findSegmentAt (polar (160.0f, 180.0f)), segments[6]);
    EXPECT_EQ (wheel.findSegmentAt (polar (200.0f, -20.0f)), segments[11]);

    // All three radii lie below the inner radius 150, so every angle must miss.
    for (float radius : { 0.0f, 60.0f, 140.0f })
        for (float angle = 0.0f; angle < 360.0f; angle += 45.0f)
            EXPECT_EQ (wheel.findSegmentAt (polar (radius, angle)), nullptr) << radius << " " << angle;
}

TEST (RoulletCircleButton, WheelStepTurnsListAndPicture)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);
    EXPECT_EQ (shownName (wheel, 0), "0");

    stepWheel (wheel, -1.0f);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 1);
    EXPECT_EQ (shownName (wheel, 0), "1") << "the entry that was at position 1 is at the top";
    // One step turns the picture by one segment's 30°, in the negative direction.
    EXPECT_NEAR (juce::radiansToDegrees (wheel.getAngle()), -30.0f, 1.0e-3f);

    stepWheel (wheel, 1.0f);
    stepWheel (wheel, 1.0f);
    // Two steps back from 1 go to 0 and then wrap round to 11. The angle is −11 × 30 = −330°
    // rather than +30°.
    EXPECT_EQ (wheel.getCurrentStartIndex(), 11);
    EXPECT_EQ (shownName (wheel, 0), "11");
    EXPECT_NEAR (juce::radiansToDegrees (wheel.getAngle()), -330.0f, 1.0e-3f);

    // Stepping over the hole does nothing.
    stepWheel (wheel, 1.0f, { 300, 300 });
    EXPECT_EQ (wheel.getCurrentStartIndex(), 11);

    wheel.setCurrentStartIndexFromButtonName ("4", false);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 4);
    // A name that matches no entry resets the start index to 0.
    wheel.setCurrentStartIndexFromButtonName ("nothing", false);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 0);
}

// The turned ring is painted from kept copies once a turn comes round again, pixel for pixel as
// resampling it would; a new style redraws the ring and its copies go.
TEST (RoulletCircleButton, TurnedRingRepaintsAsResampled)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 300, 300);
    // Each paint first selects the start by name and then takes a snapshot, so each start gives a
    // fresh picture.
    const auto paintAt = [&wheel] (int start) {
        wheel.setCurrentStartIndexFromButtonName (juce::String (start), false);
        return nubo::test::snapshot (wheel);
    };

    // Starts 1 and 5 come up more than once, so their turned pictures can be copied. Start 0 is
    // the unturned ring.
    const int starts[] = { 0, 1, 5, 0, 1, 5, 1 };
    std::vector<juce::Image> resampled;
    // Shortcuts are off here so that every reference picture is resampled; they are turned back on
    // before the same sequence is painted again for comparison.
    nubo::DrawableImage_Bass::setDrawShortcutsEnabled (false);

    for (auto start : starts)
        resampled.push_back (paintAt (start));

    nubo::DrawableImage_Bass::setDrawShortcutsEnabled (true);
    EXPECT_GT (nubo::test::differingPixels (resampled[0], resampled[1]), 1000) << "a turn changes the picture";

    for (size_t i = 0; i < std::size (starts); ++i)
        EXPECT_EQ (nubo::test::differingPixels (resampled[i], paintAt (starts[i])), 0) << "start " << starts[i] << ", paint " << i;

    // Two copies means one for turn 1 and one for turn 5. Start 0 gets none, and a copy appears
    // only from a turn's second paint.
    EXPECT_EQ (wheel.getNumTransformedCopies(), 2) << "one per turned picture painted twice; the unturned ring is drawn as it is";
    EXPECT_LE (wheel.getNumTransformedCopies(), RoulletCircleButton::maxTurnedCopies);

    wheel.prepareImage();
    // A single paint after the redraw still matches, and it leaves no copies, because a copy needs
    // a second paint at the same turn.
    EXPECT_EQ (nubo::test::differingPixels (resampled[1], paintAt (1)), 0);
    EXPECT_EQ (wheel.getNumTransformedCopies(), 0) << "a redrawn ring drops its turned copies";
}

TEST (RoulletCircleButton, ColoursFollowTheirEntriesWhenThePictureTurns)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);

    // Position 0, first half: hue 30 (start) through the paint-mixing wheel.
    const auto probe = polar (160.0f, -8.0f);
    const auto expected0 = nubo::RYBColor::RYBHSBtoRGB (30, 0.7f, 0.8f).colour;
    EXPECT_EQ (nubo::test::snapshot (wheel).getPixelAt (probe.x, probe.y), expected0);

    // One step: entry 1 (hue 40 in its first half) now covers the same place.
    stepWheel (wheel, -1.0f);
    const auto turned = nubo::test::snapshot (wheel).getPixelAt (probe.x, probe.y);
    // Hues step by range / name count, here 120 / 12 = 10, so entry 1 starts at 30 + 10 = 40.
    const auto expected1 = nubo::RYBColor::RYBHSBtoRGB (40, 0.7f, 0.8f).colour;
    // The turned picture is resampled, so a tolerance of 3 is allowed where the unturned pixel
    // matched exactly.
    EXPECT_NEAR (turned.getRed(), expected1.getRed(), 3) << nubo::test::rgbOf (turned);
    EXPECT_NEAR (turned.getGreen(), expected1.getGreen(), 3) << nubo::test::rgbOf (turned);
    EXPECT_NEAR (turned.getBlue(), expected1.getBlue(), 3) << nubo::test::rgbOf (turned);

    // A forced redraw while turned keeps every entry's colour.
    wheel.forceRedraw();
    const auto redrawn = nubo::test::snapshot (wheel).getPixelAt (probe.x, probe.y);
    EXPECT_NEAR (redrawn.getGreen(), expected1.getGreen(), 3) << nubo::test::rgbOf (redrawn);
}

TEST (RoulletCircleButton, GreyscaleStylePaintsGreys)
{
    RoulletCircleButton wheel (numbers (12));
    // The last argument true asks for greys. The style is set before the bounds, so the first
    // picture is already grey.
    wheel.setColourStyle (30.0f, 120.0f, 0.7f, 0.8f, true);
    wheel.setBounds (0, 0, 600, 600);

    const auto snap = nubo::test::snapshot (wheel);
    for (float angle : { -8.0f, 100.0f, 200.0f })
    {
        const auto p = polar (160.0f, angle);
        const auto c = snap.getPixelAt (p.x, p.y);
        EXPECT_EQ (c.getRed(), c.getGreen()) << nubo::test::rgbOf (c);
        EXPECT_EQ (c.getGreen(), c.getBlue()) << nubo::test::rgbOf (c);
        // A level above 60 shows that a grey was painted, not black.
        EXPECT_GT (c.getRed(), 60);
    }
}

TEST (RoulletCircleButton, HoverOutlineIsBlackOverTheWhiteOutline)
{
    RoulletCircleButton wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);
    int entered = 0, exited = 0;
    wheel.getButtonInfos()[0]->m_mouseEnterFunc = [&] (const juce::MouseEvent&) { ++entered; };
    wheel.getButtonInfos()[0]->m_mouseExitFunc = [&] (const juce::MouseEvent&) { ++exited; };

    // 15° is the boundary between segments 0 and 1, where the white outline runs.
    const auto edge = polar (200.0f, 15.0f); // between positions 0 and 1
    const auto before = nubo::test::snapshot (wheel).getPixelAt (edge.x, edge.y);
    EXPECT_GT (before.getRed(), 200) << nubo::test::rgbOf (before);

    // Moving into segment 0 should set its hover flag and call the enter closure exactly once.
    wheel.mouseMove (nubo::test::mouseEventAt (wheel, polar (260.0f, 0.0f).toFloat()));
    EXPECT_TRUE (wheel.getButtonSegments()[0]->m_mouseOver);
    EXPECT_EQ (entered, 1);

    const auto during = nubo::test::snapshot (wheel).getPixelAt (edge.x, edge.y);
    EXPECT_LT (during.getRed(), 80) << nubo::test::rgbOf (during);

    // 90° lies in segment 3, so leaving segment 0 clears its flag and calls the exit closure once.
    wheel.mouseMove (nubo::test::mouseEventAt (wheel, polar (260.0f, 90.0f).toFloat()));
    EXPECT_FALSE (wheel.getButtonSegments()[0]->m_mouseOver);
    EXPECT_EQ (exited, 1);
}

TEST (RoulletCircleButton, FewerNamesRepeatRoundTheRing)
{
    RoulletCircleButton wheel ({ "A", "B", "C" });
    // Three names still give 12 records, filled round the ring as e % 3.
    ASSERT_EQ (wheel.getButtonInfos().size(), 12);

    for (int e = 0; e < 12; ++e)
        EXPECT_EQ (wheel.getButtonInfos()[e]->m_name, juce::String::charToString ((juce::juce_wchar) ('A' + e % 3)));

    // Hue of an entry: e × (range / name count) + start.
    EXPECT_FLOAT_EQ (wheel.getButtonInfos()[4]->m_hue, 4.0f * 40.0f + 30.0f);

    // An empty list still gives 12 records, each with an empty name.
    RoulletCircleButton empty ({});
    EXPECT_EQ (empty.getButtonInfos().size(), 12);
    EXPECT_EQ (empty.getButtonInfos()[0]->m_name, "");
}

TEST (RoulletCircleButton, ArcWheelsRedrawInsteadOfTurning)
{
    RoulletCircleButton wheel (numbers (6));
    wheel.setSegmentCount (6);
    // The six segments span −90° to 90°, so the wheel is not a full circle.
    wheel.setArcAngles (-juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    wheel.setBounds (0, 0, 600, 600);
    EXPECT_FALSE (wheel.isFullCircle());

    stepWheel (wheel, -1.0f);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 1);
    // The start index advances but the angle stays 0, because the arc is redrawn rather than
    // rotated.
    EXPECT_FLOAT_EQ (wheel.getAngle(), 0.0f);
}

// The labels are drawn in the face the record's paint closure set (the circle-of-fifths wheel sets
// Migu 1BT bold); the default closure sets Noto Sans CJK bold.
TEST (RoulletCircleButton, LabelsUseTheCallersFont)
{
    using nubo::FontManager;

    // Each call builds a fresh wheel. A given family replaces every record's paint closure with
    // one that sets that font and draws only black text; std::nullopt keeps the default closure.
    const auto render = [] (std::optional<FontManager::FONT_NAMES> family) {
        RoulletCircleButton wheel ({ "Gm", "D", "Am", "E" });
        wheel.setBounds (0, 0, 600, 600);

        if (family.has_value())
            for (auto* info : wheel.getButtonInfos())
                info->m_paintFunc = [info, f = *family] (juce::Graphics& g) {
                    // A record may have no segment, and then nothing is drawn.
                    if (auto* segment = info->m_segment)
                    {
                        // The cast truncates m_fontSize to a whole point size.
                        g.setFont (FontManager::getFont (f, (int) segment->m_fontSize, juce::Font::bold, 0.0f));
                        segment->drawPitchText (g, 0.0f, {}, juce::Colours::black);
                    }
                };

        return nubo::test::snapshot (wheel);
    };

    const auto migu = render (FontManager::MIG1BT);
    const auto noto = render (FontManager::NOTO_SANS_CJK);
    const auto defaults = render (std::nullopt);

    EXPECT_GT (nubo::test::differingPixels (migu, noto), 100) << "the two faces draw different labels";

    // The default closure also strokes white outlines; compare the label of position 0 only.
    const auto label = juce::Rectangle<int> (250, 40, 100, 70);
    EXPECT_EQ (nubo::test::differingPixels (noto.getClippedImage (label), defaults.getClippedImage (label)), 0);
}

// Part of a style: split ratio 0 and three sub-sectors on every segment, then the colours, then the
// radii. The setters keep the records and segments with everything set on them.
TEST (RoulletCircleButtonDouble, StyleSettersKeepWhatWasSetOnSegmentsAndRecords)
{
    nubo::RoulletCircleButton_Double wheel (numbers (12), numbers (12));
    wheel.setBounds (0, 0, 600, 600);

    // The press closure and the hover on segment 0 are set before the style setters run, so that
    // it can be checked that both survive.
    int presses = 0;
    wheel.getButtonInfos()[2]->setMouseDownFunc ([&presses] (const juce::MouseEvent&) { ++presses; });
    wheel.mouseMove (nubo::test::mouseEventAt (wheel, polar (260.0f, 0.0f).toFloat()));
    ASSERT_TRUE (wheel.getButtonSegments()[0]->m_mouseOver);

    // Pointers are copied so that the arrays can be compared after the setters: equal arrays mean
    // the same objects, not rebuilt ones.
    const juce::Array<nubo::One_CircleButtonInfo*> records (wheel.getButtonInfos().begin(), wheel.getButtonInfos().size());
    const juce::Array<nubo::One_CircleButton*> segments (wheel.getButtonSegments().begin(), wheel.getButtonSegments().size());

    wheel.setSplitRatio (0.0f);
    wheel.setSubFigureCount (3);
    wheel.setColourStyle (0.0f, 360.0f, 0.7f, 1.0f, false);
    wheel.setRadiusRatios (1.0f, 0.37f);

    EXPECT_EQ (juce::Array<nubo::One_CircleButtonInfo*> (wheel.getButtonInfos().begin(), wheel.getButtonInfos().size()), records);
    EXPECT_EQ (juce::Array<nubo::One_CircleButton*> (wheel.getButtonSegments().begin(), wheel.getButtonSegments().size()), segments);
    EXPECT_TRUE (wheel.getButtonSegments()[0]->m_mouseOver);

    for (auto* segment : wheel.getButtonSegments())
    {
        auto* band = dynamic_cast<nubo::One_CircleButton_Double*> (segment);
        ASSERT_NE (band, nullptr);
        EXPECT_EQ (band->m_splitRatio, 0.0f);
        EXPECT_EQ (band->m_subFigures.size(), 3);
        EXPECT_EQ (band->m_innerSubFigures.size(), 3);
        // 0.37 × 300 = 111.
        EXPECT_FLOAT_EQ (band->m_innerRadius, 0.37f * 300.0f) << "re-placed at the new radius";
        // A split ratio of 0 puts the split radius on the inner radius.
        EXPECT_FLOAT_EQ (band->getSplitRadius(), band->m_innerRadius) << "the inner band stays collapsed";
    }

    // The records' hues follow the new colours: e × (360 / 12) + 0.
    EXPECT_FLOAT_EQ (wheel.getButtonInfos()[5]->m_hue, 150.0f);

    // Three sub-sectors in the redrawn picture: 2° right of twelve o'clock is the middle one (hue 10).
    const auto probe = polar (270.0f, 2.0f);
    const auto seen = nubo::test::snapshot (wheel).getPixelAt (probe.x, probe.y);
    EXPECT_EQ (seen, nubo::RYBColor::RYBHSBtoRGB (10, 0.7f, 1.0f).colour) << nubo::test::rgbOf (seen);

    // The closure given from outside still runs.
    wheel.mouseDown (nubo::test::mouseEventAt (wheel, polar (260.0f, 60.0f).toFloat()));
    EXPECT_EQ (presses, 1);
}

// Scale to fit on a wheel twice as wide as high: the picture is stretched about the centre, hits
// are tested against the stretched segments, and the hole is tested without the stretch.
TEST (RoulletCircleButton, ScaleToFitStretchesPictureAndHits)
{
    RoulletCircleButton wheel (numbers (12));
    // The radius is half the shorter side, and the hole's radius is half of that, 75.
    wheel.setBounds (0, 0, 600, 300); // R = 150, centre (300, 150)
    // The stretch is expected to map 300 pixels onto width − 1 and height − 1.
    const float sx = 599.0f / 300.0f, sy = 299.0f / 300.0f;

    // The lambda maps a point of the unstretched wheel through the same stretch about the centre.
    const auto stretched = [&] (float radius, float degrees) {
        const auto p = nubo::pointOnCircle (300.0f, 150.0f, radius, juce::degreesToRadians (degrees));
        return juce::Point<int> (juce::roundToInt (300.0f + (p.x - 300.0f) * sx), juce::roundToInt (150.0f + (p.y - 150.0f) * sy));
    };

    const auto& segments = wheel.getButtonSegments();
    // Radius 120 at 80° stretches to about (536, 129), which is roughly 237 from the centre. That
    // is beyond R = 150 while scale to fit is off.
    EXPECT_EQ (wheel.findSegmentAt (stretched (120.0f, 80.0f)), nullptr) << "outside the unstretched wheel";

    wheel.setScaleToFit (true);
    EXPECT_EQ (wheel.getScaledMat(), juce::AffineTransform::scale (sx, sy, 300.0f, 150.0f));

    EXPECT_EQ (wheel.findSegmentAt (stretched (120.0f, 80.0f)), segments[3]);
    EXPECT_EQ (wheel.findSegmentAt (stretched (120.0f, 0.0f)), segments[0]);
    // 200° lies in segment 7 (195° to 225°).
    EXPECT_EQ (wheel.findSegmentAt (stretched (120.0f, 200.0f)), segments[7]);
    EXPECT_EQ (wheel.findSegmentAt ({ 360, 150 }), nullptr) << "60 from the centre: in the hole (r = 75)";
    // 100 is past the unstretched hole's 75, so this counts as a hit. Undoing the stretch would
    // put it at a radius of about 50, inside the hole.
    EXPECT_EQ (wheel.findSegmentAt ({ 400, 150 }), segments[3]) << "inside the stretched hole but 100 from the centre";

    // Painting applies the same stretch to the cached picture.
    const auto snap = nubo::test::snapshot (wheel);
    // This point is 150 to the right of the centre and 75 above it, on the unstretched picture.
    auto mappedX = 450.0f, mappedY = 75.0f;
    wheel.getAffineTransform().transformPoint (mappedX, mappedY);
    EXPECT_NEAR (mappedX, 300.0f + 150.0f * sx, 1.0e-3f);
    EXPECT_NEAR (mappedY, 150.0f - 75.0f * sy, 1.0e-3f);

    // The probe lies between 75° and 90°, and position 3's first hue is 30 + 3 × 10 = 60.
    const auto probe = stretched (100.0f, 78.0f); // position 3, first sub-sector: hue 60
    const auto expected = nubo::RYBColor::RYBHSBtoRGB (60, 0.7f, 0.8f).colour;
    const auto seen = snap.getPixelAt (probe.x, probe.y);
    EXPECT_NEAR (seen.getRed(), expected.getRed(), 2) << nubo::test::rgbOf (seen);
    EXPECT_NEAR (seen.getGreen(), expected.getGreen(), 2) << nubo::test::rgbOf (seen);
    EXPECT_NEAR (seen.getBlue(), expected.getBlue(), 2) << nubo::test::rgbOf (seen);
    // (590, 150) is 290 from the centre. That is past R = 150 but inside 150 × sx ≈ 299.5.
    EXPECT_GT (snap.getPixelAt (590, 150).getAlpha(), 0) << "the stretched ring reaches the right edge";

    wheel.setScaleToFit (false);
    EXPECT_EQ (nubo::test::snapshot (wheel).getPixelAt (590, 150).getAlpha(), 0);
}

// The subclass writes m_startIndex directly and then re-applies the records, so a start index
// below zero can be reached.
struct SelfTurningWheel final : public RoulletCircleButton
{
    using RoulletCircleButton::RoulletCircleButton;

    void turnBy (int delta)
    {
        m_startIndex += delta;
        _applyButtonInfoChange();
    }
};

TEST (RoulletCircleButton, AStartIndexBelowZeroCountsFromTheEnd)
{
    SelfTurningWheel wheel (numbers (12));
    wheel.setBounds (0, 0, 600, 600);

    // A start of −1 shows entry 11 first and entry 0 next.
    wheel.turnBy (-1);
    EXPECT_EQ (shownName (wheel, 0), "11");
    EXPECT_EQ (shownName (wheel, 1), "0");
    EXPECT_NEAR (juce::radiansToDegrees (wheel.getAngle()), -330.0f, 1.0e-3f) << "the same picture as start index 11";

    // setSegmentCount rebuilds the records and segments from the stored index, so −1 still shows
    // entry 11.
    wheel.setSegmentCount (12); // records and segments rebuilt from the same index
    EXPECT_EQ (shownName (wheel, 0), "11");

    // −1 + 1 = 0.
    wheel.addCurrentStartIndex (1);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 0);
}

TEST (RoulletCircleButton, RepeatedNamesSelectTheLastEqualEntry)
{
    // C sits at 2, 5, 8 and 11, so it also resolves to the last match, 11.
    RoulletCircleButton wheel ({ "A", "B", "C" }); // 12 records: A at 0, 3, 6 and 9
    wheel.setBounds (0, 0, 600, 600);
    wheel.setCurrentStartIndexFromButtonName ("A", true);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 9);
    EXPECT_EQ (shownName (wheel, 0), "A");
    wheel.setCurrentStartIndexFromButtonName ("C", false);
    EXPECT_EQ (wheel.getCurrentStartIndex(), 11);
}

TEST (RoulletCircleButtonDouble, TwoBandsWithTwoLabels)
{
    nubo::RoulletCircleButton_Double wheel ({ "C", "G", "D" }, { "Am", "Em" });
    wheel.setBounds (0, 0, 600, 600);

    // Sub-names cycle with their own count: record 3 takes name 3 % 3 = 0 (C) and sub-name 3 % 2 =
    // 1 (Em).
    EXPECT_EQ (wheel.getButtonInfos()[0]->m_subName, "Am");
    EXPECT_EQ (wheel.getButtonInfos()[3]->m_name, "C");
    EXPECT_EQ (wheel.getButtonInfos()[3]->m_subName, "Em");

    auto* segment = dynamic_cast<nubo::One_CircleButton_Double*> (wheel.getButtonSegments()[0]);
    ASSERT_NE (segment, nullptr);
    // The split radius is midway between 150 and 300.
    EXPECT_FLOAT_EQ (segment->getSplitRadius(), 225.0f);
    // The outer label sits at (225 + 300) / 2 = 262.5 and the inner one at (150 + 225) / 2 =
    // 187.5.
    EXPECT_NEAR (segment->m_textY, 300.0f - 262.5f, 1.0e-3f);
    EXPECT_NEAR (segment->m_innerTextY, 300.0f - 187.5f, 1.0e-3f);
    EXPECT_FLOAT_EQ (segment->m_innerFontSize, segment->m_fontSize / 2.0f);

    // Both bands hit; the hole does not.
    EXPECT_EQ (wheel.findSegmentAt (polar (280.0f, 0.0f)), segment);
    // 280 lies in the outer band and 180 in the inner band; 100 is in the hole.
    EXPECT_EQ (wheel.findSegmentAt (polar (180.0f, 0.0f)), segment);
    EXPECT_EQ (wheel.findSegmentAt (polar (100.0f, 0.0f)), nullptr);
}

} // namespace
