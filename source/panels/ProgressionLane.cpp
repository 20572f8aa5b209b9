/*
 * Paints one progression lane from a cached image of its letter and cells, then draws the lit and
 * hovered cells over that image. The width after the letter is split into getVisibleCellCount
 * equal slots starting at m_startIndex. getCellBounds uses that split, and findTargetAt and
 * painting both go through it, so hit-testing and drawing agree. Mouse gestures become panel
 * calls: pressCell and releasePressed for playing, moveCell after a horizontal drag past dragSlop,
 * insertCurrentChord on the empty cell, and dragFileOut from the letter. contentChanged keeps the
 * scroll offset, roulette records and image in step with the lane after an edit.
 */
#include "panels/ProgressionLane.h"

#include "common/Utf8Text.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/ProgressionPopup.h"
#include "theory/Define_ChordName.h"
#include "widgets/FontManager.h"

namespace nubo
{

namespace
{
    const juce::Colour laneBackground { 0xff1d2126 };
    const juce::Colour cellFill { 0xfff3ead2 };
    const juce::Colour lockedFill { 0xffe2cf8e };
    const juce::Colour lockFrame { 0xffe07a10 };
    const juce::Colour restFill { 0xff6c6f73 };
    const juce::Colour cellText { 0xff1a1a1a };
    const juce::Colour lengthBar { 0xff3d7fbf };
    const juce::Colour litFill { juce::Colours::lime };

    // Sizes below 6 are raised to 6, so very small lanes still get a usable font.
    const juce::Font& fontOfSize (int size)
    {
        return FontManager::getFont (FontManager::MIG1BT, juce::jmax (6, size), juce::Font::bold, 0.0f);
    }

    juce::String restText()
    {
        // Language mode 0 gives the Japanese word; every other mode gives the English one.
        return Define_ChordName::m_laguageMode == 0 ? utf8Text (u8"休符") : juce::String ("Rest");
    }

    /** A small padlock in area's top-right corner. */
    void paintLock (juce::Graphics& g, juce::Rectangle<int> cell)
    {
        // The padlock is 30% of the cell's height, kept between 5 and 12 pixels; a 30-pixel cell
        // gives 9. paintCell reserves the same width plus 2 pixels so the text stays clear of the
        // lock.
        const float s = juce::jlimit (5.0f, 12.0f, (float) cell.getHeight() * 0.3f);
        const juce::Rectangle<float> body ((float) cell.getRight() - s - 3.0f, (float) cell.getY() + 2.0f + s * 0.45f, s, s * 0.6f);
        g.setColour (lockFrame);
        g.fillRect (body);
        juce::Path shackle;
        // The arc sweeps from -halfPi to halfPi around the body's top edge, which draws the upper
        // half of the shackle.
        shackle.addCentredArc (body.getCentreX(), body.getY(), s * 0.3f, s * 0.38f, 0.0f, -juce::MathConstants<float>::halfPi,
                               juce::MathConstants<float>::halfPi, true);
        g.strokePath (shackle, juce::PathStrokeType (juce::jmax (1.0f, s * 0.14f)));
    }
} // namespace

ProgressionLane::ProgressionLane (NuboChordComponent_Advanced& panel, int lane)
    : RouletteButton ({}, 1, ROULETTE_TYPE_HORIZONTAL)
    , m_panel (panel)
    , m_lane (lane)
{
    m_owner = &panel;
    setOpaque (true);
    setRepaintsOnMouseActivity (false);

    // The roulette's faces and cells are not used: the lane paints from its own image.
    m_normalFace.setImageSize (1, 1, false);
    m_darkFace.setImageSize (1, 1, false);
    // The qualified call runs this class's version, which removes every roulette button component;
    // the lane draws its cells itself.
    ProgressionLane::_createButtonComponent();
    // Builds one roulette record per cell and sets the visible count before the first paint.
    updateWindow();
}

ProgressionLane::~ProgressionLane() = default;

//==============================================================================
juce::Rectangle<int> ProgressionLane::getLetterBounds() const noexcept
{
    // The letter is as wide as the lane is high, but no wider than an eighth of the width. A
    // 400x30 lane gives a 30-pixel letter; a 160x30 lane gives 20.
    return { 0, 0, juce::jmin (getHeight(), getWidth() / 8), getHeight() };
}

int ProgressionLane::getSlotCount() const noexcept
{
    // The extra slot is the empty cell after the last chord. A full lane (maxCells) has no empty
    // cell.
    return juce::jmin (ProgressionLanes::maxCells, m_panel.getLanes().size (m_lane) + 1);
}

int ProgressionLane::getVisibleCellCount() const noexcept
{
    // Never narrower than a chord name and numeral can be read in; beyond that the lane scrolls.
    const int available = juce::jmax (0, getWidth() - getLetterBounds().getRight() - 1);
    // Each cell needs at least twice the lane height, and never less than 40 pixels. For example,
    // 600x30 with a 30-pixel letter leaves 569 pixels, and 569 / 60 gives 9 cells that fit.
    const int fitting = juce::jmax (1, available / juce::jmax (40, getHeight() * 2));
    // At least five slots are laid out, so a short lane's cells don't stretch. The count is still
    // capped by what fits: with 12 slots and 9 fitting, 9 are shown.
    return juce::jmin (juce::jmax (5, getSlotCount()), fitting);
}

void ProgressionLane::scrollBy (int cells)
{
    // The first shown cell stays within 0 to slots minus visible. With 12 slots and 5 visible,
    // that is 0..7; a scroll past either end stops there.
    const int first = juce::jlimit (0, juce::jmax (0, getSlotCount() - getVisibleCellCount()), m_startIndex + cells);

    if (first == m_startIndex)
        return;

    setFirstShownCell (first);
    contentChanged();
}

void ProgressionLane::setFirstShownCell (int first)
{
    if (first == m_startIndex)
        return;

    m_startIndex = first;
    // Roulette listeners hear the new start index through onChangeCurrentIndex.
    _notify (&RouletteButton_Listener::onChangeCurrentIndex);
}

//==============================================================================
void ProgressionLane::_createRouletButonInfo()
{
    const juce::ScopedLock sl (m_lock);
    // Old records are retired under m_lock before rebuilding. Each record's index then matches its
    // cell's index in the lane.
    _retireButtonInfos();

    for (int i = 0; i < m_names.size(); ++i)
    {
        auto* info = m_infos.add (new One_RouletButton_Info());
        info->m_index = i;
        info->m_name = m_names[i];
        info->m_owner = this;
    }
}

void ProgressionLane::_createButtonComponent()
{
    const juce::ScopedLock sl (m_lock);

    // Each button's info is detached before it is removed, so no removed button still points at a
    // record.
    for (auto* button : m_buttons)
    {
        button->setRouletButtonInfo (nullptr);
        removeChildComponent (button);
    }

    m_buttons.clear();
}

void ProgressionLane::_applyButtonInfoChange()
{
    contentChanged();
}

void ProgressionLane::updateWindow()
{
    const auto& lanes = m_panel.getLanes();
    juce::StringArray names;

    // Names are gathered before the lock is taken. Rest cells use the localised rest text, so each
    // record reads as its cell is shown.
    for (int i = 0; i < lanes.size (m_lane); ++i)
        if (const auto* cell = lanes.getCell (m_lane, i))
            names.add (cell->rest ? restText() : m_panel.cellChordName (*cell));

    const juce::ScopedLock sl (m_lock);

    // Records are rebuilt only when a name changed (an edit, a language or key change) or the
    // record count drifted from the names.
    if (names != m_names || m_infos.size() != m_names.size())
    {
        m_names = std::move (names);
        _createRouletButonInfo();
    }

    // The roulette's visible and maximum counts follow the current layout.
    m_visibleNum = m_maxVisibleNum = getVisibleCellCount();
}

juce::Rectangle<int> ProgressionLane::getCellBounds (int index) const noexcept
{
    const int size = m_panel.getLanes().size (m_lane);

    // An index equal to the lane's size is the empty cell, allowed only while the lane is below
    // maxCells. Any other index out of range gives an empty rectangle.
    if (index < 0 || index > size || index >= ProgressionLanes::maxCells)
        return {};

    const int x0 = getLetterBounds().getRight() + 1;
    const int available = juce::jmax (0, getWidth() - x0);
    const int count = getVisibleCellCount();
    const int slot = index - m_startIndex;

    // Cells scrolled off either side give an empty rectangle, which paintCell and the hit test
    // skip.
    if (slot < 0 || slot >= count)
        return {};

    // Edges come from cumulative integer division, so slots tile with no gaps. With 569 pixels and
    // 5 slots, slot 1 runs from x0 + 113 to x0 + 227; reduced(1) then leaves a 1-pixel gutter.
    const int left = x0 + available * slot / count;
    const int right = x0 + available * (slot + 1) / count;
    return juce::Rectangle<int> (left, 0, right - left, getHeight()).reduced (1);
}

ProgressionLane::Target ProgressionLane::findTargetAt (juce::Point<int> position) const noexcept
{
    if (! getLocalBounds().contains (position))
        return {};

    if (getLetterBounds().contains (position))
        return { Part::letter, -1 };

    const int size = m_panel.getLanes().size (m_lane);

    // The scan starts at the first shown cell and runs through the empty cell at index size.
    // Expanding each cell by one pixel covers the gutter, so no point between two cells misses.
    for (int i = m_startIndex; i <= size; ++i)
        if (getCellBounds (i).expanded (1).contains (position))
            return { i < size ? Part::cell : Part::emptyCell, i };

    return {};
}

//==============================================================================
void ProgressionLane::contentChanged()
{
    // A lane that grew shows its end (where the chord went); the offset stays inside the lane.
    const int size = m_panel.getLanes().size (m_lane);
    const int maxFirst = juce::jmax (0, getSlotCount() - getVisibleCellCount());
    // The size is compared with the previous call. A shrink or a same-size edit keeps the offset,
    // clamped to the lane; only growth jumps to the end.
    setFirstShownCell (juce::jlimit (0, maxFirst, size > m_lastSize ? maxFirst : m_startIndex));
    m_lastSize = size;
    // updateWindow runs after the offset is set, so the roulette's counts match. markStale makes
    // the next paint rebuild the image.
    updateWindow();
    m_content.markStale();
    repaint();
}

void ProgressionLane::setLitCell (int index)
{
    if (index == m_lit)
        return;

    const int before = m_lit;
    m_lit = index;

    // The lit cell is brought into view.
    if (index >= 0 && getCellBounds (index).isEmpty() && index < getSlotCount())
    {
        // A cell left of view becomes the first shown; a cell right of view becomes the last
        // shown. With start 0, 5 visible and lit 7, the scroll is +3, so cells 3..7 show. scrollBy
        // repaints everything, so the two-cell repaint below is skipped.
        scrollBy (index < m_startIndex ? index - m_startIndex : index - (m_startIndex + getVisibleCellCount() - 1));
        return;
    }

    repaint (getCellBounds (before));
    repaint (getCellBounds (index));
}

void ProgressionLane::resized()
{
    // The visible count depends on the width and height, so the offset is clamped again and the
    // image is marked stale.
    setFirstShownCell (juce::jlimit (0, juce::jmax (0, getSlotCount() - getVisibleCellCount()), m_startIndex));
    updateWindow();
    m_content.markStale();
}

void ProgressionLane::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The cached image holds everything but the overlays. The lit and hovered frames are drawn
    // each time, so pointing or lighting a cell never rebuilds the image.
    g.drawImageAt (m_content.get (getWidth(), getHeight(), [this] (juce::Graphics& ig) { paintContent (ig); }), 0, 0);

    // Only a real cell is lit; the empty cell and indexes past the lane are not.
    if (m_lit >= 0 && m_lit < m_panel.getLanes().size (m_lane))
    {
        const auto area = getCellBounds (m_lit);
        g.setColour (litFill.withAlpha (0.55f));
        g.fillRect (area);
        g.setColour (litFill);
        g.drawRect (area, 2);
    }

    if (m_hover.part == Part::cell || m_hover.part == Part::emptyCell)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (getCellBounds (m_hover.index), 2);
    }
    else if (m_hover.part == Part::letter)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (getLetterBounds(), 1);
    }
}

void ProgressionLane::paintContent (juce::Graphics& g)
{
    g.fillAll (laneBackground);

    const auto letter = getLetterBounds();
    const bool shown = m_panel.getShownLane() == m_lane;
    g.setColour (shown ? juce::Colours::yellow : juce::Colour (0xff51575e));
    g.fillRect (letter.reduced (1));
    g.setColour (shown ? juce::Colours::black : juce::Colours::white);
    g.setFont (fontOfSize ((int) ((float) letter.getHeight() * 0.6f)));
    // Lane 0 shows 'A', lane 1 'B', and so on.
    g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + m_lane)), letter, juce::Justification::centred, false);

    const int size = m_panel.getLanes().size (m_lane);

    // Cells right of view get empty bounds, and paintCell returns at once for those.
    for (int i = m_startIndex; i < size; ++i)
        paintCell (g, i, getCellBounds (i));

    // Marks at the ends of a scrolled lane: more cells that way.
    g.setColour (juce::Colours::yellow);
    const float markHeight = (float) getHeight() * 0.3f;
    const float markY = (float) getHeight() * 0.5f;

    // The left mark sits just after the letter when cells before m_startIndex are hidden. The
    // right mark sits at the right edge when slots remain past the view.
    if (m_startIndex > 0)
    {
        const float x = (float) letter.getRight() + 1.0f;
        juce::Path mark;
        mark.addTriangle (x, markY, x + markHeight * 0.5f, markY - markHeight * 0.5f, x + markHeight * 0.5f, markY + markHeight * 0.5f);
        g.fillPath (mark);
    }

    if (m_startIndex + getVisibleCellCount() < getSlotCount())
    {
        const float x = (float) getWidth() - 1.0f;
        juce::Path mark;
        mark.addTriangle (x, markY, x - markHeight * 0.5f, markY - markHeight * 0.5f, x - markHeight * 0.5f, markY + markHeight * 0.5f);
        g.fillPath (mark);
    }

    // The dashed "+" slot appears only while the lane has room and that slot is in view. The
    // dashes are 3 pixels on, 3 off.
    if (size < ProgressionLanes::maxCells && ! getCellBounds (size).isEmpty())
    {
        const auto empty = getCellBounds (size);
        g.setColour (juce::Colour (0xff8a9099));
        const float dashes[] = { 3.0f, 3.0f };
        juce::Path outline;
        outline.addRectangle (empty.toFloat().reduced (0.5f));
        juce::Path dashed;
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.fillPath (dashed);
        g.setFont (fontOfSize ((int) ((float) empty.getHeight() * 0.6f)));
        g.drawText ("+", empty, juce::Justification::centred, false);
    }
}

void ProgressionLane::paintCell (juce::Graphics& g, int index, juce::Rectangle<int> area)
{
    const auto* cell = m_panel.getLanes().getCell (m_lane, index);

    if (cell == nullptr || area.isEmpty())
        return;

    // Rest takes precedence over locked for the fill, so a locked rest is grey but still gets the
    // frame and padlock.
    g.setColour (cell->rest ? restFill : (cell->locked ? lockedFill : cellFill));
    g.fillRect (area);

    if (cell->locked)
    {
        g.setColour (lockFrame);
        g.drawRect (area, 2);
        paintLock (g, area);
    }

    // The length: a bar along the foot, full width for four bars.
    const int barHeight = juce::jmax (2, area.getHeight() / 9);
    auto foot = area.reduced (2, 0).removeFromBottom (barHeight + 1).withTrimmedBottom (1);
    g.setColour (lengthBar);
    // The bar's width is proportional to length over ProgressionCell::maxLength, and at least 2
    // pixels. Half of maxLength on a 100-pixel foot gives 50 pixels.
    g.fillRect (foot.withWidth (juce::jmax (2, juce::roundToInt ((double) foot.getWidth() * cell->length / ProgressionCell::maxLength))));

    auto text = area.reduced (3, 1).withTrimmedBottom (barHeight + 1);

    if (cell->locked)
        text.removeFromRight (juce::jlimit (5, 12, area.getHeight() * 3 / 10) + 2);

    g.setColour (cell->rest ? juce::Colours::white : cellText);

    const auto name = cell->rest ? restText() : m_panel.cellChordName (*cell);
    const auto numeral = cell->rest ? juce::String() : m_panel.cellNumeral (*cell);

    // Text areas at least 24 pixels high get two lines, with fonts capped at 40 and 34. A 30-pixel
    // area gives 15-pixel lines and fonts of 14 and 13. Smaller areas get one "name numeral" line;
    // a rest has no numeral, so it shows only its name.
    if (text.getHeight() >= 24)
    {
        const int lineHeight = text.getHeight() / 2;
        g.setFont (fontOfSize (juce::jmin (lineHeight - 1, 40)));
        g.drawFittedText (name, text.removeFromTop (lineHeight), juce::Justification::centredLeft, 1, 0.6f);
        g.setFont (fontOfSize (juce::jmin (lineHeight - 2, 34)));
        g.drawFittedText (numeral, text, juce::Justification::centredLeft, 1, 0.6f);
    }
    else
    {
        g.setFont (fontOfSize (juce::jmax (7, text.getHeight() - 2)));
        g.drawFittedText (numeral.isEmpty() ? name : name + " " + numeral, text, juce::Justification::centredLeft, 1, 0.5f);
    }
}

//==============================================================================
void ProgressionLane::repaintTarget (const Target& target)
{
    // Repaints the area under a hover frame, the letter or one cell. A target of none repaints
    // nothing.
    if (target.part == Part::letter)
        repaint (getLetterBounds());
    else if (target.part != Part::none)
        repaint (getCellBounds (target.index).expanded (1));
}

void ProgressionLane::setHover (const Target& target)
{
    // Moving within the same cell neither repaints nor reposts the hint.
    if (target == m_hover)
        return;

    repaintTarget (m_hover);
    m_hover = target;
    repaintTarget (m_hover);

    // Pointing at a cell lets the panel name it. The empty cell and the letter post their own hint
    // text to the strip.
    if (target.part == Part::cell)
        m_panel.pointAtCell (m_lane, target.index);
    else if (target.part == Part::emptyCell)
        post ((Define_ChordName::m_laguageMode == 0 ? utf8Text (u8"クリックで今のコードを追加 : ") : juce::String ("Click to add : "))
              + m_panel.cellChordName (m_panel.currentChordAsCell()));
    else if (target.part == Part::letter)
        post ((Define_ChordName::m_laguageMode == 0 ? utf8Text (u8"プログレッション ") : juce::String ("Progression "))
              + juce::String::charToString ((juce::juce_wchar) ('A' + m_lane))
              + (Define_ChordName::m_laguageMode == 0 ? utf8Text (u8" : クリックで再生に選択、ドラッグで書き出し")
                                                      : juce::String (" : click to play it, drag to export")));
}

void ProgressionLane::mouseEnter (const juce::MouseEvent& e)
{
    setHover (findTargetAt (e.getPosition()));
}

void ProgressionLane::mouseMove (const juce::MouseEvent& e)
{
    setHover (findTargetAt (e.getPosition()));
}

void ProgressionLane::mouseExit (const juce::MouseEvent&)
{
    setHover ({});
}

void ProgressionLane::showMenu (int index)
{
    m_panel.getPopup().showFor (m_lane, index);
}

void ProgressionLane::mouseDown (const juce::MouseEvent& e)
{
    const auto target = findTargetAt (e.getPosition());
    m_pressed = target;
    m_moving = false;
    m_exported = false;
    m_playing = false;

    // A right-click opens the pop-up for a cell or the empty cell, or for the whole lane (index
    // -1) from the letter. Nothing else happens for that press.
    if (e.mods.isPopupMenu())
    {
        if (target.part != Part::none)
            showMenu (target.part == Part::letter ? -1 : target.index);
        return;
    }

    if (! e.mods.isLeftButtonDown())
        return;

    // Pressing a cell plays it at once. m_playing records that a later drag or release must stop
    // it.
    if (target.part == Part::cell)
    {
        m_panel.pressCell (m_lane, target.index);
        m_playing = true;
    }
}

void ProgressionLane::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // The letter is the lane's drag handle: the progression goes out as a file.
    if (m_pressed.part == Part::letter && ! m_exported && e.getDistanceFromDragStart() > dragSlop)
    {
        // Set before the export, so one press exports only once and mouseUp does nothing more.
        m_exported = true;
        m_panel.dragFileOut (m_panel.exportLane (m_lane), *this);
        return;
    }

    if (m_pressed.part != Part::cell)
        return;

    // Only horizontal movement past dragSlop turns a press into a move; vertical movement is
    // ignored. Once moving, further drags change nothing until the release.
    if (! m_moving && std::abs (e.getDistanceFromDragStartX()) <= dragSlop)
        return;

    if (! m_moving)
    {
        m_moving = true;

        // Starting a move stops the chord the press began playing.
        if (m_playing)
        {
            m_panel.releasePressed();
            m_playing = false;
        }
    }
}

void ProgressionLane::mouseUp (const juce::MouseEvent& e)
{
    // The press is copied before it is cleared, so the rest of the release can still use it.
    const auto pressed = m_pressed;
    m_pressed = {};

    // A sounding press is stopped first, whatever else the release does.
    if (m_playing)
    {
        m_panel.releasePressed();
        m_playing = false;
    }

    if (e.mods.isPopupMenu() || m_exported)
        return;

    if (m_moving)
    {
        m_moving = false;
        const auto drop = findTargetAt (e.getPosition());
        const int size = m_panel.getLanes().size (m_lane);

        // A drop on the empty cell becomes a move to the last index: with 4 cells, dropping on
        // slot 4 moves to 3. A drop on the letter or outside the lane leaves the order unchanged.
        if (drop.part == Part::cell || drop.part == Part::emptyCell)
            m_panel.moveCell (m_lane, pressed.index, juce::jmin (drop.index, size - 1));

        return;
    }

    const auto released = findTargetAt (e.getPosition());

    // A click counts only when released on the target it pressed. A cell press already played on
    // the press, so only the empty cell and the letter act here.
    if (pressed != released)
        return;

    if (pressed.part == Part::emptyCell)
        m_panel.insertCurrentChord (m_lane, pressed.index);
    else if (pressed.part == Part::letter)
        m_panel.setShownLane (m_lane);
}

void ProgressionLane::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto target = findTargetAt (e.getPosition());

    if (wheel.deltaY == 0.0f)
        return;

    // Only the wheel's direction is used, one cell or step per event. Wheel-up (positive) scrolls
    // toward the start.
    const int step = wheel.deltaY > 0.0f ? 1 : -1;

    // Without a modifier key the wheel scrolls a long lane.
    if (! isPrimaryKeyHeld (e.mods) && ! isSecondaryKeyHeld (e.mods))
    {
        scrollBy (-step);
        return;
    }

    if (target.part != Part::cell)
        return;

    // When both keys are held, the primary key wins and the root turns.
    if (isPrimaryKeyHeld (e.mods))
        m_panel.turnCellRoot (m_lane, target.index, step);
    else if (isSecondaryKeyHeld (e.mods))
        m_panel.turnCellInversion (m_lane, target.index, step);
}

} // namespace nubo
