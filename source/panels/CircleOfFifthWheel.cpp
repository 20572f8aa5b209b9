/*
 * Implements the circle-of-fifths wheel, a double ring built from the major and minor
 * fifth-ordered pitch-name lists. Its look comes from a table of styleCount presets, each turned
 * into a closure. A right click cycles the style through runCurrentStyle, which applies it,
 * rebuilds the figures and bumps a generation counter. The mouse wheel rotates the ring, makes the
 * top entry the panel's main key and syncs the main-key and pitch-name roulettes; a left click on
 * a segment sets the chord root. paint caches the base-class rendering in an image keyed by size,
 * rotation, hover, generation and colour, and redraws it only when that key changes.
 */
#include "panels/CircleOfFifthWheel.h"

#include "common/ValueLimits.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"
#include "widgets/FontManager.h"

#include <cstdlib>

namespace nubo
{

using Base = NuboChordComponent_Base;
using Wheel = Base::_nuboChord_CircleOfFifth;
using Style = Wheel::_nuboChord_CircleOfFifth_Style;

//==============================================================================
Style::Values Style::getValues (int index)
{
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;

    // inner ratio, split ratio, hue start, hue range, saturation, brightness, greyscale, labels
    static const Values table[styleCount] = {
        { 0.37f, 0.45f, 0.0f, 360.0f, 0.7f, 1.0f, false, black },  //
        { 0.5f, 0.45f, 0.0f, 360.0f, 0.7f, 1.0f, false, black },   //
        { 0.5f, 0.0f, 0.0f, 360.0f, 0.7f, 1.0f, false, black },    //
        { 0.37f, 0.45f, 0.0f, 60.0f, 0.8f, 1.0f, false, black },   // reds
        { 0.5f, 0.0f, 0.0f, 60.0f, 0.8f, 1.0f, false, black },     //
        { 0.37f, 0.45f, 120.0f, 60.0f, 0.8f, 1.0f, false, black }, // yellow-greens
        { 0.5f, 0.0f, 120.0f, 60.0f, 0.8f, 1.0f, false, black },   //
        { 0.37f, 0.45f, 240.0f, 60.0f, 0.8f, 1.0f, false, black }, // blues
        { 0.5f, 0.0f, 240.0f, 60.0f, 0.8f, 1.0f, false, black },   //
        { 0.37f, 0.45f, 0.0f, 60.0f, 0.8f, 1.0f, true, black },    // light greys
        { 0.5f, 0.0f, 0.0f, 60.0f, 0.8f, 1.0f, true, black },      //
        { 0.37f, 0.45f, 0.0f, 360.0f, 0.0f, 0.2f, true, white },   // dark greys
        { 0.5f, 0.0f, 0.0f, 360.0f, 0.0f, 0.2f, true, white },     //
    };

    // Indices outside the table are folded by wrapIndex, so every index selects some preset.
    return table[wrapIndex (index, styleCount)];
}

Wheel::StyleFunction Style::makeStyle (int index)
{
    const auto v = getValues (index);
    // Only the three full-hue presets (0 to 2) reset sub-sectors to 2.
    const bool resetsSubSectors = index >= 0 && index <= 2;

    // The closure captures the values by copy, so it does not depend on the table, and it does
    // nothing for a null wheel.
    return [v, resetsSubSectors] (Wheel* wheel) {
        if (wheel == nullptr)
            return;

        wheel->setRadiusRatioPair (1.0f, v.innerRadiusRatio);
        wheel->setSplitRatio (v.splitRatio);
        wheel->setColourStyle (v.hueStart, v.hueRange, v.saturation, v.brightness, v.greyscale);
        wheel->setLabelColour (v.labelColour);

        if (resetsSubSectors)
            wheel->setSubSectorsOfAllSegments (2);

        wheel->setRedrawFlag (true);
    };
}

std::vector<Wheel::StyleFunction> Style::createAllStyles()
{
    std::vector<StyleFunction> styles;

    for (int i = 0; i < styleCount; ++i)
        styles.push_back (makeStyle (i));

    return styles;
}

//==============================================================================
Wheel::_nuboChord_CircleOfFifth (Base* panel)
    : RoulletCircleButton_Double (Define_ChordName::getFifthPitchNameList(), Define_ChordName::getFifthPitchNameListMinor())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_CIRCLE_OF_FIFTH;
    // The styles are built once per wheel; the starting sub-sector count of 2 matches the full-hue
    // presets.
    m_styles = _nuboChord_CircleOfFifth_Style::createAllStyles();
    m_subSectorCount = 2;

    // Closures are installed on every record before the segment components are created.
    _nuboChord_CircleOfFifth::_createButtonComponentsInfo();
    _createButtonComponents();

    setOverlayPaint ([this] (juce::Graphics& g) { paintCentreName (g); });
}

Wheel::~_nuboChord_CircleOfFifth() = default;

void Wheel::_createButtonComponentsInfo()
{
    RoulletCircleButton_Double::_createButtonComponentsInfo();

    for (auto* record : m_infos)
        installClosures (*record);
}

juce::String Wheel::getTopEntryName() const
{
    if (m_infos.isEmpty())
        return {};

    // The start index is wrapped by the record count and then taken % 12. With 24 records, start
    // index 15 gives record 3.
    return m_infos[wrapIndex (m_startIndex, m_infos.size()) % 12]->m_name;
}

//==============================================================================
void Wheel::setRadiusRatioPair (float outerRatio, float innerRatio)
{
    setRadiusRatios (outerRatio, innerRatio);
}

void Wheel::setSubSectorsOfAllSegments (int count)
{
    // The count is clamped to 1 … maxSubSectors.
    setSubFigureCount (juce::jlimit (1, maxSubSectors, count));
}

void Wheel::runCurrentStyle()
{
    if (m_styles.empty())
        return;

    m_styles[(size_t) m_styleIndex](this);
    // The remembered sub-sector count is applied after the style, so it overrides a reset made by
    // the style.
    setSubSectorsOfAllSegments (juce::jmin (m_subSectorCount, maxSubSectors));
    m_redraw = true;

    // Figures are rebuilt only once the wheel is at least 2×2 px.
    if (getWidth() >= 2 && getHeight() >= 2)
    {
        _replaceCircleFigure();
        prepareImage();
    }

    _applyButtonInfoChange();
    // Bumping the generation changes the compose key, which forces paint to re-render the cached
    // image.
    ++m_generation;
    repaint();
}

void Wheel::applyStyleFromIndex (int index, int subSectorCount)
{
    const int count = juce::jmax (1, getStyleCount());
    // A negative index is made positive after the modulo: -3 with 13 styles gives -3 % 13 = −3,
    // and abs gives 3.
    m_styleIndex = std::abs (index % count);
    // At least one sub-sector is kept.
    m_subSectorCount = juce::jmax (subSectorCount, 1);
    runCurrentStyle();
}

//==============================================================================
Wheel::ComposeKey Wheel::currentComposeKey() const noexcept
{
    // Records the last hovered segment, or -1 if none, so a change of hover invalidates the cache.
    int hovered = -1;

    for (int i = 0; i < m_segments.size(); ++i)
        if (m_segments[i]->m_mouseOver)
            hovered = i;

    return { getWidth(), getHeight(), m_startIndex, hovered, m_generation, m_redraw, m_textColour.getARGB(), m_angle, m_scaleX, m_scaleY };
}

void Wheel::resized()
{
    RoulletCircleButton_Double::resized();
    // A size change bumps the generation so the cached image is re-rendered.
    ++m_generation;
}

void Wheel::paint (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty() || getWidth() < 1 || getHeight() < 1)
        return;

    if (m_composed.isNull() || m_composed.getWidth() != getWidth() || m_composed.getHeight() != getHeight()
        || ! (currentComposeKey() == m_composedKey))
    {
        // The image is reallocated only when the size changes; otherwise it is cleared and reused.
        if (m_composed.isNull() || m_composed.getWidth() != getWidth() || m_composed.getHeight() != getHeight())
            m_composed = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        else
            m_composed.clear (m_composed.getBounds());

        {
            // The inner scope ends the Graphics on the image before the image is drawn.
            juce::Graphics composer (m_composed);
            RoulletCircleButton_Double::paint (composer);
        }

        m_composedKey = currentComposeKey(); // after painting: the segment picture is up to date now
        ++m_composeCount;
    }

    g.drawImageAt (m_composed, 0, 0);
}

void Wheel::installClosures (One_CircleButtonInfo& record)
{
    auto* r = &record;

    // Each segment draws its text, then a white outline at alpha 0xcc and its grid lines. Stroke
    // widths are divided by _lineScale() and drawn through the scaled matrix.
    record.m_paintFunc = [this, r] (juce::Graphics& g) {
        auto* segment = r->m_segment;

        if (segment == nullptr)
            return;

        const auto fit = getScaledMat();
        const float lineScale = _lineScale();

        g.setFont (FontManager::getFont (FontManager::MIG1BT, juce::jmax (1, (int) segment->m_fontSize), juce::Font::bold, 0.0f));
        segment->drawPitchText (g, 0.0f, fit, m_textColour);

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
        segment->strokeWholeFigure (g, fit, 0.8f / lineScale);
        segment->drawStrokeGridLine (g, 1.6f / lineScale, fit);
    };

    record.m_mouseOverPaintFunc = [this, r] (juce::Graphics& g) {
        if (auto* segment = r->m_segment)
        {
            g.setColour (juce::Colours::white);
            segment->m_wholeFigure.drawStrokePath_withMat (g, getScaledMat(), 2.5f / _lineScale());
        }
    };

    // A left click sets the chord root and a right click cycles the style; other buttons do
    // nothing.
    record.m_mouseDownFunc = [this, r] (const juce::MouseEvent& e) {
        if (e.mods.isLeftButtonDown())
            onLeftClick (*r);
        else if (e.mods.isRightButtonDown())
            onRightClick();
    };

    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) { onWheel (wheel); };
}

void Wheel::onLeftClick (const One_CircleButtonInfo& record)
{
    if (m_owner == nullptr)
        return;

    const auto name = record.m_name;
    m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromStringNO (name));

    // The root roulette is matched by the name converted with convertSharpFlatPitchNameToS, not by
    // the raw segment name.
    if (auto* chordRoot = m_owner->_getCurentChordRootButton())
        chordRoot->setCurrentStartIndexFromButtonName (PitchNameInfo::convertSharpFlatPitchNameToS (name, false), true, true);
}

void Wheel::onRightClick()
{
    const int count = juce::jmax (1, getStyleCount());
    // Reaching the last style toggles the sub-sector count: 2 % 2 + 1 = 1 and 1 % 2 + 1 = 2.
    m_styleIndex = (m_styleIndex + 1) % count;

    if (m_styleIndex == count - 1)
        m_subSectorCount = m_subSectorCount % 2 + 1;

    runCurrentStyle();
    post ("Circle Of Fifth Style");

    // The callback is optional and runs after the new style is applied and posted.
    if (onStyleChanged)
        onStyleChanged();
}

void Wheel::onWheel (const juce::MouseWheelDetails& wheel)
{
    // Wheel up moves the start index by -1.
    addCurrentStartIndex (wheel.deltaY > 0.0f ? -1 : 1);
    setRotationCentre ((float) (getWidth() / 2), (float) (getHeight() / 2));
    repaint();

    if (m_owner == nullptr)
        return;

    const auto name = getTopEntryName();
    const int pitch = PitchNameInfo::getPitchNumberFromString (name);
    // The pitch is folded into 0 … 11: -1 becomes 11 and 14 becomes 2.
    m_owner->setMainKey (((pitch % 12) + 12) % 12);

    if (auto* mainKey = m_owner->_getCurrentMainRootKeyButton())
        mainKey->setCurrentStartIndexFromButtonName (name, true, true);

    if (auto* keyboard = m_owner->_getPitchNameButton())
        keyboard->setCurrentStartIndexFromButtonName (PitchNameInfo::convertSharpFlatPitchNameToS (name, false), true, true);
}

void Wheel::paintCentreName (juce::Graphics& g)
{
    if (g.getClipBounds().isEmpty())
        return;

    const int half = juce::jmin (getWidth() / 2, getHeight() / 2);
    // The font size is the shorter half-side halved, times 1.3: a 200×160 wheel gives 80, then 40,
    // then 52.
    const int size = (int) ((float) (half / 2) * 1.3f);

    // Text is skipped when the wheel is too small for a 1-pt font.
    if (size < 1)
        return;

    g.setColour (juce::Colours::white);
    g.setFont (FontManager::getFont (FontManager::MIG1BT, size, juce::Font::bold, 0.0f));
    g.drawFittedText (getTopEntryName(), getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace nubo
