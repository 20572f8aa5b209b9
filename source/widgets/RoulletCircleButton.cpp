/*
 * Draws a ring or arc of segments, each showing one entry of a circular list of names, and turns
 * the list with the mouse wheel. One_CircleButton and its two-band variant hold one segment's
 * geometry: its coloured sub-figures, the radial grid lines, the outline used for hit tests, and
 * the label anchor and size, all rebuilt by replaceWithAngle. RoulletCircleButton first builds the
 * records from the names, then the segments, then binds segment k to record start index + k. Once
 * sized, resized lays out the geometry, rebinds, and sets the turn angle. Paint draws the filled
 * image through the control's transform and lets each record's closures draw labels and outlines
 * on top; hit tests send mouse events to the segment under the pointer.
 */
#include "widgets/RoulletCircleButton.h"

#include "common/ValueLimits.h"
#include "widgets/FontManager.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

namespace
{
    // Used by isFullCircle to compare the two arc angles within one turn.
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // Uses integer halves of the size, so bounds at x 0 with width 101 give a centre x of 50, not
    // 50.5.
    Point_2D<float> centreOf (juce::Rectangle<int> bounds) noexcept
    {
        return { (float) (bounds.getX() + bounds.getWidth() / 2), (float) (bounds.getY() + bounds.getHeight() / 2) };
    }

    /** Distance between the anchors of two neighbouring segments, both rounded up to whole pixels. */
    float neighbourDistance (float cx, float cy, float d, float angle, float span)
    {
        // The first point is this segment's mid-angle and the second is the next segment's
        // mid-angle, both on radius d. Their distance is the room between two neighbouring labels;
        // both points are rounded up to whole pixels before subtracting.
        const auto a = pointOnCircle (cx, cy, d, angle + span / 2.0f);
        const auto b = pointOnCircle (cx, cy, d, angle + 1.5f * span);
        const float dx = std::ceil (a.x) - std::ceil (b.x);
        const float dy = std::ceil (a.y) - std::ceil (b.y);
        return std::sqrt (dx * dx + dy * dy);
    }
} // namespace

//==============================================================================
int One_CircleButton::chordsFor (float span) noexcept
{
    // One chord per 5 degrees of span, clamped to 1..64, and abs lets negative spans count the
    // same. A 90-degree span gives 18 chords, while a full 360-degree span would give 72 and is
    // held at 64.
    return juce::jlimit (1, 64, (int) std::ceil (std::abs (juce::radiansToDegrees (span)) / 5.0f));
}

float One_CircleButton::anchorSpacing (float angle, float span, float d) const
{
    // Reads the centre stored by replaceWithAngle, so it is only meaningful after that has run.
    return neighbourDistance (m_centerX, m_centerY, d, angle, span);
}

void One_CircleButton::_createCicrlceArray()
{
    // Always creates at least one sub-figure, even when m_subFigureCount is zero or negative.
    m_subFigures.clear();

    for (int i = 0; i < juce::jmax (1, m_subFigureCount); ++i)
        m_subFigures.add (new Figure_Circle_Double<float>());
}

void One_CircleButton::replaceWithAngle (juce::Rectangle<int> bounds, float angle, float span, float outerRadius, float innerRadius)
{
    // Centre and radii are stored first because the three compute steps below all read them.
    const auto centre = centreOf (bounds);
    m_centerX = centre.x;
    m_centerY = centre.y;
    m_outerRadius = outerRadius;
    m_innerRadius = innerRadius;

    _computeInnerFigureBounds (angle, span);
    _computeTotalBounds (angle, span);
    _computeTextPosAndFontSize (angle, span);
}

void One_CircleButton::_computeInnerFigureBounds (float angle, float span)
{
    // Splits the span into n equal sub-arcs: angle 0, span 0.6 and n 3 give [0, 0.2], [0.2, 0.4]
    // and [0.4, 0.6]. A radial grid line is added at each inner boundary only (j > 0), so n
    // sub-figures yield n - 1 lines; the segment's own edges get none.
    const int n = m_subFigures.size();
    m_gridLines.clear();

    for (int j = 0; j < n; ++j)
    {
        const float a0 = angle + (float) j * span / (float) n;
        const float a1 = angle + (float) (j + 1) * span / (float) n;
        m_subFigures[j]->set ({ m_centerX, m_centerY }, m_outerRadius, m_innerRadius, a0, a1, chordsFor (a1 - a0));

        if (j > 0)
        {
            const auto p = pointOnCircle (m_centerX, m_centerY, m_innerRadius, a0);
            const auto q = pointOnCircle (m_centerX, m_centerY, m_outerRadius, a0);
            m_gridLines.startNewSubPath (p);
            m_gridLines.lineTo (q);
        }
    }
}

void One_CircleButton::_computeTotalBounds (float angle, float span)
{
    // The whole-segment figure is the one hit tests and outlines use, independent of the
    // sub-figure split.
    m_wholeFigure.set ({ m_centerX, m_centerY }, m_outerRadius, m_innerRadius, angle, angle + span, chordsFor (span));
}

void One_CircleButton::_computeTextPosAndFontSize (float angle, float span)
{
    // The label sits halfway through the band's depth at the mid-angle: inner 40 and outer 100
    // give radius 70. Its size is 0.65 of the gap to the next segment's label anchor at that
    // radius.
    const float mid = (m_outerRadius - m_innerRadius) / 2.0f + m_innerRadius;
    const auto anchor = pointOnCircle (m_centerX, m_centerY, mid, angle + span / 2.0f);
    m_textX = anchor.x;
    m_textY = anchor.y;
    m_fontSize = 0.65f * anchorSpacing (angle, span, mid);
}

juce::Colour One_CircleButton::subFigureColour (int b, int n, float hue, float hueSpan, float saturation, float brightness, bool greyscale)
{
    // The hue steps by hueSpan / n for each sub-figure and is truncated to int: hue 30, hueSpan 60
    // and n 3 give 30, 50 and 70. jmax keeps n = 0 from dividing by zero. In greyscale mode the
    // three channels are averaged into one grey.
    const int h = (int) ((float) b * (hueSpan / (float) juce::jmax (1, n)) + hue);
    const auto rgb = RYBColor::RYBHSBtoRGB (h, saturation, brightness);

    if (greyscale)
    {
        const auto grey = (juce::uint8) ((rgb.red + rgb.green + rgb.blue) / 3);
        return juce::Colour (grey, grey, grey);
    }

    return rgb.colour;
}

void One_CircleButton::drawFillCircleFigure (juce::Graphics& g, const float& hue, const float& hueSpan, const float& saturation,
                                             const float& brightness, const bool& greyscale)
{
    const int n = m_subFigures.size();

    // Each sub-figure is filled and then stroked 1 px in its own colour.
    for (int b = 0; b < n; ++b)
    {
        const auto path = m_subFigures[b]->createPath();
        g.setColour (subFigureColour (b, n, hue, hueSpan, saturation, brightness, greyscale));
        g.fillPath (path);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}

void One_CircleButton::drawStrokeGridLine (juce::Graphics& g, float thickness, juce::AffineTransform mat)
{
    // The grid lines go through the same transform as labels and outlines, so they scale with
    // them.
    g.strokePath (m_gridLines, juce::PathStrokeType (thickness), mat);
}

void One_CircleButton::_drawOneText (juce::Graphics& g, juce::String text, float size, Point_2D<int> anchor, juce::AffineTransform mat)
{
    // Empty text, or a size under one pixel, draws nothing.
    if (text.isEmpty() || size < 1.0f)
        return;

    // The caller's face (the paint closure sets it) at the label's whole-pixel size.
    const auto font = g.getCurrentFont().withHeight ((float) (int) size);
    // The font height is truncated while the box height is rounded up, so size 12.4 gives a 12 px
    // font in a 13 px box. The box is centred on the anchor: anchor (100, 50) with width 40 and
    // height 12 puts it at (80, 44). Only its corner goes through mat; width and height stay
    // unscaled.
    const int width = (int) std::ceil (font.getStringWidthFloat (text));
    const int height = (int) std::ceil (size);
    float x = (float) anchor.x - (float) width / 2.0f;
    float y = (float) anchor.y - (float) height / 2.0f;

    if (! mat.isIdentity())
        mat.transformPoint (x, y);

    g.setFont (font);
    g.drawText (text, juce::Rectangle<float> (x, y, (float) width, (float) height), juce::Justification::centred, true);
}

void One_CircleButton::drawPitchText (juce::Graphics& g, float, juce::AffineTransform mat, juce::Colour colour)
{
    // A segment with no bound record has no label.
    if (m_info == nullptr)
        return;

    g.setColour (colour);
    _drawOneText (g, m_info->m_name, m_fontSize, { juce::roundToInt (m_textX), juce::roundToInt (m_textY) }, mat);
}

bool One_CircleButton::isHitTest (int x, int y, float angle, juce::AffineTransform mat)
{
    // A non-zero angle rotates the point about the centre into the segment's own frame. The point
    // is rounded to whole pixels before the containment test.
    auto px = (float) x, py = (float) y;

    if (angle != 0.0f)
        juce::AffineTransform::rotation (angle, m_centerX, m_centerY).transformPoint (px, py);

    return m_wholeFigure.isContainPoint_WithMat ({ juce::roundToInt (px), juce::roundToInt (py) }, mat);
}

juce::Rectangle<float> One_CircleButton::getTotalFigureCircleBounds()
{
    return m_wholeFigure.createPath().getBounds();
}

void One_CircleButton::strokeWholeFigure (juce::Graphics& g, const juce::AffineTransform& mat, float thickness)
{
    m_wholeFigure.drawStrokePath_withMat (g, mat, thickness);
}

//==============================================================================
void One_CircleButton_Double::_createCicrlceArray()
{
    // The inner array gets as many figures as the outer one, so index j names the same angular
    // slice in both bands.
    One_CircleButton::_createCicrlceArray();
    m_innerSubFigures.clear();

    for (int i = 0; i < juce::jmax (1, m_subFigureCount); ++i)
        m_innerSubFigures.add (new Figure_Circle_Double<float>());
}

void One_CircleButton_Double::_computeInnerFigureBounds (float angle, float span)
{
    // The outer band runs from the outer radius to the split radius, and the inner band from the
    // split radius to the inner radius. The grid lines still span the full depth, crossing both
    // bands.
    const int n = m_subFigures.size();
    const float rs = getSplitRadius();
    m_gridLines.clear();

    for (int j = 0; j < n; ++j)
    {
        const float a0 = angle + (float) j * span / (float) n;
        const float a1 = angle + (float) (j + 1) * span / (float) n;
        m_subFigures[j]->set ({ m_centerX, m_centerY }, m_outerRadius, rs, a0, a1, chordsFor (a1 - a0));

        // Guards against the inner array being shorter than the outer one.
        if (j < m_innerSubFigures.size())
            m_innerSubFigures[j]->set ({ m_centerX, m_centerY }, rs, m_innerRadius, a0, a1, chordsFor (a1 - a0));

        if (j > 0)
        {
            m_gridLines.startNewSubPath (pointOnCircle (m_centerX, m_centerY, m_innerRadius, a0));
            m_gridLines.lineTo (pointOnCircle (m_centerX, m_centerY, m_outerRadius, a0));
        }
    }
}

void One_CircleButton_Double::_computeTotalBounds (float angle, float span)
{
    // One outline per band; hit tests and outlines use both.
    const float rs = getSplitRadius();
    m_wholeFigure.set ({ m_centerX, m_centerY }, m_outerRadius, rs, angle, angle + span, chordsFor (span));
    m_innerWholeFigure.set ({ m_centerX, m_centerY }, rs, m_innerRadius, angle, angle + span, chordsFor (span));
}

void One_CircleButton_Double::_computeTextPosAndFontSize (float angle, float span)
{
    const float rs = getSplitRadius();
    // Each label sits in the middle of its band: outer 100, split 70 and inner 40 give radii 85
    // and 55. The inner label is drawn at half the outer label's size.
    const float outerMid = (m_outerRadius + rs) / 2.0f;
    const float innerMid = (rs + m_innerRadius) / 2.0f;
    const auto outerAnchor = pointOnCircle (m_centerX, m_centerY, outerMid, angle + span / 2.0f);
    const auto innerAnchor = pointOnCircle (m_centerX, m_centerY, innerMid, angle + span / 2.0f);

    m_textX = outerAnchor.x;
    m_textY = outerAnchor.y;
    m_innerTextX = innerAnchor.x;
    m_innerTextY = innerAnchor.y;
    m_fontSize = 0.55f * anchorSpacing (angle, span, outerMid);
    m_innerFontSize = m_fontSize / 2.0f;
}

void One_CircleButton_Double::drawFillCircleFigure (juce::Graphics& g, const float& hue, const float& hueSpan, const float& saturation,
                                                    const float& brightness, const bool& greyscale)
{
    const int n = m_subFigures.size();

    for (int b = 0; b < n; ++b)
    {
        // Both bands at position b share one colour.
        g.setColour (subFigureColour (b, n, hue, hueSpan, saturation, brightness, greyscale));

        const auto outer = m_subFigures[b]->createPath();
        g.fillPath (outer);
        g.strokePath (outer, juce::PathStrokeType (1.0f));

        if (b < m_innerSubFigures.size())
        {
            const auto inner = m_innerSubFigures[b]->createPath();
            g.fillPath (inner);
            g.strokePath (inner, juce::PathStrokeType (1.0f));
        }
    }
}

void One_CircleButton_Double::drawPitchText (juce::Graphics& g, float unused, juce::AffineTransform mat, juce::Colour colour)
{
    // The base draws the name in the outer band; the sub-name goes in the inner band at its
    // smaller size.
    One_CircleButton::drawPitchText (g, unused, mat, colour);

    if (m_info != nullptr)
        _drawOneText (g, m_info->m_subName, m_innerFontSize, { juce::roundToInt (m_innerTextX), juce::roundToInt (m_innerTextY) }, mat);
}

bool One_CircleButton_Double::isHitTest (int x, int y, float angle, juce::AffineTransform mat)
{
    auto px = (float) x, py = (float) y;

    if (angle != 0.0f)
        juce::AffineTransform::rotation (angle, m_centerX, m_centerY).transformPoint (px, py);

    const juce::Point<int> p (juce::roundToInt (px), juce::roundToInt (py));
    // A point counts as inside if either band contains it.
    return m_wholeFigure.isContainPoint_WithMat (p, mat) || m_innerWholeFigure.isContainPoint_WithMat (p, mat);
}

void One_CircleButton_Double::strokeWholeFigure (juce::Graphics& g, const juce::AffineTransform& mat, float thickness)
{
    m_wholeFigure.drawStrokePath_withMat (g, mat, thickness);
    m_innerWholeFigure.drawStrokePath_withMat (g, mat, thickness);
}

//==============================================================================
RoulletCircleButton::RoulletCircleButton (juce::StringArray names)
    : DrawableImage_Bass (256, 256, juce::Image::ARGB)
    , m_names (std::move (names))
{
    // Starts with an untransformed 256x256 image; resized later sets the real size.
    m_colour = juce::Colours::black;
    m_redraw = true;
    setAngle (0.0f);
    setScale (1.0f, 1.0f);
    setTranslate (0.0f, 0.0f);

    // Records must exist before segments, because building segments binds each one to a record.
    RoulletCircleButton::_createButtonComponentsInfo();
    RoulletCircleButton::_createButtonComponents();
}

RoulletCircleButton::~RoulletCircleButton() = default;

void RoulletCircleButton::_setDefaultClosures (One_CircleButtonInfo& info)
{
    // The closures keep the record's address and look up its current segment on each call, so an
    // unbound record paints nothing.
    auto* record = &info;

    record->m_paintFunc = [this, record] (juce::Graphics& g) {
        auto* segment = record->m_segment;

        if (segment == nullptr)
            return;

        // Labels and outlines are drawn directly with the fit transform, not into the image. The
        // outline width is divided by _lineScale: a 200x200 control with outer radius 50 has scale
        // 2, giving a 1 px outline.
        const auto fit = getScaledMat();
        g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, juce::jmax (1, (int) segment->m_fontSize), juce::Font::bold, 0.0f));
        segment->drawPitchText (g, 0.0f, fit, m_textColour);
        g.setColour (juce::Colours::white);
        segment->strokeWholeFigure (g, fit, 2.0f / _lineScale());
    };

    record->m_mouseOverPaintFunc = [this, record] (juce::Graphics& g) {
        if (auto* segment = record->m_segment)
        {
            g.setColour (juce::Colours::black);
            segment->strokeWholeFigure (g, getScaledMat(), 2.5f / _lineScale());
        }
    };

    // A positive deltaY (wheel up) steps the start index back by one; otherwise it steps forward.
    // An arc is repainted into the image because, unlike a full circle, it is not turned by the
    // angle.
    record->m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        addCurrentStartIndex (wheel.deltaY > 0.0f ? -1 : 1);
        setRotationCentre ((float) (getWidth() / 2), (float) (getHeight() / 2));

        if (! isFullCircle())
            prepareImage();

        repaint();
    };
}

float RoulletCircleButton::_lineScale() const
{
    // The result is the ratio of the average half-size to the outer radius: 300x300 with radius 75
    // gives 600 / 300 = 2. It falls back to 1 when the radius or the result is not positive.
    if (m_outerRadius <= 0.0f)
        return 1.0f;

    const float scale = (float) (getWidth() + getHeight()) / (4.0f * m_outerRadius);
    return scale > 0.0f ? scale : 1.0f;
}

void RoulletCircleButton::_createButtonComponentsInfo()
{
    // Segments are unbound first because clearing m_infos destroys the records they point to.
    for (auto* segment : m_segments)
        segment->m_info = nullptr;

    m_infos.clear();

    // An empty name list counts as one empty name, so at least one record always exists. There are
    // max(segment count, name count) records: 12 segments and 5 names give 12 records named
    // n0..n4, n0..n4, n0, n1.
    const auto names = m_names.isEmpty() ? juce::StringArray { juce::String() } : m_names;
    const int nameCount = names.size();
    const int count = juce::jmax (m_segmentCount, nameCount);

    for (int e = 0; e < count; ++e)
    {
        auto* info = m_infos.add (new One_CircleButtonInfo());
        info->m_name = names[e % nameCount];
        info->m_hue = _recordHue (e);
        _setDefaultClosures (*info);
    }

    // Keeps the start index valid for the new record count.
    m_startIndex = wrapIndex (m_startIndex, m_infos.size());
}

float RoulletCircleButton::_recordHue (int entry) const noexcept
{
    // Spreads the hue range over the name count, not the record count: start 0, range 360 and 6
    // names give entry 2 a hue of 120.
    return (float) entry * (m_hueRange / (float) juce::jmax (1, m_names.size())) + m_hueStart;
}

void RoulletCircleButton::_createButtonComponents()
{
    m_segments.clear();

    const int count = m_infos.size();

    // Segment k shows record start + k, wrapped over the record count.
    for (int k = 0; k < m_segmentCount; ++k)
    {
        auto* segment = m_segments.add (_newSegment());
        segment->_createCicrlceArray();

        if (count > 0)
        {
            auto* info = m_infos[wrapIndex (m_startIndex + k, count)];
            segment->m_info = info;
            info->m_segment = segment;
        }
    }
}

bool RoulletCircleButton::isFullCircle() const noexcept
{
    // Both angles are reduced modulo one turn, and the arc counts as full when their difference is
    // under one radian. Start 0 and end 2π give 0 - 0, so it is full; start 0 and end π give 3.14,
    // so it is not.
    return std::fmod (m_endAngle, twoPi) - std::fmod (m_startAngle, twoPi) < 1.0f;
}

void RoulletCircleButton::_applyButtonInfoChange()
{
    const int count = m_infos.size();

    // Every record is unbound first, so records not on screen end with a null segment.
    for (auto* info : m_infos)
        info->m_segment = nullptr;

    for (int k = 0; k < m_segments.size(); ++k)
    {
        auto* segment = m_segments[k];
        segment->m_info = count > 0 ? m_infos[wrapIndex (m_startIndex + k, count)] : nullptr;

        if (segment->m_info != nullptr)
            segment->m_info->m_segment = segment;
    }

    // A full circle is turned by -start index × (360 / segment count) degrees, using integer
    // division. With 12 segments and start 2, that is -60 degrees.
    if (isFullCircle() && m_segmentCount > 0)
        setAngle (juce::degreesToRadians ((float) (-wrapIndex (m_startIndex, juce::jmax (1, count)) * (360 / m_segmentCount))));
    else
        setAngle (0.0f); // an arc is redrawn in place, never turned
}

void RoulletCircleButton::_replaceCircleFigure()
{
    // Both radii are ratios of half the smaller side: a 300x200 control with outer ratio 0.9 gives
    // an outer radius of 90.
    const float half = (float) juce::jmin (getWidth(), getHeight()) / 2.0f;
    m_outerRadius = m_outerRatio * half;
    m_innerRadius = m_innerRatio * half;

    // Segment i is centred on start angle + i × step. For a full turn with 12 segments, the step
    // is 30 degrees and segment 0 spans -15..15 degrees.
    const float step = (m_endAngle - m_startAngle) / (float) juce::jmax (1, m_segmentCount);

    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->replaceWithAngle (getLocalBounds(), (float) i * step - step / 2.0f + m_startAngle, step,
                                         m_outerRadius, m_innerRadius);
}

void RoulletCircleButton::_drawInImage()
{
    if (m_image == nullptr)
        return;

    juce::Graphics g (*m_image);
    const bool full = isFullCircle();
    // Here the hue range is spread over the segment count, whereas _recordHue spreads it over the
    // name count.
    const float hueSpan = m_hueRange / (float) juce::jmax (1, m_segmentCount);
    const int count = m_infos.size();

    for (int i = 0; i < m_segments.size(); ++i)
    {
        auto* segment = m_segments[i];
        // In an arc, each segment takes its bound record's hue, so colours move with the entries
        // when the arc is redrawn.
        float hue = segment->m_info != nullptr ? segment->m_info->m_hue : m_hueStart;

        if (full)
        {
            // The picture is drawn in the unturned frame (start index 0) and turned by the
            // transform, so position i carries the colour of entry i.
            hue = (float) i * hueSpan + m_hueStart;

            // Writes the positional hue back into the record, replacing the value _recordHue set.
            if (count > 0)
                m_infos[i % count]->m_hue = hue;
        }

        segment->drawFillCircleFigure (g, hue, hueSpan, m_saturation, m_brightness, m_greyscale);
    }
}

void RoulletCircleButton::resized()
{
    // Controls smaller than 2 px skip layout entirely.
    if (getWidth() < 2 || getHeight() < 2)
        return;

    // Order matters: the image size comes first, then the segment geometry, then rebinding (which
    // sets the turn angle), then the image contents, then the rotation and scale centres.
    setImageSize (getWidth(), getHeight(), true);
    _replaceCircleFigure();
    _applyButtonInfoChange();
    prepareImage();
    setRotationCentre ((float) (getWidth() / 2), (float) (getHeight() / 2));
    setScaleCentre ((float) (getWidth() / 2), (float) (getHeight() / 2));
}

juce::AffineTransform RoulletCircleButton::getScaledMat() const
{
    // With scaling off or no radius, the identity transform is returned. Otherwise width 201,
    // radius 90 and ratio 0.9 give a scale of 200 / 180 × 0.9 = 1.0.
    if (! m_scaleToFit || m_outerRadius <= 0.0f)
        return {};

    const float sx = (float) (getWidth() - 1) / (2.0f * m_outerRadius) * m_outerRatio;
    const float sy = (float) (getHeight() - 1) / (2.0f * m_outerRadius) * m_outerRatio;
    return juce::AffineTransform::scale (sx, sy, (float) (getWidth() / 2), (float) (getHeight() / 2));
}

void RoulletCircleButton::paint (juce::Graphics& g)
{
    // Nothing to draw when the clip is empty.
    if (g.getClipBounds().isEmpty())
        return;

    if (m_scaleToFit && m_outerRadius > 0.0f)
    {
        // Applies the same factors as getScaledMat to the image transform, so the fills line up
        // with the labels and outlines.
        const float sx = (float) (getWidth() - 1) / (2.0f * m_outerRadius) * m_outerRatio;
        const float sy = (float) (getHeight() - 1) / (2.0f * m_outerRadius) * m_outerRatio;
        setScale (sx, sy);
    }

    prepareIfNeeded();
    _drawImageTransformed (g, getAffineTransform(), maxTurnedCopies);

    g.setColour (juce::Colours::black);

    // Record paints run after the image, so labels and outlines lie over the fills.
    for (auto* segment : m_segments)
        if (segment->m_info != nullptr)
            segment->m_info->paint (g);

    One_CircleButton* hovered = nullptr;

    // If several segments are flagged as hovered, the last one wins; its hover paint goes on top
    // of every record paint, and the overlay is drawn last.
    for (auto* segment : m_segments)
        if (segment->m_mouseOver)
            hovered = segment;

    if (hovered != nullptr && hovered->m_info != nullptr && hovered->m_info->m_mouseOverPaintFunc)
        hovered->m_info->m_mouseOverPaintFunc (g);

    if (m_overlayPaint)
        m_overlayPaint (g);
}

One_CircleButton* RoulletCircleButton::findSegmentAt (juce::Point<int> position)
{
    // Passes angle 0, so the test uses the segments' unturned geometry. When segments overlap, the
    // last match wins.
    const auto mat = m_scaleToFit ? getScaledMat() : juce::AffineTransform();
    One_CircleButton* hit = nullptr;

    for (auto* segment : m_segments)
        if (segment->isHitTest (position.x, position.y, 0.0f, mat))
            hit = segment;

    return hit;
}

One_CircleButton* RoulletCircleButton::_getOnMouseButton (const juce::MouseEvent& e)
{
    // Besides finding the segment under the pointer, this updates every segment's hover flag. It
    // calls the enter or exit closure only when a flag changes, and repaints on each change.
    const auto mat = m_scaleToFit ? getScaledMat() : juce::AffineTransform();
    const auto position = e.getPosition();
    One_CircleButton* hit = nullptr;

    for (auto* segment : m_segments)
    {
        const bool over = segment->isHitTest (position.x, position.y, 0.0f, mat);

        if (over)
            hit = segment;

        if (over == segment->m_mouseOver)
            continue;

        segment->m_mouseOver = over;

        if (auto* info = segment->m_info)
        {
            if (over && info->m_mouseEnterFunc)
                info->m_mouseEnterFunc (e);
            else if (! over && info->m_mouseExitFunc)
                info->m_mouseExitFunc (e);
        }

        _repaintWheelArea();
    }

    return hit;
}

void RoulletCircleButton::_repaintWheelArea()
{
    // When scaled, the drawing can cover the whole control, so all of it is repainted. Otherwise
    // only the square around the centre with a 2 px margin is: 200x200 with radius 80 repaints
    // (18, 18, 164, 164).
    if (m_scaleToFit)
    {
        repaint();
        return;
    }

    const int cx = getWidth() / 2, cy = getHeight() / 2;
    const int r = (int) std::ceil (m_outerRadius) + 2;
    repaint (cx - r, cy - r, 2 * r, 2 * r);
}

void RoulletCircleButton::mouseMove (const juce::MouseEvent& e)
{
    // Hover state is updated first; the record's move closure runs only while the pointer is over
    // a segment.
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseMoveFunc)
            segment->m_info->m_mouseMoveFunc (e);

        _repaintWheelArea();
    }
}

void RoulletCircleButton::mouseExit (const juce::MouseEvent& e)
{
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseExitFunc)
            segment->m_info->m_mouseExitFunc (e);

        _repaintWheelArea();
    }
}

void RoulletCircleButton::mouseDown (const juce::MouseEvent& e)
{
    // A press outside every segment reaches no closure.
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseDownFunc)
            segment->m_info->m_mouseDownFunc (e);

        _repaintWheelArea();
    }
}

void RoulletCircleButton::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseDragFunc)
            segment->m_info->m_mouseDragFunc (e);

        _repaintWheelArea();
    }
}

void RoulletCircleButton::mouseUp (const juce::MouseEvent& e)
{
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseUpFunc)
            segment->m_info->m_mouseUpFunc (e);

        _repaintWheelArea();
    }
}

void RoulletCircleButton::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel closure is looked up on the segment under the pointer; wheel movement outside
    // every segment does nothing.
    if (auto* segment = _getOnMouseButton (e))
    {
        if (segment->m_info != nullptr && segment->m_info->m_mouseWheelFunc)
        {
            // The closure may turn the list; keep the function alive while it runs.
            const auto wheelFunc = segment->m_info->m_mouseWheelFunc;
            wheelFunc (e, wheel);
        }

        _repaintWheelArea();
    }
}

void RoulletCircleButton::setCurrentStartIndexFromButtonName (juce::String name, bool)
{
    // The last record with a matching name wins; if no name matches, the start index becomes 0.
    // The bool argument is unused.
    int found = 0;

    for (int i = 0; i < m_infos.size(); ++i)
        if (m_infos[i]->m_name == name)
            found = i;

    m_startIndex = found;
    _applyButtonInfoChange();
    repaint();
}

void RoulletCircleButton::addCurrentStartIndex (int delta)
{
    const int count = m_infos.size();

    // With no records, nothing changes. The sum is widened to 64 bits before wrapping, and no
    // repaint happens here; the wheel closure repaints itself.
    if (count <= 0)
        return;

    m_startIndex = wrapIndex ((juce::int64) m_startIndex + delta, count);
    _applyButtonInfoChange();
}

void RoulletCircleButton::_rebuild()
{
    // Records and segments are rebuilt from scratch. Layout runs only at a usable size; otherwise
    // only the redraw flag is set.
    _createButtonComponentsInfo();
    _createButtonComponents();

    if (getWidth() >= 2 && getHeight() >= 2)
        resized();
    else
        m_redraw = true;

    repaint();
}

void RoulletCircleButton::setTargetButtonStringArray (juce::StringArray names)
{
    m_names = std::move (names);
    _rebuild();
}

void RoulletCircleButton::setSegmentCount (int count)
{
    // The count is clamped to 1..360.
    m_segmentCount = juce::jlimit (1, 360, count);
    _rebuild();
}

void RoulletCircleButton::_replaceAndRedraw()
{
    // Geometry is rebuilt only at a usable size, but the image is always marked for redrawing.
    if (getWidth() >= 2 && getHeight() >= 2)
    {
        _replaceCircleFigure();
        _applyButtonInfoChange();
    }

    m_redraw = true;
    repaint();
}

void RoulletCircleButton::setArcAngles (float startAngle, float endAngle)
{
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    _replaceAndRedraw();
}

void RoulletCircleButton::setColourStyle (float hueStart, float hueRange, float saturation, float brightness, bool greyscale)
{
    m_hueStart = hueStart;
    m_hueRange = hueRange;
    m_saturation = saturation;
    m_brightness = brightness;
    m_greyscale = greyscale;

    // In full-circle mode, _drawInImage later overwrites these with positional hues.
    for (int e = 0; e < m_infos.size(); ++e)
        m_infos[e]->m_hue = _recordHue (e);

    m_redraw = true;
    repaint();
}

void RoulletCircleButton::setRadiusRatios (float outerRatio, float innerRatio)
{
    m_outerRatio = outerRatio;
    m_innerRatio = innerRatio;
    _replaceAndRedraw();
}

void RoulletCircleButton::setSubFigureCount (int count)
{
    for (auto* segment : m_segments)
    {
        segment->m_subFigureCount = juce::jmax (1, count);
        segment->_createCicrlceArray();
    }

    _replaceAndRedraw();
}

void RoulletCircleButton::setScaleToFit (bool scaleToFit)
{
    m_scaleToFit = scaleToFit;

    // paint sets the scale only while fitting is on, so turning it off resets the scale to 1 here.
    if (! m_scaleToFit)
        setScale (1.0f, 1.0f);

    repaint();
}

//==============================================================================
RoulletCircleButton_Double::RoulletCircleButton_Double (juce::StringArray names, juce::StringArray subNames)
    : RoulletCircleButton (std::move (names))
    , m_subNames (std::move (subNames))
{
    // The base constructor ran only the base versions; these run again now that m_subNames is set.
    RoulletCircleButton_Double::_createButtonComponentsInfo();
    RoulletCircleButton_Double::_createButtonComponents();
}

void RoulletCircleButton_Double::_createButtonComponentsInfo()
{
    RoulletCircleButton::_createButtonComponentsInfo();

    if (m_subNames.isEmpty())
        return;

    // Sub-names cycle independently of names: 12 records and 3 sub-names give record 4 the
    // sub-name at index 1.
    for (int e = 0; e < m_infos.size(); ++e)
        m_infos[e]->m_subName = m_subNames[e % m_subNames.size()];
}

void RoulletCircleButton_Double::_createButtonComponents()
{
    RoulletCircleButton::_createButtonComponents();
}

void RoulletCircleButton_Double::setSubNames (juce::StringArray subNames)
{
    m_subNames = std::move (subNames);
    _rebuild();
}

void RoulletCircleButton_Double::setSplitRatio (float ratio)
{
    // Only segments of the two-band type take the ratio; others are skipped by the cast.
    for (auto* segment : m_segments)
        if (auto* bands = dynamic_cast<One_CircleButton_Double*> (segment))
            bands->m_splitRatio = ratio;

    _replaceAndRedraw();
}

} // namespace nubo
